#pragma once
// The window's modes, one row each: the panel of the control table that holds
// it, what switch_button shows in it, the handler that shows it and where that
// puts the focus, and how "+" reaches it. The keys and the menu reach a mode through its handler's
// rows. Both front-ends switch by these rows: one mode panel shown, the others hidden.

#include <string_view>

#include "ui/roster/Handler.h"

namespace velmora::ui {

enum class PlusRole {
    Home,  // shown at start, switch_button raised; "+" in any other mode comes back here
    Next,  // where "+" in the home mode goes
    None,  // reached by its handler only
};

struct ModeRow {
    std::string_view panel;
    std::string_view switchCaption;  // switch_button's caption while the mode is shown
    Handler show;
    PlusRole plus;
    std::string_view focus = {};  // the control its handler focuses; none leaves the focus on none
};

inline constexpr ModeRow kModeRoster[] = {
    {"direct", "+", Handler::switch_buttonClick, PlusRole::Home},
    {"reverse", "-", Handler::switch_buttonClick, PlusRole::Next},
    {"risk", "-", Handler::N6Click, PlusRole::None, "price3"},
};

// The mode of a "+" role; every roster has one home and one next.
constexpr const ModeRow& modeRow(PlusRole plus) {
    for (const ModeRow& row : kModeRoster) {
        if (row.plus == plus) return row;
    }
    return kModeRoster[0];
}

}  // namespace velmora::ui
