// The strip at the screen scale it is run at (1, 1.5 and 2 in the suite), on
// grabbed device pixels: 1-pixel lines on whole device pixels, a crisp emblem
// and window icon, and results that are never shown cut.
#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QtTest>
#include <memory>
#include <vector>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/WindowTestMain.h"
#include "ui/main/Unit1.h"
#include "ui/platform/Startup.h"

using namespace velmora::ui;
using velmora::Field;

namespace {

// Grabs the widget at its device pixel ratio, so the image is measured in device pixels, not
// layout pixels. The conversion to RGB32 gives one 32-bit value per pixel that the walkers below
// can mask and compare.
QImage Shot(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// One stretch of a single colour met along a walk. The colour keeps only the RGB bits and the
// length counts device pixels.
struct Run {
    QRgb colour;
    int length;
};

// The colours met walking `count` device pixels from `from` by `step`, merged
// into runs of one colour.
std::vector<Run> RunsAlong(const QImage& image, QPoint from, QPoint step, int count) {
    std::vector<Run> runs;
    // The post-decrement stops the loop after exactly `count` pixels, with `p` moved by `step`
    // after each one. A count of zero or less gives no runs.
    for (QPoint p = from; count-- > 0; p += step) {
        // The alpha byte is masked off, so a run's colour compares with the button colours by its
        // RGB bits alone.
        const QRgb colour = image.pixel(p) & 0xFFFFFF;
        // Only the last run can grow. Pixels A A B A give the runs A×2, B×1, A×1, so a colour that
        // comes back after another starts a run of its own.
        if (!runs.empty() && runs.back().colour == colour) {
            ++runs.back().length;
        } else {
            runs.push_back({colour, 1});
        }
    }
    return runs;
}

QString Describe(const std::vector<Run>& runs) {
    QStringList parts;
    for (const Run& run : runs) {
        // Each run prints as six zero-padded hex digits, an x and its length, so a failing check
        // shows the whole walk it judged.
        parts << QStringLiteral("%1x%2").arg(run.colour, 6, 16, QChar('0')).arg(run.length);
    }
    return parts.join(' ');
}

// What a caption adds to its control: the box of every pixel that differs
// from the control drawn without it.
QRect InkBox(const QImage& with, const QImage& without) {
    // A default QRect is empty, and uniting it with each differing pixel's 1×1 rect grows it into
    // their bounding box. When no pixel differs it stays empty, which the callers test with
    // isEmpty.
    QRect box;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            // A grey-level difference of 8 or less is ignored. `without` is read at `with`'s
            // coordinates, so both images must be the same size.
            if (std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))) > 8) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

}  // namespace

// init opens a fresh window for every test and row, and cleanup closes it. `scale` is read from
// that window, and every layout coordinate below is multiplied by it to reach device pixels.
class HiDpiTest : public QObject {
    Q_OBJECT
    MainWindowFixture form;
    qreal scale = 1;

  private slots:
    void init() {
        QVERIFY(form.open());
        // The fractional ratio is kept, so a scale of 1.5 is not rounded.
        scale = form->devicePixelRatioF();
    }
    void cleanup() { form.close(); }

    void scaleIsTheOneAskedFor() {
        const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
        // With no QT_SCALE_FACTOR in the environment, the window must come out at a ratio of 1.
        QCOMPARE(scale, asked.isEmpty() ? 1.0 : asked.toDouble());
    }

    // Walking across a bevel from outside in, the shadow and the highlight
    // each cover whole device pixels, equally many, and nothing blends them.
    void linesLieOnWholeDevicePixels() {
        const QImage image = Shot(form.get());
        // Truncates rather than rounds. At scale 1.5, layout 5 gives int(7.5), which is 7 device
        // pixels.
        const auto dev = [&](qreal layout) { return int(layout * scale); };
        struct Case {
            const char* name;
            QPoint from;  // layout pixel, outside the lines
            QPoint step;  // towards the lines, in device pixels
            int count;    // device pixels walked
            std::vector<QRgb> lines;
        };
        const Case cases[] = {
            {"frame, top edge", {100, 0}, {0, 1}, dev(5), {kBtnShadow, kBtnHighlight}},
            {"frame, top edge by the pin", {478, 0}, {0, 1}, dev(5), {kBtnShadow, kBtnHighlight}},
            {"frame, left edge", {0, 60}, {1, 0}, dev(5), {kBtnShadow, kBtnHighlight}},
            {"frame, bottom edge", {300, 96}, {0, 1}, dev(3), {kBtnShadow, kBtnHighlight}},
            {"frame, right edge", {529, 60}, {1, 0}, dev(3), {kBtnShadow, kBtnHighlight}},
            // The profit display at 429..517, 65..85: lowered outer, raised inner.
            {"display, top edge", {470, 62}, {0, 1}, dev(6), {kBtnShadow, kBtnHighlight}},
            {"display, bottom edge", {470, 83}, {0, 1}, dev(5), {kBtnShadow, kBtnHighlight}},
            {"display, left edge", {426, 75}, {1, 0}, dev(6), {kBtnShadow, kBtnHighlight}},
            // The raised "+" button at 123..139, 5..21.
            {"glyph button, top edge", {126, 3}, {0, 1}, dev(4), {kBtnHighlight}},
            {"glyph button, right edge", {138, 16}, {1, 0}, dev(3), {kBtnShadow}},
        };
        int thickness = 0;
        for (const Case& c : cases) {
            // Only the start point is scaled. The step is already given in device pixels.
            const QPoint from(dev(c.from.x()), dev(c.from.y()));
            const std::vector<Run> runs = RunsAlong(image, from, c.step, c.count);
            const QString seen = QString::fromLatin1(c.name) + ": " + Describe(runs);
            std::vector<Run> lines;
            for (const Run& run : runs) {
                // Any colour other than the face, shadow or highlight means a line was blended
                // into its neighbours.
                QVERIFY2(run.colour == kBtnFace || run.colour == kBtnShadow ||
                             run.colour == kBtnHighlight,
                         qPrintable(seen));
                // Face runs are only the gaps around the lines, so they are dropped before the
                // lines are counted and checked in order.
                if (run.colour != kBtnFace) lines.push_back(run);
            }
            QVERIFY2(lines.size() == c.lines.size(), qPrintable(seen));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                QVERIFY2(lines[i].colour == c.lines[i], qPrintable(seen));
                // The first line met sets the thickness that every line of every case must then
                // match.
                if (thickness == 0) thickness = lines[i].length;
                QVERIFY2(lines[i].length == thickness, qPrintable(seen));
            }
            // The two lines of a bevel touch.
            if (lines.size() == 2) {
                // Face, shadow, highlight and face again make at most four runs. A gap of face
                // between the two lines would make a fifth.
                QVERIFY2(runs.size() <= 4, qPrintable(seen));
            }
        }
        // A 1-layout-pixel line may take from 1 up to `scale` device pixels. At scale 2 that is 1
        // or 2, and at 1.5 it can only be 1.
        QVERIFY(thickness >= 1 && thickness <= scale);
    }

    void emblemIsDrawnAtTheDeviceScale() {
        const QImage image = Shot(form.get());
        // The emblem lies at 6..21, 6..21 of the strip.
        const QRect box(int(6 * scale), int(6 * scale), int(16 * scale), int(16 * scale));
        QSet<QRgb> colours;
        QRect ink;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb colour = image.pixel(x, y) & 0xFFFFFF;
                colours.insert(colour);
                // Bounding box of every non-face pixel. It must span at least 11×13 layout pixels
                // scaled, so an emblem drawn too small fails.
                if (colour != kBtnFace) ink |= QRect(x, y, 1, 1);
            }
        }
        // Two candles of two colours each on the face: a scaled picture blends them.
        QVERIFY2(colours.size() <= 5, qPrintable(QString::number(colours.size())));
        QVERIFY2(ink.width() >= 11 * scale && ink.height() >= 13 * scale,
                 qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));
    }

    void windowIconIsCrispAtTheDeviceScale() {
        setApplicationIcon();
        // Asking for 16×16 at the device ratio returns a pixmap sized in device pixels, which the
        // next line checks: 24 pixels wide at 1.5.
        const QImage icon = QApplication::windowIcon()
                                .pixmap(QSize(16, 16), scale)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.width(), qRound(16 * scale));
        QSet<QRgb> colours;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const int alpha = qAlpha(icon.pixel(x, y));
                // Every pixel must be fully transparent or fully opaque. A partial alpha comes
                // from a scaled, smoothed edge.
                QVERIFY2(alpha == 0 || alpha == 255, "a blended edge");
                if (alpha == 255) colours.insert(icon.pixel(x, y));
            }
        }
        // Blending would add in-between shades beyond these few opaque colours.
        QVERIFY(colours.size() <= 4);
    }

    void longestResultsAreShownWhole_data() {
        // Each row's text is set on all five results in turn.
        QTest::addColumn<QString>("text");
        QTest::newRow("the most negative whole amount") << QStringLiteral("-922337203685478");
        QTest::newRow("fifteen digits with four decimals") << QStringLiteral("92233720368,5478");
        QTest::newRow("negative, with four decimals") << QStringLiteral("-92233720368,5478");
        QTest::newRow("the long level of 123481482,95") << QStringLiteral("123728693,1261");
    }
    void longestResultsAreShownWhole() {
        QFETCH(QString, text);
        const std::pair<Field, QWidget*> results[] = {{Field::long_, form->long_},
                                                      {Field::short_, form->short_},
                                                      {Field::my_profit, form->my_profit},
                                                      {Field::target_long2, form->target_long2},
                                                      {Field::target_short2, form->target_short2}};
        for (const auto& [field, control] : results) {
            // The control is first drawn with empty text, giving the bare image that InkBox
            // subtracts.
            form->setText(field, std::string());
            const QImage bare = Shot(control);
            form->setText(field, text.toStdString());
            QCOMPARE(QString::fromStdString(form->text(field)), text);
            // The accessible name must follow the text the control shows.
            QCOMPARE(control->accessibleName(), text);
            const QRect ink = InkBox(Shot(control), bare);
            // Inside the control's inner edge: its two rims of 1 layout pixel.
            const int rim = int(2 * scale);
            const QRect inner = QRect(QPoint(0, 0), bare.size()).adjusted(rim, rim, -rim, -rim);
            QVERIFY2(!ink.isEmpty() && inner.contains(ink),
                     qPrintable(QStringLiteral("%1: ink %2,%3 %4x%5 in %6x%7")
                                    .arg(control->objectName())
                                    .arg(ink.x())
                                    .arg(ink.y())
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(bare.width())
                                    .arg(bare.height())));
        }
    }

    void aShortResultKeepsTheLayoutSize() {
        // Drawn alone in the display's own font, the text's ink is as wide as in the display.
        const QString text = QStringLiteral("7,998");
        form->setText(Field::my_profit, std::string());
        const QImage bare = Shot(form->my_profit);
        form->setText(Field::my_profit, text.toStdString());
        const QRect shown = InkBox(Shot(form->my_profit), bare);

        // The image shares the display's pixel ratio, so the text is rasterised at the same device
        // size as in the display.
        QImage alone(bare.size(), QImage::Format_RGB32);
        alone.setDevicePixelRatio(scale);
        alone.fill(Qt::white);
        // Copied before anything is painted, so `blank` stays plain white and InkBox keeps only
        // the text's own pixels.
        QImage blank = alone;
        {
            // The painter lives in its own block, so painting has ended before `alone` is read.
            QPainter painter(&alone);
            painter.setFont(form->my_profit->font());
            painter.setPen(Qt::black);
            painter.drawText(QRect(QPoint(0, 0), form->my_profit->size()), Qt::AlignCenter, text);
        }
        QCOMPARE(shown.width(), InkBox(alone, blank).width());
    }

    void theLongLevelOfTheWorkedExampleFitsItsButton() {
        form->price->setText(QStringLiteral("123481482.95"));
        form->vol->setText(QStringLiteral("1"));
        const QImage bare = Shot(form->long_);
        // Calls the click handler directly, so only the computed text and how it is drawn are
        // under test.
        form->calc_buttonClick();
        QCOMPARE(form->long_->text(), QStringLiteral("123728693.1261"));
        const QRect ink = InkBox(Shot(form->long_), bare);
        const int rim = int(2 * scale);
        // The same rim of 2 layout pixels as in the longest-results check.
        QVERIFY(QRect(QPoint(0, 0), bare.size()).adjusted(rim, rim, -rim, -rim).contains(ink));
    }
};

VELMORA_WINDOW_TEST_MAIN(HiDpiTest)
#include "HiDpiTest.moc"
