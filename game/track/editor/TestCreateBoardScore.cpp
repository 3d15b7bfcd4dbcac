#include "game/track/editor/TestCreateBoardScore.h"

#include <vector>

#include "engine/core/Engine.h"

void TestCreateBoardScore::CreateText() {
  // Handles: destroying a label's object takes the labels below it along.
  std::vector<hr::Ref<hr::GameObject>> doomed;
  for (hr::TextMesh* label : gameObject()->GetComponentsInChildren<hr::TextMesh>(true))
    doomed.emplace_back(label->gameObject());
  for (auto& go : doomed)
    if (go) hr::DestroyImmediate(go.get());
}

void TestCreateBoardScore::visit(hr::FieldVisitor& v) {
  v("tmp", tmp);
  v("offset", offset);
}
