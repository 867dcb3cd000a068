// Own tariffs in the main window: the dialog, the menu's own items and their
// bold mark, removal, the settings file written and read back, and the start-up
// choice, on the offscreen platform with a temporary XDG_CONFIG_HOME.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "tests/support/ErrorBoxAnswerer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/OwnTariffCases.h"
#include "tests/support/WindowTestMain.h"
#include "ui/main/Unit1.h"
#include "ui/tariffs/OwnTariffDialog.h"
#include "ui/tariffs/OwnTariffMenu.h"
#include "ui/tariffs/Settings.h"

using namespace velmora::ui;
using velmora::TariffField;

// Registers OwnTariff with the metatype system, so it can be a QTest data column, as in the data
// for dialogAsksForEveryPart.
Q_DECLARE_METATYPE(velmora::OwnTariff)

namespace {

QString ConfigFile() {
    // The program's own default settings path. It lies under the temporary XDG_CONFIG_HOME, so the
    // tests read and write the very file the window uses.
    return Settings::defaultPath();
}

[[nodiscard]] bool WriteConfig(const QByteArray& text) {
    // Creates the parent directory first, because init removes it before every test. The result is
    // true only when every byte was written.
    QDir().mkpath(QFileInfo(ConfigFile()).absolutePath());
    QFile file(ConfigFile());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QByteArray ReadConfig() {
    QFile file(ConfigFile());
    // A missing or unreadable file reads as empty, so comparing it with expected content fails
    // instead of passing on nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A settings file with the given broker shares (exchange 0,01 %) and start-up key.
QByteArray Tariffs(const QStringList& brokers, const QString& startup = QString()) {
    QByteArray text;
    // For example, Tariffs({"0.25"}, "Own1") gives
    // "[General]\nStartupTariff=Own1\n[Tariffs]\n1\\BrokerPercent=0.25\n1\\ExchangePercent=0.01\nsize=1\n".
    // Several tests compare the file's bytes with this exact text to show that the program wrote
    // nothing.
    if (!startup.isEmpty()) text += "[General]\nStartupTariff=" + startup.toUtf8() + "\n";
    text += "[Tariffs]\n";
    for (int i = 0; i < brokers.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        text +=
            n + "\\BrokerPercent=" + brokers[i].toUtf8() + "\n" + n + "\\ExchangePercent=0.01\n";
    }
    return text + "size=" + QByteArray::number(brokers.size()) + "\n";
}

// The broker's shares the file holds, in array order.
QStringList StoredBrokers() {
    QSettings file(ConfigFile(), QSettings::IniFormat);
    QStringList brokers;
    // beginReadArray returns the group's size key, and setArrayIndex(i) reads the entries numbered
    // i + 1. A key missing from an entry reads as an empty string.
    const int size = file.beginReadArray("Tariffs");
    for (int i = 0; i < size; ++i) {
        file.setArrayIndex(i);
        brokers << file.value("BrokerPercent").toString();
    }
    file.endArray();
    return brokers;
}

// Triggers `opener` and runs `fill` on the dialog as soon as the window opens
// it. False when no dialog opened or a check inside `fill` failed, so that
// QVERIFY(RunDialog(...)) ends the test there.
[[nodiscard]] bool RunDialog(QAction* opener, const std::function<void(OwnTariffDialog*)>& fill) {
    if (!opener) return false;
    bool opened = false;
    // Gone with the call, and with it a timer that found no dialog to fill.
    QObject call;
    // The zero timer is owned by `call`. It fires inside the event loop that the dialog runs while
    // trigger() has not yet returned, and there it finds the dialog as the active modal widget.
    QTimer::singleShot(0, &call, [&fill, &opened] {
        auto* dialog = qobject_cast<OwnTariffDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        opened = true;
        fill(dialog);
        // A dialog the filler left open is cancelled, so that the test goes on.
        if (dialog->isVisible()) dialog->reject();
    });
    // `opened` can only be true if the timer ran before trigger() returned.
    opener->trigger();
    // QVERIFY inside `fill` returns only from the lambda, so a failed check is caught here through
    // currentTestFailed.
    return opened && !QTest::currentTestFailed();
}

QList<QAction*> Only(QAction* action) {
    // A one-element list, in the form boldItems returns, for comparing with it.
    return {action};
}

void TypeInto(QLineEdit* field, const QString& text) {
    // Typing over the selection replaces the old text. An empty `text` types nothing and leaves
    // the old text in place, which Retype covers.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// As the user does it: what the field held is deleted first, so that an
// empty text empties it.
void Retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    // Backspace deletes the selected text, so an empty `text` leaves the field empty, which the
    // "exit empty" row relies on.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// One entry with every part, as the program writes it.
QByteArray EntryWithParts(int n, const QByteArray& broker, const QByteArray& exchange,
                          const QByteArray& exit, const QByteArray& minimum,
                          const QByteArray& fixed) {
    // For example, n = 1 gives five keys from 1\BrokerPercent to 1\FixedPerOrder. The caller
    // supplies the [Tariffs] header and the size key.
    const QByteArray i = QByteArray::number(n) + "\\";
    return i + "BrokerPercent=" + broker + "\n" + i + "ExchangePercent=" + exchange + "\n" + i +
           "ExchangeExitPercent=" + exit + "\n" + i + "MinimumPerOrder=" + minimum + "\n" + i +
           "FixedPerOrder=" + fixed + "\n";
}

// The trader of the worked example: broker 0,05 % with 50 ₽ the least per
// order, the exchange's maker share (0 %) in and its taker share (0,03 %) out.
const char* const kMakerTakerCaption =
    "Комиссия брокера 0,05% + биржа 0%/0,03%, мин. 50 ₽";
// The parts are in the order broker, entry, exit, minimum, fixed. Percentages are held in
// ten-thousandths of a percent (0,05 % is 500, 0,03 % is 300) and money in kopecks (50 ₽ is 5000).
const velmora::OwnTariff kMakerTaker{500, 0, 300, 5000, 0};

}  // namespace

// A second makeForm in one test stands for the next start of the program: the window is built
// again and reads the settings file anew.
class OwnTariffWindowTest : public QObject {
    Q_OBJECT
    MainWindowFixture form;

    [[nodiscard]] bool makeForm() { return form.open(); }
    // The menu's items while it is open, by name, top to bottom.
    QStringList openMenuNames() {
        // The names are read while the menu is open, in the order its actions run from top to
        // bottom, and the menu is closed again before returning.
        form->openPopup(form->mapToGlobal(QPoint(0, 0)));
        QStringList names;
        for (QAction* action : form->Popup1->actions()) names << action->objectName();
        form->Popup1->close();
        return names;
    }
    QList<QAction*> boldItems() {
        // The bold mark is read from each action's font while the popup is open, as the user would
        // see it. Exactly one bold item is the state every test expects.
        form->openPopup(form->mapToGlobal(QPoint(0, 0)));
        QList<QAction*> bold;
        for (QAction* action : form->Popup1->actions()) {
            if (action->font().bold()) bold << action;
        }
        form->Popup1->close();
        return bold;
    }
    // Places count from 1. A place with no tariff gives null, as the removal test checks after
    // entries move up.
    QAction* own(int place) { return form->ownTariffs->item(place); }
    // False when the menu has no removal item for the place.
    [[nodiscard]] bool removeOwn(int place) {
        QAction* removal = nullptr;
        for (QAction* action : form->ownTariffs->removeMenu()->actions()) {
            // Removal items are named RemoveOwnN after the place they remove.
            if (action->objectName() == QString("RemoveOwn%1").arg(place)) removal = action;
        }
        if (!removal) return false;
        removal->trigger();
        // Flushes deferred deletions, so any objects the removal scheduled for deletion are gone
        // before the menu and window are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
    // "Свой тариф…" with `fill` run on its dialog.
    [[nodiscard]] bool addThroughDialog(const std::function<void(OwnTariffDialog*)>& fill) {
        return RunDialog(form->ownTariffs->addItem(), fill);
    }
    // Adds a tariff as the user does: each given part typed into its field,
    // the start-up mark, OK; false unless the dialog took it.
    [[nodiscard]] bool addOwn(const QList<QPair<TariffField, QString>>& parts,
                              bool atStartup = false) {
        // The dialog must close on OK. If it stays open, its own message becomes the failure text,
        // and RunDialog then returns false.
        return addThroughDialog([&](OwnTariffDialog* dialog) {
            for (const auto& [part, text] : parts) TypeInto(dialog->field(part), text);
            dialog->startup->setChecked(atStartup);
            QTest::mouseClick(dialog->ok, Qt::LeftButton);
            QVERIFY2(!dialog->isVisible(), qPrintable(dialog->message->text()));
        });
    }

  private slots:
    void init() {
        // The file and its whole directory go before each test, so every test starts as a first
        // run with no settings. WriteConfig recreates the directory when a test needs a file.
        QFile::remove(ConfigFile());
        QDir(QFileInfo(ConfigFile()).absolutePath()).removeRecursively();
    }
    void cleanup() { form.close(); }

    void dialogAcceptsGoodInput_data() {
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<int>("brokerShare");
        QTest::addColumn<int>("exchangeShare");
        // An empty exchange leaves the dialog's default 0,01, that is 100 units. 0,25 % becomes
        // 2500 units, and the range ends 5 % and 1 % become 50000 and 10000.
        QTest::newRow("comma, the exchange's default") << "0,25"
                                                       << "" << 2500 << 100;
        QTest::newRow("point") << "0.25"
                               << "0.03" << 2500 << 300;
        QTest::newRow("range ends") << "5"
                                    << "1" << 50000 << 10000;
        QTest::newRow("nothing at all") << "0"
                                        << "0" << 0 << 0;
    }
    void dialogAcceptsGoodInput() {
        QFETCH(QString, broker);
        QFETCH(QString, exchange);
        QFETCH(int, brokerShare);
        QFETCH(int, exchangeShare);
        // The dialog is built on its own, without the window, so nothing here reaches the settings
        // file.
        OwnTariffDialog dialog;
        // A new dialog offers 0,01 for the exchange and leaves the start-up box unticked.
        QCOMPARE(dialog.field(TariffField::Exchange)->text(), QString("0,01"));
        QVERIFY(!dialog.startup->isChecked());
        QCOMPARE(dialog.startup->text(), QString("При запуске"));
        QCOMPARE(dialog.ok->text(), QString("OK"));
        dialog.show();
        TypeInto(dialog.field(TariffField::Broker), broker);
        if (!exchange.isEmpty()) TypeInto(dialog.field(TariffField::Exchange), exchange);
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        // The two-value OwnTariff is compared with what the dialog built from the typed text, in
        // the units shown in the data.
        QCOMPARE(dialog.tariff(), (velmora::OwnTariff{brokerShare, exchangeShare}));
    }

    void dialogAnswersBadInputInItself_data() {
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<bool>("brokerBad");
        QTest::addColumn<QString>("message");
        const QString brokerMessage =
            "Комиссия брокера: число от 0 до 5 %, не больше 4 знаков после запятой";
        const QString exchangeMessage =
            "Комиссия биржи: число от 0 до 1 %, не больше 4 знаков после запятой";
        QTest::newRow("empty broker") << ""
                                      << "0,01" << true << brokerMessage;
        QTest::newRow("broker above five") << "5,5"
                                           << "0,01" << true << brokerMessage;
        QTest::newRow("five decimals") << "0,12345"
                                       << "0,01" << true << brokerMessage;
        QTest::newRow("exchange above one") << "0,1"
                                            << "2" << false << exchangeMessage;
        QTest::newRow("negative exchange") << "0,1"
                                           << "-0,01" << false << exchangeMessage;
    }
    void dialogAnswersBadInputInItself() {
        QFETCH(QString, broker);
        QFETCH(QString, exchange);
        QFETCH(bool, brokerBad);
        QFETCH(QString, message);
        // Counts message boxes, so a count of 0 shows the error appears only inside the dialog.
        ErrorBoxAnswerer boxes;
        OwnTariffDialog dialog;
        dialog.show();
        TypeInto(dialog.field(TariffField::Broker), broker);
        TypeInto(dialog.field(TariffField::Exchange), exchange);
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.message->text(), message);
        QVERIFY(dialog.message->isVisible());
        QLineEdit* bad =
            brokerBad ? dialog.field(TariffField::Broker) : dialog.field(TariffField::Exchange);
        QLineEdit* good =
            brokerBad ? dialog.field(TariffField::Exchange) : dialog.field(TariffField::Broker);
        QVERIFY(OwnTariffDialog::isMarked(bad));
        QVERIFY(!OwnTariffDialog::isMarked(good));
        // The marked field's base colour must differ from the unmarked one's, so the mark is
        // visible as well as queryable.
        QVERIFY(bad->palette().color(QPalette::Base) != good->palette().color(QPalette::Base));
        QCOMPARE(dialog.focusWidget(), bad);
        QCOMPARE(boxes.shown, 0);
        // Mending the field takes the mark away; OK then closes.
        TypeInto(bad, "0,5");
        QVERIFY(!OwnTariffDialog::isMarked(bad));
        QVERIFY(!dialog.message->isVisible());
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void cancelSavesNothing() {
        QVERIFY(makeForm());
        QVERIFY(addThroughDialog([](OwnTariffDialog* dialog) {
            TypeInto(dialog->field(TariffField::Broker), "0,25");
            dialog->startup->setChecked(true);
            QTest::mouseClick(dialog->cancel, Qt::LeftButton);
        }));
        // Cancel leaves everything as on a first start: no file, no own items, the 0.001 rate and
        // N0091 as the default action.
        QVERIFY(!QFileInfo::exists(ConfigFile()));
        QVERIFY(form->ownTariffs->items().empty());
        QCOMPARE(form->calculator().Commission(), 0.001);
        QCOMPARE(form->Popup1->defaultAction(), form->N0091);
    }

    void badInputInTheWindowsDialogSavesNothingAndShowsNoErrorBox() {
        QVERIFY(makeForm());
        ErrorBoxAnswerer boxes;
        QVERIFY(addThroughDialog([](OwnTariffDialog* dialog) {
            // 9 is above the broker's 5 % limit. Inside the dialog, the file is checked again so
            // that a save made before closing would also be caught.
            TypeInto(dialog->field(TariffField::Broker), "9");
            QTest::mouseClick(dialog->ok, Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            QVERIFY(!QFileInfo::exists(ConfigFile()));
        }));
        QCOMPARE(boxes.shown, 0);
        QVERIFY(!QFileInfo::exists(ConfigFile()));
        QVERIFY(form->ownTariffs->items().empty());
    }

    void anAddedTariffIsInForceBoldSavedAndFoundAgain() {
        QVERIFY(makeForm());
        QVERIFY(addOwn({{TariffField::Broker, "0,25"}, {TariffField::Exchange, "0,03"}}));
        QVERIFY(own(1));
        QCOMPARE(own(1)->text(), QString("Комиссия брокера 0,25% + биржа 0,03%"));
        // The two shares add as fractions: 0,25 % + 0,03 % = 0.0028.
        QCOMPARE(form->calculator().Commission(), 0.0028);
        QCOMPARE(form->Popup1->defaultAction(), own(1));
        QCOMPARE(boldItems(), Only(own(1)));
        // The worked example's price under 0,25 % + 0,03 %: 100 * 1.0028 / 0.9972.
        form->price->setText("100");
        form->calc_buttonClick();
        // 100 * 1.0028 / 0.9972 = 100.56157…, shown rounded to four decimals.
        QCOMPARE(form->long_->text(), QString("100.5616"));

        const QSettings file(ConfigFile(), QSettings::IniFormat);
        QCOMPARE(file.value("Tariffs/size").toInt(), 1);
        // The file keeps the point as the decimal sign, while the menu caption uses the comma.
        QCOMPARE(file.value("Tariffs/1/BrokerPercent").toString(), QString("0.25"));
        QCOMPARE(file.value("Tariffs/1/ExchangePercent").toString(), QString("0.03"));
        QVERIFY2(!file.contains("StartupTariff"), "not ticked for start-up");

        // Started again: the tariff is there, and the first option in force.
        QVERIFY(makeForm());
        QVERIFY(own(1));
        QCOMPARE(own(1)->text(), QString("Комиссия брокера 0,25% + биржа 0,03%"));
        // The tariff was not ticked for start-up, so after a restart the rate is back to N0091's
        // 0.001.
        QCOMPARE(form->calculator().Commission(), 0.001);
        QCOMPARE(boldItems(), Only(form->N0091));
    }

    void aTariffTickedForStartUpIsInForceAtTheNextStart() {
        QVERIFY(makeForm());
        QVERIFY(addOwn({{TariffField::Broker, "0,1"}}, true));
        QCOMPARE(QSettings(ConfigFile(), QSettings::IniFormat).value("StartupTariff").toString(),
                 QString("Own1"));
        QVERIFY(makeForm());
        // The broker's 0,1 % plus the exchange's default 0,01 % gives 0.0011.
        QCOMPARE(form->calculator().Commission(), 0.0011);
        QCOMPARE(form->Popup1->defaultAction(), own(1));
        QCOMPARE(boldItems(), Only(own(1)));
    }

    void menuWithNoneOneAndEightOwnTariffs() {
        const QStringList head = {"N0011", "N1", "N0091", "N0051", "N0031", "N0001"};
        const QStringList tail = {"N2", "N6", "N4", "N3", "N5"};
        QVERIFY(makeForm());
        // With no own tariffs, only the add item sits between the fixed head and tail. The edit
        // and remove items appear once there is a tariff.
        QCOMPARE(openMenuNames(), head + QStringList{"OwnTariffAdd"} + tail);
        QCOMPARE(form->ownTariffs->addItem()->text(), QString("Свой тариф…"));
        QVERIFY(form->ownTariffs->addItem()->isEnabled());

        QVERIFY(WriteConfig(Tariffs({"0.25"})));
        QVERIFY(makeForm());
        QCOMPARE(openMenuNames(), head +
                                      QStringList({"Own1", "OwnTariffAdd", "OwnTariffEditItem",
                                                   "OwnTariffRemoveItem"}) +
                                      tail);
        // With the exchange at its default 0.01, the caption names the broker alone, while 0,03 is
        // spelt out as "+ биржа 0,03%".
        QCOMPARE(own(1)->text(), QString("Комиссия брокера 0,25%"));
        QCOMPARE(form->ownTariffs->removeMenu()->title(), QString("Удалить свой тариф"));

        QStringList eight;
        QStringList names;
        for (int i = 1; i <= 8; ++i) {
            eight << QString("0.%1").arg(i);
            names << QString("Own%1").arg(i);
        }
        QVERIFY(WriteConfig(Tariffs(eight)));
        QVERIFY(makeForm());
        QCOMPARE(openMenuNames(),
                 head + names +
                     QStringList({"OwnTariffAdd", "OwnTariffEditItem", "OwnTariffRemoveItem"}) +
                     tail);
        QCOMPARE(own(8)->text(), QString("Комиссия брокера 0,8%"));
        // Eight is the most: the add item is disabled and the removal submenu offers one item per
        // tariff.
        QVERIFY2(!form->ownTariffs->addItem()->isEnabled(), "no ninth tariff");
        QCOMPARE(form->ownTariffs->removeMenu()->actions().size(), 8);
        QCOMPARE(form->N4->text(), QString("О программе"));
        QCOMPARE(form->N5->text(), QString("Выход"));
        QCOMPARE(boldItems(), Only(form->N0091));
    }

    void choosingMovesTheBoldMarkAndTheRate() {
        QVERIFY(WriteConfig(Tariffs({"0.25", "1.5", "0"})));
        QVERIFY(makeForm());
        struct Case {
            std::function<QAction*()> item;
            double rate;
        };
        const Case cases[] = {
            {[&] { return own(2); }, 0.0151},     {[&] { return form->N0051; }, 0.0006},
            {[&] { return own(1); }, 0.0026},     {[&] { return own(3); }, 0.0001},
            {[&] { return form->N0091; }, 0.001},
        };
        for (const Case& c : cases) {
            QAction* item = c.item();
            item->trigger();
            QCOMPARE(form->calculator().Commission(), c.rate);
            QCOMPARE(form->Popup1->defaultAction(), item);
            QCOMPARE(boldItems(), Only(item));
        }
        // The bytes are still exactly those WriteConfig wrote.
        QCOMPARE(ReadConfig(), Tariffs({"0.25", "1.5", "0"}));  // choosing writes nothing
    }

    void theChosenOwnItemIsDrawnBold() {
        // Captions that differ in one digit only: the bold one carries more ink.
        QVERIFY(WriteConfig(Tariffs({"0.25", "0.26"})));
        QVERIFY(makeForm());
        const auto inks = [&] {
            // The popup is opened at global (0, 0) and must be exposed before it is grabbed.
            form->openPopup(QPoint(0, 0));
            // QVERIFY returns from the function it sits in, so it is wrapped in an immediately
            // called void lambda, which lets `inks` still return its pair. A failure is recorded
            // and the grab goes on.
            [&] { QVERIFY(QTest::qWaitForWindowExposed(form->Popup1)); }();
            const QImage image = form->Popup1->grab().toImage();
            const auto inkIn = [&](QAction* action) {
                const QRect r = form->Popup1->actionGeometry(action);
                // Ink here is the count of pixels with a grey below 128 inside the action's
                // rectangle.
                int ink = 0;
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    for (int x = r.left(); x <= r.right(); ++x)
                        ink += qGray(image.pixel(x, y)) < 128;
                }
                return ink;
            };
            const std::pair<int, int> ink{inkIn(own(1)), inkIn(own(2))};
            form->Popup1->close();
            return ink;
        };
        own(1)->trigger();
        const auto first = inks();
        // The bold caption must count more than 15 % more dark pixels than its neighbour, whose
        // caption differs in one digit only.
        QVERIFY2(first.first > first.second * 1.15,
                 qPrintable(QString("%1 %2").arg(first.first).arg(first.second)));
        own(2)->trigger();
        const auto second = inks();
        QVERIFY2(second.second > second.first * 1.15,
                 qPrintable(QString("%1 %2").arg(second.first).arg(second.second)));
    }

    void removal() {
        QVERIFY(WriteConfig(Tariffs({"0.1", "0.2", "0.3"}, "Own3")));
        QVERIFY(makeForm());
        // Own3 is the start-up key, so it is in force at the start.
        QCOMPARE(form->Popup1->defaultAction(), own(3));
        QVERIFY(removeOwn(1));
        // The third moved up to second place, still in force and at start-up.
        QCOMPARE(own(1)->text(), QString("Комиссия брокера 0,2%"));
        QCOMPARE(own(2)->text(), QString("Комиссия брокера 0,3%"));
        QVERIFY(!own(3));
        // 0,3 % + 0,01 % = 0.0031. The tariff in force follows its entry to its new place.
        QCOMPARE(form->calculator().Commission(), 0.0031);
        QCOMPARE(boldItems(), Only(own(2)));
        // The file's array is renumbered and StartupTariff is rewritten to the new place.
        QCOMPARE(StoredBrokers(), QStringList({"0.2", "0.3"}));
        QCOMPARE(QSettings(ConfigFile(), QSettings::IniFormat).value("StartupTariff").toString(),
                 QString("Own2"));

        // Removing the tariff in force also drops the StartupTariff key.
        QVERIFY(removeOwn(2));  // the one in force: the first option takes over
        QCOMPARE(form->calculator().Commission(), 0.001);
        QCOMPARE(boldItems(), Only(form->N0091));
        QCOMPARE(QSettings(ConfigFile(), QSettings::IniFormat).contains("StartupTariff"), false);
        QVERIFY(removeOwn(1));
        // With the last own tariff gone, the removal item leaves the menu and the file's array
        // size is 0.
        QCOMPARE(openMenuNames().contains("OwnTariffRemoveItem"), false);
        QCOMPARE(QSettings(ConfigFile(), QSettings::IniFormat).value("Tariffs/size").toInt(), 0);

        QVERIFY(makeForm());
        QVERIFY(form->ownTariffs->items().empty());
        QCOMPARE(form->calculator().Commission(), 0.001);
    }

    void startsWithEachStartupTariff_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("rate");
        // The eight entries are 0.01 % to 0.08 % with 0.01 % exchange. Own1 gives 0.0002, Own5
        // 0.0006 and Own8 0.0009. A key naming no place, N0011 or text naming nothing falls back
        // to N0091.
        QTest::newRow("N0091") << "N0091"
                               << "N0091" << 0.001;
        QTest::newRow("N0051") << "N0051"
                               << "N0051" << 0.0006;
        QTest::newRow("N0031") << "N0031"
                               << "N0031" << 0.0004;
        QTest::newRow("N0001") << "N0001"
                               << "N0001" << 0.0001;
        QTest::newRow("Own1") << "Own1"
                              << "Own1" << 0.0002;
        QTest::newRow("Own5") << "Own5"
                              << "Own5" << 0.0006;
        QTest::newRow("Own8") << "Own8"
                              << "Own8" << 0.0009;
        QTest::newRow("no such place") << "Own9"
                                       << "N0091" << 0.001;
        QTest::newRow("the heading") << "N0011"
                                     << "N0091" << 0.001;
        QTest::newRow("nonsense") << "cheapest"
                                  << "N0091" << 0.001;
    }
    void startsWithEachStartupTariff() {
        QFETCH(QString, key);
        QFETCH(QString, item);
        QFETCH(double, rate);
        QStringList eight;
        for (int i = 1; i <= 8; ++i) eight << QString("0.0%1").arg(i);
        QVERIFY(WriteConfig(Tariffs(eight, key)));
        QVERIFY(makeForm());
        QCOMPARE(form->calculator().Commission(), rate);
        QCOMPARE(form->Popup1->defaultAction()->objectName(), item);
        const QList<QAction*> bold = boldItems();
        QCOMPARE(bold.size(), 1);
        QCOMPARE(bold[0]->objectName(), item);
        // Starting writes nothing: the bytes are exactly those written before.
        QCOMPARE(ReadConfig(), Tariffs(eight, key));  // starting writes nothing
    }

    void startsNormallyOnDamagedFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("inForce");
        // Bytes that do not form an INI file give no own items and N0091 in force.
        QTest::newRow("not INI") << QByteArray("\x01\x02\xFF garbage\n[Tariffs\n") << QStringList()
                                 << "N0091";
        // Entry 1's broker 6 is out of range and entry 2's exchange "x" is unreadable, so both are
        // dropped. Entry 3 keeps its place, named Own3 rather than Own1, and StartupTariff
        // pointing at a dropped entry falls back to N0091.
        QTest::newRow("entries out of range or unreadable")
            << QByteArray(
                   "[General]\nStartupTariff=Own2\n[Tariffs]\n1\\BrokerPercent=6\n"
                   "1\\ExchangePercent=0.01\n2\\BrokerPercent=0.2\n2\\ExchangePercent=x\n"
                   "3\\BrokerPercent=0.3\n3\\ExchangePercent=0.01\nsize=3\n")
            << QStringList{"Own3"} << "N0091";
        QTest::newRow("StartupTariff naming nothing")
            << Tariffs({"0.25"}, "Own4") << QStringList{"Own1"} << "N0091";
        QByteArray big = "[Junk]\n";
        // 200000 junk keys before the real sections. The tariff and its start-up key must still be
        // read.
        for (int i = 0; i < 200000; ++i) big += "key" + QByteArray::number(i) + "=value\n";
        QTest::newRow("several megabytes")
            << big + Tariffs({"0.25"}, "Own1") << QStringList{"Own1"} << "Own1";
    }
    void startsNormallyOnDamagedFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, items);
        QFETCH(QString, inForce);
        QVERIFY(WriteConfig(content));
        QVERIFY(makeForm());
        QStringList names;
        for (const auto& entry : form->ownTariffs->items()) names << entry.action->objectName();
        QCOMPARE(names, items);
        QCOMPARE(form->Popup1->defaultAction()->objectName(), inForce);
        QVERIFY(form->isVisible());
        // A damaged file is left exactly as it was.
        QCOMPARE(ReadConfig(), content);
    }

    void anUnusableConfigDirectoryStillLetsTheUserAddForTheSession() {
        // A file where the directory should be: even root cannot write there.
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        const QString blocked = QString::fromLocal8Bit(saved) + "/blocked";
        // A regular file named blocked stands where XDG_CONFIG_HOME will point, so the config
        // directory beneath it cannot be created.
        QFile block(blocked);
        QVERIFY(block.open(QIODevice::WriteOnly));
        block.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocked));
        QVERIFY(makeForm());
        ErrorBoxAnswerer boxes;
        const bool added = addOwn({{TariffField::Broker, "0,2"}});
        // The environment is restored and the file removed before any QVERIFY can end the test, so
        // a failure does not leave XDG_CONFIG_HOME pointing at the file.
        qputenv("XDG_CONFIG_HOME", saved);
        QFile::remove(blocked);
        QVERIFY(added);
        QVERIFY(own(1));
        // The tariff is in force for the session without being saved: 0,2 % + 0,01 % = 0.0021, and
        // no error box was shown.
        QCOMPARE(form->calculator().Commission(), 0.0021);
        QCOMPARE(boxes.shown, 0);
    }

  private:
    // Entry 100, quantity 10 under kMakerTaker. Exact rationals: the order's
    // value is 1000, the entry pays max(0,05 % of it, 50) = 50. Long: the
    // exit at L must leave 1050 after its own commission; 0,08 % of about
    // 1050 is below 50, so the minimum applies: 10 L - 50 = 1050, L = 110.
    // Short: 950 left after entry, 10 S + 50 = 950, S = 90. A wanted profit of
    // 100 on 10 shares is 10 a share: targets 120 and 80.
    void showsTheWorkedExampleLevelsAndTargets() {
        // It is declared outside the slots, so QTest never runs it on its own. Callers must first
        // put kMakerTaker in force.
        form->price->setText("100");
        form->vol->setText("10");
        form->calc_buttonClick();
        QCOMPARE(form->long_->text(), QString("110"));
        QCOMPARE(form->short_->text(), QString("90"));
        form->price2->setText("100");
        form->vol2->setText("10");
        form->my_profit2->setText("100");
        form->calc2_buttonClick();
        QCOMPARE(form->target_long2->caption(), QString("120"));
        QCOMPARE(form->target_short2->caption(), QString("80"));
    }
    QAction* editItem(int place) {
        // Edit items are named EditOwnN after their place. A place without one gives null.
        for (QAction* action : form->ownTariffs->editMenu()->actions()) {
            if (action->objectName() == QString("EditOwn%1").arg(place)) return action;
        }
        return nullptr;
    }
    // The entries' texts of one key, in array order.
    static QStringList Stored(const QString& key) {
        // Any key can be read, unlike StoredBrokers. An entry without the key reads as an empty
        // string, as with {"", "50", ""} after an edit.
        QSettings file(ConfigFile(), QSettings::IniFormat);
        QStringList values;
        const int size = file.beginReadArray("Tariffs");
        for (int i = 0; i < size; ++i) {
            file.setArrayIndex(i);
            values << file.value(key).toString();
        }
        file.endArray();
        return values;
    }

  private slots:
    void dialogAsksForEveryPart_data() {
        QTest::addColumn<QStringList>(
            "texts");  // broker, entry, exit, minimum, fixed; "" untouched
        QTest::addColumn<velmora::OwnTariff>("tariff");
        QTest::newRow("maker in, taker out, a minimum")
            << QStringList{"0,05", "0", "0,03", "50", ""} << kMakerTaker;
        // Points are taken as decimal signs as well: 0.015 % is 150 units, 1.5 ₽ is 150 kopecks,
        // and the untouched minimum stays 0.
        QTest::newRow("points, a fixed fee in kopecks")
            << QStringList{"0.05", "0.03", "0.015", "", "1.5"}
            << velmora::OwnTariff{500, 300, 150, 0, 150};
        // 10000,00 ₽ is accepted with its trailing zeros as 1000000 kopecks, the top of the range.
        QTest::newRow("range ends, trailing zeros")
            << QStringList{"5", "1", "0", "10000,00", "10000"}
            << velmora::OwnTariff{50000, 10000, 0, 1000000, 1000000};
        // The exit is left untouched, so it takes the entry's 0,02 %, which is 200. 0,01 ₽ is 1
        // kopeck.
        QTest::newRow("the exit follows the entry") << QStringList{"0,1", "0,02", "", "0,01", ""}
                                                    << velmora::OwnTariff{1000, 200, 200, 1, 0};
    }
    void dialogAsksForEveryPart() {
        QFETCH(QStringList, texts);
        QFETCH(velmora::OwnTariff, tariff);
        OwnTariffDialog dialog;
        // A new dialog leaves the broker empty and offers 0,01 for both exchange shares and 0 for
        // both money fields.
        QVERIFY(dialog.field(TariffField::Broker)->text().isEmpty());
        QCOMPARE(dialog.field(TariffField::Exchange)->text(), QString("0,01"));
        QCOMPARE(dialog.field(TariffField::ExchangeExit)->text(), QString("0,01"));
        QCOMPARE(dialog.field(TariffField::MinimumPerOrder)->text(), QString("0"));
        QCOMPARE(dialog.field(TariffField::FixedPerOrder)->text(), QString("0"));
        dialog.show();
        QLineEdit* const fields[] = {
            dialog.field(TariffField::Broker), dialog.field(TariffField::Exchange),
            dialog.field(TariffField::ExchangeExit), dialog.field(TariffField::MinimumPerOrder),
            dialog.field(TariffField::FixedPerOrder)};
        for (int i = 0; i < 5; ++i) {
            // An empty text leaves the field as the dialog offered it.
            if (!texts[i].isEmpty()) TypeInto(fields[i], texts[i]);
        }
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.tariff(), tariff);
    }

    void theExitFollowsTheEntryUntilTypedInto() {
        OwnTariffDialog dialog;
        dialog.show();
        // While untouched, the exit copies each change to the entry.
        TypeInto(dialog.field(TariffField::Exchange), "0");
        QCOMPARE(dialog.field(TariffField::ExchangeExit)->text(), QString("0"));
        // Once typed into, the exit keeps its own value through later entry changes.
        TypeInto(dialog.field(TariffField::ExchangeExit), "0,03");
        TypeInto(dialog.field(TariffField::Exchange), "0,015");
        QCOMPARE(dialog.field(TariffField::ExchangeExit)->text(), QString("0,03"));
        // Opened on a tariff with an exit of its own, the exit stays put.
        OwnTariffDialog edit(kMakerTaker, false);
        edit.show();
        TypeInto(edit.field(TariffField::Exchange), "0,01");
        QCOMPARE(edit.field(TariffField::ExchangeExit)->text(), QString("0,03"));
        // One paid alike both ways goes on following.
        OwnTariffDialog alike(velmora::OwnTariff{500, 100}, false);
        alike.show();
        TypeInto(alike.field(TariffField::Exchange), "0,02");
        QCOMPARE(alike.field(TariffField::ExchangeExit)->text(), QString("0,02"));
    }

    void dialogNamesTheBadNewField_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString exit =
            "Комиссия биржи при выходе: число от 0 до 1 %, не больше 4 знаков после запятой";
        const QString minimum =
            "Минимум за поручение: число от 0 до 10 000 ₽, "
            "не больше 2 знаков после запятой";
        const QString fixed =
            "Плата за поручение: число от 0 до 10 000 ₽, "
            "не больше 2 знаков после запятой";
        // The parts go into the data table as ints and are turned back into TariffField in the
        // test.
        const int e = int(velmora::TariffField::ExchangeExit);
        const int m = int(velmora::TariffField::MinimumPerOrder);
        const int f = int(velmora::TariffField::FixedPerOrder);
        QTest::newRow("exit above one") << e << "1,5" << exit;
        // Empty is refused too, which is why the test uses Retype and not TypeInto.
        QTest::newRow("exit empty") << e << "" << exit;
        QTest::newRow("exit with five decimals") << e << "0,00001" << exit;
        QTest::newRow("minimum above 10 000") << m << "10000,01" << minimum;
        // 50,005 has three decimals, and only two are allowed for money.
        QTest::newRow("minimum in tenths of a kopeck") << m << "50,005" << minimum;
        QTest::newRow("negative minimum") << m << "-50" << minimum;
        QTest::newRow("fixed fee with a sign") << f << "+1" << fixed;
        QTest::newRow("fixed fee in words") << f << "one" << fixed;
        QTest::newRow("fixed fee as an exponent") << f << "1e3" << fixed;
    }
    void dialogNamesTheBadNewField() {
        QFETCH(int, part);
        QFETCH(QString, text);
        QFETCH(QString, message);
        ErrorBoxAnswerer boxes;
        OwnTariffDialog dialog;
        dialog.show();
        // A valid broker first, so the chosen field is the only bad one.
        TypeInto(dialog.field(TariffField::Broker), "0,05");
        QLineEdit* bad = dialog.field(velmora::TariffField(part));
        Retype(bad, text);
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.message->text(), message);
        QVERIFY(dialog.message->isVisible());
        for (QLineEdit* field :
             {dialog.field(TariffField::Broker), dialog.field(TariffField::Exchange),
              dialog.field(TariffField::ExchangeExit), dialog.field(TariffField::MinimumPerOrder),
              dialog.field(TariffField::FixedPerOrder)}) {
            // Exactly one field is marked: the bad one.
            QCOMPARE(OwnTariffDialog::isMarked(field), field == bad);
        }
        QCOMPARE(dialog.focusWidget(), bad);
        QCOMPARE(boxes.shown, 0);
        // 0,01 is valid for every part tested here: within 1 % for the exit and within 10 000 ₽
        // with two decimals for the money fields.
        TypeInto(bad, "0,01");
        QVERIFY(!OwnTariffDialog::isMarked(bad));
        QVERIFY(!dialog.message->isVisible());
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Each part's cases of the shared table typed into a new tariff's dialog,
    // every other field as the dialog offers it.
    void everyPartsTypedCasesThroughTheDialog_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");  // -1: rejected
        QTest::addColumn<QString>("message");
        const OwnTariffCases cases = ReadOwnTariffCases();
        // An empty or unread table fails loudly instead of running no rows.
        QVERIFY2(!cases.typed.empty(), "no cases read from tests/data/own_tariff_parts.tsv");
        for (const OwnTariffCase& c : cases.typed) {
            // Rows are named "part: name". `units` is -1 where the table gives none, meaning the
            // dialog must refuse the text. `messages` must hold an entry for each part that
            // appears, or `at` throws.
            QTest::newRow((c.part + ": " + c.name).c_str())
                << QString::fromStdString(c.part) << QString::fromStdString(c.text)
                << qint64(c.units.value_or(-1))
                << QString::fromStdString(cases.messages.at(c.part));
        }
    }
    void everyPartsTypedCasesThroughTheDialog() {
        QFETCH(QString, part);
        QFETCH(QString, text);
        QFETCH(qint64, units);
        QFETCH(QString, message);
        const velmora::OwnTariffPart* named = velmora::OwnTariffPartNamed(part.toStdString());
        // Null for a part name the program does not know.
        QVERIFY(named);
        ErrorBoxAnswerer boxes;
        OwnTariffDialog dialog;
        dialog.show();
        // The fields a new tariff leaves empty get their default's text.
        for (const velmora::OwnTariffPart& other : velmora::kOwnTariffParts) {
            // Each field that a new tariff leaves blank gets its default's text with a comma, so
            // the field under test is the only one that can be bad.
            if (other.blankWhenNew && &other != named) {
                TypeInto(dialog.field(other.field),
                         QString::fromStdString(PartText(velmora::OwnTariff{}, other, ',')));
            }
        }
        QLineEdit* field = dialog.field(named->field);
        // The field's object name must equal the table's part name.
        QCOMPARE(field->objectName(), part);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Key by key with its text, since QTest's own clicks know ASCII only ("₽").
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // The field must hold the text exactly, so a refused row is refused by OK and not by keys
        // the field would not take.
        QCOMPARE(field->text(), text);
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        QCOMPARE(boxes.shown, 0);
        if (units >= 0) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // Accepted: the dialog's value for this part must equal the table's units.
            QCOMPARE(velmora::PartUnits(dialog.tariff(), *named), units);
            return;
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.message->text(), message);
        QVERIFY(OwnTariffDialog::isMarked(field));
        QCOMPARE(dialog.focusWidget(), field);
    }

    void theEarliestBadFieldIsNamed() {
        OwnTariffDialog dialog;
        dialog.show();
        // The minimum is typed into before the exit, yet the exit is named first, since the dialog
        // names the bad field that comes earliest in its order.
        TypeInto(dialog.field(TariffField::Broker), "0,05");
        TypeInto(dialog.field(TariffField::MinimumPerOrder), "x");
        TypeInto(dialog.field(TariffField::ExchangeExit), "2");
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        QVERIFY(OwnTariffDialog::isMarked(dialog.field(TariffField::ExchangeExit)));
        // Mended, the next one is named and the first loses its mark.
        TypeInto(dialog.field(TariffField::ExchangeExit), "0,03");
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
        QVERIFY(!OwnTariffDialog::isMarked(dialog.field(TariffField::ExchangeExit)));
        QVERIFY(OwnTariffDialog::isMarked(dialog.field(TariffField::MinimumPerOrder)));
        // Once the exit is mended, the minimum's "x" is what OK names.
        QVERIFY(dialog.message->text().startsWith("Минимум за поручение"));
        QVERIFY(dialog.isVisible());
    }

    void anAddedTariffWithAMinimumGivesTheExactLevels() {
        QVERIFY(makeForm());
        QVERIFY(addOwn({{TariffField::Broker, "0,05"},
                        {TariffField::Exchange, "0"},
                        {TariffField::ExchangeExit, "0,03"},
                        {TariffField::MinimumPerOrder, "50"}}));
        QCOMPARE(own(1)->text(), QString(kMakerTakerCaption));
        QCOMPARE(boldItems(), Only(own(1)));
        showsTheWorkedExampleLevelsAndTargets();
        // The file holds each part with points: 0, 0.03 and 50, and 0 for the untouched fixed fee.
        QCOMPARE(Stored("ExchangePercent"), QStringList{"0"});
        QCOMPARE(Stored("ExchangeExitPercent"), QStringList{"0.03"});
        QCOMPARE(Stored("MinimumPerOrder"), QStringList{"50"});
        QCOMPARE(Stored("FixedPerOrder"), QStringList{"0"});
        // Started again and chosen: the same tariff, the same levels.
        QVERIFY(makeForm());
        QCOMPARE(own(1)->text(), QString(kMakerTakerCaption));
        // After a restart the tariff is not in force until chosen, since it was not ticked for
        // start-up.
        own(1)->trigger();
        showsTheWorkedExampleLevelsAndTargets();
    }

    void editingTheTariffInForceReplacesItEverywhere() {
        QVERIFY(WriteConfig(Tariffs({"0.1", "0.2", "0.3"}, "Own2")));
        QVERIFY(makeForm());
        QCOMPARE(openMenuNames().contains("OwnTariffEditItem"), true);
        QCOMPARE(form->ownTariffs->editMenu()->title(), QString("Изменить свой тариф"));
        // Edit items carry the tariff's caption followed by "…".
        QCOMPARE(editItem(2)->text(), QString("Комиссия брокера 0,2%…"));
        QCOMPARE(boldItems(), Only(own(2)));
        bool opened = false;
        QVERIFY(RunDialog(editItem(2), [&opened](OwnTariffDialog* dialog) {
            opened = true;
            // Filled with the tariff and its start-up mark.
            QCOMPARE(dialog->field(TariffField::Broker)->text(), QString("0,2"));
            QCOMPARE(dialog->field(TariffField::Exchange)->text(), QString("0,01"));
            QCOMPARE(dialog->field(TariffField::ExchangeExit)->text(), QString("0,01"));
            QCOMPARE(dialog->field(TariffField::MinimumPerOrder)->text(), QString("0"));
            QCOMPARE(dialog->field(TariffField::FixedPerOrder)->text(), QString("0"));
            // The start-up box is ticked because Own2 is the start-up key.
            QVERIFY(dialog->startup->isChecked());
            TypeInto(dialog->field(TariffField::Broker), "0,05");
            TypeInto(dialog->field(TariffField::Exchange), "0");
            TypeInto(dialog->field(TariffField::ExchangeExit), "0,03");
            TypeInto(dialog->field(TariffField::MinimumPerOrder), "50");
            dialog->startup->setChecked(false);
            QTest::mouseClick(dialog->ok, Qt::LeftButton);
        }));
        QVERIFY(opened);
        // Flushes deferred deletions, so objects the edit scheduled for deletion are gone before
        // the menus are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // In its place in the menu, both submenus and the file; still in force.
        QCOMPARE(own(1)->text(), QString("Комиссия брокера 0,1%"));
        QCOMPARE(own(2)->text(), QString(kMakerTakerCaption));
        QCOMPARE(own(3)->text(), QString("Комиссия брокера 0,3%"));
        QCOMPARE(editItem(2)->text(), QString(kMakerTakerCaption) + "…");
        QStringList removals;
        for (QAction* action : form->ownTariffs->removeMenu()->actions())
            removals << action->text();
        QCOMPARE(removals, QStringList({"Комиссия брокера 0,1%", kMakerTakerCaption,
                                        "Комиссия брокера 0,3%"}));
        QCOMPARE(StoredBrokers(), QStringList({"0.1", "0.05", "0.3"}));
        // The other entries never had these keys, so they read as empty.
        QCOMPARE(Stored("MinimumPerOrder"), QStringList({"", "50", ""}));
        QCOMPARE(Stored("ExchangeExitPercent"), QStringList({"", "0.03", ""}));
        QCOMPARE(boldItems(), Only(own(2)));
        showsTheWorkedExampleLevelsAndTargets();
        // The start-up mark was cleared: the next start is under the first option.
        QVERIFY(!QSettings(ConfigFile(), QSettings::IniFormat).contains("StartupTariff"));
        QVERIFY(makeForm());
        QCOMPARE(boldItems(), Only(form->N0091));
        QCOMPARE(own(2)->text(), QString(kMakerTakerCaption));
    }

    void editingAnotherTariffLeavesTheChoiceAndCanMarkItForStartUp() {
        QVERIFY(WriteConfig(Tariffs({"0.1", "0.2"})));
        QVERIFY(makeForm());
        own(1)->trigger();
        QVERIFY(RunDialog(editItem(2), [](OwnTariffDialog* dialog) {
            QVERIFY(!dialog->startup->isChecked());
            TypeInto(dialog->field(TariffField::FixedPerOrder), "1,5");
            dialog->startup->setChecked(true);
            QTest::mouseClick(dialog->ok, Qt::LeftButton);
        }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(own(2)->text(),
                 QString("Комиссия брокера 0,2%, фикс. 1,5 ₽"));
        // Editing another tariff leaves own(1) in force at 0,1 % + 0,01 % = 0.0011.
        QCOMPARE(boldItems(), Only(own(1)));
        QCOMPARE(form->calculator().Commission(), 0.0011);
        QCOMPARE(Stored("FixedPerOrder"), QStringList({"", "1.5"}));
        QCOMPARE(QSettings(ConfigFile(), QSettings::IniFormat).value("StartupTariff").toString(),
                 QString("Own2"));
        QVERIFY(makeForm());
        QCOMPARE(boldItems(), Only(own(2)));
        // 0,2 % + 0,01 % = 0.0021, so the 1,5 ₽ fixed fee has no part in the rate.
        QCOMPARE(form->calculator().Commission(), 0.0021);
    }

    void cancelledOrRefusedEditsChangeNothing() {
        QVERIFY(WriteConfig(Tariffs({"0.1", "0.2"}, "Own1")));
        QVERIFY(makeForm());
        ErrorBoxAnswerer boxes;
        QVERIFY(RunDialog(editItem(1), [](OwnTariffDialog* dialog) {
            TypeInto(dialog->field(TariffField::Broker), "0,05");
            dialog->startup->setChecked(false);
            QTest::mouseClick(dialog->cancel, Qt::LeftButton);
        }));
        QVERIFY(RunDialog(editItem(2), [](OwnTariffDialog* dialog) {
            // 20000 ₽ is above the 10 000 ₽ limit, so OK leaves the dialog open and RunDialog
            // cancels it.
            TypeInto(dialog->field(TariffField::MinimumPerOrder), "20000");
            QTest::mouseClick(dialog->ok, Qt::LeftButton);
            QVERIFY(dialog->isVisible());
        }));
        QCOMPARE(boxes.shown, 0);
        // Neither the cancelled nor the refused edit touched a byte of the file.
        QCOMPARE(ReadConfig(), Tariffs({"0.1", "0.2"}, "Own1"));
        QCOMPARE(own(1)->text(), QString("Комиссия брокера 0,1%"));
        QCOMPARE(own(2)->text(), QString("Комиссия брокера 0,2%"));
        QCOMPARE(form->calculator().Commission(), 0.0011);
        QCOMPARE(boldItems(), Only(own(1)));
    }

    void choosingATariffWithPartsMovesTheMarkAndTheLevels() {
        // Entry 1 has all five parts; entry 2 has only broker and exchange.
        QVERIFY(WriteConfig("[Tariffs]\n" + EntryWithParts(1, "0.05", "0", "0.03", "50", "0") +
                            "2\\BrokerPercent=0.25\n2\\ExchangePercent=0.03\nsize=2\n"));
        QVERIFY(makeForm());
        QCOMPARE(own(1)->text(), QString(kMakerTakerCaption));
        own(1)->trigger();
        QCOMPARE(boldItems(), Only(own(1)));
        showsTheWorkedExampleLevelsAndTargets();
        own(2)->trigger();
        QCOMPARE(boldItems(), Only(own(2)));
        form->calc_buttonClick();
        // Price 100 is still in the field from the helper. 0,25 % + 0,03 % gives 100 * 1.0028 /
        // 0.9972 = 100.5616.
        QCOMPARE(form->long_->text(), QString("100.5616"));
        form->N0091->trigger();
        QCOMPARE(boldItems(), Only(form->N0091));
        form->calc_buttonClick();
        // 100 * 1.001 / 0.999 = 100.2002…, shown to four decimals.
        QCOMPARE(form->long_->text(), QString("100.2002"));
        own(1)->trigger();
        QCOMPARE(boldItems(), Only(own(1)));
        showsTheWorkedExampleLevelsAndTargets();
    }

    void startsWithATariffWithPartsAndSkipsDamagedParts() {
        const QByteArray content = "[General]\nStartupTariff=Own2\n[Tariffs]\n" +
                                   EntryWithParts(1, "0.05", "0", "0.03", "fifty", "0") +
                                   EntryWithParts(2, "0.05", "0", "0.03", "50", "0") + "size=2\n";
        QVERIFY(WriteConfig(content));
        QVERIFY(makeForm());
        QStringList names;
        for (const auto& entry : form->ownTariffs->items()) names << entry.action->objectName();
        QCOMPARE(names, QStringList{"Own2"});
        QCOMPARE(boldItems(), Only(own(2)));
        showsTheWorkedExampleLevelsAndTargets();
        // Dropping the damaged entry does not rewrite the file.
        QCOMPARE(ReadConfig(), content);
    }
};

VELMORA_WINDOW_TEST_MAIN(OwnTariffWindowTest)

#include "OwnTariffWindowTest.moc"
