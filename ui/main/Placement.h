#pragma once
// Where a window opens: its own place, unless the screen there cannot show
// all of it.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace velmora::ui {

// The top-left corner after the least move that brings `window` wholly inside
// `area`; a window larger than the area keeps its top-left corner inside.
// fitInside({220, 266, 532, 99}, {0, 0, 640, 400}) == QPoint(108, 266)
QPoint fitInside(const QRect& window, const QRect& area);

// `place` fitted into the available area (without panels and docks) of the
// screen that holds it, or of the primary screen when none does.
QPoint placeOnScreen(QPoint place, QSize size);

}  // namespace velmora::ui
