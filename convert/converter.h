// The converter's work on each value: one Calculate press per value, the
// result or an empty line on standard output, the messages on standard error.
//
// How a value travels: main() reads the options (convert/options.h) and hands
// the values from the command line to Converter::Convert one by one, or the
// lines of standard input to a BatchConverter (convert/batch_converter.h),
// which hands them to one Converter per thread. Convert drops a
// trailing carriage return, writes an empty line for a blank value, and
// otherwise calls Calculate (text/calculate.h) with a message callback that
// writes each message as one line "ohmvist-convert: N: text" to the error
// output; with Settings::equation it calls CalculateByEquation
// (text/sensor_input.h) instead, with the curve of the sensor the calibration
// name and the own values stand for and its messages in Settings::language,
// built once. A value that brought any message gets an empty output line,
// never the "0.0000" the window would show after a range message.
//
// With Settings::field each line is a record (convert/records.h) instead:
// it is written back as it came, with one more field at its end, before the
// line's own line end: the result, or nothing when a message was given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/sensor_input.h"
#include "convert/output_buffer.h"
#include "core/conversions.h"
#include "text/calculate.h"

namespace ohmvist {

inline constexpr const char* kConverterName = "ohmvist-convert";

// Lines longer than this many bytes (a carriage return included) are not
// read: they get the input message, and memory stays bounded.
inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;

struct Settings {
  std::string calibration = "Pt100";
  Direction direction = Direction::kToTemperature;
  char32_t decimalSeparator = U'.';
  bool equation = false;  // today's standard's equation instead of the table
  OwnValues own;          // with `equation`: the sensor's own R0 and coefficients
  // The language of the messages by equation (the table's are the window's
  // Russian ones).
  Language language = Language::kEnglish;
  // Records: when not 0, the number of the field (counted from 1) that holds
  // the value, in records split at `delimiter` (one character, UTF-8; no
  // '"', '\r' or '\n').
  std::size_t field = 0;
  std::string delimiter = "\t";
  bool header = false;  // with `field`: the first line names the fields
  // The lead wires' resistance in series with the sensor (--leads, --cable):
  // taken off each resistance read, added to each resistance worked out.
  std::optional<ExactNumber> leads;
};

// The name of the result's field in a header: "Temperature, °C" or
// "Resistance, Ω", in `language`.
std::string_view ResultName(Direction direction, Language language);

class Converter {
 public:
  // Results go to `out`, one line per value; messages to `errors`.
  // BuildTemperatureGrids must have run.
  Converter(Settings settings, OutputBuffer& out, OutputBuffer& errors);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `value`, the `position`-th line or value (counted from 1, named
  // in its messages). A trailing '\r' is dropped; an empty value, or one of
  // blanks (spaces and tabs) only, gives an empty line and no message.
  // A record keeps its '\r' and, when `ended`, gets a '\n' after it; a line
  // with no bytes but those is written back alone, with no message, unless
  // it is the header.
  void Convert(std::string_view value, std::uint64_t position, bool ended = true);

  // A value that could not be read (a line over kMaxLineLength): an empty
  // line and the input message. A record's bytes are first handed to
  // KeepUnread, then this adds the empty result field and its message.
  void ReportUnreadable(std::uint64_t position, bool ended = true);

  // The next bytes of a record too long to read (LineReader::SinkFn), written
  // back as they come; nothing without records.
  void KeepUnread(std::string_view bytes);

  // False once any value has not converted.
  bool allConverted() const { return allConverted_; }

 private:
  void Notify(std::string_view message);
  // The result of one value, or nullopt once a message was given.
  std::optional<std::string> Result(std::string_view value, std::uint64_t position);
  void ConvertRecord(std::string_view line, std::uint64_t position, bool ended);
  void AppendField(std::string_view text);
  void EndRecord(bool carriageReturn, bool ended);
  void RecordFault(std::uint64_t position, std::string_view english, std::string_view russian);

  Settings settings_;
  OutputBuffer& out_;
  OutputBuffer& errors_;
  NotifyUserFn notify_;
  std::optional<Curve> curve_;  // with Settings::equation, for a known sensor
  EquationMessages messages_;   // the curve's, in the settings' language
  std::uint64_t position_ = 0;
  bool valueFailed_ = false;
  bool allConverted_ = true;
  std::string messageLine_;  // reused, so that messages allocate nothing once warm
  std::string unquoted_;     // a quoted field with doubled quotes, undone
  bool unreadCarriageReturn_ = false;  // KeepUnread held back a last '\r'
};

}  // namespace ohmvist
