#pragma once
// The main window as data: every control with its parent, kind, place, font
// and settings, in creation order. TForm1 is built from this one table.

#include <QRect>
#include <span>

#include "ui/Widgets.h"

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
};

struct FontSpec {
    const char* face = nullptr;  // none: the parent's font
    int pixelSize = 0;           // character height without internal leading
    bool bold = false;
    QRgb color = kWindowText;
};

struct ControlSpec {
    const char* name;
    const char* parent;
    Kind kind;
    QRect rect;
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
// The application title: the taskbar entry and every error box's caption.
inline constexpr const char* kApplicationTitle = "Velmora";
inline constexpr QSize kLayoutSize(714, 410);
inline constexpr QSize kWindowSize(532, 99);
inline constexpr QPoint kWindowPlace(220, 266);
inline constexpr FontSpec kWindowFont = {"MS Sans Serif", 11, false, kWindowText};

std::span<const ControlSpec> mainWindowLayout();

}  // namespace velmora::ui
