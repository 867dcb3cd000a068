// The two windows as a desktop meets them, on the offscreen platform: where the
// strip opens, their fixed sizes, Form1 set before its creation code, and the
// About window opened from the real main window's menu.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/WindowTestMain.h"
#include "ui/about/Unit2.h"
#include "ui/main/Placement.h"
#include "ui/main/Unit1.h"

using namespace velmora::ui;

namespace {

// Notes what Form1 holds when the window under construction gets its first child.
class CreationWatch : public QObject {
  public:
    // The filter is installed on the application, so it sees the events of every object, including
    // a window still inside its constructor.
    CreationWatch() { qApp->installEventFilter(this); }
    ~CreationWatch() override { qApp->removeEventFilter(this); }
    bool seen = false;
    TForm1* form1AtFirstChild = nullptr;
    QObject* window = nullptr;

  protected:
    // Only the first ChildAdded seen on any TForm1 is recorded: that window and what Form1 held at
    // that moment. The flag `seen` makes every later event pass unrecorded.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen && event->type() == QEvent::ChildAdded && qobject_cast<TForm1*>(watched)) {
            seen = true;
            window = watched;
            form1AtFirstChild = Form1;
        }
        return false;
    }
};

}  // namespace

// Each test gets a main window and an About window owned by it. cleanup destroys both.
class DesktopTest : public QObject {
    Q_OBJECT
    MainWindowFixture form;
    // A QPointer, so it becomes null once cleanup destroys the main window that owns the About
    // window.
    QPointer<TForm2> about;

    // Runs `inside` once the About window is shown modally, then closes it by a
    // click. Returns false when it was not shown, or its loop did not end.
    bool whileAboutIsShown(const std::function<void()>& open, const std::function<void()>& inside) {
        // The poll runs every 10 ms until the About window is both visible and the active modal
        // widget. It then stops, runs `inside` once, and left-clicks at (20, 20) in the window,
        // which is expected to close it. After ten seconds the watchdog marks the run hung and
        // closes the window itself.
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!about->isVisible() || QApplication::activeModalWidget() != about.get()) return;
            poll.stop();
            ran = true;
            inside();
            QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        bool hung = false;
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            hung = true;
            about->close();
        });
        poll.start();
        watchdog.start(10000);
        // open() returns only once the modal loop ends, so the poll and the watchdog fire from
        // inside that loop.
        open();
        return ran && !hung;
    }

  private slots:
    // The About window is made before the main window is shown, as the program makes it.
    void init() {
        form.make();
        about = form.makeAbout();
        QVERIFY(form.show());
    }
    void cleanup() { form.close(); }

    // Each row is the window rectangle, the available area and the expected top-left. In 640 ×
    // 400, the 532-wide strip whose right edge is at 752 moves to 640 − 532 = 108. In a 300-high
    // area it moves up to 300 − 99 = 201. When the window is too wide or too tall for the area,
    // its left or top edge is put at the area's edge. On the second screen, 1024 + 800 − 532 =
    // 1292.
    void fitInsideMovesTheLeastDistance_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QRect strip(220, 266, 532, 99);
        QTest::newRow("fits where it is: stays")
            << strip << QRect(0, 0, 1024, 768) << QPoint(220, 266);
        QTest::newRow("exactly fits to the pixel")
            << strip << QRect(0, 0, 752, 365) << QPoint(220, 266);
        QTest::newRow("1280 x 800 at scale 2: only left")
            << strip << QRect(0, 0, 640, 400) << QPoint(108, 266);
        QTest::newRow("short screen: only up")
            << strip << QRect(0, 0, 1024, 300) << QPoint(220, 201);
        QTest::newRow("panel on the left")
            << QRect(20, 266, 532, 99) << QRect(48, 0, 976, 768) << QPoint(48, 266);
        QTest::newRow("panel on top")
            << QRect(220, 10, 532, 99) << QRect(0, 30, 1024, 738) << QPoint(220, 30);
        QTest::newRow("wider than the area: its left edge shows")
            << strip << QRect(0, 0, 512, 384) << QPoint(0, 266);
        QTest::newRow("taller than the area: its top edge shows")
            << strip << QRect(0, 20, 1024, 80) << QPoint(220, 20);
        QTest::newRow("area of a second screen")
            << QRect(1900, 100, 532, 99) << QRect(1024, 0, 800, 600) << QPoint(1292, 100);
    }
    void fitInsideMovesTheLeastDistance() {
        QFETCH(QRect, window);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        QCOMPARE(fitInside(window, area), expected);
    }

    // The start place (220, 266) is kept only because the test screen's available area holds the
    // whole frame.
    void theStripOpensInsideTheAvailableArea() {
        const QRect area = form->screen()->availableGeometry();
        QVERIFY2(area.contains(form->frameGeometry()), "the test screen holds the start place");
        QCOMPARE(form->pos(), QPoint(220, 266));
    }

    // Equal minimum and maximum sizes mean neither window can be resized: 532 × 99 and 411 × 97.
    void bothWindowsHaveFixedSizes() {
        QCOMPARE(form->minimumSize(), QSize(532, 99));
        QCOMPARE(form->maximumSize(), QSize(532, 99));
        QCOMPARE(about->minimumSize(), QSize(411, 97));
        QCOMPARE(about->maximumSize(), QSize(411, 97));
    }

    void form1IsSetBeforeItsCreationCodeRuns() {
        // The fixture's window is destroyed and Form1 is cleared, so a Form1 left over from an
        // earlier window cannot satisfy the checks. The watch is installed before construction
        // begins.
        cleanup();
        Form1 = nullptr;
        CreationWatch watch;
        // Made by hand: the fixture would set Form1 after the fact.
        const auto made = std::make_unique<TForm1>();
        // Form1 must already equal the new window when its first child is added, that is, during
        // its own constructor, and must still equal it afterwards.
        QVERIFY(watch.seen);
        QCOMPARE(watch.window, made.get());
        QCOMPARE(watch.form1AtFirstChild, made.get());
        QCOMPARE(Form1, made.get());
    }

    // The About window is a frameless, application-modal dialog titled "Velmora".
    void aboutIsADialogOfTheStrip() {
        QVERIFY(about->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(about->windowType(), Qt::Dialog);
        QCOMPARE(about->windowTitle(), QStringLiteral("Velmora"));
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);
    }

    void aboutFromTheMenuItem_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse: right press on the title strip, click on the item") << false;
        QTest::newRow("keyboard: the menu key, up past Выход, Return") << true;
    }
    // The main window is made active and "12" is typed into price, so the test can later show that
    // both the text and the focus survive the About window.
    void aboutFromTheMenuItem() {
        QFETCH(bool, byKeyboard);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->price->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(form->price, QStringLiteral("12"));

        bool exposed = false;
        bool transientForTheStrip = false;
        // It starts true so that the later check can pass only if `inside` actually ran and found
        // the menu closed.
        bool menuOpenedWhileShown = true;
        QString switchCaption;
        QString priceText;
        // Besides recording exposure and the transient parent, `inside` sends a click on the
        // switch, the key 5, the menu key and a right press and release to the strip's QWindow.
        // None of them may change the caption, the price text or open the menu.
        const auto inside = [&] {
            exposed = QTest::qWaitForWindowExposed(about.get());
            transientForTheStrip = about->windowHandle()->transientParent() == form->windowHandle();
            // Input aimed at the strip, as the platform delivers it, must not reach it.
            QWindow* strip = form->windowHandle();
            QTest::mouseClick(strip, Qt::LeftButton, {}, form->switch_button->geometry().center());
            QTest::keyClick(strip, Qt::Key_5);
            QTest::keyClick(strip, Qt::Key_Menu);
            QTest::mousePress(strip, Qt::RightButton, {}, QPoint(300, 10));
            QTest::mouseRelease(strip, Qt::RightButton, {}, QPoint(300, 10));
            menuOpenedWhileShown = form->Popup1->isVisible();
            switchCaption = form->switch_button->caption();
            priceText = form->price->text();
        };
        // By keyboard, the menu key in price opens the popup and two Up presses must land on N4
        // before Return. By mouse, a right press at (300, 10) opens it and a left click at the
        // centre of N4's item chooses it.
        const auto open = [&] {
            if (byKeyboard) {
                QTest::keyClick(form->price, Qt::Key_Menu);
                QVERIFY(form->Popup1->isVisible());
                QTest::keyClick(form->Popup1, Qt::Key_Up);
                QTest::keyClick(form->Popup1, Qt::Key_Up);
                QCOMPARE(form->Popup1->activeAction(), form->N4);
                QTest::keyClick(form->Popup1, Qt::Key_Return);
            } else {
                QTest::mousePress(form.get(), Qt::RightButton, {}, QPoint(300, 10));
                QVERIFY(form->Popup1->isVisible());
                QTest::mouseRelease(form.get(), Qt::RightButton, {}, QPoint(300, 10));
                QTest::mouseClick(form->Popup1, Qt::LeftButton, {},
                                  form->Popup1->actionGeometry(form->N4).center());
            }
        };

        QVERIFY2(whileAboutIsShown(open, inside), "the item shows the About window modally");
        QVERIFY(exposed);
        QVERIFY(transientForTheStrip);
        QVERIFY(!menuOpenedWhileShown);
        QCOMPARE(switchCaption, QStringLiteral("+"));
        QCOMPARE(priceText, QStringLiteral("12"));
        QVERIFY(!about->isVisible());
        QVERIFY(!form->Popup1->isVisible());
        // Once the About window closes, the main window must become active again and the focus
        // must return to price.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(QApplication::focusWidget(), form->price);
    }
};

// Runs under the C locale with a temporary settings directory, as set up in WindowTestMain.h.
VELMORA_WINDOW_TEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
