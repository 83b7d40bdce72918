// Starts the calculator: the application object, its title, version and icon,
// the window, and the event loop until the window is closed.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "ui/Unit1.h"
#include "ui/icon_pixels.h"
#include "ui/qt_services.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// While the application object starts, Qt reports a display it cannot open
// with several warnings and then aborts; the user gets one line and exit code
// 1 instead. Warnings of a start that succeeds are printed afterwards.
QStringList startWarnings;

void OnStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fputs("ohmvist: cannot open the display; start the calculator in a graphical session\n", stderr);
    std::_Exit(1);
  }
  if (type != QtDebugMsg && type != QtInfoMsg) startWarnings.append(message);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
    std::fputs("ohmvist: no display (DISPLAY and WAYLAND_DISPLAY are not set); start it in a graphical session\n",
               stderr);
    return 1;
  }
  // The calculator takes no arguments: Qt sees the program name only.
  int qtArgc = argc > 0 ? 1 : 0;
  const QtMessageHandler previous = qInstallMessageHandler(OnStartMessage);
  QApplication app(qtArgc, argv);
  qInstallMessageHandler(previous);
  for (const QString& warning : startWarnings) std::fprintf(stderr, "%s\n", qUtf8Printable(warning));

  QApplication::setApplicationName(QString::fromLatin1(ohmvist::kApplicationTitle));
  QApplication::setApplicationVersion(QStringLiteral(OHMVIST_VERSION));
  QIcon icon;
  for (const ohmvist::icon::Pixels& pixels : ohmvist::icon::kSizes) {
    const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.size, pixels.size, QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  QApplication::setWindowIcon(icon);

  ohmvist::TForm1 form(ohmvist::QtFormServices());
  form.show();
  return QApplication::exec();
}
