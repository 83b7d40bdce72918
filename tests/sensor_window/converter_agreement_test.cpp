// The sensor window against the converter's own functions: for every input
// of a grid of sensors, own values, directions, values, separators and
// languages, the window shows exactly what `ohmvist-convert -e` prints (its
// result, or its message in one box), and the fit window what `--fit` prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "convert/options.h"
#include "tests/sensor_window/recording_views.h"
#include "text/fit_points.h"
#include "text/sensor_check.h"

namespace ohmvist {
namespace {

// One case of own values: each of the four entries is typed into R0, A, B or C in that order, and
// a null entry leaves that field as the window filled it; `why` names the case for a reader of the
// table.
struct Own {
  const char* why;
  std::array<const char*, 4> values;  // nullptr: as the window shows them
};

// What the converter says for the same input: the result, or the message
// (a usage error's, or the value's without its program name and place).
struct Said {
  // The converter's standard output with its final newline dropped; empty when the run printed
  // nothing there.
  std::string result;
  // Either a usage error's text, or standard error with the "name: 1: " place and the final
  // newline taken off.
  std::string message;
};

Said Converter(const std::vector<std::string>& words, Language language, const std::string& value) {
  // The string_views refer to the strings held by `words`, so `words` has to stay alive while the
  // views are used.
  const std::vector<std::string_view> args(words.begin(), words.end());
  const CommandLine line = ParseCommandLine(args, U'.', language);
  if (line.action == CommandLine::Action::kUsageError) return {"", line.error};
  std::string out, err;
  // Each buffer passes its bytes to a lambda that appends them to `out` or `err`.
  OutputBuffer outBuffer([&](std::string_view b) { out += b; }, 64, false);
  OutputBuffer errBuffer([&](std::string_view b) { err += b; }, 64, true);
  ohmvist::Converter converter(line.settings, outBuffer, errBuffer);
  // The 1 is the line number, which is why the place removed below is "<name>: 1: ".
  converter.Convert(value, 1);
  // Flushed so that all of the result has reached `out` before its newline is trimmed.
  outBuffer.Flush();
  if (!out.empty() && out.back() == '\n') out.pop_back();
  const std::string place = std::string(kConverterName) + ": 1: ";
  // Only a message that starts with the place loses it; any other text is compared as it stands.
  if (err.starts_with(place)) err = err.substr(place.size());
  if (!err.empty() && err.back() == '\n') err.pop_back();
  return {out, err};
}

// Each combination of language with separator, sensor, own-value case, direction and value is
// typed into a new window and run through the converter with matching words. The two results must
// agree, and so must the box and the message. That is 2 × 8 sensors × 8 own cases × 2 directions ×
// 6 values = 1536 comparisons.
TEST(SensorWindowAndConverter, SayTheSameForEveryInput) {
  // Besides known names, "Pt 100" (with a space) and the empty name check that the window and the
  // converter refuse a name the same way.
  const char* sensors[] = {"Pt100", "Pt1000", "100М", "100Н", "53M", "46П", "Pt 100", ""};
  // A "1" followed by 5000 zeros, 5001 characters in all. It is used as an A and as a value to
  // convert.
  const std::string longNumber = "1" + std::string(5000, '0');
  const Own owns[] = {
      {"the sensor's own", {nullptr, nullptr, nullptr, nullptr}},
      {"a certificate's R0 and A", {"100.012", "3.9092e-3", nullptr, nullptr}},
      {"a curve that does not rise", {nullptr, nullptr, "1e-4", nullptr}},
      {"no R0", {"0", nullptr, nullptr, nullptr}},
      {"an empty C", {nullptr, nullptr, nullptr, ""}},
      {"5,000 digits", {nullptr, longNumber.c_str(), nullptr, nullptr}},
      {"a resistance past a billion ohms", {"1000000", nullptr, nullptr, "-1"}},
  };
  const std::string values[] = {"-200", "-60.5", "138.5055", "850", "abc", longNumber};
  int compared = 0;
  // Each language is paired with the separator its users type: English with a point, Russian with
  // a comma.
  const std::pair<Language, char32_t> settings[] = {{Language::kEnglish, U'.'}, {Language::kRussian, U','}};
  for (const auto& [language, separator] : settings) {
    {
      for (const char* sensor : sensors) {
        for (const bool ownOn : {false, true}) {
          for (const Own& own : owns) {
            // With the box off, own values are neither typed nor passed, so only the first row,
            // whose array is all null, is run. Comparing whole arrays picks out exactly that row.
            if (!ownOn && own.values != owns[0].values) continue;
            for (const bool toTemperature : {true, false}) {
              // Taken by value, so the comma replacement below changes this copy and not `values`.
              for (std::string value : values) {
                if (separator == U',') {
                  for (char& c : value) c = c == '.' ? ',' : c;
                }
                RecordingSensorView view;
                SensorWindowLogic logic(view, language, separator);
                // Start comes first. Setting the sensor and calling SensorChanged makes the fields
                // show that sensor's values before the box is set and OwnValuesClicked runs.
                logic.Start();
                view.texts[SensorControl::kSensor] = sensor;
                logic.SensorChanged();
                view.own = ownOn;
                logic.OwnValuesClicked();
                const SensorControl fields[] = {SensorControl::kR0, SensorControl::kA, SensorControl::kB,
                                                SensorControl::kC};
                // The words mirror the window: -e, the sensor's name after -c, and the separator
                // after -s.
                std::vector<std::string> words = {"-e", "-c", sensor, "-s", separator == U',' ? "," : "."};
                if (!toTemperature) words.emplace_back("-r");
                // An unknown or empty name gives no value here, so only R0 is passed for it. R0
                // goes first in the loop below, because of the `i == 0` test.
                const std::optional<Sensor> named = SensorNamed(sensor);
                for (std::size_t i = 0; i < 4; ++i) {
                  if (own.values[i] != nullptr) {
                    std::string text = own.values[i];
                    if (separator == U',') {
                      for (char& c : text) c = c == '.' ? ',' : c;
                    }
                    view.texts[fields[i]] = text;
                  }
                  // The window passes R0, and A, B, C of platinum, while the box is on.
                  if (ownOn && (i == 0 || (named && named->family->form == Form::kPlatinum))) {
                    // The value passed is the field's text as it now stands, typed or filled in by
                    // the window, which is exactly what the window reads.
                    words.emplace_back(std::string(kOwnValueOptions[i]));
                    words.push_back(view.texts[fields[i]]);
                  }
                }
                // "--" closes the options, since the value that follows may begin with a minus, as
                // "-200" does.
                words.emplace_back("--");
                view.toTemperature = toTemperature;
                view.texts[SensorControl::kValue] = value;
                logic.Calculate();
                const Said said = Converter(words, language, value);
                std::string trace;
                for (const std::string& w : words) trace += w + " ";
                SCOPED_TRACE(trace + value);
                // The first log entry is the box, if there is one. When no box was shown, `box` is
                // empty; find then returns npos, npos + 1 wraps to 0, and the substr is empty too.
                const std::string box = view.log.empty() ? "" : view.log[0];
                EXPECT_EQ(view.Text(SensorControl::kResult), said.result);
                // find(' ') + 1 drops the "box " tag that RecordingSensorView puts before each
                // text, and OneLine is applied before the text is compared with the converter's
                // message.
                EXPECT_EQ(said.message.empty() ? "" : OneLine(box.substr(box.find(' ') + 1)), said.message);
                ++compared;
              }
            }
          }
        }
      }
    }
  }
  // Records the count of comparisons made (1536) in the test's output, so a shrunken grid would
  // show.
  RecordProperty("compared", compared);
}

// The fit window's numbers are --fit's, and so are its refusals, without the
// file's name.
TEST(FitWindowAndConverter, SayTheSameForThePoints) {
  // Points on Pt100's curve, the same from a spreadsheet (byte-order mark, semicolons, CRLF),
  // points off the curve, points out of order, a letter O in place of a zero, a file with only a
  // comment, and a curve that falls again.
  const char* sets[] = {
      "0 100\n100 138.5055\n200 175.856\n",
      "\xEF\xBB\xBF-200;18.52008\r\n-100;60.25584\r\n0;100\r\n100;138.5055\r\n850;390.481125\r\n",
      "0 100\n100 140\n200 170\n300 200\n",
      "0 100\n-10 96\n100 140\n",
      "0 100\n100 14O\n200 170\n",
      "# only a comment\n",
      "0 100\n100 200\n200 100\n",
  };
  for (const Language language : {Language::kEnglish, Language::kRussian}) {
    for (const char* points : sets) {
      SCOPED_TRACE(points);
      RecordingFitView view;
      // The callback is given nothing to do: only Fit is called here, never Use.
      FitWindowLogic logic(view, language, U'.', [](const FittedSensor&) {});
      logic.LoadPoints(points);
      logic.Fit();
      // The converter is given the same text and the same point separator as the window.
      const FitOutcome converter = FitPointsText(points, U'.', language);
      if (converter.fitted) {
        EXPECT_TRUE(view.log.empty());
        std::string shown;
        // This rebuilds --fit's first line: each filled value with its option's name, separated by
        // single spaces. A value left empty, such as an open C, is skipped along with its name.
        for (std::size_t i = 0; i < 4; ++i) {
          if (!view.values[i].empty()) shown += std::string(i == 0 ? "" : " ") + std::string(kOwnValueOptions[i]) + " " + view.values[i];
        }
        shown += "\n";
        // Each residual row becomes one tab-separated line, as --fit prints the rows after its
        // first line.
        for (const ResidualRow& r : view.rows) shown += r.celsius + "\t" + r.ohms + "\t" + r.fittedOhms + "\t" + r.millikelvin + "\n";
        EXPECT_EQ(shown, converter.output);
      } else {
        // The file is named "f". Everything after the first space of the message drops that name's
        // part, and the window's box must end with what remains.
        const std::string file = FitFileMessage(converter, "f");
        const std::string fault = file.substr(file.find(' ') + 1);
        ASSERT_EQ(view.log.size(), 1U);
        EXPECT_TRUE(view.log[0].ends_with(fault)) << view.log[0] << " / " << fault;
        // The window names a line ("Line " or "Строка ") exactly when the converter's refusal
        // carries a line number.
        EXPECT_EQ(view.log[0].find("Line ") != std::string::npos || view.log[0].find("Строка ") != std::string::npos,
                  converter.line != 0);
      }
    }
  }
}

// With leads, the sensor window's result or box is -e --leads's.
TEST(SensorWindowAndConverter, SayTheSameWithLeads) {
  // Leads in range and past 1000 Ω in size, tiny leads, leads that are no number, leads in
  // exponent form, and none at all.
  const char* leadsList[] = {"0.7", "-0.35", "0.00005", "1000", "-1000.0001", "abc", "1e3", ""};
  const char* values[] = {"18.6", "138.5055", "19", "-200", "850", "abc"};
  for (const auto& [language, separator] :
       {std::pair{Language::kEnglish, U'.'}, std::pair{Language::kRussian, U','}}) {
    for (const char* sensor : {"Pt100", "53M", "100П"}) {
      for (const char* leadsText : leadsList) {
        for (const bool toTemperature : {true, false}) {
          for (const char* valueText : values) {
            std::string leads = leadsText;
            std::string value = valueText;
            if (separator == U',') {
              std::replace(leads.begin(), leads.end(), '.', ',');
              std::replace(value.begin(), value.end(), '.', ',');
            }
            RecordingSensorView view;
            SensorWindowLogic logic(view, language, separator);
            logic.Start();
            view.texts[SensorControl::kSensor] = sensor;
            logic.SensorChanged();
            view.texts[SensorControl::kLeads] = leads;
            view.toTemperature = toTemperature;
            view.texts[SensorControl::kValue] = value;
            logic.Calculate();
            std::vector<std::string> words = {"-e", "-c", sensor, "-s", separator == U',' ? "," : "."};
            if (!toTemperature) words.emplace_back("-r");
            // Empty leads give no --leads option at all, matching a window whose leads field is
            // empty.
            if (!leads.empty()) words.push_back("--leads=" + leads);
            words.emplace_back("--");
            const Said said = Converter(words, language, value);
            SCOPED_TRACE(std::string(sensor) + " --leads=" + leads + (toTemperature ? " " : " -r ") + value);
            const std::string box = view.log.empty() ? "" : view.log[0];
            EXPECT_EQ(view.Text(SensorControl::kResult), said.result);
            EXPECT_EQ(said.message.empty() ? "" : OneLine(box.substr(box.find(' ') + 1)), said.message);
          }
        }
      }
    }
  }
}

// The check window's rows, summary and refusals are --check's for the same
// sensor, leads, class or tolerance and points.
TEST(CheckWindowAndConverter, SayTheSameForThePoints) {
  // `item` is an index into the class list, or kOwnToleranceItem. `film` picks the element type
  // for a class. `a` and `b` are the own tolerance's texts, given only for kOwnToleranceItem.
  struct Choice {
    int item;
    bool film;
    const char* a = nullptr;
    const char* b = nullptr;
  };
  // The four classes, alternately wire-wound and film, then one own tolerance that reads and one
  // whose a is no number.
  const Choice choices[] = {{0, false, nullptr, nullptr}, {1, true, nullptr, nullptr}, {2, false, nullptr, nullptr},
                            {3, true, nullptr, nullptr}, {kOwnToleranceItem, false, "0.2", "0.001"},
                            {kOwnToleranceItem, false, "x", "1"}};
  // Points on and off the curve, a spreadsheet file with a comment and a blank line, a letter O
  // for a zero, a single low reading, and no text at all.
  const char* sets[] = {
      "0 100\n100 138.5055\n-150 40\n500 280.98\n",
      "\xEF\xBB\xBF# a comment\r\n-50;80.31\r\n\r\n150;157.33\r\n",
      "0 100\n100 14O\n",
      "0 20\n",
      "",
  };
  for (const auto& [language, separator] :
       {std::pair{Language::kEnglish, U'.'}, std::pair{Language::kRussian, U','}}) {
    for (const char* sensor : {"Pt100", "100П", "50M"}) {
      for (const char* leadsText : {"", "0.7"}) {
        for (const Choice& choice : choices) {
          for (const char* pointsText : sets) {
            std::string points = pointsText;
            std::string leads = leadsText;
            std::string a = choice.a ? choice.a : "";
            std::string b = choice.b ? choice.b : "";
            if (separator == U',') {
              // The points, leads and tolerance texts all take the comma together, so the window
              // and the words see the same characters.
              for (std::string* text : {&points, &leads, &a, &b}) std::replace(text->begin(), text->end(), '.', ',');
            }
            RecordingSensorView sensorView;
            SensorWindowLogic sensorLogic(sensorView, language, separator);
            sensorLogic.Start();
            sensorView.texts[SensorControl::kSensor] = sensor;
            sensorLogic.SensorChanged();
            sensorView.texts[SensorControl::kLeads] = leads;
            RecordingCheckView view;
            // The lambda captures sensorLogic by reference, so the check window asks the sensor
            // window for its sensor and leads each time it needs them.
            CheckWindowLogic logic(view, language, separator, [&] { return sensorLogic.Subject(); });
            logic.Start();
            view.item = choice.item;
            logic.ClassChanged();
            view.film = choice.film;
            if (choice.a) {
              view.texts[CheckControl::kA] = a;
              view.texts[CheckControl::kB] = b;
            }
            logic.LoadPoints(points);
            logic.Check();

            std::vector<std::string> words = {"-e", "-c", sensor, "-s", separator == U',' ? "," : ".",
                                              "--check=-"};
            if (!leads.empty()) words.push_back("--leads=" + leads);
            if (choice.item == kOwnToleranceItem) {
              words.push_back("--tolerance=" + a + "+" + b);
            } else {
              // The class text comes from the same language's class list, at the index the window
              // was given, so the two name the same class.
              words.push_back("--class=" + std::string(CheckTextsIn(language).classes[static_cast<std::size_t>(choice.item)]));
              if (choice.film) words.emplace_back("--element=film");
            }
            std::string trace;
            for (const std::string& w : words) trace += w + " ";
            SCOPED_TRACE(trace + "<<< " + points);
            const std::vector<std::string_view> args(words.begin(), words.end());
            const CommandLine line = ParseCommandLine(args, U'.', language);
            // When the words do not parse, the window must show that error as its first box and no
            // rows. The log holds two entries, and only the first is compared; `continue` moves on
            // to the next set of points.
            if (line.action == CommandLine::Action::kUsageError) {
              EXPECT_EQ(view.log.size(), 2U);
              EXPECT_EQ(view.log.empty() ? "" : view.log[0], "box " + line.error);
              EXPECT_EQ(view.Output(), "");
              continue;
            }
            ASSERT_EQ(line.action, CommandLine::Action::kCheck);
            // Dereferenced without a check: words that parsed as a check are expected to name a
            // sensor that SensorOf accepts.
            std::optional<Curve> curve(*SensorOf(line.settings.calibration, line.settings.own));
            const CheckConversion conversion(curve, line.settings.calibration, line.settings.leads,
                                             line.settings.decimalSeparator, language);
            const CheckOutcome outcome = CheckPointsText(points, *line.tolerance, std::cref(conversion),
                                                         line.settings.decimalSeparator, language);
            if (outcome.read) {
              EXPECT_TRUE(view.log.empty());
              EXPECT_EQ(view.Output(), outcome.output);
              // The plot's description is the output's last line. rfind starts at size - 2, so it
              // skips the final newline. For example, with "a\nb\n", size is 4, the search finds
              // index 1, and substr(2) gives "b\n".
              EXPECT_EQ(view.plot.description + "\n", outcome.output.substr(outcome.output.rfind('\n', outcome.output.size() - 2) + 1));
            } else {
              // A FitOutcome is filled with the check's line and fault only so that FitFileMessage
              // formats the refusal as the converter does.
              FitOutcome fault;
              fault.line = outcome.line;
              fault.fault = outcome.fault;
              const std::string file = FitFileMessage(fault, "f");
              const std::string said = file.substr(file.find(' ') + 1);
              ASSERT_EQ(view.log.size(), 2U);
              EXPECT_TRUE(view.log[0].ends_with(said)) << view.log[0] << " / " << said;
              EXPECT_EQ(view.Output(), "");
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace ohmvist
