// hillrush-track render FILE -o PNG: the track from above with its height profile.
#include <iostream>
#include <memory>

#include "content/editor/TrackMap.h"
#include "engine/platform/PngFile.h"
#include "tools/hillrush-track/TrackCommand.h"

namespace {

// Loads a level, has DrawTrackMap turn it into an image in memory and writes that as a PNG. The
// level file is only read, and the output path is checked against it before anything is drawn.
struct Args {
  std::string file, out;
  int width = 1280, height = 860;
};

const bool registered = RegisterTrackCommand({"render", "Draw a PNG map of the track with its height profile", 40,
                                              [](CLI::App& cmd) {
  auto a = std::make_shared<Args>();
  cmd.add_option("file", a->file, "Level file")->required();
  cmd.add_option("-o,--output", a->out, "The PNG to write")->required();
  // CLI11 tests the range, ends included, while parsing. A width of 399 therefore ends in main's
  // Fail with status 2, and the work never runs.
  cmd.add_option("--width", a->width, "Width in pixels (400 to 8000)")->check(CLI::Range(400, 8000));
  cmd.add_option("--height", a->height, "Height in pixels (300 to 8000)")->check(CLI::Range(300, 8000));
  return [a] {
    auto lv = LoadLevelOrSay(a->file);
    if (!lv) return 2;
    // Without this, swapping the arguments or repeating the name would replace the level with a
    // picture.
    if (a->out == a->file) return Fail(a->out + ": is the level itself; name another file for the picture");
    TrackMapImage img = DrawTrackMap(*lv, a->width, a->height);
    std::string error;
    // Uses the size the image reports, which has to match its pixel data.
    if (!hr::WritePng(a->out, img.width, img.height, img.rgba, error)) return Fail(error);
    std::cout << a->out << ": " << img.width << "x" << img.height << " map of " << (lv->name.empty() ? a->file : lv->name)
              << "\n";
    return 0;
  };
}});

}  // namespace
