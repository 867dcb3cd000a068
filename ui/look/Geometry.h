#pragma once
// A point, a size and a rectangle in a window's pixels, as plain data. Each
// turns into any type made from its numbers, QPoint, QSize and QRect among them.

#include <concepts>

namespace velmora::ui {

struct Point {
    int x = 0;
    int y = 0;
    template <typename P>
    requires std::constructible_from<P, int, int>
    constexpr operator P() const { return P(x, y); }
};

struct Size {
    int width = 0;
    int height = 0;
    template <typename S>
    requires std::constructible_from<S, int, int>
    constexpr operator S() const { return S(width, height); }
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr Point topLeft() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    template <typename R>
    requires std::constructible_from<R, int, int, int, int>
    constexpr operator R() const { return R(x, y, width, height); }
};

}  // namespace velmora::ui
