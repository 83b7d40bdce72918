// The calculator window.
//
// How a keypress travels: keys go to the focused control first. Enter is not
// taken by the edits, the closed calibration box or the radio buttons, so it
// reaches TForm1::keyPressEvent, which lets QDialog press the default button
// Button1 when no Shift, Ctrl or Alt is held; Button1's clicked signal runs
// Button1Click. That handler hands Edit1's text, ComboBox1's text as the
// calibration name, the direction from RadioButton1 and the decimal separator
// the window keeps (read from `FormServices::DecimalSeparator` at start and on
// every QEvent::LocaleChange) to Calculate (ui/calculate.h), which converts
// with `FormServices::NotifyUser` for its messages; its text goes into Edit2.
// Escape stops in keyPressEvent and does nothing; the close box still closes
// through QDialog::reject. Radio buttons run their handler when they become checked;
// ComboBox1Click runs on a pick from the list (mouse, Up, Down), not on typing.
// The window holds no mode of its own: RadioButton1 says which way it converts.
#pragma once

#include <QDialog>
#include <functional>
#include <string_view>

#include "core/conversions.h"
#include "ui/calculate.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ohmvist {

class RadioMetricsStyle;

// What the window gets from outside. The application binds these to modal
// message boxes and the system locale (ui/qt_services.h); tests record them.
struct FormServices {
  // Shows `text` (UTF-8) and returns once the user has closed the message.
  NotifyUserFn NotifyUser;
  // Shows the about text (UTF-8) and returns once the user has closed it.
  std::function<void(std::string_view text)> ShowAbout;
  // The user's decimal separator, as one Unicode character.
  std::function<char32_t()> DecimalSeparator;
};

// Window texts that change with the direction of the conversion.
inline constexpr const char* kTemperatureCaption = "Расчёт температуры";
inline constexpr const char* kResistanceCaption = "Расчёт сопротивления";
inline constexpr const char* kOhmsLabel = "R, Ом";
inline constexpr const char* kCelsiusLabel = "T, \u00B0\u0421";       // Cyrillic Es
inline constexpr const char* kInitialCelsiusLabel = "T, \u00B0C";     // Latin C, as first laid out
extern const char* const kAboutText;

class TForm1 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm1(FormServices services, QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QComboBox* ComboBox1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QPushButton* Button1;

  void FormCreate();
  void RadioButton1Click();
  void RadioButton2Click();
  void ComboBox1Click();
  void Button1Click();
  void FormDblClick();

  // Lays the window out for a screen of `dotsPerInch`: the window font is
  // 13 px at 120 dpi scaled by the density, and when its text height differs
  // from the font's height at 13 px every position, size and control font
  // follows the ratio of the two.
  // The constructor calls it with the screen's logical density.
  void ApplyLayout(double dotsPerInch);

  char32_t decimalSeparator() const { return decimalSeparator_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SwitchMode(const char* caption, const char* inputLabel, const char* outputLabel);
  void FocusEdit1();
  void TakeBackActivation();
  void UpdateRadioTabStops();

  FormServices services_;
  RadioMetricsStyle* radioStyle_ = nullptr;
  char32_t decimalSeparator_ = U'.';
};

// The family of the window font: "MS Sans Serif" where installed, otherwise
// Liberation Sans (same widths as Arial, with Cyrillic), otherwise the
// system's general font.
QString WindowFontFamily();

}  // namespace ohmvist
