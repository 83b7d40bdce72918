// The calculator window as a web page, in WebAssembly.
//
// The window's behaviour lives in Form1Logic (ui/form1.h). This file builds the
// page's controls from the shared layout by calling into page.js, implements
// the operations the handlers need on those elements and exports one function
// per event for page.js to call.
//
// How a keypress travels: page.js listens on the window element. Enter
// without Shift, Ctrl or Alt (and not in the open calibration list) calls
// ohmvist_button1_click, as a click of Button1 does; Button1Click reads Edit1,
// ComboBox1 and RadioButton1 through the view below and converts with the
// decimal separator the logic keeps (read from Intl.NumberFormat at start and
// on every `languagechange`). A message box is a modal <dialog>: NotifyUser
// suspends the handler (Asyncify) until the user has closed it, so the next
// box, and the result, come only after that, as with the desktop's modal
// boxes. Radio buttons call their handler on `change`, a pick from the list
// calls ohmvist_combobox1_click, and a double-click on the bare surface calls
// ohmvist_form_dblclick.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "ui/form1.h"
#include "ui/form1_layout.h"
#include "ui/web/glue.h"

namespace {

namespace L = ohmvist::layout;

// page.js: the page's side of each operation. Texts cross as UTF-8 pointers
// with their length; texts coming back are UTF-8 in memory from malloc, which
// the caller frees.
EM_JS(void, JsCreateControl,
      (int index, const char* name, int kind, int left, int top, int width, int height, const char* text,
       bool navy, bool readOnly, bool checked, bool enabled, bool isDefault),
      {
        OhmvistPage.createControl(index, UTF8ToString(name), kind, [left, top, width, height],
                                  UTF8ToString(text), {navy, readOnly, checked, enabled, isDefault});
      });
EM_JS(void, JsAddItem, (const char* text), { OhmvistPage.addItem(UTF8ToString(text)); });
EM_JS(void, JsLabelFor, (int label, int field), { OhmvistPage.labelFor(label, field); });
EM_JS(void, JsSetWindow,
      (int width, int height, const char* fontFace, int fontPixels, int navyRed, int navyGreen, int navyBlue,
       int radioIndicator, int radioSpacing, int maxLength),
      {
        OhmvistPage.setWindow({width, height, fontFace : UTF8ToString(fontFace), fontPixels,
                               navy : [ navyRed, navyGreen, navyBlue ], radioIndicator, radioSpacing, maxLength});
      });
EM_JS(void, JsSetText, (int control, const char* text, int length),
      { OhmvistPage.setText(control, UTF8ToString(text, length)); });
EM_JS(void, JsSetCaption, (const char* text, int length), { OhmvistPage.setCaption(UTF8ToString(text, length)); });
EM_JS(bool, JsChecked, (int control), { return OhmvistPage.checked(control); });
EM_JS(void, JsFocusSelected, (int control), { OhmvistPage.focusSelected(control); });
EM_JS(void, JsReady, (), { OhmvistPage.ready(); });
EM_ASYNC_JS(void, JsShowBox, (const char* caption, const char* text, int length, bool information), {
  await OhmvistPage.showBox(UTF8ToString(caption), UTF8ToString(text, length), information);
});

using ohmvist::web::Length;

class PageView final : public ohmvist::Form1View {
 public:
  void SetFormCaption(std::string_view text) override { JsSetCaption(text.data(), Length(text)); }
  void SetLabel2Caption(std::string_view text) override { JsSetText(L::kLabel2, text.data(), Length(text)); }
  void SetLabel3Caption(std::string_view text) override { JsSetText(L::kLabel3, text.data(), Length(text)); }
  std::string Edit1Text() const override { return ohmvist::web::PageText(0, L::kEdit1); }
  std::string ComboBox1Text() const override { return ohmvist::web::PageText(0, L::kComboBox1); }
  void SetEdit2Text(std::string_view text) override { JsSetText(L::kEdit2, text.data(), Length(text)); }
  bool RadioButton1Checked() const override { return JsChecked(L::kRadioButton1); }
  void FocusEdit1() override { JsFocusSelected(L::kEdit1); }
  void NotifyUser(std::string_view text) override {
    JsShowBox(ohmvist::kApplicationTitle, text.data(), Length(text), false);
  }
  void ShowAbout(std::string_view text) override { JsShowBox(ohmvist::kAboutCaption, text.data(), Length(text), true); }
  char32_t ReadDecimalSeparator() override { return ohmvist::web::DecimalSeparator(); }
};

PageView view;
ohmvist::Form1Logic logic{view};

}  // namespace

// The page's events. page.js calls each through ccall, the ones that may open
// a box with {async: true}, and never two at once.
extern "C" {
EMSCRIPTEN_KEEPALIVE void ohmvist_button1_click() { logic.Button1Click(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_radiobutton1_click() { logic.RadioButton1Click(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_radiobutton2_click() { logic.RadioButton2Click(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_combobox1_click() { logic.ComboBox1Click(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_form_dblclick() { logic.FormDblClick(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_read_decimal_separator() { logic.ReadDecimalSeparator(); }
}

// Creates the controls of the layout in their order, then runs FormCreate and
// puts the focus in Edit1, as the desktop windows do before they are shown.
int main() {
  for (int i = 0; i < L::kControlCount; ++i) {
    const L::ControlSpec& c = L::kControls[i];
    JsCreateControl(i, c.name, static_cast<int>(c.kind), c.place.left, c.place.top, c.place.width, c.place.height,
                    c.text, c.navy, c.readOnly, c.checked, c.enabled, c.isDefault);
  }
  for (const char* item : L::kCalibrationItems) JsAddItem(item);
  for (const auto& [label, field] : L::kLabelledBy) JsLabelFor(label, field);
  JsSetWindow(L::kClientWidth, L::kClientHeight, L::kFontFace, L::kDesignFontPixels, L::kNavy.red, L::kNavy.green,
              L::kNavy.blue, L::kRadioIndicator, L::kRadioSpacing, L::kComboBoxMaxLength);
  view.SetFormCaption(ohmvist::kTemperatureCaption);
  logic.FormCreate();
  view.FocusEdit1();
  JsReady();
  return 0;
}
