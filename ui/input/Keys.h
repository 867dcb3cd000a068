#pragma once
// The keyboard way through the windows: the shortcuts of the glyph buttons
// and the menu items (the key roster's rows), Enter in the fields and on the
// buttons, Ctrl+C on a level. How a key is told lives here; the window says
// what it reaches.

#include <QKeySequence>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/roster/Handler.h"

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace velmora::ui {

// The handler of the key roster a key asks for, by the Latin letter, by the
// Cyrillic letter on the same key of a Russian layout, or by the physical key
// on a layout of another script: windowCommandFor(Ctrl+К) == Handler::switch_buttonClick.
std::optional<Handler> windowCommandFor(const QKeyEvent& key);

// The shortcut a menu item shows: shortcutOf(Handler::close_buttonClick) == Ctrl+Q;
// none for a handler without a key.
QKeySequence shortcutOf(Handler handler);

// Return or Enter, the keypad's included, with no other modifier.
bool isEnterKey(const QKeyEvent& key);

// Ctrl+C (Ctrl+С on a Russian layout) or the platform's other copy keys.
bool isCopyKey(const QKeyEvent& key);

// Escape, Return, Enter or Space: they close the About window as a click does.
bool closesAbout(const QKeyEvent& key);

// What the main window's keys reach, filled in once by the window.
struct KeyBindings {
    // Runs a handler of the key roster.
    std::function<void(Handler)> command;
    // What Return or Enter in a field presses; an empty press does nothing
    // but keeps the key from going further.
    std::vector<std::pair<const QWidget*, std::function<void()>>> enterPresses;
    // The text buttons, which Return, Enter and Space press.
    std::vector<QAbstractButton*> buttons;
    // The controls Ctrl+C copies from, with the text each shows.
    std::vector<const QWidget*> copyable;
    std::function<QString(const QWidget*)> shownText;
};

// A key pressed on a control of the main window, or on the window itself when
// nothing has the focus. True when it was one of the window's keys and used.
bool handleKey(const KeyBindings& bindings, QWidget* target, const QKeyEvent& key);

}  // namespace velmora::ui
