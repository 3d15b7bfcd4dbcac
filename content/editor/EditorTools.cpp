/*
 * Keeps the table of authoring tools, tells which of them an object can run, and runs one. Tools
 * and components are matched by string, so a table row, `carries` and the branches of
 * `RunEditorTool` have to agree: a new tool needs a row and a branch, and a new component needs a
 * line in `carries`. A run changes the scene's objects first and then harvests them into the
 * document, so the document follows the scene here.
 */
#include "content/editor/EditorTools.h"

#include "engine/core/GameObject.h"
#include "game/track/WaypointScript.h"
#include "game/track/editor/AIWaypointEditor.h"
#include "game/track/editor/TestCreateBoardScore.h"
#include "game/track/editor/TestWayPointSpawner.h"

// Built on the first call and kept until the program ends, which is why `FindEditorTool` and
// `ToolsOn` can hand out pointers to its rows.
const std::vector<EditorTool>& EditorTools() {
  static const std::vector<EditorTool> tools = {
      {"Fun0", "WaypointScript", "f1", "turn every point from the folder's angles"},
      {"Fun1", "WaypointScript", "f2", "reverse the order of the points"},
      {"Fun2", "WaypointScript", "f3", "name the points P0, P1, ..."},
      {"Rename", "AIWaypointEditor", "f4", "name the points WP_1, WP_2, ... in order"},
      {"ShowOrHide", "AIWaypointEditor", "f5", "show or hide each point's marker"},
      {"SpawnPoint", "TestWayPointSpawner", "f6", "add a point 80 ahead of the last"},
      {"MakePointDownOnFloor", "TestWayPointSpawner", "f7", "drop the P points onto the road"},
      {"MakeAccFownFloor", "TestWayPointSpawner", "f8", "drop this object onto the road"},
      {"CreateText", "TestCreateBoardScore", "f9", "remove the boards' number labels"},
  };
  return tools;
}

// The match is exact and case-sensitive; an unknown name gives null, so the caller has to check.
const EditorTool* FindEditorTool(const std::string& name) {
  for (const EditorTool& t : EditorTools())
    if (name == t.name) return &t;
  return nullptr;
}

namespace {

// A null object and an unlisted component name both give false. `RunEditorTool` relies on this
// test when it later uses the component pointers without checking them again.
bool carries(hr::GameObject* go, const std::string& component) {
  if (!go) return false;
  if (component == "WaypointScript") return go->GetComponent<WaypointScript>();
  if (component == "AIWaypointEditor") return go->GetComponent<AIWaypointEditor>();
  if (component == "TestWayPointSpawner") return go->GetComponent<TestWayPointSpawner>();
  if (component == "TestCreateBoardScore") return go->GetComponent<TestCreateBoardScore>();
  return false;
}

}  // namespace

std::vector<const EditorTool*> ToolsOn(hr::GameObject* target) {
  std::vector<const EditorTool*> out;
  for (const EditorTool& t : EditorTools())
    if (carries(target, t.component)) out.push_back(&t);
  return out;
}

bool RunEditorTool(const EditorTool& tool, hr::GameObject* target, EditorScene& scene, EditorDocument& doc,
                   std::string& message) {
  if (!carries(target, tool.component)) {
    message = std::string(tool.name) + " is a tool of " + tool.component + ", which " +
              (target ? "\"" + target->name() + "\" does not carry" : std::string("nothing selected carries"));
    return false;
  }
  // `tool.name` is a plain char pointer; as a std::string, the comparisons below look at the text
  // and not at addresses.
  const std::string name = tool.name;
  const size_t before = doc.curve().size();
  if (name == "Fun0") target->GetComponent<WaypointScript>()->Fun0();
  else if (name == "Fun1") target->GetComponent<WaypointScript>()->Fun1();
  else if (name == "Fun2") target->GetComponent<WaypointScript>()->Fun2();
  else if (name == "Rename") target->GetComponent<AIWaypointEditor>()->Rename();
  else if (name == "ShowOrHide") target->GetComponent<AIWaypointEditor>()->ShowOrHide();
  else if (name == "SpawnPoint") target->GetComponent<TestWayPointSpawner>()->SpawnPoint();
  else if (name == "MakePointDownOnFloor") {
    // A failed drop returns before the harvest, so the document keeps its state; the reason in
    // `message` comes from the component itself.
    if (!target->GetComponent<TestWayPointSpawner>()->MakePointDownOnFloor(&message)) return false;
  } else if (name == "MakeAccFownFloor") {
    if (!target->GetComponent<TestWayPointSpawner>()->MakeAccFownFloor()) {
      message = "MakeAccFownFloor: there is no road below \"" + target->name() + "\"; it stays where it is";
      return false;
    }
  } else if (name == "CreateText") target->GetComponent<TestCreateBoardScore>()->CreateText();
  // Has to come after the tool and before the second count, or `after` would still describe the
  // old curve.
  scene.harvest(doc);
  const size_t after = doc.curve().size();
  message = std::string(tool.name) + " done";
  // A curve going from 5 to 6 points is reported with the 6; an unchanged count adds nothing.
  if (after != before)
    message += ": the curve now runs through " + std::to_string(after) + " control point" + (after == 1 ? "" : "s");
  if (name == "Fun0") message += " (turns are not kept in the level file)";
  if (name == "ShowOrHide") message += " (markers only: not in the level file)";
  if (name == "CreateText") message += " (the race still numbers its boards)";
  if (name == "SpawnPoint" || name == "Fun2") message += "; Rename puts P points on the curve";
  return true;
}
