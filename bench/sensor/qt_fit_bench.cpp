// The Qt fit window: 1,000 points fitted, the table filled and the plot
// drawn (the window rendered into a pixmap, as the screen would get it).
#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ui/qt/sensor_dialogs.h"

namespace {

std::string ThousandPoints() {
  std::string points;
  char line[64];
  for (int i = 0; i < 1000; ++i) {
    const double t = -200 + i * 1.05;
    const double r = 100 * (1 + 3.9083e-3 * t - 5.775e-7 * t * t) + 0.0004 * std::sin(i * 0.7);
    std::snprintf(line, sizeof line, "%.2f %.5f\n", t, r);
    points += line;
  }
  return points;
}

void BM_QtFitAndPlotThousandPoints(benchmark::State& state) {
  ohmvist::SensorDialogServices services{[](std::string_view) { std::abort(); }, ohmvist::Language::kEnglish, U'.'};
  ohmvist::FitDialog dialog(services, [](const ohmvist::FittedSensor&) {}, nullptr);
  dialog.points->setPlainText(QString::fromStdString(ThousandPoints()));
  dialog.show();
  for (auto _ : state) {
    dialog.fit->click();
    QPixmap drawn = dialog.grab();
    benchmark::DoNotOptimize(drawn);
  }
}
BENCHMARK(BM_QtFitAndPlotThousandPoints)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
