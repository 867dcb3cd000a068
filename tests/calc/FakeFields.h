#pragma once
// The calculator's fields as plain texts, for tests that drive its handlers
// without a window: what a handler writes stays, as on the real controls.

#include <map>
#include <optional>
#include <string>

#include "calc/TradeCalculator.h"

namespace velmora {

struct FakeFields : TradeFields {
    std::map<Field, std::string> texts;
    std::optional<ProfitColor> color;
    std::optional<ProfitColor> lossColor;
    std::optional<std::string> lossNote;
    std::optional<ProfitColor> rewardColor;

    std::string text(Field field) const override {
        const auto it = texts.find(field);
        return it == texts.end() ? std::string() : it->second;
    }
    void setText(Field field, const std::string& text) override { texts[field] = text; }
    void setProfitColor(ProfitColor c) override { color = c; }
    void setLossColor(ProfitColor c) override { lossColor = c; }
    void setLossNote(const std::string& note) override { lossNote = note; }
    void setRewardColor(ProfitColor c) override { rewardColor = c; }
    std::string operator[](Field field) const { return text(field); }
};

}  // namespace velmora
