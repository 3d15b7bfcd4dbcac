/*
 * Finds or creates the current engine's image store, then paints a key's image only while its slot
 * is null.
 */
#include "content/ui/UiImages.h"

std::shared_ptr<hr::Texture> UiImages::Kept(const std::string& key,
                                            const std::function<std::shared_ptr<hr::Texture>()>& paint) {
  hr::Engine& engine = hr::Engine::current();
  UiImages* kept = engine.module<UiImages>();
  if (!kept) kept = engine.addModule<UiImages>();
  auto& slot = kept->images_[key];
  if (!slot) slot = paint();
  return slot;
}
