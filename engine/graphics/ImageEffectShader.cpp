/*
 * Keeps image-effect shaders in one map by name. Registering stores the source and optional
 * pass-through test and raises the version; the lookups never add an entry, so an unknown name
 * gives null, false or 0.
 */
#include "engine/graphics/ImageEffectShader.h"

#include <map>

#include "engine/graphics/Material.h"

namespace hr {

namespace {
struct Entry {
  std::string source;
  ImageEffectPassThrough passesThrough;
  // The first registration makes this 1, leaving 0 to mean an unknown name.
  unsigned version = 0;
};
// Shader sources are program-wide assets, like the font files; main thread only.
std::map<std::string, Entry>& registry() {
  static std::map<std::string, Entry> r;
  return r;
}
}  // namespace

void RegisterImageEffectShader(const std::string& name, const std::string& glslFragmentSource,
                               ImageEffectPassThrough passesThrough) {
  Entry& e = registry()[name];
  e.source = glslFragmentSource;
  e.passesThrough = std::move(passesThrough);
  ++e.version;
}

bool ImageEffectPassesThrough(const Material& material, int width, int height) {
  auto it = registry().find(material.shader);
  // A shader registered without a test counts as changing the picture.
  return it != registry().end() && it->second.passesThrough && it->second.passesThrough(material, width, height);
}

const std::string* FindImageEffectShader(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second.source;
}

unsigned ImageEffectShaderVersion(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? 0 : it->second.version;
}

}  // namespace hr
