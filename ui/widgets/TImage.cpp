#include "ui/widgets/TImage.h"

#include <QPainter>
#include <algorithm>

#include "ui/look/Look.h"
#include "ui/widgets/DevicePixels.h"

namespace velmora::ui {

namespace {
constexpr int kEmblemSide = 16;
}

TImage::TImage(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DeviceGrid grid(painter, size());
    const QPoint origin = grid.point({0, 0});
    const int side = grid.point({kEmblemSide, kEmblemSide}).x() - origin.x();
    if (m_picture.width() != side) m_picture = drawEmblem(side);
    painter.drawPixmap(origin, m_picture);
}

QPixmap drawEmblem(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Drawn on a 16-pixel grid; every edge is put on a whole pixel of the
    // picture's own size, so that it stays crisp at any size.
    const auto edge = [size](int at16) { return (at16 * size + 8) / 16; };
    const auto candle = [&](int left, int top, int width, int height, QRgb colour) {
        const int l = edge(left), t = edge(top);
        painter.fillRect(
            QRect(l, t, std::max(1, edge(left + width) - l), std::max(1, edge(top + height) - t)),
            QColor(colour));
    };
    // A rising green candle and a falling red one, each with its wick.
    candle(4, 1, 1, 14, 0x1B5E20);
    candle(2, 4, 5, 8, kGreen);
    candle(11, 2, 1, 13, 0x8B0000);
    candle(9, 5, 5, 7, kRed);
    return pixmap;
}

}  // namespace velmora::ui
