// The sensor window against the converter's own functions: for every input
// of a grid of sensors, own values, directions, values, separators and
// languages, the window shows exactly what `ohmvist-convert -e` prints (its
// result, or its message in one box), and the fit window what `--fit` prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/converter.h"
#include "convert/options.h"
#include "tests/sensor_window/recording_views.h"
#include "text/fit_points.h"

namespace ohmvist {
namespace {

struct Own {
  const char* why;
  std::array<const char*, 4> values;  // nullptr: as the window shows them
};

// What the converter says for the same input: the result, or the message
// (a usage error's, or the value's without its program name and place).
struct Said {
  std::string result;
  std::string message;
};

Said Converter(const std::vector<std::string>& words, Language language, const std::string& value) {
  const std::vector<std::string_view> args(words.begin(), words.end());
  const CommandLine line = ParseCommandLine(args, U'.', language);
  if (line.action == CommandLine::Action::kUsageError) return {"", line.error};
  std::string out, err;
  OutputBuffer outBuffer([&](std::string_view b) { out += b; }, 64, false);
  OutputBuffer errBuffer([&](std::string_view b) { err += b; }, 64, true);
  ohmvist::Converter converter(line.settings, outBuffer, errBuffer);
  converter.Convert(value, 1);
  outBuffer.Flush();
  if (!out.empty() && out.back() == '\n') out.pop_back();
  const std::string place = std::string(kConverterName) + ": 1: ";
  if (err.starts_with(place)) err = err.substr(place.size());
  if (!err.empty() && err.back() == '\n') err.pop_back();
  return {out, err};
}

TEST(SensorWindowAndConverter, SayTheSameForEveryInput) {
  const char* sensors[] = {"Pt100", "Pt1000", "100М", "100Н", "53M", "46П", "Pt 100", ""};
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
  const std::pair<Language, char32_t> settings[] = {{Language::kEnglish, U'.'}, {Language::kRussian, U','}};
  for (const auto& [language, separator] : settings) {
    {
      for (const char* sensor : sensors) {
        for (const bool ownOn : {false, true}) {
          for (const Own& own : owns) {
            if (!ownOn && own.values != owns[0].values) continue;
            for (const bool toTemperature : {true, false}) {
              for (std::string value : values) {
                if (separator == U',') {
                  for (char& c : value) c = c == '.' ? ',' : c;
                }
                RecordingSensorView view;
                SensorWindowLogic logic(view, language, separator);
                logic.Start();
                view.texts[SensorControl::kSensor] = sensor;
                logic.SensorChanged();
                view.own = ownOn;
                logic.OwnValuesClicked();
                const SensorControl fields[] = {SensorControl::kR0, SensorControl::kA, SensorControl::kB,
                                                SensorControl::kC};
                std::vector<std::string> words = {"-e", "-c", sensor, "-s", separator == U',' ? "," : "."};
                if (!toTemperature) words.emplace_back("-r");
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
                    words.emplace_back(std::string(kOwnValueOptions[i]));
                    words.push_back(view.texts[fields[i]]);
                  }
                }
                words.emplace_back("--");
                view.toTemperature = toTemperature;
                view.texts[SensorControl::kValue] = value;
                logic.Calculate();
                const Said said = Converter(words, language, value);
                std::string trace;
                for (const std::string& w : words) trace += w + " ";
                SCOPED_TRACE(trace + value);
                const std::string box = view.log.empty() ? "" : view.log[0];
                EXPECT_EQ(view.Text(SensorControl::kResult), said.result);
                EXPECT_EQ(said.message.empty() ? "" : OneLine(box.substr(box.find(' ') + 1)), said.message);
                ++compared;
              }
            }
          }
        }
      }
    }
  }
  RecordProperty("compared", compared);
}

// The fit window's numbers are --fit's, and so are its refusals, without the
// file's name.
TEST(FitWindowAndConverter, SayTheSameForThePoints) {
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
      FitWindowLogic logic(view, language, U'.', [](const FittedSensor&) {});
      logic.LoadPoints(points);
      logic.Fit();
      const FitOutcome converter = FitPointsText(points, U'.', language);
      if (converter.fitted) {
        EXPECT_TRUE(view.log.empty());
        std::string shown;
        for (std::size_t i = 0; i < 4; ++i) {
          if (!view.values[i].empty()) shown += std::string(i == 0 ? "" : " ") + std::string(kOwnValueOptions[i]) + " " + view.values[i];
        }
        shown += "\n";
        for (const ResidualRow& r : view.rows) shown += r.celsius + "\t" + r.ohms + "\t" + r.fittedOhms + "\t" + r.millikelvin + "\n";
        EXPECT_EQ(shown, converter.output);
      } else {
        const std::string file = FitFileMessage(converter, "f");
        const std::string fault = file.substr(file.find(' ') + 1);
        ASSERT_EQ(view.log.size(), 1U);
        EXPECT_TRUE(view.log[0].ends_with(fault)) << view.log[0] << " / " << fault;
        EXPECT_EQ(view.log[0].find("Line ") != std::string::npos || view.log[0].find("Строка ") != std::string::npos,
                  converter.line != 0);
      }
    }
  }
}

}  // namespace
}  // namespace ohmvist
