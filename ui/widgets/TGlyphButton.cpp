/*
 * Paints the title strip's picture captions on a TPanel's face. Pin, bar and cross are drawn in
 * the panel's font colour at fixed pixel positions, and any other glyph falls back to the panel's
 * text caption.
 */
#include "ui/widgets/TGlyphButton.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/widgets/DevicePixels.h"

namespace velmora::ui {

TGlyphButton::TGlyphButton(Glyph glyph, QWidget* parent) : TPanel(parent), m_glyph(glyph) {}

void TGlyphButton::paintContent(QPainter& painter) {
    const QColor ink = fontColor();
    // Antialiasing is off so the rectangles' edges land on whole pixels; only the cross turns it
    // back on, for its diagonals.
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (m_glyph) {
        case Glyph::Pin: {
            // A push pin: round head, collar and needle, seen from the side.
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawRect(6, 3, 5, 5);
            painter.drawRect(4, 8, 9, 2);
            painter.fillRect(8, 10, 1, 4, ink);
            break;
        }
        case Glyph::Bar:
            painter.fillRect(4, 11, 9, 2, ink);
            break;
        case Glyph::Cross: {
            QPen pen(ink, 2);
            pen.setCapStyle(Qt::FlatCap);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(pen);
            // The two diagonals cross at 8.5, 8.5; flat caps end each stroke at its end points
            // instead of extending past them.
            painter.drawLine(QPointF(4.5, 4.5), QPointF(12.5, 12.5));
            painter.drawLine(QPointF(12.5, 4.5), QPointF(4.5, 12.5));
            break;
        }
        default:
            TPanel::paintContent(painter);
    }
}

}  // namespace velmora::ui
