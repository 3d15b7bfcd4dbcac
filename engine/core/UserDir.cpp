/*
 * Builds a per-user folder path from environment variables; an empty variable counts as unset, and
 * the folder itself is not created here.
 */
#include "engine/core/UserDir.h"

#include <cstdlib>
#include <filesystem>

namespace hr {

std::string UserDir(const char* xdgVar, const char* homeFallback) {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv(xdgVar);
  fs::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / homeFallback;
  }
  return (base / "hillrush").string();
}

}  // namespace hr
