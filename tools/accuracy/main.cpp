// Compares Ohmvist's conversions with today's standards and writes the results:
//   accuracy page          docs/accuracy.md
//   accuracy readme        the README's paragraph about it
//   accuracy data [STEPS]  the curves the figure is drawn from (STEPS per table
//                          interval, 20 by default)
// Everything goes to standard output; scripts/accuracy puts it in place.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "tools/accuracy/report.h"

namespace {

constexpr const char* kUsage =
    "Usage: accuracy page | readme | data [STEPS]\n"
    "Compares Ohmvist's conversions with the standards' equations and prints\n"
    "  page    the accuracy page (docs/accuracy.md)\n"
    "  readme  the README's paragraph with the headline figures\n"
    "  data    tab-separated curves for the figure, STEPS steps per table\n"
    "          interval (20 by default)\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "accuracy: %s\nTry 'accuracy --help' for more information.\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ohmvist::accuracy;
  if (argc < 2) {
    return UsageError("missing command");
  }
  const std::string_view command = argv[1];
  try {
    if (command == "--help" && argc == 2) {
      std::fputs(kUsage, stdout);
    } else if (command == "page" && argc == 2) {
      std::fputs(AccuracyPage(CompareAll()).c_str(), stdout);
    } else if (command == "readme" && argc == 2) {
      std::fputs(ReadmeParagraph(CompareAll()).c_str(), stdout);
    } else if (command == "data" && argc <= 3) {
      int steps = 20;
      if (argc == 3) {
        char* end = nullptr;
        const long n = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || n < 1 || n > 100000) {
          return UsageError(std::string("invalid number of steps '") + argv[2] + "'");
        }
        steps = static_cast<int>(n);
      }
      std::fputs(CurveData(steps).c_str(), stdout);
    } else {
      return UsageError("invalid arguments");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "accuracy: %s\n", e.what());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
