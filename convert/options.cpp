#include "convert/options.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "convert/system.h"
#include "core/calibration_tables.h"
#include "text/number_text.h"

namespace ohmvist {
namespace {

struct LongOption {
  std::string_view name;
  char key;  // the short option it stands for; 'h' and 'v' for --help and --version
  bool takesArgument;
};

// Keys of the long options without a short form.
constexpr char kR0 = '0';
constexpr char kCvdA = 'A';
constexpr char kCvdB = 'B';
constexpr char kCvdC = 'C';
constexpr char kFit = 'F';
constexpr char kHeader = 'H';
constexpr char kLeads = 'L';
constexpr char kCable = 'K';
constexpr char kCheck = 'Q';
constexpr char kClass = 'X';
constexpr char kElement = 'E';
constexpr char kTolerance = 'T';

// The highest field number: about as many fields as the longest line that is
// read can hold (1 MiB of delimiters).
constexpr std::size_t kMostFields = 1000000;

constexpr std::array<LongOption, 21> kLongOptions{{
    {"calibration", 'c', true},
    {"to-temperature", 't', false},
    {"to-resistance", 'r', false},
    {"equation", 'e', false},
    {"decimal-separator", 's', true},
    {"field", 'f', true},
    {"delimiter", 'd', true},
    {"header", kHeader, false},
    {"fit", kFit, true},
    {"help", 'h', false},
    {"version", 'v', false},
    {"r0", kR0, true},
    {"cvd-a", kCvdA, true},
    {"cvd-b", kCvdB, true},
    {"cvd-c", kCvdC, true},
    {"leads", kLeads, true},
    {"cable", kCable, true},
    {"check", kCheck, true},
    {"class", kClass, true},
    {"element", kElement, true},
    {"tolerance", kTolerance, true},
}};

// The options of an individual sensor, in the order of SensorEntry::own.
constexpr std::array<char, kOwnValueCount> kOwnKeys{kR0, kCvdA, kCvdB, kCvdC};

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
  const Utf8Character decoded = DecodeUtf8(text);
  if (decoded.length == 0 || decoded.length != text.size()) return std::nullopt;
  return decoded.c;
}

std::string CalibrationList(Language language) {
  std::string list;
  for (std::size_t i = 0; i < Calibrations.size(); ++i) {
    if (i > 0) list += i + 1 == Calibrations.size() ? Say(language, " and ", " и ") : ", ";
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
  Reader(std::span<const std::string_view> args, char32_t separator, Language language, bool lenient)
      : args_(args),
        lenient_(lenient),
        language_(language),
        separatorBytes_(lenient ? std::string() : EncodeUtf8(separator)) {
    result_.settings.decimalSeparator = separator;
    result_.settings.language = language;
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

  // The English or the Russian text, as the language asks.
  std::string Say(std::string_view english, std::string_view russian) const {
    return std::string(ohmvist::Say(language_, english, russian));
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
    const std::string quoted = "--" + Printable(name);
    if (matches == 0) {
      return Fail(Say("unrecognized option '" + quoted + "'", "нераспознанный параметр «" + quoted + "»"));
    }
    if (matches > 1) {
      return Fail(Say("option '" + quoted + "' is ambiguous; possibilities:" + candidates,
                      "параметр «" + quoted + "» неоднозначен; возможные варианты:" + candidates));
    }
    const std::string spelled = "--" + std::string(found->name);
    std::optional<std::string_view> argument;
    if (equals != std::string_view::npos) {
      if (!found->takesArgument) {
        return Fail(Say("option '" + spelled + "' doesn't allow an argument",
                        "параметр «" + spelled + "» не допускает аргументов"));
      }
      argument = text.substr(equals + 1);
    } else if (found->takesArgument) {
      argument = NextWord();
      if (!argument) {
        return Fail(Say("option '" + spelled + "' requires an argument", "параметр «" + spelled + "» требует аргумент"));
      }
    }
    Apply(found->key, argument.value_or(std::string_view()));
  }

  void ReadShortOptions(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size() && !done_; ++i) {
      const char key = letters[i];
      if (key == 't' || key == 'r' || key == 'e') {
        Apply(key, {});
      } else if (key == 'c' || key == 's' || key == 'f' || key == 'd') {
        std::optional<std::string_view> argument = letters.substr(i + 1);
        if (argument->empty()) argument = NextWord();
        if (!argument) {
          return Fail(Say(std::string("option requires an argument -- '") + key + "'",
                          std::string("параметр требует аргумент — «") + key + "»"));
        }
        return Apply(key, *argument);
      } else {
        // The whole character, so that a message never ends inside one.
        const std::string quoted = Printable(letters.substr(i, SequenceLength(key)));
        return Fail(Say("invalid option -- '" + quoted + "'", "неверный параметр — «" + quoted + "»"));
      }
    }
  }

  void Apply(char key, std::string_view argument) {
    if (key == 'c' || key == 't' || key == 'r' || key == 'e' || key == kR0 || key == kCvdA || key == kCvdB ||
        key == kCvdC) {
      converting_ = true;
    }
    switch (key) {
      case 'f':
        records_ = true;
        ReadFieldNumber(argument);
        break;
      case 'd':
        records_ = true;
        delimiterGiven_ = true;
        ReadDelimiter(argument);
        break;
      case kHeader:
        records_ = true;
        result_.settings.header = true;
        break;
      case kFit:
        result_.action = CommandLine::Action::kFit;
        result_.fitFile = argument;
        break;
      case kLeads:
        leadsText_ = std::string(argument);
        break;
      case kCable:
        cableText_ = std::string(argument);
        break;
      case kCheck:
        check_ = true;
        result_.checkFile = argument;
        break;
      case kClass:
        classText_ = std::string(argument);
        break;
      case kElement:
        elementText_ = std::string(argument);
        break;
      case kTolerance:
        toleranceText_ = std::string(argument);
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
          const std::string quoted = Printable(argument);
          Fail(Say("invalid decimal separator '" + quoted + "': give one character",
                   "неверный десятичный разделитель «" + quoted + "»: укажите один знак"));
        }
        break;
      case kR0:
      case kCvdA:
      case kCvdB:
      case kCvdC:
        for (std::size_t i = 0; i < kOwnKeys.size(); ++i) {
          if (kOwnKeys[i] == key) ownTexts_[i] = std::string(argument);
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

  void ReadFieldNumber(std::string_view text) {
    std::size_t number = 0;
    const std::string_view digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    bool valid = !text.empty() && digits.size() <= 7;
    for (const char c : digits) {
      valid = valid && IsDigit(c);
      if (valid) number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    if (valid && number >= 1 && number <= kMostFields) {
      result_.settings.field = number;
      return;
    }
    const std::string quoted = Printable(text);
    const std::string most = std::to_string(kMostFields);
    Fail(Say("invalid field number '" + quoted + "': give a whole number from 1 to " + most,
             "неверный номер поля «" + quoted + "»: укажите целое число от 1 до " + most));
  }

  void ReadDelimiter(std::string_view text) {
    const std::optional<char32_t> c = OneCharacter(text);
    if (c && *c != U'"' && *c != U'\r' && *c != U'\n') {
      result_.settings.delimiter = text;
      return;
    }
    const std::string quoted = Printable(text);
    Fail(Say("invalid delimiter '" + quoted + "': give one character, not a quote or a line end",
             "неверный разделитель полей «" + quoted + "»: укажите один знак, не кавычку и не конец строки"));
  }

  void Finish(CommandLine::Action action) {
    result_.action = action;
    done_ = true;
  }

  // The lead wires, the check and its tolerance; false after a usage error.
  bool CheckInstallation() {
    const bool fit = result_.action == CommandLine::Action::kFit;
    const char* given = leadsText_ ? "--leads" : cableText_ ? "--cable" : check_ ? "--check" : classText_ ? "--class"
                        : elementText_ ? "--element" : toleranceText_ ? "--tolerance" : nullptr;
    if (fit && given) {
      const std::string option(given);
      Fail(Say("options '--fit' and '" + option + "' exclude each other",
               "параметры «--fit» и «" + option + "» исключают друг друга"));
      return false;
    }
    if (leadsText_ && cableText_) {
      Fail(Say("options '--leads' and '--cable' exclude each other",
               "параметры «--leads» и «--cable» исключают друг друга"));
      return false;
    }
    if (classText_ && toleranceText_) {
      Fail(Say("options '--class' and '--tolerance' exclude each other",
               "параметры «--class» и «--tolerance» исключают друг друга"));
      return false;
    }
    if (!check_ && (classText_ || toleranceText_)) {
      const std::string option = classText_ ? "--class" : "--tolerance";
      Fail(Say("option '" + option + "' needs '--check'", "параметру «" + option + "» нужен «--check»"));
      return false;
    }
    if (elementText_ && !classText_) {
      Fail(Say("option '--element' needs '--class'", "параметру «--element» нужен «--class»"));
      return false;
    }
    if (check_ && !classText_ && !toleranceText_) {
      Fail(Say("option '--check' needs '--class' or '--tolerance'",
               "параметру «--check» нужен «--class» или «--tolerance»"));
      return false;
    }
    if (check_ && (toResistance_ || records_ || !result_.values.empty())) {
      Fail(Say("option '--check' takes no VALUE and none of -r, -f, -d and --header",
               "параметр «--check» не принимает ЗНАЧЕНИЙ и ни одного из -r, -f, -d и --header"));
      return false;
    }
    const char32_t separator = result_.settings.decimalSeparator;
    if (leadsText_ || cableText_) {
      const LeadsReading leads = leadsText_ ? ReadLeads(*leadsText_, separator, language_)
                                            : ReadCable(*cableText_, separator, language_);
      if (!leads.ohms) {
        Fail(leads.fault);
        return false;
      }
      result_.settings.leads = leads.ohms;
    }
    if (!check_) return true;
    result_.action = CommandLine::Action::kCheck;
    Element element = Element::kWire;
    if (elementText_ && *elementText_ != "wire") {
      if (*elementText_ != "film") {
        const std::string quoted = Printable(*elementText_);
        Fail(Say("invalid element '" + quoted + "': give wire or film",
                 "неверный чувствительный элемент «" + quoted + "»: укажите wire или film"));
        return false;
      }
      element = Element::kFilm;
    }
    const ToleranceChoice choice =
        classText_ ? ChooseClass(result_.settings.calibration, *classText_, element, language_)
                   : ChooseOwnTolerance(result_.settings.calibration, *toleranceText_, separator, language_);
    if (!choice.tolerance) {
      Fail(choice.fault);
      return false;
    }
    result_.tolerance = choice.tolerance;
    return true;
  }

  void Check() {
    if (!CheckInstallation()) return;
    if (result_.action == CommandLine::Action::kFit) {
      if (converting_ || records_ || !result_.values.empty()) {
        Fail(Say("option '--fit' takes no VALUE and none of -c, -t, -r, -e, -f, -d, --header, --r0 and --cvd-*",
                 "параметр «--fit» не принимает ЗНАЧЕНИЙ и ни одного из -c, -t, -r, -e, -f, -d, --header, --r0 "
                 "и --cvd-*"));
      }
      return;
    }
    if (result_.settings.field == 0 && records_) {
      const std::string option = delimiterGiven_ ? "--delimiter" : "--header";
      return Fail(Say("option '" + option + "' needs -f (--field)", "параметру «" + option + "» нужен -f (--field)"));
    }
    if (toTemperature_ && toResistance_) {
      return Fail(Say("options -t (--to-temperature) and -r (--to-resistance) exclude each other",
                      "параметры -t (--to-temperature) и -r (--to-resistance) исключают друг друга"));
    }
    const std::string& name = result_.settings.calibration;
    const std::string quoted = Printable(name);
    if (!result_.settings.equation) {
      for (std::size_t i = 0; i < kOwnKeys.size(); ++i) {
        const std::string option(kOwnValueOptions[i]);
        if (ownTexts_[i]) {
          return Fail(Say("option '" + option + "' needs -e (--equation)",
                          "параметру «" + option + "» нужен -e (--equation)"));
        }
      }
      if (FindCalibration(name) != nullptr) return;
      if (SensorNamed(name)) {
        return Fail(Say("calibration '" + quoted +
                            "' has no table: add -e (--equation) to convert by its standard's equation",
                        "для градуировки «" + quoted +
                            "» нет таблицы: добавьте -e (--equation), чтобы пересчитать по уравнению стандарта"));
      }
      return Fail(Say("unknown calibration '" + quoted + "'; the calibrations are " + CalibrationList(language_),
                      "неизвестная градуировка «" + quoted + "»; градуировки: " + CalibrationList(language_)));
    }
    const SensorReading reading =
        ReadSensor(SensorEntry{name, ownTexts_}, result_.settings.decimalSeparator, language_);
    if (reading.refusal) return Fail(reading.refusal->message);
    result_.settings.own = reading.own;
  }

  std::span<const std::string_view> args_;
  bool lenient_;
  Language language_;
  std::string separatorBytes_;
  CommandLine result_;
  std::size_t next_ = 0;
  bool done_ = false;
  bool toTemperature_ = false;
  bool toResistance_ = false;
  std::array<std::optional<std::string>, 4> ownTexts_;  // --r0, --cvd-a, --cvd-b, --cvd-c as given
  bool converting_ = false;  // an option of conversions: -c, -t, -r, -e, --r0 or --cvd-*
  bool records_ = false;     // -f, -d or --header
  bool delimiterGiven_ = false;
  std::optional<std::string> leadsText_, cableText_, classText_, elementText_, toleranceText_;
  bool check_ = false;
};

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args, char32_t localeSeparator, Language language) {
  Reader first(args, localeSeparator, language, true);
  first.Read();
  return Reader(args, first.separator(), language, false).Read();
}

namespace {

// `d` as "3.9083e-3" with `separator`: the digits as written, one before the
// point.
std::string ScientificText(Decimal d, std::string_view separator) {
  const std::string digits = std::to_string(d.digits < 0 ? -d.digits : d.digits);
  std::string text = d.digits < 0 ? "-" : "";
  text += digits[0];
  if (digits.size() > 1) text.append(separator).append(digits.substr(1));
  return text + "e" + std::to_string(d.exponent + static_cast<int>(digits.size()) - 1);
}


// One paragraph per family of the table in core/equations.h.
std::string FamiliesText(bool russian) {
  const std::string_view separator = russian ? "," : ".";
  const char32_t separatorCharacter = russian ? U',' : U'.';
  std::string text;
  for (const Family& f : Families) {
    std::string symbol(f.symbol);
    if (!f.otherSymbol.empty() && f.fixedR0 == 0) symbol.append(" (").append(f.otherSymbol).append(")");
    std::size_t width = 0;  // in characters: bytes other than UTF-8 continuations
    for (const char ch : symbol) width += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    symbol.append(width < 8 ? 8 - width : 1, ' ');
    const std::string_view material = f.form == Form::kPlatinum ? (russian ? "платина" : "platinum")
                                      : f.form == Form::kNickel ? (russian ? "никель" : "nickel")
                                                                : (russian ? "медь" : "copper");
    std::string coefficients = "A = " + ScientificText(f.a, separator);
    if (f.form != Form::kLinear) {
      coefficients += ", B = " + ScientificText(f.b, separator) + ", C = " + ScientificText(f.c, separator);
    }
    const std::string low = std::to_string(f.lowCelsius);
    const std::string high = std::to_string(f.highCelsius);
    text.append("  ").append(symbol);
    if (f.fixedR0 != 0) {
      // Its ohms are the name's: R0 is fixed.
      const Curve curve(*SensorNamed(f.symbol));
      const std::string lowOhms = WithSeparator(curve.lowOhmsText(), separatorCharacter);
      const std::string highOhms = WithSeparator(curve.highOhmsText(), separatorCharacter);
      text.append(russian ? f.standardRussian : f.standard).append(":\n          ").append(coefficients);
      text.append(russian ? "; от " + low + " до " + high + " °С,\n          от " + lowOhms + " до " + highOhms +
                                " Ом (R0 = " + std::to_string(f.fixedR0) + ")\n"
                          : "; " + low + " to " + high + " °C,\n          " + lowOhms + " to " + highOhms +
                                " ohms (R0 = " + std::to_string(f.fixedR0) + ")\n");
      continue;
    }
    // The range in ohms is R0 W(low) to R0 W(high): W from a curve with R0 = 1.
    const Curve unit(Sensor{&f, {1, 0}, f.a, f.b, f.c});
    const std::string lowW = WithSeparator(unit.lowOhmsText(), separatorCharacter);
    const std::string highW = WithSeparator(unit.highOhmsText(), separatorCharacter);
    text.append(material).append(", ").append(russian ? f.standardRussian : f.standard).append(":\n");
    text.append("          ").append(coefficients).append(";\n");
    if (russian) {
      text.append("          от " + low + " до " + high + " °С, от " + lowW + " R0 до " + highW + " R0 Ом;\n");
      text.append("          R0 по ГОСТ 6651-2009: ").append(f.nominalOhms).append(" Ом\n");
    } else {
      text.append("          " + low + " to " + high + " °C, " + lowW + " R0 to " + highW + " R0 ohms;\n");
      text.append("          R0 in GOST 6651-2009: ").append(f.nominalOhms).append(" ohms\n");
    }
  }
  return text;
}

}  // namespace

std::string HelpText(bool russian) {
  if (russian) {
    return "Использование: ohmvist-convert [ПАРАМЕТР]... [ЗНАЧЕНИЕ]...\n"
           "  или:         ohmvist-convert --fit ФАЙЛ [-s ЗНАК]\n"
           "  или:         ohmvist-convert --check ФАЙЛ [ПАРАМЕТР]... (--class=КЛАСС |\n"
           "                 --tolerance=a+b)\n"
           "Пересчитывает показания термометров сопротивления по градуировочным\n"
           "таблицам Ohmvist или по уравнениям стандартов: сопротивление в омах\n"
           "в температуру в градусах Цельсия или температуру в сопротивление.\n"
           "Пересчитывается каждое ЗНАЧЕНИЕ; если их нет, значения читаются\n"
           "со стандартного ввода, по одному в строке. Результаты выводятся\n"
           "на стандартный вывод с четырьмя знаками после запятой, по строке\n"
           "на значение.\n"
           "\n"
           "  -c, --calibration=ИМЯ         градуировка датчика: Pt100 (по умолчанию),\n"
           "                                  50П, 100П, 50M, 100M или 53M; с -e также\n"
           "                                  любое семейство ниже со своим R0\n"
           "  -t, --to-temperature          на входе сопротивление, на выходе температура\n"
           "                                  (по умолчанию)\n"
           "  -r, --to-resistance           на входе температура, на выходе сопротивление\n"
           "  -e, --equation                пересчитывать по уравнению действующего\n"
           "                                  стандарта, а не по таблице (см. ниже)\n"
           "      --r0=ОМ                   с -e: сопротивление самого датчика при 0 °С\n"
           "      --cvd-a=A, --cvd-b=B, --cvd-c=C\n"
           "                                с -e, для платины: коэффициенты из\n"
           "                                  свидетельства о поверке датчика\n"
           "  -s, --decimal-separator=ЗНАК  десятичный разделитель значений и результатов\n" +
           std::string(SeparatorDefaultHelp(true)) +
           "  -f, --field=N                 каждая строка — запись из полей: пересчитать\n"
           "                                  поле N (счёт с 1) и вывести запись как есть,\n"
           "                                  добавив результат последним полем (см. ниже)\n"
           "  -d, --delimiter=ЗНАК          с -f: знак между полями (по умолчанию\n"
           "                                  табуляция)\n"
           "      --header                  с -f: первая строка — заголовки полей; к ней\n"
           "                                  добавляется название результата\n" +
           "      --fit=ФАЙЛ                подобрать R0, A, B и C платинового датчика\n"
           "                                  по точкам градуировки в ФАЙЛЕ (см. ниже;\n"
           "                                  «-» — стандартный ввод)\n"
           "      --leads=ОМ                сопротивление линии последовательно с датчиком:\n"
           "                                  вычитается из показания, прибавляется к\n"
           "                                  результату -r (может быть отрицательным, по\n"
           "                                  модулю не больше 1000 Ом; см. ниже)\n"
           "      --cable=М:ММ2[:°С]        то же для двухпроводного медного кабеля: длина\n"
           "                                  в метрах, сечение в мм², температура кабеля\n"
           "                                  (по умолчанию 20 °С)\n"
           "      --check=ФАЙЛ              проверить датчик по точкам в ФАЙЛЕ на класс\n"
           "                                  допуска (см. ниже; «-» — стандартный ввод)\n"
           "      --class=КЛАСС             с --check: класс AA, A, B или C (платина)\n"
           "      --element=wire|film       с --class: проволочный (по умолчанию) или\n"
           "                                  плёночный чувствительный элемент\n"
           "      --tolerance=a+b           с --check вместо --class: допуск ±(a + b|t|) °С\n"
           "                                  на всём диапазоне датчика\n"
           "      --help     показать эту справку и выйти\n"
           "      --version  показать сведения о версии и выйти\n"
           "\n"
           "Слово, которое начинается с «-» и цифры или разделителя, — это значение,\n"
           "а не параметр (-r -50); «--» завершает параметры. Для значения, которое\n"
           "нельзя пересчитать, на стандартный вывод выводится пустая строка, а в\n"
           "стандартный поток ошибок — сообщение с номером строки (или номером\n"
           "ЗНАЧЕНИЯ). Пустая строка даёт пустую строку без сообщения. Метка\n"
           "порядка байтов UTF-8 в начале стандартного ввода пропускается.\n"
           "\n"
           "С -f каждая строка (и каждое ЗНАЧЕНИЕ) — запись, как её пишет электронная\n"
           "таблица или регистратор (CSV): поля через разделитель, любое может быть\n"
           "в двойных кавычках (\"12,5\"; \"\" внутри — одна кавычка), и разделитель\n"
           "или десятичная запятая в кавычках поле не делят. Запись выводится как\n"
           "пришла, с её концом строки (\\r\\n остаётся \\r\\n), и ещё одним полем:\n"
           "результатом (в кавычках, если в нём есть разделитель). Если поля N нет,\n"
           "оно пустое или не пересчитывается, или строка длиннее 1 МиБ, поле\n"
           "результата пустое, а сообщение называет номер строки. Читаются только\n"
           "поля до N-го: что после них, выводится без проверки. Строка без единого\n"
           "знака выводится как есть, без сообщения. Разделитель, совпадающий с\n"
           "десятичным, делит число без кавычек надвое. Метка порядка байтов в\n"
           "начале ввода выводится обратно, чтобы таблица прочла вывод как UTF-8.\n"
           "\n"
           "С -e значение берётся точно таким, как введено, а результат — значение\n"
           "уравнения, один раз округлённое до четырёх знаков (половина — от нуля).\n"
           "Имя датчика — обозначение семейства и R0 в целых омах от 1 до 10000:\n"
           "Pt впереди (Pt1000), остальные позади (100П, 50M, 100Н). R = R0 W(t):\n"
           "  платина  W = 1 + A t + B t² от 0 °С, ниже добавляется C (t - 100) t³;\n"
           "  медь     W = 1 + A t от 0 °С, ниже добавляется B t (t + 6,7) + C t³;\n"
           "  никель   W = 1 + A t + B t² ниже 100 °С, от 100 °С добавляется\n"
           "           C (t - 100) t².\n"
           "Оба конца каждого диапазона входят в него. --r0, --cvd-a, --cvd-b и\n"
           "--cvd-c заменяют R0 и коэффициенты семейства; диапазон в °С остаётся\n"
           "прежним, диапазон в омах следует за датчиком.\n" +
           FamiliesText(true) +
           "\n"
           "С --fit каждая строка ФАЙЛА — точка градуировки: температура в °С и\n"
           "сопротивление в омах через пробелы, табуляцию или точку с запятой (CSV\n"
           "электронной таблицы: -20;92,1603), числа как значения, точно как записаны;\n"
           "пустые строки и строки с «#» в начале пропускаются, как и метка порядка\n"
           "байтов UTF-8 в начале ФАЙЛА.\n"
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
           "запятой; точек нужно не меньше 3, а с C — не меньше 4, и не больше 10000.\n"
           "Иначе выводится одно сообщение с номером строки, а на стандартный\n"
           "вывод — ничего.\n"
           "\n"
           "С --leads показание минус ОМ, посчитанное точно, пересчитывается так, как\n"
           "если бы его ввели; с -r к сопротивлению, как оно выводится, прибавляется\n"
           "ОМ и результат один раз округляется до четырёх знаков (половина — от\n"
           "нуля). --cable даёт ОМ = 2 × М / ММ2 / 58 × (234,5 + °С) / 254,5: обе жилы,\n"
           "отожжённая медь 1/58 Ом·мм²/м при 20 °С, округлено один раз до шести\n"
           "знаков. Ни сопротивление контактов, ни скрутка жил, ни допуск стандарта\n"
           "на кабель (наибольшее допустимое сопротивление примерно на 4 % выше) не\n"
           "учитываются. --leads и --cable исключают друг друга.\n"
           "\n"
           "С --check каждая строка ФАЙЛА — точка, как для --fit: температура t в °С\n"
           "и сопротивление R, прочитанное при ней. На точку выводится строка через\n"
           "табуляцию: t и R как записаны, температура датчика для R (минус линия),\n"
           "Δt — она минус t (точно, округлено до четырёх знаков), допуск a + b|t| и\n"
           "вывод: «в допуске» (|Δt| не больше допуска), «вне допуска» или «вне\n"
           "диапазона класса». Классы (платина): AA ±(0,10 + 0,0017|t|), проволочный\n"
           "от -50 до 250 °С, плёночный от 0 до 150 °С; A ±(0,15 + 0,002|t|), от -100\n"
           "до 450 °С и от -30 до 300 °С; B ±(0,30 + 0,005|t|), от -196 до 600 °С и от\n"
           "-50 до 500 °С; C ±(0,60 + 0,01|t|), от -196 до 600 °С и от -50 до 600 °С.\n"
           "Последняя строка — итог: сколько точек в допуске и наибольшее отклонение.\n"
           "Код возврата --check: 0, если все точки в допуске; 3, если нет; 1, если\n"
           "точку нельзя прочесть или пересчитать (сообщение называет строку).\n"
           "\n"
           "Код возврата: 0, если пересчитаны все значения (или точки подобраны);\n"
           "1, если хотя бы одно не пересчитано (или точки подобрать нельзя); 2 при\n"
           "ошибке в параметрах и при ошибке чтения или записи.\n"
           "\n"
           "Примеры:\n"
           "  ohmvist-convert 100                  температура Pt100 при 100 Ом\n"
           "  ohmvist-convert -r -c 53M -20        сопротивление 53M при -20 °С\n"
           "  ohmvist-convert -e 100               первый пример, но по уравнению\n"
           "  ohmvist-convert -e -c Pt1000 1385    температура Pt1000 при 1385 Ом\n"
           "  ohmvist-convert -e -c Pt100 --r0 100,012 --cvd-a 3,9092e-3 119,41\n"
           "                                       то же для датчика со свидетельством\n"
           "  ohmvist-convert -c 50M < readings    пересчитать файл построчно\n"
           "  ohmvist-convert -f 3 -d \";\" --header < log.csv > log-t.csv\n"
           "                                       добавить к CSV таблицы температуру\n"
           "                                       по третьему столбцу\n"
           "  ohmvist-convert --fit points.txt     подобрать кривую датчика по точкам\n";
  }
  return "Usage: ohmvist-convert [OPTION]... [VALUE]...\n"
         "  or:  ohmvist-convert --fit FILE [-s CHAR]\n"
         "  or:  ohmvist-convert --check FILE [OPTION]... (--class=CLASS |\n"
         "         --tolerance=a+b)\n"
         "Convert resistance-thermometer readings with Ohmvist's calibration tables\n"
         "or the standards' equations: resistances in ohms to temperatures in degrees\n"
         "Celsius, or temperatures to resistances. Each VALUE is converted; with\n"
         "none, standard input is read, one value per line. Results go to standard\n"
         "output with four decimals, one line per value.\n"
         "\n"
         "  -c, --calibration=NAME        the sensor's calibration: Pt100 (the default),\n"
         "                                  50П, 100П, 50M, 100M or 53M; with -e also\n"
         "                                  any family below with its R0\n"
         "  -t, --to-temperature          resistance in, temperature out (the default)\n"
         "  -r, --to-resistance           temperature in, resistance out\n"
         "  -e, --equation                convert by today's standard's equation instead\n"
         "                                  of the table (see below)\n"
         "      --r0=OHMS                 with -e: the sensor's own resistance at 0 °C\n"
         "      --cvd-a=A, --cvd-b=B, --cvd-c=C\n"
         "                                with -e, platinum: the coefficients of the\n"
         "                                  sensor's calibration certificate\n"
         "  -s, --decimal-separator=CHAR  the decimal separator of values and results\n" +
         std::string(SeparatorDefaultHelp(false)) +
         "  -f, --field=N                 each line is a record of fields: convert field\n"
         "                                  N (counted from 1) and write the record back\n"
         "                                  with the result as its last field (see below)\n"
         "  -d, --delimiter=CHAR          with -f: the character between fields (default:\n"
         "                                  a tab)\n"
         "      --header                  with -f: the first line names the fields; the\n"
         "                                  result's name is added to it\n" +
         "      --fit=FILE                fit a platinum sensor's R0, A, B and C to the\n"
         "                                  calibration points in FILE ('-' for standard\n"
         "                                  input; see below)\n"
         "      --leads=OHMS              the leads' resistance in series with the sensor:\n"
         "                                  taken off each reading, added to each result\n"
         "                                  of -r (may be negative, at most 1000 ohms in\n"
         "                                  size; see below)\n"
         "      --cable=M:MM2[:°C]        the same for a 2-wire copper cable: its length\n"
         "                                  in metres, cross-section in mm² and\n"
         "                                  temperature (default 20 °C)\n"
         "      --check=FILE              check the sensor against a tolerance class at\n"
         "                                  the points in FILE (see below; '-' for\n"
         "                                  standard input)\n"
         "      --class=CLASS             with --check: class AA, A, B or C (platinum)\n"
         "      --element=wire|film       with --class: a wire-wound (the default) or a\n"
         "                                  film element\n"
         "      --tolerance=a+b           with --check instead of --class: a tolerance of\n"
         "                                  ±(a + b|t|) °C over the sensor's whole range\n"
         "      --help     display this help and exit\n"
         "      --version  output version information and exit\n"
         "\n"
         "A word that starts with '-' and a digit or the separator is a value, not an\n"
         "option (-r -50); '--' ends the options. A value that cannot be converted\n"
         "gives an empty line on standard output and a message on standard error\n"
         "with its line number (or its place among the VALUEs). A blank line gives an\n"
         "empty line and no message. A UTF-8 byte-order mark at the start of standard\n"
         "input is skipped.\n"
         "\n"
         "With -f each line (and each VALUE) is a record as a spreadsheet or a data\n"
         "logger writes one (CSV): fields separated by the delimiter, any of them in\n"
         "double quotes (\"12,5\"; \"\" inside stands for one quote), where neither the\n"
         "delimiter nor a decimal comma splits it. The record is written back as it\n"
         "came, with its own line end (\\r\\n stays \\r\\n), and one more field: the\n"
         "result, quoted if it holds the delimiter. When field N is missing, empty or\n"
         "not convertible, or the line is longer than 1 MiB, the result field is\n"
         "empty and a message names the line. Only the fields up to N are read: what\n"
         "follows them is written back unchecked. A line with no bytes at all is\n"
         "written back alone, without a message. A delimiter that is also the decimal\n"
         "separator splits an unquoted number in two. A byte-order mark at the start\n"
         "is written back, so that the spreadsheet reads the output as UTF-8 too.\n"
         "\n"
         "With -e the value is used exactly as typed and the result is the equation's\n"
         "value rounded once to four decimals, halves away from zero. A sensor's name\n"
         "is its family's symbol with R0 in whole ohms from 1 to 10000: Pt in front\n"
         "(Pt1000), the others behind (100П, 50M, 100Н). R = R0 W(t):\n"
         "  platinum  W = 1 + A t + B t² from 0 °C up, + C (t - 100) t³ below;\n"
         "  copper    W = 1 + A t from 0 °C up, + B t (t + 6.7) + C t³ below;\n"
         "  nickel    W = 1 + A t + B t² below 100 °C, + C (t - 100) t² from 100 °C up.\n"
         "The ranges include both ends. --r0, --cvd-a, --cvd-b and --cvd-c replace\n"
         "the family's R0 and coefficients; the range in °C stays the family's, the\n"
         "range in ohms follows the sensor.\n" +
         FamiliesText(false) +
         "\n"
         "With --fit each line of FILE is a calibration point: the temperature in °C\n"
         "and the resistance in ohms, separated by blanks, tabs or a semicolon (a\n"
         "spreadsheet's CSV: -20;92.1603), read like values and taken exactly as\n"
         "written; blank lines, lines starting with '#' and a UTF-8 byte-order mark\n"
         "at the start of FILE are skipped. The fit is the exact least-squares solution, in resistance, for\n"
         "R = R0 (1 + A t + B t²), plus R0 C (t - 100) t³ below 0 °C; C only when a\n"
         "point lies below 0 °C. The first output line is the options for\n"
         "-e -c Pt100: --r0 R0 --cvd-a A --cvd-b B [--cvd-c C], each number with\n"
         "12 significant digits (the exact solution rounded once, halves away from\n"
         "zero). Then one line a point, tab separated: the temperature and the\n"
         "resistance as written, the fitted curve's resistance (12 significant\n"
         "digits) and the residual in millikelvin with three decimals (written less\n"
         "fitted, over the curve's slope). Temperatures must differ and lie from\n"
         "-273.15 to 1000 °C, resistances above 0 and at most 1000000 ohms, with at\n"
         "most 50 decimals; at least 3 points are needed, 4 with C, and at most\n"
         "10000. Otherwise one message names the line, and nothing goes to\n"
         "standard output.\n"
         "\n"
         "With --leads the reading less OHMS, worked out exactly, is converted as if\n"
         "it had been typed; with -r OHMS is added to the resistance as printed and\n"
         "the sum rounded once to four decimals, halves away from zero. --cable gives\n"
         "OHMS = 2 × M / MM2 / 58 × (234.5 + °C) / 254.5: both leads of annealed\n"
         "copper of 1/58 ohm·mm²/m at 20 °C, rounded once to six decimals. It leaves\n"
         "out contact resistance, the lay of stranded wire and the cable standard's\n"
         "allowance (the maximum resistance it allows is some 4 % higher). --leads\n"
         "and --cable exclude each other.\n"
         "\n"
         "With --check each line of FILE is a point as --fit reads it: a reference\n"
         "temperature t in °C and the resistance R read at it. Each point gives one\n"
         "tab-separated line: t and R as written, the sensor's temperature for R\n"
         "(less the leads), Δt = that less t (exact, rounded to four decimals), the\n"
         "tolerance a + b|t|, and a verdict: 'within' (|Δt| at most the tolerance),\n"
         "'outside', or 'outside the class's range'. The classes (platinum):\n"
         "AA ±(0.10 + 0.0017|t|), wire-wound -50 to 250 °C, film 0 to 150 °C;\n"
         "A ±(0.15 + 0.002|t|), -100 to 450 °C and -30 to 300 °C; B ±(0.30 +\n"
         "0.005|t|), -196 to 600 °C and -50 to 500 °C; C ±(0.60 + 0.01|t|), -196 to\n"
         "600 °C and -50 to 600 °C. A last line sums up: the points within and the\n"
         "largest deviation. --check exits with 0 when every point is within, 3 when\n"
         "not, and 1 when a point cannot be read or converted (its line named).\n"
         "\n"
         "Exit status: 0 if every value was converted (or the points were fitted),\n"
         "1 if any was not (or the points cannot be fitted), 2 for a usage error or\n"
         "when reading or writing fails.\n"
         "\n"
         "Examples:\n"
         "  ohmvist-convert 100                  temperature of a Pt100 at 100 ohms\n"
         "  ohmvist-convert -r -c 53M -20        resistance of a 53M at -20 °C\n"
         "  ohmvist-convert -e 100               the first by the standard's equation\n"
         "  ohmvist-convert -e -c Pt1000 1385    temperature of a Pt1000 at 1385 ohms\n"
         "  ohmvist-convert -e -c Pt100 --r0 100.012 --cvd-a 3.9092e-3 119.41\n"
         "                                       the same for a calibrated sensor\n"
         "  ohmvist-convert -c 50M < readings    convert a file line by line\n"
         "  ohmvist-convert -f 3 -d \";\" --header < log.csv > log-t.csv\n"
         "                                       add the temperature of a spreadsheet's\n"
         "                                       CSV by its third column\n"
         "  ohmvist-convert --fit points.txt     fit a sensor's curve to its points\n";
}

}  // namespace ohmvist
