#pragma once
// The main window's keys, one row each: the handler a key runs and the key,
// a letter with Ctrl, known by its Latin letter, by the Cyrillic letter on the
// same key of a Russian layout and by its keycode for layouts of another
// script, or a function key alone. The desktop's key handling, the menu's
// shortcuts and the page's key map read these rows.
// shortcutText(keyRow(Handler::close_buttonClick)) == "Ctrl+Q"

#include <string>

#include "ui/roster/Handler.h"

namespace velmora::ui {

// A letter key as a Latin and a Russian layout label it, and its keycode as
// X11 and Wayland deliver it (the evdev code plus 8).
struct LetterKey {
    char latin = 0;  // the capital, 'A' to 'Z'
    char32_t cyrillic = 0;
    unsigned xkbKeycode = 0;
};

struct KeyRow {
    Handler handler;
    LetterKey letter = {};  // pressed with Ctrl
    int function = 0;       // F1 to F12 with no modifier, where there is no letter
};

inline constexpr KeyRow kKeyRoster[] = {
    {Handler::switch_buttonClick, {'R', U'К', 27}},
    {Handler::ontop_buttonClick, {'T', U'Е', 28}},
    {Handler::minimize_buttonClick, {'M', U'Ь', 58}},
    {Handler::close_buttonClick, {'Q', U'Й', 24}},
    {Handler::N6Click, {'L', U'Д', 46}},
    {Handler::N4Click, {}, 1},
};

// Ctrl+C on a result copies the text it shows.
inline constexpr LetterKey kCopyKey = {'C', U'С', 54};

// The row of a handler's key; null for a handler no key runs.
constexpr const KeyRow* keyRow(Handler handler) {
    for (const KeyRow& row : kKeyRoster) {
        if (row.handler == handler) return &row;
    }
    return nullptr;
}

// The key as a menu shows it: "Ctrl+L", "F1"; "" for none.
inline std::string shortcutText(const KeyRow* row) {
    if (!row) return {};
    if (row->letter.latin) return std::string("Ctrl+") + row->letter.latin;
    return "F" + std::to_string(row->function);
}

}  // namespace velmora::ui
