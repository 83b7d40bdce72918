// The Qt check window: 1,000 points of a Pt100 checked against class C
// (wire-wound), the table filled and the plot drawn (the window rendered into
// a pixmap, as the screen would get it). Some points lie outside the class's
// range, so both kinds of mark are drawn.
#include <QComboBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include "bench/sensor/qt_bench.h"
#include "bench/sensor/thousand_points.h"

namespace {

void BM_QtCheckAndPlotThousandPoints(benchmark::State& state) {
  const ohmvist::SensorDialogServices services = ohmvist::bench::QtBenchServices();
  // The check window asks the sensor window, which starts on Pt100, for its sensor.
  ohmvist::SensorDialog sensor(services);
  sensor.check->click();
  ohmvist::CheckDialog* dialog = sensor.checkDialog();
  dialog->klass->setCurrentIndex(3);  // C
  dialog->points->setPlainText(QString::fromStdString(ohmvist::bench::ThousandPoints()));
  for (auto _ : state) {
    dialog->check->click();
    QPixmap drawn = dialog->grab();
    benchmark::DoNotOptimize(drawn);
  }
  if (dialog->table->rowCount() != 1000) state.SkipWithError("the check showed no table");
}
BENCHMARK(BM_QtCheckAndPlotThousandPoints)->Unit(benchmark::kMillisecond);

}  // namespace
