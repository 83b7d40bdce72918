#include "ui/win32/check_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "text/number_text.h"
#include "ui/win32/Unit1.h"

namespace ohmvist::win32 {
namespace {

constexpr wchar_t kPlotClass[] = L"OhmvistDeviationPlot";

// The band and the points outside it, in colours apart from the points
// within (the system's highlight).
constexpr COLORREF kBandColour = RGB(0, 128, 0);
constexpr COLORREF kOutsideColour = RGB(200, 0, 0);

}  // namespace

CheckWindow::CheckWindow(HINSTANCE instance, SensorWindowServices services, std::function<CheckSubject()> subject,
                         std::function<void()> closed)
    : services_(std::move(services)),
      logic_(*this, services_.language, services_.readSeparator ? services_.readSeparator() : U'.',
             std::move(subject)),
      closed_(std::move(closed)) {
  const CheckWindowTexts& texts = CheckTextsIn(services_.language);
  Create(instance, L"OhmvistCheck", texts.caption, services_.density);
  DragAcceptFiles(hwnd_, TRUE);
  std::size_t label = 0;
  auto named = [&](std::string_view text) { labels_[label++] = Add(L"STATIC", text, SS_LEFT | SS_NOPREFIX, -1); };
  named(texts.points);
  Add(L"EDIT", "",
      ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_GROUP,
      kPoints, WS_EX_CLIENTEDGE);
  SendMessageW(Control(kPoints), EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
  Add(L"BUTTON", texts.open, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, kOpen);
  named(texts.klass);
  HWND classes = Add(L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, kClass);
  for (const std::string_view item : texts.classes) {
    SendMessageW(classes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  }
  Add(L"BUTTON", texts.wire, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, kWire);
  Add(L"BUTTON", texts.film, BS_AUTORADIOBUTTON, kFilm);
  named(texts.a);
  Add(L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, kA, WS_EX_CLIENTEDGE);
  named(texts.b);
  Add(L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, kB, WS_EX_CLIENTEDGE);
  Add(L"BUTTON", texts.check, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, kCheck);
  defaultButton_ = kCheck;
  named(texts.table);
  HWND table = Add(WC_LISTVIEWW, "",
                   LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_GROUP, kTable,
                   WS_EX_CLIENTEDGE);
  SendMessageW(table, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  // Numbers right-aligned; the verdict, a word, from the left.
  AddColumns(table, texts.columns, texts.columns.size() - 1);
  named(texts.plot);
  AddPlot(kPlotClass, kPlot);
  Add(L"STATIC", "", SS_LEFT | SS_NOPREFIX, kSummary);

  filling_ = true;
  logic_.Start();
  filling_ = false;
  LayOut();
}

void CheckWindow::Place(int u) {
  const int row = 8 * u;
  const int left = 2 * u;
  const int width = std::max(84 * u, TableWidth());
  const int labelWidth = 18 * u;
  const int fieldLeft = left + labelWidth + 2 * u;
  const int fieldWidth = std::min(width - labelWidth - 2 * u, 56 * u);
  int top = 2 * u;
  std::size_t label = 0;
  auto title = [&] {
    Move(labels_[label++], left, top, width, row - u);
    top += row;
  };
  auto field = [&](int id, int height) {
    Move(labels_[label++], left, top + u, labelWidth, row - u);
    Move(Control(id), fieldLeft, top, fieldWidth, height);
    top += row + u;
  };
  title();
  Move(Control(kPoints), left, top, width, 4 * row);
  top += 4 * row + 2 * u;
  Move(Control(kOpen), left, top, std::max(26 * u, TextWidth(Control(kOpen)) + 6 * u), row + u);
  top += row + 3 * u;
  field(kClass, 8 * row);
  // Each radio button as wide as its circle and its whole text.
  const int wireWidth = std::max(fieldWidth / 2 - u, TextWidth(Control(kWire)) + 7 * u);
  Move(Control(kWire), fieldLeft, top, wireWidth, row - u);
  Move(Control(kFilm), fieldLeft + wireWidth + u, top, TextWidth(Control(kFilm)) + 7 * u, row - u);
  top += row + u;
  field(kA, row - u);
  field(kB, row - u);
  top += u;
  Move(Control(kCheck), fieldLeft, top, std::max(22 * u, TextWidth(Control(kCheck)) + 6 * u), row + u);
  top += row + 3 * u;
  title();
  Move(Control(kTable), left, top, width, 5 * row);
  SizeColumns();
  top += 5 * row + 2 * u;
  title();
  Move(Control(kPlot), left, top, width, 7 * row);
  top += 7 * row + 2 * u;
  // The summary wraps onto a second line in a narrow window.
  Move(Control(kSummary), left, top, width, 2 * row - 2 * u);
  top += 2 * row;
  SizeClient(left + width + 2 * u, top);
}

int CheckWindow::TableWidth() const {
  HWND table = Control(kTable);
  const CheckWindowTexts& texts = CheckTextsIn(services_.language);
  const Language language = services_.language;
  // The widest cells --check writes for common points: a temperature and a
  // resistance as typed, the sensor's temperature, a deviation and a
  // tolerance in four decimals, the longest verdict.
  const std::wstring point = Wide(EncodeUtf8(logic_.decimalSeparator()));
  const std::array<std::wstring, 6> widest{
      L"-200" + point + L"00",   L"1000" + point + L"00000", L"-200" + point + L"0000",
      L"-10" + point + L"0000",  L"10" + point + L"0000",
      Wide(Say(language, "outside the class's range", "вне диапазона класса"))};
  return TableWidthFor(table, texts.columns, widest);
}

void CheckWindow::SizeColumns() {
  HWND table = Control(kTable);
  const CheckWindowTexts& texts = CheckTextsIn(services_.language);
  const int margin = ColumnMargin(table);
  std::array<int, 6> widths{};
  ListTextMeter meter(table);
  for (std::size_t c = 0; c < widths.size(); ++c) {
    int widest = ListTextWidth(table, Wide(texts.columns[c]));
    for (const auto& row : cells_) widest = std::max(widest, meter.Width(row[c]));
    widths[c] = widest + margin;
  }
  SetColumnWidths(table, widths);
}

void CheckWindow::LoadFile(const std::wstring& path) {
  const std::optional<std::string> bytes = ReadPointsFile(path);
  if (!bytes) {
    NotifyUser(Say(services_.language, "The file cannot be opened.", "Файл не открывается."));
    return;
  }
  Run([&] { logic_.LoadPoints(*bytes); });
}

template <typename Handler>
void CheckWindow::Run(Handler handler) {
  filling_ = true;
  handler();
  filling_ = false;
}

void CheckWindow::Command(int id, int code) {
  switch (id) {
    case IDCANCEL:
      Close();
      break;
    case kOpen:
      if (code == BN_CLICKED) {
        if (const std::optional<std::wstring> path = AskForPointsFile(hwnd_)) LoadFile(*path);
      }
      break;
    case kClass:
      if (code == CBN_SELCHANGE && !filling_) Run([this] { logic_.ClassChanged(); });
      break;
    case kWire:
    case kFilm:
      if (code == BN_CLICKED && !filling_ && SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        Run([this] { logic_.InputChanged(); });
      }
      break;
    case kPoints:
    case kA:
    case kB:
      if (code == EN_CHANGE && !filling_) Run([this] { logic_.InputChanged(); });
      break;
    case kCheck:
      if (code == BN_CLICKED) Run([this] { logic_.Check(); });
      break;
    default:
      break;
  }
}

LRESULT CheckWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      if (GiveCellText(lParam, kTable, cells_)) return 0;
      return GridWindow::Message(message, wParam, lParam);
    case WM_DROPFILES:
      if (const std::optional<std::wstring> path = DroppedFile(reinterpret_cast<HDROP>(wParam))) LoadFile(*path);
      return 0;
    case WM_SETTINGCHANGE:
      // The regional settings changed: a and b, the next check and the
      // plot's axes take the separator they now give.
      if (RegionalSettingsChanged(lParam) && services_.readSeparator) {
        const char32_t separator = services_.readSeparator();
        Run([&] { logic_.SetDecimalSeparator(separator); });
        InvalidateRect(Control(kPlot), nullptr, TRUE);
      }
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    default:
      return GridWindow::Message(message, wParam, lParam);
  }
}

int CheckWindow::IdOf(CheckControl control) {
  switch (control) {
    case CheckControl::kPoints: return kPoints;
    case CheckControl::kClass: return kClass;
    case CheckControl::kA: return kA;
    case CheckControl::kB: return kB;
  }
  return kPoints;
}

std::string CheckWindow::PointsText() const { return Utf8(TextOf(Control(kPoints))); }

void CheckWindow::SetPointsText(std::string_view text) {
  SetWindowTextW(Control(kPoints), WithCrLf(Wide(text)).c_str());
}

int CheckWindow::ClassItem() const { return static_cast<int>(SendMessageW(Control(kClass), CB_GETCURSEL, 0, 0)); }

void CheckWindow::SetClassItem(int item) { SendMessageW(Control(kClass), CB_SETCURSEL, static_cast<WPARAM>(item), 0); }

bool CheckWindow::FilmChecked() const { return SendMessageW(Control(kFilm), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckWindow::SetFilmChecked(bool film) {
  SendMessageW(Control(kWire), BM_SETCHECK, film ? BST_UNCHECKED : BST_CHECKED, 0);
  SendMessageW(Control(kFilm), BM_SETCHECK, film ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckWindow::SetElementEnabled(bool enabled) {
  EnableWindow(Control(kWire), enabled ? TRUE : FALSE);
  EnableWindow(Control(kFilm), enabled ? TRUE : FALSE);
}

std::string CheckWindow::Text(CheckControl control) const { return Utf8(TextOf(Control(IdOf(control)))); }

void CheckWindow::SetText(CheckControl control, std::string_view text) {
  SetWindowTextW(Control(IdOf(control)), Wide(text).c_str());
}

void CheckWindow::SetToleranceEditable(bool editable) {
  for (const int id : {kA, kB}) SendMessageW(Control(id), EM_SETREADONLY, editable ? FALSE : TRUE, 0);
}

void CheckWindow::SetRows(const std::vector<CheckRow>& rows) {
  cells_.clear();
  cells_.reserve(rows.size());
  for (const CheckRow& row : rows) {
    std::array<std::wstring, 6> cells;
    for (std::size_t c = 0; c < cells.size(); ++c) cells[c] = Wide(row.cells[c]);
    cells_.push_back(std::move(cells));
  }
  HWND table = Control(kTable);
  SendMessageW(table, LVM_SETITEMCOUNT, cells_.size(), 0);
  SizeColumns();
  InvalidateRect(table, nullptr, TRUE);
}

void CheckWindow::SetPlot(const DeviationPlot& plot) {
  plot_ = plot;
  // Screen readers name the plot by the static before it and take what it
  // shows, the summary, from its accessible description.
  SetPlotDescription(plot.description, services_);
}

void CheckWindow::SetSummary(std::string_view text) { SetWindowTextW(Control(kSummary), Wide(text).c_str()); }

void CheckWindow::Focus(CheckControl control) {
  HWND field = Control(IdOf(control));
  SetFocus(field);
  if (control != CheckControl::kClass) SendMessageW(field, EM_SETSEL, 0, -1);
}

void CheckWindow::NotifyUser(std::string_view text) {
  if (services_.NotifyUser) services_.NotifyUser(text);
}

void CheckWindow::Close() {
  ShowWindow(hwnd_, SW_HIDE);
  if (closed_) closed_();
}

CheckWindow::PlotShape CheckWindow::Shape() const {
  return MeasurePlot([this](HDC dc, const RECT& client) { return ShapeIn(dc, client); });
}

CheckWindow::PlotShape CheckWindow::ShapeIn(HDC dc, const RECT& client) const {
  PlotShape shape;
  // The largest deviation keeps off the frame by a tenth of its height, so
  // that the band at either end is drawn whole, inside the frame.
  const PlotScale scale(dc, client, plot_.largestDeviation, plot_.lowCelsius, plot_.highCelsius,
                        logic_.decimalSeparator(), 1, shape);
  if (!scale.Fits()) return shape;
  for (const DeviationPlot::BandCorner& corner : plot_.band) {
    shape.upper.push_back(POINT{scale.X(corner.celsius), scale.Y(corner.halfWidth)});
    shape.lower.push_back(POINT{scale.X(corner.celsius), scale.Y(-corner.halfWidth)});
  }
  for (const DeviationPlot::Point& p : plot_.points) {
    (p.within ? shape.within : shape.outside).push_back(scale.Marker(p.celsius, p.deviation));
  }
  return shape;
}

void CheckWindow::PaintPlot(HDC dc, const RECT& client) const {
  if (plot_.points.empty()) return;
  const PlotShape shape = ShapeIn(dc, client);
  if (shape.within.empty() && shape.outside.empty()) return;
  const CheckWindowTexts& texts = CheckTextsIn(services_.language);
  DrawAxes(dc, client, shape, texts.deviationAxis, texts.celsiusAxis);
  // The band: two broken lines through its corners.
  HPEN band = CreatePen(PS_SOLID, std::max(1, LineHeight(dc) / 10), kBandColour);
  HGDIOBJ oldPen = SelectObject(dc, band);
  for (const std::vector<POINT>* edge : {&shape.upper, &shape.lower}) {
    for (std::size_t i = 0; i < edge->size(); ++i) {
      if (i == 0) {
        MoveToEx(dc, (*edge)[i].x, (*edge)[i].y, nullptr);
      } else {
        LineTo(dc, (*edge)[i].x, (*edge)[i].y);
      }
    }
  }
  // Points within as round dots, those outside as squares of another colour.
  SelectObject(dc, GetStockObject(NULL_PEN));
  HBRUSH dot = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  HGDIOBJ oldBrush = SelectObject(dc, dot);
  for (const RECT& m : shape.within) Ellipse(dc, m.left, m.top, m.right, m.bottom);
  HBRUSH square = CreateSolidBrush(kOutsideColour);
  SelectObject(dc, square);
  for (const RECT& m : shape.outside) Rectangle(dc, m.left, m.top, m.right, m.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(square);
  DeleteObject(dot);
  DeleteObject(band);
}

}  // namespace ohmvist::win32
