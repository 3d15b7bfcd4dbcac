// hillrush-track apply TOOL[,TOOL...] FILE: runs authoring tools on the level's editor scene,
// as the editor's buttons do, and saves the result.
#include <iostream>
#include <memory>
#include <sstream>

#include "content/editor/EditorScene.h"
#include "content/editor/EditorTools.h"
#include "content/level/LevelCheck.h"
#include "content/level/LevelWriter.h"
#include "engine/core/Engine.h"
#include "tools/hillrush-track/TrackCommand.h"

namespace {

// Registers the subcommand while the program's statics are set up; main later calls the setup to
// bind the options, and the work it returns runs after parsing. That work resolves the tool names,
// loads the level into an EditorDocument, and hands scene and document to each tool in turn. The
// document carries the edits from one tool to the next and is what gets written at the end. A
// failure at any step before the write leaves the file on disk as it was.
struct Args {
  std::string tools, file, on, out;
};

// The object a tool works on when none is named.
std::string defaultTarget(const EditorTool& t) {
  const std::string c = t.component;
  if (c == "TestCreateBoardScore") return "ScoreBoards";
  // Empty means there is no default: the work then fails and asks for --on props[N].
  if (std::string(t.name) == "MakeAccFownFloor") return "";
  return "WayPoints";
}

std::string toolNames() {
  std::string s;
  for (const EditorTool& t : EditorTools()) s += (s.empty() ? "" : ", ") + std::string(t.name);
  return s;
}

const bool registered = RegisterTrackCommand({"apply", "Run authoring tools on a level and save it", 50,
                                              [](CLI::App& cmd) {
  // Shared, because CLI11 keeps references to these fields after this setup has returned, and the
  // work reads them later still.
  auto a = std::make_shared<Args>();
  cmd.add_option("tools", a->tools, "Tools to run in turn, separated by commas: " + toolNames())->required();
  cmd.add_option("file", a->file, "Level file")->required();
  cmd.add_option("--on", a->on,
                 "The object to run them on: WayPoints (the default), ScoreBoards (CreateText's), "
                 "props[N] (a pad, for MakeAccFownFloor), WP_N");
  cmd.add_option("-o,--output", a->out, "Write the result here instead of over FILE");
  return [a] {
    // The names are looked up before the level is loaded, so a misspelt second tool keeps the
    // first from running too. Spaces count: "A, B" looks up " B".
    std::vector<const EditorTool*> tools;
    std::stringstream list(a->tools);
    for (std::string name; std::getline(list, name, ',');) {
      const EditorTool* t = FindEditorTool(name);
      if (!t) return Fail("no tool \"" + name + "\"; the tools: " + toolNames());
      tools.push_back(t);
    }
    auto lv = LoadLevelOrSay(a->file);
    if (!lv) return 2;
    hr::Engine engine;
    engine.setEditMode(true);
    EditorScene scene(engine);
    EditorDocument doc = EditorDocument::FromLevel(*lv);
    scene.show(doc);
    for (const EditorTool* t : tools) {
      const std::string on = a->on.empty() ? defaultTarget(*t) : a->on;
      if (on.empty()) return Fail(std::string(t->name) + " works on a pad: name one with --on props[N]");
      hr::GameObject* target = scene.find(on);
      if (!target) return Fail("there is no object \"" + on + "\" in " + a->file);
      std::string message;
      if (!RunEditorTool(*t, target, scene, doc, message)) return Fail(message);
      std::cout << message << "\n";
      // Shows the edited document again before the next tool looks up its target in the scene.
      scene.show(doc);
    }
    auto problems = LevelProblems(doc.level);
    // rfind at position 0 tests for a prefix. Only a first problem that starts with "would not
    // load" blocks saving; other problems neither stop it nor get printed.
    if (!problems.empty() && problems.front().text.rfind("would not load", 0) == 0)
      return Fail("not saved: the level " + problems.front().text);
    std::string error;
    const std::string out = a->out.empty() ? a->file : a->out;
    if (!WriteLevelFile(out, doc.level, error)) return Fail(error);
    std::cout << out << ": saved\n";
    return 0;
  };
}});

}  // namespace
