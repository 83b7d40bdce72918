// Throughput of the conversion engine, number text and the extended arithmetic
// under them, per call; and of the standards' equations (the converter's -e)
// on the same inputs as the tables, rounded to four decimals included. Each
// figure is shown twice, side by side: "Extended" for the product and "X87"
// for the same work in the host's long double (the former engine for the
// tables, the equations' own steps for the equations; x86-64 only), so the
// cost of carrying the format in integers reads off directly. Built without the reference (OHMVIST_X87_REFERENCE=0,
// on machines whose long double is another format) it shows the product's
// figures alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calibration_tables.h"
#include "core/conversions.h"
#include "core/equations.h"
#include "core/extended.h"
#include "text/number_text.h"
#if OHMVIST_X87_REFERENCE
#include "tests/reference/x87.h"
#include "tests/reference/x87_engine.h"
#include "tests/reference/x87_equations.h"
#endif

namespace {

using namespace ohmvist;

const NotifyUserFn kIgnore = [](std::string_view) {};

// The product's functions and the long double reference, behind one name each.
struct Ours {
  static float ToT(std::string_view n, float v) { return ResistanceToTemperature(n, v, kIgnore); }
  static float ToR(std::string_view n, float v) { return TemperatureToResistance(n, v, kIgnore); }
  static auto Parse(const std::string& t) { return ParseNumber(t, U','); }
  static std::string Format(float v) { return FormatResult(v, U','); }
  using Number = Extended;
  static Number Wrap(Extended x) { return x; }
  using EquationCurve = Curve;
  static auto ToTByEquation(const Curve& c, float v) { return EquationToTemperature(c, Extended::FromFloat(v)); }
  static auto ToRByEquation(const Curve& c, float v) { return EquationToResistance(c, Extended::FromFloat(v)); }
};

#if OHMVIST_X87_REFERENCE
struct X87 {
  static float ToT(std::string_view n, float v) { return x87::ResistanceToTemperature(n, v, kIgnore); }
  static float ToR(std::string_view n, float v) { return x87::TemperatureToResistance(n, v, kIgnore); }
  static auto Parse(const std::string& t) { return x87::ParseNumber(t, U','); }
  static std::string Format(float v) { return x87::FormatResult(v, U','); }
  using Number = long double;
  static Number Wrap(Extended x) { return x87::ToLongDouble(x); }
  using EquationCurve = x87::Curve;
  static auto ToTByEquation(const x87::Curve& c, float v) { return x87::EquationToTemperature(c, v); }
  static auto ToRByEquation(const x87::Curve& c, float v) { return x87::EquationToResistance(c, v); }
};
#endif

// OHMVIST_BENCHMARK_PAIR(name, template, further template arguments...)
// registers the template for the product and, where the reference is built,
// the same one for the reference right after it.
#define OHMVIST_BENCHMARK_FOR(engine, label, name, function, ...) \
  BENCHMARK(function<engine __VA_OPT__(, ) __VA_ARGS__>)->Name(name "/" label)
#if OHMVIST_X87_REFERENCE
#define OHMVIST_BENCHMARK_PAIR(name, function, ...)                           \
  OHMVIST_BENCHMARK_FOR(Ours, "Extended", name, function, __VA_ARGS__);        \
  OHMVIST_BENCHMARK_FOR(X87, "X87", name, function, __VA_ARGS__)
#else
#define OHMVIST_BENCHMARK_PAIR(name, function, ...) \
  OHMVIST_BENCHMARK_FOR(Ours, "Extended", name, function, __VA_ARGS__)
#endif

template <typename Engine>
void BM_ResistanceToTemperature(benchmark::State& state) {
  BuildTemperatureGrids();
  const std::string_view names[] = {"Pt100", "100\u041F", "53M"};
  float r = 50.0f;
  for (auto _ : state) {
    for (std::string_view name : names) benchmark::DoNotOptimize(Engine::ToT(name, r));
    r = r < 150.0f ? r + 0.37f : 50.0f;
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
OHMVIST_BENCHMARK_PAIR("ResistanceToTemperature", BM_ResistanceToTemperature);

template <typename Engine>
void BM_TemperatureToResistance(benchmark::State& state) {
  BuildTemperatureGrids();
  const std::string_view names[] = {"Pt100", "100\u041F", "53M"};
  float t = -40.0f;
  for (auto _ : state) {
    for (std::string_view name : names) benchmark::DoNotOptimize(Engine::ToR(name, t));
    t = t < 170.0f ? t + 0.73f : -40.0f;
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
OHMVIST_BENCHMARK_PAIR("TemperatureToResistance", BM_TemperatureToResistance);

// The standards' equations on the inputs of the two table benchmarks above,
// as the converter's -e calls them, beside the same steps done by the x87
// unit (tests/reference/x87_equations.h). The curves are built once, before
// the timing, as the converter builds its one.
template <typename Engine>
std::vector<typename Engine::EquationCurve> CurvesNamed(const std::vector<std::string_view>& names) {
  std::vector<typename Engine::EquationCurve> curves;
  for (const std::string_view name : names) curves.emplace_back(*SensorNamed(name));
  return curves;
}

template <typename Engine>
void BM_EquationToTemperature(benchmark::State& state, std::vector<std::string_view> names, float from, float to,
                              float scale) {
  const auto curves = CurvesNamed<Engine>(names);
  float r = from;
  for (auto _ : state) {
    for (const auto& curve : curves) benchmark::DoNotOptimize(Engine::ToTByEquation(curve, r * scale));
    r = r < to ? r + 0.37f : from;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(curves.size()));
}

template <typename Engine>
void BM_EquationToResistance(benchmark::State& state, std::vector<std::string_view> names) {
  const auto curves = CurvesNamed<Engine>(names);
  float t = -40.0f;
  for (auto _ : state) {
    for (const auto& curve : curves) benchmark::DoNotOptimize(Engine::ToRByEquation(curve, t));
    t = t < 170.0f ? t + 0.73f : -40.0f;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(curves.size()));
}

// OHMVIST_EQUATION_PAIR(name, function, arguments...) registers the function
// for the product and, where the reference is built, for the reference.
#define OHMVIST_JOIN_NAMES(a, b) a##b
#define OHMVIST_JOINED_NAME(a, b) OHMVIST_JOIN_NAMES(a, b)
#define OHMVIST_EQUATION_FOR(engine, label, name, function, ...)                                  \
  [[maybe_unused]] const benchmark::internal::Benchmark* const OHMVIST_JOINED_NAME(kRegistered, __COUNTER__) = \
      benchmark::RegisterBenchmark(name "/" #label, [](benchmark::State& st) { function<engine>(st, __VA_ARGS__); })
#if OHMVIST_X87_REFERENCE
#define OHMVIST_EQUATION_PAIR(name, function, ...)                    \
  OHMVIST_EQUATION_FOR(Ours, Extended, name, function, __VA_ARGS__); \
  OHMVIST_EQUATION_FOR(X87, X87, name, function, __VA_ARGS__)
#else
#define OHMVIST_EQUATION_PAIR(name, function, ...) \
  OHMVIST_EQUATION_FOR(Ours, Extended, name, function, __VA_ARGS__)
#endif

const std::vector<std::string_view> kTableSensors = {"Pt100", "100\u041F", "53M"};
// 50 to 150 ohms, like the table's; then below 0 degC only (the iteration)
// and from 0 degC up only (the closed forms).
OHMVIST_EQUATION_PAIR("EquationToTemperature", BM_EquationToTemperature, kTableSensors, 50.0f, 150.0f, 1.0f);
OHMVIST_EQUATION_PAIR("EquationToTemperatureBelowZero", BM_EquationToTemperature, kTableSensors, 50.0f, 99.0f, 1.0f);
OHMVIST_EQUATION_PAIR("EquationToTemperatureFromZero", BM_EquationToTemperature, kTableSensors, 100.0f, 150.0f,
                      1.0f);
// A Pt1000 over the same part of its curve, and a nickel 100\u041D from -60 to
// 180 degC (69 to 223 ohms: the closed form below 100 degC, the iteration above).
OHMVIST_EQUATION_PAIR("EquationToTemperature/Pt1000", BM_EquationToTemperature, {"Pt1000"}, 50.0f, 150.0f, 10.0f);
OHMVIST_EQUATION_PAIR("EquationToTemperature/100\u041D", BM_EquationToTemperature, {"100\u041D"}, 70.0f, 222.0f,
                      1.0f);

OHMVIST_EQUATION_PAIR("EquationToResistance", BM_EquationToResistance, kTableSensors);
OHMVIST_EQUATION_PAIR("EquationToResistance/Pt1000", BM_EquationToResistance, {"Pt1000"});
OHMVIST_EQUATION_PAIR("EquationToResistance/100\u041D", BM_EquationToResistance, {"100\u041D"});

template <typename Engine>
void BM_ParseNumber(benchmark::State& state) {
  const std::vector<std::string> texts = {"50,0", "  -123,4567  ", "1,5e2", "0,00001", "1E-50"};
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(Engine::Parse(text));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
OHMVIST_BENCHMARK_PAIR("ParseNumber", BM_ParseNumber);

template <typename Engine>
void BM_FormatResult(benchmark::State& state) {
  const float values[] = {-129.4963f, 119.4f, 0.03125f, -2e-5f, 313.6499f};
  for (auto _ : state) {
    for (float v : values) benchmark::DoNotOptimize(Engine::Format(v));
  }
  state.SetItemsProcessed(state.iterations() * 5);
}
OHMVIST_BENCHMARK_PAIR("FormatResult", BM_FormatResult);

// Operands like the engine's: table values, differences and quotients of
// them, in a ring the loop walks through so nothing folds away.
template <typename Engine>
std::array<typename Engine::Number, 64> Operands() {
  std::mt19937 random(1);
  std::array<typename Engine::Number, 64> operands{};
  for (auto& x : operands) {
    const auto f = static_cast<float>(random() % 600000) / 1000.0f - 200.0f;
    x = Engine::Wrap(Extended::FromFloat(f == 0.0f ? 1.0f : f));
  }
  return operands;
}

enum class Op { Add, Subtract, Multiply, Divide, SquareRoot, Compare, ToFloat };

template <typename Engine, Op op>
void BM_Operation(benchmark::State& state) {
  const auto operands = Operands<Engine>();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto a = operands[i % 64];
    const auto b = operands[(i + 17) % 64];
    if constexpr (op == Op::Add) benchmark::DoNotOptimize(a + b);
    if constexpr (op == Op::Subtract) benchmark::DoNotOptimize(a - b);
    if constexpr (op == Op::Multiply) benchmark::DoNotOptimize(a * b);
    if constexpr (op == Op::Divide) benchmark::DoNotOptimize(a / b);
    if constexpr (op == Op::Compare) benchmark::DoNotOptimize(a < b);
    if constexpr (op == Op::SquareRoot) {
      if constexpr (std::is_same_v<typename Engine::Number, Extended>) {
        benchmark::DoNotOptimize(Sqrt(Abs(a)));
      } else {
        benchmark::DoNotOptimize(std::sqrt(std::fabs(a)));  // FSQRT
      }
    }
    if constexpr (op == Op::ToFloat) {
      if constexpr (std::is_same_v<typename Engine::Number, Extended>) {
        benchmark::DoNotOptimize(a.ToFloat());
      } else {
        benchmark::DoNotOptimize(static_cast<float>(a));
      }
    }
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
OHMVIST_BENCHMARK_PAIR("Add", BM_Operation, Op::Add);
OHMVIST_BENCHMARK_PAIR("Subtract", BM_Operation, Op::Subtract);
OHMVIST_BENCHMARK_PAIR("Multiply", BM_Operation, Op::Multiply);
OHMVIST_BENCHMARK_PAIR("Divide", BM_Operation, Op::Divide);
OHMVIST_BENCHMARK_PAIR("SquareRoot", BM_Operation, Op::SquareRoot);
OHMVIST_BENCHMARK_PAIR("Compare", BM_Operation, Op::Compare);
OHMVIST_BENCHMARK_PAIR("ToFloat", BM_Operation, Op::ToFloat);

template <typename Engine>
void BM_FromFloat(benchmark::State& state) {
  std::array<float, 64> floats{};
  for (std::size_t k = 0; k < floats.size(); ++k) floats[k] = Pt100Resistances[k];
  std::size_t i = 0;
  for (auto _ : state) {
    if constexpr (std::is_same_v<typename Engine::Number, Extended>) {
      benchmark::DoNotOptimize(Extended::FromFloat(floats[i % 64]));
    } else {
      benchmark::DoNotOptimize(static_cast<long double>(floats[i % 64]));
    }
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
OHMVIST_BENCHMARK_PAIR("FromFloat", BM_FromFloat);

// After the run, the ratios the figures are read for: each product figure
// over its long double counterpart, and each equation over the table in the
// same direction on the same inputs. From the medians when the benchmarks are
// repeated (--benchmark_repetitions), from the single runs otherwise; CPU time,
// which other programs on a shared machine disturb less than wall time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!run.error_occurred && (single || median)) {
        const std::string& name = run.run_name.function_name;
        if (!times_.contains(name)) order_.push_back(name);
        times_[name] = run.GetAdjustedCPUTime();
        fromMedians_ = fromMedians_ || median;
      }
    }
  }

  void PrintRatios() const {
    std::vector<std::pair<std::string, double>> rows;
    for (const std::string& name : order_) {
      const double time = times_.at(name);
      const std::string_view suffix = "/Extended";
      if (!name.ends_with(suffix)) continue;
      const std::string base = name.substr(0, name.size() - suffix.size());
      if (const auto x87 = times_.find(base + "/X87"); x87 != times_.end()) {
        rows.emplace_back(base + ": Extended / X87", time / x87->second);
      }
    }
    const std::pair<const char*, const char*> equationOverTable[] = {
        {"EquationToTemperature", "ResistanceToTemperature"},
        {"EquationToResistance", "TemperatureToResistance"},
    };
    for (const auto& [equation, table] : equationOverTable) {
      const auto e = times_.find(std::string(equation) + "/Extended");
      const auto t = times_.find(std::string(table) + "/Extended");
      if (e != times_.end() && t != times_.end()) {
        rows.emplace_back(std::string(equation) + " / " + table, e->second / t->second);
      }
    }
    if (rows.empty()) return;
    std::printf("\nRatios of CPU time per iteration (%s):\n", fromMedians_ ? "medians" : "single runs");
    for (const auto& [what, ratio] : rows) std::printf("  %-58s %6.2f\n", what.c_str(), ratio);
  }

 private:
  std::map<std::string, double> times_;
  std::vector<std::string> order_;  // as the benchmarks ran
  bool fromMedians_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // The ratios are printed beside the console output only; another format
  // (--benchmark_format=csv or json) gets the library's own reporter alone.
  bool console = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--benchmark_format=") && arg != "--benchmark_format=console") console = false;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (console) {
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    reporter.PrintRatios();
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
