/*
 * Handles the calculator window's events: each radio button rewrites the caption and both labels
 * for its direction, and Button1 converts Edit1 with Calculate. The decimal separator is read at
 * creation and on each ReadDecimalSeparator, and every Calculate uses the last one read.
 */
#include "ui/form1.h"

#include <optional>

#include "core/calibration_tables.h"
#include "text/calculate.h"

namespace ohmvist {

const char* const kAboutText =
    "Ohmvist 32-bit for Win95/98/NT\n"
    "               Beta version 1.00\n"
    "Copyright (C) 2026 the Ohmvist developers. All rights reserved.";

void Form1Logic::FormCreate() {
  BuildTemperatureGrids();
  ReadDecimalSeparator();
}

void Form1Logic::RadioButton1Click() { SwitchMode(kTemperatureCaption, kOhmsLabel, kCelsiusLabel); }

void Form1Logic::RadioButton2Click() { SwitchMode(kResistanceCaption, kCelsiusLabel, kOhmsLabel); }

void Form1Logic::ComboBox1Click() { view_.FocusEdit1(); }

void Form1Logic::Button1Click() {
  // Only RadioButton1 is asked, so whenever it is unchecked the conversion goes to resistance.
  const Direction direction = view_.RadioButton1Checked() ? Direction::kToTemperature : Direction::kToResistance;
  const std::optional<std::string> result =
      Calculate(view_.Edit1Text(), view_.ComboBox1Text(), direction, decimalSeparator_,
                [this](std::string_view text) { view_.NotifyUser(text); });
  if (result) view_.SetEdit2Text(*result);
}

void Form1Logic::FormDblClick() { view_.ShowAbout(kAboutText); }

void Form1Logic::ReadDecimalSeparator() { decimalSeparator_ = view_.ReadDecimalSeparator(); }

void Form1Logic::SwitchMode(const char* caption, const char* inputLabel, const char* outputLabel) {
  view_.SetFormCaption(caption);
  view_.SetLabel2Caption(inputLabel);
  view_.SetLabel3Caption(outputLabel);
  view_.FocusEdit1();
  // Emptying Edit2 keeps a result of the other direction from standing under the new labels.
  view_.SetEdit2Text("");
}

char32_t FirstCharacter(std::u16string_view text) {
  if (text.empty()) return U'.';
  const char16_t first = text[0];
  const bool high = first >= 0xD800 && first <= 0xDBFF;
  const bool low = first >= 0xDC00 && first <= 0xDFFF;
  if (low) return U'.';
  if (!high) return first;
  if (text.size() < 2 || text[1] < 0xDC00 || text[1] > 0xDFFF) return U'.';
  // A surrogate pair such as D83D DE00 combines as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a
  // lone low half, or a high half without a low one after it, gives a full stop.
  return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (static_cast<char32_t>(text[1]) - 0xDC00);
}

}  // namespace ohmvist
