// The Qt check window: 1,000 points of a Pt100 checked against class C
// (wire-wound), the table filled and the plot drawn (the window rendered into
// a pixmap, as the screen would get it). Some points lie outside the class's
// range, so both kinds of mark are drawn.
#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/sensor/thousand_points.h"
#include "ui/qt/sensor_dialogs.h"

namespace {

void BM_QtCheckAndPlotThousandPoints(benchmark::State& state) {
  ohmvist::SensorDialogServices services{[](std::string_view) { std::abort(); }, ohmvist::Language::kEnglish, U'.'};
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

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
