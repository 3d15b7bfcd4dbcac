/*
 * Carries a level's own values between `LevelData` and component fields, and lists those fields by
 * key for a visitor. `from`, `into` and `visit` name the same nine fields, so a new setting has to
 * be added to all three. `PropSettings` holds a whole prop instead, with a key list that depends
 * on its type.
 */
#include "content/editor/LevelSettings.h"

void LevelSettings::from(const LevelData& lv) {
  name = lv.name;
  opponents = lv.opponents;
  slices = lv.slices;
  waypointSpacing = lv.waypointSpacing;
  width = lv.roadWidth;
  railHeight = lv.railHeight;
  maxBank = lv.maxBank;
  startDistance = lv.startDistance;
  scoreBoards = lv.scoreBoards;
}

// Writes just these nine values; the props and control points in `lv` stay as they are.
void LevelSettings::into(LevelData& lv) const {
  lv.name = name;
  lv.opponents = opponents;
  lv.slices = slices;
  lv.waypointSpacing = waypointSpacing;
  lv.roadWidth = width;
  lv.railHeight = railHeight;
  lv.maxBank = maxBank;
  lv.startDistance = startDistance;
  lv.scoreBoards = scoreBoards;
}

void LevelSettings::visit(hr::FieldVisitor& v) {
  v("name", name);
  v("opponents", opponents);
  v("slices", slices);
  v("waypointSpacing", waypointSpacing);
  v("width", width);
  v("railHeight", railHeight);
  v("maxBank", maxBank);
  v("startDistance", startDistance);
  v("scoreBoards", scoreBoards);
}

// The strings have to match the keys in `PropSettings::visit`. An unlisted type, such as
// "stopSpawn", gets only "at".
std::vector<std::string> PropSettings::KeysOf(const std::string& type) {
  if (type == "coins") return {"at", "offset", "length", "spacing"};
  if (type == "snowMount") return {"at", "offset", "length"};
  if (type == "jumpTrack") return {"at", "offset", "length", "height"};
  if (type == "speedPad") return {"at", "offset", "accTime", "accSpeed"};
  if (type == "jumpPad" || type == "flipPad") return {"at", "offset", "jumpGravity", "jumpFallSpeed"};
  if (type == "car") return {"at", "offset", "drive", "speed"};
  if (type == "stone") return {"at", "offset"};
  if (type == "weatherZone" || type == "effectZone") return {"at", "length"};
  return {"at"};
}

// Lists the fields whatever the type; narrowing them is left to `KeysOf`.
void PropSettings::visit(hr::FieldVisitor& v) {
  v("type", prop.type);
  v("at", prop.at);
  v("offset", prop.offset);
  v("length", prop.length);
  v("height", prop.height);
  v("accTime", prop.accTime);
  v("accSpeed", prop.accSpeed);
  v("jumpGravity", prop.jumpGravity);
  v("jumpFallSpeed", prop.jumpFallSpeed);
  v("spacing", prop.spacing);
  v("drive", prop.drive);
  v("speed", prop.speed);
}
