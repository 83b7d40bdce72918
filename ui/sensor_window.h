// The sensor window's behaviour, apart from any window toolkit: any sensor
// the converter's -e knows, by name or with its certificate's own R0, A, B
// and C, one value at a time, with the converter's checks and messages
// (text/sensor_input.h), so that every result and every refusal is the one
// `ohmvist-convert -e -c NAME [--r0 ... --cvd-c ...] -s SEP` gives.
//
// Each toolkit creates the controls with the texts of SensorWindowTexts,
// implements SensorWindowView on them and forwards its events: an edit or a
// pick of the sensor field to SensorChanged, a click of the own-values box to
// OwnValuesClicked, an edit of R0, A, B or C to OwnValueEdited, a radio
// button that has just become checked to DirectionChanged, Calculate (or
// Enter in a single-line field) to Calculate, the fit button to
// FitClicked, an edit of the leads to LeadsEdited, the check button to
// CheckClicked. The handlers reach the screen only through the view.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/sensor_check.h"
#include "text/sensor_input.h"

namespace ohmvist {

// The controls the handlers read, write or send the focus to.
// (The web page passes them as their numbers: new ones go last.)
enum class SensorControl { kSensor, kR0, kA, kB, kC, kValue, kResult, kLeads };

// The window's fixed texts in one language.
struct SensorWindowTexts {
  std::string_view caption;      // "Any sensor"
  std::string_view sensor;       // the sensor field's label
  std::string_view ownValues;    // the check box
  std::string_view r0, a, b, c;  // the four fields' labels
  std::string_view leads;        // "Leads, Ω": the field after C
  std::string_view toTemperature;  // "R → T"
  std::string_view toResistance;   // "T → R"
  std::string_view ohms;           // "R, Ω": the value's or the result's label
  std::string_view celsius;        // "T, °C"
  std::string_view range;          // the range's label, for screen readers
  std::string_view calculate;      // the default button
  std::string_view fit;            // opens the fit window
  std::string_view check;          // opens the check window
};
const SensorWindowTexts& SensorTextsIn(Language language);

// The sensor name, R0, A, B and C a fit hands over (ui/fit_window.h).
struct FittedSensor {
  std::string name;
  std::array<std::string, kOwnValueCount> own;  // C empty when not fitted
};

// What the check window checks: the sensor the window describes, its name
// as typed and its leads; or the refusal Calculate would show for them.
struct CheckSubject {
  std::string name;
  std::optional<Sensor> sensor;
  std::optional<ExactNumber> leads;
  std::string refusal;
};

// The operations the handlers need from a window. Texts are UTF-8.
class SensorWindowView {
 public:
  virtual ~SensorWindowView() = default;

  // The sensor field's list, in order.
  virtual void SetSensorList(const std::vector<std::string>& names) = 0;
  virtual std::string Text(SensorControl control) const = 0;
  virtual void SetText(SensorControl control, std::string_view text) = 0;
  // Whether R0, A, B or C takes typing (read-only otherwise, still focusable).
  virtual void SetEditable(SensorControl control, bool editable) = 0;
  virtual bool OwnValuesChecked() const = 0;
  // Sets the box without calling OwnValuesClicked.
  virtual void SetOwnValuesChecked(bool checked) = 0;
  // Whether "R → T" is the checked direction.
  virtual bool ToTemperatureChecked() const = 0;
  // The labels of the value field and of the result field.
  virtual void SetValueLabel(std::string_view text) = 0;
  virtual void SetResultLabel(std::string_view text) = 0;
  virtual void SetRangeText(std::string_view text) = 0;
  // Gives `control` the keyboard focus with its whole text selected.
  virtual void Focus(SensorControl control) = 0;
  // A modal box captioned "Ohmvist", no icon, one OK button; returns once
  // the user has closed it.
  virtual void NotifyUser(std::string_view text) = 0;
  // Opens the fit window (ui/fit_window.h), whose "Use these values" comes
  // back to UseFitted.
  virtual void OpenFitWindow() = 0;
  // Opens the check window (ui/check_window.h) on this window's sensor.
  virtual void OpenCheckWindow() = 0;
};

class SensorWindowLogic {
 public:
  SensorWindowLogic(SensorWindowView& view, Language language, char32_t decimalSeparator);

  // Before the window is first shown: the list, Pt100, its values and range,
  // the labels of R -> T.
  void Start();
  void SensorChanged();
  void OwnValuesClicked();
  void OwnValueEdited();
  void DirectionChanged();
  // Reads the sensor, then the value: one refusal in a box with the focus in
  // the field at fault and no result, or the result.
  void Calculate();
  void FitClicked();
  void LeadsEdited();
  void CheckClicked();
  // The sensor and leads as the window now describes them, read as
  // Calculate reads them, for the check window.
  CheckSubject Subject() const;
  // A fit's values: the sensor's name, own values on, R0, A, B, C.
  void UseFitted(const FittedSensor& fitted);
  // The regional settings changed: numbers are read and written anew with `separator`.
  void SetDecimalSeparator(char32_t separator);

  Language language() const { return language_; }
  char32_t decimalSeparator() const { return separator_; }

 private:
  // The sensor as the window now describes it, or a refusal.
  SensorReading Read() const;
  // The leads field: empty (or blank) for none.
  LeadsReading ReadLeadsField() const;
  // R0, A, B and C show the named sensor's values (empty for an unknown name).
  void ShowNamedValues();
  void ShowRange();
  void SetEditableFields();

  SensorWindowView& view_;
  Language language_;
  char32_t separator_;
};

// `d` as "3.9083e-3" with `separator`: its digits as written, one before the
// separator; a whole number of up to 18 digits without an exponent.
std::string ShortDecimalText(Decimal d, char32_t separator);

}  // namespace ohmvist
