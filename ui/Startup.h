#pragma once
// What the program block needs before the application object exists.

namespace velmora::ui {

// Picks the windowing platform: on a Wayland session, unless the user chose a
// Qt platform, the X11 one through XWayland, since placing, dragging and
// keeping the strip on top need X11's rules. Returns false, after one line on
// standard error, when there is no display to show the window on.
bool preparePlatform();

// The application's icon, drawn at the sizes a desktop asks for.
void setApplicationIcon();

}  // namespace velmora::ui
