/*
 * Feeds level text to ParseLevel, and files to LoadLevelFile, and checks both outcomes of a load:
 * a filled level, or no level and one error line that starts with the source's name and names the
 * field. Most cases add a fragment to one short straight track, so the fragment alone decides the
 * result. The refusals cover syntax, types, ranges and limits that depend on the track's length;
 * the later tests cover defaults, values exactly at their limits, and unknown keys, which warn but
 * do not stop a load.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/level/LevelFile.h"
#include "content/scene/TrackPath.h"

namespace {

// A straight track 412 units long (408 at a waypoint spacing of 6).
const char* kTrack = R"("controlPoints": [[0, 100, 0], [0, 0, 400]])";
// The extra text follows the control points directly, so it must bring its own leading comma; an
// empty string gives the bare track.
std::string level(const std::string& extra) { return "{" + std::string(kTrack) + extra + "}"; }
// A single prop passed here is props[0] in error messages; a comma-separated run of them is
// numbered from there.
std::string withProp(const std::string& prop) { return level(R"(, "props": [)" + prop + "]"); }

TEST(LevelFile, EveryShippedLevelLoads) {
  // Takes the folder from the default level's path, so a level added beside it is tested without
  // being listed here.
  const std::filesystem::path dir = std::filesystem::path(DefaultLevelPath()).parent_path();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    LevelLoad l = LoadLevelFile(entry.path().string());
    // Must be the fatal form, since the lines below dereference the level.
    ASSERT_TRUE(l.level) << l.error;
    EXPECT_TRUE(l.error.empty());
    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(l.warnings.empty()) << l.warnings.front();
    EXPECT_GE(l.level->controlPoints.size(), 2u);
    EXPECT_FALSE(l.level->props.empty()) << entry.path();
  }
  // Without this count, an empty or wrong folder would pass, because the loop would have nothing
  // to check.
  EXPECT_GE(files, 2) << "the default level and the practice run";
}

// Three ways a path can fail before any JSON is parsed: the file does not exist, it is a folder,
// or it holds too much. The limit is 4 x 1024 x 1024 = 4194304 bytes.
TEST(LevelFile, UnreadablePathsAreErrorsNamingThem) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  struct Case {
    std::string path, expected;
  } cases[] = {
      {"/nonexistent/dir/level.json", "/nonexistent/dir/level.json: cannot be read (No such file or directory)"},
      {dir, dir + ": is a directory"},
      {"/dev/zero", "/dev/zero: is larger than the 4194304-byte limit"},
  };
  // /dev/zero has no end, so the reader has to stop at the limit while reading; waiting for the
  // end of the file would hang the test.
  for (const Case& c : cases) {
    LevelLoad l = LoadLevelFile(c.path);
    EXPECT_FALSE(l.level);
    EXPECT_EQ(l.error, c.expected);
  }
}

TEST(LevelFile, MalformedLevelsGiveOneClearLine) {
  // Each text pairs with the entry at the same index in expected, so a case has to be added at the
  // same position in both lists.
  const std::string texts[] = {
      "{ not json",
      "[1, 2]",
      "{}",
      R"({"controlPoints": [[0, 0, 0]]})",
      R"({"controlPoints": [[0, 0, 0], [0, "a", 5]]})",
      R"({"controlPoints": [[0, 0, 0], [0, 0, 0]]})",
      level(R"(, "road": {"waypointSpacing": 8})"),
      level(R"(, "road": {"slices": 0})"),
      withProp(R"({"type": "rocket", "at": 5})"),
      withProp(R"({"type": "coins"})"),
      withProp(R"({"type": "jumpTrack", "at": 5, "length": 2, "height": 3})"),
      withProp(R"({"type": "jumpPad", "at": 5, "jumpGravity": 1.5})"),
      withProp(R"({"type": "speedPad", "at": -1})"),
      level(R"(, "props": [1e400])"),
      std::string(20, '[') + std::string(20, ']'),
  };
  // These are fragments, found anywhere in the error. Entries that begin with "lv.json: " also pin
  // that the reason follows the name at once.
  const char* expected[] = {
      "lv.json: not valid JSON: parse error at line 1, column 4",
      "the top level must be an object",
      "controlPoints (a list of [x, y, z]) is missing",
      "controlPoints needs at least 2 points",
      "controlPoints[1] must hold three numbers",
      "controlPoints[1] repeats the point before it",
      "road.waypointSpacing must be from 3 to 6 (got 8)",
      "road.slices must be a whole number from 1 to 64 (got 0)",
      "props[0].type \"rocket\" is unknown",
      "props[0].at is missing",
      "props[0] needs a gap length of at least 4 and a positive height",
      "props[0].jumpGravity must be a whole number from -100 to 30 (got 1.5)",
      "props[0].at must be from 0 to 40000 (got -1)",
      "lv.json: not valid JSON: number overflow parsing '1e400'",
      "lv.json: nested deeper than 16 levels",
  };
  // Catches a case added to one list and not the other at compile time; it cannot catch two
  // entries that are swapped.
  static_assert(std::size(texts) == std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    LevelLoad l = ParseLevel(texts[i], "lv.json");
    EXPECT_FALSE(l.level) << texts[i];
    // rfind with start 0 can match nowhere but at the beginning, so this is a starts-with test for
    // the source name.
    EXPECT_EQ(l.error.rfind("lv.json: ", 0), 0u) << l.error;
    EXPECT_NE(l.error.find(expected[i]), std::string::npos) << l.error;
    // A newline would split the message over several lines in a log, including one that came from
    // the JSON parser's own text.
    EXPECT_EQ(l.error.find('\n'), std::string::npos) << l.error;
  }
}

// Values that once corrupted the heap, exhausted memory, flew the racer out of the world or
// overflowed a cast: each is refused with the field, the value and the range.
TEST(LevelFile, NumbersBeyondWhatTheGameCanUseAreRefused) {
  // Some bounds follow from other values. Points at -19000, 19000 and -19000 span 38000 twice, so
  // 76000. A snowMount at 380 with length 40 ends at 420, past 412. Twenty boards take 191, and
  // with a start at 190 a 412-unit track leaves 412 - 191 - 190 = 31, less than the 50 a race
  // needs. The slices value 4294967297 is 2^32 + 1, which would turn into a valid 1 if it were cut
  // to 32 bits before the range check.
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {level(R"(, "road": {"railHeight": 1e15})"), "road.railHeight must be from 0 to 10 (got 1e+15)"},
      {level(R"(, "road": {"width": 2})"), "road.width must be from 4 to 60 (got 2)"},
      {level(R"(, "road": {"maxBank": -45})"), "road.maxBank must be from -30 to 30 (got -45)"},
      {level(R"(, "road": {"startDistance": 3e38})"), "road.startDistance must be from 0 to 40000 (got 3e+38)"},
      {level(R"(, "road": {"startDistance": 400})"), "road.startDistance 400 is too near the end of the track"},
      {level(R"(, "road": {"slices": 4294967297})"), "road.slices must be a whole number from 1 to 64 (got 4294967297)"},
      {R"({"controlPoints": [[0, 0, 0], [0, 0, 4294967296]]})",
       "controlPoints[1] must hold numbers from -20000 to 20000 (got 4294967296)"},
      {R"({"controlPoints": [[0, 0, -19000], [0, 0, 19000], [0, 0, -19000]]})",
       "controlPoints span 76000 units; the track can be at most 40000 long"},
      {R"({"controlPoints": [[0, 10, 0], [0, 0, 50]]})", "the track is 48 units long; it must be at least 150"},
      {withProp(R"({"type": "coins", "at": 10, "length": 1e9})"),
       "props[0].length must be from 0 to 40000 (got 1000000000)"},
      {withProp(R"({"type": "coins", "at": 10, "length": 300, "spacing": 0.1})"),
       "props[0].spacing must be from 0.5 to 40000 (got 0.1)"},
      {withProp(R"({"type": "speedPad", "at": 30, "accSpeed": 700})"),
       "props[0].accSpeed must be from 11 to 120 (got 700)"},
      {withProp(R"({"type": "speedPad", "at": 30, "accSpeed": 1e38})"), "props[0].accSpeed must be from 11 to 120"},
      // A pad at the ground minimum would leave the racer's speed fraction 0 / 0.
      {withProp(R"({"type": "speedPad", "at": 30, "accSpeed": 10})"),
       "props[0].accSpeed must be from 11 to 120 (got 10)"},
      {withProp(R"({"type": "speedPad", "at": 30, "accTime": -2})"), "props[0].accTime must be from 0 to 30 (got -2)"},
      {withProp(R"({"type": "jumpPad", "at": 30, "jumpGravity": 2147483647})"),
       "props[0].jumpGravity must be a whole number from -100 to 30 (got 2147483647)"},
      {withProp(R"({"type": "flipPad", "at": 30, "jumpFallSpeed": 0})"),
       "props[0].jumpFallSpeed must be a whole number from 10 to 200 (got 0)"},
      {withProp(R"({"type": "jumpTrack", "at": 100, "length": 20, "height": 500})"),
       "props[0].height must be from 0 to 40 (got 500)"},
      {withProp(R"({"type": "speedPad", "at": 30, "offset": 7.5})"), "props[0].offset must be from -7 to 7 (got 7.5)"},
      {withProp(R"({"type": "speedPad", "at": 500})"),
       "props[0] ends at 500, past the end of the track (412 units long)"},
      {withProp(R"({"type": "snowMount", "at": 380, "length": 40})"),
       "props[0] ends at 420, past the end of the track"},
      // Cars and stones stand on the road, clear of the rails; cars drive at a car's pace.
      {withProp(R"({"type": "car", "at": 20, "offset": 6})"), "props[0].offset must be from -5.5 to 5.5 (got 6)"},
      {withProp(R"({"type": "stone", "at": 20, "offset": -5.6})"), "props[0].offset must be from -5.5 to 5.5"},
      {withProp(R"({"type": "car", "at": 20, "drive": 1})"), "props[0].drive must be true or false"},
      {withProp(R"({"type": "car", "at": 20, "drive": true, "speed": 31})"),
       "props[0].speed must be from 0 to 30 (got 31)"},
      {level(R"(, "scoreBoards": [])"), "scoreBoards must be a list of 1 to 20 multipliers"},
      {level(R"(, "scoreBoards": 3)"), "scoreBoards must be a list of 1 to 20 multipliers"},
      {level(R"(, "scoreBoards": [1, 0, 3])"), "scoreBoards[1] must be a whole number from 1 to 100 (got 0)"},
      {level(R"(, "scoreBoards": [1, 2.5])"), "scoreBoards[1] must be a whole number from 1 to 100 (got 2.5)"},
      {level(R"(, "scoreBoards": [1, 1e30])"), "scoreBoards[1] must be a whole number from 1 to 100 (got 1e+30)"},
      {level(R"(, "scoreBoards": [1, "2"])"), "scoreBoards[1] must be a whole number from 1 to 100"},
      {level(R"(, "scoreBoards": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20],
                 "road": {"startDistance": 190})"),
       "the run-out of 20 boards needs 191 of them and the race at least 50 after the start"},
      {level(R"(, "opponents": -1)"), "opponents must be a whole number from 0 to 60 (got -1)"},
      {level(R"(, "opponents": 61)"), "opponents must be a whole number from 0 to 60 (got 61)"},
      {level(R"(, "opponents": 2.5)"), "opponents must be a whole number from 0 to 60 (got 2.5)"},
      // A key of the wrong type is said as such, not as missing.
      {R"({"controlPoints": {}})", "controlPoints must be a list of [x, y, z]"},
      {withProp(R"({"type": 5, "at": 20})"), "props[0].type must be text"},
      {level(R"(, "props": {"type": "car"})"), "props must be a list"},
      {withProp(R"({"type": "stopSpawn"})"), "props[0].at is missing"},
  };
  // The expected text is searched for, not compared whole, so a few cases can leave out the "(got
  // ...)" tail.
  for (const Case& c : cases) {
    LevelLoad l = ParseLevel(c.text, "lv.json");
    EXPECT_FALSE(l.level) << c.text;
    EXPECT_NE(l.error.find(c.expected), std::string::npos) << l.error;
  }
}

// Two separate limits: the number of prop entries, and the total once each coin line is counted as
// the coins it lays out. The second matters because a short file can ask for very many coins.
TEST(LevelFile, PropAndCoinCountsAreBounded) {
  // Joins n copies of one prop with commas; the first copy gets no separator, which would make the
  // list invalid JSON.
  auto propsOf = [](int n, const std::string& prop) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? ", " : "") + prop;
    return withProp(list);
  };
  // One entry over the limit. All the pads share one position, which is not what is refused here.
  LevelLoad many = ParseLevel(propsOf(2001, R"({"type": "jumpPad", "at": 40})"), "lv.json");
  EXPECT_NE(many.error.find("props has 2001 entries; at most 2000"), std::string::npos) << many.error;
  // 11 lines of 400 coins: the eleventh passes the bound.
  LevelLoad coins = ParseLevel(propsOf(11, R"({"type": "coins", "at": 0, "length": 399, "spacing": 1})"), "lv.json");
  // Ten lines make 10 x 400 = 4000, and the eleventh would make 4400, so the error names index 10,
  // the entry that crosses the limit.
  EXPECT_NE(coins.error.find("props[10] brings the props and coins to more than 4000"), std::string::npos)
      << coins.error;
  // Exactly 4000 is accepted, so the limit is inclusive, and a coin line does not count once more
  // as a prop, which would give 4010.
  EXPECT_TRUE(ParseLevel(propsOf(10, R"({"type": "coins", "at": 0, "length": 399, "spacing": 1})"), "lv.json").level);
}

// Error text may end up in a terminal or a log, so a value quoted from a level is cut short and
// its control characters are written as \x and two hex digits.
TEST(LevelFile, ErrorLinesQuoteOnlyAShortPrintablePieceOfABadValue) {
  // The type is 1 << 20 = 1048576 characters long, yet the whole line stays under 120; the dots
  // before the closing quote show that the value was cut.
  LevelLoad huge = ParseLevel(withProp(R"({"type": ")" + std::string(1 << 20, 'x') + R"(", "at": 5})"), "lv.json");
  EXPECT_LT(huge.error.size(), 120u);
  EXPECT_NE(huge.error.find("props[0].type \"xxxx"), std::string::npos) << huge.error;
  EXPECT_NE(huge.error.find("...\" is unknown"), std::string::npos) << huge.error;

  LevelLoad control = ParseLevel(withProp(R"({"type": "a\u001b[2Jb\r\n", "at": 5})"), "lv\n.json");
  EXPECT_EQ(control.error, "lv\\x0a.json: props[0].type \"a\\x1b[2Jb\\x0d\\x0a\" is unknown");

  // Here the failure is a syntax error, so this bounds the parser's own message too, which could
  // otherwise repeat the unreadable input it stopped at.
  LevelLoad bytes = ParseLevel(std::string(R"({"controlPoints": [)") + std::string(100000, '\x01'), "lv.json");
  EXPECT_LT(bytes.error.size(), 250u) << bytes.error;
  EXPECT_EQ(bytes.error.find('\x01'), std::string::npos);
}

TEST(LevelFile, OptionalSettingsTakeTheirDefaults) {
  // The prop gives just its type and position, and the track has no road object, so the values
  // checked below come from defaults.
  LevelLoad l = ParseLevel(withProp(R"({"type": "speedPad", "at": 30})"), "lv.json");
  ASSERT_TRUE(l.level) << l.error;
  EXPECT_EQ(l.level->waypointSpacing, 4.f);
  ASSERT_EQ(l.level->props.size(), 1u);
  EXPECT_EQ(l.level->props[0].accTime, 5.f);
  EXPECT_EQ(l.level->props[0].accSpeed, 70.f);
  // Without a scoreBoards key the level gets ten boards, with multipliers rising from 1 to 10.
  EXPECT_EQ(l.level->scoreBoards, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(LevelFile, TrafficStonesAndBoardsAreRead) {
  // The first car sits exactly at the offset limit: on a road 7 to each side, cars and stones must
  // keep 1.5 clear, so -5.5 is accepted where 6 was refused above.
  LevelLoad l = ParseLevel(level(R"(, "scoreBoards": [1, 3, 5],
      "props": [{"type": "car", "at": 30, "offset": -5.5, "drive": true, "speed": 12},
                {"type": "car", "at": 40}, {"type": "stone", "at": 45, "offset": 2}])"),
                           "lv.json");
  ASSERT_TRUE(l.level) << l.error;
  const auto& p = l.level->props;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_TRUE(p[0].drive);
  EXPECT_EQ(p[0].speed, 12.f);
  EXPECT_EQ(p[0].offset, -5.5f);
  EXPECT_FALSE(p[1].drive);  // parked unless told
  EXPECT_EQ(p[2].type, "stone");
  // The given list replaces the default ten boards; it is not merged with them.
  EXPECT_EQ(l.level->scoreBoards, (std::vector<int>{1, 3, 5}));
}

// The limits themselves are accepted: a level may use the whole range.
TEST(LevelFile, ValuesAtTheirLimitsLoad) {
  // The limits interact. A width of 60 allows offsets to -30, half of it, where the default road
  // stops at -7. The pad at 400 still fits on the 408 units that a spacing of 6 leaves. Coins over
  // 400 units at 0.5 apart come to 400 / 0.5 + 1 = 801, well under the total limit.
  LevelLoad l =
      ParseLevel(level(R"(, "road": {"slices": 64, "waypointSpacing": 6, "width": 60, "railHeight": 10, "maxBank": -30},
               "props": [{"type": "speedPad", "at": 0, "offset": -30, "accSpeed": 120, "accTime": 30},
                         {"type": "jumpPad", "at": 400, "jumpGravity": -100, "jumpFallSpeed": 200},
                         {"type": "coins", "at": 0, "length": 400, "spacing": 0.5}])"),
                 "lv.json");
  ASSERT_TRUE(l.level) << l.error;
  EXPECT_EQ(l.level->props[1].jumpGravity, -100);
  EXPECT_EQ(l.level->props[2].spacing, 0.5f);
}

// A key the game does not read is kept but said, once per key, with the known key a slip of
// the fingers most likely meant.
TEST(LevelFile, UnknownKeysAreWarnedOnceEachWithANearSpelling) {
  // The misspelt acctime stands in three props, so it gives one warning that names the first and
  // counts the other two. A prop's warning uses its index in the list, as in props[2].lenght.
  LevelLoad l = ParseLevel(level(R"(, "opponent": 30, "Name": "x", "author": "me", "road": {"widht": 20},
      "props": [{"type": "speedPad", "at": 30, "acctime": 2}, {"type": "speedPad", "at": 40, "acctime": 2},
                {"type": "coins", "at": 50, "lenght": 20, "acctime": 1}, {"type": "car", "at": 60, "tpye": "x"}])"),
                           "lv.json");
  ASSERT_TRUE(l.level) << l.error;
  EXPECT_EQ(l.level->opponents, 8);  // raced as if the key were absent
  // The whole list is compared, so order counts: top-level keys first, capitals before small
  // letters and not in the order of the file, then the road's keys, then the props by index. No
  // suggestion follows author, as no known key is close to it.
  const std::vector<std::string> expected = {
      R"(lv.json: unknown key "Name", ignored (did you mean "name"?))",
      R"(lv.json: unknown key "author", ignored)",
      R"(lv.json: unknown key "opponent", ignored (did you mean "opponents"?))",
      R"(lv.json: unknown key "road.widht", ignored (did you mean "width"?))",
      R"(lv.json: unknown key "props[0].acctime", ignored (did you mean "accTime"?); 2 more props have it)",
      R"(lv.json: unknown key "props[2].lenght", ignored (did you mean "length"?))",
      R"(lv.json: unknown key "props[3].tpye", ignored (did you mean "type"?))",
  };
  EXPECT_EQ(l.warnings, expected);
  // Still kept, so a level written back loses none of them.
  ASSERT_EQ(l.level->extraKeys.size(), 3u);
  // Each object keeps its own unknown keys: the three at the top level are Name, author and
  // opponent, while the road's and the props' are not counted among them.
  EXPECT_EQ(l.level->props[0].extraKeys.front().first, "acctime");

  // A whole number written with a fraction is still whole.
  LevelLoad whole = ParseLevel(withProp(R"({"type": "jumpPad", "at": 30, "jumpGravity": -40.0})"), "lv.json");
  ASSERT_TRUE(whole.level) << whole.error;
  // The check for whole numbers looks at the value, not at how it is spelled: -40.0 passes without
  // a warning, while 1.5 was refused above.
  EXPECT_TRUE(whole.warnings.empty());
  EXPECT_EQ(whole.level->props[0].jumpGravity, -40);
}

TEST(LevelFile, TheFieldIsReadFromTheLevel) {
  // An absent key gives 8 opponents, so the explicit 0 below must be kept as a real value and not
  // taken as unset.
  LevelLoad plain = ParseLevel(level(""), "lv.json");
  ASSERT_TRUE(plain.level) << plain.error;
  EXPECT_EQ(plain.level->opponents, 8);
  LevelLoad l = ParseLevel(level(R"(, "opponents": 0, "props": [{"type": "stopSpawn", "at": 300}])"), "lv.json");
  ASSERT_TRUE(l.level) << l.error;
  EXPECT_EQ(l.level->opponents, 0);
  ASSERT_EQ(l.level->props.size(), 1u);
  // A stopSpawn needs nothing beyond its type and position; leaving out the position is an error,
  // as shown above.
  EXPECT_EQ(l.level->props[0].type, "stopSpawn");
  EXPECT_EQ(l.level->props[0].at, 300.f);
}

}  // namespace
