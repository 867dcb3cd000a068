// The rosters a front-end binds its controls by: every field and button under
// its window's control name, the four options under their menu items' names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calc/Commission.h"
#include "calc/ControlNames.h"

namespace velmora {
namespace {

// Checks both directions, name from field and field from name, so the roster maps all twenty
// fields one to one.
TEST(ControlNames, EveryFieldGoesByItsControlsName) {
    const std::pair<Field, const char*> fields[] = {
        {Field::price, "price"},
        {Field::vol, "vol"},
        {Field::my_target, "my_target"},
        {Field::my_profit, "my_profit"},
        {Field::long_, "long"},
        {Field::short_, "short"},
        {Field::price2, "price2"},
        {Field::vol2, "vol2"},
        {Field::my_profit2, "my_profit2"},
        {Field::target_long2, "target_long2"},
        {Field::target_short2, "target_short2"},
        {Field::price3, "price3"},
        {Field::stop3, "stop3"},
        {Field::risk3, "risk3"},
        {Field::lot3, "lot3"},
        {Field::volume3, "volume3"},
        {Field::loss3, "loss3"},
        {Field::target3, "target3"},
        {Field::reward3, "reward3"},
        {Field::ratio3, "ratio3"},
    };
    for (const auto& [field, name] : fields) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ControlName(field), name);
        EXPECT_EQ(FieldNamed(name), field);
    }
}

// Near misses (the enum's spelling long_, another case, a trailing space, a button's name, a menu
// item's name, an extra digit) and the empty name must all resolve to no field.
TEST(ControlNames, OtherNamesNameNoField) {
    for (const char* name : {"", "long_", "Price", "price ", "calc_button", "N0091", "price22"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FieldNamed(name), std::nullopt);
    }
}

// Each button name must map to its handler, unknown names to null, and no name may appear twice in
// kButtonHandlers.
TEST(ControlNames, EachButtonRunsItsHandler) {
    const std::pair<const char*, void (TradeCalculator::*)(TradeFields&)> buttons[] = {
        {"calc_button", &TradeCalculator::calc_buttonClick},
        {"long", &TradeCalculator::longClick},
        {"short", &TradeCalculator::shortClick},
        {"calc2_button", &TradeCalculator::calc2_buttonClick},
        {"calc3_button", &TradeCalculator::calc3_buttonClick},
    };
    for (const auto& [name, click] : buttons) {
        SCOPED_TRACE(name);
        const ButtonHandler* button = ButtonNamed(name);
        ASSERT_NE(button, nullptr);
        // Compares pointers to member functions, so a name bound to the wrong handler fails here.
        EXPECT_EQ(button->click, click);
    }
    for (const char* name : {"", "price", "calc", "Long", "N0091"}) {
        EXPECT_EQ(ButtonNamed(name), nullptr) << name;
    }
    // The set drops repeats, so a size below the roster's means a name is used twice.
    std::set<std::string_view> names;
    for (const ButtonHandler& button : kButtonHandlers) names.insert(button.name);
    EXPECT_EQ(names.size(), kButtonHandlers.size()) << "a button named twice";
}

// The four options round-trip like the fields, while the heading N0011 has an empty name and
// cannot be looked up, nor can a lowercase spelling or "own".
TEST(ControlNames, TheFourOptionsGoByTheirItemsNamesAndTheHeadingByNone) {
    const std::pair<CommissionItem, const char*> options[] = {
        {CommissionItem::N0091, "N0091"},
        {CommissionItem::N0051, "N0051"},
        {CommissionItem::N0031, "N0031"},
        {CommissionItem::N0001, "N0001"},
    };
    for (const auto& [item, name] : options) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CommissionItemName(item), name);
        EXPECT_EQ(CommissionItemNamed(name), item);
    }
    EXPECT_EQ(CommissionItemName(CommissionItem::N0011), "");
    for (const char* name : {"N0011", "", "n0091", "own"}) {
        EXPECT_EQ(CommissionItemNamed(name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace velmora
