// Asks one X11 window to close the way a window manager's close box does: it
// sends the window a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
// The tests run without a window manager, so nothing else would deliver it.
//
// Usage: ohmvist_close_window WINDOW-ID   (decimal, or hexadecimal with 0x)
// Exit status 0 when the message was sent, non-zero otherwise.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  const Window window = std::strtoul(argv[1], &end, 0);
  if (end == argv[1] || *end != '\0' || window == 0) {
    std::fprintf(stderr, "not a window id: %s\n", argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);  // flushes the request queue
  if (sent == 0) {
    std::fprintf(stderr, "could not send WM_DELETE_WINDOW to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
