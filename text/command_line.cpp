/*
 * Picks the language of the messages from locale variables, read through an injected lookup, and
 * builds the usage-error and version texts. MessagesInRussian first resolves the LC_MESSAGES
 * locale with LocaleNameFor. A C or POSIX locale ends the choice before LANGUAGE is read.
 */
#include "text/command_line.h"

namespace ohmvist {
namespace {

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

bool IsCLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("C@");
}

// "ru", or "ru" followed by a territory, a codeset or a modifier.
bool IsRussian(std::string_view name) {
  // The third-character test keeps a name like "rux" from counting. name[2] is read only when the
  // size is above 2, because size() == 2 is tested first.
  return name.starts_with("ru") && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

bool IsEnglish(std::string_view name) {
  return name.starts_with("en") && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

}  // namespace

std::string LocaleNameFor(const char* categoryVariable, const GetEnvFn& getEnv) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = getEnv(variable);
    if (Set(value)) return value;
  }
  return "C";
}

bool MessagesInRussian(const GetEnvFn& getEnv) {
  const std::string locale = LocaleNameFor("LC_MESSAGES", getEnv);
  if (IsCLocale(locale)) return false;
  if (const char* list = getEnv("LANGUAGE"); Set(list)) {
    std::string_view rest = list;
    // Walks the colon-separated list in order. An entry that is empty, or neither Russian nor
    // English, is passed over, so "de:ru" gives Russian.
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view language = rest.substr(0, colon);
      if (IsRussian(language)) return true;
      if (IsEnglish(language)) return false;
      // With no colon left the last entry has just been read, and the empty rest ends the loop.
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  return IsRussian(locale);
}

std::string UsageErrorText(std::string_view program, std::string_view message) {
  std::string text;
  text.append(program).append(": ").append(message).append("\n");
  text.append("Try '").append(program).append(" --help' for more information.\n");
  return text;
}

std::string VersionText(std::string_view program, std::string_view version) {
  std::string text;
  text.append(program).append(" (Ohmvist) ").append(version).append("\n");
  text.append("Copyright (C) 2026 the Ohmvist developers. All rights reserved.\n");
  return text;
}

}  // namespace ohmvist
