// Draws the calculator window as it looks at start into the PNG file named on
// the command line; with --sensor, the sensor window with a certificate's
// values and a result, in Russian; with --check, the check window of a 2-wire
// Pt100 against class A with a point outside. Used by scripts/screenshot for
// the README.
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>

#include "ui/qt/Unit1.h"
#include "ui/qt/qt_services.h"
#include "ui/qt/sensor_dialogs.h"

namespace {

// The sensor window of a calibrated Pt1000 that has just converted a reading.
int SensorShot(const char* path) {
  ohmvist::SensorDialogServices services = ohmvist::QtSensorServices(ohmvist::Language::kRussian);
  services.decimalSeparator = U',';
  ohmvist::SensorDialog dialog(services);
  dialog.sensor->setEditText(QStringLiteral("Pt1000"));
  dialog.ownValues->click();
  dialog.own[0]->setText(QStringLiteral("1000,12"));
  dialog.own[1]->setText(QStringLiteral("3,9092e-3"));
  dialog.value->setText(QStringLiteral("1385,4"));
  dialog.calculate->click();
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return 1;
  QTest::qWait(200);
  return dialog.grab().save(QString::fromLocal8Bit(path), "PNG") ? 0 : 1;
}

// Points of a periodic check, read at the end of the sensor's two leads.
constexpr const char* kCheckPoints =
    "# Pt100, двухпроводная линия 0,69 Ом\n"
    "-50 81,02\n0 100,72\n100 139,37\n200 176,48\n300 212,74\n";

// The check window over the sensor window of a Pt100 with its leads.
int CheckShot(const char* path) {
  ohmvist::SensorDialogServices services = ohmvist::QtSensorServices(ohmvist::Language::kRussian);
  services.decimalSeparator = U',';
  ohmvist::SensorDialog sensor(services);
  sensor.leads->setText(QStringLiteral("0,69"));
  sensor.show();
  sensor.check->click();
  ohmvist::CheckDialog* dialog = sensor.checkDialog();
  if (dialog == nullptr) return 1;
  dialog->points->setPlainText(QString::fromUtf8(kCheckPoints));
  dialog->klass->setCurrentIndex(1);
  dialog->check->click();
  if (!QTest::qWaitForWindowExposed(dialog)) return 1;
  QTest::qWait(200);
  return dialog->grab().save(QString::fromLocal8Bit(path), "PNG") ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool sensor = argc == 3 && std::strcmp(argv[1], "--sensor") == 0;
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !sensor && !check) {
    std::fputs("usage: ohmvist_screenshot [--sensor | --check] OUTPUT.png\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(ohmvist::kApplicationTitle));
  if (sensor || check) {
    if ((sensor ? SensorShot(argv[2]) : CheckShot(argv[2])) == 0) return 0;
    std::fprintf(stderr, "ohmvist_screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  ohmvist::TForm1 form(ohmvist::QtFormServices());
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    std::fputs("ohmvist_screenshot: the window was never shown\n", stderr);
    return 1;
  }
  form.activateWindow();
  (void)QTest::qWaitForWindowActive(&form);
  QTest::qWait(200);
  if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "ohmvist_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
