// ohmvist-convert: the calculator's conversions for scripts and whole files.
// Reads the command line and the locale, then converts the values given as
// arguments or the lines of standard input (convert/converter.h), or fits a
// sensor's curve to a file of calibration points (text/fit_points.h).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/batch_converter.h"
#include "convert/converter.h"
#include "text/fit_points.h"
#include "text/sensor_check.h"
#include "text/line_reader.h"
#include "convert/options.h"
#include "convert/output_buffer.h"
#include "convert/system.h"
#include "core/calibration_tables.h"
#include "text/command_line.h"

namespace {

using namespace ohmvist;

constexpr int kUsageStatus = 2;
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kOutputBuffer = std::size_t{1} << 17;

// Writes a whole text to `stream`; false when that fails.
bool Print(Stream stream, std::string_view text) {
  try {
    WriterOf(stream, "")(text);
    return true;
  } catch (const IoError&) {
    return false;
  }
}

void Complain(std::string_view message) {
  Print(Stream::kError, std::string(kConverterName) + ": " + std::string(message) + "\n");
}

// --fit: the options and the points' table on standard output, or one
// message and nothing on standard output.
int Fit(const CommandLine& commandLine) {
  const bool standardInput = commandLine.fitFile == "-";
  const std::string name = standardInput ? std::string(Say(commandLine.settings.language, "standard input",
                                                          "стандартный ввод"))
                                         : commandLine.fitFile;
  try {
    LineReader lines(standardInput ? ReaderOf(Stream::kInput, name) : ReaderOfFile(name), kMaxLineLength,
                     kReadBlock);
    const FitOutcome outcome = FitPoints(lines, commandLine.settings.decimalSeparator, commandLine.settings.language);
    if (!outcome.fitted) {
      Complain(OneLine(FitFileMessage(outcome, name)));
      return 1;
    }
    WriterOf(Stream::kOutput, "write error")(outcome.output);
  } catch (const IoError& error) {
    Complain(OneLine(error.what()));
    return kUsageStatus;
  }
  return 0;
}

// --check: a line a point and the summary on standard output, 0 when every
// point is within and 3 when not; or one message naming the line at fault
// and nothing on standard output, 1.
int Check(const CommandLine& commandLine) {
  const Settings& settings = commandLine.settings;
  const bool standardInput = commandLine.checkFile == "-";
  const std::string name = standardInput ? std::string(Say(settings.language, "standard input", "стандартный ввод"))
                                         : commandLine.checkFile;
  BuildTemperatureGrids();
  std::optional<Curve> curve;
  if (settings.equation) curve.emplace(*SensorOf(settings.calibration, settings.own));
  const CheckConversion conversion(std::move(curve), settings.calibration, settings.leads, settings.decimalSeparator,
                                   settings.language);
  const CheckConvertFn toTemperature = std::cref(conversion);
  try {
    LineReader lines(standardInput ? ReaderOf(Stream::kInput, name) : ReaderOfFile(name), kMaxLineLength,
                     kReadBlock);
    const CheckOutcome outcome =
        CheckPoints(lines, *commandLine.tolerance, toTemperature, settings.decimalSeparator, settings.language);
    if (!outcome.read) {
      FitOutcome fault;
      fault.line = outcome.line;
      fault.fault = outcome.fault;
      Complain(OneLine(FitFileMessage(fault, name)));
      return 1;
    }
    WriterOf(Stream::kOutput, "write error")(outcome.output);
    return outcome.allWithin ? 0 : 3;
  } catch (const IoError& error) {
    Complain(OneLine(error.what()));
    return kUsageStatus;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  const GetEnvFn getEnv = [](const char* name) { return std::getenv(name); };
  const std::vector<std::string> words = ProgramArguments(argc, argv);
  const std::vector<std::string_view> args(words.begin(), words.end());
  const Language language = HelpInRussian(getEnv) ? Language::kRussian : Language::kEnglish;
  const CommandLine commandLine = ParseCommandLine(args, LocaleDecimalSeparator(getEnv), language);

  switch (commandLine.action) {
    case CommandLine::Action::kUsageError:
      Print(Stream::kError, UsageErrorText(kConverterName, commandLine.error));
      return kUsageStatus;
    case CommandLine::Action::kHelp:
    case CommandLine::Action::kVersion: {
      const std::string text = commandLine.action == CommandLine::Action::kHelp
                                   ? HelpText(language == Language::kRussian)
                                   : VersionText(kConverterName, OHMVIST_VERSION);
      if (Print(Stream::kOutput, text)) return 0;
      Complain("write error");
      return kUsageStatus;
    }
    case CommandLine::Action::kFit:
      return Fit(commandLine);
    case CommandLine::Action::kCheck:
      return Check(commandLine);
    case CommandLine::Action::kConvert:
      break;
  }

  BuildTemperatureGrids();
  // A person typing at a terminal sees each result at once; a pipe or a file
  // gets the results in large blocks.
  // Records read from standard input end as they came; records given as
  // VALUEs have no line ends of their own and get the system's.
  const bool keepLineEnds = commandLine.settings.field != 0 && commandLine.values.empty();
  OutputBuffer out(WriterOf(Stream::kOutput, "write error", keepLineEnds), kOutputBuffer,
                   IsInteractive(Stream::kOutput));
  // Messages are written one whole line at a time, and a failure to write
  // them cannot be reported anywhere.
  OutputBuffer errors(
      [](std::string_view bytes) { Print(Stream::kError, bytes); }, 4096, true);
  bool allConverted = true;
  try {
    if (!commandLine.values.empty()) {
      Converter converter(commandLine.settings, out, errors);
      std::uint64_t position = 0;
      for (const std::string& value : commandLine.values) converter.Convert(value, ++position);
      allConverted = converter.allConverted();
    } else {
      BatchConverter converter(commandLine.settings, out, errors,
                               ConversionThreads(IsInteractive(Stream::kOutput)));
      LineReader lines(ReaderOf(Stream::kInput, "standard input"), kMaxLineLength, kReadBlock);
      // A spreadsheet's UTF-8 starts with a byte-order mark. Records keep it,
      // so that the spreadsheet reads the file written back as UTF-8 too.
      if (lines.SkipByteOrderMark() && commandLine.settings.field != 0) out.Append(kByteOrderMark);
      converter.ConvertLines(lines);
      allConverted = converter.allConverted();
    }
    out.Flush();
  } catch (const IoError& error) {
    Complain(error.what());
    return kUsageStatus;
  }
  return allConverted ? 0 : 1;
}
