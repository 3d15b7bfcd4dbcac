#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/graphics/Material.h"

// The interface images an engine has painted, kept for its whole run: every race load builds
// its canvases again, and would otherwise paint the same discs, medals and boxes each time.
// One set per engine, so an image never carries another engine's GPU copy. Shared images are
// read-only: whoever wants to paint on one makes its own.
class UiImages : public hr::EngineModule {
 public:
  // The current engine's image under `key`, painted by `paint` the first time it is asked for.
  static std::shared_ptr<hr::Texture> Kept(const std::string& key,
                                           const std::function<std::shared_ptr<hr::Texture>()>& paint);
  size_t size() const { return images_.size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<hr::Texture>> images_;
};
