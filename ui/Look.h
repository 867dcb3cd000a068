#pragma once
// The main window's fonts and colours, in one place, so that the window's
// code only asks for them. makeFont({"Tahoma", 11, true}).pixelSize() == 11

#include <QFont>
#include <QPalette>

#include "ui/Layout.h"

namespace velmora::ui {

// Tahoma comes from its own files, the other faces through fontconfig's
// substitutes; registering them twice would only cost time.
void loadFontsOnce();

// anyText: the control takes any text, so missing glyphs may come from other
// faces; fixed captions skip that search.
QFont makeFont(const FontSpec& wanted, bool anyText = false);

// The face, button and frame colours the strip is painted with.
QPalette windowPalette();

}  // namespace velmora::ui
