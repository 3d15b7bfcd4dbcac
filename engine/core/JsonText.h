#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace hr {

// JSON text from outside the game (level files, the preferences file): nesting deeper than
// `maxDepth` is refused while parsing, since copying, printing and freeing a value recurse
// once per level and a few hundred thousand brackets would overflow the stack.
// Returns false with `error` set to one short line (the library's message, trimmed and
// made printable) when the text is not valid JSON, holds a number beyond a double's range
// or is nested too deeply.
bool ParseJsonText(const std::string& text, int maxDepth, nlohmann::json& out, std::string& error);

}  // namespace hr
