#pragma once
// The main window as data: every control with its parent, kind, place, font
// and settings, in creation order. TForm1 is built from this one table, and
// it is plain C++, so that a front-end without Qt can be made from it too.

#include <concepts>
#include <span>

#include "ui/look/Look.h"

namespace velmora::ui {

enum class Kind { Bevel, Label, ArrowLabel, Image, GlyphButton, Panel, Edit, Button };

// The window's handler a click runs, by its name; the window binds each one,
// so the table knows nothing of the class built from it.
enum class Handler {
    None,
    ontop_buttonClick,
    close_buttonClick,
    minimize_buttonClick,
    switch_buttonClick,
    calc_buttonClick,
    longClick,
    shortClick,
    calc2_buttonClick,
    calc3_buttonClick,
    levels3_buttonClick,
};

// A point, a size and a rectangle in the window's pixels. Each turns into any
// type made from its numbers, QPoint, QSize and QRect among them.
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

struct ControlSpec {
    const char* name;
    const char* parent;
    Kind kind;
    Rect rect;
    const char* caption = "";  // UTF-8
    FontSpec font = {};
    BevelShape shape = BevelShape::Frame;
    BevelCut outer = BevelCut::Raised;
    BevelCut inner = BevelCut::None;
    Glyph glyph = Glyph::None;
    bool visible = true;
    int tabOrder = -1;
    Handler click = Handler::None;
    const char* accessibleName = nullptr;  // for a screen reader, where the caption says nothing
    const char* accessibleDescription = nullptr;  // what a result is; its name is what it shows
};

inline constexpr const char* kMainWindowName = "Form1";
// The size the controls are laid out in, and the strip's own size and place.
inline constexpr Size kLayoutSize{714, 410};
inline constexpr Size kWindowSize{532, 99};
inline constexpr Point kWindowPlace{220, 266};

std::span<const ControlSpec> mainWindowLayout();

}  // namespace velmora::ui
