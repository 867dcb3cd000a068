#pragma once
// The long and short rows' markers.

#include <QColor>
#include <QWidget>

#include "ui/look/Look.h"

namespace velmora::ui {

// The row markers: a green upward arrow for the long rows, a red downward one
// for the short rows.
class TArrowLabel : public QWidget {
    Q_OBJECT
  public:
    TArrowLabel(Glyph glyph, const QColor& color, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Glyph m_glyph;
    QColor m_color;
};

}  // namespace velmora::ui
