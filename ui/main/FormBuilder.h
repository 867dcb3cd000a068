#pragma once
// Makes the main window's controls from its control table: each control of
// its kind, in its place and font, under its parent, with its click bound
// and the tab order the table gives.

#include <functional>
#include <map>
#include <span>
#include <string_view>

#include "ui/main/Layout.h"

class QWidget;

namespace velmora::ui {

using ControlMap = std::map<std::string_view, QWidget*>;

// window: the parent the table calls kMainWindowName. click runs a control's
// handler when it is clicked. Returns every control by its name, the window's
// own among them.
ControlMap buildControls(QWidget* window, std::span<const ControlSpec> layout,
                         const std::function<void(Handler)>& click);

}  // namespace velmora::ui
