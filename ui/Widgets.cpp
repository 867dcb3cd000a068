/*
 * Paints the window's classic-looking pieces: panels with up to two one-pixel bevels and a
 * caption, glyph buttons, etched lines, arrow markers and a scalable emblem. Bevels and etched
 * lines are filled through a DeviceGrid built on the widget's painter, while captions, glyphs,
 * arrows and the emblem use QPainter directly. TPanel::paintEvent fills the face, draws the
 * bevels, then calls the virtual paintContent, which TGlyphButton overrides to draw a picture
 * instead of text. A panel's clicked() comes from pairing a left press with a left release inside
 * it; the decorative widgets ignore the mouse.
 */
#include "ui/Widgets.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/DevicePixels.h"
#include "ui/FittedCaption.h"

namespace velmora::ui {

void drawBevelRect(DeviceGrid& grid, const QRect& rect, BevelCut cut) {
    if (cut == BevelCut::None) return;
    const QColor top(cut == BevelCut::Raised ? kBtnHighlight : kBtnShadow);
    const QColor bottom(cut == BevelCut::Raised ? kBtnShadow : kBtnHighlight);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // The top-right and bottom-left corner pixels belong to the bottom colour.
    grid.fill(QRect(QPoint(l, t), QPoint(r - 1, t)), top);
    grid.fill(QRect(QPoint(l, t), QPoint(l, b - 1)), top);
    grid.fill(QRect(QPoint(r, t), QPoint(r, b)), bottom);
    grid.fill(QRect(QPoint(l, b), QPoint(r, b)), bottom);
}

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Presses stop here instead of reaching the parent.
    setAttribute(Qt::WA_NoMousePropagation);
}

void TPanel::setCaption(const QString& caption) {
    // An unchanged caption skips the repaint.
    if (caption == m_caption) return;
    m_caption = caption;
    update();
}

void TPanel::setBevelOuter(BevelCut cut) {
    // Setting the same cut again sends no accessibility event.
    if (cut == m_outer) return;
    m_outer = cut;
    update();
    // A lowered glyph button reads as pressed (the pin as checked).
    QAccessible::State changed;
    changed.checked = changed.pressed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TPanel::setBevelInner(BevelCut cut) {
    // Unlike the outer bevel, this repaints and notifies nobody even when the value is unchanged.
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
        // The inner bevel sits one pixel inside the outer one; with no outer bevel it takes the
        // outermost pixels itself.
        if (m_outer != BevelCut::None) frame.adjust(1, 1, -1, -1);
        drawBevelRect(grid, frame, m_inner);
    }
    paintContent(painter);
}

void TPanel::paintContent(QPainter& painter) {
    // A caption in the face colour cannot be seen: the blocks carry their names so.
    if (m_caption.isEmpty() || m_fontColor == QColor(kBtnFace)) return;
    // Counts the drawn rims, 0 to 2: a panel 80 wide with both bevels gives the caption 76 pixels.
    const int rims = (m_outer != BevelCut::None) + (m_inner != BevelCut::None);
    painter.setPen(m_fontColor);
    painter.setFont(fittedFont(font(), m_caption, width() - 2 * rims));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressed = true;
    // Every button's press is accepted, but only a left one arms the click.
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release with no armed left press, such as after a double-click, emits nothing.
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint())) emit clicked();
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    m_pressed = false;
    event->accept();
}

TGlyphButton::TGlyphButton(Glyph glyph, QWidget* parent) : TPanel(parent), m_glyph(glyph) {}

void TGlyphButton::paintContent(QPainter& painter) {
    const QColor ink = fontColor();
    // The glyphs are filled on whole pixels, so smoothing stays off except for the cross.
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
            painter.drawLine(QPointF(4.5, 4.5), QPointF(12.5, 12.5));
            painter.drawLine(QPointF(12.5, 4.5), QPointF(4.5, 12.5));
            break;
        }
        // None and the arrow glyphs fall back to the panel's text caption.
        default:
            TPanel::paintContent(painter);
    }
}

TBevel::TBevel(BevelShape shape, QWidget* parent) : QWidget(parent), m_shape(shape) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DeviceGrid grid(painter, size());
    const QColor first(kBtnShadow);
    const QColor second(kBtnHighlight);
    const int w = width(), h = height();
    switch (m_shape) {
        case BevelShape::TopLine:
            grid.fill(QRect(0, 0, w, 1), first);
            grid.fill(QRect(0, 1, w, 1), second);
            break;
        case BevelShape::BottomLine:
            grid.fill(QRect(0, h - 2, w, 1), first);
            grid.fill(QRect(0, h - 1, w, 1), second);
            break;
        case BevelShape::LeftLine:
            grid.fill(QRect(0, 0, 1, h), first);
            grid.fill(QRect(1, 0, 1, h), second);
            break;
        case BevelShape::RightLine:
            grid.fill(QRect(w - 2, 0, 1, h), first);
            grid.fill(QRect(w - 1, 0, 1, h), second);
            break;
        case BevelShape::Frame: {
            const auto outline = [&](int l, int t, int r, int b, const QColor& c) {
                grid.fill(QRect(QPoint(l, t), QPoint(r, t)), c);
                grid.fill(QRect(QPoint(l, b), QPoint(r, b)), c);
                grid.fill(QRect(QPoint(l, t), QPoint(l, b)), c);
                grid.fill(QRect(QPoint(r, t), QPoint(r, b)), c);
            };
            // The highlight outline is drawn first, one pixel down and right; the shadow outline
            // then covers it where they overlap. For w = 10 the highlight survives only in column
            // 9, row 9 and the inner edges not covered by the shadow.
            outline(1, 1, w - 1, h - 1, second);
            outline(0, 0, w - 2, h - 2, first);
            break;
        }
    }
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Markup in the text is shown literally.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

TArrowLabel::TArrowLabel(Glyph glyph, const QColor& color, QWidget* parent)
    : QWidget(parent), m_glyph(glyph), m_color(color) {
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
    arrow.moveTo(w / 2, 2);
    arrow.lineTo(w - 1, 9);
    // The shaft spans 34% to 66% of the width; for width 17 that is about 5.8 to 11.2.
    arrow.lineTo(w * 0.66, 9);
    arrow.lineTo(w * 0.66, 15);
    arrow.lineTo(w * 0.34, 15);
    arrow.lineTo(w * 0.34, 9);
    arrow.lineTo(1, 9);
    arrow.closeSubpath();
    painter.drawPath(arrow);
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
