// The About window on the offscreen platform: the banner and its decoder, the placement,
// the modal show, the clicks and the mail link. A fresh window for every test.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "tests/support/ModalRun.h"
#include "tests/support/WindowTestMain.h"
#include "ui/about/Contact.h"
#include "ui/about/JpegPicture.h"
#include "ui/about/Unit2.h"

using velmora::ui::Form2;
using velmora::ui::TForm2;

namespace {

constexpr QRect kMainStart{220, 266, 532, 99};
// The exact bytes the mail link must have. The display name holds quotes and spaces and the
// address sits in angle brackets, which is why the opener test checks that the link arrives as a
// single argument.
const QByteArray kExpectedLink = "mailto:Ilya \"Tick\" Brodov <author@velmora.example>";

// Stands in for the main window: frameless, at its start place, counting what reaches it.
class StandInMain : public QWidget {
  public:
    // The extra flags let a test add the stay-on-top hint. Being frameless, the window has no
    // decoration between the position a test sets and the frame position it reads back.
    explicit StandInMain(Qt::WindowFlags extra = {})
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | extra) {
        setGeometry(kMainStart);
    }
    // Every kind of counted input is summed. Tests take the difference from a value read just
    // before, so only events delivered in between count.
    int input() const { return m_mousePresses + m_keyPresses + m_contextMenus; }

  protected:
    // Without these overrides QWidget ignores the events and nothing would be counted.
    void mousePressEvent(QMouseEvent*) override { ++m_mousePresses; }
    void keyPressEvent(QKeyEvent*) override { ++m_keyPresses; }
    void contextMenuEvent(QContextMenuEvent*) override { ++m_contextMenus; }

  private:
    int m_mousePresses = 0;
    int m_keyPresses = 0;
    int m_contextMenus = 0;
};

// Clicks through the window, so that the platform's hit test picks the control.
void clickAt(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    // The event goes to the native window at a point in window coordinates, so whichever control
    // lies under that point receives it, as with a real click.
    QTest::mouseClick(window.windowHandle(), button, {}, point);
}

QPoint centreOf(const QWidget* control) {
    // Geometry is in parent coordinates, which for a direct child of the window are the window
    // coordinates that clickAt expects.
    return control->geometry().center();
}

// A fixed seed gives the same bytes on every run and platform, since std::mt19937's sequence is
// fixed by the standard. A failing data row can therefore be reproduced. Each byte is the low 8
// bits of one 32-bit draw.
QByteArray randomBytes(int count, unsigned seed) {
    std::mt19937 generator(seed);
    QByteArray bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// The frame and JFIF fields as the file holds them, read by walking the markers here
// rather than through libjpeg.
struct JpegMarkers {
    bool jfif = false;
    // -1 tells "no JFIF segment seen" apart from a real unit code of 0.
    int densityUnits = -1;
    int xDensity = 0;
    int yDensity = 0;
    // 0 means no frame marker was found before the walk stopped.
    int frameMarker = 0;
    int precision = 0;
    int width = 0;
    int height = 0;
    // One entry per component, with the horizontal factor in the high nibble and the vertical one
    // in the low nibble, so 0x11 means no subsampling.
    QList<int> samplingFactors;
};

// Segments are walked from just after the start marker. Each is 0xFF, a marker byte and a
// big-endian length that counts its own two bytes. The walk stops at the start of scan, at a byte
// that is not 0xFF, or at a segment that would run past the end. Fields not met keep their
// defaults.
JpegMarkers walkMarkers(const QByteArray& jpeg) {
    JpegMarkers found;
    // Converting to unsigned lets bytes such as 0xFF compare equal to their hex values.
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(jpeg.at(at)); };
    const auto word = [&](qsizetype at) { return byte(at) << 8 | byte(at + 1); };
    // Without a start-of-image marker the defaults are returned untouched.
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) {
        return found;
    }
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
        const int marker = byte(at + 1);
        const int length = word(at + 2);
        const qsizetype body = at + 4;
        // After the start-of-scan marker come entropy-coded data that cannot be walked by length.
        // The length check keeps every later read inside the array: a length of 17 at offset 2
        // gives body 6, and needs at least 21 bytes.
        if (marker == 0xDA || body + length - 2 > jpeg.size()) {
            break;
        }
        // The five-byte identifier includes its trailing NUL. After it come two version bytes, the
        // unit byte at body + 7 and the two densities.
        if (marker == 0xE0 && jpeg.mid(body, 5) == QByteArray("JFIF", 5)) {
            found.jfif = true;
            found.densityUnits = byte(body + 7);
            found.xDensity = word(body + 8);
            found.yDensity = word(body + 10);
        }
        // Markers 0xC0 to 0xCF are frame headers, except 0xC4 (Huffman tables), 0xC8 (reserved)
        // and 0xCC (arithmetic conditioning).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            found.frameMarker = marker;
            // The frame header holds precision, height, width and the component count, then three
            // bytes per component: id, sampling factors and table. The + 1 picks the sampling
            // byte.
            found.precision = byte(body);
            found.height = word(body + 1);
            found.width = word(body + 3);
            for (int component = 0; component < byte(body + 5); ++component) {
                found.samplingFactors.append(byte(body + 6 + 3 * component + 1));
            }
        }
        // The body holds length − 2 bytes, so this lands on the next segment's 0xFF.
        at = body + length - 2;
    }
    return found;
}

// Puts an opener of our own first on the search path, or leaves the path without one.
class FakeOpener {
  public:
    // PATH is saved first so the destructor can put it back. With a script, the opener is written
    // into the temporary directory, and /usr/bin and /bin are appended so that the script's own
    // commands resolve. With an empty script, PATH names only the empty directory, so no opener is
    // found at all.
    explicit FakeOpener(const QByteArray& script) : m_oldPath(qgetenv("PATH")) {
        QByteArray path = QFile::encodeName(m_dir.path());
        if (!script.isEmpty()) {
            QFile file(m_dir.filePath(QStringLiteral("xdg-open")));
            file.open(QIODevice::WriteOnly);
            // The script runs with $0 set to its own path, so the files it names from "$0" land
            // beside it, where file() finds them.
            file.write("#!/bin/sh\n" + script);
            file.close();
            // Only the owner may execute it, which is enough for the test process that starts it.
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            path += ":/usr/bin:/bin";
        }
        qputenv("PATH", path);
    }
    // PATH is restored here, and the temporary directory with the script and its output files is
    // removed afterwards as the member is destroyed.
    ~FakeOpener() { qputenv("PATH", m_oldPath); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

  private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// Collects what the process writes to its standard error and what Qt reports, until
// destroyed.
class SilenceWatch {
  public:
    // The original standard error is duplicated so it can be put back. Buffered C output is
    // flushed before the redirect so it still goes to the old place. After dup2, descriptor 2, and
    // so any child started meanwhile that inherits it, writes into the temporary file.
    SilenceWatch() : m_savedStderr(dup(STDERR_FILENO)) {
        m_capture.open();
        std::fflush(stderr);
        dup2(m_capture.handle(), STDERR_FILENO);
        s_messages.clear();
        // A capture-free lambda converts to the plain function pointer Qt wants. That is why the
        // messages go to a static list rather than a member.
        m_oldHandler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { s_messages << text; });
    }
    // Restores standard error and the handler if heard() was never called.
    ~SilenceWatch() { restore(); }

    // Restoring comes first, so nothing written later lands in the capture. The file is then read
    // from the start, and Qt's messages are appended after its contents.
    QString heard() {
        restore();
        m_capture.seek(0);
        return QString::fromLocal8Bit(m_capture.readAll()) + s_messages.join(QLatin1Char('\n'));
    }

  private:
    void restore() {
        // The saved descriptor doubles as a flag, so the second call, from the destructor after
        // heard(), does nothing.
        if (m_savedStderr >= 0) {
            std::fflush(stderr);
            dup2(m_savedStderr, STDERR_FILENO);
            close(m_savedStderr);
            m_savedStderr = -1;
            qInstallMessageHandler(m_oldHandler);
        }
    }
    // Static because the installed handler cannot capture this; only one watch is meant to exist
    // at a time.
    static inline QStringList s_messages;
    QTemporaryFile m_capture;
    int m_savedStderr;
    QtMessageHandler m_oldHandler = nullptr;
};

}  // namespace

class Unit2Test : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every test. The main window is exposed before the form is made with it as owner,
    // so its position and native window already exist when the form reads them.
    void init() {
        m_main = std::make_unique<StandInMain>();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        m_form = std::make_unique<TForm2>(m_main.get());
    }
    void cleanup() {
        // The form goes first, so it never outlives the window it was built with as owner.
        m_form.reset();
        m_main.reset();
    }

    void createdHiddenAtTheLaidOutSizes() {
        TForm2& form = *m_form;
        // Constructing the form sets the global Form2 to it.
        QCOMPARE(Form2, &form);
        QVERIFY(!form.isVisible());
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form.size(), QSize(411, 97));
        QCOMPARE(form.Image1->objectName(), QStringLiteral("Image1"));
        // The picture control is one pixel wider and taller than the 411 × 97 window, so its last
        // row and column are cut off by the window edge.
        QCOMPARE(form.Image1->geometry(), QRect(0, 0, 412, 98));
        QCOMPARE(form.Label1->objectName(), QStringLiteral("Label1"));
        QCOMPARE(form.Label1->text(), QStringLiteral("author@velmora.example"));
        QCOMPARE(form.Label1->pos(), QPoint(143, 76));
        // The label is as large as its text needs.
        QCOMPARE(form.Label1->size(), form.Label1->sizeHint());
        QCOMPARE(form.Label1->font().family(), QStringLiteral("Arial"));
        QCOMPARE(form.Label1->font().pixelSize(), 9);
        QCOMPARE(form.Label1->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        QVERIFY(form.Label1->geometry().bottom() < 97);
    }

    // Most runs never open the window: its controls are made when it is first
    // shown or drawn, and are then the ones every later showing uses.
    void controlsAreMadeAtTheFirstShowing() {
        TForm2& form = *m_form;
        // Before any showing the form has no child widgets, yet it already has its laid-out size.
        QVERIFY(form.findChildren<QWidget*>().isEmpty());
        QCOMPARE(form.size(), QSize(411, 97));
        QWidget* shownImage = nullptr;
        QWidget* shownLabel = nullptr;
        // The callback runs while the form is shown modally. It closes the form through
        // Image1Click only once both controls were found and visible.
        const ModalRun run = showModalRunning(form, [&] {
            shownImage = form.findChild<QWidget*>(QStringLiteral("Image1"));
            shownLabel = form.findChild<QWidget*>(QStringLiteral("Label1"));
            if (shownImage && shownLabel && shownImage->isVisible() && shownLabel->isVisible()) {
                form.Image1Click();
            }
        });
        QVERIFY(run.ok());
        QVERIFY(shownImage != nullptr);
        // The controls found during the showing are the very objects the members point to.
        QCOMPARE(shownImage, static_cast<QWidget*>(form.Image1));
        QCOMPARE(shownLabel, static_cast<QWidget*>(form.Label1));
        // Exactly two children remain, so the showing added no second set.
        QCOMPARE(form.findChildren<QWidget*>().size(), 2);
    }

    void drawnHiddenHasItsControls() {
        TForm2& form = *m_form;
        // Grabbing renders the hidden form, which makes its controls without showing it.
        const QImage shot = form.grab().toImage();
        QCOMPARE(form.findChildren<QWidget*>().size(), 2);
        QVERIFY(form.findChild<QLabel*>(QStringLiteral("Label1")) != nullptr);
        int dark = 0;
        for (int y = 0; y < 97; ++y) {
            // Counts pixels with grey below 100 in the left 100 columns. More than 2000 of their
            // 9700 pixels shows the picture was decoded and drawn, not left as a blank box.
            for (int x = 0; x < 100; ++x) dark += qGray(shot.pixel(x, y)) < 100;
        }
        QVERIFY2(dark > 2000, "the bull is drawn");
    }

    void pictureDrawnUnscaledFromTheCornerOnWhite() {
        TForm2& form = *m_form;
        // Converting to RGB32 lets shot pixels compare directly with the reference, whatever
        // format grab returns.
        const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(411, 97));
        // Decodes the same embedded banner on its own to serve as the reference.
        velmora::ui::JpegPicture reference(velmora::ui::bannerJpeg());
        const QImage bitmap = reference.bitmap().convertToFormat(QImage::Format_RGB32);
        // The picture is one column narrower than the window, so column 410 must show the white
        // background.
        QCOMPARE(bitmap.size(), QSize(410, 97));

        const QRect label = form.Label1->geometry();
        int differing = 0;
        for (int y = 0; y < 97; ++y) {
            for (int x = 0; x < 410; ++x) {
                // Outside the label, every pixel must equal the bitmap exactly, which holds only
                // if it is drawn at (0, 0) without scaling or smoothing. The label is skipped
                // because its text covers the picture.
                if (!label.contains(x, y) && shot.pixel(x, y) != bitmap.pixel(x, y)) {
                    ++differing;
                }
            }
            QCOMPARE(shot.pixel(410, y), qRgb(255, 255, 255));
        }
        QCOMPARE(differing, 0);

        // The address lies on white: only grey text and white behind it.
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Equal channels of at least 100 allow the grey text (128) and its anti-aliased
                // edges on white. Anything darker or coloured would be picture showing through.
                QVERIFY2(c.red() == c.green() && c.green() == c.blue() && c.red() >= 100,
                         qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(c.name())));
            }
        }
    }

    void bannerShowsBullBearAndAPlainBand() {
        velmora::ui::JpegPicture picture(velmora::ui::bannerJpeg());
        const QImage bitmap = picture.bitmap().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!bitmap.isNull());
        const auto darkIn = [&](const QRect& area) {
            int dark = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    dark += qGray(bitmap.pixel(x, y)) < 100;
                }
            }
            return dark;
        };
        // Each rectangle is (left, top, width, height), so these are the 10 outermost columns on
        // each side.
        QVERIFY2(darkIn({0, 0, 10, 97}) > 0, "the bull reaches the left edge");
        QVERIFY2(darkIn({400, 0, 10, 97}) > 0, "the bear reaches the right edge");
        QVERIFY(darkIn({0, 0, 100, 97}) > 2000);
        QVERIFY(darkIn({310, 0, 100, 97}) > 2000);
        QVERIFY2(darkIn({120, 20, 170, 45}) > 500, "the name lies between them");
        // Rows 70 to 96 across columns 115 to 294 must be white. The address label starts at (143,
        // 76), inside this band, which is why the label test finds only grey on white there.
        for (int y = 70; y < 97; ++y) {
            for (int x = 115; x < 295; ++x) {
                QVERIFY2(qGray(bitmap.pixel(x, y)) >= 250, "the band below the name is white");
            }
        }
    }

    void embeddedBannerIsBaselineJfif() {
        const QByteArray jpeg = velmora::ui::bannerJpeg();
        const JpegMarkers markers = walkMarkers(jpeg);
        QVERIFY(markers.jfif);
        QCOMPARE(markers.densityUnits, 1);  // dots per inch
        QCOMPARE(markers.xDensity, 72);
        QCOMPARE(markers.yDensity, 72);
        QCOMPARE(markers.frameMarker, 0xC0);  // baseline sequential, Huffman
        QCOMPARE(markers.precision, 8);
        QCOMPARE(markers.width, 410);
        QCOMPARE(markers.height, 97);
        // Three components, each sampled 1 × 1: full-resolution colour.
        QCOMPARE(markers.samplingFactors, (QList<int>{0x11, 0x11, 0x11}));

        // The header reader the form uses must agree with the independent marker walk.
        const auto header = velmora::ui::readJpegHeader(jpeg);
        QVERIFY(header.has_value());
        QCOMPARE(header->width, 410);
        QCOMPARE(header->height, 97);
        QCOMPARE(header->components, 3);
        QVERIFY(header->colourSpace == velmora::ui::JpegColourSpace::YCbCr);
    }

    void decodedOnceAcrossPaintsAndShowings() {
        TForm2& form = *m_form;
        // qobject_cast yields null unless the control really is a PictureBox.
        auto* box = qobject_cast<velmora::ui::PictureBox*>(form.Image1);
        QVERIFY(box != nullptr);
        // The header is already read, but nothing is decoded before the first paint.
        QVERIFY(box->picture().header().has_value());
        QCOMPARE(box->picture().decodeCount(), 0);

        // Two showings of three repaints and grabs each still end with one decode, so the bitmap
        // is cached after the first paint and kept across showings.
        for (int showing = 0; showing < 2; ++showing) {
            const ModalRun run = showModalRunning(form, [&] {
                for (int paint = 0; paint < 3; ++paint) {
                    form.repaint();
                    box->grab();
                }
                form.Image1Click();
            });
            QVERIFY(run.ok());
        }
        QCOMPARE(box->picture().decodeCount(), 1);
        QVERIFY(!box->picture().bitmap().isNull());
    }

    void damagedDataLeavesWhite_data() {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<bool>("headerReadable");
        const QByteArray banner = velmora::ui::bannerJpeg();
        QByteArray lossless = banner;
        // Turns the baseline frame marker into the lossless one (SOF3), which the header reader
        // must reject.
        lossless.replace(QByteArray("\xFF\xC0", 2), QByteArray("\xFF\xC3", 2));
        QByteArray endInScan = banner;
        // Two bytes in the middle, inside the scan data since the header stays readable, are
        // overwritten with the end-of-image marker.
        endInScan.replace(banner.size() / 2, 2, QByteArray("\xFF\xD9", 2));

        QTest::newRow("truncated in the picture data") << banner.left(banner.size() / 2) << true;
        QTest::newRow("end marker inside the picture data") << endInScan << true;
        // 120 bytes end inside the header segments, so no header can be read.
        QTest::newRow("truncated inside the header") << banner.left(120) << false;
        QTest::newRow("random bytes") << randomBytes(4096, 7) << false;
        QTest::newRow("random bytes after a start marker")
            << QByteArray("\xFF\xD8", 2) + randomBytes(4096, 11) << false;
        QTest::newRow("lossless frame libjpeg cannot decode") << lossless << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    // The box covers a white window, so any non-white pixel means something was drawn from the
    // damaged data. The second paint checks that a failed decode still leaves white.
    void damagedDataLeavesWhite() {
        QFETCH(QByteArray, jpeg);
        QFETCH(bool, headerReadable);

        QWidget window;
        window.setFixedSize(411, 97);
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        window.setAutoFillBackground(true);
        // Owned by the window through the parent, so it is deleted with it.
        auto* box = new velmora::ui::PictureBox(jpeg, &window);
        box->setGeometry(0, 0, 412, 98);
        QCOMPARE(box->picture().header().has_value(), headerReadable);

        for (int paint = 0; paint < 2; ++paint) {
            const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            int coloured = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    coloured += shot.pixel(x, y) != qRgb(255, 255, 255);
                }
            }
            QCOMPARE(coloured, 0);
        }
        // No partial image is kept, and decodeCount ≤ 1 shows a failed decode is not retried on
        // every paint.
        QVERIFY(box->picture().bitmap().isNull());
        QVERIFY(box->picture().decodeCount() <= 1);
    }

    // The expected points match the owner's left + (width − 411) / 2 and top + (height − 97) / 2,
    // each truncated toward zero and then raised to 0 if negative.
    void placementRule_data() {
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("start place") << kMainStart << QPoint(280, 267);
        QTest::newRow("strip elsewhere gives L + 60, T + 1")
            << QRect(1000, 500, 532, 99) << QPoint(1060, 501);
        // 1000 + (100 − 411) / 2 = 1000 − 155.5, truncated to 845; 100 + (20 − 97) / 2 = 100 −
        // 38.5, truncated to 62.
        QTest::newRow("narrower owner truncates toward zero")
            << QRect(1000, 100, 100, 20) << QPoint(845, 62);
        // −61 + 60 = −1 is raised to 0; in the next row −60 + 60 is exactly 0.
        QTest::newRow("negative left set to 0") << QRect(-61, 266, 532, 99) << QPoint(0, 267);
        QTest::newRow("left of exactly 0 kept") << QRect(-60, 266, 532, 99) << QPoint(0, 267);
        QTest::newRow("negative top set to 0") << QRect(220, -2, 532, 99) << QPoint(280, 0);
    }
    void placementRule() {
        QFETCH(QRect, mainWindow);
        QFETCH(QPoint, expected);
        QCOMPARE(velmora::ui::ownerFormCentre(mainWindow, QSize(411, 97)), expected);
    }

    void placedAtFirstShowingAndKept_data() {
        QTest::addColumn<QPoint>("mainAt");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("main window at its start place") << QPoint(220, 266) << QPoint(280, 267);
        // −400 + 60 = −340, which is raised to 0.
        QTest::newRow("main window dragged far left") << QPoint(-400, 266) << QPoint(0, 267);
        QTest::newRow("main window dragged far up") << QPoint(220, -300) << QPoint(280, 0);
    }
    void placedAtFirstShowingAndKept() {
        QFETCH(QPoint, mainAt);
        QFETCH(QPoint, expected);
        TForm2& form = *m_form;
        m_main->move(mainAt);
        // The move takes effect through the platform, so the test waits until the frame reports
        // it.
        QTRY_COMPARE(m_main->frameGeometry().topLeft(), mainAt);

        QPoint first;
        QPoint second;
        QVERIFY(showModalRunning(form, [&] {
                    first = form.frameGeometry().topLeft();
                    form.Image1Click();
                }).ok());
        // The main window moves between showings, yet both showings must land at the first
        // position: the place is fixed at the first showing.
        m_main->move(700, 500);
        QTRY_COMPARE(m_main->frameGeometry().topLeft(), QPoint(700, 500));
        QVERIFY(showModalRunning(form, [&] {
                    second = form.frameGeometry().topLeft();
                    form.Image1Click();
                }).ok());
        QCOMPARE(first, expected);
        QCOMPARE(second, expected);
        QCOMPARE(form.size(), QSize(411, 97));
    }

    void mainWindowTakesNoInputWhileShown() {
        TForm2& form = *m_form;
        StandInMain& main = *m_main;
        // The main window is made active first, so the later check that activation returns to it
        // means something.
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        bool modal = false;
        bool active = false;
        int inputDuring = -1;
        const ModalRun run = showModalRunning(form, [&] {
            modal = QApplication::activeModalWidget() == &form && form.isVisible();
            active = QTest::qWaitForWindowActive(&form);
            const int before = main.input();
            // A left press, a right press with its context menu, a key and the menu key. Each
            // would raise the count if the main window received it.
            clickAt(main, {300, 50});
            clickAt(main, {300, 50}, Qt::RightButton);
            QTest::keyClick(main.windowHandle(), Qt::Key_5);
            QTest::keyClick(main.windowHandle(), Qt::Key_Menu);
            inputDuring = main.input() - before;
            // A click on the form closes it and ends the modal run.
            clickAt(form, {20, 20});
        });

        QVERIFY(run.ok());
        QVERIFY(modal);
        QVERIFY(active);
        QCOMPARE(inputDuring, 0);
        // The same result code every click-close in these tests expects.
        QCOMPARE(run.result, 2);
        QVERIFY(!form.isVisible());
        // Hiding the form leaves the global pointer on it.
        QCOMPARE(Form2, &form);
        QTRY_COMPARE(QApplication::activeWindow(), &main);

        // The same input reaches the main window once the About window is gone.
        const int before = main.input();
        clickAt(main, {300, 50});
        QTest::keyClick(main.windowHandle(), Qt::Key_5);
        // One mouse press and one key press; releases are not counted.
        QCOMPARE(main.input() - before, 2);
    }

    void clickClosesAndOnlyTheAddressOpensMail_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("opensMail");
        QTest::newRow("on the bull") << QPoint(30, 50) << false;
        QTest::newRow("on the name") << QPoint(205, 40) << false;
        // Column 410 lies beyond the picture, yet a click there still closes the window.
        QTest::newRow("white column at the right edge") << QPoint(410, 48) << false;
        QTest::newRow("bottom right corner") << QPoint(410, 96) << false;
        // One pixel left of the label's left edge at 143.
        QTest::newRow("just left of the address") << QPoint(142, 80) << false;
        // The null point is replaced at run time with the label's centre, because the label's size
        // comes from font metrics.
        QTest::newRow("on the address") << QPoint() << true;
    }
    void clickClosesAndOnlyTheAddressOpensMail() {
        QFETCH(QPoint, at);
        QFETCH(bool, opensMail);
        TForm2& form = *m_form;
        if (at.isNull()) {
            at = centreOf(form.Label1);
        }

        QStringList links;
        bool shownAtCall = false;
        // The recorder replaces the real opener, so no program starts. It notes whether the form
        // was still the visible modal window when the link arrived.
        form.setMailOpener([&](const QString& link) {
            links << link;
            shownAtCall = form.isVisible() && QApplication::activeModalWidget() == &form;
        });
        const ModalRun run = showModalRunning(form, [&] { clickAt(form, at); });

        QVERIFY(run.ok());
        QCOMPARE(run.result, 2);
        QVERIFY(!form.isVisible());
        // Every row closes the window, but only a click on the address hands over exactly one
        // link.
        QCOMPARE(links.size(), opensMail ? 1 : 0);
        if (opensMail) {
            QCOMPARE(links.front().toUtf8(), kExpectedLink);
            QVERIFY2(shownAtCall, "the link is handed over before the window closes");
        }
    }

    void contactTextsHaveTheirShape() {
        QCOMPARE(velmora::ui::mailLink().toUtf8(), kExpectedLink);
        // Lowercase letters, digits and dots before the domain. With the name pattern, this checks
        // the texts' shape without spelling out their values.
        static const QRegularExpression address(QStringLiteral("^[a-z0-9.]+@velmora\\.\\w+$"));
        // A capitalised word, a quoted nickname without spaces or quotes, and another capitalised
        // word.
        static const QRegularExpression name(
            QStringLiteral("^[A-Z][a-z]+ \"[^\"\\s]+\" [A-Z][a-z]+$"));
        QVERIFY(address.match(QLatin1String(velmora::ui::kContactAddress)).hasMatch());
        QVERIFY(name.match(QLatin1String(velmora::ui::kContactDisplayName)).hasMatch());
    }

    void desktopOpenerGetsTheLinkAsOneArgumentWithoutWaiting() {
        TForm2& form = *m_form;
        // A shell between us and the opener would split the link at its spaces and read
        // its angle brackets as redirections.
        FakeOpener opener(
            "printf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\"\n"
            "mv \"$0.tmp\" \"$0.args\"\n"
            "exec sleep 3\n");
        // The script writes its argument count and then each argument on its own line to a
        // temporary file, and renames it so the .args file appears complete at once. It then
        // sleeps 3 seconds, so a caller that waited would exceed the 2000 ms bound.
        QElapsedTimer clock;
        clock.start();
        // No recorder is set here, so the click goes to the opener found on PATH.
        form.Label1Click();
        QVERIFY2(clock.elapsed() < 2000, "the window does not wait for the mail program");

        QFile args(opener.file(QStringLiteral("xdg-open.args")));
        QTRY_VERIFY_WITH_TIMEOUT(args.exists(), 10000);
        QVERIFY(args.open(QIODevice::ReadOnly));
        // "1" first means the link arrived as exactly one argument, byte for byte.
        QCOMPARE(args.readAll(), "1\n" + kExpectedLink + "\n");
    }

    void failingOpenerIsSilent_data() {
        QTest::addColumn<QByteArray>("script");
        // An empty script leaves PATH with no opener, so starting it fails outright.
        QTest::newRow("no opener on the path") << QByteArray();
        QTest::newRow("opener that fails loudly")
            << QByteArray("echo 'no mail program' >&2\necho opened\ntouch \"$0.done\"\nexit 3\n");
    }
    void failingOpenerIsSilent() {
        QFETCH(QByteArray, script);
        TForm2& form = *m_form;
        // The opener is set up before the watch, so the watch is destroyed first and standard
        // error is back before PATH is restored.
        FakeOpener opener(script);
        SilenceWatch watch;
        // Clicking the address both closes the window and starts the opener.
        const ModalRun run = showModalRunning(form, [&] { clickAt(form, centreOf(form.Label1)); });
        if (!script.isEmpty()) {
            // The script's mark file shows it has run past its error line.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opener.file(QStringLiteral("xdg-open.done"))),
                                     10000);
        }
        // Silence is shown only by listening a while: a word the opener or Qt
        // says late, after the mark file or after a failed start, is heard here.
        QTest::qWait(100);
        // Both the opener's error line, if it inherited this process's standard error, and any Qt
        // warning about a failed start would appear here.
        QCOMPARE(watch.heard(), QString());
        QVERIFY(run.ok());
        QVERIFY(!form.isVisible());
    }

    void staysAboveTheMainWindow_data() {
        QTest::addColumn<bool>("mainOnTop");
        QTest::newRow("main window on top") << true;
        QTest::newRow("main window normal") << false;
    }
    void staysAboveTheMainWindow() {
        QFETCH(bool, mainOnTop);
        // The form is dropped before its owner is replaced, keeping the rule that the form never
        // outlives its owner.
        m_form.reset();
        m_main =
            std::make_unique<StandInMain>(mainOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags());
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        m_form = std::make_unique<TForm2>(m_main.get());
        TForm2& form = *m_form;

        // Starting from the opposite value makes the comparison fail if the callback never ran.
        bool onTop = !mainOnTop;
        QWindow* transientParent = nullptr;
        const ModalRun run = showModalRunning(form, [&] {
            onTop = form.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            transientParent = form.windowHandle()->transientParent();
            form.Image1Click();
        });
        QVERIFY(run.ok());
        QCOMPARE(onTop, mainOnTop);
        // The form's native window must be transient for the main window's.
        QCOMPARE(transientParent, m_main->windowHandle());
        // Showing the form must not change the main window's own flags.
        QCOMPARE(m_main->windowFlags().testFlag(Qt::WindowStaysOnTopHint), mainOnTop);
        QVERIFY(m_main->isVisible());
    }

  private:
    // Declared before the form, so at destruction the form also goes first, as in cleanup.
    std::unique_ptr<StandInMain> m_main;
    std::unique_ptr<TForm2> m_form;
};

VELMORA_WINDOW_TEST_MAIN(Unit2Test)
#include "Unit2Test.moc"
