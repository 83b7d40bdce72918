// The Qt fit window: 1,000 points fitted, the table filled and the plot
// drawn (the window rendered into a pixmap, as the screen would get it).
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "bench/sensor/qt_bench.h"
#include "bench/sensor/thousand_points.h"

namespace {

void BM_QtFitAndPlotThousandPoints(benchmark::State& state) {
  const ohmvist::SensorDialogServices services = ohmvist::bench::QtBenchServices();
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
