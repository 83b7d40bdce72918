// Throughput of the conversion engine, number text and the extended arithmetic
// under them, per call. Each figure is shown twice, side by side: "Extended"
// for the product and "X87" for the same work in the host's long double (the
// former engine, x86-64 only), so the cost of carrying the format in integers
// reads off directly.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/calibration_tables.h"
#include "core/conversions.h"
#include "core/extended.h"
#include "tests/reference/x87.h"
#include "tests/reference/x87_engine.h"
#include "ui/number_text.h"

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
};

struct X87 {
  static float ToT(std::string_view n, float v) { return x87::ResistanceToTemperature(n, v, kIgnore); }
  static float ToR(std::string_view n, float v) { return x87::TemperatureToResistance(n, v, kIgnore); }
  static auto Parse(const std::string& t) { return x87::ParseNumber(t, U','); }
  static std::string Format(float v) { return x87::FormatResult(v, U','); }
  using Number = long double;
  static Number Wrap(Extended x) { return x87::ToLongDouble(x); }
};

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
BENCHMARK(BM_ResistanceToTemperature<Ours>)->Name("ResistanceToTemperature/Extended");
BENCHMARK(BM_ResistanceToTemperature<X87>)->Name("ResistanceToTemperature/X87");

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
BENCHMARK(BM_TemperatureToResistance<Ours>)->Name("TemperatureToResistance/Extended");
BENCHMARK(BM_TemperatureToResistance<X87>)->Name("TemperatureToResistance/X87");

template <typename Engine>
void BM_ParseNumber(benchmark::State& state) {
  const std::vector<std::string> texts = {"50,0", "  -123,4567  ", "1,5e2", "0,00001", "1E-50"};
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(Engine::Parse(text));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_ParseNumber<Ours>)->Name("ParseNumber/Extended");
BENCHMARK(BM_ParseNumber<X87>)->Name("ParseNumber/X87");

template <typename Engine>
void BM_FormatResult(benchmark::State& state) {
  const float values[] = {-129.4963f, 119.4f, 0.03125f, -2e-5f, 313.6499f};
  for (auto _ : state) {
    for (float v : values) benchmark::DoNotOptimize(Engine::Format(v));
  }
  state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FormatResult<Ours>)->Name("FormatResult/Extended");
BENCHMARK(BM_FormatResult<X87>)->Name("FormatResult/X87");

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

enum class Op { Add, Subtract, Multiply, Divide, Compare, ToFloat };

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
BENCHMARK(BM_Operation<Ours, Op::Add>)->Name("Add/Extended");
BENCHMARK(BM_Operation<X87, Op::Add>)->Name("Add/X87");
BENCHMARK(BM_Operation<Ours, Op::Subtract>)->Name("Subtract/Extended");
BENCHMARK(BM_Operation<X87, Op::Subtract>)->Name("Subtract/X87");
BENCHMARK(BM_Operation<Ours, Op::Multiply>)->Name("Multiply/Extended");
BENCHMARK(BM_Operation<X87, Op::Multiply>)->Name("Multiply/X87");
BENCHMARK(BM_Operation<Ours, Op::Divide>)->Name("Divide/Extended");
BENCHMARK(BM_Operation<X87, Op::Divide>)->Name("Divide/X87");
BENCHMARK(BM_Operation<Ours, Op::Compare>)->Name("Compare/Extended");
BENCHMARK(BM_Operation<X87, Op::Compare>)->Name("Compare/X87");
BENCHMARK(BM_Operation<Ours, Op::ToFloat>)->Name("ToFloat/Extended");
BENCHMARK(BM_Operation<X87, Op::ToFloat>)->Name("ToFloat/X87");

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
BENCHMARK(BM_FromFloat<Ours>)->Name("FromFloat/Extended");
BENCHMARK(BM_FromFloat<X87>)->Name("FromFloat/X87");

}  // namespace
