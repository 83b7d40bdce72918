// The calculator's command line: --help and --version answer without a
// display, everything else is a usage error; and the shared pieces behind
// them (language of the help, usage-error and version texts).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/tools/run_program.h"
#include "text/command_line.h"

namespace ohmvist {
namespace {

using testing::Invocation;
using testing::Lines;
using testing::RunProgram;

// The map moves into the lambda, so the returned pointers live as long as the function; an absent
// name gives nullptr, as an unset variable would.
GetEnvFn EnvOf(std::map<std::string, std::string> table) {
  return [table = std::move(table)](const char* name) -> const char* {
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second.c_str();
  };
}

// LC_ALL wins over LC_NUMERIC, which wins over LANG, and with none the name is C; row three, LANG
// de_DE and LC_NUMERIC ru_RU, gives ru_RU.
TEST(CommandLine, LocaleNameFollowsThePrecedenceOfTheCLibrary) {
  struct Row {
    std::map<std::string, std::string> env;
    const char* name;
  };
  const Row rows[] = {
      {{}, "C"},
      {{{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "ru_RU.UTF-8"}}, "ru_RU.UTF-8"},
      {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_NUMERIC", "ru_RU.UTF-8"}}, "fr_FR.UTF-8"},
      {{{"LC_ALL", ""}, {"LC_NUMERIC", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru_RU.UTF-8"},  // empty counts as unset
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(LocaleNameFor("LC_NUMERIC", EnvOf(row.env)), row.name);
  }
}

// LANGUAGE is read before the locale except in C or C.UTF-8, and its first language with texts
// wins: de:en:ru stops at en, de:ru reaches ru. The language must match whole, so rue is not ru.
TEST(CommandLine, RussianMessagesAsGettextChoosesThem) {
  struct Row {
    std::map<std::string, std::string> env;
    bool russian;
    const char* why;
  };
  const Row rows[] = {
      {{}, false, "no locale at all"},
      {{{"LANG", "ru_RU.UTF-8"}}, true, "a Russian locale"},
      {{{"LANG", "ru"}}, true, "the language alone"},
      {{{"LANG", "ru_UA@euro"}}, true, "another territory and a modifier"},
      {{{"LANG", "rue_UA"}}, false, "Rusyn is not Russian"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, false, "LC_MESSAGES before LANG"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ru:en"}}, true, "LANGUAGE before the locale"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "de:en:ru"}}, false, "English comes first in the list"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:ru"}}, true, "no German texts, so Russian"},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "ru"}}, false, "LANGUAGE is ignored in the C locale"},
      {{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "ru"}}, false, "and in C.UTF-8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    EXPECT_EQ(MessagesInRussian(EnvOf(row.env)), row.russian);
  }
}

// Both texts are compared whole, line ends included.
TEST(CommandLine, UsageErrorAndVersionTexts) {
  EXPECT_EQ(UsageErrorText("prog", "invalid option -- 'x'"),
            "prog: invalid option -- 'x'\nTry 'prog --help' for more information.\n");
  EXPECT_EQ(VersionText("prog", "1.2"),
            "prog (Ohmvist) 1.2\nCopyright (C) 2026 the Ohmvist developers. All rights reserved.\n");
}

// The real program, started without any display: what it answers must not
// need one.
TEST(OhmvistArguments, AnswersWithoutADisplay) {
  struct Row {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
    std::string outStart;           // what standard output begins with
    std::vector<std::string> err;   // standard error, line by line
  };
  // Every usage error ends with this second line.
  const std::string tryHelp = "Try 'ohmvist --help' for more information.";
  // Status 0 answers, 2 is a usage error, 1 is the missing display. Long options may be
  // abbreviated; an error before --help wins over it, --help before an error wins, and after --
  // every word is an operand.
  const Row rows[] = {
      {{"--help"}, {}, 0, "Usage: ohmvist [OPTION]\n", {}},
      {{"--he"}, {}, 0, "Usage: ohmvist [OPTION]\n", {}},
      {{"--help"}, {"LANG=ru_RU.UTF-8"}, 0, "Использование: ohmvist [ПАРАМЕТР]\n", {}},
      {{"--version"}, {}, 0, "ohmvist (Ohmvist) " OHMVIST_VERSION "\nCopyright (C) 2026", {}},
      {{"--help", "--bogus"}, {}, 0, "Usage: ohmvist", {}},
      {{"--bogus", "--help"}, {}, 2, "", {"ohmvist: unrecognized option '--bogus'", tryHelp}},
      {{"--help=all"}, {}, 2, "", {"ohmvist: option '--help' doesn't allow an argument", tryHelp}},
      {{"-platform", "offscreen"}, {}, 2, "", {"ohmvist: invalid option -- 'p'", tryHelp}},
      {{"-h"}, {}, 2, "", {"ohmvist: invalid option -- 'h'", tryHelp}},
      {{"50,0"}, {}, 2, "", {"ohmvist: extra operand '50,0'", tryHelp}},
      {{"--", "--help"}, {}, 2, "", {"ohmvist: extra operand '--help'", tryHelp}},
      {{"--sensor=1"}, {}, 2, "", {"ohmvist: option '--sensor' doesn't allow an argument", tryHelp}},
      {{"--sens", "--help"}, {}, 0, "Usage: ohmvist [OPTION]", {}},
      {{"--sensor"}, {}, 1, "",
       {"ohmvist: no display (DISPLAY and WAYLAND_DISPLAY are not set); start it in a graphical session"}},
  };
  for (const Row& row : rows) {
    std::string trace;
    for (const std::string& a : row.args) trace += a + " ";
    SCOPED_TRACE(trace);
    // Positional: args, empty input, env, and no paths, so standard input is an empty file and
    // standard output is captured.
    Invocation how{row.args, "", row.env, "", ""};
    // Appended after the row's own entries, these replace any inherited value, so the program
    // finds both display variables and the platform empty; the last row shows that empty counts as
    // no display.
    how.env.insert(how.env.end(), {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
    const testing::Outcome got = RunProgram(OHMVIST_PROGRAM, how);
    EXPECT_EQ(got.status, row.status);
    EXPECT_TRUE(got.out.starts_with(row.outStart)) << got.out;
    // starts_with of an empty prefix always holds, so an empty outStart demands an empty output.
    if (row.outStart.empty()) {
      EXPECT_EQ(got.out, "");
    }
    // Lines drops the final line end, so no error output compares equal to an empty list.
    EXPECT_EQ(Lines(got.err), row.err);
  }
}

}  // namespace
}  // namespace ohmvist
