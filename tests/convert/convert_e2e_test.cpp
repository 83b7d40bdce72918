// The built ohmvist-convert, run as a user runs it: arguments, standard input,
// the locale, hostile files, the exit statuses and every line of standard
// output and standard error. Then a million seeded random lines, each checked
// against the window's own Calculate. The same cases run on Windows (under
// Wine), where every output line ends in "\r\n"; what only one system has,
// a terminal or locales by environment, is tested on that system alone.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/calibration_tables.h"
#include "tests/tools/run_program.h"
#include "text/calculate.h"
#include "text/number_text.h"

namespace ohmvist {
namespace {

using testing::Invocation;
using testing::Lines;
using testing::Outcome;
using testing::RunProgram;
using Texts = std::vector<std::string>;

const std::string kProgram = OHMVIST_CONVERT;

// `text` with the system's line ends.
std::string Native(const std::string& text) {
#ifdef _WIN32
  std::string native;
  for (const char c : text) {
    if (c == '\n') native += '\r';
    native += c;
  }
  return native;
#else
  return text;
#endif
}

// The system's text with "\n" line ends again.
std::string FromNative(std::string text) {
#ifdef _WIN32
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; ++at) text.erase(at, 1);
#endif
  return text;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const std::string kInput = "Ошибка!; Проверьте правильность ввода.";
const std::string kPt100Ohms = "Ошибка!; Значение вне диапазона [18.53, 313.65) Ом";
const std::string kPlatinumCelsius = "Ошибка!; Проверьте соответствие диапазону [-200, 600) °С";
const std::string kTryHelp = "Try 'ohmvist-convert --help' for more information.";
const std::string kNames = "Pt100, 50П, 100П, 50M, 100M and 53M";

std::string At(int position, const std::string& message) {
  return "ohmvist-convert: " + std::to_string(position) + ": " + message;
}

struct Case {
  const char* why;
  Texts args;
  std::string input;
  Texts env;
  int status;
  std::string out;
  Texts err;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.why);
  Invocation how;
  how.args = c.args;
  how.input = c.input;
  how.env = c.env;
  const Outcome got = RunProgram(kProgram, how);
  EXPECT_EQ(got.status, c.status);
  EXPECT_EQ(got.out, Native(c.out));
  EXPECT_EQ(got.err, Native(Joined(c.err)));
}

TEST(ConvertProgram, ArgumentsAndStatuses) {
  const Case cases[] = {
      {"one value", {"50"}, "", {}, 0, "-124.9635\n", {}},
      {"values in order; one out of range gives an empty line",
       {"119.4", "18", "100"}, "", {}, 1, "50.0000\n\n0.0000\n", {At(2, kPt100Ohms)}},
      {"a negative value is no option", {"-r", "-50"}, "", {}, 0, "80.2500\n", {}},
      {"a negative value straight after a calibration", {"-r", "-c", "53M", "-50"}, "", {}, 0, "41.7100\n", {}},
      {"bundled short options", {"-rc53M", "-50"}, "", {}, 0, "41.7100\n", {}},
      {"long options, shortened and with =", {"--to-res", "--calibration=100П", "0"}, "", {}, 0, "100.0000\n", {}},
      {"options after a value still count", {"0", "-r"}, "", {}, 0, "100.0000\n", {}},
      {"-- ends the options", {"-r", "--", "-t", "0"}, "", {}, 1, "\n100.0000\n", {At(1, kInput)}},
      {"-s for input and output", {"-s", ",", "-r", "-1,5"}, "", {}, 0, "99,4060\n", {}},
      {"- and the separator make a value", {"-s", ",", "-,5", "-r"}, "", {}, 0, "99,8020\n", {}},
      {"even when -s comes after it", {"-,5", "-r", "-s", ","}, "", {}, 0, "99,8020\n", {}},
      {"a separator of two bytes", {"-s", "\u066B", "50\u066B0", "-50\u066B0"}, "", {}, 1, "-124\u066B9635\n\n",
       {At(2, kPt100Ohms)}},
      {"the same number with another separator is no number", {"-s", ",", "50.0"}, "", {}, 1, "\n", {At(1, kInput)}},
      {"a blank argument is an empty line, no message", {"", " ", "100"}, "", {}, 0, "\n\n0.0000\n", {}},
      {"values on the command line leave standard input alone", {"100"}, "50\n", {}, 0, "0.0000\n", {}},
      {"out of range in resistance mode", {"-r", "600"}, "", {}, 1, "\n", {At(1, kPlatinumCelsius)}},
      {"unknown calibration: refused once, nothing converted", {"-r", "-c", "Pt 100", "50", "60"}, "", {}, 2, "",
       {"ohmvist-convert: unknown calibration 'Pt 100'; the calibrations are " + kNames, kTryHelp}},
      {"a Latin P is not the Cyrillic one", {"-c", "50P"}, "50\n", {}, 2, "",
       {"ohmvist-convert: unknown calibration '50P'; the calibrations are " + kNames, kTryHelp}},
      {"two directions", {"-t", "-r", "5"}, "", {}, 2, "",
       {"ohmvist-convert: options -t (--to-temperature) and -r (--to-resistance) exclude each other", kTryHelp}},
      {"unknown long option", {"--frobnicate"}, "", {}, 2, "",
       {"ohmvist-convert: unrecognized option '--frobnicate'", kTryHelp}},
      {"unknown short option", {"-x", "5"}, "", {}, 2, "", {"ohmvist-convert: invalid option -- 'x'", kTryHelp}},
      {"missing argument", {"-c"}, "", {}, 2, "", {"ohmvist-convert: option requires an argument -- 'c'", kTryHelp}},
      {"a separator of two characters", {"-s", "ab", "5"}, "", {}, 2, "",
       {"ohmvist-convert: invalid decimal separator 'ab': give one character", kTryHelp}},
      {"leads taken off a reading", {"--leads=0.5", "138.5055"}, "", {}, 0, "98.6987\n", {}},
      {"leads taking a reading out of range", {"--leads=1", "19.5"}, "", {}, 1, "\n", {At(1, kPt100Ohms)}},
      {"a cable's leads added to a resistance", {"-e", "-r", "--cable=100:1.5:60", "100"}, "", {}, 0,
       "141.1657\n", {}},
      {"leads and a cable together", {"--leads=1", "--cable=1:1", "1"}, "", {}, 2, "",
       {"ohmvist-convert: options '--leads' and '--cable' exclude each other", kTryHelp}},
  };
  for (const Case& c : cases) Check(c);
}

// The table by default, the standard's equation with -e, for the same reading.
TEST(ConvertProgram, EquationBesideTheTable) {
  const std::string range = "Error!; The value is outside the range [8.6222, 197.5818875] ohms";
  const Case cases[] = {
      {"the table", {"-c", "50П", "44.14"}, "", {}, 0, "-30.0000\n", {}},
      {"the equation", {"-e", "-c", "50П", "44.14"}, "", {}, 0, "-29.3981\n", {}},
      {"the equation from standard input, a value out of its range",
       {"--equation", "-c", "50П"}, "44.14\n8.6\n197.5818875\n", {}, 1, "-29.3981\n\n850.0000\n", {At(2, range)}},
  };
  for (const Case& c : cases) Check(c);
}

// With -e: a family at any R0, and an individual sensor's R0 and coefficients
// pasted as a fit prints them (exponents, minus signs, the separator in
// effect).
TEST(ConvertProgram, FamiliesAndOwnSensors) {
  const Texts fitted = {"--r0", "100.012345678", "--cvd-a", "3.90831234567e-03", "--cvd-b", "-5.77512345678e-07",
                        "--cvd-c", "-4.18312345678e-12"};
  Texts pasted = {"-e", "-c", "Pt100"};
  pasted.insert(pasted.end(), fitted.begin(), fitted.end());
  Texts pastedResistance = pasted;
  pastedResistance.insert(pastedResistance.end(), {"-r", "-100", "100", "-200,0001"});
  const Case cases[] = {
      {"a Pt1000", {"-e", "-c", "Pt1000", "1385"}, "", {}, 0, "99.9855\n", {}},
      {"a nickel 100Н at its range ends", {"-e", "-r", "-c", "100Н", "-60", "180"}, "", {}, 0,
       "69.4542\n223.2063\n", {}},
      {"a family's name without -e", {"-c", "Pt1000", "5"}, "", {}, 2, "",
       {"ohmvist-convert: calibration 'Pt1000' has no table: add -e (--equation) to convert by its standard's "
        "equation",
        kTryHelp}},
      {"a fitted sensor", pastedResistance, "", {}, 1, "60.2631\n138.5227\n\n",
       {At(3, "Error!; Check the input.")}},
      {"its range in ohms", pasted, "18.522040463465200119248224\n390.529489968490703622549310\n18.52040\n", {}, 1,
       "-200.0000\n850.0000\n\n",
       {At(3, "Error!; The value is outside the range [18.522040463465200119248224, 390.52948996849070362254931] "
               "ohms")}},
      {"a comma as separator",
       {"-s", ",", "-e", "-r", "--r0", "100,012345678", "--cvd-a", "3,90831234567e-03", "--cvd-c=-4,18312345678e-12",
        "--cvd-b", "-5,77512345678e-07", "-100"},
       "", {}, 0, "60,2631\n", {}},
      {"the largest R0", {"-e", "-c", "Pt100", "--r0", "1000000", "1000000"}, "", {}, 0, "0.0000\n", {}},
      {"an R0 that is no number", {"-e", "--r0", "1OO", "1"}, "", {}, 2, "",
       {"ohmvist-convert: option '--r0': '1OO' is not a number", kTryHelp}},
  };
  for (const Case& c : cases) Check(c);
}

// Points at 0.01 degC steps on a straight line, one more than a fit takes.
std::string TenThousandAndOnePoints() {
  std::string points;
  for (int i = 0; i <= 10000; ++i) points += std::to_string(i) + "e-2 " + std::to_string(100000 + i) + "e-3\n";
  return points;
}

// --check: a line a point and the summary; 0 when all are within, 3 when one
// is not, 1 naming the line of a point that cannot be converted.
TEST(ConvertProgram, CheckAgainstAClass) {
#ifndef _WIN32
  // Wine fixes the interface language when its server starts: the Russian
  // rows run where the environment chooses it.
  const Texts ru = {"LANGUAGE=ru", "LANG=de_DE.UTF-8"};
  const std::string points = "\xEF\xBB\xBF# t;R\r\n0;100,05\r\n100;138,6\r\n-50;80,2\r\n";
#endif
  const Case cases[] = {
#ifndef _WIN32
      {"the Cyrillic class name, leads, all within", {"-s,", "--check=-", "--class=\u0412", "--leads=0,05", "-e"},
       points, ru, 0,
       "0\t100,05\t0,0000\t0,0000\t0,3000\tв допуске\n"
       "100\t138,6\t100,1173\t0,1173\t0,8000\tв допуске\n"
       "-50\t80,2\t-50,3935\t-0,3935\t0,5500\tв допуске\n"
       "класс B (проволочный): в допуске 3 из 3; наибольшее отклонение 0,3935 °C при -50 °C (допуск ±0,5500 °C)\n",
       {}},
      {"a film element: outside, and outside the class's range", {"-s,", "--check=-", "--class=AA", "--element=film", "-e"},
       points, ru, 3,
       "0\t100,05\t0,1279\t0,1279\t0,1000\tвне допуска\n"
       "100\t138,6\t100,2492\t0,2492\t0,2700\tв допуске\n"
       "-50\t80,2\t-50,2676\t-0,2676\t0,1850\tвне диапазона класса\n"
       "класс AA (плёночный): в допуске 1 из 3; наибольшее отклонение 0,2676 °C при -50 °C (допуск ±0,1850 °C)\n",
       {}},
      {"a film element needs a class", {"--check=-", "--element=film", "--tolerance=0.1+0"}, "", ru, 2, "",
       {"ohmvist-convert: параметру «--element» нужен «--class»", kTryHelp}},
#endif
      {"English, the table, negative leads", {"--check=-", "--class=B", "--leads=-5"}, "0 100\n100 138.5055\n", {}, 3,
       "0\t100\t12.8278\t12.8278\t0.3000\toutside\n100\t138.5055\t113.2421\t13.2421\t0.8000\toutside\n"
       "class B (wire-wound): 0 of 2 within; largest deviation 13.2421 °C at 100 °C (tolerance ±0.8000 °C)\n",
       {}},
      {"leads taking a point out of the range", {"--check=-", "--class=B", "-e", "--leads=0.02"},
       "0 100\n-200 18.53\n", {}, 1, "",
       {"ohmvist-convert: standard input:2: Error!; The value is outside the range [18.52008, 390.481125] ohms"}},
      {"an unknown class", {"--check=-", "--class=D"}, "", {}, 2, "",
       {"ohmvist-convert: unknown class 'D'; the classes are AA, A, B and C", kTryHelp}},
  };
  for (const Case& c : cases) Check(c);
}

// --fit: the options line and one line a point, or one message naming the
// line at fault and nothing on standard output.
TEST(ConvertProgram, FitCalibrationPoints) {
  const Texts fit = {"--fit", "-"};
  auto in = [](const std::string& name, const std::string& what) { return "ohmvist-convert: " + name + what; };
  const std::string input = in("standard input", "");
  const Case cases[] = {
      {"points on the standard's Pt100 curve give its coefficients; comments, blank lines, tabs, CRLF", fit,
       "# Pt100 by the equation\r\n\r\n-200\t18.52008\r\n  -100   60.25584\n   # 0 degC next\n0 100\n"
       "100 138.5055\n850 390.481125",
       {}, 0,
       "--r0 100.000000000 --cvd-a 3.90830000000e-03 --cvd-b -5.77500000000e-07 --cvd-c -4.18300000000e-12\n"
       "-200\t18.52008\t18.5200800000\t0.000\n-100\t60.25584\t60.2558400000\t0.000\n"
       "0\t100\t100.000000000\t0.000\n100\t138.5055\t138.505500000\t0.000\n850\t390.481125\t390.481125000\t0.000\n",
       {}},
      // Residuals -0.5, 1.5, -1.5 and 0.5 ohm, orthogonal to 1, t and t^2:
      // R0 = 100.5, A = 27/6700, B = -1/402000; slopes 0.405 - 0.0005 t.
      {"a least-squares fit at and above 0 degC: no C", fit, "0 100\n100 140\n200 170\n300 200\n", {}, 0,
       "--r0 100.500000000 --cvd-a 4.02985074627e-03 --cvd-b -2.48756218905e-06\n"
       "0\t100\t100.500000000\t-1234.568\n100\t140\t138.500000000\t4225.352\n"
       "200\t170\t171.500000000\t-4918.033\n300\t200\t199.500000000\t1960.784\n",
       {}},
      {"the separator in effect, exponents, points as written", {"--fit=-", "-s", ","},
       "-1e2 60\n-50 80\n0 100\n1,0E2 139\n200 175,00\n", {}, 0,
       "--r0 100,152694611 --cvd-a 4,00107620101e-03 --cvd-b -1,31535679053e-06 --cvd-c 6,21805028250e-11\n"
       "-1e2\t60\t60,0089820359\t-23,423\n-50\t80\t79,9041916168\t235,919\n0\t100\t100,152694611\t-381,052\n"
       "1,0E2\t139\t138,907185629\t247,921\n200\t175,00\t175,026946108\t-77,426\n",
       {}},
      {"a spreadsheet's CSV: a byte-order mark, semicolons, decimal commas, CRLF", {"--fit", "-", "-s", ","},
       "\xEF\xBB\xBF-200;18,52008\r\n-100;60,25584\r\n0;100\r\n100;138,5055\r\n850;390,481125\r\n", {}, 0,
       "--r0 100,000000000 --cvd-a 3,90830000000e-03 --cvd-b -5,77500000000e-07 --cvd-c -4,18300000000e-12\n"
       "-200\t18,52008\t18,5200800000\t0,000\n-100\t60,25584\t60,2558400000\t0,000\n"
       "0\t100\t100,000000000\t0,000\n100\t138,5055\t138,505500000\t0,000\n850\t390,481125\t390,481125000\t0,000\n",
       {}},
      {"a semicolon in effect as the separator divides no point", {"--fit", "-", "-s", ";"},
       "0 100\n100 138;5055\n200 175;856\n", {}, 0,
       "--r0 100;000000000 --cvd-a 3;90830000000e-03 --cvd-b -5;77500000000e-07\n"
       "0\t100\t100;000000000\t0;000\n100\t138;5055\t138;505500000\t0;000\n"
       "200\t175;856\t175;856000000\t0;000\n",
       {}},
      {"residuals under 1 mK keep the zero before the separator", fit,
       "0 100\n100 138.5056\n200 175.8559\n300 212.0515\n", {}, 0,
       "--r0 100.000030000 --cvd-a 3.90829682751e-03 --cvd-b -5.77499826750e-07\n"
       "0\t100\t100.000030000\t-0.077\n100\t138.5056\t138.505510000\t0.237\n"
       "200\t175.8559\t175.855990000\t-0.245\n300\t212.0515\t212.051470000\t0.084\n",
       {}},
      {"a point below 0 degC asks for four", fit, "0 100\n-10 96\n100 140\n", {}, 1, "",
       {input + ": 3 points, but fitting R0, A, B and C needs at least 4"}},
      {"no points", fit, "# nothing yet\n", {}, 1, "", {input + ": 0 points, but fitting R0, A and B needs at least 3"}},
      {"a number that does not read", fit, "0 100\n100 14O\n200 170\n", {}, 1, "",
       {input + ":2: the resistance is not a number"}},
      {"the decimal separator not in effect", fit, "0 100\n100,5 140\n200 170\n", {}, 1, "",
       {input + ":2: the temperature is not a number"}},
      {"the same temperature twice, -0 and 0.0", fit, "-0 100\n100 140\n0.0 100.1\n200 170\n", {}, 1, "",
       {input + ":3: the same temperature as on line 1"}},
      {"one number", fit, "0 100\n100\n", {}, 1, "",
       {input + ":2: expected two numbers, the temperature in °C and the resistance in ohms"}},
      {"three", fit, "0 100 # ice\n", {}, 1, "",
       {input + ":1: expected two numbers, the temperature in °C and the resistance in ohms"}},
      {"below absolute zero", fit, "0 100\n-273.1500001 1\n", {}, 1, "",
       {input + ":2: the temperature must be from -273.15 to 1000 °C"}},
      {"no resistance", fit, "0 0\n", {}, 1, "", {input + ":1: the resistance must be above 0 and at most 1000000 ohms"}},
      {"too many decimals", fit, "0 1e-51\n", {}, 1, "", {input + ":1: the resistance has more than 50 decimals"}},
      {"a fit with R0 = 0", fit, "100 100\n200 200\n300 300\n", {}, 1, "",
       {input + ": the fitted R0 is not above 0: the points fit no sensor"}},
      {"a curve with its top at a point", fit, "0 100\n100 200\n200 100\n", {}, 1, "",
       {input + ":2: the fitted curve does not rise at this temperature"}},
      {"more points than any calibration has", fit, TenThousandAndOnePoints(), {}, 1, "",
       {input + ":10001: more than 10000 points; a calibration needs far fewer"}},
      {"a file that is not there", {"--fit", "no-such-points"}, "", {}, 2, "", {}},
      {"values besides --fit", {"--fit", "-", "5"}, "", {}, 2, "",
       {"ohmvist-convert: option '--fit' takes no VALUE and none of -c, -t, -r, -e, -f, -d, --header, --r0 and "
        "--cvd-*",
        kTryHelp}},
  };
  for (const Case& c : cases) {
    if (c.status == 2 && c.err.empty()) {
      // The system's own words for a missing file differ; the start does not.
      SCOPED_TRACE(c.why);
      Invocation how;
      how.args = c.args;
      const Outcome got = RunProgram(kProgram, how);
      EXPECT_EQ(got.status, 2);
      EXPECT_EQ(got.out, "");
      EXPECT_TRUE(got.err.starts_with(in("no-such-points", ": "))) << got.err;
      continue;
    }
    Check(c);
  }

  // A named file, by a path relative to the working folder.
  const std::string path = "fit-points-e2e.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("0 100\n100 140\n200 170\n200 171\n", file);
  std::fclose(file);
  Check({"a named file's name in the message", {"--fit", path}, "", {}, 1, "",
         {in(path, ":4: the same temperature as on line 3")}});
  std::remove(path.c_str());

  // The first line, pasted after -e -c Pt100 with the same separator, is
  // taken and converts with the fitted sensor: its resistances at the points
  // are the fitted ones in four decimals.
  Invocation fitting;
  fitting.args = {"--fit", "-", "-s", ","};
  fitting.input = "-1e2 60\n-50 80\n0 100\n1,0E2 139\n200 175,00\n";
  const Outcome fitted = RunProgram(kProgram, fitting);
  ASSERT_EQ(fitted.status, 0);
  const std::string firstLine = Lines(FromNative(fitted.out)).at(0);
  Texts pasted = {"-e", "-c", "Pt100", "-s", ",", "-r"};
  for (std::size_t at = 0; at < firstLine.size();) {
    const std::size_t end = std::min(firstLine.find(' ', at), firstLine.size());
    pasted.emplace_back(firstLine.substr(at, end - at));
    at = end + 1;
  }
  pasted.insert(pasted.end(), {"-100", "-50", "0", "100", "200"});
  Check({"the fitted line pasted", pasted, "", {}, 0, "60,0090\n79,9042\n100,1527\n138,9072\n175,0269\n", {}});
}

TEST(ConvertProgram, StandardInput) {
  const Case cases[] = {
      {"no input, no output", {}, "", {}, 0, "", {}},
      {"one line per line: blank lines, a carriage return, failures, a last line without a line feed",
       {},
       "50\n\n   \n\t \n100\r\n1,5\n18\n\r\nabc",
       {},
       1,
       "-124.9635\n\n\n\n0.0000\n\n\n\n\n",
       {At(6, kInput), At(7, kPt100Ohms), At(9, kInput)}},
      {"only one carriage return is dropped", {}, "100\r\r\n", {}, 1, "\n", {At(1, kInput)}},
      {"a lone separator reads as 0", {}, ".\n", {}, 1, "\n", {At(1, kPt100Ohms)}},
      {"every line converted", {"-c", "50M"}, "50\n53.211\n", {}, 0, "0.0000\n15.0000\n", {}},
      {"a Ctrl+Z byte is no end of input", {}, "50\n\x1a\n100\n", {}, 1, "-124.9635\n\n0.0000\n", {At(2, kInput)}},
      {"a byte-order mark before the first value", {}, "\xEF\xBB\xBF" "100\r\n50\n", {}, 0, "0.0000\n-124.9635\n", {}},
      {"records given as VALUEs, which end as the system's lines do", {"-f", "1", "100", "x\t1"}, "", {}, 1,
       "100\t0.0000\nx\t1\t\n", {At(2, kInput)}},
      {"a record given as a VALUE with its own carriage return ends with one line end", {"-f", "1", "100\r"}, "", {}, 0,
#ifdef _WIN32
       "100\t0.0000\n",  // CRLF, never CR CR LF
#else
       "100\t0.0000\r\n",
#endif
       {}},
  };
  for (const Case& c : cases) Check(c);
}

// Records are written back byte for byte, line ends included, on every
// system: a spreadsheet's CRLF stays CRLF and a logger's LF stays LF.
TEST(ConvertProgram, RecordsAsTheyCame) {
  const std::string huge(3'000'000, '7');
  const Case cases[] = {
      {"a Russian spreadsheet's CSV: byte-order mark, header, quotes, CRLF, no line end at the end",
       {"-f", "2", "-d", ",", "-s", ",", "--header"},
       "\xEF\xBB\xBF" "time,ohms\r\n12:00,\"100,5\"\r\n12:01,abc\r\n12:02,\"138,5\"",
       {},
       1,
       "\xEF\xBB\xBF" "time,ohms,\"Temperature, \u00B0C\"\r\n12:00,\"100,5\",\"1,2821\"\r\n12:01,abc,\r\n"
       "12:02,\"138,5\",\"100,0000\"",
       {At(3, kInput)}},
      {"the byte-order mark before a first field to convert", {"-f", "1", "-d", ";"}, "\xEF\xBB\xBF" "100;x\r\n",
       {}, 0, "\xEF\xBB\xBF" "100;x;0.0000\r\n", {}},
      {"an empty first line is the header still", {"-f", "2", "--header"}, "\r\n10:00\t119.40\n", {}, 0,
       "\tTemperature, \u00B0C\r\n10:00\t119.40\t50.0000\n", {}},
      {"a logger's tab-separated lines, any bytes in the other fields, a 3 MB record kept",
       {"-f", "2", "-r"},
       std::string("\0\xff\t100\n", 7) + "x\t" + huge + "\tz\n" + "a\t-200\tb\n",
       {},
       1,
       std::string("\0\xff\t100\t138.5000\n", 16) + "x\t" + huge + "\tz\t\n" + "a\t-200\tb\t18.5300\n",
       {At(2, "a line longer than 1048576 bytes is not converted")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Invocation how;
    how.args = c.args;
    how.input = c.input;
    const Outcome got = RunProgram(kProgram, how);
    EXPECT_EQ(got.status, c.status);
    EXPECT_TRUE(got.out == c.out) << got.out.substr(0, 200);
    EXPECT_EQ(got.err, Native(Joined(c.err)));
  }
}

TEST(ConvertProgram, HostileInput) {
  const std::string huge(3'000'000, '1');
  Check({"NUL bytes, invalid UTF-8, half a separator, a 3 MB line: each one message, then on as usual",
         {"-s", "\u066B"},
         std::string("5\0\n\xff\xfe\n5\xd9\n", 9) + huge + "\n" + std::string(2'000'000, ' ') + "100\n100\n",
         {},
         1,
         "\n\n\n\n\n0\u066B0000\n",
         {At(1, kInput), At(2, kInput), At(3, kInput), At(4, kInput), At(5, kInput)}});
}

#ifndef _WIN32
TEST(ConvertProgram, ReadAndWriteErrors) {
  Invocation fromFolder;
  fromFolder.inputPath = "/";
  Outcome got = RunProgram(kProgram, fromFolder);
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(Lines(got.err), Texts{"ohmvist-convert: standard input: Is a directory"});

  Invocation toFullDisk;
  toFullDisk.args = {"100"};
  toFullDisk.outputPath = "/dev/full";
  got = RunProgram(kProgram, toFullDisk);
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(Lines(got.err), Texts{"ohmvist-convert: write error: No space left on device"});
}
#endif

TEST(ConvertProgram, HelpAndVersion) {
  struct Row {
    Texts args;
    Texts env;
    std::string outStart;
  };
  // Wine fixes the interface language when its server starts; the Russian
  // help on Windows is checked with the installed program.
  const Row rows[] = {
      {{"--help"}, {}, "Usage: ohmvist-convert [OPTION]... [VALUE]...\n"},
#ifndef _WIN32
      {{"--help"}, {"LANG=ru_RU.UTF-8"}, "Использование: ohmvist-convert [ПАРАМЕТР]... [ЗНАЧЕНИЕ]...\n"},
      {{"--help"}, {"LANG=de_DE.UTF-8", "LANGUAGE=ru"}, "Использование:"},
      {{"--help"}, {"LC_ALL=C", "LANGUAGE=ru"}, "Usage:"},
#endif
      {{"-t", "-r", "-c", "nothing", "--help"}, {}, "Usage:"},
      {{"--version"}, {}, "ohmvist-convert (Ohmvist) " OHMVIST_VERSION "\nCopyright (C) 2026"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.front() + (row.env.empty() ? "" : " " + row.env.front()));
    Invocation how;
    how.args = row.args;
    how.env = row.env;
    const Outcome got = RunProgram(kProgram, how);
    EXPECT_EQ(got.status, 0);
    EXPECT_TRUE(got.out.starts_with(Native(row.outStart))) << got.out;
    EXPECT_EQ(got.err, "");
  }
}

#ifndef _WIN32
// A person typing at a terminal sees each result as soon as the line is
// entered, not when the input ends.
TEST(ConvertProgram, ATerminalSeesEachResultAtOnce) {
  std::vector<std::string> command = testing::CommandFor(kProgram);
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  const char* envp[] = {"LC_ALL=C", nullptr};
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execve(argv.front(), argv.data(), const_cast<char* const*>(envp));
    _exit(127);
  }
  ASSERT_EQ(write(terminal, "50\n", 3), 3);
  // The terminal echoes the input; the result must follow while the input is still open.
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (seen.find("-124.9635") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{terminal, POLLIN, 0};
    if (poll(&ready, 1, 100) == 1) {
      char buffer[256];
      const ssize_t got = read(terminal, buffer, sizeof buffer);
      if (got <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
  }
  EXPECT_NE(seen.find("-124.9635"), std::string::npos) << "seen so far: " << seen;
  ASSERT_EQ(write(terminal, "\x04", 1), 1);  // end of input
  int status = 0;
  waitpid(pid, &status, 0);
  close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Read from a pipe and written to one, as in `tail -f log | ohmvist-convert |
// ...`, each result is passed on as soon as its line has come, not when the
// input ends or a block has filled.
TEST(ConvertProgram, APipeSeesEachResultWhenItsLineHasCome) {
  std::vector<std::string> command = testing::CommandFor(kProgram);
  command.insert(command.end(), {"-s", "."});
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  const char* envp[] = {"LC_ALL=C", nullptr};
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    close(input[1]);
    close(output[0]);
    execve(argv.front(), argv.data(), const_cast<char* const*>(envp));
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  std::string seen;
  for (const auto& [line, result] : {std::pair{"50\n", "-124.9635\n"}, std::pair{"60\n", "-100.4914\n"}}) {
    ASSERT_EQ(write(input[1], line, 3), 3);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!seen.ends_with(result) && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{output[0], POLLIN, 0};
      if (poll(&ready, 1, 100) == 1) {
        char buffer[256];
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(got));
      }
    }
    EXPECT_TRUE(seen.ends_with(result)) << "seen so far: " << seen;
  }
  close(input[1]);  // end of input
  int status = 0;
  waitpid(pid, &status, 0);
  close(output[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Locales compiled for the tests (LOCPATH), so that the check does not depend
// on what the machine has generated.
TEST(ConvertProgram, SeparatorFromTheLocale) {
  const std::string kLocales = "LOCPATH=" OHMVIST_TEST_LOCALES;
  const Case cases[] = {
      {"a comma from LC_ALL", {"50,0", "50.0"}, "", {kLocales, "LC_ALL=ru_RU.UTF-8"}, 1, "-124,9635\n\n",
       {At(2, kInput)}},
      {"LC_NUMERIC before LANG", {"50.0"}, "", {kLocales, "LANG=ru_RU.UTF-8", "LC_NUMERIC=C"}, 0, "-124.9635\n", {}},
      {"U+066B, two bytes in UTF-8", {}, "50\u066B0\n", {kLocales, "LANG=C", "LC_NUMERIC=ps_AF.UTF-8"}, 0,
       "-124\u066B9635\n", {}},
      {"-s wins over the locale", {"-s", ".", "50.0"}, "", {kLocales, "LC_ALL=ru_RU.UTF-8"}, 0, "-124.9635\n", {}},
      {"a locale that cannot be loaded gives a full stop", {"50.0"}, "", {kLocales, "LC_ALL=xx_YY.UTF-8"}, 0,
       "-124.9635\n", {}},
      // By equation, about the options and with --fit, the language follows
      // the help's, and numbers take the separator in effect.
      {"a range by equation in Russian", {"-e", "-c", "50П", "8,6"}, "", {kLocales, "LANG=ru_RU.UTF-8"}, 1, "\n",
       {At(1, "Ошибка!; Значение вне диапазона [8,6222; 197,5818875] Ом")}},
      {"an option's error in Russian", {"-e", "--r0", "1OO", "1"}, "", {kLocales, "LANG=ru_RU.UTF-8"}, 2, "",
       {"ohmvist-convert: параметр «--r0»: «1OO» — не число", kTryHelp}},
      {"a point's fault in Russian", {"--fit", "-"}, "0 100\n100 14O\n", {kLocales, "LANG=ru_RU.UTF-8"}, 1, "",
       {"ohmvist-convert: стандартный ввод:2: сопротивление — не число"}},
  };
  for (const Case& c : cases) Check(c);
}
#else
// The decimal symbol a user sets in the regional settings, which Windows
// keeps in the registry; the test's own prefix gets its value back after.
class UserDecimalSymbol {
 public:
  UserDecimalSymbol() {
    RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_);
    DWORD size = sizeof saved_;
    had_ = RegQueryValueExW(key_, L"sDecimal", nullptr, nullptr, reinterpret_cast<BYTE*>(saved_), &size) ==
           ERROR_SUCCESS;
  }
  ~UserDecimalSymbol() {
    if (had_) {
      Set(saved_);
    } else {
      RegDeleteValueW(key_, L"sDecimal");
    }
    RegCloseKey(key_);
  }
  void Set(const wchar_t* symbol) {
    RegSetValueExW(key_, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(symbol),
                   static_cast<DWORD>((static_cast<std::size_t>(lstrlenW(symbol)) + 1) * sizeof(wchar_t)));
  }

 private:
  HKEY key_ = nullptr;
  wchar_t saved_[8] = {};
  bool had_ = false;
};

TEST(ConvertProgram, SeparatorFromTheRegionalSettings) {
  struct Row {
    const wchar_t* symbol;
    Case c;
  };
  const Row rows[] = {
      {L",", {"a comma", {"50,0", "50.0"}, "", {}, 1, "-124,9635\n\n", {At(2, kInput)}}},
      {L"\u066B", {"U+066B, two bytes in UTF-8", {}, "50\u066B0\n", {}, 0, "-124\u066B9635\n", {}}},
      {L",", {"-s wins over the settings", {"-s", ".", "50.0"}, "", {}, 0, "-124.9635\n", {}}},
      {L".", {"a full stop", {"50.0"}, "", {}, 0, "-124.9635\n", {}}},
  };
  UserDecimalSymbol setting;
  for (const Row& row : rows) {
    setting.Set(row.symbol);
    Check(row.c);
  }
}
#endif

// --- a million random lines against Calculate -----------------------------

struct Configuration {
  const char* calibration;
  Direction direction;
  char32_t separator;
  double low, high;  // the range of input values the conversion accepts
};

// One random line, never holding a '\n'.
std::string RandomLine(std::mt19937_64& rng, const Configuration& setup, const std::string& separator) {
  auto below = [&rng](std::uint64_t n) { return static_cast<std::size_t>(rng() % n); };
  const std::size_t kind = below(100);
  if (kind < 60) {
    // A number in or around the range, in one of the forms a person or a logger writes.
    const double span = setup.high - setup.low;
    const double value = setup.low - 0.05 * span + std::uniform_real_distribution<double>(0, 1.1 * span)(rng);
    char text[64];
    const int decimals = static_cast<int>(below(8));
    if (below(10) == 0) {
      std::snprintf(text, sizeof text, below(2) ? "%.*e" : "%.*E", decimals, value);
    } else {
      std::snprintf(text, sizeof text, "%.*f", decimals, value);
    }
    std::string line = text;
    if (const std::size_t point = line.find('.'); point != std::string::npos) line.replace(point, 1, separator);
    if (below(20) == 0 && line[0] != '-') line.insert(0, "+");
    if (below(10) == 0) line.insert(0, std::string(below(4), ' '));
    if (below(10) == 0) line.append(std::string(below(4), ' '));
    if (below(20) == 0) line += '\r';
    return line;
  }
  if (kind < 68) {
    const char* blanks[] = {"", " ", "\t", " \t ", "\r", "  \r"};
    return blanks[below(6)];
  }
  if (kind < 80) {
    // Characters of numbers, in any order.
    const std::string alphabet = "0123456789+-eE., \t";
    std::string line;
    for (std::size_t n = 1 + below(12); n > 0; --n) line += alphabet[below(alphabet.size())];
    if (below(3) == 0) line.insert(below(line.size() + 1), separator);
    return line;
  }
  if (kind < 90) {
    // Any bytes but the line feed.
    std::string line;
    for (std::size_t n = 1 + below(20); n > 0; --n) {
      char c = static_cast<char>(below(256));
      line += c == '\n' ? '\0' : c;
    }
    return line;
  }
  const std::string edges[] = {"1E39", "-1e39", "1E-50", "-0", "0", "1e500", "1e499", "5E", "e5", "+", "-",
                               separator, "-" + separator, "99999999999999999999999999999999999999999"};
  return edges[below(std::size(edges))];
}

TEST(ConvertProgram, MillionRandomLinesMatchCalculate) {
  BuildTemperatureGrids();
  const Configuration configurations[] = {
      {"Pt100", Direction::kToTemperature, U'.', 18.53, 313.65},
      {"53M", Direction::kToResistance, U',', -50, 180},
      {"100\u041F", Direction::kToTemperature, U'\u066B', 17.308, 316.96},
      {"50M", Direction::kToResistance, U'.', -50, 180},
  };
  constexpr std::size_t kLinesEach = 250'000;
  std::mt19937_64 rng(20261212);
  for (const Configuration& setup : configurations) {
    const std::string separator = EncodeUtf8(setup.separator);
    SCOPED_TRACE(std::string(setup.calibration) + " with separator " + separator);
    std::vector<std::string> lines;
    std::string input;
    for (std::size_t i = 0; i < kLinesEach; ++i) {
      lines.push_back(RandomLine(rng, setup, separator));
      input += lines.back() + "\n";
    }

    // What the window's own Calculate makes of each line.
    std::string expectedOut;
    Texts expectedErr;
    bool allConverted = true;
    std::size_t converted = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string_view line = lines[i];
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (line.find_first_not_of(" \t") != std::string_view::npos) {
        Texts shown;
        const std::optional<std::string> result =
            Calculate(line, setup.calibration, setup.direction, setup.separator,
                      [&shown](std::string_view m) { shown.emplace_back(m); });
        if (shown.empty() && result) {
          expectedOut += *result;
          ++converted;
        } else {
          allConverted = false;
          for (std::string message : shown) {
            for (std::size_t at; (at = message.find("\r\n")) != std::string::npos;) message.replace(at, 2, "; ");
            for (std::size_t at; (at = message.find('\n')) != std::string::npos;) message.replace(at, 1, "; ");
            expectedErr.push_back(At(static_cast<int>(i + 1), message));
          }
        }
      }
      expectedOut += '\n';
    }

    EXPECT_GT(converted, kLinesEach / 3) << "the random lines should mostly be numbers in range";

    Invocation how;
    how.args = {"-c", setup.calibration, setup.direction == Direction::kToTemperature ? "-t" : "-r", "-s",
                separator};
    how.input = std::move(input);
    const Outcome got = RunProgram(kProgram, how);
    EXPECT_EQ(got.status, allConverted ? 0 : 1);
    const Texts gotLines = Lines(FromNative(got.out));
    const Texts expectedLines = Lines(expectedOut);
    ASSERT_EQ(gotLines.size(), lines.size());
    int reported = 0;
    for (std::size_t i = 0; i < lines.size() && reported < 10; ++i) {
      if (gotLines[i] != expectedLines[i]) {
        ADD_FAILURE() << "line " << i + 1 << " " << ::testing::PrintToString(lines[i]) << ": wrote "
                      << ::testing::PrintToString(gotLines[i]) << ", Calculate gives "
                      << ::testing::PrintToString(expectedLines[i]);
        ++reported;
      }
    }
    const Texts gotErr = Lines(FromNative(got.err));
    EXPECT_EQ(gotErr.size(), expectedErr.size());
    for (std::size_t i = 0; i < std::min(gotErr.size(), expectedErr.size()) && reported < 10; ++i) {
      if (gotErr[i] != expectedErr[i]) {
        ADD_FAILURE() << "standard error line " << i + 1 << ": " << gotErr[i] << "\nexpected: " << expectedErr[i];
        ++reported;
      }
    }
  }
}

}  // namespace
}  // namespace ohmvist
