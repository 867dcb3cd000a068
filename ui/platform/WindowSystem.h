#pragma once
// What the desktop the program runs on lets a window do.

#include <QString>

namespace velmora::ui {

enum class StayOnTopSupport { Works, NotOnWayland, NotByWindowManager };

// Asks the running platform: Wayland compositors never keep a client's window
// above others; under X11 the window manager must list _NET_WM_STATE_ABOVE.
// Other platforms (offscreen) have nothing to say and count as working.
StayOnTopSupport queryStayOnTop();

// The pin's advice where staying on top cannot work, empty where it can:
// stayOnTopAdvice(StayOnTopSupport::Works).isEmpty()
QString stayOnTopAdvice(StayOnTopSupport support);

}  // namespace velmora::ui
