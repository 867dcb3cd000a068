#include "ui/main/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace velmora::ui {

QPoint fitInside(const QRect& window, const QRect& area) {
    // The far edge first, so that a window too large for the area ends at its near edge.
    const auto axis = [](int at, int length, int from, int span) {
        return std::max(std::min(at, from + span - length), from);
    };
    return {axis(window.left(), window.width(), area.left(), area.width()),
            axis(window.top(), window.height(), area.top(), area.height())};
}

QPoint placeOnScreen(QPoint place, QSize size) {
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return place;
    return fitInside(QRect(place, size), screen->availableGeometry());
}

}  // namespace velmora::ui
