#pragma once
// The look's fonts and colours as Qt's, so that the window's code only asks
// for them. makeFont({"Tahoma", 11, true}).pixelSize() == 11

#include <QFont>
#include <QPalette>
#include <QString>

#include "ui/look/Look.h"

namespace velmora::ui {

// Where Debian installs Tahoma (fonts-wine). Only the regular face is used:
// Wine's bold file has the regular's stroke weight and only a wider spacing,
// so a bold caption is bold only when Qt emboldens the regular face.
inline constexpr char kTahomaFile[] = "/usr/share/wine/fonts/tahoma.ttf";

// Registers Tahoma from its file and pins the faces the layout names to the
// ones Debian ships, whatever the desktop's fontconfig prefers: "MS Sans
// Serif" is DejaVu Sans, "Arial" Liberation Sans, and Tahoma, where its file
// is missing, DejaVu Sans too. Says whether the file was read.
// installFonts("/nonexistent/tahoma.ttf") == false
bool installFonts(const QString& tahomaFile);

// installFonts(kTahomaFile), once for the program: registering twice would
// only cost time.
void loadFontsOnce();

// anyText: the control takes any text, so missing glyphs may come from other
// faces; fixed captions skip that search.
QFont makeFont(const FontSpec& wanted, bool anyText = false);

// Every role of every colour group, so that nothing of the desktop's own
// palette, a dark one say, reaches the strip or its fields.
QPalette windowPalette();

}  // namespace velmora::ui
