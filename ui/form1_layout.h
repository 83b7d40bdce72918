// How the calculator window is laid out, for every toolkit: the controls in
// the order they are created, where each stands, what it says and how it
// behaves, and the rule that scales all of it with the screen's density.
//
// Sizes are pixels on a screen of 120 dots per inch, where the window font
// ("MS Sans Serif", 13 px) has a text height of 16 px. On another density the
// window font's height follows the density; its text height is measured, and
// when that differs from the design text height every place and size, the
// client area and the controls' font follow the ratio of the two. The
// window's position on the screen is not scaled.
#pragma once

#include <cmath>
#include <cstdint>

namespace ohmvist::layout {

enum class Kind : std::uint8_t { kLabel, kEdit, kComboBox, kRadioButton, kPushButton };

struct Place {
  int left, top, width, height;
};

// Indexes into kControls.
enum Control : int {
  kLabel2,
  kEdit1,
  kLabel3,
  kEdit2,
  kLabel1,
  kComboBox1,
  kRadioButton1,
  kRadioButton2,
  kRadioButton3,
  kButton1,
  kControlCount
};

struct ControlSpec {
  const char* name;
  Kind kind;
  Place place;
  const char* text;  // UTF-8; "&" marks the accelerator letter of Button1
  bool navy = false;       // labels: text in kNavy instead of the window-text colour
  bool readOnly = false;   // edits
  bool checked = false;    // radio buttons
  bool enabled = true;
  bool isDefault = false;  // the default push button, pressed by Enter
};

// Creation order. Each field follows the label that names it, which is where
// screen readers look for its name; the labels take no focus, so the tab
// order is that of the remaining controls: Edit1, Edit2, ComboBox1, the
// checked radio button (the only one that is a tab stop) and Button1.
inline constexpr ControlSpec kControls[kControlCount] = {
    {"Label2", Kind::kLabel, {8, 36, 43, 16}, "R, Ом", true},
    {"Edit1", Kind::kEdit, {64, 32, 97, 24}, "50,0"},
    {"Label3", Kind::kLabel, {8, 68, 34, 16}, "T, \u00B0C", true},
    {"Edit2", Kind::kEdit, {64, 64, 97, 24}, "", false, true},
    {"Label1", Kind::kLabel, {8, 8, 157, 16}, "Выбор градуировки:", true},
    {"ComboBox1", Kind::kComboBox, {184, 8, 113, 24}, "Pt100"},
    {"RadioButton1", Kind::kRadioButton, {184, 40, 33, 17}, "T", false, false, true},
    {"RadioButton2", Kind::kRadioButton, {224, 40, 33, 17}, "R"},
    {"RadioButton3", Kind::kRadioButton, {264, 40, 33, 17}, "E", false, false, false, false},
    {"Button1", Kind::kPushButton, {184, 64, 113, 25}, "&Вычислить", false, false, false, true, true},
};

// The field each label names.
inline constexpr Control kLabelledBy[][2] = {{kLabel1, kComboBox1}, {kLabel2, kEdit1}, {kLabel3, kEdit2}};

// ComboBox1's list, in this order and not sorted; the list shows up to
// kComboBoxVisibleRows rows, so all six without scrolling.
inline constexpr const char* kCalibrationItems[] = {"100M", "100П", "50M", "50П", "53M", "Pt100"};
inline constexpr int kComboBoxInitialItem = 5;
inline constexpr int kComboBoxVisibleRows = 8;
inline constexpr int kComboBoxMaxLength = 255;

// The window: placed at kLeft, kTop (never scaled) with a client area of
// kClientWidth x kClientHeight.
inline constexpr int kLeft = 235;
inline constexpr int kTop = 111;
inline constexpr int kClientWidth = 306;
inline constexpr int kClientHeight = 96;

inline constexpr const char* kFontFace = "MS Sans Serif";
inline constexpr int kDesignDpi = 120;
inline constexpr int kDesignFontPixels = 13;  // character height, a font height of -13
inline constexpr int kDesignTextHeight = 16;  // that font's text height at 120 dpi
// Labels are navy; every other text has the window-text colour.
struct Rgb {
  int red, green, blue;
};
inline constexpr Rgb kNavy{0, 0, 128};
// The radio buttons' indicator and its gap to the caption, in the same units.
inline constexpr int kRadioIndicator = 13;
inline constexpr int kRadioSpacing = 4;

// The window font's character height on a screen of `dotsPerInch`.
inline double WindowFontPixels(double dotsPerInch) { return kDesignFontPixels * dotsPerInch / kDesignDpi; }

// How much every place, size and control font grows: the window font's
// measured text height over the text height the layout was drawn for.
inline double Factor(double textHeight, double designTextHeight = kDesignTextHeight) {
  return designTextHeight > 0 ? textHeight / designTextHeight : 1.0;
}

// One length of the layout at `factor`, to whole pixels; exact at 1.
inline int Scaled(int length, double factor) {
  return factor == 1.0 ? length : static_cast<int>(std::lround(length * factor));
}

inline Place Scaled(const Place& p, double factor) {
  return {Scaled(p.left, factor), Scaled(p.top, factor), Scaled(p.width, factor), Scaled(p.height, factor)};
}

// The controls' font at `factor`: the design character height scaled.
inline double ControlFontPixels(double factor) { return kDesignFontPixels * factor; }

}  // namespace ohmvist::layout
