// The About window's picture costs: the banner's first decode (what its first
// paint pays once), and a whole repaint of the window after that. Runs on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>

#include "ui/about/JpegPicture.h"
#include "ui/about/Unit2.h"

using velmora::ui::TForm2;

namespace {

void BannerHeader(benchmark::State& state) {
    const QByteArray jpeg = velmora::ui::bannerJpeg();
    for (auto _ : state) benchmark::DoNotOptimize(velmora::ui::readJpegHeader(jpeg));
}
BENCHMARK(BannerHeader);

// A fresh picture per iteration: each one pays its first, and only, decode.
void BannerFirstDecode(benchmark::State& state) {
    const QByteArray jpeg = velmora::ui::bannerJpeg();
    for (auto _ : state) {
        velmora::ui::JpegPicture picture(jpeg);
        benchmark::DoNotOptimize(picture.bitmap().constBits());
    }
}
BENCHMARK(BannerFirstDecode)->Unit(benchmark::kMicrosecond);

// What a first paint would cost if the bitmap were made per paint instead of kept.
void BannerDrawOnly(benchmark::State& state) {
    velmora::ui::JpegPicture picture(velmora::ui::bannerJpeg());
    QImage target(411, 97, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), picture.bitmap());
    }
}
BENCHMARK(BannerDrawOnly)->Unit(benchmark::kMicrosecond);

// Counts the paints that reach a widget, so that a repaint the platform skipped
// cannot pass for a fast one.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The window shown and painted once (the decode), then painted again whole and at once.
void AboutRepaint(benchmark::State& state) {
    QWidget owner;
    owner.setGeometry(220, 266, 532, 99);
    TForm2 about(&owner);
    about.show();
    QCoreApplication::processEvents();
    about.repaint();
    PaintCounter counter;
    about.Image1->installEventFilter(&counter);
    for (auto _ : state) about.repaint();
    if (counter.paints < state.iterations()) state.SkipWithError("the banner was not repainted");
    about.hide();
}
BENCHMARK(AboutRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
