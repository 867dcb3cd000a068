// The native half of the web module's differential check: a seeded list of
// random sessions (separators, texts, tariffs, presses), each run through
// web::Calculator as built here, written one JSON line per session with what
// every step gave. The node test replays the same steps through the module
// and compares its answers with these, byte for byte.
//   web_cases SEED COUNT   first line: {"fields": [the control names]}
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calc/Commission.h"
#include "calc/ControlNames.h"
#include "web/core/Calculator.h"

namespace {

using velmora::web::Calculator;

// Every field, in the roster's order.
std::vector<std::string> FieldNames() {
    // Casts consecutive integers to Field and stops at the first one whose control name is empty,
    // so the roster's order is the enum's index order.
    std::vector<std::string> names;
    for (int i = 0;; ++i) {
        const std::string_view name = velmora::ControlName(static_cast<velmora::Field>(i));
        if (name.empty()) return names;
        names.emplace_back(name);
    }
}

std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : "null";
}

// A seeded mt19937_64, so one SEED always yields the same sessions; every draw goes through below,
// and adding, removing or reordering a draw changes every case after it.
class Generator {
  public:
    explicit Generator(std::uint64_t seed) : m_random(seed) {}

    // Uniform over 0 to n-1 inclusive, so n must be at least 1; below(10) gives one of ten digits.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // True when a draw from 0 to 99 falls under percent: chance(2) holds 2 times in 100.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        // N is deduced from the array, and a braced list of literals such as pick({",", "."})
        // deduces an array of two.
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

    std::string digits(int most) {
        std::string text;
        // The length itself is drawn from 0 to most, so digits may return an empty string;
        // digits(3) gives between zero and three digits.
        for (int n = below(most + 1); n > 0; --n) text += static_cast<char>('0' + below(10));
        return text;
    }

    // Mostly numbers as a trader types them, then everything around them that
    // the reading must refuse or clean: signs, exponents, spaces, other
    // separators, letters in both alphabets, non-ASCII, control characters,
    // and lengths that overflow the format.
    std::string text() {
        static const char* const kOdd[] = {
            "",
            " ",
            "-",
            "+",
            ",",
            ".",
            "e",
            "1e4930",
            "1e-4950",
            "1e500",
            "1e5000",
            "0",
            "00",
            "1,2,3",
            "1.2.3",
            "10 1",
            "x",
            "abc",
            "жЯ",
            "\xE2\x82\xAC",
            "\xF0\x9F\x98\x80",
            "\xD9\xAB",
            "\t1",
            "1\n",
            "\x7F",
            "1e+",
            "-0",
            "+,",
            "1000000000000000",
            "922337203685477,5807",
            "-922337203685477,5808",
            "10 000",
            "1\u00A0234,5",
            " 1\u202F000 ",
            "1 0000",
        };
        // Long enough to overflow the reading or the products; rare, since
        // every later step's answer repeats it.
        if (chance(2)) return std::string(static_cast<std::size_t>(4925 + below(12)), '9');
        // Draws 0 and 1 take a literal odd text (20%), draw 2 strings odd texts and digits
        // together (10%), and the other seven build a number (70%).
        switch (below(10)) {
            case 0:
            case 1:
                return pick(kOdd);
            case 2: {
                std::string mixed;
                for (int n = below(8); n > 0; --n) {
                    // Up to seven pieces, each either up to three digits or a whole odd entry.
                    mixed += chance(50) ? digits(3) : std::string(pick(kOdd));
                }
                return mixed;
            }
            default: {
                std::string number;
                // below(3) may give 0, so this adds zero to two spaces.
                if (chance(10)) number += std::string(static_cast<std::size_t>(below(3)), ' ');
                if (chance(15)) number += chance(50) ? '-' : '+';
                // The integer part may be empty, which leaves a bare separator or sign.
                number += digits(chance(80) ? 6 : 20);
                if (chance(50)) {
                    // The comma and the dot are each listed twice, so each comes up two times in
                    // five.
                    number += pick({",", ".", ",", ".", "\xD9\xAB"});
                    number += digits(chance(80) ? 4 : 30);
                }
                if (chance(15)) {
                    number += chance(50) ? 'e' : 'E';
                    if (chance(50)) number += chance(50) ? '-' : '+';
                    // The exponent may have no digits at all, which leaves a bare e or E, with or
                    // without a sign.
                    number += digits(4);
                }
                if (chance(10)) number += std::string(static_cast<std::size_t>(below(3)), ' ');
                return number;
            }
        }
    }

    std::string share() {
        static const char* const kShares[] = {"0",      "0,25",     "0.25", "5",     "5,0001",
                                              "1",      "1,0001",   ",5",   "2.",    " 0,09 ",
                                              "0,01",   "abc",      "",     "-1",    "0,00001",
                                              "4,9999", "0,250000", "1e0",  "0,2,5", "99999999999"};
        // Seven times in ten a fixed share text; otherwise up to two digits, a comma or dot, and
        // up to five digits, such as "4.0071" or ",".
        return chance(70) ? std::string(pick(kShares)) : digits(2) + pick({",", "."}) + digits(5);
    }

  private:
    std::mt19937_64 m_random;
};

// One session: fresh calculator, a few steps, each step's answer.
std::string Session(Generator& g, const std::vector<std::string>& fields) {
    // The comma and the dot are each listed twice, so together they make half the picks.
    static const char* const kSeparators[] = {",", ".",  ",",        ".",
                                              "",  "ab", "\xD9\xAB", "\xE2\x82\xAC"};
    // A fresh calculator per session, so no state carries from one output line to the next.
    Calculator calc;
    std::string ops;
    std::string outs;
    // Appends the operation and its answer together, so ops and outs stay aligned index for index.
    const auto step = [&](const std::string& op, const std::string& out) {
        ops += (ops.empty() ? "" : ",") + op;
        outs += (outs.empty() ? "" : ",") + out;
    };
    for (int n = 1 + g.below(12); n > 0; --n) {
        // Splits 0 to 99 into separator 6%, set text 44%, press 38%, option 6% and own tariff 6%.
        const int kind = g.below(100);
        if (kind < 6) {
            const std::string sep = g.pick(kSeparators);
            calc.setSeparator(sep);
            // Records the separator as the calculator holds it afterwards, which may differ from
            // the one given.
            step("[\"separator\"," + Json(sep) + "]", Json(calc.separator()));
        } else if (kind < 50) {
            const std::string& field =
                fields[static_cast<std::size_t>(g.below(static_cast<int>(fields.size())))];
            const std::string text = g.text();
            calc.setText(field, text);
            // Records the text as read back, which shows whatever the calculator made of the
            // input.
            step("[\"set\"," + Json(field) + "," + Json(text) + "]", Json(calc.text(field)));
        } else if (kind < 88) {
            const std::string_view button =
                velmora::kButtonHandlers[static_cast<std::size_t>(g.below(
                                             static_cast<int>(velmora::kButtonHandlers.size())))]
                    .name;
            const auto error = calc.press(button);
            std::string out = "{\"result\":";
            out += error
                       ? "{\"kind\":" + Json(error->kind) + ",\"message\":" + Json(error->message) +
                             ",\"boxText\":" + Json(error->boxText) + "}"
                       : "null";
            // After every press, each field's text is written in the header's field order, then
            // the profit colour and five stored core values through std::to_string.
            out += ",\"texts\":[";
            for (std::size_t i = 0; i < fields.size(); ++i) {
                out += (i ? "," : "") + Json(calc.text(fields[i]));
            }
            const auto& core = calc.core();
            out += "],\"profitColor\":" + Json(calc.profitColor()) + ",\"stored\":[" +
                   Json(std::to_string(core.LongLevel())) + "," +
                   Json(std::to_string(core.ShortLevel())) + "," +
                   Json(std::to_string(core.Profit())) + "," +
                   Json(std::to_string(core.TargetLong())) + "," +
                   Json(std::to_string(core.TargetShort())) + "]}";
            step("[\"press\"," + Json(button) + "]", out);
        } else if (kind < 94) {
            const std::string_view item =
                velmora::kCommissionOptions[static_cast<std::size_t>(g.below(4))].name;
            calc.selectOption(item);
            step("[\"option\"," + Json(item) + "]", Json(calc.option()));
        } else {
            velmora::OwnTariffTexts parts;
            std::string given;
            for (const auto& part : velmora::kOwnTariffParts) {
                // Each part is left out one time in five, so the tariff may lack any of its texts.
                if (g.chance(20)) continue;
                const std::string text = g.share();
                parts[static_cast<std::size_t>(part.field)] = text;
                given += (given.empty() ? "" : ",") + Json(part.name) + ":" + Json(text);
            }
            // The answer pairs the rejection message, or null when there is none, with the option
            // in force afterwards.
            const auto rejection = calc.selectOwnTariff(parts);
            step("[\"own\",{" + given + "}]",
                 "[" + JsonOrNull(rejection) + "," + Json(calc.option()) + "]");
        }
    }
    return "{\"ops\":[" + ops + "],\"outs\":[" + outs + "]}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_cases SEED COUNT\n");
        return 2;
    }
    // strtoull reads base 10 and gives 0 for text that is no number, so a bad seed quietly seeds
    // 0.
    Generator g(std::strtoull(argv[1], nullptr, 10));
    // A count of zero, a negative count or text that is no number writes only the header.
    const long count = std::strtol(argv[2], nullptr, 10);
    const std::vector<std::string> fields = FieldNames();
    std::string header = "{\"fields\":[";
    for (std::size_t i = 0; i < fields.size(); ++i) header += (i ? "," : "") + Json(fields[i]);
    // The header gives the field order that every press's texts array follows.
    std::printf("%s]}\n", header.c_str());
    for (long i = 0; i < count; ++i) {
        const std::string line = Session(g, fields);
        // Written by length, so the line goes out byte for byte with no format parsing.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
