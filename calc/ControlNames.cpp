/*
 * Maps each field to its control name with a switch, finds a field by name by walking Field values
 * from 0 until a name comes back empty, and finds a button by a linear scan of kButtonHandlers.
 * FieldNamed depends on ControlName's empty result for the first value past the last case.
 */
#include "calc/ControlNames.h"

namespace velmora {

std::string_view ControlName(Field field) {
    // No default: -Wswitch names a field added without its row here.
    switch (field) {
        case Field::price:
            return "price";
        case Field::vol:
            return "vol";
        case Field::my_target:
            return "my_target";
        case Field::my_profit:
            return "my_profit";
        // "long" is also a button's name in kButtonHandlers; fields and buttons are looked up
        // separately, so the two rosters may share a name.
        case Field::long_:
            return "long";
        case Field::short_:
            return "short";
        case Field::price2:
            return "price2";
        case Field::vol2:
            return "vol2";
        case Field::my_profit2:
            return "my_profit2";
        case Field::target_long2:
            return "target_long2";
        case Field::target_short2:
            return "target_short2";
        case Field::price3:
            return "price3";
        case Field::stop3:
            return "stop3";
        case Field::risk3:
            return "risk3";
        case Field::lot3:
            return "lot3";
        case Field::volume3:
            return "volume3";
        case Field::loss3:
            return "loss3";
        case Field::target3:
            return "target3";
        case Field::reward3:
            return "reward3";
        case Field::ratio3:
            return "ratio3";
    }
    // Reached only for a value no case names, such as the one FieldNamed probes past the end; the
    // empty view stops that loop.
    return {};
}

std::optional<Field> FieldNamed(std::string_view name) {
    // Field's values run from 0 without a gap, and the first value past them
    // has no name.
    for (int i = 0;; ++i) {
        // Past the last enumerator this cast gives a value with no case, so ControlName returns
        // empty.
        const auto field = static_cast<Field>(i);
        const std::string_view candidate = ControlName(field);
        if (candidate.empty()) return std::nullopt;
        if (candidate == name) return field;
    }
}

const ButtonHandler* ButtonNamed(std::string_view name) {
    for (const ButtonHandler& button : kButtonHandlers) {
        // The first match wins; the pointer is into the constexpr array, so it stays valid for the
        // program's life.
        if (button.name == name) return &button;
    }
    return nullptr;
}

}  // namespace velmora
