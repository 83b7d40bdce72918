/*
 * Runs a program as a child process and collects what it did: exit status, standard output and
 * standard error. Standard input comes from a given file, or from a file written from the
 * invocation's text in a scratch folder that is removed when the run returns. The child gets this
 * process's environment without its locale variables and without the names the invocation sets,
 * followed by the invocation's own entries. CommandFor puts the configured emulator, when there is
 * one, in front of the program.
 */
#include "tests/tools/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace ohmvist::testing {
namespace {

namespace fs = std::filesystem;

// Dropped so that the child's locale comes only from the invocation's entries.
bool IsLocaleVariable(std::string_view entry) {
  return entry.starts_with("LC_") || entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=") ||
         entry.starts_with("LOCPATH=");
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own under the temporary directory, removed at the end.
class ScratchFolder {
 public:
  // mkdtemp fills in the XXXXXX in place, which is why the pattern must be a writable string.
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "ohmvist-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  // Errors are ignored so that removal can never throw from the destructor.
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

std::vector<std::string> CommandFor(const std::string& program) {
#ifdef OHMVIST_TARGET_EMULATOR
  std::vector<std::string> command{OHMVIST_TARGET_EMULATOR};
#else
  std::vector<std::string> command;
#endif
  command.push_back(program);
  return command;
}

Outcome RunProgram(const std::string& program, const Invocation& how) {
  ScratchFolder scratch;
  const fs::path input = how.inputPath.empty() ? scratch.path() / "in" : fs::path(how.inputPath);
  if (how.inputPath.empty()) std::ofstream(input, std::ios::binary) << how.input;
  const fs::path output = how.outputPath.empty() ? scratch.path() / "out" : fs::path(how.outputPath);
  const fs::path errors = scratch.path() / "err";

  std::vector<std::string> argStore = CommandFor(program);
  argStore.insert(argStore.end(), how.args.begin(), how.args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Names are compared up to and including '=', so "PATH=..." does not match "PATHEXT=...".
  auto overridden = [&how](std::string_view entry) {
    for (const std::string& added : how.env) {
      const std::size_t name = added.find('=') + 1;
      if (entry.substr(0, name) == std::string_view(added).substr(0, name)) return true;
    }
    return false;
  };
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!IsLocaleVariable(*e) && !overridden(*e)) envStore.emplace_back(*e);
  }
  envStore.insert(envStore.end(), how.env.begin(), how.env.end());
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // posix_spawn does no PATH search, so the first word of the command must be a usable path.
  const int spawned = posix_spawn(&pid, argStore.front().c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));

  int wstatus = 0;
  // Retried when a signal interrupts the wait; any other failure throws.
  while (waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  Outcome outcome;
  // A child killed by a signal reports 128 plus the signal number, the same as a shell.
  outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  // When the caller named an output file, it reads that file itself, so out stays empty.
  if (how.outputPath.empty()) outcome.out = ReadAll(output);
  outcome.err = ReadAll(errors);
  return outcome;
}

}  // namespace ohmvist::testing
