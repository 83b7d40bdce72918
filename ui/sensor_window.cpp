/*
 * Implements the sensor window's behaviour against the abstract SensorWindowView, so every toolkit
 * shares the same reading, checking and display rules. Each event handler re-reads the controls
 * through the view rather than keeping copies, and then refreshes the four value fields, their
 * editability, the range text and the result. Read and ReadLeadsField turn the fields into a
 * sensor and leads, or a refusal. Calculate and Subject both consume them in the same order:
 * sensor first, then leads. The window's only own state is the language and the decimal separator,
 * which ShortDecimalText uses to write each number the window shows.
 */
#include "ui/sensor_window.h"

#include "core/conversions.h"
#include "text/number_text.h"

namespace ohmvist {
namespace {

// Initialised in the field order of SensorWindowTexts, so a new text must go at the same position
// in both tables.
constexpr SensorWindowTexts kRussianTexts{
    "Любой датчик", "Датчик", "Свои R0, A, B, C", "R0, Ом", "A", "B", "C", "Линия, Ом", "R \u2192 T", "T \u2192 R",
    "R, Ом", "T, °C", "Диапазон", "Вычислить", "Подобрать по точкам…", "Проверка по классу…"};
constexpr SensorWindowTexts kEnglishTexts{
    "Any sensor", "Sensor", "Own R0, A, B, C", "R0, Ω", "A", "B", "C", "Leads, Ω", "R \u2192 T", "T \u2192 R",
    "R, Ω", "T, °C", "Range", "Calculate", "Fit to points…", "Check against a class…"};

// Index i here is the same i as in FittedSensor::own, Sensor's r0/a/b/c order and a refusal's
// value. For example, value 2 focuses the B field.
constexpr std::array<SensorControl, kOwnValueCount> kOwnControls{SensorControl::kR0, SensorControl::kA,
                                                                 SensorControl::kB, SensorControl::kC};

// Which of A, B and C a family has: platinum all three, copper and nickel
// theirs too (shown, not edited), the linear curve A alone.
bool HasValue(const Family& family, std::size_t i) { return i < 2 || family.form != Form::kLinear; }

}  // namespace

const SensorWindowTexts& SensorTextsIn(Language language) {
  return language == Language::kRussian ? kRussianTexts : kEnglishTexts;
}

// Worked example: digits 39083 with exponent -7 gives whole = 5 - 7 = -2, so the result is "3" +
// separator + "9083" + "e-3". Digits 1385 with exponent -2 gives whole = 2 and "13.85". Digits 5
// with exponent 2 gives "500".
std::string ShortDecimalText(Decimal d, char32_t separator) {
  const bool negative = d.digits < 0;
  std::string digits = std::to_string(negative ? -d.digits : d.digits);
  const int whole = static_cast<int>(digits.size()) + d.exponent;  // digits before the point
  std::string text = negative ? "-" : "";
  // Zero returns before any sign is added, so it never shows as "-0".
  if (d.digits == 0) return "0";
  if (d.exponent >= 0) return text + digits + std::string(static_cast<std::size_t>(d.exponent), '0');
  // The point falls inside the digits, and only trailing zeros of the fraction are dropped. For
  // example, 1000 with exponent -1 gives "100" with no separator.
  if (whole > 0) {
    std::string fraction = digits.substr(static_cast<std::size_t>(whole));
    while (fraction.ends_with('0')) fraction.pop_back();
    text += digits.substr(0, static_cast<std::size_t>(whole));
    if (!fraction.empty()) text += EncodeUtf8(separator) + fraction;
    return text;
  }
  while (digits.size() > 1 && digits.ends_with('0')) digits.pop_back();
  text += digits[0];
  if (digits.size() > 1) text += EncodeUtf8(separator) + digits.substr(1);
  return text + "e" + std::to_string(whole - 1);
}

SensorWindowLogic::SensorWindowLogic(SensorWindowView& view, Language language, char32_t decimalSeparator)
    : view_(view), language_(language), separator_(decimalSeparator) {}

// The sensor name is set before ShowNamedValues, because that method and the others read the name
// back from the field. The labels set here are those of R → T: ohms in, °C out.
void SensorWindowLogic::Start() {
  const SensorWindowTexts& texts = SensorTextsIn(language_);
  view_.SetSensorList(ListedSensorNames());
  view_.SetText(SensorControl::kSensor, "Pt100");
  view_.SetOwnValuesChecked(false);
  view_.SetValueLabel(texts.ohms);
  view_.SetResultLabel(texts.celsius);
  ShowNamedValues();
  SetEditableFields();
  ShowRange();
}

// When the box is off, every own value stays empty and only the name counts. A typed A, B or C is
// ignored unless the named sensor is platinum, even if the field shows a value.
SensorReading SensorWindowLogic::Read() const {
  SensorEntry entry{view_.Text(SensorControl::kSensor), {}};
  if (view_.OwnValuesChecked()) {
    const std::optional<Sensor> named = SensorNamed(entry.name);
    for (std::size_t i = 0; i < kOwnValueCount; ++i) {
      // R0 for every sensor; A, B and C only where they can be a sensor's own.
      if (i == 0 || (named && named->family->form == Form::kPlatinum)) entry.own[i] = view_.Text(kOwnControls[i]);
    }
  }
  return ReadSensor(entry, separator_, language_);
}

void SensorWindowLogic::ShowNamedValues() {
  const std::optional<Sensor> sensor = SensorNamed(view_.Text(SensorControl::kSensor));
  const std::array<Decimal, kOwnValueCount> values =
      sensor ? std::array<Decimal, kOwnValueCount>{sensor->r0, sensor->a, sensor->b, sensor->c}
             : std::array<Decimal, kOwnValueCount>{};
  for (std::size_t i = 0; i < kOwnValueCount; ++i) {
    // An unknown name blanks all four fields, and a linear family blanks B and C.
    const bool shown = sensor && HasValue(*sensor->family, i);
    view_.SetText(kOwnControls[i], shown ? ShortDecimalText(values[i], separator_) : "");
  }
}

void SensorWindowLogic::ShowRange() {
  const SensorReading reading = Read();
  view_.SetRangeText(reading.sensor ? RangeText(Curve(*reading.sensor), separator_, language_) : "");
}

void SensorWindowLogic::SetEditableFields() {
  const bool own = view_.OwnValuesChecked();
  const std::optional<Sensor> named = SensorNamed(view_.Text(SensorControl::kSensor));
  const bool platinum = named && named->family->form == Form::kPlatinum;
  view_.SetEditable(SensorControl::kR0, own);
  // R0 is editable whenever the box is checked. A, B and C are editable only when the box is
  // checked and the sensor is platinum, which matches what Read takes.
  for (std::size_t i = 1; i < kOwnValueCount; ++i) view_.SetEditable(kOwnControls[i], own && platinum);
}

void SensorWindowLogic::SensorChanged() {
  // When the box is checked, the user's typed values survive a change of name.
  if (!view_.OwnValuesChecked()) ShowNamedValues();
  SetEditableFields();
  ShowRange();
  // The result is cleared because it may no longer match the fields. The other edit handlers clear
  // it for the same reason.
  view_.SetText(SensorControl::kResult, "");
}

void SensorWindowLogic::OwnValuesClicked() {
  // Turned on, the fields keep what they show, now editable; turned off,
  // they show the named sensor's values again.
  if (!view_.OwnValuesChecked()) ShowNamedValues();
  SetEditableFields();
  ShowRange();
  view_.SetText(SensorControl::kResult, "");
}

void SensorWindowLogic::OwnValueEdited() {
  ShowRange();
  view_.SetText(SensorControl::kResult, "");
}

void SensorWindowLogic::DirectionChanged() {
  const SensorWindowTexts& texts = SensorTextsIn(language_);
  const bool toTemperature = view_.ToTemperatureChecked();
  view_.SetValueLabel(toTemperature ? texts.ohms : texts.celsius);
  view_.SetResultLabel(toTemperature ? texts.celsius : texts.ohms);
  view_.SetText(SensorControl::kResult, "");
  view_.Focus(SensorControl::kValue);
}

LeadsReading SensorWindowLogic::ReadLeadsField() const {
  const std::string text = view_.Text(SensorControl::kLeads);
  // A field of only spaces and tabs returns a default reading, which is taken as no leads rather
  // than as a fault.
  if (text.find_first_not_of(" \t") == std::string::npos) return {};
  return ReadLeads(text, separator_, language_);
}

void SensorWindowLogic::Calculate() {
  const SensorReading reading = Read();
  if (reading.refusal) {
    view_.SetText(SensorControl::kResult, "");
    // Only the first refusal is shown. A refusal about the name focuses the sensor field;
    // otherwise its value picks the R0, A, B or C field.
    view_.NotifyUser(reading.refusal->message);
    view_.Focus(reading.refusal->aboutName ? SensorControl::kSensor
                                           : kOwnControls[static_cast<std::size_t>(reading.refusal->value)]);
    return;
  }
  const Curve curve(*reading.sensor);
  // The range is refreshed before the leads and value checks, so it stays current even when those
  // later refuse.
  view_.SetRangeText(RangeText(curve, separator_, language_));
  const LeadsReading leads = ReadLeadsField();
  if (!leads.fault.empty()) {
    view_.SetText(SensorControl::kResult, "");
    view_.NotifyUser(leads.fault);
    view_.Focus(SensorControl::kLeads);
    return;
  }
  const EquationMessages messages = MessagesFor(curve, separator_, language_);
  const Direction direction = view_.ToTemperatureChecked() ? Direction::kToTemperature : Direction::kToResistance;
  std::optional<std::string> message;
  const ConvertFn convert = [&](std::string_view value) {
    return CalculateByEquation(value, curve, messages, direction, separator_, [&](std::string_view text) {
      // Only the first message of a conversion is kept, even if the callback fires again, for
      // example once per step of a leads conversion.
      if (!message) message = std::string(text);
    });
  };
  const std::string value = view_.Text(SensorControl::kValue);
  const std::optional<std::string> result =
      leads.ohms ? ConvertWithLeads(value, direction, *leads.ohms, separator_, convert) : convert(value);
  if (message || !result) {
    view_.SetText(SensorControl::kResult, "");
    // A missing result without a message falls back to the curve's general input message.
    view_.NotifyUser(message.value_or(messages.input));
    view_.Focus(SensorControl::kValue);
    return;
  }
  view_.SetText(SensorControl::kResult, *result);
}

void SensorWindowLogic::FitClicked() { view_.OpenFitWindow(); }

void SensorWindowLogic::LeadsEdited() { view_.SetText(SensorControl::kResult, ""); }

void SensorWindowLogic::CheckClicked() { view_.OpenCheckWindow(); }

CheckSubject SensorWindowLogic::Subject() const {
  CheckSubject subject;
  subject.name = view_.Text(SensorControl::kSensor);
  const SensorReading reading = Read();
  if (reading.refusal) {
    subject.refusal = reading.refusal->message;
    return subject;
  }
  const LeadsReading leads = ReadLeadsField();
  if (!leads.fault.empty()) {
    subject.refusal = leads.fault;
    return subject;
  }
  subject.sensor = reading.sensor;
  subject.leads = leads.ohms;
  return subject;
}

// Unchecking the box first, without triggering OwnValuesClicked, lets ShowNamedValues fill all
// four fields from the named sensor. The fitted values then overwrite those fields, so an empty
// fitted C keeps the family's C.
void SensorWindowLogic::UseFitted(const FittedSensor& fitted) {
  view_.SetText(SensorControl::kSensor, fitted.name);
  // A value the fit left open (C, with no point below 0 degC) stays the
  // family's, as the converter takes it without that option.
  view_.SetOwnValuesChecked(false);
  ShowNamedValues();
  view_.SetOwnValuesChecked(true);
  for (std::size_t i = 0; i < kOwnValueCount; ++i) {
    if (!fitted.own[i].empty()) view_.SetText(kOwnControls[i], fitted.own[i]);
  }
  SetEditableFields();
  ShowRange();
  view_.SetText(SensorControl::kResult, "");
}

void SensorWindowLogic::SetDecimalSeparator(char32_t separator) {
  separator_ = separator;
  // Own values are left exactly as the user typed them, in the old separator. Only the named
  // values and the range are rewritten.
  if (!view_.OwnValuesChecked()) ShowNamedValues();
  ShowRange();
}

}  // namespace ohmvist
