#pragma once
#include <string>
#include <vector>

#include "content/editor/EditorDocument.h"
#include "content/editor/EditorScene.h"

// The authoring tools, each an operation of a component on an object of the editor's scene,
// offered as a button (and a key) when the selected object carries the component, and run
// by `hillrush-track apply`.
struct EditorTool {
  const char* name;       // the operation: "Fun0", "Rename", ...
  const char* component;  // the component that carries it
  const char* key;        // its key in the editor (and in input scripts)
  const char* help;       // what it does, in a few words
};
const std::vector<EditorTool>& EditorTools();
const EditorTool* FindEditorTool(const std::string& name);
// The tools the object carries, in the list's order.
std::vector<const EditorTool*> ToolsOn(hr::GameObject* target);

// Runs `tool` on `target` in `scene`, which shows `doc`; then reads what changed back into
// `doc`. False with `message` saying why when nothing could be done (the object lacks the
// component, the first child's name is not a P number, no road below); otherwise `message`
// says what happened, and what of it the level file cannot keep.
bool RunEditorTool(const EditorTool& tool, hr::GameObject* target, EditorScene& scene, EditorDocument& doc,
                   std::string& message);
