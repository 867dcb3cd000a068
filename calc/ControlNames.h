#pragma once
// The names the window's controls go by, for what the handlers read and write
// and for the buttons that run them: the rosters a front-end binds its own
// controls by. ControlName(Field::long_) == "long"; FieldNamed("vol2") == Field::vol2

#include <array>
#include <optional>
#include <string_view>

#include "calc/TradeCalculator.h"

namespace velmora {

// The field's control name; every field has one.
std::string_view ControlName(Field field);

// The field of that control name; none for any other name.
std::optional<Field> FieldNamed(std::string_view name);

// A button whose click runs one of the calculator's handlers.
struct ButtonHandler {
    std::string_view name;
    void (TradeCalculator::*click)(TradeFields&);
};

inline constexpr std::array<ButtonHandler, 5> kButtonHandlers = {{
    {"calc_button", &TradeCalculator::calc_buttonClick},
    {"long", &TradeCalculator::longClick},
    {"short", &TradeCalculator::shortClick},
    {"calc2_button", &TradeCalculator::calc2_buttonClick},
    {"calc3_button", &TradeCalculator::calc3_buttonClick},
}};

// The handler of that button; null for any other name.
const ButtonHandler* ButtonNamed(std::string_view name);

}  // namespace velmora
