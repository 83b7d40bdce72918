// Start-up cost of one or more programs, measured side by side on the running
// X server (normally an Xvfb of its own, see scripts/bench-startup).
//
//   startup_bench [--rounds N] [--no-callgrind] NAME=PROGRAM [NAME=PROGRAM...]
//
// Each round starts every program once, in turn, the order rotating from round
// to round so none always goes first. For each start it records
//   - wall time from fork until the program's first top-level window is mapped,
//   - CPU time of all its threads until then (from /proc/PID/task/*/schedstat),
//   - its resident set size at that moment,
// and, in a second pass under callgrind, the instructions it executed until
// the first damage (the first frame drawn) on that window. The first program
// named is the one compared: ratios are its median over each other program's.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
  std::string name;
  std::string path;
};

struct Sample {
  double mapMs = 0;
  double cpuMs = 0;
  double rssKiB = 0;
};

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "startup_bench: %s\n", why.c_str());
  std::exit(2);
}

double CpuMsOfAllThreads(pid_t pid) {
  double ns = 0;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream in(dir + "/" + e->d_name + "/schedstat");
      double onCpu = 0;
      if (in >> onCpu) ns += onCpu;
    }
    closedir(d);
  }
  return ns / 1e6;
}

double RssKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6);
  }
  return 0;
}

// Windows of a program that was just killed vanish with their damage objects;
// requests that name them fail harmlessly.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

class Watcher {
 public:
  Watcher() {
    XSetErrorHandler(IgnoreXErrors);
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) Die("cannot open the X display (is DISPLAY set?)");
    int error = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &error)) Die("the X server has no DAMAGE extension");
    root_ = DefaultRootWindow(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~Watcher() { XCloseDisplay(display_); }

  // Starts `argv`, waits until its first top-level window is mapped (and, when
  // `untilDrawn`, until something is drawn into it). Calls `atMap` right at the
  // map, with the child's pid. Returns false on a timeout or an early exit.
  template <typename AtMap>
  bool Run(const std::vector<std::string>& argv, bool untilDrawn, AtMap atMap, double* mapMs) {
    Drain();
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) Die("fork failed");
    if (pid == 0) {
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      if (FILE* null = std::fopen("/dev/null", "w")) {
        dup2(fileno(null), STDOUT_FILENO);
        dup2(fileno(null), STDERR_FILENO);
      }
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    std::map<Window, Damage> damages;
    Window mapped = 0;
    bool drawn = false;
    const auto deadline = start + std::chrono::seconds(120);
    while (!(mapped != 0 && (drawn || !untilDrawn)) && Clock::now() < deadline) {
      if (!XPending(display_)) {
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, 50);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        continue;
      }
      XEvent ev;
      XNextEvent(display_, &ev);
      if (ev.type == CreateNotify && ev.xcreatewindow.parent == root_) {
        // Watch every new top-level window from its creation, so the first
        // frame cannot be drawn before the watch is in place.
        damages[ev.xcreatewindow.window] =
            XDamageCreate(display_, ev.xcreatewindow.window, XDamageReportNonEmpty);
      } else if (ev.type == MapNotify && ev.xmap.event == root_ && !ev.xmap.override_redirect && mapped == 0) {
        mapped = ev.xmap.window;
        *mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        atMap(pid);
      } else if (ev.type == damageEvent_ + XDamageNotify) {
        const auto* d = reinterpret_cast<XDamageNotifyEvent*>(&ev);
        if (mapped != 0 && d->drawable == mapped) drawn = true;
      }
    }
    const bool ok = mapped != 0 && (drawn || !untilDrawn);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XSync(display_, False);
    Drain();  // the damage objects went with the program's windows
    return ok;
  }

 private:
  void Drain() {
    XSync(display_, False);
    while (XPending(display_)) {
      XEvent ev;
      XNextEvent(display_, &ev);
    }
  }

  Display* display_;
  Window root_;
  int damageEvent_ = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::optional<double> CallgrindInstructions(Watcher& watcher, const Program& p, int round) {
  const std::string out = "/tmp/startup_bench.callgrind." + std::to_string(getpid()) + "." + std::to_string(round);
  double ignored = 0;
  const bool ok = watcher.Run({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, p.path}, true,
                              [](pid_t) {}, &ignored);
  std::ifstream in(out);
  std::optional<double> total;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) total = std::atof(line.c_str() + line.find(':') + 1);
  }
  std::remove(out.c_str());
  if (!ok) return std::nullopt;
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  bool callgrind = true;
  std::vector<Program> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (a == "--no-callgrind") {
      callgrind = false;
    } else if (const auto eq = a.find('='); eq != std::string::npos) {
      programs.push_back({a.substr(0, eq), a.substr(eq + 1)});
    } else {
      Die("usage: startup_bench [--rounds N] [--no-callgrind] NAME=PROGRAM [NAME=PROGRAM...]");
    }
  }
  if (programs.empty() || rounds < 1) Die("name at least one program and one round");

  Watcher watcher;
  std::map<std::string, std::vector<Sample>> samples;
  std::map<std::string, std::vector<double>> instructions;
  const std::size_t n = programs.size();
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t j = 0; j < n; ++j) {
      const Program& p = programs[(static_cast<std::size_t>(round) + j) % n];
      Sample s;
      const bool ok = watcher.Run({p.path}, false,
                                  [&](pid_t pid) {
                                    s.cpuMs = CpuMsOfAllThreads(pid);
                                    s.rssKiB = RssKiB(pid);
                                  },
                                  &s.mapMs);
      if (!ok) Die(p.name + " did not map a window");
      samples[p.name].push_back(s);
    }
  }
  if (callgrind) {
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t j = 0; j < n; ++j) {
        const Program& p = programs[(static_cast<std::size_t>(round) + j) % n];
        const std::optional<double> count = CallgrindInstructions(watcher, p, round);
        if (!count) Die(p.name + " under callgrind did not draw a window");
        instructions[p.name].push_back(*count);
      }
    }
  }

  auto medianOf = [&](const std::string& name, double Sample::*field) {
    std::vector<double> v;
    for (const Sample& s : samples[name]) v.push_back(s.*field);
    return Median(v);
  };
  std::printf("%d rounds, medians\n\n| program | mapped (ms) | CPU until mapped (ms) | RSS at map (KiB) |%s\n",
              rounds, callgrind ? " instructions to first frame |" : "");
  std::printf("|---|---|---|---|%s\n", callgrind ? "---|" : "");
  for (const Program& p : programs) {
    std::printf("| %s | %.1f | %.1f | %.0f |", p.name.c_str(), medianOf(p.name, &Sample::mapMs),
                medianOf(p.name, &Sample::cpuMs), medianOf(p.name, &Sample::rssKiB));
    if (callgrind) std::printf(" %.0f |", Median(instructions[p.name]));
    std::printf("\n");
  }
  const std::string& first = programs.front().name;
  for (std::size_t j = 1; j < n; ++j) {
    const std::string& other = programs[j].name;
    std::printf("| %s / %s | %.3f | %.3f | %.3f |", first.c_str(), other.c_str(),
                medianOf(first, &Sample::mapMs) / medianOf(other, &Sample::mapMs),
                medianOf(first, &Sample::cpuMs) / medianOf(other, &Sample::cpuMs),
                medianOf(first, &Sample::rssKiB) / medianOf(other, &Sample::rssKiB));
    if (callgrind) std::printf(" %.3f |", Median(instructions[first]) / Median(instructions[other]));
    std::printf("\n");
  }
  return 0;
}
