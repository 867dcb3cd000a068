#pragma once
// How the windows look, as plain data: the classic system colours the strip
// is painted in, the font a control asks for, and the shapes of the bevels
// and glyphs. No Qt here, so that a front-end without Qt reads the same look;
// the widgets turn it into Qt's fonts and colours.

#include <cstdint>

namespace velmora::ui {

// 0xRRGGBB, the layout of Qt's QRgb without its alpha.
using Rgb = std::uint32_t;

// The classic system colours, fixed so that every desktop draws the same strip.
inline constexpr Rgb kBtnFace = 0xF0F0F0;
inline constexpr Rgb kBtnShadow = 0xA0A0A0;
inline constexpr Rgb kBtnHighlight = 0xFFFFFF;
inline constexpr Rgb kWindowText = 0x000000;
inline constexpr Rgb kRed = 0xFF0000;
inline constexpr Rgb kGreen = 0x008000;
// The rest of the classic system colours the strip's own palette is made of.
inline constexpr Rgb kWindow = 0xFFFFFF;
inline constexpr Rgb kHighlight = 0x0078D7;
inline constexpr Rgb kHighlightText = 0xFFFFFF;
inline constexpr Rgb kGrayText = 0x6D6D6D;
inline constexpr Rgb k3DLight = 0xE3E3E3;
inline constexpr Rgb k3DDkShadow = 0x696969;
inline constexpr Rgb kInfoBk = 0xFFFFE1;
inline constexpr Rgb kHotLight = 0x0066CC;

struct FontSpec {
    const char* face = nullptr;  // none: the parent's font
    int pixelSize = 0;           // character height without internal leading
    bool bold = false;
    Rgb color = kWindowText;
};

// The font of the main window, which every control without a face of its own keeps.
inline constexpr FontSpec kWindowFont = {"MS Sans Serif", 11, false, kWindowText};

enum class BevelCut { None, Raised, Lowered };
enum class BevelShape { TopLine, BottomLine, LeftLine, RightLine, Frame };
// Pictures for the symbol-font glyphs this desktop lacks, each keeping its role.
enum class Glyph { None, Pin, Bar, Cross, UpArrow, DownArrow };

}  // namespace velmora::ui
