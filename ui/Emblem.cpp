/*
 * Draws the emblem in a label that lets mouse events pass through. Each paint maps the 16-unit
 * square onto device pixels and redraws the cached pixmap only when that side changes.
 */
#include "ui/Emblem.h"

#include <QPainter>

#include "ui/DevicePixels.h"
#include "ui/Widgets.h"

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

}  // namespace velmora::ui
