// The calculator window in Qt.
//
// The window's behaviour lives in Form1Logic (ui/form1.h); this class creates
// the controls of the shared layout, implements the operations the handlers
// need on them and turns Qt's events into handler calls.
//
// How a keypress travels: keys go to the focused control first. Enter is not
// taken by the edits, the closed calibration box or the radio buttons, so it
// reaches TForm1::keyPressEvent, which lets QDialog press the default button
// Button1 when no Shift, Ctrl or Alt is held; Button1's clicked signal runs
// Button1Click, which reads Edit1, ComboBox1 and RadioButton1 through the view
// and converts with the decimal separator the logic keeps (read from
// `FormServices::DecimalSeparator` at start and on every QEvent::LocaleChange);
// messages go to `FormServices::NotifyUser`, the result into Edit2.
// Escape stops in keyPressEvent and does nothing; the close box still closes
// through QDialog::reject. Radio buttons run their handler when they become checked;
// ComboBox1Click runs on a pick from the list (mouse, Up, Down), not on typing.
// The window holds no mode of its own: RadioButton1 says which way it converts.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string_view>

#include "core/conversions.h"
#include "ui/form1.h"
#include "ui/form1_layout.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ohmvist {

class RadioMetricsStyle;

// What the window gets from outside. The application binds these to modal
// message boxes and the system locale (ui/qt/qt_services.h); tests record them.
struct FormServices {
  // Shows `text` (UTF-8) and returns once the user has closed the message.
  NotifyUserFn NotifyUser;
  // Shows the about text (UTF-8) and returns once the user has closed it.
  std::function<void(std::string_view text)> ShowAbout;
  // The user's decimal separator, as one Unicode character.
  std::function<char32_t()> DecimalSeparator;
};

class TForm1 : public QDialog, private Form1View {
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

  // Lays the window out for a screen of `dotsPerInch`: the window font is
  // 13 px at 120 dpi scaled by the density, and when its text height differs
  // from the font's height at 13 px every position, size and control font
  // follows the ratio of the two.
  // The constructor calls it with the screen's logical density.
  void ApplyLayout(double dotsPerInch);

  char32_t decimalSeparator() const { return logic_.DecimalSeparator(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Form1View
  void SetFormCaption(std::string_view text) override;
  void SetLabel2Caption(std::string_view text) override;
  void SetLabel3Caption(std::string_view text) override;
  std::string Edit1Text() const override;
  std::string ComboBox1Text() const override;
  void SetEdit2Text(std::string_view text) override;
  bool RadioButton1Checked() const override;
  void FocusEdit1() override;
  void NotifyUser(std::string_view text) override;
  void ShowAbout(std::string_view text) override;
  char32_t ReadDecimalSeparator() override;

  void ModeSwitched();
  void TakeBackActivation();
  void UpdateRadioTabStops();

  FormServices services_;
  Form1Logic logic_{*this};
  // Every control, in the layout table's order.
  std::array<QWidget*, layout::kControlCount> controls_{};
  RadioMetricsStyle* radioStyle_ = nullptr;
};

// The family of the window font: "MS Sans Serif" where installed, otherwise
// Liberation Sans (same widths as Arial, with Cyrillic), otherwise the
// system's general font.
QString WindowFontFamily();

}  // namespace ohmvist
