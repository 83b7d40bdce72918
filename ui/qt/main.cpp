// Starts the calculator: the application object, its title, version and icon,
// the window, and the event loop until the window is closed. --help and
// --version are answered before anything of Qt starts, so they need no display.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ui/qt/Unit1.h"
#include "text/command_line.h"
#include "ui/icon_pixels.h"
#include "ui/qt/qt_services.h"
#include "ui/qt/sensor_dialogs.h"

namespace {

constexpr const char* kProgram = "ohmvist";

const char* HelpText(bool russian) {
  if (russian) {
    return "Использование: ohmvist [ПАРАМЕТР]\n"
           "Открывает окно калькулятора для термометров сопротивления: сопротивление\n"
           "в температуру или температуру в сопротивление по градуировкам Pt100, 50П,\n"
           "100П, 50M, 100M и 53M. Для пересчёта из командной строки и файлов есть\n"
           "ohmvist-convert.\n"
           "\n"
           "      --sensor   открыть окно для любого датчика: все семейства и R0,\n"
           "                 свои R0, A, B и C датчика, подбор по точкам градуировки\n"
           "      --help     показать эту справку и выйти\n"
           "      --version  показать сведения о версии и выйти\n"
           "\n"
           "Код возврата: 0 после закрытия окна, 1 без доступного дисплея,\n"
           "2 при ошибке в параметрах.\n";
  }
  return "Usage: ohmvist [OPTION]\n"
         "Open the calculator window for resistance thermometers: resistance to\n"
         "temperature or temperature to resistance for the calibrations Pt100, 50П,\n"
         "100П, 50M, 100M and 53M. For the command line and whole files, use\n"
         "ohmvist-convert.\n"
         "\n"
         "      --sensor   open the window for any sensor: every family and R0, a\n"
         "                 sensor's own R0, A, B and C, a fit to calibration points\n"
         "      --help     display this help and exit\n"
         "      --version  output version information and exit\n"
         "\n"
         "Exit status: 0 once the window is closed, 1 when no display can be\n"
         "opened, 2 for a usage error.\n";
}

// Set by --sensor: the sensor window opens instead of the calculator.
bool sensorWindow = false;

// Answers --help and --version the GNU way (either may be shortened, the
// first one met wins), takes --sensor, and refuses every other argument,
// Qt's own (-platform, -style...) included: the window takes its settings
// from the environment (QT_QPA_PLATFORM and the like) only. Returns the exit
// status, or -1 when a window is to start.
int AnswerArguments(int argc, char* argv[]) {
  using ohmvist::UsageErrorText;
  const ohmvist::GetEnvFn getEnv = [](const char* name) { return std::getenv(name); };
  auto refuse = [](const std::string& message) {
    std::fputs(UsageErrorText(kProgram, message).c_str(), stderr);
    return 2;
  };
  std::optional<std::string_view> operand;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (optionsEnd || word.size() < 2 || word[0] != '-') {
      if (!operand) operand = word;
    } else if (word == "--") {
      optionsEnd = true;
    } else if (word.starts_with("--")) {
      const std::string_view name = word.substr(2, word.find('=') - 2);
      if (!name.empty() && std::string_view("sensor").starts_with(name)) {
        if (word.find('=') != std::string_view::npos) return refuse("option '--sensor' doesn't allow an argument");
        sensorWindow = true;
        continue;
      }
      const bool help = !name.empty() && std::string_view("help").starts_with(name);
      const bool version = !name.empty() && std::string_view("version").starts_with(name);
      if (!help && !version) return refuse("unrecognized option '" + std::string(word) + "'");
      const std::string spelled = help ? "--help" : "--version";
      if (word.find('=') != std::string_view::npos) {
        return refuse("option '" + spelled + "' doesn't allow an argument");
      }
      const std::string text =
          help ? HelpText(ohmvist::MessagesInRussian(getEnv)) : ohmvist::VersionText(kProgram, OHMVIST_VERSION);
      if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("ohmvist: write error\n", stderr);
        return 2;
      }
      return 0;
    } else {
      return refuse("invalid option -- '" + std::string(word.substr(1, 1)) + "'");
    }
  }
  if (operand) return refuse("extra operand '" + std::string(*operand) + "'");
  return -1;
}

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
  if (const int status = AnswerArguments(argc, argv); status >= 0) return status;
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
    std::fputs("ohmvist: no display (DISPLAY and WAYLAND_DISPLAY are not set); start it in a graphical session\n",
               stderr);
    return 1;
  }
  // The window takes no arguments: Qt sees the program name only.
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

  if (sensorWindow) {
    const ohmvist::GetEnvFn getEnv = [](const char* name) { return std::getenv(name); };
    ohmvist::SensorDialog sensor(ohmvist::QtSensorServices(ohmvist::MessagesInRussian(getEnv)
                                                               ? ohmvist::Language::kRussian
                                                               : ohmvist::Language::kEnglish));
    sensor.show();
    return QApplication::exec();
  }
  ohmvist::TForm1 form(ohmvist::QtFormServices());
  form.show();
  return QApplication::exec();
}
