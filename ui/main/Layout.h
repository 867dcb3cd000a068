#pragma once
// The main window as data: every control with its parent, kind, place, font
// and settings, in creation order, and what it does: the field it holds, what
// Return in it presses, whether it shows a result. TForm1's members and
// bindings and the page are made from this one table, and it is plain C++, so
// that a front-end without Qt can be made from it too.

#include <optional>
#include <span>
#include <string_view>

#include "calc/TradeCalculator.h"
#include "ui/look/Geometry.h"
#include "ui/look/Look.h"
#include "ui/roster/Handler.h"

namespace velmora::ui {

enum class Kind { Bevel, Label, ArrowLabel, Image, GlyphButton, Panel, Edit, Button };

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
    // The calculator's field the control holds; its control name is the row's name.
    std::optional<velmora::Field> field = std::nullopt;
    // What Return in an edit presses; none keeps the key and presses nothing.
    Handler enter = Handler::None;
    // A result: announced when it changes, copied from its menu and with Ctrl+C.
    bool result = false;
};

inline constexpr const char* kMainWindowName = "Form1";
// The size the controls are laid out in, and the strip's own size and place.
inline constexpr Size kLayoutSize{714, 410};
inline constexpr Size kWindowSize{532, 99};
inline constexpr Point kWindowPlace{220, 266};

std::span<const ControlSpec> mainWindowLayout();

// The row of a control by its name; null for any other name.
const ControlSpec* controlNamed(std::string_view name);

// The panel of the mode roster a control lies in, at any depth; "" for the
// title strip and the frame: modeOf("calc3_button") == "risk"
std::string_view modeOf(const ControlSpec& control);

}  // namespace velmora::ui
