/*
 * Loads the download settings once, builds the active environment's download root from them, and
 * merges JSON text over them. AssetBundleLoader asks Instance for the shared copy and URLRoot for
 * the address; a null instance or an empty root ends its download at the first step. Apply works
 * on a copy of the settings, so it takes in a whole text or none of it.
 */
#include "framework/bundle/AssetBundleConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"
#include "framework/bundle/BundleInfo.h"

namespace Korvane::Game {

AssetBundleConfig* AssetBundleConfig::Instance() {
  // A null result is not remembered: each call tries again until an engine is current and has the
  // asset.
  if (!s_instance)
    if (hr::Engine* e = hr::Engine::currentOrNull()) s_instance = e->resources().load<AssetBundleConfig>("AssetBundleConfig");
  return s_instance.get();
}

std::string AssetBundleConfig::URLRoot() const {
  const std::string* root = &urlDevelop;
  if (type == Type::Staging)
    root = &urlStaging;
  else if (type == Type::Production)
    root = &urlProduction;
  // Returned before the build number is added, or the loader's empty() test could not tell an
  // environment without a root.
  if (root->empty()) return *root;
  std::string trimmed = *root;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  return trimmed + "/" + BundleInfo::BuildNumber() + "/";
}

bool AssetBundleConfig::Apply(const std::string& text, std::string& why) {
  nlohmann::json j;
  std::string error;
  if (!hr::ParseJsonText(text, 4, j, error)) {
    why = "not JSON (" + error + ")";
    return false;
  }
  if (!j.is_object()) {
    why = "not a JSON object";
    return false;
  }
  // Starting from the current values keeps the settings that the text leaves out.
  AssetBundleConfig next = *this;
  for (auto& [key, v] : j.items()) {
    if (key == "type") {
      if (v == "Develop")
        next.type = Type::Develop;
      else if (v == "Staging")
        next.type = Type::Staging;
      else if (v == "Production")
        next.type = Type::Production;
      else {
        why = "\"type\" must be \"Develop\", \"Staging\" or \"Production\"";
        return false;
      }
    } else if (key == "downloadBundles") {
      if (!v.is_boolean()) {
        why = "\"downloadBundles\" must be true or false";
        return false;
      }
      next.downloadBundles = v.get<bool>();
    } else if (key == "urlDevelop" || key == "urlStaging" || key == "urlProduction") {
      // A value that is no string reads as empty here instead of making get throw; the is_string
      // test below still refuses it.
      const std::string s = v.is_string() ? v.get<std::string>() : std::string();
      // A download root is a web address; anything else (a file:// path) is no root.
      if (!v.is_string() || (!s.empty() && s.rfind("http://", 0) != 0 && s.rfind("https://", 0) != 0) ||
          s.size() > 2000) {
        why = "\"" + key + "\" must be an http:// or https:// address, or empty";
        return false;
      }
      (key == "urlDevelop" ? next.urlDevelop : key == "urlStaging" ? next.urlStaging : next.urlProduction) = s;
    } else {
      why = "unknown key \"" + hr::Excerpt(key) + "\"";
      return false;
    }
  }
  *this = std::move(next);
  return true;
}

}  // namespace Korvane::Game
