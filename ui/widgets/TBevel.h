#pragma once
// Etched lines and frames in the shadow and highlight colours.

#include <QRect>
#include <QWidget>

#include "ui/look/Look.h"

namespace velmora::ui {

class DeviceGrid;

// An etched decoration in the shadow and highlight colours; takes no input.
class TBevel : public QWidget {
    Q_OBJECT
  public:
    explicit TBevel(BevelShape shape, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    BevelShape m_shape;
};

// Draws a classic 3-D frame around the rectangle's outermost pixels.
void drawBevelRect(DeviceGrid& grid, const QRect& rect, BevelCut cut);

}  // namespace velmora::ui
