#include "convert/converter.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "ui/sensor_input.h"

namespace ohmvist {
namespace {

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

void AppendOneLine(std::string& out, std::string_view message) {
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
      out += "; ";
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string OneLine(std::string_view message) {
  std::string line;
  AppendOneLine(line, message);
  return line;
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
  AppendOneLine(messageLine_, message);
  errors_.Append(messageLine_);
  errors_.EndLine();
}

void Converter::Convert(std::string_view value, std::uint64_t position) {
  if (value.ends_with('\r')) value.remove_suffix(1);
  if (!IsBlank(value)) {
    position_ = position;
    valueFailed_ = false;
    std::optional<std::string> result;
    if (!settings_.equation) {
      result = Calculate(value, settings_.calibration, settings_.direction, settings_.decimalSeparator, notify_);
    } else if (curve_) {
      result = CalculateByEquation(value, *curve_, messages_, settings_.direction, settings_.decimalSeparator, notify_);
    } else {
      notify_(messages_.input);
    }
    if (result && !valueFailed_) out_.Append(*result);
  }
  out_.EndLine();
}

void Converter::ReportUnreadable(std::uint64_t position) {
  position_ = position;
  Notify(settings_.equation && curve_ ? std::string_view(messages_.input) : std::string_view(kInputMessage));
  out_.EndLine();
}

}  // namespace ohmvist
