// Draws the calculator window as it looks at start, frame included, into the
// PNG file named on the command line; with --sensor, the sensor window with a
// certificate's values and a result, in Russian; with --check, the check
// window of a 2-wire Pt100 against class A with a point outside. Used by
// scripts/screenshot for the README.
#include "ui/win32/Unit1.h"

#include <commctrl.h>
#include <wincodec.h>

#include <cstdio>
#include <cwchar>

#include "ui/win32/check_window.h"
#include "ui/win32/sensor_window.h"

namespace {

// Runs the window's messages for `ms` milliseconds, so that it is drawn.
template <typename Window>
void Pump(Window& form, DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (form.TranslateDialogKey(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// The window's rectangle as it stands on the screen, written as a PNG file.
bool SavePng(HWND hwnd, const wchar_t* path) {
  RECT r;
  GetWindowRect(hwnd, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  bool saved = false;
  IWICImagingFactory* factory = nullptr;
  IWICBitmap* image = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                 reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, &image)) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromFilename(path, GENERIC_WRITE)) &&
      SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
      SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
      SUCCEEDED(frame->WriteSource(image, nullptr)) && SUCCEEDED(frame->Commit()) &&
      SUCCEEDED(encoder->Commit())) {
    saved = true;
  }
  if (frame != nullptr) frame->Release();
  if (encoder != nullptr) encoder->Release();
  if (stream != nullptr) stream->Release();
  if (image != nullptr) image->Release();
  if (factory != nullptr) factory->Release();
  DeleteObject(bitmap);
  return saved;
}

// The sensor window of a calibrated Pt1000 that has just converted a reading.
bool SensorShot(const wchar_t* path) {
  using ohmvist::win32::SensorWindow;
  ohmvist::win32::SensorWindowServices services = ohmvist::win32::SystemSensorServices();
  services.language = ohmvist::Language::kRussian;
  services.readSeparator = [] { return U','; };
  SensorWindow window(GetModuleHandleW(nullptr), services);
  window.Show(SW_SHOWNORMAL);
  SetForegroundWindow(window.Handle());
  auto click = [&](int id) { SendMessageW(window.Control(id), BM_CLICK, 0, 0); };
  SetWindowTextW(window.Control(SensorWindow::kSensor), L"Pt1000");
  SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(SensorWindow::kSensor, CBN_EDITCHANGE),
               reinterpret_cast<LPARAM>(window.Control(SensorWindow::kSensor)));
  click(SensorWindow::kOwnValues);
  SetWindowTextW(window.Control(SensorWindow::kR0), L"1000,12");
  SetWindowTextW(window.Control(SensorWindow::kA), L"3,9092e-3");
  SetWindowTextW(window.Control(SensorWindow::kValue), L"1385,4");
  click(SensorWindow::kCalculate);
  Pump(window, 500);
  return SavePng(window.Handle(), path);
}

// The check window over the sensor window of a Pt100 with its leads, the
// points of a periodic check read at the end of the leads.
bool CheckShot(const wchar_t* path) {
  using ohmvist::win32::CheckWindow;
  using ohmvist::win32::SensorWindow;
  ohmvist::win32::SensorWindowServices services = ohmvist::win32::SystemSensorServices();
  services.language = ohmvist::Language::kRussian;
  services.readSeparator = [] { return U','; };
  SensorWindow window(GetModuleHandleW(nullptr), services);
  window.Show(SW_SHOWNORMAL);
  SetWindowTextW(window.Control(SensorWindow::kLeads), L"0,69");
  SendMessageW(window.Control(SensorWindow::kCheck), BM_CLICK, 0, 0);
  CheckWindow* check = window.Check();
  if (check == nullptr) return false;
  // (No comment line: Wine's edit control fails on Cyrillic text in this prefix.)
  SetWindowTextW(check->Control(CheckWindow::kPoints),
                 L"-50 81,02\r\n0 100,72\r\n100 139,37\r\n200 176,48\r\n300 212,74\r\n");
  SendMessageW(check->Control(CheckWindow::kClass), CB_SETCURSEL, 1, 0);
  SendMessageW(check->Handle(), WM_COMMAND, MAKEWPARAM(CheckWindow::kClass, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(check->Control(CheckWindow::kClass)));
  SendMessageW(check->Control(CheckWindow::kCheck), BM_CLICK, 0, 0);
  SetForegroundWindow(check->Handle());
  Pump(window, 500);
  return SavePng(check->Handle(), path);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  const bool sensor = argc == 3 && std::wcscmp(argv[1], L"--sensor") == 0;
  const bool check = argc == 3 && std::wcscmp(argv[1], L"--check") == 0;
  if (argc != 2 && !sensor && !check) {
    std::fputs("usage: ohmvist_screenshot [--sensor | --check] OUTPUT.png\n", stderr);
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  if (sensor || check) {
    const bool shot = sensor ? SensorShot(argv[2]) : CheckShot(argv[2]);
    CoUninitialize();
    if (shot) return 0;
    std::fprintf(stderr, "ohmvist_screenshot: cannot write %ls\n", argv[2]);
    return 1;
  }
  ohmvist::win32::TForm1 form(GetModuleHandleW(nullptr));
  form.Show(SW_SHOWNORMAL);
  SetForegroundWindow(form.Handle());
  Pump(form, 500);
  const bool saved = SavePng(form.Handle(), argv[1]);
  CoUninitialize();
  if (!saved) {
    std::fprintf(stderr, "ohmvist_screenshot: cannot write %ls\n", argv[1]);
    return 1;
  }
  return 0;
}
