/*
 * Drives the level editor through key events and checks the document, selection, history, saved
 * file and play mode that follow. Each test gets its own temporary copy of the default level and a
 * controller started on an engine with physics, tween and UI modules. key() feeds the input and
 * runs frames, so results are read only after the engine has handled the press. Saved files are
 * compared as text with what was read before the edits, so a stray change shows up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/editor/EditorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "game/player/PlayerSystem.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, so a changed line ending counts as a difference too.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of `b` that differ from those of `a`, as "-old" and "+new" (same line count).
std::vector<std::string> changedLines(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::vector<std::string> out;
  for (std::string l, m; std::getline(x, l) && std::getline(y, m);)
    if (l != m) out.push_back("-" + l), out.push_back("+" + m);
  return out;
}

// The editor driven as a person does, by its keys, headless: the same controller, scene
// and panels as in the window, without the drawing.
class EditorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs side by side apart. Tests in one process share the name, and
    // copy_file fails on an existing target, so TearDown has to remove the directory before the
    // next SetUp.
    dir = fs::temp_directory_path() / ("hr-editor-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    file = dir / "track.json";
    fs::copy_file(DefaultLevelPath(), file);
    hr::PhysicsWorld::of(engine);
    hr::TweenModule::Of(engine);
    engine.addModule<hr::UiModule>(engine);
    std::string error;
    editor = EditorController::Start(engine, file.string(), error);
    ASSERT_TRUE(editor) << error;
    frames(2);
  }
  void TearDown() override { fs::remove_all(dir); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }
  // Spreads a press over two frames: down in the first, up in the second, so repeated calls arrive
  // as separate presses. The modifier goes down before the key, so it is already held when the key
  // arrives.
  void key(const std::string& k, const char* modifier = nullptr) {
    if (modifier) engine.input().push(hr::KeyEvent{hr::KeyEvent::Down, modifier});
    engine.input().push(hr::KeyEvent{hr::KeyEvent::Down, k});
    frames(1);
    engine.input().push(hr::KeyEvent{hr::KeyEvent::Up, k});
    if (modifier) engine.input().push(hr::KeyEvent{hr::KeyEvent::Up, modifier});
    frames(1);
  }
  hr::Engine engine;
  fs::path dir, file;
  // Borrowed from Start and not deleted by the fixture.
  EditorController* editor = nullptr;
};

TEST_F(EditorSession, AMoveAToolItsUndoAndASaveChangeJustThatPointInTheFile) {
  const std::string before = slurp(file);
  // The first press selects WP_1 and each further one the next point, so three presses end on
  // WP_3.
  for (int i = 0; i < 3; ++i) key("]");
  ASSERT_EQ(editor->selection().kind, EditorSelection::Kind::Point);
  EXPECT_EQ(editor->selectedObject()->name(), "WP_3");
  // Five moves of 1 along x take the point from 20 to 25, the only changed line expected in the
  // file.
  for (int i = 0; i < 5; ++i) key("right");
  key("f2");  // Fun1: the track reversed
  EXPECT_EQ(editor->doc().points[0].name, "WP_28");
  // The whole reversal is one history step, so a single undo restores the names and leaves the
  // five moves in place, still unsaved.
  key("z", "ctrl");
  EXPECT_EQ(editor->doc().points[0].name, "WP_1");
  EXPECT_FALSE(editor->history().saved());
  key("s", "ctrl");
  EXPECT_TRUE(editor->history().saved()) << editor->status();
  EXPECT_EQ(changedLines(before, slurp(file)),
            (std::vector<std::string>{"-    [20, 406.8, 120],", "+    [25, 406.8, 120],"}));
  for (int i = 0; i < 5; ++i) key("z", "ctrl");  // one step each
  key("s", "ctrl");
  EXPECT_EQ(slurp(file), before) << "every move undone and saved: the file as it came";
}

TEST_F(EditorSession, PropsAndPointsComeAndGoAndALevelThatWouldNotLoadIsNotSaved) {
  const size_t props = editor->doc().level.props.size(), points = editor->doc().points.size();
  key("7");  // a stone at the middle of the view
  ASSERT_EQ(editor->doc().level.props.size(), props + 1);
  ASSERT_EQ(editor->selection().kind, EditorSelection::Kind::Prop);
  EXPECT_EQ(editor->doc().level.props[editor->selection().index].type, "stone");
  key("delete");
  EXPECT_EQ(editor->doc().level.props.size(), props);
  key("]");
  key("insert");
  EXPECT_EQ(editor->doc().points.size(), points + 1);
  EXPECT_EQ(editor->doc().curve().size(), points + 1) << "numbered into the curve at once";

  const std::string before = slurp(file);
  hr::LogCapture quiet;
  key("f3");  // Fun2: every point a P: no curve
  EXPECT_FALSE(editor->problems().empty());
  EXPECT_EQ(editor->problems().front().text.rfind("too few control points", 0), 0u) << editor->problems().front().text;
  // The save is refused while the level has no curve: the status tells why and the file keeps the
  // text read above.
  key("s", "ctrl");
  EXPECT_TRUE(editor->statusIsProblem());
  EXPECT_EQ(editor->status().rfind("not saved: ", 0), 0u) << editor->status();
  EXPECT_EQ(slurp(file), before);
  key("f4");  // Rename: the curve again
  // Rename numbers the inserted point along with the others, so the curve takes in all of them.
  EXPECT_EQ(editor->doc().curve().size(), points + 1);
}

TEST_F(EditorSession, PlayRacesTheEditedTrackAndComesBackWhereItWas) {
  key("]");
  key("right");
  // A copy, not a reference, so it keeps the edited points while the editor goes into play and
  // back.
  const auto edited = editor->doc().level.controlPoints;
  key("f5");
  frames(2);
  ASSERT_TRUE(editor->playing());
  EXPECT_FALSE(engine.editMode());
  // A PlayerSystem shows that the race is really there: it must be found during play and be gone
  // after the second f5.
  auto* player = engine.findObjectOfType<PlayerSystem>();
  ASSERT_TRUE(player);
  frames(30);
  key("f5");
  frames(2);
  EXPECT_FALSE(editor->playing());
  EXPECT_TRUE(engine.editMode());
  EXPECT_FALSE(engine.findObjectOfType<PlayerSystem>());
  EXPECT_EQ(editor->doc().level.controlPoints.size(), edited.size());
  // The copy includes the move made by the right key, so going back to the points in the file
  // would fail here.
  EXPECT_EQ(editor->doc().level.controlPoints[0], edited[0]);
  EXPECT_EQ(editor->selectedObject()->name(), "WP_1");
}

}  // namespace
