// The Windows window, opened in this process and driven as a user would: key
// messages go through the message loop and the dialog manager, message boxes
// are real and are caught as they open by a WH_CBT hook, which reads them and
// closes them with Enter, Escape or the close box. The state is read back
// through the API (GetFocus, EM_GETSEL, window texts and styles).
//
// Runs under Wine on a private X server (tests/win32/wine-window-run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ui/form1.h"
#include "ui/form1_layout.h"
#include "ui/win32/Unit1.h"
#include "tests/common/messages.h"
#include "tests/win32/message_pump.h"

namespace ohmvist::win32 {
namespace {

using namespace messages;

namespace L = layout;

const std::wstring kPrior = L"prior";

std::wstring Text(HWND hwnd) {
  wchar_t buffer[512] = {};
  GetWindowTextW(hwnd, buffer, 512);
  return buffer;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buffer[64] = {};
  GetClassNameW(hwnd, buffer, 64);
  return buffer;
}

// ---- message boxes ------------------------------------------------------------

enum class CloseWith { kEnter, kEscape, kCloseBox };

struct Box {
  std::string caption;
  std::string text;
  bool icon = false;
  int buttons = 0;
  bool windowDisabled = false;  // the calculator took no input while it was open
};

struct Boxes {
  std::vector<Box> shown;
  CloseWith closeWith = CloseWith::kEnter;
  HWND form = nullptr;
  HWND pending = nullptr;
  HHOOK hook = nullptr;
  std::map<HWND, DWORD> openedAt;  // each box's activation, in GetTickCount's milliseconds
};
Boxes boxes;

BOOL CALLBACK CountChild(HWND child, LPARAM lParam) {
  auto* box = reinterpret_cast<Box*>(lParam);
  if (!IsWindowVisible(child)) return TRUE;
  const std::wstring kind = ClassOf(child);
  if (_wcsicmp(kind.c_str(), L"Button") == 0) ++box->buttons;
  if (_wcsicmp(kind.c_str(), L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
      SendMessageW(child, STM_GETICON, 0, 0) != 0) {
    box->icon = true;
  }
  return TRUE;
}

// A box's controls are filled in after it is activated, so it is read, and
// closed, from a timer that its own modal loop runs.
void CALLBACK ReadAndCloseBox(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND hwnd = boxes.pending;
  boxes.pending = nullptr;
  if (hwnd == nullptr || !IsWindow(hwnd)) return;
  Box box;
  box.caption = Utf8(Text(hwnd));
  box.text = Utf8(Text(GetDlgItem(hwnd, 0xFFFF)));
  EnumChildWindows(hwnd, CountChild, reinterpret_cast<LPARAM>(&box));
  box.windowDisabled = boxes.form != nullptr && !IsWindowEnabled(boxes.form);
  boxes.shown.push_back(box);
  switch (boxes.closeWith) {
    case CloseWith::kEnter:
      PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1);
      break;
    case CloseWith::kEscape:
      PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
      break;
    case CloseWith::kCloseBox:
      PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

LRESULT CALLBACK CatchBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto* hwnd = reinterpret_cast<HWND>(wParam);
    if (ClassOf(hwnd) == L"#32770" && boxes.pending != hwnd) {
      boxes.pending = hwnd;
      boxes.openedAt[hwnd] = GetTickCount();
      SetTimer(nullptr, 0, 20, ReadAndCloseBox);
    }
  }
  return CallNextHookEx(boxes.hook, code, wParam, lParam);
}

// A box still open five seconds after it opened is closed, so the test fails
// instead of hanging. The watchdog looks every second and judges a box by its
// age, not by being open when it looks: on a loaded machine a box that is on
// its way to closing may well be open at one of its looks.
constexpr DWORD kStrayBoxMs = 5000;
BOOL CALLBACK CloseStrayBox(HWND hwnd, LPARAM) {
  if (ClassOf(hwnd) != L"#32770") return TRUE;
  const DWORD now = GetTickCount();
  const auto opened = boxes.openedAt.try_emplace(hwnd, now).first;  // one the hook missed counts from now
  if (now - opened->second >= kStrayBoxMs) {
    ADD_FAILURE() << "a message box stayed open: " << Utf8(Text(hwnd));
    EndDialog(hwnd, IDCANCEL);
  }
  return TRUE;
}
void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), CloseStrayBox, 0); }

std::vector<std::string> Texts(const std::vector<Box>& shown) {
  std::vector<std::string> texts;
  for (const Box& box : shown) texts.push_back(box.text);
  return texts;
}

// ---- the window -----------------------------------------------------------------

class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes = Boxes{};
    boxes.hook = SetWindowsHookExW(WH_CBT, CatchBox, nullptr, GetCurrentThreadId());
    watchdog_ = SetTimer(nullptr, 0, 1000, Watchdog);
    form_ = std::make_unique<TForm1>(
        GetModuleHandleW(nullptr),
        [this] {
          ++separatorReads_;
          return separator_;
        },
        density_);
    boxes.form = form_->Handle();
    form_->Show(SW_SHOWNORMAL);
    SetForegroundWindow(form_->Handle());
    Pump();
  }

  void TearDown() override {
    form_.reset();
    Pump();
    KillTimer(nullptr, watchdog_);
    UnhookWindowsHookEx(boxes.hook);
  }

  HWND C(L::Control control) const { return form_->Control(control); }

  // Runs the message loop as the program does until it has been idle for a
  // moment, so that posted messages and pending X events have arrived.
  void Pump(DWORD quietMs = 30) {
    PumpMessages(
        [this](MSG& message) { return form_ && form_->Handle() != nullptr && form_->TranslateDialogKey(message); },
        quietMs);
  }

  // A key pressed and released on the focused control, with modifiers held.
  void Press(WORD key, bool shift = false, bool control = false, bool alt = false) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = control ? 0x80 : 0;
    state[VK_MENU] = alt ? 0x80 : 0;
    SetKeyboardState(state);
    HWND target = GetFocus() != nullptr ? GetFocus() : form_->Handle();
    const LPARAM context = alt ? (1 << 29) : 0;
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | context);
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, key, 1 | context | (1u << 30) | (1u << 31));
    Pump();
    state[VK_SHIFT] = state[VK_CONTROL] = state[VK_MENU] = 0;
    SetKeyboardState(state);
  }

  // Characters as the keyboard layout would deliver them to the focused control.
  void Type(const std::wstring& text, bool alt = false) {
    for (wchar_t c : text) {
      PostMessageW(GetFocus(), alt ? WM_SYSCHAR : WM_CHAR, c, 1 | (alt ? (1 << 29) : 0));
    }
    Pump();
  }

  // The focused control; the combo box's own text field counts as the combo box.
  HWND Focused() const {
    HWND focus = GetFocus();
    if (focus != nullptr && GetParent(focus) == C(L::kComboBox1)) return C(L::kComboBox1);
    return focus;
  }

  std::pair<int, int> Selection(HWND edit) const {
    DWORD from = 0, to = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {static_cast<int>(from), static_cast<int>(to)};
  }

  void SetText(L::Control control, const std::wstring& text) { SetWindowTextW(C(control), text.c_str()); }

  char32_t separator_ = U',';
  int separatorReads_ = 0;
  DensityFunctions density_ = SystemDensityFunctions();
  std::unique_ptr<TForm1> form_;
  UINT_PTR watchdog_ = 0;
};

TEST_F(Win32Window, StartsAsLaidOut) {
  HWND form = form_->Handle();
  EXPECT_EQ(ClassOf(form), L"TForm1");
  EXPECT_EQ(Text(form), L"Расчёт температуры");
  const auto style = static_cast<DWORD>(GetWindowLongW(form, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongW(form, GWL_EXSTYLE));
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(exStyle & WS_EX_CONTEXTHELP);
  EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);

  // The system menu offers Move and Close only.
  HMENU menu = GetSystemMenu(form, FALSE);
  std::vector<UINT> commands;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT id = GetMenuItemID(menu, i);
    // Wine adds an item of its own (SC_SCREENSAVE + 1, "About Wine").
    if (id != 0 && id != static_cast<UINT>(-1) && id != SC_SCREENSAVE + 1) commands.push_back(id);
  }
  EXPECT_EQ(commands, (std::vector<UINT>{SC_MOVE, SC_CLOSE}));

  RECT frame;
  GetWindowRect(form, &frame);
  EXPECT_EQ(frame.left, 235);
  EXPECT_EQ(frame.top, 111);

  EXPECT_EQ(Text(C(L::kLabel1)), L"Выбор градуировки:");
  EXPECT_EQ(Text(C(L::kLabel2)), L"R, Ом");
  EXPECT_EQ(Text(C(L::kLabel3)), L"T, \u00B0C");
  EXPECT_EQ(Text(C(L::kEdit1)), L"50,0");
  EXPECT_EQ(Text(C(L::kEdit2)), L"");
  EXPECT_TRUE(GetWindowLongW(C(L::kEdit2), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(Text(C(L::kComboBox1)), L"Pt100");
  std::vector<std::wstring> items;
  for (int i = 0; i < SendMessageW(C(L::kComboBox1), CB_GETCOUNT, 0, 0); ++i) {
    wchar_t item[32] = {};
    SendMessageW(C(L::kComboBox1), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
    items.push_back(item);
  }
  EXPECT_EQ(items, (std::vector<std::wstring>{L"100M", L"100П", L"50M", L"50П", L"53M", L"Pt100"}));
  HWND comboEdit = GetWindow(C(L::kComboBox1), GW_CHILD);
  EXPECT_EQ(SendMessageW(comboEdit, EM_GETLIMITTEXT, 0, 0), 255);
  EXPECT_EQ(Text(C(L::kRadioButton1)), L"T");
  EXPECT_EQ(SendMessageW(C(L::kRadioButton1), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(C(L::kRadioButton3)));
  EXPECT_EQ(Text(C(L::kButton1)), L"&Вычислить");
  EXPECT_EQ(GetWindowLongW(C(L::kButton1), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(LOWORD(SendMessageW(form, DM_GETDEFID, 0, 0)), TForm1::kFirstControlId + L::kButton1);

  // Every control in bold "MS Sans Serif"; the labels in navy.
  for (HWND control : {C(L::kLabel1), C(L::kEdit1), C(L::kComboBox1), C(L::kRadioButton2), C(L::kButton1)}) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfWeight, FW_BOLD) << Utf8(Text(control));
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, form_->ControlFont());
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  EXPECT_STREQ(face, L"MS Sans Serif") << "the font the system picked";
  SelectObject(dc, old);
  SendMessageW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(C(L::kLabel2)));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 128));
  SetTextColor(dc, RGB(1, 2, 3));
  SendMessageW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(C(L::kEdit2)));
  EXPECT_NE(GetTextColor(dc), RGB(0, 0, 128));
  DeleteDC(dc);

  // Screen readers name each field after the label just before it.
  EXPECT_EQ(GetWindow(C(L::kEdit1), GW_HWNDPREV), C(L::kLabel2));
  EXPECT_EQ(GetWindow(C(L::kEdit2), GW_HWNDPREV), C(L::kLabel3));
  EXPECT_EQ(GetWindow(C(L::kComboBox1), GW_HWNDPREV), C(L::kLabel1));

  // The focus in Edit1 with its whole text selected; the separator read once.
  EXPECT_EQ(Focused(), C(L::kEdit1));
  EXPECT_EQ(Selection(C(L::kEdit1)), std::make_pair(0, 4));
  EXPECT_EQ(separatorReads_, 1);
}

// Whatever the system's own code page, the font the system picks for the
// controls has the Cyrillic glyphs their texts need.
TEST_F(Win32Window, ControlsHaveACyrillicFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(C(L::kLabel1), WM_GETFONT, 0, 0)));
  EXPECT_EQ(GetTextCharset(dc), RUSSIAN_CHARSET);
  SelectObject(dc, old);
  DeleteDC(dc);
}

TEST_F(Win32Window, EnterCalculatesFromEveryControlWithoutModifiers) {
  for (L::Control from : {L::kEdit1, L::kEdit2, L::kComboBox1, L::kRadioButton1, L::kButton1}) {
    SCOPED_TRACE(L::kControls[from].name);
    SetText(L::kEdit2, kPrior);
    SetFocus(C(from));
    Pump();
    Press(VK_RETURN, true);
    Press(VK_RETURN, false, true);
    Press(VK_RETURN, false, false, true);
    EXPECT_EQ(Text(C(L::kEdit2)), kPrior) << "Enter with Shift, Ctrl or Alt calculates nothing";
    Press(VK_RETURN);
    EXPECT_EQ(Text(C(L::kEdit2)), L"-124,9635");
  }
  EXPECT_EQ(Text(C(L::kEdit1)), L"50,0");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Win32Window, EnterOnTheDroppedListOnlyClosesIt) {
  SetFocus(C(L::kComboBox1));
  SendMessageW(C(L::kComboBox1), CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  ASSERT_TRUE(SendMessageW(C(L::kComboBox1), CB_GETDROPPEDSTATE, 0, 0));
  Press(VK_RETURN);
  EXPECT_FALSE(SendMessageW(C(L::kComboBox1), CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Text(C(L::kEdit2)), L"");
  Press(VK_RETURN);
  EXPECT_EQ(Text(C(L::kEdit2)), L"-124,9635");
}

TEST_F(Win32Window, AcceleratorPressesButton1) {
  Type(L"в", true);  // Alt+В from Edit1
  EXPECT_EQ(Text(C(L::kEdit2)), L"-124,9635");

  SetText(L::kEdit2, kPrior);
  SetFocus(C(L::kEdit1));
  Pump();
  Type(L"в");  // typed into the edit
  EXPECT_EQ(Text(C(L::kEdit1)), L"в");
  EXPECT_EQ(Text(C(L::kEdit2)), kPrior);

  SetText(L::kEdit1, L"50,0");
  SetFocus(C(L::kRadioButton1));
  Pump();
  Type(L"В");  // alone on a radio button
  EXPECT_EQ(Text(C(L::kEdit2)), L"-124,9635");
}

TEST_F(Win32Window, EscapeDoesNothingAndTheCloseBoxCloses) {
  Press(VK_ESCAPE);
  SetFocus(C(L::kButton1));
  Press(VK_ESCAPE);
  EXPECT_TRUE(IsWindow(form_->Handle()));
  EXPECT_TRUE(IsWindowVisible(form_->Handle()));
  EXPECT_TRUE(boxes.shown.empty());

  HWND form = form_->Handle();
  PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_FALSE(IsWindow(form));
}

TEST_F(Win32Window, AltF4Closes) {
  HWND form = form_->Handle();
  Press(VK_F4, false, false, true);
  EXPECT_FALSE(IsWindow(form));
}

TEST_F(Win32Window, ModeSwitchByClickAndByArrows) {
  SetText(L::kEdit2, kPrior);
  SendMessageW(C(L::kRadioButton2), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(Text(form_->Handle()), L"Расчёт сопротивления");
  EXPECT_EQ(Text(C(L::kLabel2)), L"T, \u00B0\u0421");
  EXPECT_EQ(Text(C(L::kLabel3)), L"R, Ом");
  EXPECT_EQ(Text(C(L::kEdit2)), L"");
  EXPECT_EQ(Text(C(L::kEdit1)), L"50,0");
  EXPECT_EQ(Focused(), C(L::kEdit1));
  EXPECT_EQ(Selection(C(L::kEdit1)), std::make_pair(0, 4));
  Press(VK_RETURN);
  EXPECT_EQ(Text(C(L::kEdit2)), L"119,4000");

  // A click on the checked button runs nothing.
  SendMessageW(C(L::kRadioButton2), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(Text(C(L::kEdit2)), L"119,4000");

  // Up from RadioButton2 checks RadioButton1, switches back and ends in Edit1;
  // Down skips the disabled RadioButton3.
  SetFocus(C(L::kRadioButton2));
  Pump();
  Press(VK_UP);
  EXPECT_EQ(SendMessageW(C(L::kRadioButton1), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(Text(form_->Handle()), L"Расчёт температуры");
  EXPECT_EQ(Text(C(L::kLabel3)), L"T, \u00B0\u0421");
  EXPECT_EQ(Focused(), C(L::kEdit1));
  SetFocus(C(L::kRadioButton1));
  Pump();
  Press(VK_DOWN);
  Press(VK_DOWN);
  SetFocus(C(L::kRadioButton2));
  Press(VK_DOWN);
  EXPECT_NE(SendMessageW(C(L::kRadioButton3), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_NE(GetFocus(), C(L::kRadioButton3));
}

TEST_F(Win32Window, TabVisitsTheTabStopsAndSelectsTheEdits) {
  auto visit = [this] {
    std::vector<HWND> order{Focused()};
    for (int i = 0; i < 5; ++i) {
      Press(VK_TAB);
      order.push_back(Focused());
    }
    return order;
  };
  SetText(L::kEdit2, L"-124,9635");
  EXPECT_EQ(visit(), (std::vector<HWND>{C(L::kEdit1), C(L::kEdit2), C(L::kComboBox1), C(L::kRadioButton1),
                                        C(L::kButton1), C(L::kEdit1)}));
  Press(VK_TAB);
  EXPECT_EQ(Selection(C(L::kEdit2)), std::make_pair(0, 9)) << "Tab selects the whole text";
  Press(VK_TAB, true);
  EXPECT_EQ(Focused(), C(L::kEdit1));
  EXPECT_EQ(Selection(C(L::kEdit1)), std::make_pair(0, 4));

  SendMessageW(C(L::kRadioButton2), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(visit(), (std::vector<HWND>{C(L::kEdit1), C(L::kEdit2), C(L::kComboBox1), C(L::kRadioButton2),
                                        C(L::kButton1), C(L::kEdit1)}));
}

TEST_F(Win32Window, PickFromTheListMovesTheFocusWithoutCalculating) {
  SetFocus(C(L::kComboBox1));
  Pump();
  Type(L"x");  // typing moves nothing
  EXPECT_EQ(Focused(), C(L::kComboBox1));
  SendMessageW(C(L::kComboBox1), CB_SETCURSEL, L::kComboBoxInitialItem, 0);
  Press(VK_UP);
  EXPECT_EQ(Text(C(L::kComboBox1)), L"53M");
  EXPECT_EQ(Focused(), C(L::kEdit1));
  EXPECT_EQ(Selection(C(L::kEdit1)), std::make_pair(0, 4));
  EXPECT_EQ(Text(C(L::kEdit2)), L"");
  EXPECT_TRUE(boxes.shown.empty());

  // The list is tall enough for all six names.
  SendMessageW(C(L::kComboBox1), CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(C(L::kComboBox1), &info));
  RECT list;
  GetClientRect(info.hwndList, &list);
  const auto row = static_cast<int>(SendMessageW(C(L::kComboBox1), CB_GETITEMHEIGHT, 0, 0));
  EXPECT_GE(list.bottom - list.top, 6 * row);
  SendMessageW(C(L::kComboBox1), CB_SHOWDROPDOWN, FALSE, 0);
  Pump();
}

// Another window activated, then this one again: the focus comes back to the
// control that had it, not to Edit1.
TEST_F(Win32Window, FocusReturnsToItsControlAfterAnotherWindowWasActive) {
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  for (const L::Control control : {L::kButton1, L::kEdit2, L::kComboBox1}) {
    SCOPED_TRACE(L::kControls[control].name);
    SetFocus(C(control));
    Pump();
    ASSERT_EQ(Focused(), C(control));
    SetForegroundWindow(other);
    SetActiveWindow(other);
    Pump();
    ASSERT_EQ(GetActiveWindow(), other);
    SetForegroundWindow(form_->Handle());
    SetActiveWindow(form_->Handle());
    Pump();
    ASSERT_EQ(GetActiveWindow(), form_->Handle());
    EXPECT_EQ(Focused(), C(control));
  }
  DestroyWindow(other);
  Pump();
}

struct BoxCase {
  const wchar_t* input;
  const wchar_t* calibration;
  bool resistanceMode;
  std::vector<std::string> texts;
  std::wstring edit2;
};

class Win32WindowBoxes : public Win32Window, public ::testing::WithParamInterface<CloseWith> {};

TEST_P(Win32WindowBoxes, EveryBoxHasItsCaptionAndClosesItsWay) {
  boxes.closeWith = GetParam();
  const BoxCase cases[] = {
      {L"50.0", L"Pt100", false, {kInput}, kPrior},
      {L"", L"Pt100", false, {kInput}, kPrior},
      {L"1E39", L"Pt100", false, {kInput}, kPrior},
      {L",", L"Pt100", false, {kPt100Ohms}, L"0,0000"},
      {L"50,0", L"Pt 100", true, {kUnknownLf, kUnknownLf}, L"0,0000"},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(Utf8(c.input));
    boxes.shown.clear();
    SendMessageW(C(c.resistanceMode ? L::kRadioButton2 : L::kRadioButton1), BM_CLICK, 0, 0);
    Pump();
    SetText(L::kEdit1, c.input);
    SetText(L::kComboBox1, c.calibration);
    SetText(L::kEdit2, kPrior);
    SetFocus(C(L::kEdit1));
    Press(VK_RETURN);
    EXPECT_EQ(Texts(boxes.shown), c.texts);
    for (const Box& box : boxes.shown) {
      EXPECT_EQ(box.caption, "Ohmvist");
      EXPECT_FALSE(box.icon);
      EXPECT_EQ(box.buttons, 1);
      EXPECT_TRUE(box.windowDisabled);
    }
    EXPECT_EQ(Text(C(L::kEdit2)), c.edit2);
    EXPECT_TRUE(IsWindowEnabled(form_->Handle()));
  }
  // The window has the keyboard back: the next Enter calculates.
  SetText(L::kEdit1, L"50,0");
  SetText(L::kComboBox1, L"Pt100");
  boxes.shown.clear();
  Press(VK_RETURN);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Text(C(L::kEdit2)), L"119,4000");
}

INSTANTIATE_TEST_SUITE_P(CloseWith, Win32WindowBoxes,
                         ::testing::Values(CloseWith::kEnter, CloseWith::kEscape, CloseWith::kCloseBox));

TEST_F(Win32Window, AboutOnlyOnTheWindowSurface) {
  auto doubleClickAt = [this](POINT at) {
    PostMessageW(form_->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Pump();
  };
  RECT client;
  GetClientRect(form_->Handle(), &client);
  doubleClickAt({client.right - 2, client.bottom - 2});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Information");
  EXPECT_EQ(boxes.shown[0].text, kAboutText);
  EXPECT_TRUE(boxes.shown[0].icon);
  EXPECT_EQ(boxes.shown[0].buttons, 1);

  // A disabled control is no part of the surface.
  RECT radio;
  GetWindowRect(C(L::kRadioButton3), &radio);
  POINT centre{(radio.left + radio.right) / 2, (radio.top + radio.bottom) / 2};
  ScreenToClient(form_->Handle(), &centre);
  doubleClickAt(centre);
  EXPECT_EQ(boxes.shown.size(), 1u);

  // A label takes its own clicks, so none reaches the window.
  RECT label;
  GetWindowRect(C(L::kLabel1), &label);
  EXPECT_NE(SendMessageW(C(L::kLabel1), WM_NCHITTEST, 0, MAKELPARAM(label.left + 2, label.top + 2)), HTTRANSPARENT);
}

TEST_F(Win32Window, SeparatorIsReadAgainWhenTheRegionalSettingsChange) {
  separator_ = U'.';
  SendMessageW(form_->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Windows"));
  EXPECT_EQ(form_->DecimalSeparator(), U',') << "only an announcement of \"intl\" counts";
  SendMessageW(form_->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  EXPECT_EQ(form_->DecimalSeparator(), U'.');
  EXPECT_EQ(separatorReads_, 2);
  Press(VK_RETURN);
  EXPECT_EQ(Texts(boxes.shown), std::vector<std::string>{kInput}) << "50,0 is no number with a full stop";
  SetText(L::kEdit1, L"50.0");
  Press(VK_RETURN);
  EXPECT_EQ(Text(C(L::kEdit2)), L"-124.9635");
}

TEST(Win32Separator, UserSettingOrFullStop) {
  // Wine takes the regional settings from LANG; the runs set it.
  const char* expected = std::getenv("OHMVIST_EXPECT_SEPARATOR");
  if (expected == nullptr) GTEST_SKIP() << "OHMVIST_EXPECT_SEPARATOR not set";
  EXPECT_EQ(UserDecimalSeparator(), static_cast<char32_t>(expected[0]));
}

// The density rule at the density Wine was started with (LogPixels): the
// measured text height decides every size, and every text fits its control.
TEST_F(Win32Window, FollowsTheDensityOfItsMonitor) {
  const char* expected = std::getenv("OHMVIST_EXPECT_DPI");
  ASSERT_NE(SystemDensityFunctions().dpiForWindow, nullptr) << "Wine has GetDpiForWindow";
  const unsigned dpi = SystemDensityFunctions().dpiForWindow(form_->Handle());
  if (expected != nullptr) {
    EXPECT_EQ(dpi, static_cast<unsigned>(std::atoi(expected)));
  }
  EXPECT_EQ(form_->Density(), dpi);
  if (dpi == L::kDesignDpi) {
    EXPECT_EQ(form_->TextHeight(), L::kDesignTextHeight) << "the layout's own font and density";
  }

  auto check = [this](const char* when) {
    SCOPED_TRACE(when);
    const double factor = L::Factor(form_->TextHeight());
    RECT client;
    GetClientRect(form_->Handle(), &client);
    EXPECT_EQ(client.right, L::Scaled(L::kClientWidth, factor));
    EXPECT_EQ(client.bottom, L::Scaled(L::kClientHeight, factor));
    std::printf("%s at %u dpi: text height %d, client area %ld x %ld\n", when, form_->Density(),
                form_->TextHeight(), client.right, client.bottom);
    RECT button;
    GetWindowRect(C(L::kButton1), &button);
    MapWindowPoints(nullptr, form_->Handle(), reinterpret_cast<POINT*>(&button), 2);
    const L::Place place = L::Scaled(L::kControls[L::kButton1].place, factor);
    EXPECT_EQ(button.left, place.left);
    EXPECT_EQ(button.bottom - button.top, place.height);

    HDC dc = GetDC(form_->Handle());
    HGDIOBJ old = SelectObject(dc, form_->ControlFont());
    for (L::Control label : {L::kLabel1, L::kLabel2, L::kLabel3}) {
      const std::wstring text = Text(C(label));
      SIZE size;
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
      RECT r;
      GetWindowRect(C(label), &r);
      EXPECT_GE(r.right - r.left, size.cx) << Utf8(text);
    }
    RECT label1, combo, label2, edit1;
    GetWindowRect(C(L::kLabel1), &label1);
    GetWindowRect(C(L::kComboBox1), &combo);
    GetWindowRect(C(L::kLabel2), &label2);
    GetWindowRect(C(L::kEdit1), &edit1);
    EXPECT_LT(label1.right, combo.left);
    EXPECT_LT(label2.right, edit1.left);
    const std::wstring result = L"-124,9635";
    SIZE size;
    GetTextExtentPoint32W(dc, result.c_str(), static_cast<int>(result.size()), &size);
    EXPECT_GE(edit1.right - edit1.left, size.cx + 6);
    EXPECT_GE(edit1.bottom - edit1.top, size.cy + 4);
    SelectObject(dc, old);
    ReleaseDC(form_->Handle(), dc);
  };
  check("at start");
  // Moved to a monitor of twice the density.
  RECT suggested{300, 200, 0, 0};
  SendMessageW(form_->Handle(), WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(form_->Density(), 2 * dpi);
  EXPECT_GT(form_->TextHeight(), L::kDesignTextHeight * dpi / 120);
  check("on a denser monitor");
  RECT frame;
  GetWindowRect(form_->Handle(), &frame);
  EXPECT_EQ(frame.left, 300);
  EXPECT_EQ(frame.top, 200);
}

// The window laid out at `dpi`: its font as measured there, its client area
// scaled by that font.
void ExpectLaidOutAt(const TForm1& form, unsigned dpi) {
  EXPECT_EQ(form.Density(), dpi);
  HFONT font = CreateFontW(-static_cast<int>(std::lround(L::WindowFontPixels(dpi))), 0, 0, 0, FW_NORMAL, FALSE,
                           FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
  HDC dc = GetDC(form.Handle());
  HGDIOBJ old = SelectObject(dc, font);
  SIZE digit{};
  GetTextExtentPoint32W(dc, L"0", 1, &digit);
  SelectObject(dc, old);
  ReleaseDC(form.Handle(), dc);
  DeleteObject(font);
  EXPECT_EQ(form.TextHeight(), digit.cy) << "the window font measured at " << dpi << " dpi";
  const double factor = L::Factor(form.TextHeight());
  RECT client;
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, L::Scaled(L::kClientWidth, factor));
  EXPECT_EQ(client.bottom, L::Scaled(L::kClientHeight, factor));
}

// The density the session was started with (LogPixels).
unsigned SessionDensity() {
  HDC screen = GetDC(nullptr);
  const auto session = static_cast<unsigned>(GetDeviceCaps(screen, LOGPIXELSX));
  ReleaseDC(nullptr, screen);
  return session;
}

// Stand-ins for the lookups Windows 8.1 and 10 add: answers, an answer of 0
// (which the functions give for a window or monitor they cannot place) and a
// failure.
UINT WINAPI WindowAt144(HWND) { return 144; }
UINT WINAPI WindowAt0(HWND) { return 0; }
HRESULT WINAPI MonitorAt(HMONITOR monitor, int type, UINT* x, UINT* y, UINT dpi) {
  EXPECT_NE(monitor, nullptr);
  EXPECT_EQ(type, 0) << "the effective density";
  *x = *y = dpi;
  return S_OK;
}
HRESULT WINAPI MonitorAt168(HMONITOR monitor, int type, UINT* x, UINT* y) { return MonitorAt(monitor, type, x, y, 168); }
HRESULT WINAPI MonitorAt0(HMONITOR monitor, int type, UINT* x, UINT* y) { return MonitorAt(monitor, type, x, y, 0); }
HRESULT WINAPI MonitorFails(HMONITOR, int, UINT* x, UINT* y) {
  *x = *y = 0;
  return E_INVALIDARG;
}

// Windows 7 and 8 have neither GetDpiForWindow nor GetDpiForMonitor, and
// Windows 8.1 only the second; either may answer 0 or fail. The window takes
// the first density that one of them gives, else the session's, lays itself
// out at it and calculates.
struct DensitySources {
  const char* why;
  DensityFunctions functions;
  unsigned dpi;  // 0 for the session's
};
const DensitySources kDensitySources[] = {
    {"Windows 7 and 8: the session's", {nullptr, nullptr}, 0},
    {"Windows 8.1: the monitor's", {nullptr, MonitorAt168}, 168},
    {"Windows 10: the window's before the monitor's", {WindowAt144, MonitorAt168}, 144},
    {"the window's answers 0: the monitor's", {WindowAt0, MonitorAt168}, 168},
    {"the window's and the monitor's answer 0: the session's", {WindowAt0, MonitorAt0}, 0},
    {"the monitor's answers 0: the session's", {nullptr, MonitorAt0}, 0},
    {"the monitor's fails: the session's", {WindowAt0, MonitorFails}, 0},
};

void PrintTo(const DensitySources& sources, std::ostream* out) { *out << sources.why; }

class Win32WindowDensitySources : public Win32Window, public ::testing::WithParamInterface<DensitySources> {
 protected:
  Win32WindowDensitySources() { density_ = GetParam().functions; }
};

TEST_P(Win32WindowDensitySources, TakesTheFirstDensityGivenAndCalculates) {
  SCOPED_TRACE(GetParam().why);
  const unsigned session = SessionDensity();
  if (const char* expected = std::getenv("OHMVIST_EXPECT_DPI")) {
    EXPECT_EQ(session, static_cast<unsigned>(std::atoi(expected)));
  }
  ExpectLaidOutAt(*form_, GetParam().dpi != 0 ? GetParam().dpi : session);
  Press(VK_RETURN);
  EXPECT_EQ(Text(C(L::kEdit2)), L"-124,9635");
  EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, Win32WindowDensitySources, ::testing::ValuesIn(kDensitySources));

// Both programs carry the icon and a version record of the project's version;
// the converter's has its own description, the window's none.
TEST(Win32Program, VersionRecordAndIcon) {
  struct Row {
    const wchar_t* exe;
    const wchar_t* description;
  };
  for (const Row& row : {Row{L"" OHMVIST_EXE, L""},
                         Row{L"" OHMVIST_CONVERT_EXE, L"Ohmvist: пересчёт показаний термометров сопротивления"}}) {
    SCOPED_TRACE(Utf8(row.exe));
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(row.exe, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(row.exe, 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_TRUE(fixed->dwFileFlags & VS_FF_PRERELEASE);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    DWORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    EXPECT_EQ(*translation, MAKELONG(0x0419, 1251));
    auto field = [&data](const wchar_t* name) {
      wchar_t* text = nullptr;
      UINT chars = 0;
      const std::wstring path = std::wstring(L"\\StringFileInfo\\041904E3\\") + name;
      if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &chars)) return std::wstring(L"?");
      return std::wstring(text);
    };
    EXPECT_EQ(field(L"FileVersion"), L"1.0.0.0");
    EXPECT_EQ(field(L"ProductVersion"), L"1.0.0.0");
    EXPECT_EQ(field(L"FileDescription"), row.description);
    EXPECT_EQ(field(L"CompanyName"), L"");

    HMODULE module = LoadLibraryExW(row.exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    for (int size_ : {16, 32, 48, 256}) {
      HICON icon = static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, size_, size_, 0));
      ASSERT_NE(icon, nullptr) << size_;
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP bitmap{};
      GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
      EXPECT_EQ(bitmap.bmWidth, size_);
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      DestroyIcon(icon);
    }
    FreeLibrary(module);
  }
}

// The window's manifest: visual styles, the density per monitor, and every
// Windows from 7 to 11.
TEST(Win32Program, Manifest) {
  HMODULE module = LoadLibraryExW(L"" OHMVIST_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(manifest, nullptr);
  const std::string xml(static_cast<const char*>(LockResource(LoadResource(module, manifest))),
                        SizeofResource(module, manifest));
  EXPECT_NE(xml.find("PerMonitorV2"), std::string::npos);
  EXPECT_NE(xml.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  // Windows 7, 8, 8.1, and 10 and 11.
  for (const char* system : {"35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
                             "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {
    EXPECT_NE(xml.find(std::string("<supportedOS Id=\"{") + system + "}\"/>"), std::string::npos) << system;
  }
  FreeLibrary(module);
}

// The program itself, started as the system starts it, in the show state the
// system hands over, and closed by its close box.
TEST(Win32Program, StartsInTheShowStateHandedOver) {
  struct Row {
    WORD show;
    bool minimised, maximised;
  };
  for (const Row& row : {Row{SW_SHOWNORMAL, false, false}, Row{SW_SHOWMINNOACTIVE, true, false},
                         Row{SW_SHOWMAXIMIZED, false, true}}) {
    SCOPED_TRACE(row.show);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = row.show;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" OHMVIST_EXE "\"";
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    WaitForInputIdle(process.hProcess, 10000);
    HWND window = nullptr;
    for (int i = 0; i < 200 && window == nullptr; ++i) {
      window = FindWindowW(L"TForm1", L"Расчёт температуры");
      if (window == nullptr) Sleep(25);
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(IsIconic(window) != FALSE, row.minimised);
    EXPECT_EQ(IsZoomed(window) != FALSE, row.maximised);
    if (row.minimised) {
      ShowWindow(window, SW_RESTORE);  // as a click on its task-bar button does
      EXPECT_FALSE(IsIconic(window));
      EXPECT_TRUE(IsWindowVisible(window));
    }
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

}  // namespace
}  // namespace ohmvist::win32

int main(int argc, char** argv) {
  // A crash ends the run with a failure instead of waiting for a click.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
