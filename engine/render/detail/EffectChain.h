#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/platform/detail/GlApi.h"
#include "engine/render/detail/GlProgram.h"

namespace hr {

class Behaviour;

// The camera's image effects: the passes their image steps ask for this frame, run between
// two offscreen pictures and the window. Needs a current GL context for its whole life.
class EffectChain {
 public:
  // `emptyVao` draws the full-screen triangle; it stays the caller's.
  explicit EffectChain(GLuint emptyVao);
  ~EffectChain();
  EffectChain(const EffectChain&) = delete;
  EffectChain& operator=(const EffectChain&) = delete;

  // Runs each effect's image step on stand-ins of the pictures and keeps the passes it asks
  // for; each step reads the last picture written, and one that writes nothing passes it on.
  // True when some pass would change the picture: the scene must then go through them.
  bool record(const std::vector<Behaviour*>& effects, int width, int height);
  // Binds the first picture, with a depth buffer, for the scene to be drawn into.
  void bindScene(int width, int height);
  // Runs the recorded passes as asked on pictures of the scene's size; the last picture
  // reaches the window, stretched to its size when the scene was drawn smaller. Returns the
  // draw calls made.
  int run(int sceneWidth, int sceneHeight, int windowWidth, int windowHeight);
  // The scene's picture, drawn smaller than the window, stretched into it. One draw call.
  void present(int sceneWidth, int sceneHeight, int windowWidth, int windowHeight);

 private:
  // An offscreen picture: colour texture, with a depth buffer when the scene draws into it.
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    void ensure(int w, int h, bool withDepth);
    void release();
  };
  struct Effect {
    std::unique_ptr<GlProgram> program;
    unsigned version = 0;
    bool failed = false;
  };
  // Pictures 0 and 1 are the two targets, kWindow the window.
  static constexpr int kWindow = 2;
  struct Pass {
    int src = 0, dst = 0;
    bool copy = true;
    Material material;
  };

  GlProgram* effectProgram(const std::string& name);
  // One full-screen pass from `srcTexture` into `dstFbo` (0 = the window); a source of another
  // size than the destination is read smoothed.
  void blit(GLuint srcTexture, int srcW, int srcH, GLuint dstFbo, int dstW, int dstH, const Material* m);

  GLuint emptyVao_;
  GlProgram copyProgram_;
  Target targets_[2];
  std::unordered_map<std::string, Effect> effects_;
  std::set<std::string> warned_;
  // Kept between frames so a steady chain allocates nothing.
  std::vector<Pass> passes_;
  size_t passCount_ = 0;
  int chainEnd_ = 0;  // the target holding the picture when no pass wrote the window
};

}  // namespace hr
