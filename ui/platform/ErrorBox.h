#pragma once
// The error box: the application's title, a stop sign, the message as plain
// text and one OK button, modal over its owner until dismissed.

#include <string>

class QWidget;

namespace velmora::ui {

// message: the error's message as the core gives it, UTF-8; the box adds the
// closing full stop. stayOnTop: the owner stays on top, so must the box.
void showErrorBox(QWidget* owner, const std::string& message, bool stayOnTop);

}  // namespace velmora::ui
