#include "engine/platform/WindowApp.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <chrono>
#include <cmath>
#include <string_view>

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/detail/SdlInput.h"
#include "engine/render/RenderModule.h"
#include "engine/services/AppVisibility.h"
#include "engine/services/PauseControl.h"
#include "engine/ui/UiModule.h"

namespace hr {

struct WindowApp::Impl {
  Engine& engine;
  WindowOptions opt;
  std::function<void()> onFrame;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool sdlStarted = false;
  bool padsStarted = false;
  RenderModule* renderer = nullptr;
  std::shared_ptr<SdlInput> input;
  std::vector<SDL_GameController*> pads;
  std::vector<std::pair<double, std::string>> shots;  // pending, by time
  std::chrono::steady_clock::time_point last;
  bool firstFrame = true;
  bool open = false;
  bool wasPaused = false;
  bool swapPending = false;  // the last frame is drawn but not yet shown

  void present() {
    if (!swapPending) return;
    swapPending = false;
    SDL_GL_SwapWindow(window);
  }

  Impl(Engine& e, WindowOptions o, std::function<void()> f) : engine(e), opt(std::move(o)), onFrame(std::move(f)) {}

  void resized() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // A replay keeps the screen it was recorded on, drawn into whatever the window is now.
    if (!opt.driver) {
      engine.setScreenSize(std::max(1, w), std::max(1, h));
      engine.setPixelRatio(h > 0 && dh > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.f);
    }
    if (renderer) renderer->setViewport(dw, dh);
    if (input) input->resize(std::max(1, w), std::max(1, h));
  }

  void openPad(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(index)) pads.push_back(c);
  }

  // A replay's viewer keys: Space or P pauses, Right or . steps a frame, Up or + and Down or -
  // change the speed, Esc closes (as closing the window does). True when `ev` was one.
  bool viewerEvent(const SDL_Event& ev, bool& quit) {
    if (ev.type != SDL_KEYDOWN) return false;
    using K = FrameDriver::Key;
    switch (ev.key.keysym.sym) {
      case SDLK_SPACE:
      case SDLK_p:
        if (!ev.key.repeat) opt.driver->key(K::Pause);
        return true;
      case SDLK_RIGHT:
      case SDLK_PERIOD:
        opt.driver->key(K::Step);
        return true;
      case SDLK_UP:
      case SDLK_PLUS:
      case SDLK_EQUALS:
      case SDLK_KP_PLUS:
        if (!ev.key.repeat) opt.driver->key(K::Faster);
        return true;
      case SDLK_DOWN:
      case SDLK_MINUS:
      case SDLK_KP_MINUS:
        if (!ev.key.repeat) opt.driver->key(K::Slower);
        return true;
      case SDLK_ESCAPE:
        quit = true;
        return true;
      default:
        return false;
    }
  }

  // Pause keys, focus and a resuming tap go to the pause; true when `ev` was used up there.
  bool pauseEvent(const SDL_Event& ev) {
    PauseControl& pause = PauseControl::of(engine);
    switch (ev.type) {
      case SDL_KEYDOWN: {
        SDL_Keycode k = ev.key.keysym.sym;
        // With nothing that can pause (an editor), the keys are the keys.
        if ((k != SDLK_ESCAPE && k != SDLK_p) || !pause.attached()) return false;
        if (!ev.key.repeat) pause.pressed(k == SDLK_ESCAPE ? PauseCause::EscapeKey : PauseCause::PKey);
        return true;
      }
      case SDL_CONTROLLERBUTTONDOWN:
        if (ev.cbutton.button != SDL_CONTROLLER_BUTTON_START) return false;
        pause.pressed(PauseCause::StartButton);
        return true;
      case SDL_WINDOWEVENT:
        // A phone game pauses when it leaves the screen; a window does when it leaves the player.
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            ev.window.event == SDL_WINDOWEVENT_HIDDEN)
          pause.lostFocus();
        // Leaving the screen and coming back, for the services (losing focus alone is neither).
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_HIDDEN)
          AppVisibility::of(engine).set(false);
        else if (ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED)
          AppVisibility::of(engine).set(true);
        return false;
      case SDL_MOUSEBUTTONDOWN:
        return ev.button.which != SDL_TOUCH_MOUSEID && pause.tapped();
      case SDL_FINGERDOWN:
        return pause.tapped();
      default:
        return false;
    }
  }

  // Keys and gamepad buttons also name themselves to the interface, for buttons that take
  // them as shortcuts: "T", "Return", "PadY". They go on to the virtual finger as well.
  void shortcutEvent(const SDL_Event& ev) {
    UiModule* ui = engine.module<UiModule>();
    if (!ui) return;
    if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
      if (const char* name = SDL_GetKeyName(ev.key.keysym.sym); name && *name) ui->shortcut(name);
    } else if (ev.type == SDL_CONTROLLERBUTTONDOWN) {
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(ev.cbutton.button));
      if (!name || !*name) return;
      std::string pad = "Pad";
      pad += static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      pad += name + 1;
      ui->shortcut(pad);
    }
  }

  void closePad(SDL_JoystickID id) {
    for (auto it = pads.begin(); it != pads.end(); ++it)
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
        SDL_GameControllerClose(*it);
        pads.erase(it);
        return;
      }
  }
};

WindowApp::WindowApp(Engine& engine, WindowOptions opt, std::function<void()> onFrame)
    : impl_(std::make_unique<Impl>(engine, std::move(opt), std::move(onFrame))) {}

WindowApp::~WindowApp() { close(); }

bool WindowApp::open(std::string& error) {
  Impl& I = *impl_;
  if (I.open) return true;
  // Touches come as finger events; SDL's mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window (") + SDL_GetError() +
            "); no display? Use --headless to run without one";
    return false;
  }
  I.sdlStarted = true;
#ifndef __EMSCRIPTEN__
  // With no display SDL falls back to its offscreen driver and the game would play unseen.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && std::string_view(driver) == "offscreen" && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "cannot open a window (no display to show it on); use --headless to run without one, or "
            "xvfb-run -a for a virtual display";
    close();
    return false;
  }
#endif
  I.padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
#ifdef __EMSCRIPTEN__
  // WebGL 2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (I.opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  I.window = SDL_CreateWindow(I.opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, I.opt.width), std::max(1, I.opt.height), flags);
  if (!I.window) {
    error = std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one";
    close();
    return false;
  }
  I.gl = SDL_GL_CreateContext(I.window);
  if (!I.gl) {
    error = std::string("cannot create an OpenGL 3.3 context (") + SDL_GetError() +
            "); use --headless to run without a window";
    close();
    return false;
  }
  SDL_GL_MakeCurrent(I.window, I.gl);
#ifndef __EMSCRIPTEN__  // the browser paces frames itself
  if (I.opt.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!I.opt.vsync) SDL_GL_SetSwapInterval(0);
#endif

  Engine& e = I.engine;
  I.renderer = e.module<RenderModule>();
  if (I.renderer)
    I.renderer->attach();
  else
    I.renderer = e.addModule<RenderModule>(e);
  I.input = std::make_shared<SdlInput>(I.opt.width, I.opt.height);
  I.input->bindings = &e.input().keyBindings;
  if (!I.opt.driver) e.input().addSource(I.input);
  I.resized();
  if (!e.module<AudioModule>()) e.addModule<AudioModule>(e, AudioBackendKind::Device);
  if (I.padsStarted)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) I.openPad(i);
  // A gamepad at hand is what the player means to use: the ready screen names its buttons.
  if (!I.pads.empty() && !I.opt.driver) e.input().noteDevice(InputDevice::Gamepad);
  Impl* self = &I;
  Haptics::SetBackend([self](HapticType, const HapticPattern& p) {
    auto strength = [](float v) { return static_cast<Uint16>(Mathf::Clamp01(v) * 65535.f); };
    for (SDL_GameController* c : self->pads)
      SDL_GameControllerRumble(c, strength(p.lowFrequency), strength(p.highFrequency),
                               static_cast<Uint32>(std::max(0, p.milliseconds)));
  });

  // The previous frame is shown just before the next one is drawn (see frame()).
  I.renderer->beforeDraw = [self] { self->present(); };
  I.renderer->autoSceneScale = I.opt.autoSceneScale;
  I.shots = I.opt.screenshots;
  std::stable_sort(I.shots.begin(), I.shots.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  I.firstFrame = true;
  I.open = true;
  return true;
}

bool WindowApp::frame() {
  Impl& I = *impl_;
  if (!I.open) return false;
  bool quit = false;
  SDL_Event ev;
  I.input->keysDriveFinger = I.engine.input().keysSteer;
  while (SDL_PollEvent(&ev)) {
    if (I.opt.driver) {
      // A replay's input is its recording: the player's only picks what to watch.
      if (ev.type == SDL_QUIT) quit = true;
      if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) I.resized();
      I.viewerEvent(ev, quit);
      continue;
    }
    if (I.pauseEvent(ev)) continue;
    switch (ev.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) I.resized();
        break;
      case SDL_CONTROLLERDEVICEADDED:
        I.openPad(ev.cdevice.which);
        I.engine.input().noteDevice(InputDevice::Gamepad);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        I.closePad(ev.cdevice.which);
        I.input->handle(ev);
        break;
      default:
        I.shortcutEvent(ev);
        I.input->handle(ev);
        break;
    }
  }
  if (quit || I.engine.quitRequested()) return false;
  // Paused, the game must not find a finger left down when it runs again.
  if (I.engine.paused() != I.wasPaused) {
    I.wasPaused = I.engine.paused();
    if (I.wasPaused)
      I.input->suspend();
    else
      I.input->resume();
  }

  auto now = std::chrono::steady_clock::now();
  double dt = I.firstFrame ? 1.0 / 60.0 : std::chrono::duration<double>(now - I.last).count();
  if (I.opt.frameDt > 0) dt = I.opt.frameDt;
  // To the microsecond, as a recording keeps it, so a replay's frames are exactly these.
  dt = static_cast<double>(std::llround(std::clamp(dt, 0.0, 60.0) * 1e6)) / 1e6;
  I.last = now;
  I.firstFrame = false;
  if (I.opt.driver)
    I.opt.driver->drive(dt);
  else
    I.engine.frame(dt);  // the renderer draws at the end of the frame
  if (I.onFrame) I.onFrame();

  double t = I.engine.time().time;
  bool ok = true;
  while (!I.shots.empty() && I.shots.front().first <= t + 1e-6) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = I.renderer->readPixels(w, h);
    std::string err;
    if (!WritePng(I.shots.front().second, w, h, px, err)) {
      failures_.push_back(err);
      ok = false;
    }
    I.shots.erase(I.shots.begin());
  }
  // Shown at the start of the next frame's drawing: the driver's threads rasterise this one
  // while the game runs the next frame's update.
  // The first frame is shown at once: start-up ends when the window shows something.
  I.renderer->flush();
  I.swapPending = true;
  if (I.engine.time().frameCount <= 1) I.present();
  if (!ok) return false;
  if (I.opt.seconds > 0 && t + 1e-6 >= I.opt.seconds) return false;
  if (I.engine.quitRequested()) return false;
  return true;
}

void WindowApp::restartClock() { impl_->firstFrame = true; }

void WindowApp::setShown(bool shown) { AppVisibility::of(impl_->engine).set(shown); }

void WindowApp::close() {
  Impl& I = *impl_;
  if (I.open) {
    I.present();
    if (I.renderer) I.renderer->beforeDraw = nullptr;
    Haptics::SetBackend({});
    if (I.input) I.input->enabled = false;
    if (I.renderer) I.renderer->detach();  // while its context is still current
  }
  I.open = false;
  for (SDL_GameController* c : I.pads) SDL_GameControllerClose(c);
  I.pads.clear();
  if (I.gl) SDL_GL_DeleteContext(I.gl);
  I.gl = nullptr;
  if (I.window) SDL_DestroyWindow(I.window);
  I.window = nullptr;
  if (I.padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  I.padsStarted = false;
  if (I.sdlStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Last one out shuts SDL down fully (its D-Bus connection with it).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  I.sdlStarted = false;
}

}  // namespace hr
