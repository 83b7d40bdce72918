// Throughput of the conversion engine and of number text, per call.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/calibration_tables.h"
#include "core/conversions.h"
#include "ui/number_text.h"

namespace {

using namespace ohmvist;

const NotifyUserFn kIgnore = [](std::string_view) {};

void BM_ResistanceToTemperature(benchmark::State& state) {
  BuildTemperatureGrids();
  const std::string_view names[] = {"Pt100", "100\u041F", "53M"};
  float r = 50.0f;
  for (auto _ : state) {
    for (std::string_view name : names) {
      benchmark::DoNotOptimize(ResistanceToTemperature(name, r, kIgnore));
    }
    r = r < 150.0f ? r + 0.37f : 50.0f;
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ResistanceToTemperature);

void BM_TemperatureToResistance(benchmark::State& state) {
  BuildTemperatureGrids();
  const std::string_view names[] = {"Pt100", "100\u041F", "53M"};
  float t = -40.0f;
  for (auto _ : state) {
    for (std::string_view name : names) {
      benchmark::DoNotOptimize(TemperatureToResistance(name, t, kIgnore));
    }
    t = t < 170.0f ? t + 0.73f : -40.0f;
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_TemperatureToResistance);

void BM_ParseNumber(benchmark::State& state) {
  const std::vector<std::string> texts = {"50,0", "  -123,4567  ", "1,5e2", "0,00001", "1E-50"};
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(ParseNumber(text, U','));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_ParseNumber);

void BM_FormatResult(benchmark::State& state) {
  const float values[] = {-129.4963f, 119.4f, 0.03125f, -2e-5f, 313.6499f};
  for (auto _ : state) {
    for (float v : values) {
      benchmark::DoNotOptimize(FormatResult(v, U','));
    }
  }
  state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FormatResult);

}  // namespace
