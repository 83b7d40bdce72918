// Puts TEXT on the X clipboard and quits as soon as a paste has reached a
// given point, as a program does that copies and then ends:
//
//   clipboard_owner MODE TEXT
//
// MODE says when it quits:
//   now      right after taking the clipboard, before anyone asks for it
//   targets  with its answer to the first TARGETS request (the list of
//            formats), so that the request for the text meets no owner
//   data     with the text, the first time it sends it
// Quitting with an answer, it gives the clipboard up before it sends the
// answer: a request the answer prompts then meets no owner at once, instead
// of reaching a program that ends without answering (which the requestor
// only learns from its own time-out).
// It prints "ready" on its standard output once it owns the clipboard, and
// quits after 10 s whatever happens. Exits 0, or 1 when the clipboard could
// not be taken, 2 for a usage error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Answers `request` with `data` in `type` (format 8 or 32), or refuses it
// when `type` is None.
void Answer(Display* display, const XSelectionRequestEvent& request, Atom type, int format,
            const unsigned char* data, int items) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // An old requestor names no property: the target is the property then.
  const Atom property = request.property != None ? request.property : request.target;
  reply.property = None;
  if (type != None) {
    XChangeProperty(display, request.requestor, property, type, format, PropModeReplace, data, items);
    reply.property = property;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(display);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3 || (std::strcmp(argv[1], "now") != 0 && std::strcmp(argv[1], "targets") != 0 &&
                    std::strcmp(argv[1], "data") != 0)) {
    std::fputs("usage: clipboard_owner now|targets|data TEXT\n", stderr);
    return 2;
  }
  const std::string_view mode = argv[1];
  const std::string_view text = argv[2];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("clipboard_owner: cannot open the display\n", stderr);
    return 2;
  }
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom plain = XInternAtom(display, "text/plain;charset=utf-8", False);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  if (XGetSelectionOwner(display, clipboard) != window) {
    std::fputs("clipboard_owner: the clipboard could not be taken\n", stderr);
    return 1;
  }
  if (mode == "now") {
    // Given up and confirmed by the server before "ready": a paste after it
    // meets no owner, rather than this program on its way out.
    XSetSelectionOwner(display, clipboard, None, CurrentTime);
    XSync(display, False);
  }
  std::puts("ready");
  std::fflush(stdout);
  if (mode == "now") {
    XCloseDisplay(display);
    return 0;
  }

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (std::chrono::steady_clock::now() < end) {
    if (XPending(display) == 0) {
      poll(&connection, 1, 50);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) break;  // someone else took the clipboard
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    if (request.target == targets) {
      const bool last = mode == "targets";
      if (last) XSetSelectionOwner(display, clipboard, None, CurrentTime);
      const Atom offered[] = {targets, utf8, plain, XA_STRING};
      Answer(display, request, XA_ATOM, 32, reinterpret_cast<const unsigned char*>(offered), 4);
      if (last) break;
    } else if (request.target == utf8 || request.target == plain || request.target == XA_STRING) {
      const bool last = mode == "data";
      if (last) XSetSelectionOwner(display, clipboard, None, CurrentTime);
      Answer(display, request, request.target, 8, reinterpret_cast<const unsigned char*>(text.data()),
             static_cast<int>(text.size()));
      if (last) break;
    } else {
      Answer(display, request, None, 8, nullptr, 0);
    }
  }
  XCloseDisplay(display);
  return 0;
}
