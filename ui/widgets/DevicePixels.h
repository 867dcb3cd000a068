#pragma once
// Painting on whole device pixels. At a fractional scale a 1-pixel line of the
// layout covers one and a half device pixels and smears over two; the grid
// gives every layout pixel of a widget's edges a band of device pixels of one
// fixed width instead, so that the lines of a bevel stay crisp, equally thick
// and touching at any scale. At scale 1 it is the layout's own pixels.

#include <QPainter>
#include <QRect>
#include <QSize>

namespace velmora::ui {

class DeviceGrid {
  public:
    // Switches the painter to device coordinates until the grid is destroyed.
    DeviceGrid(QPainter& painter, QSize layoutSize);
    ~DeviceGrid();
    DeviceGrid(const DeviceGrid&) = delete;
    DeviceGrid& operator=(const DeviceGrid&) = delete;

    // The device pixels of layout columns left..right and rows top..bottom of
    // the widget: columns in the left half count from the left edge, those in
    // the right half from the second column from the right, and so on for rows.
    QRect cells(const QRect& layoutCells) const;
    void fill(const QRect& layoutCells, const QColor& color);
    // The device pixel nearest to a layout point of the widget.
    QPoint point(QPointF layout) const;

  private:
    int column(int x) const;
    int row(int y) const;

    QPainter& m_painter;
    QSize m_size;
    QTransform m_toDevice;
    // A line of the layout in device pixels: the whole part of the scale, at
    // least 1, so that two lines never need more room than the layout gives them.
    int m_line = 1;
    QPoint m_topLeft;  // device pixel of layout column 0, row 0
    QPoint m_nearEnd;  // device pixel of column width - 2, row height - 2
};

}  // namespace velmora::ui
