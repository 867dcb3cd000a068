// The calculator as a user drives it: the bytes decode into typed texts, menu
// choices (the four options and own tariffs with any of their parts),
// separator switches and presses of the four buttons on a fresh calculator.
// Each action is replayed at once on a second fresh calculator with every
// fault flag raised before it: anything an operation left behind for the next
// one would show up as a different visible state.
#include <algorithm>
#include <array>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/Errors.h"
#include "calc/TradeCalculator.h"

namespace {

using velmora::Field;
using velmora::Scaled;
using velmora::TradeCalculator;

// Only these three flags count as a fault that must not outlive an operation; inexact and
// underflow are left out.
constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
// Texts are indexed by the Field's position, so only price through target_short2 fit; every field
// ReadBy lists and CheckSuccess checks lies within them.
constexpr std::size_t kFieldCount = 11;
// The six edit fields a Type action may fill; the captions are written only by the handlers.
constexpr std::array kEdits = {Field::price,  Field::vol,  Field::my_target,
                               Field::price2, Field::vol2, Field::my_profit2};

// Aborts so the fuzzer records the input as a crash, with the broken rule printed on stderr.
void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Keeps the last colour as 'G' or 'R', '-' before the first; the loss and reward hooks keep the
// interface's empty defaults.
struct Fields : velmora::TradeFields {
    std::array<std::string, kFieldCount> texts;
    char color = '-';

    std::string text(Field field) const override { return texts[static_cast<std::size_t>(field)]; }
    void setText(Field field, const std::string& text) override {
        texts[static_cast<std::size_t>(field)] = text;
    }
    void setProfitColor(velmora::ProfitColor c) override {
        color = c == velmora::ProfitColor::Green ? 'G' : 'R';
    }
};

// Reads the fuzz bytes front to back; past the end byte() yields 0 and take() yields a shorter or
// empty string, so decoding never fails on a short input.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    std::uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }
    std::string take(std::size_t n) {
        // Clamps n to the bytes left; m_pos never passes m_size, so the subtraction cannot wrap.
        n = std::min(n, m_size - m_pos);
        std::string bytes(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return bytes;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

enum class Press { Calc, Long, Short, Calc2 };

// Holds the members of every kind; Apply reads only those its kind uses.
struct Action {
    enum class Kind { Type, Choose, Separator, Press } kind;
    Field field = Field::price;
    std::string text;
    velmora::CommissionItem item = velmora::CommissionItem::N0091;
    std::optional<velmora::OwnTariff> own;
    Press press = Press::Calc;
};

// Big-endian: bytes 01 02 03 04 give 0x01020304, and bytes past the end count as 0.
std::uint32_t Word(Input& in) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = word << 8 | in.byte();
    return word;
}

// An own tariff with any of its parts, each up to its top: the required ones
// always, each other one by its bit of `pick` from 0x40 down, a following
// part left equal to the one it follows, the rest at their default.
velmora::OwnTariff OwnTariffOf(Input& in, std::uint8_t pick) {
    velmora::OwnTariff t;
    // Starts below 0x80 because that bit of the same byte already chose an own tariff in Decode.
    unsigned bit = 0x40;
    for (const velmora::OwnTariffPart& part : velmora::kOwnTariffParts) {
        bool given = part.required;
        if (!part.required) {
            given = (pick & bit) != 0;
            bit >>= 1;
        }
        if (given) {
            // The modulo keeps the units within 0..max: with a max of 100, a word of 250 gives 250
            // % 101 = 48.
            velmora::SetPartUnits(t, part, Word(in) % (part.max + 1));
        } else if (part.follows) {
            velmora::SetPartUnits(t, part,
                                  velmora::PartUnits(t, velmora::OwnTariffPartOf(*part.follows)));
        }
    }
    return t;
}

std::vector<Action> Decode(Input in) {
    std::vector<Action> actions;
    // At most 256 actions per input, and each pass consumes at least its op byte, so the loop
    // ends.
    while (!in.empty() && actions.size() < 256) {
        Action a{};
        const std::uint8_t op = in.byte();
        // Ops 0 and 1 type, 2 chooses a tariff, 3 sets the separator, and 4 to 7 press a button,
        // so half of the op values are presses.
        switch (op % 8) {
            case 0:
                a.kind = Action::Kind::Type;
                a.field = kEdits[in.byte() % kEdits.size()];
                // The length byte allows up to 255 characters, fewer if the input ends first.
                a.text = in.take(in.byte());
                break;
            case 1: {
                // A short pattern repeated up to 6144 characters, so that a few
                // bytes can type the thousands of digits that overflow a reading.
                a.kind = Action::Kind::Type;
                a.field = kEdits[in.byte() % kEdits.size()];
                const std::string pattern = in.take(1 + in.byte() % 8);
                // From 24 up to 256 * 24 = 6144 characters; a length byte of 9 gives 240.
                const std::size_t length = (1 + std::size_t{in.byte()}) * 24;
                // The pattern is empty once the input has run out, and the text then stays empty.
                for (std::size_t i = 0; !pattern.empty() && i < length; ++i) {
                    a.text += pattern[i % pattern.size()];
                }
                break;
            }
            case 2: {
                a.kind = Action::Kind::Choose;
                const std::uint8_t pick = in.byte();
                // Takes values 0 to 4 of the item enum; when bit 0x80 asks for an own tariff the
                // item is unused.
                a.item = static_cast<velmora::CommissionItem>(pick % 5);
                if (pick & 0x80) a.own = OwnTariffOf(in, pick);
                break;
            }
            case 3: {
                a.kind = Action::Kind::Separator;
                // Dot, comma and a two-byte sequence to test a multi-byte separator; pick 3
                // instead takes 0 to 4 raw bytes, which SetDecimalSeparator may turn down in
                // favour of ".".
                static constexpr std::string_view kCommon[] = {".", ",", "\xD9\xAB"};
                const std::uint8_t pick = in.byte() % 4;
                a.text = pick < 3 ? std::string(kCommon[pick]) : in.take(in.byte() % 5);
                break;
            }
            default:
                a.kind = Action::Kind::Press;
                // Here op % 8 is 4 to 7, giving Press values 0 to 3 in declared order.
                a.press = static_cast<Press>(op % 8 - 4);
                break;
        }
        actions.push_back(std::move(a));
    }
    return actions;
}

// The text an EConvertError carries for a given input, in the form ErrorsTest pins down.
std::string ConvertMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

// Fields the press reads, in every path it can take.
std::vector<Field> ReadBy(Press press) {
    switch (press) {
        case Press::Calc:
            return {Field::price, Field::vol};
        case Press::Long:
        case Press::Short:
            // The profit buttons read the quantity as typed, so vol is listed though only the
            // level step cleans it.
            return {Field::price, Field::my_target, Field::vol};
        case Press::Calc2:
            return {Field::my_profit2, Field::vol2, Field::price2};
    }
    return {};
}

// A conversion error must quote exactly the text of one field the press reads, each other kind
// must carry its fixed message, and any other Exception subclass aborts.
void CheckError(const velmora::Exception& error, const Fields& fields, Press press) {
    if (dynamic_cast<const velmora::EConvertError*>(&error)) {
        bool quoted = false;
        for (const Field f : ReadBy(press))
            quoted |= error.message() == ConvertMessage(fields.text(f));
        Require(quoted, "a rejection quotes exactly the text of a field the press reads");
    } else if (dynamic_cast<const velmora::EZeroDivide*>(&error)) {
        Require(error.message() == "Floating point division by zero", "EZeroDivide's message");
    } else if (dynamic_cast<const velmora::EInvalidOp*>(&error)) {
        Require(error.message() == "Invalid floating point operation", "EInvalidOp's message");
    } else if (dynamic_cast<const velmora::EOverflow*>(&error)) {
        Require(error.message() == "Floating point overflow", "EOverflow's message");
    } else {
        Require(false, "a failure is one of the four errors");
    }
}

// Every non-digit must start a whole separator, which may be several bytes long: "1.5" passes
// under ".", "1,5" aborts.
void RequireCleaned(const Fields& fields, Field field, std::string_view separator) {
    const std::string text = fields.text(field);
    Require(!text.empty(), "a cleaned text is never empty");
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] >= '0' && text[pos] <= '9') {
            ++pos;
        } else {
            Require(text.compare(pos, separator.size(), separator) == 0,
                    "a cleaned text holds only digits and separators");
            pos += separator.size();
        }
    }
}

void RequireCaption(const Fields& fields, Field field, Scaled value, std::string_view separator) {
    Require(fields.text(field) == velmora::ScaledToText(value, separator),
            "a caption is exactly ScaledToText of the stored value");
}

// levelsRan says the break-even levels were computed during this press, so their inputs and
// captions are checked only then.
void CheckSuccess(const TradeCalculator& calc, const Fields& fields, Press press, bool levelsRan) {
    const std::string& sep = calc.DecimalSeparator();
    if (levelsRan) {
        RequireCleaned(fields, Field::price, sep);
        RequireCleaned(fields, Field::vol, sep);
        RequireCaption(fields, Field::long_, calc.LongLevel(), sep);
        RequireCaption(fields, Field::short_, calc.ShortLevel(), sep);
        Require(calc.LongLevel() >= calc.ShortLevel(), "a long breaks even no lower than a short");
    }
    switch (press) {
        case Press::Calc:
            break;
        case Press::Long:
        case Press::Short:
            RequireCleaned(fields, Field::my_target, sep);
            RequireCaption(fields, Field::my_profit, calc.Profit(), sep);
            // Zero profit must show red, as ShowProfitColor colours only a gain green.
            Require(fields.color == (calc.Profit() > 0 ? 'G' : 'R'), "green exactly for a gain");
            break;
        case Press::Calc2:
            for (const Field f : {Field::price2, Field::vol2, Field::my_profit2}) {
                RequireCleaned(fields, f, sep);
            }
            RequireCaption(fields, Field::target_long2, calc.TargetLong(), sep);
            RequireCaption(fields, Field::target_short2, calc.TargetShort(), sep);
            break;
    }
}

void DoPress(TradeCalculator& calc, Fields& fields, Press press) {
    switch (press) {
        case Press::Calc:
            return calc.calc_buttonClick(fields);
        case Press::Long:
            return calc.longClick(fields);
        case Press::Short:
            return calc.shortClick(fields);
        case Press::Calc2:
            return calc.calc2_buttonClick(fields);
    }
}

// One calculator and its fields, as the user sees them after each action.
struct Session {
    TradeCalculator calc;
    Fields fields;
    std::string error;

    // Compares what a user sees plus the tariff state that steers later presses; the stored
    // results count through their captions in texts.
    bool operator==(const Session& other) const {
        return error == other.error && fields.texts == other.fields.texts &&
               fields.color == other.fields.color && calc.Commission() == other.calc.Commission() &&
               calc.DefaultItem() == other.calc.DefaultItem() &&
               calc.TariffInForce() == other.calc.TariffInForce() &&
               calc.DecimalSeparator() == other.calc.DecimalSeparator();
    }
};

void Apply(Session& s, const Action& a, bool checkFlags) {
    // Cleared first so error holds only this action's failure, and a success after a failure
    // compares equal.
    s.error.clear();
    switch (a.kind) {
        case Action::Kind::Type:
            s.fields.setText(a.field, a.text);
            break;
        case Action::Kind::Choose:
            if (a.own) {
                s.calc.SelectOwnTariff(*a.own);
            } else {
                s.calc.SelectCommission(a.item);
            }
            break;
        case Action::Kind::Separator:
            s.calc.SetDecimalSeparator(a.text);
            break;
        case Action::Kind::Press: {
            const Field level = a.press == Press::Short ? Field::short_ : Field::long_;
            // Taken before the press, which fills the caption: a profit press computes the levels
            // first only while its side's level caption is empty.
            const bool levelsRan =
                a.press == Press::Calc || (a.press != Press::Calc2 && s.fields.text(level).empty());
            try {
                DoPress(s.calc, s.fields, a.press);
                CheckSuccess(s.calc, s.fields, a.press, levelsRan);
            } catch (const velmora::Exception& e) {
                CheckError(e, s.fields, a.press);
                s.error = e.message();
            } catch (...) {
                Require(false, "a failure is one of the four errors");
            }
            // Only for the first session; the replay runs with every flag raised on purpose.
            if (checkFlags) Require(std::fetestexcept(kFaults) == 0, "no fault flag survives");
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Action> actions = Decode(Input(data, size));
    Session first;
    Session replay;
    for (const Action& a : actions) {
        // Cleared before the first session's action so the flag check after a press sees only what
        // that press raised.
        std::feclearexcept(FE_ALL_EXCEPT);
        Apply(first, a, true);
        // Raised before the replay: an operation whose result depended on a flag left over would
        // give a different visible state, caught by the comparison below.
        std::feraiseexcept(FE_ALL_EXCEPT);
        Apply(replay, a, false);
        Require(first == replay, "a replay shows the same visible state");
    }
    // Leaves the flags clear for the next input.
    std::feclearexcept(FE_ALL_EXCEPT);
    return 0;
}
