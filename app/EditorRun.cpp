/*
 * Checks the editor's arguments, then builds an engine, a window and the editor, runs frames until
 * the window stops, and turns what happened into an exit status. The paths and the input script
 * are checked before the log or engine exists, so a bad argument ends the run early. After the
 * loop, failures no longer stop the run: they are written to err and raise the status to 1.
 */
#include "app/EditorRun.h"

#include <filesystem>
#include <memory>

#include "app/EngineSetup.h"
#include "app/InputScript.h"
#include "app/RunLog.h"
#include "content/editor/EditorController.h"
#include "engine/core/Engine.h"
#include "engine/core/LogFile.h"
#include "engine/core/TextFile.h"
#include "engine/platform/WindowApp.h"

namespace hr::app {

int RunEditor(const Options& o, std::ostream& err) {
  // Prints one line and yields status 2, so each check can refuse and leave in a single return.
  auto bad = [&](const std::string& line) {
    err << OneLine(line) << '\n';
    return 2;
  };
  namespace fs = std::filesystem;
  // Passing ec picks the overloads that report failure by returning false instead of throwing.
  std::error_code ec;
  if (fs::is_directory(o.edit, ec)) return bad("hillrush: --edit " + o.edit + ": is a directory, not a level file");
  // A missing file is accepted as a new level if its directory exists. A bare "track.json" has an
  // empty parent path and skips the directory check.
  if (!fs::exists(o.edit, ec)) {
    fs::path dir = fs::path(o.edit).parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec))
      return bad("hillrush: --edit " + o.edit + ": there is no directory " + dir.string() + " to save it in");
  }
  std::shared_ptr<InputScript> script;
  if (!o.input.empty()) {
    auto l = InputScript::load(o.input);
    if (!l.events) return bad("hillrush: --input " + l.error);
    script = std::make_shared<InputScript>(std::move(*l.events));
  }
  for (auto& shot : o.screenshots)
    if (fs::equivalent(shot.file, o.edit, ec)) return bad("hillrush: --screenshot " + shot.file + ": is the level being edited");

  RunLog log(o.verbose, err);
  log.openFile(LogFile::defaultPath());
  EngineConfig cfg;
  cfg.width = o.width;
  cfg.height = o.height;
  cfg.seed = o.seed.value_or(1);
  Engine engine(cfg);  // no preferences file: the money of test races stays in the editor
  AddEngineModules(engine);
  if (script) engine.input().addSource(script);

  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.seconds = o.seconds.value_or(0.0);
  wo.title = "Hillrush editor: " + o.edit;
  for (auto& s : o.screenshots) wo.screenshots.emplace_back(s.time, s.file);
  WindowApp window(engine, wo);
  std::string error;
  if (!window.open(error)) return bad("hillrush: " + error);
  AttachGroundProbe(engine);
  // Start comes after open() and the probe; a null result leaves its reason in error.
  EditorController* editor = EditorController::Start(engine, o.edit, error);
  if (!editor) return bad("hillrush: --edit " + error);
  while (window.frame()) {
  }
  window.close();
  int status = 0;
  // However the window went (closed, ctrl+q, --seconds), the changes not saved are kept.
  std::string kept;
  // False with kept empty means there is nothing to report; false with text in it means that
  // keeping the changes failed.
  if (editor->keepUnsaved(kept))
    err << "hillrush: unsaved changes kept in " << OneLine(kept) << '\n';
  else if (!kept.empty()) {
    err << "hillrush: unsaved changes could not be kept: " << OneLine(kept) << '\n';
    status = 1;
  }
  for (auto& f : window.failures()) {
    err << "hillrush: --screenshot " << OneLine(f) << '\n';
    status = 1;
  }
  return status;
}

}  // namespace hr::app
