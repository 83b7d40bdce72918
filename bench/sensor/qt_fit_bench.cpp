// The Qt fit window: 1,000 points fitted, the table filled and the plot
// drawn (the window rendered into a pixmap, as the screen would get it).
#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>


#include "bench/sensor/thousand_points.h"
#include "ui/qt/sensor_dialogs.h"

namespace {

void BM_QtFitAndPlotThousandPoints(benchmark::State& state) {
  ohmvist::SensorDialogServices services{[](std::string_view) { std::abort(); }, ohmvist::Language::kEnglish, U'.'};
  ohmvist::FitDialog dialog(services, [](const ohmvist::FittedSensor&) {}, nullptr);
  dialog.points->setPlainText(QString::fromStdString(ohmvist::bench::ThousandPoints()));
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
