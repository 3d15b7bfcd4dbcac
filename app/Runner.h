#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace hr {
class Engine;
}

namespace hr::app {

// Watches a run from inside, for benchmarks: `started` once the engine and its modules (the
// window's renderer too) exist, just before the first scene is built; `frameDone` after each
// frame, once a window has shown it.
struct RunWatch {
  std::function<void(Engine&)> started;
  std::function<void(Engine&)> frameDone;
};

// Runs the game as the options say: checks every file, builds the engine, registers the
// scenes, runs headless or in a window, and prints the result object when asked.
// Returns the exit status: 0 on a normal end, 2 on a bad argument or file (one line on
// `err` naming it), 1 when the run itself failed (e.g. the trace could not be written).
int RunGame(const Options& options, std::ostream& out, std::ostream& err, const RunWatch* watch = nullptr);

// The whole command line, as main() sees it (args[0] is the program name).
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const RunWatch* watch = nullptr);

}  // namespace hr::app
