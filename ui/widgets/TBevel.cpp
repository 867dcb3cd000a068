/*
 * Draws 1-pixel etched decorations through a DeviceGrid. drawBevelRect gives any rectangle a
 * raised or sunken rim inside other widgets' painting, and TBevel paints a fixed line pair or a
 * frame across its own size. Both put the shadow colour next to the highlight colour.
 */
#include "ui/widgets/TBevel.h"

#include <QPainter>

#include "ui/widgets/DevicePixels.h"

namespace velmora::ui {

void drawBevelRect(DeviceGrid& grid, const QRect& rect, BevelCut cut) {
    // None draws nothing, so the rectangle keeps whatever the caller filled it with.
    if (cut == BevelCut::None) return;
    const QColor top(cut == BevelCut::Raised ? kBtnHighlight : kBtnShadow);
    const QColor bottom(cut == BevelCut::Raised ? kBtnShadow : kBtnHighlight);
    // right() and bottom() are the last pixels inside the rectangle. A 4x4 rectangle at 0,0 gives
    // r = b = 3: the top colour takes row 0 at x 0..2 and column 0 at y 0..2, and the bottom
    // colour takes column 3 and row 3 whole.
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // The top-right and bottom-left corner pixels belong to the bottom colour.
    grid.fill(QRect(QPoint(l, t), QPoint(r - 1, t)), top);
    grid.fill(QRect(QPoint(l, t), QPoint(l, b - 1)), top);
    grid.fill(QRect(QPoint(r, t), QPoint(r, b)), bottom);
    grid.fill(QRect(QPoint(l, b), QPoint(r, b)), bottom);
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
    // Each line shape is two pixels thick: shadow first, then highlight beside it, inward from the
    // edge the shape names.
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
            // The highlight outline, one pixel right and down, is drawn first, and the shadow
            // outline at the origin is drawn over it. Wherever the two cross, the shadow wins.
            outline(1, 1, w - 1, h - 1, second);
            outline(0, 0, w - 2, h - 2, first);
            break;
        }
    }
}

}  // namespace velmora::ui
