#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hr {

class Engine;

// Runs the engine's frames in place of the window's clock and input (a replay): the window
// hands it the real time since its last frame and the viewer's keys, and keeps the engine's
// screen as the driver sets it.
class FrameDriver {
 public:
  enum class Key { Pause, Step, Faster, Slower };
  virtual ~FrameDriver() = default;
  // Runs the frames it wants for `realDt` seconds of real time; redraws when it runs none.
  virtual void drive(double realDt) = 0;
  virtual void key(Key k) = 0;
};

struct WindowOptions {
  int width = 540, height = 960;
  bool fullscreen = false;
  double seconds = 0;  // game seconds, 0 = until closed
  std::vector<std::pair<double, std::string>> screenshots;  // game time -> PNG path
  std::string title = "Hillrush";
  bool vsync = true;
  double frameDt = 0;  // game seconds per frame; 0 = the real time between frames (benchmarks fix it)
  // The 3D scene drawn smaller while frames are too slow for full size (RenderModule).
  bool autoSceneScale = false;
  FrameDriver* driver = nullptr;  // set: it runs the frames, and the player's input is not read
};

// The window and its per-frame work, for loops that are not ours (a browser calls frame()
// once per animation frame). RunWindowed is open() + `while (frame())` + close().
class WindowApp {
 public:
  WindowApp(Engine& engine, WindowOptions opt, std::function<void()> onFrame = {});
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // Creates the window, GL context, renderer, input, rumble and audio. False with `error` set
  // (one line; suggests --headless when there is no display).
  bool open(std::string& error);
  // Runs one frame: events, engine frame, drawing, screenshots, swap. False once the window
  // was closed, `seconds` of game time have passed, or a screenshot could not be written.
  bool frame();
  // The next frame counts as a first one (one nominal frame of time), so time spent away,
  // e.g. while a browser page was hidden, is not played out.
  void restartClock();
  // The page was hidden or shown (the window's own events report this by themselves).
  void setShown(bool shown);
  // Detaches everything from the engine and closes the window (also done by the destructor).
  void close();

  // Screenshots that failed to save (path: reason), for the caller to report.
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::string> failures_;
};

}  // namespace hr
