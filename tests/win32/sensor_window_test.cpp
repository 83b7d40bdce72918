// The Windows sensor, fit and check windows, opened in this process and driven as a
// user would: keys through the message loop and the dialog manager, clicks
// as the buttons' own BM_CLICK. Boxes are recorded through the window's
// services (the real boxes are the calculator window's, tested beside it).
// The state is read back through the API.
//
// Runs under Wine on a private X server (tests/win32/wine-window-run).
#include "ui/win32/sensor_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/win32/Unit1.h"
#include "ui/win32/check_window.h"
#include "tests/win32/message_pump.h"

namespace ohmvist::win32 {
namespace {

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The name a screen reader gives a control: the static just before it.
std::wstring NameOf(HWND control) {
  HWND before = GetWindow(control, GW_HWNDPREV);
  wchar_t name[32] = {};
  GetClassNameW(before, name, 32);
  return std::wstring(name) == L"Static" ? TextOf(before) : L"";
}

class Win32SensorWindow : public ::testing::Test {
 protected:
  void SetUp() override { Open(SystemDensityFunctions()); }
  void TearDown() override {
    window_.reset();
    Pump();
  }

  void Open(const DensityFunctions& density) {
    SensorWindowServices services;
    services.language = Language::kRussian;
    services.readSeparator = [this] { return separator_; };
    services.density = density;
    Open(std::move(services));
  }

  // With these services, boxes and descriptions recorded.
  void Open(SensorWindowServices services) {
    window_.reset();
    services.NotifyUser = [this](std::string_view text) { boxes_.emplace_back(text); };
    services.describe = [this](HWND window, const std::wstring& text) { described_.emplace_back(window, text); };
    window_ = std::make_unique<SensorWindow>(GetModuleHandleW(nullptr), services);
    window_->Show(SW_SHOWNORMAL);
    SetForegroundWindow(window_->Handle());
    Pump();
  }

  HWND C(int id) const { return window_->Control(id); }
  HWND F(int id) const { return window_->Fit() != nullptr ? window_->Fit()->Control(id) : nullptr; }
  HWND K(int id) const { return window_->Check() != nullptr ? window_->Check()->Control(id) : nullptr; }

  // The message loop as the program runs it, until idle for a moment.
  void Pump(DWORD quietMs = 30) {
    PumpMessages(
        [this](MSG& message) {
          return window_ && ((window_->Fit() != nullptr && window_->Fit()->TranslateDialogKey(message)) ||
                             (window_->Check() != nullptr && window_->Check()->TranslateDialogKey(message)) ||
                             window_->TranslateDialogKey(message));
        },
        quietMs);
  }

  void Press(WORD key) {
    HWND target = GetFocus();
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
    Pump();
  }

  void Type(HWND field, const std::wstring& text) {
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    for (const wchar_t c : text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
    Pump();
  }

  void Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
    Pump();
  }

  // The focused control; the combo box's own text field counts as the combo box.
  HWND Focused() const {
    HWND focus = GetFocus();
    if (focus != nullptr && GetParent(focus) == C(SensorWindow::kSensor)) return C(SensorWindow::kSensor);
    return focus;
  }

  // Opens the fit window and fits these points.
  void Fit(const std::wstring& points) {
    if (window_->Fit() == nullptr) Click(C(SensorWindow::kFit));
    ASSERT_NE(window_->Fit(), nullptr);
    SetWindowTextW(F(FitWindow::kPoints), points.c_str());
    Click(F(FitWindow::kFit));
  }

  // The regional settings changed, as Windows tells every top-level window.
  void SettingsChanged() {
    for (HWND window : {window_->Handle(), window_->Fit() != nullptr ? window_->Fit()->Handle() : nullptr,
                        window_->Check() != nullptr ? window_->Check()->Handle() : nullptr}) {
      if (window != nullptr) SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    }
    Pump();
  }

  char32_t separator_ = U',';
  std::vector<std::string> boxes_;
  std::vector<std::pair<HWND, std::wstring>> described_;
  std::unique_ptr<SensorWindow> window_;
};

// The points of the standard's Pt100 curve, written with `separator`.
std::wstring StandardPoints(wchar_t separator, const wchar_t* lineEnd = L"\r\n") {
  std::wstring points;
  for (const wchar_t* point : {L"-200;18.52008", L"-100;60.25584", L"0;100", L"100;138.5055", L"850;390.481125"}) {
    std::wstring line = point;
    for (wchar_t& c : line) {
      if (c == L'.') c = separator;
    }
    points += line + lineEnd;
  }
  return points;
}

// Every control lies inside the window, named by the static before it, with
// nothing overlapping another, at the density the run sets.
void ExpectLaidOut(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  std::vector<RECT> seen;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, client.right);
    EXPECT_LE(r.bottom, client.bottom);
    for (const RECT& other : seen) {
      RECT common;
      EXPECT_FALSE(IntersectRect(&common, &r, &other) && (common.bottom - common.top) > 1)
          << "controls overlap at " << r.left << "," << r.top << " " << r.right << "," << r.bottom << " and "
          << other.left << "," << other.top << " " << other.right << "," << other.bottom;
    }
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    // A dropped-down list's height counts only as far as its field.
    if (std::wstring(name) == L"ComboBox") {
      r.bottom = r.top + static_cast<LONG>(SendMessageW(child, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
    }
    seen.push_back(r);
  }
}

// Every header and cell of a list view shows whole: each column as wide as
// its texts with a margin of at least 6 pixels each side, and no column
// pushed out of the list.
void ExpectColumnsWhole(HWND table, int columns) {
  RECT client;
  GetClientRect(table, &client);
  auto width = [table](const std::wstring& text) {
    return static_cast<int>(SendMessageW(table, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
  };
  const auto rows = static_cast<int>(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
  int right = 0;
  for (int column = 0; column < columns; ++column) {
    wchar_t header[64] = {};
    LVCOLUMNW about{};
    about.mask = LVCF_TEXT | LVCF_WIDTH;
    about.pszText = header;
    about.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(table, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&about)));
    EXPECT_GE(about.cx, width(header) + 12) << "header " << column;
    for (int row = 0; row < rows; ++row) {
      wchar_t cell[64] = {};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = cell;
      item.cchTextMax = 64;
      SendMessageW(table, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      EXPECT_GE(about.cx, width(cell) + 12) << "row " << row << " column " << column;
    }
    right += about.cx;
  }
  EXPECT_LE(right, client.right) << "the columns reach past the list";
}

// A list view's rows as --check and --fit print them, cells tab-separated.
std::vector<std::wstring> RowsOf(HWND table, int columns) {
  std::vector<std::wstring> rows;
  const auto count = static_cast<int>(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::wstring line;
    for (int column = 0; column < columns; ++column) {
      wchar_t cell[64] = {};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = cell;
      item.cchTextMax = 64;
      SendMessageW(table, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      line += (column == 0 ? L"" : L"\t") + std::wstring(cell);
    }
    rows.push_back(line);
  }
  return rows;
}

TEST_F(Win32SensorWindow, StartsNamedAndLaidOut) {
  EXPECT_EQ(TextOf(window_->Handle()), L"Любой датчик");
  EXPECT_EQ(NameOf(C(SensorWindow::kSensor)), L"Датчик");
  EXPECT_EQ(NameOf(C(SensorWindow::kR0)), L"R0, Ом");
  EXPECT_EQ(NameOf(C(SensorWindow::kC)), L"C");
  EXPECT_EQ(NameOf(C(SensorWindow::kLeads)), L"Линия, Ом");
  EXPECT_EQ(GetNextDlgTabItem(window_->Handle(), C(SensorWindow::kC), FALSE), C(SensorWindow::kLeads));
  EXPECT_EQ(GetNextDlgTabItem(window_->Handle(), C(SensorWindow::kFit), FALSE), C(SensorWindow::kCheck));
  EXPECT_EQ(TextOf(C(SensorWindow::kCheck)), L"Проверка по классу…");
  EXPECT_EQ(NameOf(C(SensorWindow::kValue)), L"R, Ом");
  EXPECT_EQ(NameOf(C(SensorWindow::kResult)), L"T, °C");
  EXPECT_EQ(TextOf(C(SensorWindow::kSensor)), L"Pt100");
  EXPECT_EQ(TextOf(C(SensorWindow::kA)), L"3,9083e-3");
  EXPECT_EQ(TextOf(C(SensorWindow::kRange)), L"от -200 до 850 °С, от 18,52008 до 390,481125 Ом");
  EXPECT_TRUE(GetWindowLongW(C(SensorWindow::kR0), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(Focused(), C(SensorWindow::kValue));
  EXPECT_EQ(LOWORD(SendMessageW(window_->Handle(), DM_GETDEFID, 0, 0)), SensorWindow::kCalculate);
  ExpectLaidOut(window_->Handle());
}

TEST_F(Win32SensorWindow, EnterCalculatesAndARefusalFocusesItsField) {
  SetWindowTextW(C(SensorWindow::kSensor), L"Pt1000");
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(SensorWindow::kSensor, CBN_EDITCHANGE),
               reinterpret_cast<LPARAM>(C(SensorWindow::kSensor)));
  Type(C(SensorWindow::kValue), L"1385,055");
  Press(VK_RETURN);
  EXPECT_EQ(TextOf(C(SensorWindow::kResult)), L"100,0000");
  EXPECT_TRUE(boxes_.empty());

  Type(C(SensorWindow::kSensor), L"Pt 100");
  EXPECT_EQ(TextOf(C(SensorWindow::kResult)), L"");
  Press(VK_RETURN);
  ASSERT_EQ(boxes_.size(), 1U);
  EXPECT_EQ(boxes_[0].rfind("неизвестный датчик «Pt 100»", 0), 0U) << boxes_[0];
  EXPECT_EQ(Focused(), C(SensorWindow::kSensor));

  Type(C(SensorWindow::kSensor), L"Pt100");
  Click(C(SensorWindow::kOwnValues));
  EXPECT_FALSE(GetWindowLongW(C(SensorWindow::kB), GWL_STYLE) & ES_READONLY);
  Type(C(SensorWindow::kR0), L"0");
  Click(C(SensorWindow::kCalculate));
  ASSERT_EQ(boxes_.size(), 2U);
  EXPECT_EQ(Focused(), C(SensorWindow::kR0));

  Click(C(SensorWindow::kToResistance));
  EXPECT_EQ(TextOf(window_->ValueLabel()), L"T, °C");
  EXPECT_EQ(TextOf(window_->ResultLabel()), L"R, Ом");
  EXPECT_EQ(Focused(), C(SensorWindow::kValue));
}

TEST_F(Win32SensorWindow, AFitIsShownPlottedAndUsed) {
  Click(C(SensorWindow::kFit));
  ASSERT_NE(window_->Fit(), nullptr);
  HWND fit = window_->Fit()->Handle();
  EXPECT_EQ(TextOf(fit), L"Подбор по точкам");
  EXPECT_EQ(NameOf(F(FitWindow::kPoints)), L"Точки: t, °C и R, Ом");
  ExpectLaidOut(fit);
  SetWindowTextW(F(FitWindow::kPoints), L"-200;18,52008\r\n-100;60,25584\r\n0;100\r\n100;138,5055");
  // Enter in the points makes a new line; it does not fit.
  SetFocus(F(FitWindow::kPoints));
  SendMessageW(F(FitWindow::kPoints), EM_SETSEL, 200, 200);
  Press(VK_RETURN);
  PostMessageW(GetFocus(), WM_CHAR, L'\r', 1);
  Pump();
  for (const wchar_t c : std::wstring(L"850;390,481125")) PostMessageW(GetFocus(), WM_CHAR, c, 1);
  Pump();
  EXPECT_EQ(TextOf(F(FitWindow::kR0)), L"");
  Click(F(FitWindow::kFit));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(TextOf(F(FitWindow::kR0)), L"100,000000000");
  EXPECT_EQ(SendMessageW(F(FitWindow::kTable), LVM_GETITEMCOUNT, 0, 0), 5);
  EXPECT_EQ(NameOf(F(FitWindow::kPlot)), L"График отклонений");
  EXPECT_EQ(TextOf(F(FitWindow::kPlot)).rfind(L"Наибольшее отклонение", 0), 0U);
  EXPECT_EQ(window_->Fit()->Plot().points.size(), 5U);
  Click(F(FitWindow::kUse));
  EXPECT_EQ(window_->Fit(), nullptr);
  EXPECT_EQ(SendMessageW(C(SensorWindow::kOwnValues), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(TextOf(C(SensorWindow::kB)), L"-5,77500000000e-07");
}

TEST_F(Win32SensorWindow, EscapeClosesOnlyTheFitWindow) {
  Click(C(SensorWindow::kFit));
  ASSERT_NE(window_->Fit(), nullptr);
  SetWindowTextW(F(FitWindow::kPoints), L"0 100\r\n100 abc");
  Click(F(FitWindow::kFit));
  EXPECT_EQ(boxes_, std::vector<std::string>{"Строка 2: сопротивление — не число"});
  SetFocus(F(FitWindow::kPoints));
  Press(VK_ESCAPE);
  EXPECT_EQ(window_->Fit(), nullptr);
  SetFocus(C(SensorWindow::kValue));
  Press(VK_ESCAPE);
  EXPECT_TRUE(IsWindow(window_->Handle()));
}

// Windows 7 knows one density for the session.
TEST_F(Win32SensorWindow, OnWindows7TakesTheSessionDensity) {
  Open(DensityFunctions{});
  HDC screen = GetDC(nullptr);
  const auto session = static_cast<unsigned>(GetDeviceCaps(screen, LOGPIXELSX));
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(window_->Density(), session);
  ExpectLaidOut(window_->Handle());
  Type(C(SensorWindow::kValue), L"138,5055");
  Press(VK_RETURN);
  EXPECT_EQ(TextOf(C(SensorWindow::kResult)), L"100,0000");
}

// After a refused value the field's text is selected: typing replaces it.
TEST_F(Win32SensorWindow, ARefusedValueIsSelectedForTheNextOne) {
  Type(C(SensorWindow::kValue), L"0");
  Press(VK_RETURN);
  ASSERT_EQ(boxes_.size(), 1U);
  EXPECT_EQ(Focused(), C(SensorWindow::kValue));
  for (const wchar_t c : std::wstring(L"100")) PostMessageW(GetFocus(), WM_CHAR, c, 1);
  Pump();
  EXPECT_EQ(TextOf(C(SensorWindow::kValue)), L"100");
  Press(VK_RETURN);
  EXPECT_EQ(TextOf(C(SensorWindow::kResult)), L"0,0000");
}

// A file as Windows programs write it, each line ending CRLF.
TEST_F(Win32SensorWindow, AFileWithCrLfLinesFits) {
  Click(C(SensorWindow::kFit));
  ASSERT_NE(window_->Fit(), nullptr);
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"ohmvist-crlf-points.csv";
  {
    std::ofstream file(path.c_str(), std::ios::binary);
    file << "# t;R\r\n-200;18,52008\r\n-100;60,25584\r\n0;100\r\n100;138,5055\r\n850;390,481125\r\n";
  }
  window_->Fit()->LoadFile(path);
  DeleteFileW(path.c_str());
  Pump();
  Click(F(FitWindow::kFit));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(TextOf(F(FitWindow::kR0)), L"100,000000000");
  EXPECT_EQ(SendMessageW(F(FitWindow::kTable), LVM_GETITEMCOUNT, 0, 0), 5);
}

// Every cell and header of the residuals shows whole, with no column cut or
// pushed out of the list, and every point of the plot lies whole inside its
// frame, at the run's density.
TEST_F(Win32SensorWindow, TheResidualsShowWhole) {
  Fit(StandardPoints(L','));
  ASSERT_TRUE(boxes_.empty());
  ExpectColumnsWhole(F(FitWindow::kTable), 4);

  const FitWindow::PlotShape shape = window_->Fit()->Shape();
  ASSERT_EQ(shape.markers.size(), 5U);
  for (const RECT& m : shape.markers) {
    EXPECT_TRUE(m.left > shape.frame.left && m.top > shape.frame.top && m.right < shape.frame.right - 1 &&
                m.bottom < shape.frame.bottom - 1)
        << "a point at " << m.left << "," << m.top << " " << m.right << "," << m.bottom << " crosses the frame "
        << shape.frame.left << "," << shape.frame.top << " " << shape.frame.right << "," << shape.frame.bottom;
  }
  ExpectLaidOut(window_->Fit()->Handle());
}

// The leads field as --leads: each result is what
// `ohmvist-convert -e -c SENSOR -s , [-r] --leads=LEADS VALUE` prints; a leads
// text it refuses is one box with the focus in the field.
TEST_F(Win32SensorWindow, TheLeadsAreTakenAsTheConverterTakesThem) {
  struct Row {
    const wchar_t* sensor;
    bool toResistance;
    const wchar_t* value;
    const wchar_t* leads;
    const wchar_t* result;  // none: refused
  };
  const Row rows[] = {
      {L"Pt100", false, L"139,0055", L"0,5", L"100,0000"},
      {L"Pt100", false, L"100", L"-1,5", L"3,8402"},
      {L"Pt1000", false, L"1387,055", L"2", L"100,0000"},
      {L"Pt100", true, L"100", L"0,12345", L"138,6290"},
      {L"Pt100", true, L"100", L"abc", nullptr},
      {L"Pt100", true, L"100", L"1000,1", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf8(std::wstring(row.sensor) + L" " + row.value + L" leads " + row.leads));
    boxes_.clear();
    SetWindowTextW(C(SensorWindow::kSensor), row.sensor);
    SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(SensorWindow::kSensor, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(C(SensorWindow::kSensor)));
    Click(C(row.toResistance ? SensorWindow::kToResistance : SensorWindow::kToTemperature));
    Type(C(SensorWindow::kValue), row.value);
    Type(C(SensorWindow::kLeads), row.leads);
    Press(VK_RETURN);
    if (row.result != nullptr) {
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(TextOf(C(SensorWindow::kResult)), row.result);
    } else {
      EXPECT_EQ(boxes_.size(), 1U);
      EXPECT_EQ(TextOf(C(SensorWindow::kResult)), L"");
      EXPECT_EQ(Focused(), C(SensorWindow::kLeads));
    }
  }
  // An edit of the leads takes the result away.
  Type(C(SensorWindow::kLeads), L"0");
  Press(VK_RETURN);
  ASSERT_NE(TextOf(C(SensorWindow::kResult)), L"");
  Type(C(SensorWindow::kLeads), L"1");
  EXPECT_EQ(TextOf(C(SensorWindow::kResult)), L"");
}

// The check window through its controls, on the sensor window's sensor and
// leads: each check shows the rows and the summary
// `ohmvist-convert -e -c Pt100 -s , --leads=0,5 --check=POINTS` prints in a
// Russian locale, the summary also as the plot's description; a refusal is
// one box with nothing shown; Escape closes the window alone.
TEST_F(Win32SensorWindow, TheCheckWindowShowsWhatCheckPrints) {
  Type(C(SensorWindow::kLeads), L"0,5");
  Click(C(SensorWindow::kCheck));
  ASSERT_NE(window_->Check(), nullptr);
  HWND check = window_->Check()->Handle();
  EXPECT_EQ(TextOf(check), L"Проверка по классу");
  EXPECT_EQ(NameOf(K(CheckWindow::kPoints)), L"Точки: t, °C и R, Ом");
  EXPECT_EQ(NameOf(K(CheckWindow::kClass)), L"Класс");
  EXPECT_EQ(NameOf(K(CheckWindow::kA)), L"a, °C");
  EXPECT_EQ(NameOf(K(CheckWindow::kB)), L"b");
  EXPECT_EQ(NameOf(K(CheckWindow::kTable)), L"Результаты");
  EXPECT_EQ(NameOf(K(CheckWindow::kPlot)), L"График отклонений");
  EXPECT_EQ(GetWindowLongW(K(CheckWindow::kClass), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
  EXPECT_TRUE(GetWindowLongW(K(CheckWindow::kA), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(LOWORD(SendMessageW(check, DM_GETDEFID, 0, 0)), CheckWindow::kCheck);
  ExpectLaidOut(check);
  SetWindowTextW(K(CheckWindow::kPoints), L"0 100,5\r\n100 139,0055\r\n-50 80,9\r\n300 212,6\r\n");

  // Class A, film, picked with the keys; -50 °C lies outside its range.
  SetFocus(K(CheckWindow::kClass));
  Press(VK_HOME);
  Press(VK_DOWN);
  Click(K(CheckWindow::kFilm));
  Click(K(CheckWindow::kCheck));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(RowsOf(K(CheckWindow::kTable), 6),
            (std::vector<std::wstring>{L"0\t100,5\t0,0000\t0,0000\t0,1500\tв допуске",
                                       L"100\t139,0055\t100,0000\t0,0000\t0,3500\tв допуске",
                                       L"-50\t80,9\t-49,7640\t0,2360\t0,2500\tвне диапазона класса",
                                       L"300\t212,6\t300,1362\t0,1362\t0,7500\tв допуске"}));
  const std::wstring classSummary =
      L"класс A (плёночный): в допуске 3 из 4; наибольшее отклонение 0,2360 °C при -50 °C (допуск ±0,2500 °C)";
  EXPECT_EQ(TextOf(K(CheckWindow::kSummary)), classSummary);
  ASSERT_FALSE(described_.empty());
  EXPECT_EQ(described_.back(), std::make_pair(K(CheckWindow::kPlot), classSummary));
  ExpectColumnsWhole(K(CheckWindow::kTable), 6);
  const CheckWindow::PlotShape shape = window_->Check()->Shape();
  EXPECT_EQ(shape.within.size(), 3U);
  EXPECT_EQ(shape.outside.size(), 1U);
  EXPECT_EQ(shape.upper.size(), shape.lower.size());
  EXPECT_GE(shape.upper.size(), 2U);

  // The own tolerance, typed; Enter in b checks.
  SetFocus(K(CheckWindow::kClass));
  Press(VK_END);
  EXPECT_FALSE(GetWindowLongW(K(CheckWindow::kA), GWL_STYLE) & ES_READONLY);
  EXPECT_FALSE(IsWindowEnabled(K(CheckWindow::kFilm)));
  Type(K(CheckWindow::kA), L"0,05");
  Type(K(CheckWindow::kB), L"0,001");
  Press(VK_RETURN);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  const std::vector<std::wstring> own = RowsOf(K(CheckWindow::kTable), 6);
  ASSERT_EQ(own.size(), 4U);
  EXPECT_EQ(own[2], L"-50\t80,9\t-49,7640\t0,2360\t0,1000\tвне допуска");
  EXPECT_EQ(TextOf(K(CheckWindow::kSummary)),
            L"допуск ±(0,05 + 0,001|t|) °C: в допуске 3 из 4; наибольшее отклонение 0,2360 °C при -50 °C "
            L"(допуск ±0,1000 °C)");

  // The sensor window now names no sensor: one box, the results gone.
  SetWindowTextW(C(SensorWindow::kSensor), L"Pt 100");
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(SensorWindow::kSensor, CBN_EDITCHANGE),
               reinterpret_cast<LPARAM>(C(SensorWindow::kSensor)));
  Click(K(CheckWindow::kCheck));
  ASSERT_EQ(boxes_.size(), 1U);
  EXPECT_EQ(boxes_[0].rfind("неизвестный датчик «Pt 100»", 0), 0U) << boxes_[0];
  EXPECT_EQ(SendMessageW(K(CheckWindow::kTable), LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(TextOf(K(CheckWindow::kSummary)), L"");
  EXPECT_EQ(described_.back(), std::make_pair(K(CheckWindow::kPlot), std::wstring()));

  SetFocus(K(CheckWindow::kA));
  Press(VK_ESCAPE);
  EXPECT_EQ(window_->Check(), nullptr);
  EXPECT_TRUE(IsWindow(window_->Handle()));
  EXPECT_EQ(TextOf(C(SensorWindow::kSensor)), L"Pt 100");
  EXPECT_EQ(TextOf(C(SensorWindow::kLeads)), L"0,5");
}

// A file that holds no points, binary and large, is read as far as the
// window reads files and refused at the check, with one box.
TEST_F(Win32SensorWindow, ABinaryFileIsRefusedAtTheCheck) {
  Click(C(SensorWindow::kCheck));
  ASSERT_NE(window_->Check(), nullptr);
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"ohmvist-binary-points.bin";
  {
    std::ofstream file(path.c_str(), std::ios::binary);
    std::string bytes(256 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    file << bytes;
  }
  window_->Check()->LoadFile(path);
  DeleteFileW(path.c_str());
  Pump();
  EXPECT_GT(GetWindowTextLengthW(K(CheckWindow::kPoints)), 200000);
  Click(K(CheckWindow::kCheck));
  EXPECT_EQ(boxes_.size(), 1U);
  EXPECT_EQ(SendMessageW(K(CheckWindow::kTable), LVM_GETITEMCOUNT, 0, 0), 0);
}

// Screen readers get the plot's description as its accessible description
// (Wine answers the annotation service with E_NOTIMPL, so the call is read
// here as the window makes it), and lose it with the plot.
TEST_F(Win32SensorWindow, ThePlotDescribesItselfToScreenReaders) {
  Fit(StandardPoints(L','));
  ASSERT_FALSE(described_.empty());
  EXPECT_EQ(described_.back().first, F(FitWindow::kPlot));
  EXPECT_EQ(described_.back().second, TextOf(F(FitWindow::kPlot)));
  EXPECT_EQ(described_.back().second.rfind(L"Наибольшее отклонение", 0), 0U) << Utf8(described_.back().second);
  SetWindowTextW(F(FitWindow::kPoints), L"0 100\r\n100 abc");
  Click(F(FitWindow::kFit));
  EXPECT_EQ(described_.back(), std::make_pair(F(FitWindow::kPlot), std::wstring()));
}

// A change of the regional settings reaches every window, as it reaches the
// calculator window: the fields, the range, the fit, the check and the
// plots' axes.
TEST_F(Win32SensorWindow, FollowsAChangeOfTheRegionalSettings) {
  Fit(StandardPoints(L','));
  ASSERT_TRUE(boxes_.empty());
  Click(C(SensorWindow::kCheck));
  ASSERT_NE(window_->Check(), nullptr);
  separator_ = U'.';
  SettingsChanged();
  const std::wstring a = TextOf(K(CheckWindow::kA));
  EXPECT_TRUE(a.find(L'.') != std::wstring::npos && a.find(L',') == std::wstring::npos) << Utf8(a);
  SetWindowTextW(K(CheckWindow::kPoints), L"0 100\r\n100 138.5055\r\n");
  Click(K(CheckWindow::kCheck));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(RowsOf(K(CheckWindow::kTable), 6),
            (std::vector<std::wstring>{L"0\t100\t0.0000\t0.0000\t0.1000\tв допуске",
                                       L"100\t138.5055\t100.0000\t0.0000\t0.2700\tв допуске"}));
  for (const std::wstring& number : window_->Check()->Shape().numbers) {
    EXPECT_EQ(number.find(L','), std::wstring::npos) << Utf8(number);
  }
  EXPECT_EQ(TextOf(C(SensorWindow::kA)), L"3.9083e-3");
  EXPECT_EQ(TextOf(C(SensorWindow::kRange)), L"от -200 до 850 °С, от 18.52008 до 390.481125 Ом");
  Fit(StandardPoints(L'.'));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(TextOf(F(FitWindow::kR0)), L"100.000000000");
  for (const std::wstring& number : window_->Fit()->Shape().numbers) {
    EXPECT_EQ(number.find(L','), std::wstring::npos) << Utf8(number);
  }
  Click(F(FitWindow::kUse));
  Type(C(SensorWindow::kValue), L"138.5055");
  Press(VK_RETURN);
  EXPECT_EQ(TextOf(C(SensorWindow::kResult)), L"100.0000");
}

// Both windows with the system's own sources, as ohmvist.exe --sensor opens
// them: the separator of the run's locale (Wine takes it from LANG) in every
// field, in the range, in a fit, on the plot's axes and in the check
// window's tolerance.
TEST(Win32SensorSeparator, TheUsersSettingInBothWindows) {
  const char* expected = std::getenv("OHMVIST_EXPECT_SEPARATOR");
  if (expected == nullptr) GTEST_SKIP() << "OHMVIST_EXPECT_SEPARATOR not set";
  const wchar_t separator = static_cast<wchar_t>(expected[0]);
  const std::wstring point(1, separator);
  const wchar_t other = separator == L',' ? L'.' : L',';
  SensorWindowServices services = SystemSensorServices();
  ASSERT_TRUE(services.readSeparator);
  EXPECT_EQ(services.readSeparator(), UserDecimalSeparator());
  EXPECT_EQ(services.readSeparator(), static_cast<char32_t>(separator));
  std::vector<std::string> boxes;
  services.NotifyUser = [&boxes](std::string_view text) { boxes.emplace_back(text); };
  SensorWindow window(GetModuleHandleW(nullptr), services);
  window.Show(SW_SHOWNORMAL);
  auto pump = [] {
    MSG message;
    for (int i = 0; i < 20; ++i) {
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      Sleep(5);
    }
  };
  auto text = [](HWND hwnd) { return TextOf(hwnd); };
  pump();
  EXPECT_EQ(text(window.Control(SensorWindow::kA)), L"3" + point + L"9083e-3");
  EXPECT_NE(text(window.Control(SensorWindow::kRange)).find(L"18" + point + L"52008"), std::wstring::npos);
  SetWindowTextW(window.Control(SensorWindow::kValue), (L"138" + point + L"5055").c_str());
  SendMessageW(window.Control(SensorWindow::kCalculate), BM_CLICK, 0, 0);
  EXPECT_EQ(text(window.Control(SensorWindow::kResult)), L"100" + point + L"0000");
  SendMessageW(window.Control(SensorWindow::kOwnValues), BM_CLICK, 0, 0);
  SetWindowTextW(window.Control(SensorWindow::kR0), (L"1002" + point + L"566").c_str());
  SetWindowTextW(window.Control(SensorWindow::kValue), (L"1002" + point + L"566").c_str());
  SendMessageW(window.Control(SensorWindow::kCalculate), BM_CLICK, 0, 0);
  EXPECT_EQ(text(window.Control(SensorWindow::kResult)), L"0" + point + L"0000");
  EXPECT_TRUE(boxes.empty()) << boxes.front();

  SendMessageW(window.Control(SensorWindow::kFit), BM_CLICK, 0, 0);
  ASSERT_NE(window.Fit(), nullptr);
  // One point off the curve, so that the residuals are not whole numbers.
  std::wstring points = StandardPoints(separator);
  points.replace(points.find(L"138" + point + L"5055"), 9, L"138" + point + L"51");
  SetWindowTextW(window.Fit()->Control(FitWindow::kPoints), points.c_str());
  SendMessageW(window.Fit()->Control(FitWindow::kFit), BM_CLICK, 0, 0);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(text(window.Fit()->Control(FitWindow::kR0)).substr(0, 4), L"100" + point);
  wchar_t cell[64] = {};
  LVITEMW item{};
  item.iSubItem = 2;
  item.pszText = cell;
  item.cchTextMax = 64;
  SendMessageW(window.Fit()->Control(FitWindow::kTable), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(std::wstring(cell).substr(0, 3), L"18" + point) << Utf8(cell);
  const FitWindow::PlotShape shape = window.Fit()->Shape();
  ASSERT_FALSE(shape.numbers.empty());
  for (const std::wstring& number : shape.numbers) {
    EXPECT_EQ(number.find(other), std::wstring::npos) << Utf8(number);
  }
  EXPECT_NE(shape.numbers[0].find(separator), std::wstring::npos) << Utf8(shape.numbers[0]);
  // The check window's class formula too.
  SendMessageW(window.Control(SensorWindow::kCheck), BM_CLICK, 0, 0);
  ASSERT_NE(window.Check(), nullptr);
  const std::wstring a = text(window.Check()->Control(CheckWindow::kA));
  EXPECT_TRUE(a.find(separator) != std::wstring::npos && a.find(other) == std::wstring::npos) << Utf8(a);
  // The real annotation service takes the description without a fault, or
  // (under Wine) declines it.
  SendMessageW(window.Fit()->Control(FitWindow::kUse), BM_CLICK, 0, 0);
  pump();
}

}  // namespace
}  // namespace ohmvist::win32

int main(int argc, char** argv) {
  // A crash ends the run with a failure instead of waiting for a click.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
