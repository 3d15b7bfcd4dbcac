/*
 * Builds a ready-made level in code: road first, then props in order of distance. Everything not
 * set here keeps the LevelData and LevelProp defaults, such as 8 opponents and ten boards.
 */
#include "content/level/LevelTemplate.h"

LevelData StarterLevel(const std::string& name) {
  LevelData lv;
  lv.name = name;
  lv.slices = 16;
  lv.controlPoints = {{0, 300, 0},    {0, 294, 60},    {25, 287, 130}, {60, 278, 210},
                      {55, 268, 300}, {15, 258, 380},  {-25, 247, 460}, {-30, 236, 550},
                      {0, 225, 640},  {10, 214, 730}, {0, 203, 820}};
  // The returned reference lasts only until the next add, which may move the vector's elements.
  auto add = [&](const char* type, float at, float offset = 0, float length = 0) -> LevelProp& {
    LevelProp p;
    p.type = type;
    p.at = at;
    p.offset = offset;
    p.length = length;
    return lv.props.emplace_back(p);
  };
  add("coins", 60, -3, 40).spacing = 5;
  LevelProp& pad = add("speedPad", 140);
  pad.accTime = 3;
  pad.accSpeed = 60;
  add("stone", 220, 3);
  add("coins", 280, 2, 40).spacing = 5;
  add("jumpPad", 360);
  add("car", 450, -3.5f).drive = false;
  add("coins", 520, 0, 50).spacing = 6;
  add("stopSpawn", 700);
  return lv;
}
