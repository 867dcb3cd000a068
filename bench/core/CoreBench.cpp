// The core's costs: each calculation button's press through TradeCalculator,
// and the number reading and formatting beside glibc's strtold and snprintf
// on the same texts and values. After Google Benchmark's own table a second
// one gives each conversion as a multiple of glibc's time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "calc/NumberText.h"
#include "calc/PositionSize.h"
#include "calc/TradeCalculator.h"

namespace {

using velmora::Field;

// The window's fields as plain strings, as the UI tests' fake holds them.
struct Fields : velmora::TradeFields {
    std::array<std::string, static_cast<int>(Field::ratio3) + 1> texts;
    velmora::ProfitColor color = velmora::ProfitColor::Red;

    std::string text(Field field) const override { return texts[static_cast<int>(field)]; }
    void setText(Field field, const std::string& text) override {
        texts[static_cast<int>(field)] = text;
    }
    void setProfitColor(velmora::ProfitColor profit) override { color = profit; }
    std::string& operator[](Field field) { return texts[static_cast<int>(field)]; }
};

velmora::TradeCalculator makeCalculator() {
    velmora::TradeCalculator calculator;
    calculator.SetDecimalSeparator(".");
    calculator.N0091Click();
    return calculator;
}

Fields directFields() {
    Fields fields;
    fields[Field::price] = "123.45";
    fields[Field::vol] = "1500";
    fields[Field::my_target] = "131.2";
    return fields;
}

Fields reverseFields() {
    Fields fields;
    fields[Field::price2] = "123.45";
    fields[Field::vol2] = "1500";
    fields[Field::my_profit2] = "2500";
    return fields;
}

void Press_calc_button(benchmark::State& state) {
    auto calculator = makeCalculator();
    Fields fields = directFields();
    for (auto _ : state) {
        calculator.calc_buttonClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(Press_calc_button);

// The levels are shown already: only the profit is worked out.
void Press_long(benchmark::State& state) {
    auto calculator = makeCalculator();
    Fields fields = directFields();
    calculator.calc_buttonClick(fields);
    for (auto _ : state) {
        calculator.longClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(Press_long);

// No level shown yet, so the press works the levels out first: the dearest press.
void Press_short_first(benchmark::State& state) {
    auto calculator = makeCalculator();
    Fields fields = directFields();
    for (auto _ : state) {
        fields[Field::short_].clear();
        calculator.shortClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(Press_short_first);

void Press_calc2_button(benchmark::State& state) {
    auto calculator = makeCalculator();
    Fields fields = reverseFields();
    for (auto _ : state) {
        calculator.calc2_buttonClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(Press_calc2_button);

// A whole direct-mode calculation: the levels, then a profit on each side.
void DirectCalculation(benchmark::State& state) {
    auto calculator = makeCalculator();
    for (auto _ : state) {
        Fields fields = directFields();
        calculator.calc_buttonClick(fields);
        calculator.longClick(fields);
        calculator.shortClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(DirectCalculation);

// The position size, long 123.45 to 118.9 with a risk of 25000 in lots of 10,
// through the handler for each tariff the menu offers.
Fields riskFields() {
    Fields fields;
    fields[Field::price3] = "123.45";
    fields[Field::stop3] = "118.9";
    fields[Field::risk3] = "25000";
    fields[Field::lot3] = "10";
    return fields;
}

template <typename Select>
void pressCalc3(benchmark::State& state, Select select) {
    auto calculator = makeCalculator();
    select(calculator);
    Fields fields = riskFields();
    for (auto _ : state) {
        calculator.calc3_buttonClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK_CAPTURE(pressCalc3, N0091, [](velmora::TradeCalculator& c) { c.N0091Click(); });
BENCHMARK_CAPTURE(pressCalc3, N0051, [](velmora::TradeCalculator& c) { c.N0051Click(); });
BENCHMARK_CAPTURE(pressCalc3, N0031, [](velmora::TradeCalculator& c) { c.N0031Click(); });
BENCHMARK_CAPTURE(pressCalc3, N0001, [](velmora::TradeCalculator& c) { c.N0001Click(); });
BENCHMARK_CAPTURE(pressCalc3, own_0_25, [](velmora::TradeCalculator& c) {
    c.SelectOwnTariff({2500, 300});
});

// The same press with a take-profit at 131.2 and the risk written "25 000",
// for every tariff shape: the four, rates apart, a minimum, a fixed fee, both.
template <typename Select>
void pressCalc3Target(benchmark::State& state, Select select) {
    auto calculator = makeCalculator();
    select(calculator);
    Fields fields = riskFields();
    fields[Field::risk3] = "25 000";
    fields[Field::target3] = "131.2";
    for (auto _ : state) {
        calculator.calc3_buttonClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK_CAPTURE(pressCalc3Target, N0091, [](velmora::TradeCalculator& c) { c.N0091Click(); });
BENCHMARK_CAPTURE(pressCalc3Target, N0051, [](velmora::TradeCalculator& c) { c.N0051Click(); });
BENCHMARK_CAPTURE(pressCalc3Target, N0031, [](velmora::TradeCalculator& c) { c.N0031Click(); });
BENCHMARK_CAPTURE(pressCalc3Target, N0001, [](velmora::TradeCalculator& c) { c.N0001Click(); });
BENCHMARK_CAPTURE(pressCalc3Target, rates_apart, [](velmora::TradeCalculator& c) {
    c.SelectOwnTariff({400, 100, 800});
});
BENCHMARK_CAPTURE(pressCalc3Target, minimum, [](velmora::TradeCalculator& c) {
    c.SelectOwnTariff({900, 100, 100, 5000});
});
BENCHMARK_CAPTURE(pressCalc3Target, fixed_fee, [](velmora::TradeCalculator& c) {
    c.SelectOwnTariff({400, 100, 100, 0, 1500});
});
BENCHMARK_CAPTURE(pressCalc3Target, minimum_and_fixed, [](velmora::TradeCalculator& c) {
    c.SelectOwnTariff({300, 100, 400, 3550, 225});
});

// The solving alone for every tariff shape, the per-order ones included, on
// the same position; a press costs about the N0091 press minus its solving plus
// the shape's solving. The stop is a short one when `stop` is above the price.
void sizePosition(benchmark::State& state, velmora::OrderCosts costs, long double stop,
                  long double risk) {
    const velmora::Extended price = 123.45L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::SizePosition(price, stop, risk, 10, costs));
    }
}
BENCHMARK_CAPTURE(sizePosition, four_long, velmora::OrderCosts{0.001, 0.001}, 118.9L, 25000.0L);
BENCHMARK_CAPTURE(sizePosition, four_short, velmora::OrderCosts{0.001, 0.001}, 128.0L, 25000.0L);
BENCHMARK_CAPTURE(sizePosition, rates_apart, velmora::OrderCosts{0.0005, 0.0012}, 118.9L, 25000.0L);
BENCHMARK_CAPTURE(sizePosition, minimum_neither, velmora::OrderCosts{0.001, 0.001, 50.0L, 0.0L},
                  118.9L, 25000.0L);
BENCHMARK_CAPTURE(sizePosition, minimum_exit_only, velmora::OrderCosts{0.001, 0.001, 50.0L, 0.0L},
                  12.0L, 25000.0L);
BENCHMARK_CAPTURE(sizePosition, minimum_both, velmora::OrderCosts{0.001, 0.001, 50.0L, 0.0L},
                  118.9L, 2000.0L);
BENCHMARK_CAPTURE(sizePosition, fixed_fee, velmora::OrderCosts{0.0005, 0.0005, 0.0L, 15.0L}, 118.9L,
                  25000.0L);
BENCHMARK_CAPTURE(sizePosition, minimum_and_fixed,
                  velmora::OrderCosts{0.0004, 0.0007, 35.5L, 2.25L}, 118.9L, 25000.0L);
BENCHMARK_CAPTURE(sizePosition, one_lot_over_risk, velmora::OrderCosts{0.001, 0.001}, 118.9L,
                  10.0L);
BENCHMARK_CAPTURE(sizePosition, huge_count, velmora::OrderCosts{0.0001, 0.0001}, 123.44L, 1.0e12L);

// An own tariff with every part: 0,05 % to the broker, the exchange's 0 % in and
// 0,03 % out, at least 50 ₽ and 1,5 ₽ fixed per order. The levels now read the
// quantity and take one of two branches; both are timed.
velmora::TradeCalculator makePerOrderCalculator() {
    velmora::TradeCalculator calculator;
    calculator.SetDecimalSeparator(".");
    calculator.SelectOwnTariff({500, 0, 300, 5000, 150});
    return calculator;
}

// 1500 shares at 123.45: the exit's share is above the minimum.
void Press_calc_button_per_order(benchmark::State& state) {
    auto calculator = makePerOrderCalculator();
    Fields fields = directFields();
    for (auto _ : state) {
        calculator.calc_buttonClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(Press_calc_button_per_order);

// 3 shares: the minimum decides, and the level is worked out twice.
void Press_calc_button_per_order_minimum(benchmark::State& state) {
    auto calculator = makePerOrderCalculator();
    Fields fields = directFields();
    fields[Field::vol] = "3";
    for (auto _ : state) {
        calculator.calc_buttonClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(Press_calc_button_per_order_minimum);

void Press_short_first_per_order(benchmark::State& state) {
    auto calculator = makePerOrderCalculator();
    Fields fields = directFields();
    for (auto _ : state) {
        fields[Field::short_].clear();
        calculator.shortClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(Press_short_first_per_order);

void Press_calc2_button_per_order(benchmark::State& state) {
    auto calculator = makePerOrderCalculator();
    Fields fields = reverseFields();
    for (auto _ : state) {
        calculator.calc2_buttonClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(Press_calc2_button_per_order);

void Press_calc2_button_per_order_minimum(benchmark::State& state) {
    auto calculator = makePerOrderCalculator();
    Fields fields = reverseFields();
    fields[Field::vol2] = "3";
    for (auto _ : state) {
        calculator.calc2_buttonClick(fields);
        benchmark::DoNotOptimize(fields.texts.data());
    }
}
BENCHMARK(Press_calc2_button_per_order_minimum);

// What a trader types, and the edge of what the reading has to handle.
const std::vector<std::string> kTexts = {"100",           "123.45",   "0.0005",
                                         "98765432.1234", " -1.5e1 ", "12345678901234567890"};
// Amounts in ten-thousandths as the levels and profits hold them.
const std::vector<velmora::Scaled> kAmounts = {1, 1234500, -50, 987654321234LL,
                                               123456789012345678LL};

void registerConversions() {
    for (const std::string& text : kTexts) {
        benchmark::RegisterBenchmark(
            ("ReadNumber/\"" + text + "\"").c_str(), [text](benchmark::State& state) {
                for (auto _ : state) {
                    benchmark::DoNotOptimize(velmora::ReadNumber(text, "."));
                }
            });
        benchmark::RegisterBenchmark(
            ("strtold/\"" + text + "\"").c_str(), [text](benchmark::State& state) {
                for (auto _ : state) {
                    benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
                }
            });
    }
    for (const velmora::Scaled k : kAmounts) {
        const std::string name = std::to_string(k);
        benchmark::RegisterBenchmark(
            ("ScaledToText/" + name).c_str(), [k](benchmark::State& state) {
                for (auto _ : state) {
                    benchmark::DoNotOptimize(velmora::ScaledToText(k, "."));
                }
            });
        // %.15Lg is glibc's nearest rule: 15 significant digits, no trailing zeros.
        // The string is made too, as ScaledToText returns one.
        benchmark::RegisterBenchmark(("snprintf/" + name).c_str(), [k](benchmark::State& state) {
            for (auto _ : state) {
                char buffer[48];
                const long double x = static_cast<long double>(k) / 10000.0L;
                const int n = std::snprintf(buffer, sizeof buffer, "%.15Lg", x);
                std::string text(buffer, static_cast<std::size_t>(n));
                benchmark::DoNotOptimize(text.data());
            }
        });
    }
}

// Keeps each benchmark's time (the median when repeated) for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only for a terminal, as the library's own reporter does.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median) m_ns[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
    }

    void printRatios() const {
        std::printf("\n%-34s %12s %12s %8s\n", "conversion", "ours ns", "glibc ns", "ratio");
        const auto row = [this](const std::string& ours, const std::string& glibc) {
            const auto a = m_ns.find(ours);
            const auto b = m_ns.find(glibc);
            if (a == m_ns.end() || b == m_ns.end()) return;
            std::printf("%-34s %12.1f %12.1f %8.2f\n", ours.c_str(), a->second, b->second,
                        a->second / b->second);
        };
        for (const std::string& text : kTexts) {
            row("ReadNumber/\"" + text + "\"", "strtold/\"" + text + "\"");
        }
        for (const velmora::Scaled k : kAmounts) {
            row("ScaledToText/" + std::to_string(k), "snprintf/" + std::to_string(k));
        }
    }

  private:
    std::map<std::string, double> m_ns;
};

}  // namespace

int main(int argc, char* argv[]) {
    registerConversions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
