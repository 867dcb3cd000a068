// The windows as assistive technology reads them, through Qt's accessible
// interfaces, on the offscreen platform (no bus). A fresh window per test.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalRun.h"
#include "tests/support/WindowTestMain.h"
#include "ui/a11y/Accessibility.h"
#include "ui/about/Unit2.h"
#include "ui/main/Unit1.h"
#include "ui/platform/WindowSystem.h"

using namespace velmora::ui;

namespace {

// Every check in this file reads the windows through this interface rather than through the
// widgets' own getters, so a test sees what assistive technology would see.
QAccessibleInterface* Iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Each character is sent as its own key click after clearing, so the field's key handling runs as
// it does for typing; the texts typed here are digits and ".".
void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    for (const QChar c : text) QTest::keyClick(edit, c.toLatin1());
}

// Presses through the accessible press action, as a screen reader would. A failed QVERIFY here
// returns from this helper only; the test is already marked failed and goes on.
void Press(QObject* object) {
    QAccessibleActionInterface* actions = Iface(object)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace

// The fixture gives each test a newly made, shown main window in init, and cleanup closes any open
// menu and destroys the windows.
class AccessibilityTest : public QObject {
    Q_OBJECT
    MainWindowFixture form;

  private slots:
    void init() { QVERIFY(form.open()); }
    void cleanup() { form.close(); }

    // The About window is made as a child of the main window on the stack, so it is destroyed at
    // the end of this test, before cleanup.
    void theWindowsAreWindowsNamedByTheProduct() {
        QAccessibleInterface* main = Iface(form.get());
        QCOMPARE(main->role(), QAccessible::Window);
        QCOMPARE(main->text(QAccessible::Name), QString("Velmora"));
        TForm2 about(form.get());
        QCOMPARE(Iface(&about)->role(), QAccessible::Window);
        QCOMPARE(Iface(&about)->text(QAccessible::Name), QString("Velmora"));
        QCOMPARE(about.windowTitle(), QString("Velmora"));
    }

    // Each row is the button's object name, its accessible name and whether it toggles; only the
    // stay-on-top pin is checkable.
    void glyphButtonsArePushButtonsThatNeverTakeTheFocus_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("mode switch") << "switch_button"
                                     << "Переключить режим" << false;
        QTest::newRow("stay on top") << "ontop_button"
                                     << "Поверх всех окон" << true;
        QTest::newRow("minimise") << "minimize_button"
                                  << "Свернуть" << false;
        QTest::newRow("exit") << "close_button"
                              << "Выход" << false;
    }
    // The button is found by object name. It must report the Button role, never be focusable,
    // start unchecked, and offer the press action and nothing else.
    void glyphButtonsArePushButtonsThatNeverTakeTheFocus() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(bool, toggle);
        auto* button = form->findChild<TGlyphButton*>(control);
        QVERIFY(button);
        QAccessibleInterface* iface = Iface(button);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QVERIFY(!iface->state().focusable);
        QCOMPARE(bool(iface->state().checkable), toggle);
        QVERIFY(!iface->state().checked);
        QCOMPARE(iface->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
    }

    // The focus is put on my_target first so that each press below can be shown to leave it there.
    void pressingGlyphButtonsActsAndLeavesTheFocusWhereItWas() {
        form->activateWindow();
        form->my_target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form->my_target);

        // The first press turns staying on top on, which reads as checked and draws the bevel
        // Lowered; the second press turns it off again.
        Press(form->ontop_button);
        QTRY_VERIFY(form->stayOnTop());
        QVERIFY(Iface(form->ontop_button)->state().checked);
        QCOMPARE(form->ontop_button->bevelOuter(), BevelCut::Lowered);
        Press(form->ontop_button);
        QTRY_VERIFY(!form->stayOnTop());
        QVERIFY(!Iface(form->ontop_button)->state().checked);
        QCOMPARE(QApplication::focusWidget(), form->my_target);

        // The window is restored after minimising so that the switch is pressed on a normal
        // window.
        Press(form->minimize_button);
        QTRY_VERIFY(form->isMinimized());
        form->showNormal();

        // The switch hides the focused field's mode, so it leaves no focus behind.
        Press(form->switch_button);
        // The switch swaps the modes: reverse becomes visible and direct is hidden.
        QTRY_VERIFY(form->reverse->isVisible());
        QVERIFY(!form->direct->isVisible());
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    // The press is queued with a zero timer so that it runs inside the exec loop below. The cross
    // must end that loop with 0; if it does not, the watchdog exits with 1 after five seconds, so
    // the QCOMPARE fails instead of hanging.
    void pressingTheCrossEndsTheLoop() {
        QTimer::singleShot(0, form.get(), [&] { Press(form->close_button); });
        // Owned here, so that it cannot end a later test's loop.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        QCOMPARE(QApplication::exec(), 0);
    }

    // Price 100 and volume 10 give a long break-even of 100.2002 and a short one of 99.8002. These
    // two values are Buttons named by the value they show. Profit and targets are static text and
    // have empty names at this point.
    void resultsSayWhatTheyAreAndAreNamedByWhatTheyShow() {
        Type(form->price, "100");
        Type(form->vol, "10");
        form->calc_button->click();
        const struct {
            QWidget* result;
            QAccessible::Role role;
            const char* name;
            const char* description;
        } rows[] = {
            {form->long_, QAccessible::Button, "100.2002",
             "Уровень безубыточности, длинная позиция"},
            {form->short_, QAccessible::Button, "99.8002",
             "Уровень безубыточности, короткая позиция"},
            {form->my_profit, QAccessible::StaticText, "", "Прибыль"},
            {form->target_long2, QAccessible::StaticText, "", "Цель, длинная позиция"},
            {form->target_short2, QAccessible::StaticText, "", "Цель, короткая позиция"},
        };
        // Each result is checked for role, name and description in turn.
        for (const auto& row : rows) {
            QAccessibleInterface* iface = Iface(row.result);
            QCOMPARE(iface->role(), row.role);
            QCOMPARE(iface->text(QAccessible::Name), QString(row.name));
            QCOMPARE(iface->text(QAccessible::Description), QString(row.description));
        }
    }

    // Each row is the current price typed, which level is clicked, the profit expected and its
    // description. Long at 101: (101 − 100.2002) × 10 = 7.998. Short at 101: (99.8002 − 101) × 10
    // = −11.998. A current price equal to the long level gives 0, which falls under "loss or
    // zero".
    void theProfitIsDescribedByTheRuleThatColoursIt_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("longPosition");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("description");
        QTest::newRow("long above its level gains") << "101" << true << "7.998"
                                                    << "Прибыль, прибыль";
        QTest::newRow("short above its level loses") << "101" << false << "-11.998"
                                                     << "Прибыль, убыток или ноль";
        QTest::newRow("a zero profit is no gain") << "100.2002" << true << "0"
                                                  << "Прибыль, убыток или ноль";
    }
    // The level clicked chooses the position. The expected colour is green only for the gain
    // description and red otherwise, zero included.
    void theProfitIsDescribedByTheRuleThatColoursIt() {
        QFETCH(QString, current);
        QFETCH(bool, longPosition);
        QFETCH(QString, profit);
        QFETCH(QString, description);
        Type(form->price, "100");
        Type(form->vol, "10");
        Type(form->my_target, current);
        (longPosition ? form->long_ : form->short_)->click();
        QAccessibleInterface* iface = Iface(form->my_profit);
        QCOMPARE(iface->text(QAccessible::Name), profit);
        QCOMPARE(iface->text(QAccessible::Description), description);
        QCOMPARE(form->my_profit->fontColor(),
                 QColor(description == "Прибыль, прибыль" ? kGreen : kRed));
    }

    // The profit display must have exactly one Label relation, and it must point at Label5, whose
    // accessible name is "Прибыль:".
    void theProfitDisplayIsLabelledByItsLabel() {
        const auto relations = Iface(form->my_profit)->relations(QAccessible::Label);
        QCOMPARE(relations.size(), 1);
        QCOMPARE(relations.first().first->text(QAccessible::Name), QString("Прибыль:"));
        QCOMPARE(relations.first().first->object(), form->Label5);
    }

    // The four arrows are Graphic items named by their position; Label1 and Label13 are long,
    // Label2 and Label12 are short.
    void theRowArrowsAreNamedPictures() {
        const std::pair<QWidget*, const char*> arrows[] = {{form->Label1, "Длинная позиция"},
                                                           {form->Label2, "Короткая позиция"},
                                                           {form->Label13, "Длинная позиция"},
                                                           {form->Label12, "Короткая позиция"}};
        for (const auto& [arrow, name] : arrows) {
            QCOMPARE(Iface(arrow)->role(), QAccessible::Graphic);
            QCOMPARE(Iface(arrow)->text(QAccessible::Name), QString(name));
        }
    }

    // Through accessibility each tariff is checkable, and only the chosen one is checked and bold.
    // At start that is N0091; after N0031 is triggered, only N0031 is.
    void theTariffInForceIsCheckedWithoutACheckMark() {
        QAction* const tariffs[] = {form->N0091, form->N0051, form->N0031, form->N0001};
        const auto checkedOnly = [&](QAction* chosen) {
            for (QAction* item : tariffs) {
                const QAccessible::State state = Iface(item)->state();
                QVERIFY(state.checkable);
                QCOMPARE(bool(state.checked), item == chosen);
                QCOMPARE(item->font().bold(), item == chosen);
                // The menu draws what QAction says: no item may carry a check mark.
                QVERIFY(!item->isCheckable());
            }
        };
        checkedOnly(form->N0091);
        form->N0031->trigger();
        checkedOnly(form->N0031);
        // N0011 is a disabled entry that is neither checkable nor pressable, and N1 reads as a
        // separator.
        QVERIFY(!Iface(form->N0011)->state().checkable);
        QVERIFY(Iface(form->N0011)->state().disabled);
        QVERIFY(Iface(form->N0011)->actionInterface()->actionNames().isEmpty());
        QCOMPARE(Iface(form->N1)->role(), QAccessible::Separator);
    }

    // The open menu must appear as the main window's last accessible child. Pressing the item
    // closes the menu, makes N0051 the calculator's default item, checks it, and takes the menu
    // out of the child count again.
    void pressingAMenuItemClosesTheMenuAndChoosesIt() {
        form->openPopup(form->mapToGlobal(QPoint(0, 0)));
        QVERIFY(form->Popup1->isVisible());
        QAccessibleInterface* window = Iface(form.get());
        QAccessibleInterface* menu = window->child(window->childCount() - 1);
        QVERIFY(menu);
        QCOMPARE(menu->object(), form->Popup1);
        QCOMPARE(window->indexOfChild(menu), window->childCount() - 1);
        const int openChildren = window->childCount();
        QAccessibleInterface* item = Iface(form->N0051);
        QCOMPARE(item->text(QAccessible::Name), QString("Комиссия брокера 0,05%"));
        QCOMPARE(item->parent()->object(), form->Popup1);
        Press(form->N0051);
        QVERIFY(!form->Popup1->isVisible());
        // QTRY waits, since the choice may be applied only after the press returns.
        QTRY_COMPARE(form->calculator().DefaultItem(), velmora::CommissionItem::N0051);
        QVERIFY(Iface(form->N0051)->state().checked);
        QCOMPARE(window->childCount(), openChildren - 1);
    }

    // The main window offers only the show-menu action. It opens Popup1 at the window's top-left
    // corner in global coordinates and adds one accessible child.
    void theWindowsActionOpensItsMenuAtItsCorner() {
        QAccessibleActionInterface* actions = Iface(form.get())->actionInterface();
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::showMenuAction()});
        const int closedChildren = Iface(form.get())->childCount();
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(form->Popup1->isVisible());
        QCOMPARE(form->Popup1->pos(), form->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(Iface(form.get())->childCount(), closedChildren + 1);
    }

    // The banner (Image1) is a Button that closes the window without mailing. The address (Label1)
    // is a Link that mails and then closes.
    void theAboutWindowsControlsArePressable_data() {
        QTest::addColumn<bool>("address");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("mails");
        QTest::newRow("the banner, a button that closes it")
            << false << int(QAccessible::Button) << false;
        QTest::newRow("the address, a link that mails first")
            << true << int(QAccessible::Link) << true;
    }
    // The mail opener is replaced by a lambda that only records links, so pressing the address
    // starts no mail client. The press runs inside the modal loop, and afterwards the window must
    // be hidden, with exactly one "mailto:" link for the address and none for the banner.
    void theAboutWindowsControlsArePressable() {
        QFETCH(bool, address);
        QFETCH(int, role);
        QFETCH(bool, mails);
        TForm2 about(form.get());
        QWidget* control = address ? static_cast<QWidget*>(about.Label1) : about.Image1;
        QAccessibleInterface* iface = Iface(control);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name),
                 address ? about.Label1->text() : QString("Velmora"));
        QVERIFY(!iface->text(QAccessible::Description).isEmpty());
        QStringList links;
        about.setMailOpener([&](const QString& link) { links << link; });
        const ModalRun run = showModalRunning(about, [&] { Press(control); });
        QVERIFY(run.exposed);
        QVERIFY(!run.hung);
        QVERIFY(!about.isVisible());
        QCOMPARE(links.size(), mails ? 1 : 0);
        if (mails) QVERIFY(links.first().startsWith("mailto:"));
    }

    // While the About window is modal, the switch is pressed and the main window's menu is
    // requested; neither may act. Pressing the banner then closes the About window and ends the
    // loop.
    void whileTheAboutWindowIsShownTheMainWindowTakesNoPress() {
        TForm2 about(form.get());
        bool menuOpened = false;
        const ModalRun run = showModalRunning(about, [&] {
            Press(form->switch_button);
            Iface(form.get())
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::showMenuAction());
            // The menu's request is posted: delivered, it would have opened it by now.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            menuOpened = form->Popup1->isVisible();
            Press(about.Image1);
        });
        QVERIFY(run.exposed);
        QVERIFY(!run.hung);
        // Whatever the presses posted is delivered before the mode is read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // A direct mode that is still visible and a switch caption that is still "+" show that the
        // switch press was never acted on.
        QVERIFY(!menuOpened);
        QVERIFY(form->direct->isVisible());
        QCOMPARE(form->switch_button->caption(), QString("+"));
    }

    // The advice text is empty when staying on top works, and otherwise names Wayland or the
    // window manager.
    void thePinTellsWhereStayingOnTopCannotWork() {
        QVERIFY(stayOnTopAdvice(StayOnTopSupport::Works).isEmpty());
        const QString wayland = stayOnTopAdvice(StayOnTopSupport::NotOnWayland);
        const QString manager = stayOnTopAdvice(StayOnTopSupport::NotByWindowManager);
        QVERIFY(wayland.contains("Wayland"));
        QVERIFY(manager.contains("оконный менеджер"));
        // The offscreen platform has nothing to say, so the pin says nothing.
        QCOMPARE(queryStayOnTop(), StayOnTopSupport::Works);
        QVERIFY(form->ontop_button->toolTip().isEmpty());
        QVERIFY(Iface(form->ontop_button)->text(QAccessible::Description).isEmpty());
    }
};

// Runs under the C locale with a temporary settings directory, as set up in WindowTestMain.h.
VELMORA_WINDOW_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
