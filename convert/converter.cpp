#include "convert/converter.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "convert/records.h"
#include "text/sensor_check.h"
#include "text/sensor_input.h"

namespace ohmvist {
namespace {

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string Number(std::uint64_t n) { return std::to_string(n); }

}  // namespace

std::string_view ResultName(Direction direction, Language language) {
  return direction == Direction::kToTemperature ? Say(language, "Temperature, \u00B0C", "Температура, \u00B0C")
                                                : Say(language, "Resistance, \u03A9", "Сопротивление, Ом");
}

Converter::Converter(Settings settings, OutputBuffer& out, OutputBuffer& errors)
    : settings_(std::move(settings)),
      out_(out),
      errors_(errors),
      notify_([this](std::string_view message) { Notify(message); }) {
  if (settings_.equation) {
    if (const std::optional<Sensor> sensor = SensorOf(settings_.calibration, settings_.own)) {
      curve_.emplace(*sensor);
      messages_ = MessagesFor(*curve_, settings_.decimalSeparator, settings_.language);
    } else {
      messages_.input = UnknownSensorMessage(settings_.calibration, settings_.language);
    }
  }
}

void Converter::Notify(std::string_view message) {
  valueFailed_ = true;
  allConverted_ = false;
  char number[24];
  const auto [end, ec] = std::to_chars(number, number + sizeof number, position_);
  messageLine_.assign(kConverterName).append(": ").append(number, end).append(": ");
  messageLine_ += OneLine(message);
  errors_.Append(messageLine_);
  errors_.EndLine();
}

std::optional<std::string> Converter::Result(std::string_view value, std::uint64_t position) {
  position_ = position;
  valueFailed_ = false;
  const auto convert = [&](std::string_view typed) {
    std::optional<std::string> result;
    if (!settings_.equation) {
      result = Calculate(typed, settings_.calibration, settings_.direction, settings_.decimalSeparator, notify_);
    } else if (curve_) {
      result = CalculateByEquation(typed, *curve_, messages_, settings_.direction, settings_.decimalSeparator, notify_);
    } else {
      notify_(messages_.input);
    }
    if (valueFailed_) result.reset();
    return result;
  };
  if (!settings_.leads) return convert(value);
  return ConvertWithLeads(value, settings_.direction, *settings_.leads, settings_.decimalSeparator, convert);
}

void Converter::Convert(std::string_view value, std::uint64_t position, bool ended) {
  if (settings_.field != 0) return ConvertRecord(value, position, ended);
  if (value.ends_with('\r')) value.remove_suffix(1);
  if (!IsBlank(value)) {
    if (const std::optional<std::string> result = Result(value, position)) out_.Append(*result);
  }
  out_.EndLine();
}

void Converter::ConvertRecord(std::string_view line, std::uint64_t position, bool ended) {
  const bool carriageReturn = line.ends_with('\r');
  if (carriageReturn) line.remove_suffix(1);
  if (settings_.header && position == 1) {
    out_.Append(line);
    out_.Append(settings_.delimiter);
    AppendField(ResultName(settings_.direction, settings_.language));
    return EndRecord(carriageReturn, ended);
  }
  if (line.empty()) return EndRecord(carriageReturn, ended);
  out_.Append(line);
  out_.Append(settings_.delimiter);
  const FieldLookup field = FindField(line, settings_.field, settings_.delimiter, unquoted_);
  const std::string number = Number(settings_.field);
  switch (field.status) {
    case FieldLookup::Status::kFound:
      if (IsBlank(field.value)) {
        RecordFault(position, "field " + number + " is empty", "поле " + number + " пустое");
      } else if (const std::optional<std::string> result = Result(field.value, position)) {
        AppendField(*result);
      }
      break;
    case FieldLookup::Status::kMissing:
      RecordFault(position, "no field " + number + " (fields in the line: " + Number(field.fields) + ")",
                  "нет поля " + number + " (полей в строке: " + Number(field.fields) + ")");
      break;
    case FieldLookup::Status::kUnclosedQuote:
      RecordFault(position, "field " + Number(field.fields) + ": a quote is not closed",
                  "поле " + Number(field.fields) + ": кавычка не закрыта");
      break;
  }
  EndRecord(carriageReturn, ended);
}

void Converter::AppendField(std::string_view text) {
  const bool quoted = text.find(settings_.delimiter) != std::string_view::npos;
  if (quoted) out_.Append("\"");
  out_.Append(text);
  if (quoted) out_.Append("\"");
}

void Converter::EndRecord(bool carriageReturn, bool ended) {
  if (carriageReturn) out_.Append("\r");
  if (ended) out_.EndLine();
}

void Converter::RecordFault(std::uint64_t position, std::string_view english, std::string_view russian) {
  position_ = position;
  Notify(Say(settings_.language, english, russian));
}

void Converter::ReportUnreadable(std::uint64_t position, bool ended) {
  position_ = position;
  if (settings_.field == 0) {
    Notify(settings_.equation && curve_ ? std::string_view(messages_.input) : std::string_view(kInputMessage));
    out_.EndLine();
    return;
  }
  const bool carriageReturn = unreadCarriageReturn_;
  unreadCarriageReturn_ = false;
  out_.Append(settings_.delimiter);
  if (settings_.header && position == 1) {
    AppendField(ResultName(settings_.direction, settings_.language));
  } else {
    const std::string limit = Number(kMaxLineLength);
    RecordFault(position, "a line longer than " + limit + " bytes is not converted",
                "строка длиннее " + limit + " байт не пересчитывается");
  }
  EndRecord(carriageReturn, ended);
}

void Converter::KeepUnread(std::string_view bytes) {
  if (settings_.field == 0 || bytes.empty()) return;
  if (unreadCarriageReturn_) out_.Append("\r");
  unreadCarriageReturn_ = bytes.ends_with('\r');
  if (unreadCarriageReturn_) bytes.remove_suffix(1);
  out_.Append(bytes);
}

}  // namespace ohmvist
