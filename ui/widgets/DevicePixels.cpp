/*
 * Maps a widget's layout pixels onto bands of device pixels and paints them with antialiasing off.
 * The constructor reads the painter's device transform and fixes the line width and two anchor
 * pixels. It then sets a world transform that cancels the device transform, so the painter takes
 * device pixels until the destructor restores it. cells() and fill() take rectangles of layout
 * cells, and point() takes one layout point.
 */
#include "ui/widgets/DevicePixels.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui {
namespace {

QPoint roundHalfUp(QPointF p) {
    // floor(v + 0.5) rounds halves upward: 2.5 gives 3 and -0.5 gives 0.
    return {int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5))};
}

}  // namespace

DeviceGrid::DeviceGrid(QPainter& painter, QSize layoutSize)
    : m_painter(painter), m_size(layoutSize), m_toDevice(painter.deviceTransform()) {
    // The larger of the two axis scales sets the line width.
    const qreal scale = std::max(m_toDevice.m11(), m_toDevice.m22());
    // A hair under the whole scale still counts as it: 2 may arrive as 1.9999999.
    m_line = std::max(1, int(std::floor(scale + 1e-6)));
    m_topLeft = roundHalfUp(m_toDevice.map(QPointF(0, 0)));
    m_nearEnd = roundHalfUp(m_toDevice.map(QPointF(m_size.width() - 2, m_size.height() - 2)));
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setWorldTransform(m_toDevice.inverted() * m_painter.worldTransform());
}

DeviceGrid::~DeviceGrid() {
    m_painter.restore();
}

int DeviceGrid::column(int x) const {
    if (2 * x < m_size.width()) return m_topLeft.x() + x * m_line;
    // The right half counts from m_nearEnd: at scale 1.5 with origin 0 and width 100, the line is
    // 1, column 98 maps to 147 and column 99 to 148.
    return m_nearEnd.x() + (x - (m_size.width() - 2)) * m_line;
}

int DeviceGrid::row(int y) const {
    if (2 * y < m_size.height()) return m_topLeft.y() + y * m_line;
    return m_nearEnd.y() + (y - (m_size.height() - 2)) * m_line;
}

QRect DeviceGrid::cells(const QRect& layoutCells) const {
    const int left = column(layoutCells.left());
    const int top = row(layoutCells.top());
    // The size reaches the end of the last band: cells 0..1 at a line of 2 give 4 device pixels.
    return {left, top, column(layoutCells.right()) + m_line - left,
            row(layoutCells.bottom()) + m_line - top};
}

void DeviceGrid::fill(const QRect& layoutCells, const QColor& color) {
    m_painter.fillRect(cells(layoutCells), color);
}

QPoint DeviceGrid::point(QPointF layout) const {
    return roundHalfUp(m_toDevice.map(layout));
}

}  // namespace velmora::ui
