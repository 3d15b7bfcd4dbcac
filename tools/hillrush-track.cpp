// The authoring command for level files: hillrush-track SUBCOMMAND ... (see --help, and the
// README). Each subcommand is a file of its own in tools/hillrush-track/.
#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/core/Log.h"
#include "tools/hillrush-track/TrackCommand.h"

int main(int argc, char** argv) {
  CLI::App cli{"Makes, checks, shows and changes Hillrush level files.", "hillrush-track"};
  cli.require_subcommand(1);
  std::function<int()> work;
  std::string names;
  bool known = false;
  for (const TrackCommand& c : TrackCommands()) {
    names += (names.empty() ? "" : ", ") + c.name;
    known |= argc > 1 && c.name == argv[1];
  }
  if (argc < 2) return Fail("name a subcommand: " + names + " (hillrush-track --help says more)");
  if (!known && argv[1][0] != '-') return Fail("no subcommand \"" + std::string(argv[1]) + "\"; the subcommands: " + names);
  for (const TrackCommand& c : TrackCommands()) {
    CLI::App* sub = cli.add_subcommand(c.name, c.summary);
    auto run = std::make_shared<std::function<int()>>(c.setup(*sub));
    sub->callback([&work, run] { work = *run; });
  }
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return cli.exit(e);
    return Fail(e.what());
  }
  // The engine's warnings are for games; a tool's reader wants only its own lines.
  hr::Log::SetStderrLevel(hr::LogLevel::Error);
  try {
    return work ? work() : 2;
  } catch (const std::exception& e) {
    std::cerr << "hillrush-track: internal error: " << e.what() << "\n";
    return 1;
  }
}
