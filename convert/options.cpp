#include "convert/options.h"

#include <array>
#include <optional>

#include "core/calibration_tables.h"
#include "ui/number_text.h"

namespace ohmvist {
namespace {

struct LongOption {
  std::string_view name;
  char key;  // the short option it stands for; 'h' and 'v' for --help and --version
  bool takesArgument;
};

constexpr std::array<LongOption, 8> kLongOptions{{
    {"calibration", 'c', true},
    {"to-temperature", 't', false},
    {"to-resistance", 'r', false},
    {"equation", 'e', false},
    {"decimal-separator", 's', true},
    {"fit", 'f', true},
    {"help", 'h', false},
    {"version", 'v', false},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the UTF-8 sequence that starts with `lead`, or 1 for a byte
// that cannot start one.
std::size_t SequenceLength(char lead) {
  const auto b = static_cast<unsigned char>(lead);
  if (b >= 0xF0 && b <= 0xF4) return 4;
  if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
  if (b >= 0xC2) return 2;
  return 1;
}

// The one Unicode character `text` encodes in UTF-8, or nullopt when it is
// empty, longer, or not well-formed UTF-8.
std::optional<char32_t> OneCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::size_t length = SequenceLength(text[0]);
  if (text.size() != length) return std::nullopt;
  if (length == 1) {
    if (static_cast<unsigned char>(text[0]) >= 0x80) return std::nullopt;
    return static_cast<char32_t>(text[0]);
  }
  char32_t c = static_cast<unsigned char>(text[0]) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (b & 0x3F);
  }
  // Overlong forms, surrogates and code points beyond U+10FFFF.
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

// `text` for quoting in a one-line message: control characters become '?'.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

std::string CalibrationList() {
  std::string list;
  for (std::size_t i = 0; i < Calibrations.size(); ++i) {
    if (i > 0) list += i + 1 == Calibrations.size() ? " and " : ", ";
    list += Calibrations[i].name;
  }
  return list;
}

// One reading of the words. The converter reads them twice: first leniently,
// only to learn the decimal separator the words end up choosing, then
// strictly with that separator, which decides whether a word such as "-,5"
// is a value.
class Reader {
 public:
  Reader(std::span<const std::string_view> args, char32_t separator, bool lenient)
      : args_(args), lenient_(lenient), separatorBytes_(lenient ? std::string() : EncodeUtf8(separator)) {
    result_.settings.decimalSeparator = separator;
  }

  CommandLine Read() {
    bool optionsEnd = false;
    for (next_ = 0; next_ < args_.size() && !done_;) {
      const std::string_view word = args_[next_++];
      if (optionsEnd || !IsOptionWord(word)) {
        result_.values.emplace_back(word);
      } else if (word == "--") {
        optionsEnd = true;
      } else if (word.starts_with("--")) {
        ReadLongOption(word.substr(2));
      } else {
        ReadShortOptions(word.substr(1));
      }
    }
    if (!done_) Check();
    return std::move(result_);
  }

  char32_t separator() const { return result_.settings.decimalSeparator; }

 private:
  // "-" followed by something, unless that is a digit or the separator.
  bool IsOptionWord(std::string_view word) const {
    if (word.size() < 2 || word[0] != '-') return false;
    if (IsDigit(word[1])) return false;
    return separatorBytes_.empty() || !word.substr(1).starts_with(separatorBytes_);
  }

  void Fail(std::string message) {
    if (lenient_) return;
    result_.action = CommandLine::Action::kUsageError;
    result_.error = std::move(message);
    done_ = true;
  }

  std::optional<std::string_view> NextWord() {
    if (next_ == args_.size()) return std::nullopt;
    return args_[next_++];
  }

  void ReadLongOption(std::string_view text) {
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const LongOption* found = nullptr;
    std::string candidates;
    int matches = 0;
    for (const LongOption& option : kLongOptions) {
      if (option.name == name) {
        found = &option;
        matches = 1;
        break;
      }
      if (option.name.starts_with(name)) {
        found = &option;
        ++matches;
        candidates.append(" '--").append(option.name).append("'");
      }
    }
    if (matches == 0) return Fail("unrecognized option '--" + Printable(name) + "'");
    if (matches > 1) {
      return Fail("option '--" + Printable(name) + "' is ambiguous; possibilities:" + candidates);
    }
    const std::string spelled = "--" + std::string(found->name);
    std::optional<std::string_view> argument;
    if (equals != std::string_view::npos) {
      if (!found->takesArgument) return Fail("option '" + spelled + "' doesn't allow an argument");
      argument = text.substr(equals + 1);
    } else if (found->takesArgument) {
      argument = NextWord();
      if (!argument) return Fail("option '" + spelled + "' requires an argument");
    }
    Apply(found->key, argument.value_or(std::string_view()));
  }

  void ReadShortOptions(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size() && !done_; ++i) {
      const char key = letters[i];
      if (key == 't' || key == 'r' || key == 'e') {
        Apply(key, {});
      } else if (key == 'c' || key == 's') {
        std::optional<std::string_view> argument = letters.substr(i + 1);
        if (argument->empty()) argument = NextWord();
        if (!argument) return Fail(std::string("option requires an argument -- '") + key + "'");
        return Apply(key, *argument);
      } else {
        // The whole character, so that a message never ends inside one.
        return Fail("invalid option -- '" + Printable(letters.substr(i, SequenceLength(key))) + "'");
      }
    }
  }

  void Apply(char key, std::string_view argument) {
    if (key == 'c' || key == 't' || key == 'r' || key == 'e') converting_ = true;
    switch (key) {
      case 'f':
        result_.action = CommandLine::Action::kFit;
        result_.fitFile = argument;
        break;
      case 'c':
        result_.settings.calibration = argument;
        break;
      case 't':
        toTemperature_ = true;
        result_.settings.direction = Direction::kToTemperature;
        break;
      case 'r':
        toResistance_ = true;
        result_.settings.direction = Direction::kToResistance;
        break;
      case 'e':
        result_.settings.equation = true;
        break;
      case 's':
        if (const std::optional<char32_t> c = OneCharacter(argument)) {
          result_.settings.decimalSeparator = *c;
        } else {
          Fail("invalid decimal separator '" + Printable(argument) + "': give one character");
        }
        break;
      case 'h':
        if (!lenient_) Finish(CommandLine::Action::kHelp);
        break;
      case 'v':
        if (!lenient_) Finish(CommandLine::Action::kVersion);
        break;
      default:
        break;
    }
  }

  void Finish(CommandLine::Action action) {
    result_.action = action;
    done_ = true;
  }

  void Check() {
    if (result_.action == CommandLine::Action::kFit) {
      if (converting_ || !result_.values.empty()) {
        Fail("option '--fit' takes no VALUE and none of -c, -t, -r and -e");
      }
      return;
    }
    if (toTemperature_ && toResistance_) {
      return Fail("options -t (--to-temperature) and -r (--to-resistance) exclude each other");
    }
    if (FindCalibration(result_.settings.calibration) == nullptr) {
      Fail("unknown calibration '" + Printable(result_.settings.calibration) + "'; the calibrations are " +
           CalibrationList());
    }
  }

  std::span<const std::string_view> args_;
  bool lenient_;
  std::string separatorBytes_;
  CommandLine result_;
  std::size_t next_ = 0;
  bool done_ = false;
  bool toTemperature_ = false;
  bool toResistance_ = false;
  bool converting_ = false;  // an option of conversions: -c, -t, -r or -e
};

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args, char32_t localeSeparator) {
  Reader first(args, localeSeparator, true);
  first.Read();
  return Reader(args, first.separator(), false).Read();
}

std::string HelpText(bool russian) {
  if (russian) {
    return "Использование: ohmvist-convert [ПАРАМЕТР]... [ЗНАЧЕНИЕ]...\n"
           "  или:         ohmvist-convert --fit ФАЙЛ [-s ЗНАК]\n"
           "Пересчитывает показания термометров сопротивления по градуировочным\n"
           "таблицам Ohmvist: сопротивление в омах в температуру в градусах Цельсия\n"
           "или температуру в сопротивление. Пересчитывается каждое ЗНАЧЕНИЕ; если их\n"
           "нет, значения читаются со стандартного ввода, по одному в строке.\n"
           "Результаты выводятся на стандартный вывод с четырьмя знаками после\n"
           "запятой, по строке на значение.\n"
           "\n"
           "  -c, --calibration=ИМЯ         градуировка датчика: Pt100 (по умолчанию),\n"
           "                                  50П, 100П, 50M, 100M или 53M\n"
           "  -t, --to-temperature          на входе сопротивление, на выходе температура\n"
           "                                  (по умолчанию)\n"
           "  -r, --to-resistance           на входе температура, на выходе сопротивление\n"
           "  -e, --equation                пересчитывать по уравнению действующего\n"
           "                                  стандарта, а не по таблице (см. ниже)\n"
           "  -s, --decimal-separator=ЗНАК  десятичный разделитель значений и результатов\n"
           "                                  (по умолчанию разделитель локали, LC_NUMERIC)\n"
           "      --fit=ФАЙЛ                подобрать R0, A, B и C платинового датчика\n"
           "                                  по точкам градуировки в ФАЙЛЕ (см. ниже;\n"
           "                                  «-» — стандартный ввод)\n"
           "      --help     показать эту справку и выйти\n"
           "      --version  показать сведения о версии и выйти\n"
           "\n"
           "Слово, которое начинается с «-» и цифры или разделителя, — это значение,\n"
           "а не параметр (-r -50); «--» завершает параметры. Для значения, которое\n"
           "нельзя пересчитать, на стандартный вывод выводится пустая строка, а в\n"
           "стандартный поток ошибок — сообщение с номером строки (или номером\n"
           "ЗНАЧЕНИЯ). Пустая строка даёт пустую строку без сообщения.\n"
           "\n"
           "С -e значение берётся точно таким, как введено, а результат — значение\n"
           "уравнения, один раз округлённое до четырёх знаков (половина — от нуля).\n"
           "R = R0 (1 + A t + B t²) для платины и R = R0 (1 + A t) для меди от 0 °С;\n"
           "ниже 0 °С для платины добавляется R0 C (t - 100) t³, для меди\n"
           "R0 (B t (t + 6,7) + C t³). Оба конца каждого диапазона входят в него.\n"
           "  Pt100      МЭК 60751:2008 и ГОСТ 6651-2009: A = 3,9083e-3, B = -5,775e-7,\n"
           "             C = -4,183e-12; от -200 до 850 °С, от 18,52008 до 390,481125 Ом\n"
           "  50П, 100П  ГОСТ 6651-2009, W100 = 1,3910: A = 3,9690e-3, B = -5,841e-7,\n"
           "             C = -4,330e-12; от -200 до 850 °С, от 8,6222 до 197,5818875 Ом\n"
           "             (50П), от 17,2444 до 395,163775 Ом (100П)\n"
           "  50M, 100M  ГОСТ 6651-2009, W100 = 1,4280: A = 4,28e-3, B = -6,2032e-7,\n"
           "             C = 8,5154e-10; от -180 до 200 °С, от 10,264177832 до 92,8 Ом\n"
           "             (50M), от 20,528355664 до 185,6 Ом (100M)\n"
           "  53M        прежняя линейная характеристика меди, A = 4,26e-3, которой\n"
           "             в ГОСТ 6651-2009 больше нет; от -50 до 180 °С,\n"
           "             от 41,711 до 93,6404 Ом\n"
           "\n"
           "С --fit каждая строка ФАЙЛА — точка градуировки: температура в °С и\n"
           "сопротивление в омах через пробелы или табуляцию, числа как значения,\n"
           "точно как записаны; пустые строки и строки с «#» в начале пропускаются.\n"
           "Подбирается точное решение по методу наименьших квадратов (по\n"
           "сопротивлению) для R = R0 (1 + A t + B t²) и ниже 0 °С ещё R0 C (t - 100) t³;\n"
           "C — только если есть точка ниже 0 °С. Первая строка вывода — параметры\n"
           "для -e -c Pt100: --r0 R0 --cvd-a A --cvd-b B [--cvd-c C], у каждого числа\n"
           "12 значащих цифр (точное решение, округлённое один раз, половина — от\n"
           "нуля). Затем по строке на точку через табуляцию: температура и\n"
           "сопротивление как записаны, сопротивление по подобранной кривой\n"
           "(12 значащих цифр) и отклонение в милликельвинах с тремя знаками после\n"
           "запятой (записанное минус подобранное, делённое на крутизну кривой).\n"
           "Температуры не должны повторяться и должны лежать от -273,15 до 1000 °С,\n"
           "сопротивления — больше 0 и не больше 1000000 Ом, не больше 50 знаков после\n"
           "запятой; точек нужно не меньше 3, а с C — не меньше 4. Иначе выводится\n"
           "одно сообщение с номером строки, а на стандартный вывод — ничего.\n"
           "\n"
           "Код возврата: 0, если пересчитаны все значения (или точки подобраны);\n"
           "1, если хотя бы одно не пересчитано (или точки подобрать нельзя); 2 при\n"
           "ошибке в параметрах и при ошибке чтения или записи.\n"
           "\n"
           "Примеры:\n"
           "  ohmvist-convert 100                  температура Pt100 при 100 Ом\n"
           "  ohmvist-convert -r -c 53M -20        сопротивление 53M при -20 °С\n"
           "  ohmvist-convert -e 100               первый пример, но по уравнению\n"
           "  ohmvist-convert -c 50M < readings    пересчитать файл построчно\n"
           "  ohmvist-convert --fit points.txt     подобрать кривую датчика по точкам\n";
  }
  return "Usage: ohmvist-convert [OPTION]... [VALUE]...\n"
         "  or:  ohmvist-convert --fit FILE [-s CHAR]\n"
         "Convert resistance-thermometer readings with Ohmvist's calibration tables:\n"
         "resistances in ohms to temperatures in degrees Celsius, or temperatures to\n"
         "resistances. Each VALUE is converted; with none, standard input is read,\n"
         "one value per line. Results go to standard output with four decimals, one\n"
         "line per value.\n"
         "\n"
         "  -c, --calibration=NAME        the sensor's calibration: Pt100 (the default),\n"
         "                                  50П, 100П, 50M, 100M or 53M\n"
         "  -t, --to-temperature          resistance in, temperature out (the default)\n"
         "  -r, --to-resistance           temperature in, resistance out\n"
         "  -e, --equation                convert by today's standard's equation instead\n"
         "                                  of the table (see below)\n"
         "  -s, --decimal-separator=CHAR  the decimal separator of values and results\n"
         "                                  (default: the locale's, from LC_NUMERIC)\n"
         "      --fit=FILE                fit a platinum sensor's R0, A, B and C to the\n"
         "                                  calibration points in FILE ('-' for standard\n"
         "                                  input; see below)\n"
         "      --help     display this help and exit\n"
         "      --version  output version information and exit\n"
         "\n"
         "A word that starts with '-' and a digit or the separator is a value, not an\n"
         "option (-r -50); '--' ends the options. A value that cannot be converted\n"
         "gives an empty line on standard output and a message on standard error\n"
         "with its line number (or its place among the VALUEs). A blank line gives an\n"
         "empty line and no message.\n"
         "\n"
         "With -e the value is used exactly as typed and the result is the equation's\n"
         "value rounded once to four decimals, halves away from zero.\n"
         "R = R0 (1 + A t + B t²) for platinum and R = R0 (1 + A t) for copper from\n"
         "0 °C up; below 0 °C platinum adds R0 C (t - 100) t³ and copper\n"
         "R0 (B t (t + 6.7) + C t³). The ranges include both ends.\n"
         "  Pt100      IEC 60751:2008 and GOST 6651-2009: A = 3.9083e-3, B = -5.775e-7,\n"
         "             C = -4.183e-12; -200 to 850 °C, 18.52008 to 390.481125 ohms\n"
         "  50П, 100П  GOST 6651-2009, W100 = 1.3910: A = 3.9690e-3, B = -5.841e-7,\n"
         "             C = -4.330e-12; -200 to 850 °C, 8.6222 to 197.5818875 ohms\n"
         "             (50П), 17.2444 to 395.163775 ohms (100П)\n"
         "  50M, 100M  GOST 6651-2009, W100 = 1.4280: A = 4.28e-3, B = -6.2032e-7,\n"
         "             C = 8.5154e-10; -180 to 200 °C, 10.264177832 to 92.8 ohms\n"
         "             (50M), 20.528355664 to 185.6 ohms (100M)\n"
         "  53M        the older linear copper curve, A = 4.26e-3, which\n"
         "             GOST 6651-2009 no longer lists; -50 to 180 °C,\n"
         "             41.711 to 93.6404 ohms\n"
         "\n"
         "With --fit each line of FILE is a calibration point: the temperature in °C\n"
         "and the resistance in ohms, separated by blanks or tabs, read like values\n"
         "and taken exactly as written; blank lines and lines starting with '#' are\n"
         "skipped. The fit is the exact least-squares solution, in resistance, for\n"
         "R = R0 (1 + A t + B t²), plus R0 C (t - 100) t³ below 0 °C; C only when a\n"
         "point lies below 0 °C. The first output line is the options for\n"
         "-e -c Pt100: --r0 R0 --cvd-a A --cvd-b B [--cvd-c C], each number with\n"
         "12 significant digits (the exact solution rounded once, halves away from\n"
         "zero). Then one line a point, tab separated: the temperature and the\n"
         "resistance as written, the fitted curve's resistance (12 significant\n"
         "digits) and the residual in millikelvin with three decimals (written less\n"
         "fitted, over the curve's slope). Temperatures must differ and lie from\n"
         "-273.15 to 1000 °C, resistances above 0 and at most 1000000 ohms, with at\n"
         "most 50 decimals; at least 3 points are needed, 4 with C. Otherwise one\n"
         "message names the line, and nothing goes to standard output.\n"
         "\n"
         "Exit status: 0 if every value was converted (or the points were fitted),\n"
         "1 if any was not (or the points cannot be fitted), 2 for a usage error or\n"
         "when reading or writing fails.\n"
         "\n"
         "Examples:\n"
         "  ohmvist-convert 100                  temperature of a Pt100 at 100 ohms\n"
         "  ohmvist-convert -r -c 53M -20        resistance of a 53M at -20 °C\n"
         "  ohmvist-convert -e 100               the first by the standard's equation\n"
         "  ohmvist-convert -c 50M < readings    convert a file line by line\n"
         "  ohmvist-convert --fit points.txt     fit a sensor's curve to its points\n";
}

}  // namespace ohmvist
