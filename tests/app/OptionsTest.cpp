/*
 * Checks how a command line becomes Options or a refusal. Every test goes through parse, which
 * puts a program name in front and calls ParseOptions. The result holds options when the run can
 * go ahead. Otherwise options is empty, message has the text to show, and status tells a plain
 * answer such as the help (0) from a bad argument (2).
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace hr::app {
namespace {

// Takes the arguments by value, so the program name is added to a copy, and the tests list just
// what a user would type after it.
ParsedOptions parse(std::vector<std::string> args) {
  args.insert(args.begin(), "hillrush");
  return ParseOptions(args);
}

TEST(Options, DefaultsFollowTheBinaryContract) {
  auto p = parse({});
  ASSERT_TRUE(p.options);
  const Options& o = *p.options;
  EXPECT_EQ(o.scene, "LoadScene");
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_DOUBLE_EQ(o.frameDt, 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
  // Left unset rather than given a default, so a caller can tell a value that was asked for from
  // none.
  EXPECT_FALSE(o.seed);
  EXPECT_FALSE(o.seconds);
  EXPECT_FALSE(o.races);  // the runner picks: one headless, no limit in a window
  EXPECT_FALSE(o.headless);
}

TEST(Options, ReadsEveryOption) {
  // One command line can hold all of these because they agree with each other: the later
  // screenshot at 3 s lies within the 4.5 s run. --headless is tried separately below, as it is
  // refused together with --screenshot.
  auto p = parse({"--level", "l.json", "--seed", "42", "--prefs", "p.json", "--width", "720", "--height", "1280",
                  "--fullscreen", "--scene", "MainScene", "--seconds", "4.5", "--races", "3", "--input", "in.txt",
                  "--autopilot", "--fixed-dt", "0.01", "--frame-dt", "0.025", "--trace", "t.jsonl", "--screenshot",
                  "1.5:a.png", "--screenshot", "3:dir/b:c.png", "--json", "--verbose"});
  ASSERT_TRUE(p.options) << p.message;
  const Options& o = *p.options;
  EXPECT_EQ(o.level, "l.json");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.prefs, "p.json");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.scene, "MainScene");
  EXPECT_EQ(o.seconds, 4.5);
  EXPECT_EQ(o.races, 3);
  EXPECT_EQ(o.input, "in.txt");
  EXPECT_TRUE(o.autopilot);
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.01);
  EXPECT_DOUBLE_EQ(o.frameDt, 0.025);
  EXPECT_EQ(o.trace, "t.jsonl");
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_DOUBLE_EQ(o.screenshots[0].time, 1.5);
  EXPECT_EQ(o.screenshots[0].file, "a.png");
  EXPECT_EQ(o.screenshots[1].file, "dir/b:c.png");  // only the first colon splits
  EXPECT_TRUE(o.json);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(parse({"--headless"}).options->headless);
  EXPECT_FALSE(parse({}).options->verbose);
}

TEST(Options, TheEditorOpensAFileAtTheEditorsSize) {
  // With --edit alone the size is 1280 by 720 instead of the usual 540 by 960; a width and height
  // given as well win over it.
  auto p = parse({"--edit", "mine.json"});
  ASSERT_TRUE(p.options) << p.message;
  EXPECT_EQ(p.options->edit, "mine.json");
  EXPECT_EQ(p.options->width, 1280);
  EXPECT_EQ(p.options->height, 720);
  p = parse({"--edit", "mine.json", "--width", "1600", "--height", "900"});
  ASSERT_TRUE(p.options);
  EXPECT_EQ(p.options->width, 1600);
}

TEST(Options, HelpGoesToStdoutWithStatusZero) {
  auto p = parse({"--help"});
  EXPECT_FALSE(p.options);
  EXPECT_EQ(p.status, 0);
  EXPECT_NE(p.message.find("--autopilot"), std::string::npos);
  // Each value's kind, the keys and the exit statuses are all in the help.
  for (const char* part : {"--seed N", "--screenshot T:FILE", "--fixed-dt S", "--level FILE", "Esc or P pause",
                           "Exit status: 0", "2 on a bad argument"})
    EXPECT_NE(p.message.find(part), std::string::npos) << part << " in\n" << p.message;
}

TEST(Options, VersionGoesToStdoutWithStatusZero) {
  auto p = parse({"--version"});
  EXPECT_FALSE(p.options);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.message, VersionLine());
  // "hillrush major.minor.build (...)": three whole numbers, then where the build number came from.
  const std::string prefix = "hillrush ";
  ASSERT_EQ(p.message.rfind(prefix, 0), 0u) << p.message;
  // Cuts out the part between the prefix and the next space. For "hillrush 1.2.3 (x)" the prefix
  // is 9 long and the space is at 14, so 5 characters are taken: 1.2.3.
  std::string version = p.message.substr(prefix.size(), p.message.find(' ', prefix.size()) - prefix.size());
  int dots = 0;
  for (char c : version) dots += c == '.';
  EXPECT_EQ(dots, 2) << version;
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
  EXPECT_NE(p.message.find(" ("), std::string::npos) << p.message;
}

TEST(Options, BadArgumentsAreOneLineNamingTheArgument) {
  struct Case {
    std::vector<std::string> args;
    // A piece the message must contain: at least the option at fault, and for some cases the
    // quoted value or the allowed range as well.
    const char* named;
  };
  // Values just outside a range pin its ends: 0.0005 is under the 0.001 s a frame may last, 3601
  // over the 3600 s of a run and 100001 over the 100000 races. Others are valid singly and clash
  // as a pair: a screenshot at 3 s in a run of 2 s, or --edit with --level.
  const Case cases[] = {
      {{"--width", "-5"}, "--width '-5'"},
      {{"--width", "abc"}, "--width 'abc'"},
      {{"--width", "12px"}, "--width '12px'"},
      {{"--height", "0"}, "--height '0'"},
      {{"--height", "99999999999"}, "--height"},
      {{"--fixed-dt", "0"}, "--fixed-dt '0'"},
      {{"--fixed-dt", "5"}, "--fixed-dt '5'"},
      {{"--fixed-dt", "1e-9"}, "--fixed-dt '1e-9': expected a number of seconds from 0.001 to 1"},
      {{"--frame-dt", "0.0005"}, "--frame-dt '0.0005': expected a number of seconds from 0.001 to 1"},
      {{"--frame-dt", "2"}, "--frame-dt '2'"},
      {{"--seconds", "3601"}, "--seconds '3601': expected a number of seconds from 0 to 3600"},
      {{"--frame-dt", "-0.1"}, "--frame-dt"},
      {{"--frame-dt", "inf"}, "--frame-dt"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", ""}, "--seconds"},
      {{"--races", "0"}, "--races '0': expected a whole number of races from 1 to 100000"},
      {{"--races", "2.5"}, "--races '2.5'"},
      {{"--races", "100001"}, "--races '100001'"},
      {{"--seed", "-3"}, "--seed '-3'"},
      {{"--seed", "1e3"}, "--seed"},
      {{"--screenshot", "shot.png"}, "--screenshot"},
      {{"--screenshot", "x:shot.png"}, "--screenshot 'x:shot.png': expected T:FILE with T a number"},
      {{"--screenshot", ":shot.png"}, "--screenshot ':shot.png'"},
      {{"--screenshot", "4000:shot.png"}, "--screenshot '4000:shot.png'"},
      {{"--screenshot", "2:"}, "--screenshot"},
      {{"--headless", "--screenshot", "1:a.png"}, "--screenshot"},
      {{"--seconds", "2", "--screenshot", "3:a.png"}, "--screenshot"},
      {{"--scene", ""}, "--scene"},
      {{"--level"}, "--level"},
      {{"--bogus"}, "--bogus"},
      {{"--edit", ""}, "--edit"},
      {{"--edit", "t.json", "--level", "x.json"}, "--edit opens the editor; --level is for races"},
      {{"--edit", "t.json", "--headless"}, "--headless"},
      {{"--edit", "t.json", "--autopilot"}, "--autopilot"},
  };
  for (const Case& c : cases) {
    auto p = parse(c.args);
    EXPECT_FALSE(p.options) << c.named;
    EXPECT_EQ(p.status, 2) << c.named;
    EXPECT_NE(p.message.find(c.named), std::string::npos) << p.message;
    EXPECT_EQ(p.message.find('\n'), std::string::npos) << p.message;
  }
  // An argument of any size or bytes is quoted as a short printable piece.
  for (auto args : {std::vector<std::string>{"--width", std::string(100000, '9')},
                    std::vector<std::string>{"--seconds", "1\n2"},
                    std::vector<std::string>{"--no-such-\x1b[2J", "x"}}) {
    // 100000 digits must still give a message under 400 characters, and neither a line break nor
    // an escape byte may come through raw, as either could upset the terminal it is printed on.
    auto p = parse(args);
    EXPECT_EQ(p.status, 2);
    EXPECT_LT(p.message.size(), 400u) << p.message;
    EXPECT_EQ(p.message.find_first_of("\n\x1b"), std::string::npos) << p.message;
  }
}

}  // namespace
}  // namespace hr::app
