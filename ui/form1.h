// The calculator window's behaviour, apart from any window toolkit.
//
// Each toolkit front-end (ui/qt/ on Linux, ui/win32/ on Windows) creates the
// controls of the layout in ui/form1_layout.h, implements `Form1View` on them
// and forwards its events to the handlers of `Form1Logic`: a click of Button1
// (or Enter, or its accelerator) to Button1Click, a radio button that has
// just become checked to its Click handler, a pick from the calibration list
// to ComboBox1Click, a double-click on the window's bare surface to
// FormDblClick, and every announcement that the regional settings changed to
// ReadDecimalSeparator. The handlers reach the screen only through the view.
#pragma once

#include <string>
#include <string_view>

namespace ohmvist {

// The application title: the name of its task-bar button and the caption of
// every message box.
inline constexpr const char* kApplicationTitle = "Ohmvist";
inline constexpr const char* kAboutCaption = "Information";

// Window texts that change with the direction of the conversion.
inline constexpr const char* kTemperatureCaption = "Расчёт температуры";
inline constexpr const char* kResistanceCaption = "Расчёт сопротивления";
inline constexpr const char* kOhmsLabel = "R, Ом";
inline constexpr const char* kCelsiusLabel = "T, \u00B0\u0421";    // Cyrillic Es
inline constexpr const char* kInitialCelsiusLabel = "T, \u00B0C";  // Latin C, as first laid out
extern const char* const kAboutText;

// The operations the handlers need from a window. Texts are UTF-8.
class Form1View {
 public:
  virtual ~Form1View() = default;

  virtual void SetFormCaption(std::string_view text) = 0;
  // Labels size themselves to their new caption, keeping their left edge.
  virtual void SetLabel2Caption(std::string_view text) = 0;
  virtual void SetLabel3Caption(std::string_view text) = 0;
  virtual std::string Edit1Text() const = 0;
  virtual std::string ComboBox1Text() const = 0;
  virtual void SetEdit2Text(std::string_view text) = 0;
  virtual bool RadioButton1Checked() const = 0;
  // Gives Edit1 the keyboard focus with its whole text selected.
  virtual void FocusEdit1() = 0;
  // A modal box captioned kApplicationTitle, no icon, one OK button; returns
  // once the user has closed it.
  virtual void NotifyUser(std::string_view text) = 0;
  // A modal box captioned kAboutCaption with the information icon; returns
  // once the user has closed it.
  virtual void ShowAbout(std::string_view text) = 0;
  // The first character of the user's decimal separator, read anew from the
  // regional settings; a full stop when they cannot be read.
  virtual char32_t ReadDecimalSeparator() = 0;
};

// The window's handlers. The window keeps its whole state in its controls;
// the only thing kept here is the decimal separator last read.
class Form1Logic {
 public:
  explicit Form1Logic(Form1View& view) : view_(view) {}

  // Before the window is first shown: builds the temperature grids and reads
  // the decimal separator.
  void FormCreate();
  void RadioButton1Click();
  void RadioButton2Click();
  void ComboBox1Click();
  // Calculate: Edit1 through the conversion of the checked direction into
  // Edit2, or one input message and Edit2 left as it was.
  void Button1Click();
  void FormDblClick();
  // The regional settings changed: the next Calculate uses the new separator.
  void ReadDecimalSeparator();

  char32_t DecimalSeparator() const { return decimalSeparator_; }

 private:
  void SwitchMode(const char* caption, const char* inputLabel, const char* outputLabel);

  Form1View& view_;
  char32_t decimalSeparator_ = U'.';
};

// The first character of a separator text as the system gives it (UTF-16), or
// a full stop when it is empty or does not start with a valid character.
char32_t FirstCharacter(std::u16string_view text);

}  // namespace ohmvist
