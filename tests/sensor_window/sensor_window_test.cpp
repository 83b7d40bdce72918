/*
 * Drives SensorWindowLogic, FitWindowLogic and CheckWindowLogic through recording views: each test
 * sets the view's fields as a user would, calls the logic's handler, and checks the texts, flags
 * and log of boxes and focus that the logic leaves behind. Start is called before anything else on
 * a sensor or check window. The fit window reaches the sensor window only through the callback it
 * is built with, which Use calls with the FittedSensor. The check window reads the sensor window's
 * sensor and leads through a Subject lambda, so changes made in the sensor window reach it.
 */
#include "ui/sensor_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/sensor_window/recording_views.h"
#include "text/fit_points.h"
#include "ui/fit_window.h"

namespace ohmvist {
namespace {

TEST(SensorWindow, StartsOnPt100WithItsValuesAndRange) {
  RecordingSensorView view;
  SensorWindowLogic logic(view, Language::kRussian, U',');
  logic.Start();
  ASSERT_FALSE(view.list.empty());
  // The list starts with "Pt10" and ends with "53M"; the loop below checks that some names in
  // between are present.
  EXPECT_EQ(view.list.front(), "Pt10");
  EXPECT_EQ(view.list.back(), "53M");
  const std::vector<std::string> some{"Pt100", "Pt1000", "100П", "50M", "100Н", "1000Н"};
  for (const std::string& name : some) EXPECT_NE(std::find(view.list.begin(), view.list.end(), name), view.list.end()) << name;
  EXPECT_EQ(view.Text(SensorControl::kSensor), "Pt100");
  EXPECT_FALSE(view.own);
  // Pt100's values are shown in Russian form, with a decimal comma, before any typing.
  EXPECT_EQ(view.Own(), "100 3,9083e-3 -5,775e-7 -4,183e-12");
  // With the box off, none of R0, A, B or C takes typing.
  EXPECT_EQ(view.Editable(), "----");
  EXPECT_EQ(view.range, "от -200 до 850 °С, от 18,52008 до 390,481125 Ом");
  EXPECT_EQ(view.valueLabel, "R, Ом");
  EXPECT_EQ(view.resultLabel, "T, °C");
  EXPECT_TRUE(view.log.empty());

  // The regional settings change while the window is open.
  logic.SetDecimalSeparator(U'.');
  // The values and the range already shown are rewritten with the point, without Start being
  // called again.
  EXPECT_EQ(view.Own(), "100 3.9083e-3 -5.775e-7 -4.183e-12");
  EXPECT_EQ(view.range, "от -200 до 850 °С, от 18.52008 до 390.481125 Ом");
}

// The own values: on, they take typing (A, B and C only for platinum) and
// stop following the name; off, they show the named sensor's again.
TEST(SensorWindow, OwnValuesFollowTheBoxAndTheName) {
  RecordingSensorView view;
  SensorWindowLogic logic(view, Language::kEnglish, U'.');
  logic.Start();
  // A result already in place, which choosing another sensor must clear.
  view.texts[SensorControl::kResult] = "1.0000";
  view.texts[SensorControl::kSensor] = "50M";
  logic.SensorChanged();
  EXPECT_EQ(view.Own(), "50 4.28e-3 -6.2032e-7 8.5154e-10");
  EXPECT_EQ(view.range, "-180 to 200 °C, 10.264177832 to 92.8 Ω");
  EXPECT_EQ(view.Text(SensorControl::kResult), "");
  view.own = true;
  logic.OwnValuesClicked();
  // With the box on for copper, only R0 takes typing; after the switch to Pt1000, all four do.
  EXPECT_EQ(view.Editable(), "+---");
  view.texts[SensorControl::kSensor] = "Pt1000";
  logic.SensorChanged();
  EXPECT_EQ(view.Editable(), "++++");
  EXPECT_EQ(view.Own(), "50 4.28e-3 -6.2032e-7 8.5154e-10");  // kept while on
  view.own = false;
  logic.OwnValuesClicked();
  // Turning the box off brings back the values of the sensor now named, Pt1000, rather than those
  // kept from 50M.
  EXPECT_EQ(view.Own(), "1000 3.9083e-3 -5.775e-7 -4.183e-12");
  EXPECT_EQ(view.Editable(), "----");
  view.texts[SensorControl::kSensor] = "53M";
  logic.SensorChanged();
  // 53M has no B or C, so those fields are empty and Own ends in two spaces.
  EXPECT_EQ(view.Own(), "53 4.26e-3  ");
  view.texts[SensorControl::kSensor] = "Pt 100";
  logic.SensorChanged();
  // An unknown name empties all four fields and the range, and shows no box until Calculate.
  EXPECT_EQ(view.Own(), "   ");
  EXPECT_EQ(view.range, "");
  EXPECT_TRUE(view.log.empty());
}

// An edit of R0, A, B or C after a result takes the result away, and the
// range follows the values typed.
TEST(SensorWindow, AnEditedOwnValueEmptiesTheResult) {
  // Typed in comma form, since every window here is Russian with a comma.
  const std::pair<SensorControl, const char*> edits[] = {{SensorControl::kR0, "200"},
                                                         {SensorControl::kA, "3,9e-3"},
                                                         {SensorControl::kB, "-5,8e-7"},
                                                         {SensorControl::kC, "-4e-12"}};
  for (const auto& [field, text] : edits) {
    SCOPED_TRACE(Name(field));
    RecordingSensorView view;
    SensorWindowLogic logic(view, Language::kRussian, U',');
    logic.Start();
    view.own = true;
    logic.OwnValuesClicked();
    view.texts[SensorControl::kValue] = "138,5055";
    logic.Calculate();
    // With Pt100's values, 138,5055 Ω is 100 °C exactly, so the result is in place before the
    // edit.
    ASSERT_EQ(view.Text(SensorControl::kResult), "100,0000");
    const std::string range = view.range;
    view.texts[field] = text;
    logic.OwnValueEdited();
    EXPECT_EQ(view.Text(SensorControl::kResult), "");
    // The range is worked out again from the typed values, so changing any one of them changes it.
    EXPECT_NE(view.range, range);
  }
}

TEST(SensorWindow, ADirectionSwapsTheLabelsAndFocusesTheValue) {
  RecordingSensorView view;
  SensorWindowLogic logic(view, Language::kEnglish, U'.');
  logic.Start();
  // A result is in place, so DirectionChanged has to clear it as well as swap the labels.
  view.texts[SensorControl::kResult] = "100.0000";
  view.toTemperature = false;
  logic.DirectionChanged();
  EXPECT_EQ(view.valueLabel, "T, °C");
  EXPECT_EQ(view.resultLabel, "R, Ω");
  EXPECT_EQ(view.Text(SensorControl::kResult), "");
  // The focus moves to the value field, and that is the only log entry.
  EXPECT_EQ(view.log, Log{"focus value"});
}

// Calculate: a result, or one box and the focus in the field at fault with
// no result. The cases the converter decides alike are checked against it
// in the converter's tests; these pin the window's side of them.
TEST(SensorWindow, CalculateGivesAResultOrOneBoxAndTheFocus) {
  // One Calculate case. `log` is the exact sequence of boxes and focus, with the box first and
  // then the field at fault. `leads` defaults to "", so most rows leave it out.
  struct Row {
    const char* why;
    Language language;
    char32_t separator;
    const char* sensor;
    bool own;
    std::array<const char*, 4> values;  // nullptr: as the window shows them
    bool toTemperature;
    const char* value;
    const char* result;  // empty after a box
    Log log;
    const char* leads = "";
  };
  const std::array<const char*, 4> shown{nullptr, nullptr, nullptr, nullptr};
  // For worked numbers, Pt100 at 100 °C is 138.5055 Ω: with 0.7 Ω of leads a reading of 139.2055
  // gives 100 °C, and 100 °C gives 139.2055 Ω. A reading of 20 with leads of 10 leaves 10 Ω, below
  // 18.52008, and the box names the sensor's range. 50M's "bad" A, B and C do not matter, because
  // only its R0 is read.
  const Row rows[] = {
      {"a node", Language::kRussian, U',', "Pt100", false, shown, true, "138,5055", "100,0000", {}},
      {"temperature to resistance", Language::kEnglish, U'.', "Pt1000", false, shown, false, "100", "1385.0550", {}},
      {"out of range in degC", Language::kRussian, U',', "100Н", false, shown, false, "-60,5", "",
       {"box Ошибка!\nПроверьте соответствие диапазону [-60; 180] °С", "focus value"}},
      {"out of range in ohms", Language::kEnglish, U'.', "Pt100", false, shown, true, "1E39", "",
       {"box Error!\r\nThe value is outside the range [18.52008, 390.481125] ohms", "focus value"}},
      {"not a number", Language::kEnglish, U'.', "Pt100", false, shown, true, "abc", "",
       {"box Error!\nCheck the input.", "focus value"}},
      {"an empty value", Language::kRussian, U',', "Pt100", false, shown, true, "", "",
       {"box Ошибка!\nПроверьте правильность ввода.", "focus value"}},
      {"an unknown name", Language::kEnglish, U'.', "Pt 100", false, shown, true, "100", "",
       {"box unknown sensor 'Pt 100': give a family's symbol with R0 in whole ohms from 1 to 10000 "
        "(Pt100, Pt1000, 100П, 50M, 100Н) or 53M",
        "focus sensor"}},
      {"a bad R0", Language::kRussian, U',', "Pt100", true, {"0", nullptr, nullptr, nullptr}, true, "100", "",
       {"box параметр «--r0»: «0» — не сопротивление при 0 °С: укажите число ом больше 0 и не больше 1000000",
        "focus R0"}},
      {"an empty B", Language::kEnglish, U'.', "Pt100", true, {nullptr, nullptr, "", nullptr}, true, "100", "",
       {"box option '--cvd-b': '' is not a number", "focus B"}},
      {"a curve that does not rise", Language::kEnglish, U'.', "Pt100", true, {nullptr, "1e-3", nullptr, "1e-9"},
       true, "100", "",
       {"box options --cvd-a, --cvd-b, --cvd-c: under these coefficients the curve does not rise over the whole "
        "range, -200 to 850 °C, which converting a resistance needs",
        "focus A"}},
      {"R0 and C together pass 1e9 ohms: the field given first is at fault", Language::kEnglish, U'.', "Pt100",
       true, {"1000000", nullptr, nullptr, "-1"}, true, "100", "",
       {"box options --r0 and --cvd-*: the sensor's resistance would pass 1000000000 ohms within -200 to 850 °C",
        "focus R0"}},
      {"a certificate's values", Language::kRussian, U',', "Pt100", true,
       {"100,012", "3,9092e-3", nullptr, nullptr}, true, "119,41", "49,9845", {}},
      {"copper with its own R0: A, B, C are not passed", Language::kEnglish, U'.', "50M", true,
       {"50.5", "bad", "bad", "bad"}, false, "0", "50.5000", {}},
      {"the leads taken off a reading", Language::kRussian, U',', "Pt100", false, shown, true, "139,2055",
       "100,0000", {}, "0,7"},
      {"the leads added to a resistance", Language::kEnglish, U'.', "Pt100", false, shown, false, "100", "139.2055",
       {}, "0.7"},
      {"negative leads, rounded once", Language::kEnglish, U'.', "Pt100", false, shown, false, "0", "100.0000", {},
       "-0.00005"},
      {"blank leads are none", Language::kEnglish, U'.', "Pt100", false, shown, true, "138.5055", "100.0000", {},
       "  "},
      {"leads that are no number", Language::kEnglish, U'.', "Pt100", false, shown, true, "100", "",
       {"box option '--leads': 'abc' is not a number", "focus leads"}, "abc"},
      {"leads past 1000 ohms", Language::kEnglish, U'.', "Pt100", false, shown, true, "100", "",
       {"box option '--leads': the leads must be at most 1000 ohms in size", "focus leads"}, "1001"},
      {"leads that take the reading out of the range: the sensor's range", Language::kEnglish, U'.', "Pt100",
       false, shown, true, "20", "",
       {"box Error!\r\nThe value is outside the range [18.52008, 390.481125] ohms", "focus value"}, "10"},
      {"the sensor is read before the leads", Language::kEnglish, U'.', "Pt 100", false, shown, true, "100", "",
       {"box unknown sensor 'Pt 100': give a family's symbol with R0 in whole ohms from 1 to 10000 "
        "(Pt100, Pt1000, 100П, 50M, 100Н) or 53M",
        "focus sensor"},
       "abc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    RecordingSensorView view;
    SensorWindowLogic logic(view, row.language, row.separator);
    logic.Start();
    view.texts[SensorControl::kSensor] = row.sensor;
    logic.SensorChanged();
    view.own = row.own;
    // Called in every row, even with the box off, as a click that leaves it off.
    logic.OwnValuesClicked();
    const SensorControl fields[] = {SensorControl::kR0, SensorControl::kA, SensorControl::kB, SensorControl::kC};
    for (std::size_t i = 0; i < 4; ++i) {
      if (row.values[i] != nullptr) view.texts[fields[i]] = row.values[i];
    }
    view.toTemperature = row.toTemperature;
    view.texts[SensorControl::kValue] = row.value;
    view.texts[SensorControl::kLeads] = row.leads;
    // A stale result must be cleared by a refusal and overwritten by a result.
    view.texts[SensorControl::kResult] = "stale";
    logic.Calculate();
    EXPECT_EQ(view.Text(SensorControl::kResult), row.result);
    EXPECT_EQ(view.log, row.log);
  }
}

TEST(SensorWindow, AnEditOfTheLeadsEmptiesTheResultAndTheCheckWindowGetsThem) {
  RecordingSensorView view;
  SensorWindowLogic logic(view, Language::kEnglish, U'.');
  logic.Start();
  view.texts[SensorControl::kLeads] = "0.7";
  view.texts[SensorControl::kResult] = "stale";
  // The same 0.7 Ω that the check window reads below through Subject.
  logic.LeadsEdited();
  EXPECT_EQ(view.Text(SensorControl::kResult), "");
  logic.CheckClicked();
  EXPECT_EQ(view.log, Log{"check window"});
  CheckSubject subject = logic.Subject();
  ASSERT_TRUE(subject.sensor && subject.leads);
  EXPECT_EQ(subject.name, "Pt100");
  // `digits` holds "7" for the typed "0.7".
  EXPECT_EQ(subject.leads->digits, "7");
  view.texts[SensorControl::kLeads] = "x";
  subject = logic.Subject();
  // Subject reads the leads field again on each call, so text typed later that is no number gives
  // no sensor and the leads' refusal.
  EXPECT_FALSE(subject.sensor);
  EXPECT_EQ(subject.refusal, "option '--leads': 'x' is not a number");
}

TEST(FitWindow, FitsAsTheConverterDoesAndHandsTheValuesOver) {
  // Five points on Pt100's curve, from a spreadsheet: a byte-order mark,
  // semicolons, decimal commas, CRLF and a comment.
  const std::string points =
      "\xEF\xBB\xBF# t;R\r\n-200;18,52008\r\n-100;60,25584\r\n0;100\r\n100;138,5055\r\n850;390,481125\r\n";
  RecordingFitView fitView;
  RecordingSensorView sensorView;
  SensorWindowLogic sensor(sensorView, Language::kRussian, U',');
  sensor.Start();
  FitWindowLogic fit(fitView, Language::kRussian, U',', [&](const FittedSensor& f) { sensor.UseFitted(f); });
  fit.LoadPoints(points);
  fit.Fit();
  // The converter fits the same text with the same separator, and both must print the same
  // numbers.
  const FitOutcome converter = FitPointsText(points, U',', Language::kRussian);
  ASSERT_TRUE(converter.fitted) << converter.fault;
  // The converter's first line gives the values as options; the window shows the same texts
  // without the options' names.
  EXPECT_EQ(converter.output.substr(0, converter.output.find('\n')),
            "--r0 100,000000000 --cvd-a 3,90830000000e-03 --cvd-b -5,77500000000e-07 --cvd-c -4,18300000000e-12");
  EXPECT_EQ(fitView.values, (std::array<std::string, 4>{"100,000000000", "3,90830000000e-03", "-5,77500000000e-07",
                                                        "-4,18300000000e-12"}));
  ASSERT_EQ(fitView.rows.size(), 5U);
  std::string table;
  for (const ResidualRow& r : fitView.rows) {
    table += r.celsius + "\t" + r.ohms + "\t" + r.fittedOhms + "\t" + r.millikelvin + "\n";
  }
  // The window's rows, joined as tab-separated lines, are the converter's lines after the first.
  EXPECT_EQ(table, converter.output.substr(converter.output.find('\n') + 1));
  EXPECT_EQ(fitView.plot.points.size(), 5U);
  EXPECT_EQ(fitView.plot.points[0].celsius, -200.0);
  EXPECT_EQ(fitView.plot.lowCelsius, -200.0);
  EXPECT_EQ(fitView.plot.highCelsius, 850.0);
  EXPECT_EQ(fitView.plot.largestMillikelvin, 1.0);  // every residual is 0
  // Every residual is 0: the first of the equal largest is named.
  EXPECT_EQ(fitView.plot.description, "Наибольшее отклонение: 0,000 мК при -200 °С");
  EXPECT_TRUE(fitView.log.empty());

  // Use closes the fit window and hands the FittedSensor to the sensor window through the
  // callback. The sensor window switches to Pt100 with the box on, all four fields editable, and
  // the fitted values at full length.
  fit.Use();
  EXPECT_EQ(fitView.log, Log{"close"});
  EXPECT_EQ(sensorView.Text(SensorControl::kSensor), "Pt100");
  EXPECT_TRUE(sensorView.own);
  EXPECT_EQ(sensorView.Editable(), "++++");
  EXPECT_EQ(sensorView.Own(), "100,000000000 3,90830000000e-03 -5,77500000000e-07 -4,18300000000e-12");
  sensorView.texts[SensorControl::kValue] = "138,5055";
  sensor.Calculate();
  // With the fitted values, 138,5055 Ω still gives 100,0000, as with Pt100's own.
  EXPECT_EQ(sensorView.Text(SensorControl::kResult), "100,0000");
}

// A fit with no point below 0 degC leaves C open: the sensor window takes
// platinum Pt's C, whichever family it showed before.
TEST(FitWindow, AFitWithoutCKeepsPtsC) {
  RecordingSensorView sensorView;
  SensorWindowLogic sensor(sensorView, Language::kRussian, U',');
  sensor.Start();
  // Starts on a different family, 100П, to show that Use switches the name to Pt.
  sensorView.texts[SensorControl::kSensor] = "100П";
  sensor.SensorChanged();
  RecordingFitView fitView;
  FitWindowLogic fit(fitView, Language::kRussian, U',', [&](const FittedSensor& f) { sensor.UseFitted(f); });
  fit.LoadPoints("0 100\n100 138,5055\n200 175,856\n");
  fit.Fit();
  // No point below 0 °C, so no C is fitted and its text is empty.
  EXPECT_EQ(fitView.values[3], "");
  fit.Use();
  EXPECT_EQ(sensorView.Text(SensorControl::kSensor), "Pt100");
  // C is Pt's own -4,183e-12 in the short form the window shows for a family's values, while R0, A
  // and B are the fitted ones at full length.
  EXPECT_EQ(sensorView.Own(), "100,000000000 3,90830000000e-03 -5,77500000000e-07 -4,183e-12");
}

// Points opened or dropped over a fit are not what was fitted: the fit goes.
TEST(FitWindow, NewPointsUndoTheFit) {
  RecordingFitView view;
  // The callback fails the test if it is ever called, since Use must not hand over a fit that was
  // undone.
  FitWindowLogic logic(view, Language::kEnglish, U'.', [](const FittedSensor&) { FAIL() << "used"; });
  logic.LoadPoints("0 100\n100 138.5055\n200 175.856\n");
  logic.Fit();
  ASSERT_EQ(view.values[0], "100.000000000");
  logic.LoadPoints("0 101\n100 140\n200 177\n");
  // Loading new points empties the values, the rows and the plot that the earlier fit had filled.
  EXPECT_EQ(view.values, (std::array<std::string, 4>{}));
  EXPECT_TRUE(view.rows.empty());
  EXPECT_TRUE(view.plot.points.empty());
  logic.Use();
  EXPECT_EQ(view.log, Log{"box Fit the points first."});
}

TEST(FitWindow, ARefusalNamesTheLineAndClearsTheResults) {
  struct Row {
    std::string points;
    Language language;
    const char* box;
  };
  // The third row's string is built with a length of 11 (6 for "0 100\n" plus 5 for "\0\xFF 1\n"),
  // so the NUL byte stays in the text.
  const Row rows[] = {
      {"0 100\n100 abc\n", Language::kRussian, "box Строка 2: сопротивление — не число"},
      {"0 100\n100 138.5055\n", Language::kEnglish, "box 2 points, but fitting R0, A and B needs at least 3"},
      {std::string("0 100\n\0\xFF 1\n", 11), Language::kEnglish, "box Line 2: the temperature is not a number"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.box);
    RecordingFitView view;
    // The view is filled beforehand, so the refusal must empty the values and the plot.
    view.values = {"x", "x", "x", "x"};
    view.plot.points.push_back({1, 1});
    FitWindowLogic logic(view, row.language, U'.', [](const FittedSensor&) { FAIL() << "used"; });
    logic.LoadPoints(row.points);
    logic.Fit();
    EXPECT_EQ(view.log, Log{row.box});
    EXPECT_EQ(view.values, (std::array<std::string, 4>{}));
    EXPECT_TRUE(view.plot.points.empty());
    logic.Use();  // nothing fitted: a box, not the sensor window
    // Two entries: the refusal's box, then the box from Use.
    EXPECT_EQ(view.log.size(), 2U);
  }
}

TEST(FitWindow, TheNameIsPtWithR0InWholeOhms) {
  const std::pair<const char*, const char*> rows[] = {
      {"100,012000000", "Pt100"}, {"99,5000000000", "Pt100"}, {"1000,49999999", "Pt1000"},
      {"0,400000000000", "Pt1"},  {"123456,000000", "Pt10000"},
  };
  // The expected names: R0 rounds to whole ohms, so 99.5 gives Pt100 and 1000.49999999 gives
  // Pt1000; 0.4 gives Pt1, and 123456 gives Pt10000.
  for (const auto& [r0, name] : rows) EXPECT_EQ(FittedSensorName(r0, U','), name) << r0;
}

// A check window over a sensor window with `sensor` and `leads`.
struct CheckFixture {
  // The members are declared in the order sensorView, sensorLogic, view, logic, so each logic is
  // built after the view it is given. The lambda captures `this` and is only called later, once
  // sensorLogic exists. The sensor window is started and given its sensor and leads before the
  // check window's Start.
  CheckFixture(Language language, char32_t separator, const char* sensor = "Pt100", const char* leads = "")
      : sensorLogic(sensorView, language, separator),
        logic(view, language, separator, [this] { return sensorLogic.Subject(); }) {
    sensorLogic.Start();
    sensorView.texts[SensorControl::kSensor] = sensor;
    sensorLogic.SensorChanged();
    sensorView.texts[SensorControl::kLeads] = leads;
    logic.Start();
  }
  // Sets the class item as a user would, then lets the logic react through ClassChanged.
  void Pick(int item) {
    view.item = item;
    logic.ClassChanged();
  }

  RecordingSensorView sensorView;
  SensorWindowLogic sensorLogic;
  RecordingCheckView view;
  CheckWindowLogic logic;
};

TEST(CheckWindow, AClassShowsItsFormulaAndTheOwnToleranceTakesTyping) {
  CheckFixture f(Language::kRussian, U',');
  EXPECT_EQ(f.view.item, 0);
  EXPECT_FALSE(f.view.film);
  // Item 0's a and b are shown in comma form and cannot be typed; the element choice is open.
  EXPECT_EQ(f.view.Text(CheckControl::kA) + " " + f.view.Text(CheckControl::kB), "0,10 0,0017");
  EXPECT_FALSE(f.view.toleranceEditable);
  EXPECT_TRUE(f.view.elementEnabled);
  f.Pick(2);
  EXPECT_EQ(f.view.Text(CheckControl::kA) + " " + f.view.Text(CheckControl::kB), "0,30 0,005");
  f.Pick(kOwnToleranceItem);
  // Choosing the own tolerance starts from the a and b of the class shown before it, item 2, and
  // makes them editable. The element choice is then closed.
  EXPECT_EQ(f.view.Text(CheckControl::kA) + " " + f.view.Text(CheckControl::kB), "0,30 0,005");
  EXPECT_TRUE(f.view.toleranceEditable);
  EXPECT_FALSE(f.view.elementEnabled);
  f.logic.SetDecimalSeparator(U'.');
  // The typed "0,30" is kept as typed, while a class chosen afterwards is shown with the new
  // point.
  EXPECT_EQ(f.view.Text(CheckControl::kA), "0,30");  // typed values stay as typed
  f.Pick(3);
  EXPECT_EQ(f.view.Text(CheckControl::kA) + " " + f.view.Text(CheckControl::kB), "0.60 0.01");
}

TEST(CheckWindow, ChecksAsTheConverterAndPlotsTheBand) {
  CheckFixture f(Language::kEnglish, U'.');
  f.Pick(1);  // A, wire-wound: -100 to 450 degC
  f.logic.LoadPoints("0 100\n100 138.5055\n-150 40\n500 280.98\n");
  f.logic.Check();
  EXPECT_TRUE(f.view.log.empty());
  // The tolerance is 0.15 + 0.002|t|: 0.15 at 0, 0.35 at 100, 0.45 at -150 and 1.15 at 500. -150
  // and 500 lie outside class A's -100 to 450 °C, so they are outside whatever their deviation.
  EXPECT_EQ(f.view.Output(),
            "0\t100\t0.0000\t0.0000\t0.1500\twithin\n"
            "100\t138.5055\t100.0000\t0.0000\t0.3500\twithin\n"
            "-150\t40\t-149.3354\t0.6646\t0.4500\toutside the class's range\n"
            "500\t280.98\t500.0075\t0.0075\t1.1500\toutside the class's range\n"
            "class A (wire-wound): 2 of 4 within; largest deviation 0.6646 °C at -150 °C (tolerance ±0.4500 °C)\n");
  const DeviationPlot& plot = f.view.plot;
  // The plot's description is the same text as the summary line.
  EXPECT_EQ(plot.description, f.view.summary);
  ASSERT_EQ(plot.points.size(), 4U);
  EXPECT_TRUE(plot.points[1].within);
  EXPECT_FALSE(plot.points[2].within);
  // Near: the plot's numbers are drawn, not printed.
  EXPECT_NEAR(plot.points[2].deviation, 0.6646, 1e-6);
  EXPECT_EQ(plot.lowCelsius, -150);
  EXPECT_EQ(plot.highCelsius, 500);
  // The band over the class's range within the axes, with its corner at 0.
  ASSERT_EQ(plot.band.size(), 3U);
  EXPECT_EQ(plot.band[0].celsius, -100);
  EXPECT_NEAR(plot.band[0].halfWidth, 0.35, 1e-6);
  EXPECT_EQ(plot.band[1].celsius, 0);
  EXPECT_NEAR(plot.band[1].halfWidth, 0.15, 1e-6);
  EXPECT_EQ(plot.band[2].celsius, 450);
  EXPECT_NEAR(plot.band[2].halfWidth, 1.05, 1e-6);
  EXPECT_NEAR(plot.largestDeviation, 1.05, 1e-6);

  f.view.film = true;
  // Changing the element clears the rows, the plot and the summary before the next Check.
  f.logic.InputChanged();
  EXPECT_TRUE(f.view.rows.empty());
  EXPECT_TRUE(f.view.plot.points.empty());
  EXPECT_EQ(f.view.summary, "");
  f.logic.Check();
  // Checking again with film names the film element in the summary.
  EXPECT_TRUE(f.view.summary.starts_with("class A (film): 2 of 4 within")) << f.view.summary;
}

TEST(CheckWindow, ARefusalIsOneBoxWithTheFocusAndNothingShown) {
  struct Row {
    const char* why;
    const char* sensor;
    const char* leads;
    int item;
    const char* a;
    const char* b;
    std::string points;
    Log log;
  };
  const std::string good = "0 100\n100 138.5055\n";
  // A refusal from the check window logs its box and then the focus on its own control. A refusal
  // of the sensor window's sensor or leads logs the box only, with no focus in this window.
  const Row rows[] = {
      {"a point that is no number", "Pt100", "", 2, "", "", "0 100\n100 abc\n",
       {"box Line 2: Error!; Check the input.", "focus points"}},
      {"a binary file", "Pt100", "", 2, "", "", std::string("\0\xFF\x01 2\n", 6),
       {"box Line 1: the temperature is not a number", "focus points"}},
      {"no points", "Pt100", "", 2, "", "", "# none\n", {"box no points to check", "focus points"}},
      {"a reading that the leads take out of the range", "Pt100", "10", 2, "", "", "0 20\n",
       {"box Line 1: Error!; The value is outside the range [18.52008, 390.481125] ohms", "focus points"}},
      {"a class for copper", "50M", "", 1, "", "", good,
       {"box option '--class' is for the platinum families (Pt, П), not '50M': give --tolerance=a+b",
        "focus class"}},
      {"an own a that is no number", "Pt100", "", kOwnToleranceItem, "x", "1", good,
       {"box invalid tolerance 'x+1': give a+b, two numbers of at least 0, for ±(a + b|t|) °C", "focus a"}},
      {"an own b below 0", "Pt100", "", kOwnToleranceItem, "0.1", "-1", good,
       {"box invalid tolerance '0.1+-1': give a+b, two numbers of at least 0, for ±(a + b|t|) °C", "focus b"}},
      {"the sensor window's sensor refused, no focus here", "Pt 100", "", 2, "", "", good,
       {"box unknown sensor 'Pt 100': give a family's symbol with R0 in whole ohms from 1 to 10000 "
        "(Pt100, Pt1000, 100П, 50M, 100Н) or 53M"}},
      {"its leads refused", "Pt100", "1e4", 2, "", "", good,
       {"box option '--leads': the leads must be at most 1000 ohms in size"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    CheckFixture f(Language::kEnglish, U'.', row.sensor, row.leads);
    f.Pick(row.item);
    if (row.item == kOwnToleranceItem) {
      f.view.texts[CheckControl::kA] = row.a;
      f.view.texts[CheckControl::kB] = row.b;
    }
    // Stale rows, points and summary, which a refusal must empty.
    f.view.rows.push_back({});
    f.view.plot.points.push_back({1, 1, true});
    f.view.summary = "stale";
    f.logic.LoadPoints(row.points);
    // Set stale again after LoadPoints, so that Check itself has to clear the summary.
    f.view.summary = "stale";
    f.logic.Check();
    EXPECT_EQ(f.view.log, row.log);
    EXPECT_TRUE(f.view.rows.empty());
    EXPECT_TRUE(f.view.plot.points.empty());
    EXPECT_EQ(f.view.summary, "");
  }
}

}  // namespace
}  // namespace ohmvist
