#include "engine/graphics/ImageEffectShader.h"

#include <map>

namespace hr {

namespace {
struct Entry {
  std::string source;
  unsigned version = 0;
};
// Shader sources are program-wide assets, like the font files; main thread only.
std::map<std::string, Entry>& registry() {
  static std::map<std::string, Entry> r;
  return r;
}
}  // namespace

void RegisterImageEffectShader(const std::string& name, const std::string& glslFragmentSource) {
  Entry& e = registry()[name];
  e.source = glslFragmentSource;
  ++e.version;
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
