#pragma once
// The application's title: the taskbar entry, the windows' titles and every
// error box's caption.

namespace velmora::ui {

inline constexpr const char* kApplicationTitle = "Velmora";

}  // namespace velmora::ui
