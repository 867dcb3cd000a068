/*
 * Paints a button-face panel with up to two bevel rims and a centred caption fitted to the space
 * inside them. It turns a left press followed by a release inside it into clicked(). Setters store
 * state and schedule a repaint. paintEvent draws the face and rims, then hands the inside to the
 * virtual paintContent, which subclasses replace to draw pictures. m_pressed ties a release to an
 * earlier press on this panel.
 */
#include "ui/widgets/TPanel.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include "ui/widgets/DevicePixels.h"
#include "ui/widgets/TBevel.h"
#include "ui/widgets/TButton.h"

namespace velmora::ui {

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoMousePropagation);
}

void TPanel::setCaption(const QString& caption) {
    // An unchanged caption skips the repaint.
    if (caption == m_caption) return;
    m_caption = caption;
    update();
}

void TPanel::setBevelOuter(BevelCut cut) {
    if (cut == m_outer) return;
    m_outer = cut;
    update();
    // A lowered glyph button reads as pressed (the pin as checked).
    QAccessible::State changed;
    // Both state bits are reported as changed on any change of the outer bevel, whether it is
    // raised or lowered.
    changed.checked = changed.pressed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TPanel::setBevelInner(BevelCut cut) {
    m_inner = cut;
    update();
}

void TPanel::setFontColor(const QColor& color) {
    m_fontColor = color;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kBtnFace));
    {
        DeviceGrid grid(painter, size());
        QRect frame = rect();
        drawBevelRect(grid, frame, m_outer);
        // The inner rim sits just inside the outer one; with no outer rim it takes the panel's own
        // edge.
        if (m_outer != BevelCut::None) frame.adjust(1, 1, -1, -1);
        drawBevelRect(grid, frame, m_inner);
    }
    paintContent(painter);
}

void TPanel::paintContent(QPainter& painter) {
    // A caption in the face colour cannot be seen: the blocks carry their names so.
    if (m_caption.isEmpty() || m_fontColor == QColor(kBtnFace)) return;
    // Each rim takes a pixel on either side, so a 20-pixel panel with both rims fits its caption
    // into 16 pixels.
    const int rims = (m_outer != BevelCut::None) + (m_inner != BevelCut::None);
    painter.setPen(m_fontColor);
    painter.setFont(fittedFont(font(), m_caption, width() - 2 * rims));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressed = true;
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The event is accepted even when no click follows, so the release is also kept from the
    // parent.
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    // Dragging off the panel before releasing cancels the click.
    if (rect().contains(event->position().toPoint())) emit clicked();
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Clearing the flag means the release after a double-click emits nothing.
    m_pressed = false;
    event->accept();
}

}  // namespace velmora::ui
