// The main window on the offscreen platform: layout, drawing, bindings,
// errors and the window's own behaviour. A fresh window for every test.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "calc/ControlNames.h"
#include "tests/support/ErrorBoxAnswerer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/WindowTestMain.h"
#include "ui/main/Layout.h"
#include "ui/main/Unit1.h"

using namespace velmora::ui;

namespace {

// Clears the edit, then sends each character as its own key click, so the edit gets real typed
// input rather than setText. Each QChar goes through toLatin1, so only Latin-1 text is typed
// faithfully.
void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    for (const QChar c : text) QTest::keyClick(edit, c.toLatin1());
}

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A mouse event as the window system delivers it, through the application's
// filters, to the control under the point.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button) {
    // Events carry both coordinates: local ones for the target control and global ones derived
    // from them, as the window system would report them.
    const QPoint global = target->mapToGlobal(local);
    // The held-buttons state is empty only on release, so a move made between press and release
    // reports the left button held, as a drag does.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

QRgb PixelOf(QWidget* widget, int x, int y) {
    // The mask drops the alpha byte, so a pixel compares equal to the plain RGB colour constants.
    return widget->grab().toImage().pixel(x, y) & 0xFFFFFF;
}

}  // namespace

// Each test reaches the window through form: the arrow gives its members, and get() gives the
// widget for QTest calls and event targets.
class Unit1Test : public QObject {
    Q_OBJECT
    MainWindowFixture form;

  private slots:
    // QtTest runs init before every test function and cleanup after it, so each test starts from
    // the window's opening state; a failed open fails that test.
    void init() { QVERIFY(form.open()); }
    void cleanup() { form.close(); }

    void startsAsTheBorderlessStripAtItsPlace() {
        // The opening geometry is 532 by 99 at 220,266; the drag and tariff tests later compare
        // against these same numbers.
        QCOMPARE(form->size(), QSize(532, 99));
        QCOMPARE(form->pos(), QPoint(220, 266));
        QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form->windowTitle(), QString("Velmora"));
        QVERIFY(form->direct->isVisible());
        QVERIFY(!form->reverse->isVisible());
        QCOMPARE(form->switch_button->caption(), QString("+"));
        QCOMPARE(form->switch_button->bevelOuter(), BevelCut::Raised);
        QCOMPARE(form->ontop_button->bevelOuter(), BevelCut::Raised);
        QVERIFY(!form->stayOnTop());
        for (QLineEdit* edit : {form->price, form->vol, form->my_target, form->price2, form->vol2,
                                form->my_profit2}) {
            QVERIFY(edit->text().isEmpty());
        }
        QVERIFY(form->long_->text().isEmpty());
        QVERIFY(form->short_->text().isEmpty());
        QVERIFY(form->my_profit->caption().isEmpty());
        QVERIFY(form->target_long2->caption().isEmpty());
        QVERIFY(form->target_short2->caption().isEmpty());
        // The opening rate 0.001 is the rate N0091 sets in the tariff test, which matches N0091
        // being the bold default item here.
        QCOMPARE(form->calculator().Commission(), 0.001);
        QCOMPARE(form->Popup1->defaultAction(), form->N0091);
        QVERIFY(form->N0091->font().bold());
    }

    void everyControlIsANamedChildAtItsPlace() {
        // Each layout row must exist as a child of the named parent at the row's top-left; labels
        // are checked by position only, other kinds by size too.
        for (const ControlSpec& entry : mainWindowLayout()) {
            auto* control = form->findChild<QWidget*>(entry.name);
            QVERIFY2(control, entry.name);
            QCOMPARE(control->parentWidget()->objectName(), QString(entry.parent));
            QCOMPARE(control->pos(), entry.rect.topLeft());
            if (entry.kind != Kind::Label) QCOMPARE(control->size(), entry.rect.size());
        }
        // The C++ members carry a trailing underscore because long and short are keywords; the
        // object names are still the plain table names.
        QCOMPARE(form->long_->objectName(), QString("long"));
        QCOMPARE(form->short_->objectName(), QString("short"));
    }

    // The table's field column against the core's names: a row that holds the
    // wrong field would read and write another control's text.
    void eachFieldIsHeldByTheRowOfItsControlName() {
        int held = 0;
        for (const ControlSpec& entry : mainWindowLayout()) {
            // A row without a field must be neither a result nor an edit, since those kinds are
            // meant to be backed by a field.
            if (!entry.field) {
                QVERIFY2(!entry.result && entry.kind != Kind::Edit, entry.name);
                continue;
            }
            ++held;
            // ControlName of the row's field must give back the row's own name, so field and
            // control name agree from both sides.
            QCOMPARE(velmora::ControlName(*entry.field), std::string_view(entry.name));
            // Written through the calculator's side, shown by the control of that name.
            form->setText(*entry.field, entry.name);
            QWidget* control = form->findChild<QWidget*>(entry.name);
            // The text is read the way each kind shows it: an edit's text, a button's text, or a
            // panel's caption.
            const QString shown =
                entry.kind == Kind::Edit     ? qobject_cast<QLineEdit*>(control)->text()
                : entry.kind == Kind::Button ? qobject_cast<QPushButton*>(control)->text()
                                             : qobject_cast<TPanel*>(control)->caption();
            QCOMPARE(shown, QString(entry.name));
            // A result says what it is; its name is what it shows.
            if (entry.result) QVERIFY2(entry.accessibleDescription, entry.name);
        }
        // Fields are counted by walking Field values upward until ControlName gives an empty name.
        // The number of rows holding a field must match that count.
        int fields = 0;
        while (!velmora::ControlName(velmora::Field(fields)).empty()) ++fields;
        QCOMPARE(held, fields);
    }

    void firstActivationFocusesTheEntryPrice() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // With the window active and nothing focused by the test, focus must already be on the
        // entry price edit.
        QCOMPARE(QApplication::focusWidget(), form->price);
    }

    void drawsTheEtchedFrameAndBevels() {
        const QImage image = form->grab().toImage();
        const auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        // Samples at x 3, 100 and 528 cover both ends and the middle. Each shows the etched frame
        // as a shadow line over a highlight line: rows 1 and 2 at the top, rows 97 and 98 at the
        // bottom.
        for (const int x : {3, 100, 528}) {
            QCOMPARE(at(x, 1), kBtnShadow);
            QCOMPARE(at(x, 2), kBtnHighlight);
            QCOMPARE(at(x, 97), kBtnShadow);
            QCOMPARE(at(x, 98), kBtnHighlight);
        }
        // The same shadow-then-highlight pair runs down the sides, at columns 1 and 2 and at
        // columns 530 and 531.
        for (const int y : {3, 50, 95}) {
            QCOMPARE(at(1, y), kBtnShadow);
            QCOMPARE(at(2, y), kBtnHighlight);
            QCOMPARE(at(530, y), kBtnShadow);
            QCOMPARE(at(531, y), kBtnHighlight);
        }
        // Column 0 lies outside the frame and shows the plain face colour.
        QCOMPARE(at(0, 50), kBtnFace);

        // A display: lowered outer rim, raised inner rim.
        TPanel* display = form->my_profit;
        const int w = display->width(), h = display->height();
        // The lowered outer rim is shadow on the top and left edges and highlight on the bottom
        // and right. The raised inner rim one pixel in reverses this, and the inside is face.
        QCOMPARE(PixelOf(display, 5, 0), kBtnShadow);
        QCOMPARE(PixelOf(display, 0, 5), kBtnShadow);
        QCOMPARE(PixelOf(display, 5, h - 1), kBtnHighlight);
        QCOMPARE(PixelOf(display, w - 1, 5), kBtnHighlight);
        QCOMPARE(PixelOf(display, 5, 1), kBtnHighlight);
        QCOMPARE(PixelOf(display, 5, h - 2), kBtnShadow);
        QCOMPARE(PixelOf(display, 10, 10), kBtnFace);

        // A raised glyph button.
        QCOMPARE(PixelOf(form->switch_button, 3, 0), kBtnHighlight);
        QCOMPARE(PixelOf(form->switch_button, 3, 16), kBtnShadow);
        // At the top-right corner the right edge's shadow wins over the top edge's highlight.
        QCOMPARE(PixelOf(form->switch_button, 16, 0), kBtnShadow);  // top-right corner

        // Frame and line bevels.
        QCOMPARE(PixelOf(form->Bevel3, 10, 0), kBtnShadow);
        QCOMPARE(PixelOf(form->Bevel3, 10, 1), kBtnHighlight);
        // Bevel3 has its right edge pair at columns 65 and 66, shadow on the inside. Bevel13 is a
        // line drawn at rows 7 and 8.
        QCOMPARE(PixelOf(form->Bevel3, 66, 10), kBtnHighlight);
        QCOMPARE(PixelOf(form->Bevel3, 65, 10), kBtnShadow);
        QCOMPARE(PixelOf(form->Bevel13, 2, 7), kBtnShadow);
        QCOMPARE(PixelOf(form->Bevel13, 2, 8), kBtnHighlight);
    }

    void dragAreasFollowTheRegionTable() {
        // The four 17 by 17 glyph rectangles are never drag areas, even where they sit inside the
        // top band.
        const QRect glyphs[] = {
            {123, 5, 17, 17}, {469, 5, 17, 17}, {489, 5, 17, 17}, {509, 5, 17, 17}};
        const auto isDragArea = [&](QPoint p) {
            for (const QRect& g : glyphs) {
                if (g.contains(p)) return false;
            }
            // Outside the glyphs, a drag area is the top band down to y 22, the left strip to x 5,
            // the right strip from x 530 and the bottom band from y 96.
            return p.y() <= 22 || p.x() <= 5 || p.x() >= 530 || p.y() >= 96;
        };
        for (int y = 0; y < 99; y += 4) {
            for (int x = 0; x < 532; x += 6) {
                // The grid steps 6 across and 4 down. The last sample of each row is x 528, and of
                // each column y 96; these move to 531 and 98 so the outermost pixels are tried.
                const QPoint p(x == 528 ? 531 : x, y == 96 ? 98 : y);
                const QPoint start = form->pos();
                // The press goes to whatever child is under the point, or to the window itself, so
                // the child's own handling is tested too.
                QWidget* target = form->childAt(p);
                if (!target) target = form.get();
                const QPoint local = target->mapFrom(form.get(), p);
                // Each sample is a press, a move of 40,30 and a release. A drag area must move the
                // window by exactly that offset, and any other point must leave it where it was.
                SendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton);
                SendMouse(target, QEvent::MouseMove, local + QPoint(40, 30), Qt::NoButton);
                SendMouse(target, QEvent::MouseButtonRelease, local + QPoint(40, 30),
                          Qt::LeftButton);
                const bool moved = form->pos() != start;
                QVERIFY2(
                    moved == isDragArea(p),
                    qPrintable(
                        QString("at %1,%2 on %3").arg(p.x()).arg(p.y()).arg(target->objectName())));
                QVERIFY2(!moved || form->pos() == start + QPoint(40, 30),
                         qPrintable(QString("at %1,%2 moved to %3,%4")
                                        .arg(p.x())
                                        .arg(p.y())
                                        .arg(form->pos().x())
                                        .arg(form->pos().y())));
                // The window goes back to its opening place after every sample, so each check
                // starts from the same position.
                form->move(220, 266);
            }
        }
    }

    void doubleClickOnADragAreaChangesNothing() {
        // The point 300,10 lies in the top band, clear of the glyphs, so it is a drag area. A
        // double-click there must not resize, move or maximise the window.
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, QPoint(300, 10));
        QCOMPARE(form->size(), QSize(532, 99));
        QCOMPARE(form->pos(), QPoint(220, 266));
        QCOMPARE(form->windowState(), Qt::WindowNoState);
    }

    void menuHoldsItsItemsInOrder() {
        const QList<QAction*> actions = form->Popup1->actions();
        // The eleven actions must be in exactly this order, separators included.
        const QStringList names = {"N0011", "N1", "N0091", "N0051", "N0031", "N0001",
                                   "N2",    "N6", "N4",    "N3",    "N5"};
        QCOMPARE(actions.size(), names.size());
        for (int i = 0; i < names.size(); ++i) QCOMPARE(actions[i]->objectName(), names[i]);
        QCOMPARE(form->N0011->text(), QString("Комиссия ММВБ 0,01% +"));
        QVERIFY(!form->N0011->isEnabled());
        QVERIFY(form->N1->isSeparator() && form->N2->isSeparator() && form->N3->isSeparator());
        QCOMPARE(form->N0001->text(), QString("Комиссии брокера нет"));
        QCOMPARE(form->N4->text(), QString("О программе"));
        QCOMPARE(form->N5->text(), QString("Выход"));
        // No item is checkable: the current tariff is marked by a bold font and by the default
        // action, not by a check mark.
        for (QAction* action : actions) QVERIFY(!action->isCheckable());
    }

    void tariffsMoveTheBoldMarkAndTheRate() {
        struct Case {
            QAction* item;
            double rate;
        };
        const Case cases[] = {{form->N0051, 0.0006},
                              {form->N0031, 0.0004},
                              {form->N0001, 0.0001},
                              {form->N0091, 0.001}};
        // Each tariff item sets its rate and becomes the default action. Of the four tariff items
        // only that one is bold.
        for (const Case& c : cases) {
            c.item->trigger();
            QCOMPARE(form->calculator().Commission(), c.rate);
            QCOMPARE(form->Popup1->defaultAction(), c.item);
            for (QAction* other : {form->N0091, form->N0051, form->N0031, form->N0001}) {
                QCOMPARE(other->font().bold(), other == c.item);
            }
        }
        // N0011 is disabled, and after triggering it the rate stays 0.001 from the last case and
        // N0011 is not bolded.
        form->N0011->trigger();
        QCOMPARE(form->calculator().Commission(), 0.001);
        QVERIFY(!form->N0011->font().bold());
    }

    void theDefaultItemIsDrawnBold() {
        // The bold caption is wider than the same caption drawn regular.
        const auto itemWidth = [&](QAction* action) {
            return form->Popup1->actionGeometry(action).width();
        };
        // The menu must be shown and exposed before grabbing it, or the grab and the item geometry
        // would not reflect a drawn menu.
        form->Popup1->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(form->Popup1));
        const QImage image = form->Popup1->grab().toImage();
        const auto inkIn = [&](QAction* action) {
            const QRect r = form->Popup1->actionGeometry(action);
            int ink = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                // Ink counts pixels whose grey level is under 128. For example, if the regular
                // item has 400 dark pixels, the bold item needs more than 460 to pass the 1.15
                // factor.
                for (int x = r.left(); x <= r.right(); ++x) ink += qGray(image.pixel(x, y)) < 128;
            }
            return ink;
        };
        // A positive width shows the default item has real geometry in the shown menu before its
        // pixels are counted.
        QVERIFY(itemWidth(form->N0091) > 0);
        // "0,09%" and "0,05%" captions differ in one digit only: bold ink dominates.
        QVERIFY(inkIn(form->N0091) > inkIn(form->N0051) * 1.15);
    }

    void directModeExamplesThroughTheRealControls() {
        Type(form->price, "100");
        Type(form->vol, "10");
        Click(form->calc_button);
        // The calc button fills the long and short buttons. Pressing either button then computes
        // the profit against the current price in my_target.
        QCOMPARE(form->long_->text(), QString("100.2002"));
        QCOMPARE(form->short_->text(), QString("99.8002"));
        Type(form->my_target, "101");
        Click(form->long_);
        QCOMPARE(form->my_profit->caption(), QString("7.998"));
        // The profit colour follows its sign, green for gain and red for loss, and the accessible
        // name follows the caption.
        QCOMPARE(form->my_profit->fontColor(), QColor(kGreen));
        Click(form->short_);
        QCOMPARE(form->my_profit->caption(), QString("-11.998"));
        QCOMPARE(form->my_profit->fontColor(), QColor(kRed));
        QCOMPARE(form->my_profit->accessibleName(), QString("-11.998"));
    }

    void reverseModeExampleThroughTheRealControls() {
        // Reverse mode has to be shown before typing, since its edits are in the hidden panel
        // until the switch.
        Click(form->switch_button);
        Type(form->price2, "100");
        Type(form->vol2, "10");
        Type(form->my_profit2, "1000");
        Click(form->calc2_button);
        QCOMPARE(form->target_long2->caption(), QString("200.2002"));
        QCOMPARE(form->target_short2->caption(), QString("-0.1998"));
    }

    void errorsShowInTheErrorBoxAndLeaveTheCleanedFields() {
        ErrorBoxAnswerer watcher;
        // The bad entry is typed with spaces. Both the message and the price edit show the cleaned
        // text '.12.', the empty volume edit is given 1, and the long result stays empty.
        Type(form->price, " 12 ");
        Click(form->calc_button);
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(watcher.caption, QString("Velmora"));
        QCOMPARE(watcher.text, QString("'.12.' is not a valid floating point value."));
        QCOMPARE(watcher.icon, QMessageBox::Critical);
        QCOMPARE(watcher.buttons, 1);
        QCOMPARE(form->price->text(), QString(".12."));
        QCOMPARE(form->vol->text(), QString("1"));
        QVERIFY(form->long_->text().isEmpty());

        Click(form->switch_button);
        Type(form->price2, "100");
        // A zero volume with a nonzero profit gives the division message. With the profit also
        // zero, the message changes to the invalid operation text.
        Type(form->vol2, "0");
        Type(form->my_profit2, "1000");
        Click(form->calc2_button);
        QCOMPARE(watcher.shown, 2);
        QCOMPARE(watcher.text, QString("Floating point division by zero."));
        Type(form->my_profit2, "0");
        Click(form->calc2_button);
        QCOMPARE(watcher.text, QString("Invalid floating point operation."));
        // The program goes on: the next press is exact.
        Type(form->vol2, "10");
        Type(form->my_profit2, "1000");
        Click(form->calc2_button);
        QCOMPARE(form->target_long2->caption(), QString("200.2002"));
    }

    // The box's own event loop runs once the handler's catch is left, so no
    // event it dispatches runs with the error still in hand.
    void theErrorBoxIsShownOutsideTheCatch() {
        ErrorBoxAnswerer watcher;
        Type(form->price, " 12 ");
        Click(form->calc_button);
        Click(form->switch_button);
        Type(form->price2, "100");
        Type(form->vol2, "0");
        Type(form->my_profit2, "1000");
        Click(form->calc2_button);
        // Two different error paths, one per mode, are both checked for the box being shown
        // outside the catch.
        QCOMPARE(watcher.shown, 2);
        QVERIFY(!watcher.shownInsideCatch);
    }

    void typedMarkupIsShownAsPlainText() {
        ErrorBoxAnswerer watcher;
        Type(form->price, "100");
        Click(form->calc_button);
        Type(form->my_target, "101");
        // setText is used here, so the markup reaches the volume field unchanged. The long
        // button's press then reads that field and fails on it.
        form->vol->setText("<b>1</b><img src=x>");
        Click(form->long_);
        // Plain text format means the tags and image reference are shown as characters, not
        // rendered.
        QCOMPARE(watcher.format, Qt::PlainText);
        QCOMPARE(watcher.text,
                 QString("'<b>1</b><img src=x>' is not a valid floating point value."));
    }

    void switchingModesTwiceRestoresEverything() {
        Type(form->price, "100");
        Click(form->calc_button);
        Click(form->switch_button);
        QVERIFY(form->reverse->isVisible());
        QVERIFY(!form->direct->isVisible());
        QCOMPARE(form->switch_button->caption(), QString("-"));
        // The switch button shows the mode: caption - and a lowered bevel while reverse is shown,
        // + and raised in direct mode.
        QCOMPARE(form->switch_button->bevelOuter(), BevelCut::Lowered);
        Click(form->switch_button);
        QVERIFY(form->direct->isVisible());
        QVERIFY(!form->reverse->isVisible());
        QCOMPARE(form->switch_button->caption(), QString("+"));
        QCOMPARE(form->switch_button->bevelOuter(), BevelCut::Raised);
        // The direct panel keeps its typed price and computed result while hidden.
        QCOMPARE(form->price->text(), QString("100"));
        QCOMPARE(form->long_->text(), QString("100.2002"));
    }

    void switchingLeavesNoControlFocusedWhenTheFocusWasHidden() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->price->setFocus();
        QCOMPARE(QApplication::focusWidget(), form->price);
        Click(form->switch_button);
        // Hiding the focused price edit leaves no widget focused, rather than moving focus into
        // the newly shown panel.
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void tabRunsThroughTheShownModeInOrder() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Starting with Tab reason on the first control, each Tab must reach the next control in
        // order. After the last one, focus wraps back to the first.
        const auto expectCycle = [&](QWidget* first, const QList<QWidget*>& order) {
            first->setFocus(Qt::TabFocusReason);
            for (QWidget* expected : order) {
                QCOMPARE(QApplication::focusWidget(), expected);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QCOMPARE(QApplication::focusWidget(), order.first());
        };
        // The long and short result buttons take part in the tab order, between the calc button
        // and my_target.
        expectCycle(form->price, {form->price, form->vol, form->calc_button, form->long_,
                                  form->short_, form->my_target});
        Click(form->switch_button);
        expectCycle(form->price2, {form->price2, form->vol2, form->my_profit2, form->calc2_button});
    }

    void enteringAFieldByKeyboardSelectsItsText() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->vol->setText("12");
        form->price->setFocus(Qt::TabFocusReason);
        // Tab moves from price into vol, and a field entered by keyboard has its whole text
        // selected.
        QTest::keyClick(form->price, Qt::Key_Tab);
        QCOMPARE(form->vol->selectedText(), QString("12"));
    }

    void stayOnTopTogglesAndKeepsThePlace() {
        Type(form->price, "5");
        form->move(300, 200);
        // Changing window flags in Qt hides the window. The test therefore checks the window is
        // visible again at 300,200 with its size and typed text kept.
        Click(form->ontop_button);
        QVERIFY(form->stayOnTop());
        QCOMPARE(form->ontop_button->bevelOuter(), BevelCut::Lowered);
        QCOMPARE(form->pos(), QPoint(300, 200));
        QCOMPARE(form->size(), QSize(532, 99));
        QVERIFY(form->isVisible());
        Click(form->ontop_button);
        QVERIFY(!form->stayOnTop());
        QCOMPARE(form->ontop_button->bevelOuter(), BevelCut::Raised);
        QCOMPARE(form->price->text(), QString("5"));
    }

    void anErrorBoxOverAnOnTopWindowIsOnTopToo() {
        ErrorBoxAnswerer watcher;
        Click(form->ontop_button);
        Type(form->price, "1.2.3");
        Click(form->calc_button);
        QCOMPARE(watcher.shown, 1);
        // The watcher's record of whether the error box was on top is copied out before it is
        // checked.
        const bool boxOnTop = watcher.onTop;
        QVERIFY(boxOnTop);
    }

    void glyphButtonsClickOnceOnADoubleClickAndNeverWhenReleasedOutside() {
        // What the window system delivers for a double-click: press, release,
        // press, double-click, release.
        for (const QEvent::Type type :
             {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // The switch starts at +, so after the whole sequence it must read -: the double-click
            // produced exactly one toggle, not two.
            SendMouse(form->switch_button, type, QPoint(8, 8), Qt::LeftButton);
        }
        QCOMPARE(form->switch_button->caption(), QString("-"));
        QTest::mousePress(form->switch_button, Qt::LeftButton);
        // The press lands inside the button and the release at 30,30, outside its 17 by 17 area,
        // so no click happens and the caption stays -.
        QTest::mouseRelease(form->switch_button, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(form->switch_button->caption(), QString("-"));
    }

    // Minimising and then restoring must keep the reverse mode and the on-top setting chosen
    // before.
    void minimiseShrinksAndRestoreKeepsTheState() {
        Click(form->switch_button);
        Click(form->ontop_button);
        Click(form->minimize_button);
        QVERIFY(form->isMinimized());
        form->showNormal();
        QVERIFY(!form->isMinimized());
        QVERIFY(form->reverse->isVisible());
        QVERIFY(form->stayOnTop());
    }

    void closeButtonAndExitItemEndTheLoop_data() {
        QTest::addColumn<int>("source");
        QTest::newRow("close button") << 0;
        QTest::newRow("menu item Выход") << 1;
        QTest::newRow("close request") << 2;
    }
    // The timer with delay 0 runs the chosen action once exec has started the loop. The loop must
    // then end with code 0. The 5 second timer exits with 1, so a loop that never ends fails
    // instead of hanging.
    void closeButtonAndExitItemEndTheLoop() {
        QFETCH(int, source);
        // The lambda takes source by reference; it runs inside exec, while this function's locals
        // still exist.
        QTimer::singleShot(0, form.get(), [&] {
            if (source == 0) Click(form->close_button);
            if (source == 1) form->N5->trigger();
            if (source == 2) form->close();
        });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
    }

    void rightPressOnADragAreaOpensTheMenuAtOnce() {
        // A right press on a drag area opens the menu during the press, at the pressed point.
        QTest::mousePress(form.get(), Qt::RightButton, {}, QPoint(300, 10));
        QVERIFY(form->Popup1->isVisible());
        QCOMPARE(form->Popup1->pos(), form->mapToGlobal(QPoint(300, 10)));
    }

    void rightClickElsewhereOpensTheMenuOnReleaseAndFocusesAField() {
        // Over a control the menu waits for the right release, opens at the release point, and
        // focus moves to that field.
        QTest::mousePress(form->vol, Qt::RightButton, {}, QPoint(10, 5));
        QVERIFY(!form->Popup1->isVisible());
        QTest::mouseRelease(form->vol, Qt::RightButton, {}, QPoint(10, 5));
        QVERIFY(form->Popup1->isVisible());
        QCOMPARE(form->Popup1->pos(), form->vol->mapToGlobal(QPoint(10, 5)));
        QCOMPARE(form->focusWidget(), form->vol);
        form->Popup1->close();

        // The same press-then-release rule holds on block2_1.
        QTest::mousePress(form->block2_1, Qt::RightButton, {}, QPoint(3, 3));
        QVERIFY(!form->Popup1->isVisible());
        QTest::mouseRelease(form->block2_1, Qt::RightButton, {}, QPoint(3, 3));
        QVERIFY(form->Popup1->isVisible());
    }

    void noControlShowsAMenuOfItsOwn() {
        // A mouse-reason context event on an edit must show neither Popup1 nor the edit's own
        // standard menu, so no popup is active at all.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                form->price->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(form->price, &event);
        QVERIFY(!form->Popup1->isVisible());
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void menuKeyAndShiftF10OpenTheMenuAtTheTopLeftCorner() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Shift+F10 and a keyboard-reason context event both open the menu at the window's
        // top-left corner, whatever control has focus.
        QTest::keyClick(form->price, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(form->Popup1->isVisible());
        QCOMPARE(form->Popup1->pos(), form->mapToGlobal(QPoint(0, 0)));
        form->Popup1->close();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                form->vol->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(form->vol, &event);
        QVERIFY(form->Popup1->isVisible());
        QCOMPARE(form->Popup1->pos(), form->mapToGlobal(QPoint(0, 0)));
    }

    void localeChangeRereadsTheSeparator() {
        Type(form->price, "100");
        Click(form->calc_button);
        const QString before = form->long_->text();
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(form.get(), &change);
        // After a locale change event the calculator's separator matches the system locale's
        // decimal point. Results already shown keep their text.
        QCOMPARE(form->calculator().DecimalSeparator(),
                 QLocale::system().decimalPoint().toStdString());
        QCOMPARE(form->long_->text(), before);
    }

    void screenReaderNamesEveryField() {
        // Each edit's accessible name is its label's caption, so the direct and reverse price and
        // volume edits share names.
        QCOMPARE(form->price->accessibleName(), QString("Нач.цена:"));
        QCOMPARE(form->vol->accessibleName(), QString("Кол-во:"));
        QCOMPARE(form->my_target->accessibleName(), QString("Тек.цена:"));
        QCOMPARE(form->my_profit2->accessibleName(), QString("Прибыль:"));
        QCOMPARE(form->price2->accessibleName(), QString("Нач.цена:"));
        QCOMPARE(form->vol2->accessibleName(), QString("Кол-во:"));
        // The glyph buttons show only symbols, so each needs a non-empty accessible name of its
        // own.
        for (QWidget* glyph :
             std::initializer_list<QWidget*>{form->ontop_button, form->minimize_button,
                                             form->close_button, form->switch_button}) {
            QVERIFY(!glyph->accessibleName().isEmpty());
        }
    }
};

VELMORA_WINDOW_TEST_MAIN(Unit1Test)

#include "Unit1Test.moc"
