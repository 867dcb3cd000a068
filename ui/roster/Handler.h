#pragma once
// The main window's handlers by name: what a click, a menu item, a key or a
// Return runs. Each front-end binds every name to its own code once, so the
// rosters that name them know nothing of either.
// handlerName(Handler::calc_buttonClick) == "calc_buttonClick"

#include <array>
#include <string_view>

namespace velmora::ui {

// Written once here: the enum, its names and each front-end's binding are
// made from this list.
#define VELMORA_WINDOW_HANDLERS(X) \
    X(ontop_buttonClick)           \
    X(close_buttonClick)           \
    X(minimize_buttonClick)        \
    X(switch_buttonClick)          \
    X(calc_buttonClick)            \
    X(longClick)                   \
    X(shortClick)                  \
    X(calc2_buttonClick)           \
    X(calc3_buttonClick)           \
    X(levels3_buttonClick)         \
    X(N6Click)                     \
    X(N4Click)

#define VELMORA_HANDLER_VALUE(name) name,
enum class Handler { None, VELMORA_WINDOW_HANDLERS(VELMORA_HANDLER_VALUE) };
#undef VELMORA_HANDLER_VALUE

#define VELMORA_HANDLER_NAME(name) #name,
inline constexpr std::array kHandlerNames = {"", VELMORA_WINDOW_HANDLERS(VELMORA_HANDLER_NAME)};
#undef VELMORA_HANDLER_NAME

// The handler's name; "" for none.
constexpr std::string_view handlerName(Handler handler) {
    return kHandlerNames[static_cast<std::size_t>(handler)];
}

}  // namespace velmora::ui
