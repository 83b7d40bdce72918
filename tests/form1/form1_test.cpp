#include "ui/form1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/form1_layout.h"
#include "tests/common/messages.h"

namespace ohmvist {
namespace {

using namespace messages;

using Log = std::vector<std::string>;

// A window that records every operation the handlers ask of it, in order.
class RecordingView : public Form1View {
 public:
  std::string edit1 = "50,0";
  std::string comboBox1 = "Pt100";
  bool radioButton1 = true;
  char32_t separator = U',';
  Log log;

  void SetFormCaption(std::string_view text) override { log.push_back("caption " + std::string(text)); }
  void SetLabel2Caption(std::string_view text) override { log.push_back("Label2 " + std::string(text)); }
  void SetLabel3Caption(std::string_view text) override { log.push_back("Label3 " + std::string(text)); }
  std::string Edit1Text() const override { return edit1; }
  std::string ComboBox1Text() const override { return comboBox1; }
  void SetEdit2Text(std::string_view text) override { log.push_back("Edit2 " + std::string(text)); }
  bool RadioButton1Checked() const override { return radioButton1; }
  void FocusEdit1() override { log.push_back("focus Edit1"); }
  void NotifyUser(std::string_view text) override { log.push_back("box " + std::string(text)); }
  void ShowAbout(std::string_view text) override { log.push_back("about " + std::string(text)); }
  char32_t ReadDecimalSeparator() override {
    log.push_back("read separator");
    return separator;
  }
};

class Form1LogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logic.FormCreate();
    view.log.clear();
  }
  RecordingView view;
  Form1Logic logic{view};
};

TEST(Form1Create, ReadsTheSeparatorOnceAndBuildsTheGrids) {
  RecordingView view;
  view.separator = U'.';
  Form1Logic logic(view);
  logic.FormCreate();
  EXPECT_EQ(view.log, Log{"read separator"});
  EXPECT_EQ(logic.DecimalSeparator(), U'.');
  // The grids exist: a node converts exactly, with no range message.
  view.log.clear();
  view.edit1 = "47.93";
  logic.Button1Click();
  EXPECT_EQ(view.log, Log{"Edit2 -130.0000"});
}

TEST_F(Form1LogicTest, ModeSwitchSetsTextsFocusesAndClearsTheResult) {
  logic.RadioButton2Click();
  EXPECT_EQ(view.log, (Log{"caption Расчёт сопротивления", "Label2 T, °С", "Label3 R, Ом", "focus Edit1", "Edit2 "}));
  view.log.clear();
  logic.RadioButton1Click();
  EXPECT_EQ(view.log, (Log{"caption Расчёт температуры", "Label2 R, Ом", "Label3 T, °С", "focus Edit1", "Edit2 "}));
  // The Es of the switched label is Cyrillic; the initial layout's C is Latin.
  EXPECT_EQ(std::string(kCelsiusLabel), "T, \u00B0\u0421");
  EXPECT_EQ(std::string(layout::kControls[layout::kLabel3].text), "T, \u00B0C");
}

TEST_F(Form1LogicTest, PickFromTheListOnlyMovesTheFocus) {
  logic.ComboBox1Click();
  EXPECT_EQ(view.log, Log{"focus Edit1"});
}

TEST_F(Form1LogicTest, DoubleClickShowsTheAboutText) {
  logic.FormDblClick();
  ASSERT_EQ(view.log.size(), 1u);
  const std::string about = view.log[0].substr(std::string("about ").size());
  EXPECT_EQ(about.substr(0, about.rfind('\n') + 1), "Ohmvist 32-bit for Win95/98/NT\n               Beta version 1.00\n");
  EXPECT_EQ(about.find('\r'), std::string::npos);
}

// Every way a Calculate press ends: the boxes in order, then Edit2 or nothing.
TEST_F(Form1LogicTest, CalculateEndsInBoxesAndEdit2) {
  struct Row {
    const char* edit1;
    const char* name;
    bool temperatureMode;
    Log log;
    const char* why;
  };
  const Row rows[] = {
      {"50,0", "Pt100", true, {"Edit2 -124,9635"}, "the first Calculate at start"},
      {"50,0", "Pt100", false, {"Edit2 119,4000"}, "resistance mode"},
      {"50.0", "Pt100", true, {"box " + kInput}, "a point under a comma: Edit2 untouched"},
      {"1E39", "Pt100", true, {"box " + kInput}, "too large for a float"},
      {"abc", "Pt 100", false, {"box " + kInput}, "the input is read before the name"},
      {",", "Pt100", true, {"box " + kPt100Ohms, "Edit2 0,0000"}, "a lone comma is 0, out of range"},
      {"50,0", "Pt 100", true, {"box " + kUnknownCrLf, "Edit2 0,0000"}, "unknown name: one box"},
      {"50,0", "Pt 100", false, {"box " + kUnknownLf, "box " + kUnknownLf, "Edit2 0,0000"},
       "unknown name in resistance mode: two boxes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    view.log.clear();
    view.edit1 = row.edit1;
    view.comboBox1 = row.name;
    view.radioButton1 = row.temperatureMode;
    logic.Button1Click();
    EXPECT_EQ(view.log, row.log);
  }
}

TEST_F(Form1LogicTest, SeparatorChangesOnlyWhenReadAgain) {
  view.separator = U'.';
  view.edit1 = "50.0";
  logic.Button1Click();
  EXPECT_EQ(view.log, Log{"box " + kInput});  // still the comma read at start

  view.log.clear();
  logic.ReadDecimalSeparator();
  logic.Button1Click();
  EXPECT_EQ(view.log, (Log{"read separator", "Edit2 -124.9635"}));

  view.log.clear();
  view.separator = U'\u066B';  // Arabic decimal separator, two bytes in UTF-8
  view.edit1 = "50\u066B0";
  logic.ReadDecimalSeparator();
  logic.Button1Click();
  EXPECT_EQ(view.log, (Log{"read separator", "Edit2 -124\u066B9635"}));

  view.log.clear();
  view.separator = U'\U0010FFFF';  // the last code point, four bytes in UTF-8
  view.edit1 = "50\U0010FFFF0";
  logic.ReadDecimalSeparator();
  logic.Button1Click();
  EXPECT_EQ(view.log, (Log{"read separator", "Edit2 -124\U0010FFFF9635"}));
}

TEST(FirstCharacter, TakesOneCodePointOrAFullStop) {
  struct Row {
    std::u16string text;
    char32_t first;
  };
  const Row rows[] = {
      {u",", U','},
      {u"", U'.'},
      {u",.", U','},
      {u"\u066B", U'\u066B'},
      {u"\U0001D7CE", U'\U0001D7CE'},  // a surrogate pair is one character
      {u"\U00010000", U'\U00010000'},  // the pairs' first and last values of each unit
      {u"\U0001F3FF", U'\U0001F3FF'},
      {u"\U0010FFFF", U'\U0010FFFF'},
      {std::u16string(1, u'\xDBFF') + u"\uE000", U'.'},  // a high surrogate before a non-surrogate
      {std::u16string(1, u'\xD835'), U'.'},
      {std::u16string(1, u'\xDFCE') + u",", U'.'},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FirstCharacter(row.text), row.first) << static_cast<unsigned>(row.first);
  }
}

TEST(Layout, EachFieldFollowsTheLabelThatNamesIt) {
  // Screen readers take the name of an edit or combo box from the label
  // created just before it.
  for (const auto& [label, field] : layout::kLabelledBy) {
    EXPECT_EQ(label + 1, field) << layout::kControls[field].name;
    EXPECT_EQ(layout::kControls[label].kind, layout::Kind::kLabel);
  }
}

TEST(Layout, DensityRule) {
  namespace L = layout;
  EXPECT_EQ(L::WindowFontPixels(120), 13);
  EXPECT_EQ(L::WindowFontPixels(96), 10.4);
  EXPECT_EQ(L::WindowFontPixels(192), 20.8);
  // At the design text height nothing moves, whatever the rounding.
  const double same = L::Factor(16);
  EXPECT_EQ(L::Scaled(L::Place{8, 36, 43, 16}, same).width, 43);
  EXPECT_EQ(L::Scaled(L::kClientWidth, same), 306);
  // A 25 px text height (a 21 px font) grows everything by 25/16, rounded.
  const double larger = L::Factor(25);
  EXPECT_EQ(L::Scaled(L::kClientWidth, larger), 478);
  EXPECT_EQ(L::Scaled(L::kClientHeight, larger), 150);
  EXPECT_EQ(L::Scaled(L::kControls[L::kButton1].place, larger).height, 39);
  EXPECT_EQ(L::ControlFontPixels(larger), 20.3125);
  // A 13 px text height (96 dpi) shrinks it.
  EXPECT_EQ(L::Scaled(L::kClientWidth, L::Factor(13)), 249);
}

}  // namespace
}  // namespace ohmvist
