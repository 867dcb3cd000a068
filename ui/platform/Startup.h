#pragma once
// What the program block needs before the application object exists.

namespace velmora::ui {

// Picks the windowing platform, unless the user chose a Qt platform: on a
// Wayland session with XWayland the X11 one, since placing and keeping the
// strip on top need X11's rules; without XWayland Wayland itself, after one
// line on standard error about what its compositor does not allow. Returns
// false, after one line on standard error, when there is no display to show
// the window on.
bool preparePlatform();

// The application's icon, drawn at the sizes a desktop asks for.
void setApplicationIcon();

}  // namespace velmora::ui
