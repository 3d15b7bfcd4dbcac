/*
 * Checks LevelText and WriteLevelFile against the loader: text written from a level must parse to
 * an equal level, and writing that level again must give the same text. The levels on disk are
 * held to the stricter rule of identical bytes. Keys the game does not read must survive the trip,
 * and a write that fails must leave existing files alone and return its reason through the error
 * string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/level/LevelFile.h"
#include "content/level/LevelWriter.h"
#include "engine/core/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, which the byte comparison needs. A file that cannot
// be opened gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// On a parse failure it records the error and returns an empty level, so the calling test goes on
// without touching a missing value.
LevelData parsed(const std::string& text) {
  LevelLoad l = ParseLevel(text, "level");
  EXPECT_TRUE(l.level) << l.error;
  return l.level ? *l.level : LevelData{};
}

// The shipped levels are in the writer's layout, so saving one unchanged changes no byte
// (a level added by hand in another layout shows here: write it through LevelText once).
TEST(LevelWriter, EveryShippedLevelWritesBackByteForByte) {
  const fs::path dir = fs::path(DefaultLevelPath()).parent_path();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    const std::string text = readFile(entry.path());
    EXPECT_EQ(LevelText(parsed(text)), text) << entry.path();
  }
  // Guards against a wrong or empty folder, where the loop above would check nothing and pass.
  EXPECT_GE(files, 2);
}

// Every value away from its default, keys the game does not know, text that needs escaping:
// read back it is the same level, and writing that gives the same text again.
TEST(LevelWriter, AnEditedLevelRoundTripsThroughTheLoader) {
  LevelData lv;
  // The name has quotes, a letter outside ASCII and a final backslash; left unescaped, that
  // backslash would swallow the closing quote.
  lv.name = "Col \"du\" Néant\\";
  lv.controlPoints = {{0, 300, 0}, {12.345f, 296.1f, 150}, {-0.1f, 288.f, 300.5f}, {1e-3f, 280, 460}};
  lv.slices = 5;
  lv.waypointSpacing = 3.3f;
  lv.roadWidth = 18.5f;
  lv.railHeight = 0;
  lv.maxBank = -12.25f;
  lv.startDistance = 20;
  lv.opponents = 0;
  lv.scoreBoards = {2, 5, 100};
  // The extra values are kept as JSON text, not as parsed values, and are already in the compact
  // form the writer puts out.
  lv.extraKeys = {{"sky", R"({"colour":[1,0.5,0]})"}};
  lv.roadExtraKeys = {{"surface", R"("ice")"}};
  // type, at, length, offset, height; then the rest by hand
  auto add = [&](const char* type, float at, float length = 0, float offset = 0, float height = 0) -> LevelProp& {
    LevelProp p;
    p.type = type;
    p.at = at;
    p.length = length;
    p.offset = offset;
    p.height = height;
    // The reference points into the vector and may dangle once another prop is added, so each one
    // below is used up before the next add.
    return lv.props.emplace_back(p);
  };
  add("coins", 40, 30, -2.5f).spacing = 2.5f;
  LevelProp& pad = add("speedPad", 60, 0, 1);
  pad.accTime = 0.5f;
  pad.accSpeed = 11;
  add("jumpTrack", 100, 20, 0, 7.5f);
  LevelProp& jump = add("jumpPad", 140);
  jump.jumpGravity = -100;
  jump.jumpFallSpeed = 200;
  LevelProp& flip = add("flipPad", 150);
  flip.jumpGravity = 30;
  flip.jumpFallSpeed = 10;
  add("snowMount", 160, 12);
  add("car", 170, 0, 3).drive = true;
  add("car", 175, 0, -3).speed = 0;
  // Negative zero equals zero when compared, so the level still matches after reading although the
  // writer drops the sign.
  add("stone", 180, 0, -0.f);
  add("weatherZone", 190, 5);
  add("effectZone", 200);
  add("stopSpawn", 210).extraKeys = {{"note", R"("before the end")"}};

  const std::string text = LevelText(lv);
  const LevelData back = parsed(text);
  EXPECT_TRUE(back == lv) << text;
  // Compared exactly, with no tolerance: 12.345 has no exact float, so the text must carry enough
  // digits to find the same float again.
  EXPECT_EQ(back.controlPoints[1].x, 12.345f) << "floats come back to the same bits";
  EXPECT_EQ(back.controlPoints[3].x, 1e-3f);
  EXPECT_EQ(LevelText(back), text);
  EXPECT_NE(text.find(R"({"type": "stone", "at": 180, "offset": 0})"), std::string::npos) << "no -0: " << text;
  EXPECT_NE(text.find(R"({"type": "car", "at": 175, "offset": -3, "drive": false, "speed": 0})"), std::string::npos)
      << "a parked car keeps a speed that is not the default";
}

TEST(LevelWriter, KeysTheGameDoesNotReadAreKept) {
  const std::string text = R"({"controlPoints": [[0, 100, 0], [0, 0, 400]], "music": "calm",
    "road": {"width": 12, "grip": 0.5}, "props": [{"type": "stone", "at": 50, "colour": [1, 2]}]})";
  const LevelData lv = parsed(text);
  // The road gave no startDistance, so the output spells out its default of 12, with the unknown
  // key after the known ones. The value [1, 2] returns as [1,2]: its content is kept, its spacing
  // is not.
  const std::string out = LevelText(lv);
  EXPECT_NE(out.find(R"(  "music": "calm")"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("startDistance": 12, "grip": 0.5})"), std::string::npos) << out;
  EXPECT_NE(out.find(R"({"type": "stone", "at": 50, "offset": 0, "colour": [1,2]})"), std::string::npos) << out;
  EXPECT_TRUE(parsed(out) == lv);
}

TEST(LevelWriter, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("hr-writer-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "mine.json";
  LevelData lv = parsed(R"({"controlPoints": [[0, 100, 0], [0, 0, 400]]})");
  std::string error;
  ASSERT_TRUE(WriteLevelFile(file.string(), lv, error)) << error;
  const std::string before = readFile(file);
  EXPECT_EQ(parsed(before), lv);

  // Changes the level so that a failed write that did reach the old file would show in the
  // comparison with before.
  lv.opponents = 3;
  EXPECT_FALSE(WriteLevelFile((dir / "missing" / "x.json").string(), lv, error));
  EXPECT_EQ(error, (dir / "missing" / "x.json").string() + ": cannot be written (No such file or directory)");
  // The target is an existing folder, so the reason differs from the missing parent above. Neither
  // failure may alter mine.json.
  EXPECT_FALSE(WriteLevelFile(dir.string(), lv, error));
  EXPECT_EQ(error, dir.string() + ": is a directory");
  EXPECT_EQ(readFile(file), before);
  // After the two failures the same level does get written, so the failures left nothing behind
  // that blocks a later write.
  ASSERT_TRUE(WriteLevelFile(file.string(), lv, error)) << error;
  EXPECT_EQ(parsed(readFile(file)).opponents, 3);
  fs::remove_all(dir);
}

}  // namespace
