#include "engine/core/JsonText.h"

#include "engine/core/TextFile.h"

namespace hr {
namespace {

struct TooDeep {};

// "[json.exception.parse_error.101] parse error at line 1, ..." without the bracketed tag.
std::string libraryMessage(const char* what) {
  std::string s = what;
  if (s.rfind("[json.exception.", 0) == 0)
    if (auto close = s.find("] "); close != std::string::npos) s.erase(0, close + 2);
  return Excerpt(s, 160);
}

}  // namespace

bool ParseJsonText(const std::string& text, int maxDepth, nlohmann::json& out, std::string& error) {
  using nlohmann::json;
  auto depthCheck = [maxDepth](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) && depth >= maxDepth)
      throw TooDeep{};
    return true;
  };
  try {
    out = json::parse(text, depthCheck);
    return true;
  } catch (const TooDeep&) {
    error = "nested deeper than " + std::to_string(maxDepth) + " levels";
  } catch (const json::exception& e) {
    // Parse errors and numbers too large for a double ("1e400") alike.
    error = "not valid JSON: " + libraryMessage(e.what());
  }
  out = json();
  return false;
}

}  // namespace hr
