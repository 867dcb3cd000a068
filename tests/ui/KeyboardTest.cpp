// The windows from the keyboard and the copy item, on the offscreen platform:
// Enter in the fields and on the buttons, the shortcuts on a Latin and a
// Russian layout, the keys that close the About window, and copying a result.
// A fresh main window for every test and every row.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "tests/support/ErrorBoxAnswerer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/WindowTestMain.h"
#include "ui/about/Unit2.h"
#include "ui/main/Unit1.h"

using namespace velmora::ui;

namespace {

// The menu as the window's layout gives it, top to bottom.
const QStringList kMenuNames = {"N0011", "N1", "N0091", "N0051", "N0031", "N0001",
                                "N2",    "N6", "N4",    "N3",    "N5"};
// While it is open, with no own tariffs yet: the item that adds one follows the four options.
const QStringList kOpenMenuNames = {"N0011",        "N1", "N0091", "N0051", "N0031", "N0001",
                                    "OwnTariffAdd", "N2", "N6",    "N4",    "N3",    "N5"};

// Object names in action order, to compare with kMenuNames or kOpenMenuNames.
QStringList NamesOf(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* action : actions) names << action->objectName();
    return names;
}

// A key press and release as the window delivers them to the control with the
// focus, or to the window itself when none has it. The scan code is the X
// keycode of the physical key, which a layout of another script still sends.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              quint32 scanCode = 0) {
    // sendEvent delivers the event at once to `target` and does not return until it has been
    // handled. The native virtual key and native modifiers stay 0.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(target, &release);
}

void RightClick(QWidget* widget) {
    // Press and release at one point inside the widget, as a right click would be delivered to it.
    QTest::mousePress(widget, Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseRelease(widget, Qt::RightButton, {}, QPoint(3, 3));
}

// Runs `press` and tells whether it showed the About window modally. Inside
// that window's loop `inside` runs first; then a window still shown is closed,
// so that a key that wrongly opens or keeps it cannot hang the test.
bool ShowsAbout(const std::function<void()>& press, const std::function<void()>& inside = {}) {
    // Written through a reference by the timer's lambda. If `press` opens no modal loop, the timer
    // is destroyed on return before it fires, and `shown` stays false.
    bool shown = false;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // The window must be both visible and the active modal widget. Being visible alone would
        // not show it was opened modally.
        shown = Form2->isVisible() && QApplication::activeModalWidget() == Form2;
        // `inside` runs only once the window is exposed, so keys sent to it reach a real window
        // handle.
        if (inside && QTest::qWaitForWindowExposed(Form2)) inside();
        if (Form2->isVisible()) Form2->Image1Click();
    });
    // A zero-interval single shot fires only when an event loop processes events. Here that is the
    // About window's loop inside `press`.
    probe.start(0);
    press();
    return shown;
}

// Counts the close requests a window gets; a modal one stays shown until its
// loop has ended, so the request is what a key can be seen to make.
class CloseCounter : public QObject {
  public:
    // Counts every Close event the filtered object receives.
    int closes = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) ++closes;
        // Returning false lets the close event go on to the window unchanged.
        return false;
    }
};

// Dark pixels of the item's row right of its caption, where a shortcut is drawn.
int InkRightOfCaption(QMenu* menu, QAction* action) {
    const QImage image = menu->grab().toImage();
    const QRect row = menu->actionGeometry(action);
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // Starting at the row's right edge marks "no dark column yet". The outer loop ends at the
    // first column that holds a dark pixel.
    int first = row.right();
    for (int x = row.left(); x <= row.right() && first == row.right(); ++x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (dark(x, y)) first = x;
        }
    }
    const QString caption = action->text();
    // The caption is taken to end at its first dark column plus its text advance plus 8 pixels.
    // Only dark pixels beyond that point are counted.
    const int captionEnd = first + QFontMetrics(action->font()).horizontalAdvance(caption) + 8;
    int ink = 0;
    for (int x = captionEnd; x <= row.right(); ++x) {
        // Each dark pixel adds 1, because the bool converts to an int.
        for (int y = row.top(); y <= row.bottom(); ++y) ink += dark(x, y);
    }
    return ink;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
    MainWindowFixture form;
    // A QPointer becomes null if the About window is destroyed, so it never dangles.
    QPointer<TForm2> about;

    QWidget* keyTarget() const { return form.keyTarget(); }
    QLineEdit* edit(const QString& name) const { return form->findChild<QLineEdit*>(name); }
    QWidget* control(const QString& name) const { return form->findChild<QWidget*>(name); }
    // With price 100 and vol 10, the cases below expect a long level of 100.2002 and a short level
    // of 99.8002.
    void fillDirect() {
        form->price->setText("100");
        form->vol->setText("10");
        form->my_target->setText("101");
    }
    // Switches first so the reverse fields are shown, then fills them. The expected targets are
    // 200.2002 and -0.1998.
    void fillReverse() {
        form->switch_buttonClick();
        form->price2->setText("100");
        form->vol2->setText("10");
        form->my_profit2->setText("1000");
    }

  private slots:
    // Every test and row gets a freshly made main window and About window.
    void init() {
        form.make();
        about = form.makeAbout();
        // Any path that would open the mail link fails the test at that point.
        about->setMailOpener([](const QString&) { QFAIL("a key opened the mail link"); });
        QVERIFY(form.show());
        // The clipboard is seeded so a test can tell that nothing was copied: it still reads
        // "before".
        QGuiApplication::clipboard()->setText("before");
    }
    void cleanup() { form.close(); }

    void enterInAFieldRunsItsModesPressAndKeepsTheFocus_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("results");  // long, short or the two targets
        // Expected long and short levels after fillDirect.
        const QStringList levels = {"100.2002", "99.8002"};
        const QStringList targets = {"200.2002", "-0.1998"};
        QTest::newRow("Return in price") << "price" << int(Qt::Key_Return) << levels;
        QTest::newRow("keypad Enter in price") << "price" << int(Qt::Key_Enter) << levels;
        QTest::newRow("Return in vol") << "vol" << int(Qt::Key_Return) << levels;
        QTest::newRow("Return in price2") << "price2" << int(Qt::Key_Return) << targets;
        QTest::newRow("keypad Enter in vol2") << "vol2" << int(Qt::Key_Enter) << targets;
        QTest::newRow("Return in my_profit2") << "my_profit2" << int(Qt::Key_Return) << targets;
        // A Return in my_target leaves both levels empty.
        QTest::newRow("Return in my_target does nothing")
            << "my_target" << int(Qt::Key_Return) << QStringList{"", ""};
    }
    void enterInAFieldRunsItsModesPressAndKeepsTheFocus() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QStringList, results);
        QVERIFY(form.activate());
        fillDirect();
        // Fields whose names end in 2 belong to the reverse mode. fillDirect has already run, so
        // the direct fields are filled as well.
        if (field.endsWith('2')) fillReverse();
        QLineEdit* target = edit(field);
        target->setFocus(Qt::TabFocusReason);
        // A keypad Enter is sent with KeypadModifier, as a real keypad press would be.
        PressKey(target, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        if (field.endsWith('2')) {
            QCOMPARE(form->target_long2->caption(), results[0]);
            QCOMPARE(form->target_short2->caption(), results[1]);
        } else {
            QCOMPARE(form->long_->text(), results[0]);
            QCOMPARE(form->short_->text(), results[1]);
            // A Return in a field fills the levels only; the profit stays empty.
            QVERIFY(form->my_profit->caption().isEmpty());
        }
        // The field that got the Return keeps the focus.
        QCOMPARE(QApplication::focusWidget(), target);
    }

    void anErrorFromEnterGivesTheFocusBackAndTheNextEnterComputes_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("direct mode") << "vol"
                                     << "'1.2.3' is not a valid floating point value.";
        QTest::newRow("reverse mode") << "my_profit2"
                                      << "Floating point division by zero.";
        QTest::newRow("on the calculate button") << "calc_button"
                                                 << "'1.2.3' is not a valid floating point value.";
        QTest::newRow("Space on the calculate button")
            << "calc_button"
            << "'1.2.3' is not a valid floating point value.";
    }
    void anErrorFromEnterGivesTheFocusBackAndTheNextEnterComputes() {
        QFETCH(QString, field);
        QFETCH(QString, message);
        ErrorBoxAnswerer answerer;
        QVERIFY(form.activate());
        // Reverse fields end in 2: they get a zero vol2, which gives the division-by-zero box. The
        // direct rows get an invalid price instead.
        const bool reverse = field.endsWith('2');
        if (reverse) {
            fillReverse();
            form->vol2->setText("0");
        } else {
            form->price->setText("1.2.3");
        }
        QWidget* target = control(field);
        target->setFocus(Qt::TabFocusReason);
        // The two calc_button rows differ only in their tag, so the tag decides whether Space or
        // Return is sent.
        const bool space = QByteArray(QTest::currentDataTag()).startsWith("Space");
        QTest::keyClick(target, space ? Qt::Key_Space : Qt::Key_Return);
        QCOMPARE(answerer.shown, 1);
        QCOMPARE(answerer.text, message);
        // The focus comes back only after the error box is answered, so the check is retried while
        // events are processed.
        QTRY_COMPARE(QApplication::focusWidget(), target);

        (reverse ? form->vol2 : form->price)->setText(reverse ? "10" : "100");
        // The Return goes to whatever has the focus now, so a result appears only if the focus
        // really came back to the control.
        PressKey(QApplication::focusWidget(), Qt::Key_Return);
        // The count is still 1: the corrected input raised no second box.
        QCOMPARE(answerer.shown, 1);
        if (reverse) {
            QCOMPARE(form->target_long2->caption(), QString("200.2002"));
        } else {
            QCOMPARE(form->long_->text(), QString("100.2002"));
        }
    }

    void returnEnterAndSpacePressTheFocusedTextButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shows");  // where the press shows its result
        QTest::addColumn<QString>("result");
        // For each button: where its press shows a result, and the expected text with fillDirect's
        // values, plus fillReverse's for calc2_button.
        const struct {
            const char* button;
            const char* shows;
            const char* result;
        } buttons[] = {{"calc_button", "long", "100.2002"},
                       {"long", "my_profit", "7.998"},
                       {"short", "my_profit", "-11.998"},
                       {"calc2_button", "target_short2", "-0.1998"}};
        const struct {
            const char* name;
            Qt::Key key;
        } keys[] = {{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
        // Four buttons times three keys give twelve rows.
        for (const auto& b : buttons) {
            for (const auto& k : keys) {
                QTest::addRow("%s on %s", k.name, b.button)
                    << b.button << int(k.key) << b.shows << b.result;
            }
        }
    }
    void returnEnterAndSpacePressTheFocusedTextButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, shows);
        QFETCH(QString, result);
        QVERIFY(form.activate());
        fillDirect();
        if (button == "calc2_button") fillReverse();
        QWidget* target = control(button);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // A result is either a push button, which has text, or a TPanel, which has a caption, so
        // it is read in whichever way its type allows.
        const QString shown = qobject_cast<QPushButton*>(control(shows))
                                  ? qobject_cast<QPushButton*>(control(shows))->text()
                                  : static_cast<TPanel*>(control(shows))->caption();
        QCOMPARE(shown, result);
        QCOMPARE(QApplication::focusWidget(), target);
    }

    void shortcutsWorkAnywhereOnALatinOrARussianLayout_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<QString>("focus");  // empty: no control has the focus
        QTest::addColumn<QString>("does");
        const int ctrl = int(Qt::ControlModifier);
        // Each row pairs a key with the scan code of the physical key it sits on. A Cyrillic or
        // Greek character sent with a Latin letter's scan code must do what that letter does.
        QTest::newRow("Ctrl+R in a field") << int(Qt::Key_R) << ctrl << 27u << "price"
                                           << "switch";
        QTest::newRow("Ctrl+К on a button") << 0x041A << ctrl << 27u << "calc_button"
                                            << "switch";
        QTest::newRow("Ctrl+к, lower case") << 0x043A << ctrl << 27u << "vol"
                                            << "switch";
        QTest::newRow("Ctrl+ρ, Greek layout, R's key") << 0x03A1 << ctrl << 27u << ""
                                                       << "switch";
        QTest::newRow("Ctrl+T with nothing focused") << int(Qt::Key_T) << ctrl << 28u << ""
                                                     << "on top";
        QTest::newRow("Ctrl+Е in a field") << 0x0415 << ctrl << 28u << "my_target"
                                           << "on top";
        QTest::newRow("Ctrl+M on a level") << int(Qt::Key_M) << ctrl << 58u << "long"
                                           << "minimise";
        QTest::newRow("Ctrl+Ь") << 0x042C << ctrl << 58u << "price"
                                << "minimise";
        QTest::newRow("F1 in a field") << int(Qt::Key_F1) << 0 << 67u << "price"
                                       << "about";
        QTest::newRow("F1 with nothing focused") << int(Qt::Key_F1) << 0 << 67u << ""
                                                 << "about";
        // An extra Shift or a different modifier makes a press that must do nothing.
        QTest::newRow("Ctrl+Shift+R is no shortcut")
            << int(Qt::Key_R) << int(Qt::ControlModifier | Qt::ShiftModifier) << 27u << "price"
            << "nothing";
        QTest::newRow("Alt+R is no shortcut")
            << int(Qt::Key_R) << int(Qt::AltModifier) << 27u << "price"
            << "nothing";
        // R's scan code with a Latin P must do nothing. On a Latin layout the letter decides, not
        // the physical key.
        QTest::newRow("a Latin layout's own Ctrl+P on R's key")
            << int(Qt::Key_P) << ctrl << 27u << "price"
            << "nothing";
        QTest::newRow("Ctrl+F1 is not F1") << int(Qt::Key_F1) << ctrl << 67u << "price"
                                           << "nothing";
    }
    void shortcutsWorkAnywhereOnALatinOrARussianLayout() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(uint, scanCode);
        QFETCH(QString, focus);
        QFETCH(QString, does);
        QVERIFY(form.activate());
        if (focus.isEmpty()) {
            // Takes the focus away so the key goes to keyTarget with no control focused, which the
            // next check confirms.
            QApplication::focusWidget()->clearFocus();
        } else {
            control(focus)->setFocus(Qt::TabFocusReason);
        }
        QCOMPARE(QApplication::focusWidget(), focus.isEmpty() ? nullptr : control(focus));

        const bool aboutShown = ShowsAbout(
            [&] { PressKey(keyTarget(), key, Qt::KeyboardModifiers(modifiers), scanCode); });

        // Every effect is checked in every row, so a shortcut must do its own thing and none of
        // the others.
        QCOMPARE(aboutShown, does == "about");
        QCOMPARE(form->reverse->isVisible(), does == "switch");
        QCOMPARE(form->switch_button->caption(), QString(does == "switch" ? "-" : "+"));
        QCOMPARE(form->stayOnTop(), does == "on top");
        QCOMPARE(form->ontop_button->bevelOuter(),
                 does == "on top" ? BevelCut::Lowered : BevelCut::Raised);
        QCOMPARE(form->isMinimized(), does == "minimise");
    }

    void exitShortcutsEndTheLoop_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<uint>("scanCode");
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << 24u;
        QTest::newRow("Ctrl+Й") << 0x0419 << 24u;
        QTest::newRow("Ctrl+Θ, Greek layout, Q's key") << 0x0398 << 24u;
    }
    void exitShortcutsEndTheLoop() {
        QFETCH(int, key);
        QFETCH(uint, scanCode);
        QVERIFY(form.activate());
        form->price->setFocus();
        // Posted so the press runs inside the exec() below. An exit shortcut must end that loop
        // with code 0.
        QTimer::singleShot(0, form.get(),
                           [&] { PressKey(form->price, key, Qt::ControlModifier, scanCode); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // After five seconds the loop is ended with 1, so a key that fails to quit makes the
        // compare fail instead of hanging.
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        QCOMPARE(QApplication::exec(), 0);
    }

    void afterTheSwitchTabEntersTheShownModeAtItsFirstField() {
        QVERIFY(form.activate());
        form->price->setFocus(Qt::TabFocusReason);
        PressKey(keyTarget(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(form->reverse->isVisible());
        // After the switch no control keeps the focus. The next Tab must enter the shown mode at
        // its first field.
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->price2);

        // Ctrl+К switches back, just as Ctrl+R did.
        PressKey(keyTarget(), 0x041A, Qt::ControlModifier);
        QVERIFY(form->direct->isVisible());
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->price);
    }

    void menuItemsShowTheirShortcuts() {
        QCOMPARE(form->N4->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(form->N5->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // The native text is also checked, because it is what the menu draws beside the item.
        QCOMPARE(form->N5->shortcut().toString(QKeySequence::NativeText), QString("Ctrl+Q"));
        QVERIFY(form->N4->isShortcutVisibleInContextMenu());
        QVERIFY(form->N5->isShortcutVisibleInContextMenu());
        form->Popup1->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(form->Popup1));
        // More than 20 dark pixels right of the caption show that a shortcut is drawn. N0001 has
        // no shortcut and must show none.
        QVERIFY(InkRightOfCaption(form->Popup1, form->N4) > 20);
        QVERIFY(InkRightOfCaption(form->Popup1, form->N5) > 20);
        QCOMPARE(InkRightOfCaption(form->Popup1, form->N0001), 0);
        // The menu's own items stay as they are: F1 and Ctrl+Q are shown, not added.
        QCOMPARE(NamesOf(form->Popup1->actions()), kOpenMenuNames);
    }

    void aboutClosesOnItsKeysWithoutTheMailLink_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << 0 << false;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << false;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    }
    void aboutClosesOnItsKeysWithoutTheMailLink() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        QVERIFY(form.activate());
        CloseCounter counter;
        Form2->installEventFilter(&counter);
        // -1 marks that `inside` never ran.
        int closedByKey = -1;
        int result = -1;
        const bool shown = ShowsAbout([&] { result = Form2->showModal(); },
                                      [&] {
                                          QTest::keyClick(Form2->windowHandle(), Qt::Key(key),
                                                          Qt::KeyboardModifiers(modifiers));
                                          // Read right after the key and before ShowsAbout closes
                                          // the window itself, so the count holds only what the
                                          // key asked for.
                                          closedByKey = counter.closes;
                                      });
        QVERIFY(shown);
        QCOMPARE(result, 2);
        QCOMPARE(closedByKey, closes ? 1 : 0);
        // Whether or not the key closed it, ShowsAbout's own close leaves the window hidden.
        QVERIFY(!Form2->isVisible());
    }

    void theCopyItemHeadsTheMenuOverAResultThatShowsAText_data() {
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("text");
        QTest::newRow("long level") << "long"
                                    << "100.2002";
        QTest::newRow("short level") << "short"
                                     << "99.8002";
        QTest::newRow("profit") << "my_profit"
                                << "7.998";
        QTest::newRow("long target") << "target_long2"
                                     << "200.2002";
        QTest::newRow("short target") << "target_short2"
                                      << "-0.1998";
    }
    void theCopyItemHeadsTheMenuOverAResultThatShowsAText() {
        QFETCH(QString, over);
        QFETCH(QString, text);
        fillDirect();
        form->longClick();
        // Targets need the reverse mode filled and computed; the level and profit rows need only
        // longClick.
        if (over.endsWith('2')) {
            fillReverse();
            form->calc2_buttonClick();
        }
        RightClick(control(over));
        QVERIFY(form->Popup1->isVisible());
        const QList<QAction*> actions = form->Popup1->actions();
        // The copy item and its separator come before the usual items.
        QCOMPARE(actions.size(), kOpenMenuNames.size() + 2);
        QCOMPARE(actions[0]->text(), "Копировать " + text);
        QVERIFY(actions[0]->isEnabled());
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(NamesOf(actions.mid(2)), kOpenMenuNames);
        // The menu's default action stays N0091 even with the copy item above it.
        QCOMPARE(form->Popup1->defaultAction(), form->N0091);

        // A left click at the centre of the copy item's row triggers it.
        QTest::mouseClick(form->Popup1, Qt::LeftButton, {},
                          form->Popup1->actionGeometry(actions[0]).center());
        QTRY_VERIFY(!form->Popup1->isVisible());
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        // Gone again once the menu has closed, and the tariff did not change.
        QTRY_COMPARE(NamesOf(form->Popup1->actions()), kMenuNames);
        QCOMPARE(form->calculator().Commission(), 0.001);
    }

    void anywhereElseTheMenuIsItsOwn_data() {
        QTest::addColumn<QString>("over");
        QTest::addColumn<bool>("computed");
        // Only the empty-long row computes nothing. In the other rows the levels are filled, so a
        // copy must still not be offered over anything that is not a result with text.
        QTest::newRow("long level still empty") << "long" << false;
        QTest::newRow("profit still empty") << "my_profit" << true;
        QTest::newRow("target still empty") << "target_long2" << true;
        QTest::newRow("a field") << "price" << true;
        QTest::newRow("the rim around a level") << "Bevel20" << true;
        QTest::newRow("a block") << "block2_1" << true;
        QTest::newRow("a glyph button") << "switch_button" << true;
        QTest::newRow("the calculate button") << "calc_button" << true;
        QTest::newRow("the window's own surface") << "Form1" << true;
    }
    void anywhereElseTheMenuIsItsOwn() {
        QFETCH(QString, over);
        QFETCH(bool, computed);
        fillDirect();
        if (computed) form->calc_buttonClick();
        // A copy offered before must not linger into the next opening.
        RightClick(form->long_);
        const bool offered = form->Popup1->actions().size() == kOpenMenuNames.size() + 2;
        QCOMPARE(offered, computed);
        form->Popup1->close();
        // Reverse targets are shown only after the switch.
        if (over.endsWith('2')) form->switch_buttonClick();

        // "Form1" stands for the window itself, not for a child control.
        QWidget* target = over == "Form1" ? form.get() : control(over);
        RightClick(target);
        QVERIFY(form->Popup1->isVisible());
        QCOMPARE(NamesOf(form->Popup1->actions()), kOpenMenuNames);
    }

    void theMenuKeyAndShiftF10OfferTheFocusedLevel_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("menuKey");
        QTest::addColumn<QString>("text");  // empty: no copy item
        QTest::newRow("Shift+F10 on long") << "long" << false << "100.2002";
        QTest::newRow("menu key on short") << "short" << true << "99.8002";
        QTest::newRow("Shift+F10 in a field") << "price" << false << "";
        QTest::newRow("menu key on the calculate button") << "calc_button" << true << "";
    }
    void theMenuKeyAndShiftF10OfferTheFocusedLevel() {
        QFETCH(QString, focus);
        QFETCH(bool, menuKey);
        QFETCH(QString, text);
        QVERIFY(form.activate());
        fillDirect();
        form->calc_buttonClick();
        control(focus)->setFocus(Qt::TabFocusReason);
        if (menuKey) {
            // A context-menu request with the Keyboard reason, as the menu key sends it.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                      control(focus)->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(control(focus), &request);
        } else {
            QTest::keyClick(control(focus), Qt::Key_F10, Qt::ShiftModifier);
        }
        QVERIFY(form->Popup1->isVisible());
        // Opened from the keyboard, the menu appears at the window's top-left corner whatever
        // control has the focus.
        QCOMPARE(form->Popup1->pos(), form->mapToGlobal(QPoint(0, 0)));
        const QList<QAction*> actions = form->Popup1->actions();
        if (text.isEmpty()) {
            QCOMPARE(NamesOf(actions), kOpenMenuNames);
        } else {
            QCOMPARE(actions[0]->text(), "Копировать " + text);
            QCOMPARE(NamesOf(actions.mid(2)), kOpenMenuNames);
            // Triggered directly rather than clicked, to check what it puts on the clipboard.
            actions[0]->trigger();
            QCOMPARE(QGuiApplication::clipboard()->text(), text);
        }
    }

    void ctrlCOnAFocusedLevelCopiesIt_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("computed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("long level") << "long" << true << int(Qt::Key_C) << "100.2002";
        // Cyrillic С with Ctrl must copy just as Latin C does.
        QTest::newRow("short level, Ctrl+С") << "short" << true << 0x0421 << "99.8002";
        QTest::newRow("long level, Ctrl+Insert")
            << "long" << true << int(Qt::Key_Insert) << "100.2002";
        QTest::newRow("an empty level copies nothing")
            << "long" << false << int(Qt::Key_C) << "before";
        QTest::newRow("the calculate button copies nothing")
            << "calc_button" << true << int(Qt::Key_C) << "before";
    }
    void ctrlCOnAFocusedLevelCopiesIt() {
        QFETCH(QString, focus);
        QFETCH(bool, computed);
        QFETCH(int, key);
        QFETCH(QString, clipboard);
        QVERIFY(form.activate());
        fillDirect();
        if (computed) form->calc_buttonClick();
        control(focus)->setFocus(Qt::TabFocusReason);
        PressKey(control(focus), key, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        // Ctrl+C copies without opening the menu.
        QVERIFY(!form->Popup1->isVisible());
    }

    void ctrlCInAFieldStillCopiesItsSelection() {
        QVERIFY(form.activate());
        fillDirect();
        form->calc_buttonClick();
        form->vol->setFocus(Qt::TabFocusReason);
        // A line edit focused by Tab selects its whole text, so the selection is "10".
        QCOMPARE(form->vol->selectedText(), QString("10"));
        QTest::keyClick(form->vol, Qt::Key_C, Qt::ControlModifier);
        // In a field, Ctrl+C copies the selection and not a level.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("10"));
    }
};

VELMORA_WINDOW_TEST_MAIN(KeyboardTest)

#include "KeyboardTest.moc"
