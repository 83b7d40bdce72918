// What the Qt window benchmarks share: the windows' services, and a main
// (qt_bench_main.cpp) that runs the benchmarks inside a QApplication.
#pragma once

#include <cstdlib>
#include <string_view>

#include "ui/qt/sensor_dialogs.h"

namespace ohmvist::bench {

// English, a full stop; a message box would mean the run went wrong.
inline SensorDialogServices QtBenchServices() {
  return {[](std::string_view) { std::abort(); }, Language::kEnglish, U'.'};
}

}  // namespace ohmvist::bench
