/*
 * Paints a filled arrow marker, a triangular head over a stem scaled to the widget's width, in the
 * constructor's colour, and flips it for the downward glyph.
 */
#include "ui/widgets/TArrowLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/widgets/DevicePixels.h"

namespace velmora::ui {

TArrowLabel::TArrowLabel(Glyph glyph, const QColor& color, QWidget* parent)
    : QWidget(parent), m_glyph(glyph), m_color(color) {
    // Presses pass through the marker to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TArrowLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // The downward arrow is the upward one mirrored top to bottom.
    if (m_glyph == Glyph::DownArrow) painter.setTransform(QTransform(1, 0, 0, -1, 0, 17));
    const qreal w = width();
    QPainterPath arrow;
    // With width 18 the head spans x 1 to 17 between y 2 and 9, and the stem spans x 6.12 to 11.88
    // down to y 15. Mirrored by y' = 17 - y, the tip lands at y 15 and the stem ends at y 2.
    arrow.moveTo(w / 2, 2);
    arrow.lineTo(w - 1, 9);
    arrow.lineTo(w * 0.66, 9);
    arrow.lineTo(w * 0.66, 15);
    arrow.lineTo(w * 0.34, 15);
    arrow.lineTo(w * 0.34, 9);
    arrow.lineTo(1, 9);
    arrow.closeSubpath();
    painter.drawPath(arrow);
}

}  // namespace velmora::ui
