/*
 * Turns the command line into checked Options, or into a status and a message to print. CLI11
 * first splits the arguments, with numbers kept as plain text; the small parsers then convert and
 * range-check that text, and rules between options come last. A parser that refuses a value throws
 * BadArgument, which ParseOptions catches, so the first problem found is the one reported. Files
 * are not opened here.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/BuildStamp.h"
#include "engine/core/NumberText.h"
#include "engine/core/TextFile.h"

namespace hr::app {
namespace {

// Step and frame lengths: below a millisecond a run of game seconds costs millions of steps;
// above a second a step tunnels through everything and a frame is no frame.
constexpr double kMinStep = 0.001, kMaxStep = 1.0;
// An hour of game time: a race takes a minute or two, and even a soak stays bounded.
constexpr double kMaxSeconds = 3600.0;

// Thrown with the whole message line; caught in ParseOptions.
struct BadArgument {
  std::string line;
};

// Never returns, so a parser can call it in its failing branch and carry on below with a valid
// value. The text "0" for --races gives "hillrush: --races '0': expected a whole number of races
// from 1 to 100000".
[[noreturn]] void fail(const std::string& option, const std::string& value, const std::string& want) {
  throw BadArgument{"hillrush: " + option + " '" + Excerpt(value, 80) + "': " + want};
}

// A number of seconds from `lo` to `hi`; an error quotes `argument`, the whole of what was given.
double parseSeconds(const std::string& option, const std::string& text, double lo, double hi,
                    const std::string& argument, const char* want = "expected a number of seconds") {
  // The range test is written as a negated "inside" so that NaN, which fails every comparison, is
  // refused too. Both ends are allowed.
  double v = 0;
  if (!ParseReal(text, v) || !(v >= lo && v <= hi)) {
    // A stream prints the limits briefly, as 0.001 and 3600, where std::to_string would give
    // 0.001000 and 3600.000000.
    std::ostringstream line;
    line << want << " from " << lo << " to " << hi;
    fail(option, argument, line.str());
  }
  return v;
}

// The usual case, where the number is the whole argument and so is also what an error quotes.
double parseSeconds(const std::string& option, const std::string& text, double lo, double hi) {
  return parseSeconds(option, text, lo, hi, text);
}

int parseSize(const std::string& option, const std::string& text) {
  long v = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it can't use, so "540px" parses as 540 with p short of
  // end; comparing p with end is what refuses it. It skips no spaces and takes no plus sign, and a
  // number too big for long comes back in ec.
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // Beyond what any GL context or layout sensibly handles.
  constexpr long kMax = 16384;
  if (text.empty() || ec != std::errc() || p != end || v <= 0 || v > kMax)
    fail(option, text, "expected a whole number of pixels from 1 to " + std::to_string(kMax));
  return static_cast<int>(v);
}

// A race ends in a reload; this many is days of racing, and keeps the count an int.
constexpr long kMaxRaces = 100000;

int parseRaces(const std::string& text) {
  long v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || v < 1 || v > kMaxRaces)
    fail("--races", text, "expected a whole number of races from 1 to " + std::to_string(kMaxRaces));
  // The cast can't lose anything, because v is at most kMaxRaces here.
  return static_cast<int>(v);
}

// The full uint64_t range is allowed, zero included. For an unsigned type from_chars accepts no
// minus sign, so "-1" is an error and does not wrap to a huge seed.
uint64_t parseSeed(const std::string& text) {
  uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end) fail("--seed", text, "expected a whole number, 0 or more");
  return v;
}

// Splits at the first colon, so the file name may hold others: "12.5:out/a:b.png" is time 12.5 and
// file "out/a:b.png". A missing colon or an empty file name is refused here, an empty time by
// parseSeconds.
Screenshot parseScreenshot(const std::string& text) {
  auto colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size())
    fail("--screenshot", text, "expected T:FILE (game seconds, a colon, a PNG file)");
  Screenshot s;
  // The whole of text goes along as the argument, so an error quotes T:FILE and not just the part
  // before the colon.
  s.time = parseSeconds("--screenshot", text.substr(0, colon), 0.0, kMaxSeconds, text,
                        "expected T:FILE with T a number of game seconds");
  s.file = text.substr(colon + 1);
  return s;
}

// An empty string in Options means "not given" or "use the default" for several of these fields.
// Refusing it here keeps an explicit but empty argument, such as an unset shell variable in
// quotes, from quietly passing as an absent one.
void requireName(const std::string& option, const std::string& value) {
  if (value.empty()) fail(option, value, "expected a non-empty value");
}

}  // namespace

std::string VersionLine() { return "hillrush " + BuildStamp::current().describe(); }

// An explicit --title wins over everything else, even with --headless; the other conditions count
// only when it is absent.
bool TitleAtLaunch(const Options& o) {
  if (o.title) return *o.title;
  return !o.headless && !o.autopilot && o.input.empty() && o.scene == "LoadScene";
}

// Three results are possible: options set; no options with status 0 and text for help or version;
// no options with status 2 and an error line. Callers must test options before using it.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  CLI::App cli{"Hillrush: a downhill racing game.", "hillrush"};
  Options o;
  // These hold the raw text of options that need parsing or range checks. Defaults stay in Options
  // and are overwritten only when the option was given.
  std::string seed, width, height, seconds, races, fixedDt, frameDt, title;
  std::vector<std::string> shots;
  cli.add_option("--level", o.level, "Level file to race (default: levels/default.json)")->type_name("FILE");
  cli.add_option("--seed", seed, "Seed of the game's random numbers (default: a fresh one, reported)")->type_name("N");
  cli.add_option("--prefs", o.prefs, "Preferences file (default: the user's data directory)")->type_name("FILE");
  cli.add_option("--width", width, "Screen width in pixels (default 540)")->type_name("W");
  cli.add_option("--height", height, "Screen height in pixels (default 960)")->type_name("H");
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  cli.add_option("--scene", o.scene, "First scene to load (default LoadScene)")->type_name("NAME");
  cli.add_flag("--headless", o.headless, "No window, GL or audio device");
  cli.add_option("--seconds", seconds, "Quit after this many game seconds")->type_name("T");
  cli.add_option("--races", races, "Quit once this many races have ended (default: 1 headless, no limit in a window)")
      ->type_name("N");
  cli.add_option("--input", o.input, "Replay pointer events from a script file")->type_name("FILE");
  cli.add_flag("--autopilot", o.autopilot, "A bot finger plays the race");
  cli.add_option("--title", title,
                 "on or off: open on the title screen (default: on in a window starting on LoadScene, unless the "
                 "race is scripted or played by the autopilot)")
      ->type_name("on|off");
  cli.add_option("--fixed-dt", fixedDt, "Physics step in seconds (default 0.02)")->type_name("S");
  cli.add_option("--frame-dt", frameDt, "Headless frame length in seconds (default 1/60)")->type_name("S");
  cli.add_option("--trace", o.trace, "Write one JSON line per physics step to this file")->type_name("FILE");
  cli.add_option("--screenshot", shots, "A PNG of the frame at game time T (repeatable)")->type_name("T:FILE");
  cli.add_flag("--json", o.json, "Print a result object on stdout for each race, and at exit for one still running");
  cli.add_flag("--strict", o.strict, "Unknown keys in the level file are errors (exit 2), not warnings");
  cli.add_option("--record", o.record, "Also write the run's replay to this file when it ends")->type_name("FILE");
  cli.add_option("--replay", o.replay, "Play a recorded run again, exactly (window: Space pauses, . steps, +/- speed)")
      ->type_name("FILE");
  cli.add_option("--ghost", o.ghost, "Race against a translucent ghost of the best race in this replay")
      ->type_name("FILE");
  cli.add_flag("--verbose", o.verbose, "Copy the engine log to stderr (it always goes to the log file)");
  cli.set_version_flag("--version", VersionLine(), "Print the game's version and exit");
  cli.add_option("--edit", o.edit, "Open a level file in the track editor (a new one when it does not exist)")
      ->type_name("FILE");
  cli.footer(
      "Keys: arrows or A/D steer, Up/W/Space speed up (steering does too), Esc or P pause; a gamepad's stick\n"
      "or d-pad steers, A or the right trigger speeds up, Start pauses. Close the window to quit.\n"
      "Log file: $XDG_STATE_HOME/hillrush/hillrush.log (default ~/.local/state/hillrush/), replaced each start.\n"
      "Exit status: 0 on a normal end; 1 when the run failed (a trace or screenshot could not be written, or the\n"
      "window closed before a screenshot's time); 2 on a bad argument or an unreadable or invalid file, with\n"
      "one line on stderr naming it; 128 + N when signal N stopped it (SIGTERM 143), after its result.");

  std::vector<const char*> argv;
  argv.push_back(args.empty() ? "hillrush" : args[0].c_str());
  for (size_t i = 1; i < args.size(); ++i) argv.push_back(args[i].c_str());

  ParsedOptions out;
  // CLI11 reports help and version by throwing types derived from ParseError, so their handlers
  // must come before the general one; otherwise --help would end with status 2.
  try {
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    out.message = cli.help();
    return out;
  } catch (const CLI::CallForVersion&) {
    out.message = VersionLine();
    return out;
  } catch (const CLI::ParseError& e) {
    out.status = 2;
    // The library quotes arguments as given: one printable line whatever they hold.
    out.message = Excerpt(std::string("hillrush: ") + e.what(), 300) + " (see --help)";
    return out;
  }

  // count() tells whether an option was given at all, which the stored value can't: a width of 540
  // may be the default or typed. The order of the checks decides which of several mistakes is
  // reported.
  try {
    if (cli.count("--seed")) o.seed = parseSeed(seed);
    if (cli.count("--width")) o.width = parseSize("--width", width);
    if (cli.count("--height")) o.height = parseSize("--height", height);
    if (cli.count("--seconds")) o.seconds = parseSeconds("--seconds", seconds, 0.0, kMaxSeconds);
    if (cli.count("--races")) o.races = parseRaces(races);
    if (cli.count("--fixed-dt")) o.fixedDt = parseSeconds("--fixed-dt", fixedDt, kMinStep, kMaxStep);
    if (cli.count("--frame-dt")) o.frameDt = parseSeconds("--frame-dt", frameDt, kMinStep, kMaxStep);
    if (cli.count("--level")) requireName("--level", o.level);
    if (cli.count("--prefs")) requireName("--prefs", o.prefs);
    if (cli.count("--input")) requireName("--input", o.input);
    if (cli.count("--trace")) requireName("--trace", o.trace);
    // Needs no count(), since the default scene name is not empty and passes.
    requireName("--scene", o.scene);
    if (cli.count("--title")) {
      // Only these two exact spellings are accepted; "On" or "1" is an error.
      if (title != "on" && title != "off") fail("--title", title, "must be on or off");
      o.title = title == "on";
    }
    if (cli.count("--record")) requireName("--record", o.record);
    if (cli.count("--replay")) requireName("--replay", o.replay);
    if (cli.count("--ghost")) requireName("--ghost", o.ghost);
    // Being given is enough to be refused, even with a value equal to the default, such as --scene
    // LoadScene.
    if (!o.replay.empty())
      // The recording decides these; one given as well would make a different race.
      for (const char* opt : {"--seed", "--input", "--autopilot", "--fixed-dt", "--frame-dt", "--scene", "--races",
                              "--width", "--height", "--prefs", "--record", "--ghost"})
        if (cli.count(opt))
          throw BadArgument{std::string("hillrush: ") + opt +
                            " cannot be used with --replay (the recording decides the race and keeps the preferences "
                            "it began with)"};
    // Pushed in the order of shots, so index i means the same picture in both lists; the check
    // below relies on that to quote the original text.
    for (auto& s : shots) o.screenshots.push_back(parseScreenshot(s));
    // A picture exactly at the end is allowed: with --seconds 10, "10:a.png" passes and
    // "10.5:a.png" does not. Without --seconds there is no end to compare with.
    for (size_t i = 0; i < o.screenshots.size(); ++i)
      if (o.seconds && o.screenshots[i].time > *o.seconds)
        fail("--screenshot", shots[i], "after the end of the run (--seconds " + seconds + ")");
    if (o.headless && !o.screenshots.empty())
      throw BadArgument{"hillrush: --screenshot needs the window; drop --headless"};
    if (cli.count("--edit")) {
      requireName("--edit", o.edit);
      // The editor is a window of its own with its own level; what only a race run means is refused.
      for (const char* other : {"--level", "--headless", "--scene", "--autopilot", "--trace", "--json", "--races",
                                "--prefs", "--fullscreen"})
        if (cli.count(other))
          throw BadArgument{std::string("hillrush: --edit opens the editor; ") + other + " is for races (drop it)"};
      // The editor's size replaces the race default for each side separately, so --edit with only
      // --width 800 gives 800 by 720. This must come after the widths and heights are parsed, and
      // it looks at count() so a typed value is kept.
      if (!cli.count("--width")) o.width = 1280;
      if (!cli.count("--height")) o.height = 720;
    }
  } catch (const BadArgument& e) {
    out.status = 2;
    // Flattened once here for all the checks above, as some messages carry text straight from the
    // command line.
    out.message = OneLine(e.line);
    return out;
  }
  // Reached only when every check has passed, so options that are present have been fully checked.
  out.options = std::move(o);
  return out;
}

}  // namespace hr::app
