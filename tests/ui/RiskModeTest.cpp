// The position size mode of the main window on the offscreen platform: its
// panel in the strip, the ways in and out, the presses, the reward at a
// target, the carry-over into the direct mode and what a screen reader reads.
// A fresh window per test.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "tests/support/ErrorBoxAnswerer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/WindowTestMain.h"
#include "ui/main/Layout.h"
#include "ui/main/Unit1.h"

using namespace velmora::ui;

namespace {

// Sends the press and then the release straight to the widget, so both handlers have run before
// the call returns. Unlike QTest::keyClick, it lets the caller set the scan code; the shortcut
// rows keep one scan code while the key code changes from row to row.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              quint32 scanCode = 0) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(target, &release);
}

// Every accessibility check in these tests goes through this lookup and calls members on the
// interface it returns.
QAccessibleInterface* Iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The controls the position size panel holds, at any depth.
bool InRiskPanel(const ControlSpec& entry) {
    // Matches the parent name recorded in the layout table against the panel itself and its three
    // blocks. A control whose parent has any other name is not counted, and the strip test's total
    // of 29 depends on that.
    for (const char* parent : {"risk", "block1_3", "block2_3", "block3_3"}) {
        if (QByteArray(entry.parent) == parent) return true;
    }
    return false;
}

}  // namespace

// Each slot reaches the window's controls through form. A mode is recognised by which of the three
// panels show, together with the switch button's caption and bevel.
class RiskModeTest : public QObject {
    Q_OBJECT
    MainWindowFixture form;

    // Tests that check focus or send keys call this first, so that focus and key events reach the
    // window.
    void activate() { QVERIFY(form.activate()); }
    // The widget that PressKey sends shortcuts to, as the fixture gives it.
    QWidget* keyTarget() const { return form.keyTarget(); }
    // The worked example: entry 100, stop 95, risk 1000, one share a lot.
    void fillExample(const QString& lot = "1", const QString& target = "") {
        // Opens the mode first, as the menu item would, so every caller starts inside it. The lot
        // defaults to one share and the target to empty, which leaves the reward and the ratio
        // blank after a press.
        form->N6Click();
        form->price3->setText("100");
        form->stop3->setText("95");
        form->risk3->setText("1000");
        form->lot3->setText(lot);
        form->target3->setText(target);
    }
    // All five conditions must hold: a check on the risk panel alone would also pass if two panels
    // showed at once, or if the switch button still showed the direct mode's look.
    bool inRiskMode() const {
        return form->risk->isVisible() && !form->direct->isVisible() &&
               !form->reverse->isVisible() && form->switch_button->caption() == "-" &&
               form->switch_button->bevelOuter() == BevelCut::Lowered;
    }
    // The mirror of inRiskMode: a "+" caption with a raised bevel, and only the direct panel
    // visible.
    bool inDirectMode() const {
        return form->direct->isVisible() && !form->reverse->isVisible() &&
               !form->risk->isVisible() && form->switch_button->caption() == "+" &&
               form->switch_button->bevelOuter() == BevelCut::Raised;
    }

  private slots:
    // A new window for every test, so text typed into the fields or a mode left open never carries
    // into the next slot.
    void init() { QVERIFY(form.open()); }
    // Closes the window so that the next init opens a new one.
    void cleanup() { form.close(); }

    void panelHidesAtStartWhereTheOtherModesLie() {
        QVERIFY(inDirectMode());
        // The hidden panel takes the same rectangle as the direct panel, so opening the mode swaps
        // what fills that area rather than moving anything.
        QCOMPARE(form->risk->geometry(), form->direct->geometry());
        // The panel's parent is the window itself, so its geometry and the direct panel's are
        // compared in the same coordinates.
        QCOMPARE(form->risk->parentWidget(), form.get());
        for (QLineEdit* empty :
             {form->price3, form->stop3, form->target3, form->risk3, form->lot3}) {
            QVERIFY(empty->text().isEmpty());
        }
        // The result panels stay blank until the first press of the button.
        for (TPanel* result : {form->volume3, form->loss3, form->reward3, form->ratio3}) {
            QVERIFY(result->caption().isEmpty());
        }
        QCOMPARE(form->calc3_button->text(), QString("Объём"));
        QCOMPARE(form->levels3_button->text(), QString("В уровни"));
    }

    // Every control inside its parent, the three blocks apart from each other
    // within the panel, and each caption wholly left of the field it names.
    void panelFitsTheStripAndItsCaptionsTheirPixels() {
        form->N6Click();
        // The strip's 532 by 99 pixels with 6 taken off the left, 23 off the top, 2 off the right
        // and 3 off the bottom: x from 6 to 529 and y from 23 to 95.
        const QRect strip(QPoint(0, 0), QSize(532, 99));
        int controls = 0;
        for (const ControlSpec& entry : mainWindowLayout()) {
            if (!InRiskPanel(entry)) continue;
            // Counts the controls that take part, so a control added to or removed from the panel
            // shows up as a change in the total below.
            ++controls;
            auto* control = form->findChild<QWidget*>(entry.name);
            QVERIFY2(control, entry.name);
            // Each control lies wholly inside its own parent, whatever that parent is.
            QVERIFY2(
                QRect(QPoint(0, 0), control->parentWidget()->size()).contains(control->geometry()),
                entry.name);
            // Maps the control into window coordinates, so that controls nested inside a block are
            // checked against the strip too.
            const QRect onWindow(control->mapTo(form.get(), QPoint(0, 0)), control->size());
            QVERIFY2(strip.adjusted(6, 23, -2, -3).contains(onWindow), entry.name);
        }
        QCOMPARE(controls, 29);
        const QRect blocks[] = {form->block1_3->geometry(), form->block2_3->geometry(),
                                form->block3_3->geometry()};
        // Checks only neighbouring blocks against each other; the first and third are not compared
        // directly.
        QVERIFY(!blocks[0].intersects(blocks[1]) && !blocks[1].intersects(blocks[2]));
        // The third block ends where block3_1 ends, so this panel's right edge lines up with
        // block3_1's.
        QCOMPARE(blocks[2].right(), form->block3_1->geometry().right());
        for (const auto& [label, field] :
             {std::pair{form->Label14, static_cast<QWidget*>(form->price3)},
              std::pair{form->Label15, static_cast<QWidget*>(form->stop3)},
              std::pair{form->Label22, static_cast<QWidget*>(form->target3)},
              std::pair{form->Label16, static_cast<QWidget*>(form->risk3)},
              std::pair{form->Label17, static_cast<QWidget*>(form->lot3)},
              std::pair{form->Label18, static_cast<QWidget*>(form->volume3)},
              std::pair{form->Label19, static_cast<QWidget*>(form->loss3)},
              std::pair{form->Label23, static_cast<QWidget*>(form->reward3)},
              std::pair{form->Label24, static_cast<QWidget*>(form->ratio3)}}) {
            // Uses the size hint, the width the whole caption needs, rather than the label's
            // current width, so a caption clipped by its own label still fails.
            QVERIFY2(label->x() + label->sizeHint().width() <= field->x(),
                     qPrintable(label->text()));
            QVERIFY(label->isVisible());
        }
        for (QPushButton* button : {form->calc3_button, form->levels3_button}) {
            // The caption's pixel advance must be strictly less than the button's width.
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(),
                     qPrintable(button->text()));
        }
    }

    void menuItemFollowsTheTariffsAndOpensTheMode() {
        const QList<QAction*> actions = form->Popup1->actions();
        // If N6 were the first item or absent, value() would return null for a missing neighbour
        // and the comparisons below would fail instead of crashing.
        const qsizetype item = actions.indexOf(form->N6);
        QCOMPARE(form->N6->text(), QString("Размер позиции"));
        QVERIFY(form->N6->isEnabled());
        QCOMPARE(actions.value(item - 1), form->N2);
        QCOMPARE(actions.value(item + 1), form->N4);
        QCOMPARE(form->N6->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QVERIFY(form->N6->isShortcutVisibleInContextMenu());

        activate();
        // Triggering the action opens the mode and puts focus on the entry price.
        form->N6->trigger();
        QVERIFY(inRiskMode());
        QCOMPARE(QApplication::focusWidget(), form->price3);
        // Tab runs through the mode's own fields and buttons only, the prices first.
        const QWidget* expected[] = {form->stop3, form->target3,      form->risk3,
                                     form->lot3,  form->calc3_button, form->levels3_button,
                                     form->price3};
        // Seven presses of Tab lead back to price3, which proves the chain closes on itself with
        // no other widget in between.
        for (const QWidget* next : expected) {
            QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // The rows share one scan code; only the key code and the starting mode differ.
    void shortcutOpensTheModeFromEitherMode_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<bool>("fromReverse");
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << 46u << false;
        QTest::newRow("Ctrl+Д, Russian layout") << 0x0414 << 46u << false;
        QTest::newRow("Ctrl+д, lower case, from reverse") << 0x0434 << 46u << true;
        QTest::newRow("Ctrl+λ, Greek layout, L's key") << 0x039B << 46u << true;
    }
    void shortcutOpensTheModeFromEitherMode() {
        QFETCH(int, key);
        QFETCH(uint, scanCode);
        QFETCH(bool, fromReverse);
        activate();
        // The switch button, pressed once from the direct mode, leads to the reverse mode, so
        // these rows open the risk mode from there.
        if (fromReverse) form->switch_buttonClick();
        PressKey(keyTarget(), key, Qt::ControlModifier, scanCode);
        QVERIFY(inRiskMode());
        QCOMPARE(QApplication::focusWidget(), form->price3);
        // Again in the mode: it stays.
        PressKey(keyTarget(), key, Qt::ControlModifier, scanCode);
        QVERIFY(inRiskMode());
    }

    void plusAndTheModeShortcutGoBackToDirect_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("the + glyph") << false;
        QTest::newRow("Ctrl+R") << true;
    }
    void plusAndTheModeShortcutGoBackToDirect() {
        QFETCH(bool, byKey);
        activate();
        // A press before leaving gives the mode a result that must still be there on return.
        fillExample();
        form->calc3_buttonClick();
        if (byKey) {
            // The shortcut that opens the mode, sent from inside it, goes back to the direct mode,
            // just as the "-" button does when clicked.
            PressKey(keyTarget(), Qt::Key_R, Qt::ControlModifier, 27);
        } else {
            QTest::mouseClick(form->switch_button, Qt::LeftButton);
        }
        QVERIFY(inDirectMode());
        // The focus was in the hidden mode: no control has it now.
        QCOMPARE(QApplication::focusWidget(), nullptr);
        // And from there the toggle is the old one: reverse, then direct.
        form->switch_buttonClick();
        QVERIFY(form->reverse->isVisible() && !form->direct->isVisible());
        QVERIFY(!form->risk->isVisible());
        form->switch_buttonClick();
        QVERIFY(inDirectMode());
        // What the mode held stays in it.
        form->N6Click();
        QCOMPARE(form->price3->text(), QString("100"));
        // Still 192, because leaving the mode clears none of its fields and results.
        QCOMPARE(form->volume3->caption(), QString("192"));
    }

    void enterInAnyFieldSizesThePosition_data() {
        // One row for each of the five input fields, named after the object that findChild looks
        // up.
        QTest::addColumn<QString>("field");
        for (const char* field : {"price3", "stop3", "target3", "risk3", "lot3"})
            QTest::newRow(field) << field;
    }
    void enterInAnyFieldSizesThePosition() {
        QFETCH(QString, field);
        activate();
        // An empty lot together with a target of 110, so the press also checks that an empty lot
        // reads as one share and fills in the reward.
        fillExample("", "110");
        auto* edit = form->findChild<QLineEdit*>(field);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(form->volume3->caption(), QString("192"));
        // 192 * (110 * 0,999 - 100 * 1,001) = 192 * 9,79 = 1879,68.
        QCOMPARE(form->reward3->caption(), QString("1879,68"));
        QCOMPARE(form->lot3->text(), QString("1"));  // an empty lot is one share
        // Enter sizes the position without moving focus out of the field where it was pressed.
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // Worked out by hand: a long's loss per share with 0,1 % each way is
    // 100 * 1,001 - 95 * 0,999 = 5,195, a short's (stop 105) 105 * 1,001 - 100 * 0,999 = 5,205.
    void sizesTheWorkedExamples_data() {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("risk");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("loss");
        QTest::addColumn<bool>("isLong");
        // 1000 / 5,195 = 192,49, rounded down to 192 shares; 192 * 5,195 = 997,44.
        QTest::newRow("long, 192 within 1000") << "95"
                                               << "1000"
                                               << "1"
                                               << "192"
                                               << "-997,44" << true;
        // 192,49 shares rounded down to whole lots of ten gives 190; 190 * 5,195 = 987,05.
        QTest::newRow("long, lots of 10") << "95"
                                          << "1000"
                                          << "10"
                                          << "190"
                                          << "-987,05" << true;
        // With the stop above the entry, 1000 / 5,205 = 192,12, rounded down to 192; 192 * 5,205 =
        // 999,36.
        QTest::newRow("short, stop above") << "105"
                                           << "1000"
                                           << "1"
                                           << "192"
                                           << "-999,36" << false;
    }
    void sizesTheWorkedExamples() {
        QFETCH(QString, stop);
        QFETCH(QString, risk);
        QFETCH(QString, lot);
        QFETCH(QString, volume);
        QFETCH(QString, loss);
        QFETCH(bool, isLong);
        // Starts from the worked example and then overrides only the stop and the risk that the
        // row gives.
        fillExample(lot);
        form->stop3->setText(stop);
        form->risk3->setText(risk);
        QTest::mouseClick(form->calc3_button, Qt::LeftButton);
        QCOMPARE(form->volume3->caption(), volume);
        QCOMPARE(form->loss3->caption(), loss);
        // In every row the loss is drawn in red.
        QCOMPARE(form->loss3->fontColor(), QColor(kRed));
        // Label20 shows for a long and Label21 for a short; exactly one of them is visible.
        QCOMPARE(form->Label20->isVisible(), isLong);
        QCOMPARE(form->Label21->isVisible(), !isLong);
        // The normal caption, which oneLotOverTheRisk expects to change.
        QCOMPARE(form->Label19->text(), QString("Убыток:"));
        QCOMPARE(form->loss3->accessibleDescription(),
                 QString("Убыток на стопе со всеми комиссиями"));
    }

    // One lot loses 5,195 > 1: none fits, and the loss shown is that lot's, said so.
    void oneLotOverTheRiskSaysWhoseLossIsShown() {
        const QString note = "Один лот теряет больше риска: показан убыток одного лота";
        fillExample();
        form->risk3->setText("1");
        form->calc3_buttonClick();
        QCOMPARE(form->volume3->caption(), QString("0"));
        // With no lot that fits, the loss shown is that of one lot: 1 * 5,195.
        QCOMPARE(form->loss3->caption(), QString("-5,195"));
        QCOMPARE(form->Label19->text(), QString("1 лот:"));
        QCOMPARE(form->loss3->toolTip(), note);
        QVERIFY(form->loss3->accessibleDescription().endsWith(note));
        QVERIFY(form->loss3->accessibleDescription().startsWith("Убыток на стопе"));
        // A risk that fits again takes the note away.
        form->risk3->setText("1000");
        form->calc3_buttonClick();
        QCOMPARE(form->Label19->text(), QString("Убыток:"));
        QVERIFY(form->loss3->toolTip().isEmpty());
        QCOMPARE(form->loss3->accessibleDescription(),
                 QString("Убыток на стопе со всеми комиссиями"));
    }

    // By hand: (110 * 192 - 21,12) - (100 * 192 + 19,2) = 1879,68 at the target,
    // 1879,68 / 997,44 = 1,8845; at 100,1 the commissions take more than the move:
    // 192 * (100,1 * 0,999 - 100 * 1,001) = -19,2192.
    void targetShowsTheNetRewardAndItsRatioToTheRisk() {
        fillExample("1", "110");
        QTest::mouseClick(form->calc3_button, Qt::LeftButton);
        QCOMPARE(form->volume3->caption(), QString("192"));
        QCOMPARE(form->reward3->caption(), QString("1879,68"));
        // A gain at the target is drawn in green.
        QCOMPARE(form->reward3->fontColor(), QColor(kGreen));
        QCOMPARE(form->ratio3->caption(), QString("1,8845"));
        const QColor ratioColor = form->ratio3->fontColor();
        // Written with a dot; after the press the field shows it with the comma of the Russian
        // locale.
        form->target3->setText("100.1");
        form->calc3_buttonClick();
        QCOMPARE(form->target3->text(), QString("100,1"));
        QCOMPARE(form->reward3->caption(), QString("-19,2192"));
        // A net loss at the target turns the reward red.
        QCOMPARE(form->reward3->fontColor(), QColor(kRed));
        // -19,2192 / 997,44 = -0,01927, shown to four decimals.
        QCOMPARE(form->ratio3->caption(), QString("-0,0193"));
        // The ratio keeps its colour when it goes negative, while the reward turns red.
        QCOMPARE(form->ratio3->fontColor(), ratioColor);
        // No target, no reward: both empty, the field left empty.
        form->target3->clear();
        form->calc3_buttonClick();
        QCOMPARE(form->volume3->caption(), QString("192"));
        QVERIFY(form->target3->text().isEmpty());
        QVERIFY(form->reward3->caption().isEmpty());
        QVERIFY(form->ratio3->caption().isEmpty());
    }

    // Ten thousand written as a trader writes it: 10000 / 5,195 = 1924,9 shares.
    void groupedRiskIsTheAmount() {
        fillExample("1", "110");
        // A no-break space groups the thousands, as the Russian locale writes numbers.
        form->risk3->setText(QString::fromUtf8("10\u00A0000"));
        form->calc3_buttonClick();
        // After the press the grouping is gone from the field.
        QCOMPARE(form->risk3->text(), QString("10000"));
        QCOMPARE(form->volume3->caption(), QString("1924"));
        // 1924 * (110 * 0,999 - 100 * 1,001) = 1924 * 9,79 = 18835,96.
        QCOMPARE(form->reward3->caption(), QString("18835,96"));
    }

    void errorsShowTheirMessageAndLeaveTheLastPosition_data() {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("target");
        QTest::newRow("lot 0") << "95"
                               << "0"
                               << "Лот должен быть целым числом от 1 до 1000000000."
                               << "110";
        QTest::newRow("lot 1,5") << "95"
                                 << "1,5"
                                 << "Лот должен быть целым числом от 1 до 1000000000."
                                 << "110";
        QTest::newRow("stop at entry") << "100"
                                       << "1"
                                       << "Стоп должен отличаться от цены входа."
                                       << "90";
        // The dots in what was typed come back in the message as commas.
        QTest::newRow("unreadable stop") << "9.5.0"
                                         << "1"
                                         << "'9,5,0' is not a valid floating point value."
                                         << "110";
        QTest::newRow("target on the stop's side")
            << "95"
            << "1"
            << "Цель должна быть по другую сторону от входа, чем стоп."
            << "90";
        QTest::newRow("unreadable target") << "95"
                                           << "1"
                                           << "'1,1,0' is not a valid floating point value."
                                           << "1.1.0";
    }
    void errorsShowTheirMessageAndLeaveTheLastPosition() {
        QFETCH(QString, stop);
        QFETCH(QString, lot);
        QFETCH(QString, message);
        QFETCH(QString, target);
        // A good position is sized first, so the failing press that follows has results to leave
        // in place.
        fillExample("1", "110");
        form->calc3_buttonClick();
        // Created after the first press, so its count covers only the presses that fail.
        ErrorBoxAnswerer answerer;
        form->stop3->setText(stop);
        form->lot3->setText(lot);
        form->target3->setText(target);
        form->calc3_buttonClick();
        // Exactly one message box for one failing press.
        QCOMPARE(answerer.shown, 1);
        QCOMPARE(answerer.text, message);
        QCOMPARE(answerer.caption, QString("Velmora"));
        // The results of the earlier good press stay shown, unchanged by the error.
        QCOMPARE(form->volume3->caption(), QString("192"));
        QCOMPARE(form->loss3->caption(), QString("-997,44"));
        QCOMPARE(form->reward3->caption(), QString("1879,68"));
        QCOMPARE(form->ratio3->caption(), QString("1,8845"));
        QVERIFY(form->Label20->isVisible());
        // The carry-over sizes first, and so stops at the same error.
        form->levels3_buttonClick();
        QCOMPARE(answerer.shown, 2);
        // After the error the mode stays open, and the direct mode's fields receive nothing.
        QVERIFY(inRiskMode());
        QVERIFY(form->price->text().isEmpty() && form->vol->text().isEmpty());
        QVERIFY(form->long_->text().isEmpty());
    }

    // The break-even levels of 100 with 0,1 % each way: 100 * 1,001 / 0,999
    // and 100 * 0,999 / 1,001, to four decimals.
    void carryOverShowsTheLevelsOfThatPosition_data() {
        // The carry-over is pressed once with the mouse and once with Space on the focused button.
        QTest::addColumn<bool>("byKey");
        QTest::newRow("clicked") << false;
        QTest::newRow("Space on the focused button") << true;
    }
    void carryOverShowsTheLevelsOfThatPosition() {
        QFETCH(bool, byKey);
        activate();
        fillExample();
        // This first press sizes 192 shares; the carry-over must not reuse that result.
        form->calc3_buttonClick();
        // Edited after the press: what is carried is sized from the fields as they are.
        form->price3->setText("100.0");
        form->risk3->setText("2000");
        if (byKey) {
            form->levels3_button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form->levels3_button, Qt::Key_Space);
        } else {
            QTest::mouseClick(form->levels3_button, Qt::LeftButton);
        }
        QVERIFY(inDirectMode());
        // Typed as "100.0", the price is reformatted with a comma by the sizing step that the
        // carry-over runs.
        QCOMPARE(form->price3->text(), QString("100,0"));
        // 2000 / 5,195 = 384,98, rounded down to 384.
        QCOMPARE(form->volume3->caption(), QString("384"));
        QCOMPARE(form->price->text(), QString("100,0"));
        QCOMPARE(form->vol->text(), QString("384"));
        // 100 * 1,001 / 0,999 = 100,2002 and 100 * 0,999 / 1,001 = 99,8002.
        QCOMPARE(form->long_->text(), QString("100,2002"));
        QCOMPARE(form->short_->text(), QString("99,8002"));
        // After the carry-over, focus lands on the direct mode's long field.
        QCOMPARE(QApplication::focusWidget(), form->long_);
    }

    void resultsCopyFromTheMenu_data() {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("text");
        // The expected texts are those of the worked example with a target of 110.
        QTest::newRow("volume3") << "volume3"
                                 << "192";
        QTest::newRow("loss3") << "loss3"
                               << "-997,44";
        QTest::newRow("reward3") << "reward3"
                                 << "1879,68";
        QTest::newRow("ratio3") << "ratio3"
                                << "1,8845";
    }
    void resultsCopyFromTheMenu() {
        QFETCH(QString, result);
        QFETCH(QString, text);
        fillExample("1", "110");
        form->calc3_buttonClick();
        // Looks the display up by the object name that the row gives.
        auto* display = form->findChild<QWidget*>(result);
        // A press and a release of the right button at a point inside the display open the
        // window's menu.
        QTest::mousePress(display, Qt::RightButton, {}, QPoint(3, 3));
        QTest::mouseRelease(display, Qt::RightButton, {}, QPoint(3, 3));
        // Waits, because the menu may show only after the event loop runs.
        QTRY_VERIFY(form->Popup1->isVisible());
        QAction* first = form->Popup1->actions().value(0);
        // The first item names the very value it will copy.
        QCOMPARE(first->text(), "Копировать " + text);
        first->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        // Closing the menu keeps it from staying open into the next row's window.
        form->Popup1->close();
    }

    void screenReaderReadsFieldsSideAndResults() {
        const std::pair<QWidget*, QString> fields[] = {{form->price3, "Вход:"},
                                                       {form->stop3, "Стоп:"},
                                                       {form->target3, "Цель:"},
                                                       {form->risk3, "Риск:"},
                                                       {form->lot3, "Лот:"}};
        // Each field is announced by its caption's text and has a description of its own.
        for (const auto& [field, name] : fields) {
            QAccessibleInterface* iface = Iface(field);
            QCOMPARE(iface->role(), QAccessible::EditableText);
            QCOMPARE(iface->text(QAccessible::Name), name);
            QVERIFY(!iface->text(QAccessible::Description).isEmpty());
        }
        QCOMPARE(Iface(form->price3)->text(QAccessible::Description), QString("Цена входа"));
        QCOMPARE(Iface(form->stop3)->text(QAccessible::Description), QString("Цена стопа"));

        // The results have values to read only after a press.
        fillExample("1", "110");
        form->calc3_buttonClick();
        QAccessibleInterface* volume = Iface(form->volume3);
        QCOMPARE(volume->role(), QAccessible::StaticText);
        QCOMPARE(volume->text(QAccessible::Name), QString("192"));
        QCOMPARE(volume->text(QAccessible::Description), QString("Объём позиции, акций"));
        QAccessibleInterface* loss = Iface(form->loss3);
        QCOMPARE(loss->role(), QAccessible::StaticText);
        QCOMPARE(loss->text(QAccessible::Name), QString("-997,44"));
        QCOMPARE(loss->text(QAccessible::Description),
                 QString("Убыток на стопе со всеми комиссиями"));
        // The reward and the ratio are compared against their own captions, so the description is
        // the only fixed text here.
        const std::pair<TPanel*, QString> meanings[] = {
            {form->reward3, "Прибыль при цели, все комиссии уплачены"},
            {form->ratio3, "Отношение прибыли к риску"}};
        for (const auto& [result, meaning] : meanings) {
            QAccessibleInterface* iface = Iface(result);
            QCOMPARE(iface->role(), QAccessible::StaticText);
            QCOMPARE(iface->text(QAccessible::Name), result->caption());
            QCOMPARE(iface->text(QAccessible::Description), meaning);
        }
        QCOMPARE(Iface(form->reward3)->text(QAccessible::Name), QString("1879,68"));
        // The side marker is announced as a graphic named for a long position.
        QAccessibleInterface* side = Iface(form->Label20);
        QCOMPARE(side->role(), QAccessible::Graphic);
        QCOMPARE(side->text(QAccessible::Name), QString("Длинная позиция"));
        QVERIFY(!side->state().invisible);
        // For this long example the short marker is reported as invisible.
        QVERIFY(Iface(form->Label21)->state().invisible);

        // Each button's accessible name is the caption a sighted user sees.
        for (QPushButton* button : {form->calc3_button, form->levels3_button}) {
            QAccessibleInterface* iface = Iface(button);
            QCOMPARE(iface->role(), QAccessible::Button);
            QCOMPARE(iface->text(QAccessible::Name), button->text());
            QVERIFY(!iface->text(QAccessible::Description).isEmpty());
        }
    }

    // The menu item through the bus: the window shows its menu, the item is pressed.
    void menuItemIsPressableThroughTheAccessibilityTree() {
        activate();
        QAccessibleInterface* window = Iface(form.get());
        // Asks the window's accessible interface to show its menu, as a screen reader would,
        // without any mouse event.
        window->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(form->Popup1->isVisible());
        QAccessibleInterface* item = Iface(form->N6);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QCOMPARE(item->text(QAccessible::Name), QString("Размер позиции"));
        // The accelerator is compared in its native text form, as the platform would show it.
        QCOMPARE(item->text(QAccessible::Accelerator),
                 QKeySequence(Qt::CTRL | Qt::Key_L).toString(QKeySequence::NativeText));
        // The press action on the item must both open the mode and close the menu.
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(inRiskMode());
        QVERIFY(!form->Popup1->isVisible());
    }
};

int main(int argc, char** argv) {
    // A Russian user's separator, whatever the machine's locale: Qt reads it
    // from the variable, with its own locale data.
    return runWindowTest<RiskModeTest>(argc, argv, "ru_RU.UTF-8");
}

#include "RiskModeTest.moc"
