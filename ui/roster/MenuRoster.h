#pragma once
// The window's pop-up menu, top to bottom: the desktop's Popup1 and the
// page's menu are made from these rows, and the keys they show come from the
// key roster. A row is one item or a group of items: the four options (from
// the commission roster) and the own tariffs (from what is kept), both marked
// checked and bold while in force.

#include <string_view>

#include "calc/Commission.h"
#include "ui/roster/Handler.h"

namespace velmora::ui {

enum class MenuEntry {
    CopyResult,  // "Копировать" with the text and a separator under it, over a result that shows
                 // one
    Heading,  // shown greyed, never chosen
    Separator,
    TariffOptions,  // the four options
    OwnTariffs,     // one item per own tariff, then adding, editing and removing one
    Item,
};

struct MenuRow {
    MenuEntry entry;
    std::string_view name = {};     // the item's name: the action's, the page item's id
    std::string_view caption = {};  // UTF-8
    Handler click = Handler::None;
    bool marksInForce = false;  // the item of the tariff in force is checked and bold
};

inline constexpr MenuRow kMenuRoster[] = {
    {MenuEntry::CopyResult, "copyResult", "Копировать"},
    {MenuEntry::Heading, "N0011", kExchangeHeading},
    {MenuEntry::Separator, "N1"},
    {MenuEntry::TariffOptions, {}, {}, Handler::None, true},
    {MenuEntry::OwnTariffs, {}, {}, Handler::None, true},
    {MenuEntry::Separator, "N2"},
    {MenuEntry::Item, "N6", "Размер позиции", Handler::N6Click},
    {MenuEntry::Item, "N4", "О программе", Handler::N4Click},
    {MenuEntry::Separator, "N3"},
    {MenuEntry::Item, "N5", "Выход", Handler::close_buttonClick},
};

// The first row of an entry; the copy item's for an entry the roster lacks.
constexpr const MenuRow& menuRow(MenuEntry entry) {
    for (const MenuRow& row : kMenuRoster) {
        if (row.entry == entry) return row;
    }
    return kMenuRoster[0];
}

// The separator under the copy item.
inline constexpr std::string_view kCopySeparatorName = "copySeparator";

// The own tariffs' group: after the tariffs themselves, named by their place
// ("Own1" … ), these three.
struct OwnTariffItem {
    std::string_view name;
    std::string_view caption;
};
inline constexpr OwnTariffItem kOwnTariffAdd = {"OwnTariffAdd", "Свой тариф…"};
inline constexpr OwnTariffItem kOwnTariffEdit = {"OwnTariffEdit", "Изменить свой тариф"};
inline constexpr OwnTariffItem kOwnTariffRemove = {"OwnTariffRemove", "Удалить свой тариф"};

}  // namespace velmora::ui
