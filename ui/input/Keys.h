#pragma once
// The keyboard way through the windows: the shortcuts of the glyph buttons
// and the menu items, Enter in the fields and on the buttons, Ctrl+C on a
// level. What the keys mean lives here; the window says what they reach.

#include <QKeySequence>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace velmora::ui {

enum class WindowCommand { SwitchMode, StayOnTop, Minimise, Exit, About, PositionSize };

// The window command a key asks for, by the Latin letter, by the Cyrillic
// letter on the same key of a Russian layout, or by the physical key on a
// layout of another script: windowCommandFor(Ctrl+К) == WindowCommand::SwitchMode.
std::optional<WindowCommand> windowCommandFor(const QKeyEvent& key);

// The shortcut a menu item shows: shortcutOf(WindowCommand::Exit) == Ctrl+Q.
QKeySequence shortcutOf(WindowCommand command);

// Return or Enter, the keypad's included, with no other modifier.
bool isEnterKey(const QKeyEvent& key);

// Ctrl+C (Ctrl+С on a Russian layout) or the platform's other copy keys.
bool isCopyKey(const QKeyEvent& key);

// Escape, Return, Enter or Space: they close the About window as a click does.
bool closesAbout(const QKeyEvent& key);

// What the main window's keys reach, filled in once by the window.
struct KeyBindings {
    std::map<WindowCommand, std::function<void()>> commands;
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
