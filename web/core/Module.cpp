// The JavaScript face of web::Calculator: texts in and out as JavaScript
// strings, a press's error as a plain object, a wrong name as a thrown Error.
// Nothing is decided here; every rule is the core's.

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <string>
#include <utility>
#include <variant>

#include "calc/Commission.h"
#include "calc/OwnTariff.h"
#include "web/core/Calculator.h"

namespace {

using emscripten::val;
using velmora::web::Calculator;
using velmora::web::WrongCall;

EM_JS(void, ThrowJavaScriptError, (const char* message),
      { throw new Error(UTF8ToString(message)); });

// A caller's wrong name ends the call as a JavaScript Error. The C++ error and
// everything the call built are gone first, since a JavaScript throw runs no
// C++ destructor; the message waits in a buffer that nothing has to free.
template <typename Call>
auto Guarded(Call call) -> decltype(call()) {
    static std::string message;
    try {
        return call();
    } catch (const WrongCall& error) {
        message = error.what();
    }
    ThrowJavaScriptError(message.c_str());
    __builtin_unreachable();
}

void SetSeparator(Calculator& calc, const std::string& separator) {
    calc.setSeparator(separator);
}

std::string Separator(const Calculator& calc) {
    return calc.separator();
}

void SetText(Calculator& calc, const std::string& field, const std::string& text) {
    Guarded([&] { calc.setText(field, text); });
}

std::string Text(const Calculator& calc, const std::string& field) {
    return Guarded([&] { return calc.text(field); });
}

val Press(Calculator& calc, const std::string& button) {
    return Guarded([&] {
        const auto error = calc.press(button);
        if (!error) return val::null();
        val result = val::object();
        result.set("kind", error->kind);
        result.set("message", error->message);
        result.set("boxText", error->boxText);
        return result;
    });
}

void SelectOption(Calculator& calc, const std::string& item) {
    Guarded([&] { calc.selectOption(item); });
}

// Each part a text under its roster name; an absent one (undefined or null)
// keeps its default, and names the core does not know are not read at all.
velmora::OwnTariffTexts TextsOf(const val& parts) {
    velmora::OwnTariffTexts texts;
    for (const velmora::OwnTariffPart& part : velmora::kOwnTariffParts) {
        const val value = parts[std::string(part.name)];
        if (value.isUndefined() || value.isNull()) continue;
        if (!value.isString()) {
            throw WrongCall("own tariff part '" + std::string(part.name) + "' is not a text");
        }
        texts[std::size_t(part.field)] = value.as<std::string>();
    }
    return texts;
}

val SelectOwnTariff(Calculator& calc, const val& parts) {
    return Guarded([&] {
        const auto rejection = calc.selectOwnTariff(TextsOf(parts));
        return rejection ? val(*rejection) : val::null();
    });
}

// The dialog's rows, one per part in the order they are checked: its name,
// label and tooltip, the part it follows ("" for none) and what a new
// tariff's field shows.
val OwnTariffParts() {
    val rows = val::array();
    const velmora::OwnTariff defaults;
    for (const velmora::OwnTariffPart& part : velmora::kOwnTariffParts) {
        val row = val::object();
        row.set("name", std::string(part.name));
        row.set("label", std::string(part.label));
        row.set("tooltip", std::string(part.tooltip));
        row.set("follows", part.follows ? std::string(velmora::OwnTariffPartOf(*part.follows).name)
                                        : std::string());
        row.set("required", part.required);
        row.set("newText",
                part.blankWhenNew ? std::string() : velmora::PartText(defaults, part, ','));
        rows.call<void>("push", row);
    }
    return rows;
}

// What the dialog's OK finds in the parts, without putting anything in force:
// {texts, caption}, each part's text as the dialog shows it and the menu's
// caption, or {part, message} for the first part that does not read.
val ReadOwnTariff(const val& parts) {
    return Guarded([&] {
        const auto parsed = velmora::ParseOwnTariff(TextsOf(parts));
        val result = val::object();
        if (const auto* error = std::get_if<velmora::OwnTariffError>(&parsed)) {
            result.set("part", std::string(velmora::OwnTariffPartOf(error->field).name));
            result.set("message", error->message);
            return result;
        }
        const auto& tariff = std::get<velmora::OwnTariff>(parsed);
        val texts = val::object();
        for (const velmora::OwnTariffPart& part : velmora::kOwnTariffParts) {
            texts.set(std::string(part.name), velmora::PartText(tariff, part, ','));
        }
        result.set("texts", texts);
        result.set("caption", velmora::OwnTariffCaption(tariff));
        return result;
    });
}

std::string Option(const Calculator& calc) {
    return std::string(calc.option());
}

std::string ProfitColor(const Calculator& calc) {
    return std::string(calc.profitColor());
}

std::string LossColor(const Calculator& calc) {
    return std::string(calc.lossColor());
}

std::string RewardColor(const Calculator& calc) {
    return std::string(calc.rewardColor());
}

std::string LossNote(const Calculator& calc) {
    return calc.lossNote();
}

// The menu's caption of the tariff in force, so that an own tariff's item
// reads as the desktop's does; "" before the first selection.
std::string TariffCaption(const Calculator& calc) {
    const auto& tariff = calc.core().TariffInForce();
    if (!tariff) return {};
    if (const auto* own = std::get_if<velmora::OwnTariff>(&*tariff)) {
        return velmora::OwnTariffCaption(*own);
    }
    for (const auto& option : velmora::kCommissionOptions) {
        if (option.item == std::get<velmora::CommissionItem>(*tariff)) {
            return std::string(option.caption);
        }
    }
    return {};
}

// Whose loss the last position size shows: "long", "short" or "" for none.
std::string RiskSide(const Calculator& calc) {
    const auto side = calc.core().RiskSide();
    if (!side) return {};
    return *side == velmora::PositionSide::Long ? "long" : "short";
}

// Decimal strings: the amounts reach 2^63, past a JavaScript number's exact integers.
val Stored(const Calculator& calc) {
    const velmora::TradeCalculator& core = calc.core();
    val result = val::object();
    result.set("LongLevel", std::to_string(core.LongLevel()));
    result.set("ShortLevel", std::to_string(core.ShortLevel()));
    result.set("Profit", std::to_string(core.Profit()));
    result.set("TargetLong", std::to_string(core.TargetLong()));
    result.set("TargetShort", std::to_string(core.TargetShort()));
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(velmora) {
    emscripten::function("ownTariffParts", &OwnTariffParts);
    emscripten::function("readOwnTariff", &ReadOwnTariff);
    emscripten::class_<Calculator>("Calculator")
        .constructor<>()
        .function("setSeparator", &SetSeparator)
        .function("separator", &Separator)
        .function("setText", &SetText)
        .function("text", &Text)
        .function("press", &Press)
        .function("selectOption", &SelectOption)
        .function("selectOwnTariff", &SelectOwnTariff)
        .function("option", &Option)
        .function("profitColor", &ProfitColor)
        .function("stored", &Stored)
        .function("tariffCaption", &TariffCaption)
        .function("riskSide", &RiskSide)
        .function("lossColor", &LossColor)
        .function("lossNote", &LossNote)
        .function("rewardColor", &RewardColor);
}
