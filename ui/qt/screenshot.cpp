// Draws the calculator window as it looks at start into the PNG file named on
// the command line. Used by scripts/screenshot for the README.
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "ui/qt/Unit1.h"
#include "ui/qt/qt_services.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: ohmvist_screenshot OUTPUT.png\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(ohmvist::kApplicationTitle));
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
