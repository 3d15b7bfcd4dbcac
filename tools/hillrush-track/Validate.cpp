// hillrush-track validate FILE...: every problem of each level, one a line; exit 2 when any.
#include <iostream>
#include <memory>

#include "content/level/LevelCheck.h"
#include "engine/core/TextFile.h"
#include "tools/hillrush-track/TrackCommand.h"

namespace {

const bool registered = RegisterTrackCommand({"validate", "List every problem of level files (exit 2 when any)", 20,
                                              [](CLI::App& cmd) {
  auto files = std::make_shared<std::vector<std::string>>();
  cmd.add_option("files", *files, "Level files")->required();
  return [files] {
    int status = 0;
    for (const std::string& f : *files) {
      LevelLoad l = LoadLevelFile(f);
      if (!l.level) {
        std::cout << hr::OneLine(l.error) << "\n";
        status = 2;
        continue;
      }
      // A key the game does not read may be a typo, or a note the maker keeps on purpose: shown,
      // and a problem only for the game's --strict.
      for (const std::string& w : l.warnings) std::cout << hr::OneLine(w) << "\n";
      auto problems = LevelProblems(*l.level);
      for (const LevelProblem& p : problems) std::cout << f << ": " << p.text << "\n";
      if (problems.empty() && l.warnings.empty()) std::cout << f << ": ok\n";
      if (!problems.empty()) status = 2;
    }
    return status;
  };
}});

}  // namespace
