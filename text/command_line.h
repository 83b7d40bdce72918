// What both programs need to answer on the command line the way GNU programs
// do: the language of their help, the usage-error text, the version text.
// No Qt: the window's program answers --help before any Qt object exists.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ohmvist {

// Looks up an environment variable: its value, or nullptr when it is unset.
// std::getenv in the programs; a table in the tests.
using GetEnvFn = std::function<const char*(const char* name)>;

// The locale name the C library takes for the category whose variable is
// `categoryVariable` ("LC_NUMERIC", "LC_MESSAGES"...): the first non-empty of
// LC_ALL, that variable and LANG, or "C" when all three are unset or empty.
std::string LocaleNameFor(const char* categoryVariable, const GetEnvFn& getEnv);

// Whether messages are to be in Russian, chosen the way gettext chooses a
// translation: unless the LC_MESSAGES locale is C or POSIX, the first language
// of the LANGUAGE list that has texts (Russian or English) wins; otherwise the
// LC_MESSAGES locale's own language decides. "ru", "ru_RU", "ru_RU.UTF-8" and
// "ru_UA@euro" are all Russian.
bool MessagesInRussian(const GetEnvFn& getEnv);

// A usage error as GNU programs write it to standard error:
// "PROGRAM: MESSAGE\nTry 'PROGRAM --help' for more information.\n".
std::string UsageErrorText(std::string_view program, std::string_view message);

// The --version text: "PROGRAM (Ohmvist) VERSION" and the copyright line.
std::string VersionText(std::string_view program, std::string_view version);

}  // namespace ohmvist
