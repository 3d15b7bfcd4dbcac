#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hr {

// Files and texts that come from outside the game: read with a size limit, so a huge file,
// a device or a directory gives a clear error instead of exhausting memory, and quoted in
// error lines without letting control bytes or megabytes of text through.

// Reads the whole file (a pipe too) of at most `maxBytes`. On failure returns false and sets
// `error` to the path and the problem: "is a directory", "cannot be read (reason)" or
// "is larger than the N-byte limit".
bool ReadTextFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

// Replaces the file with `text` so that it holds the old text or the new, never a part of
// either: a temporary file beside it, flushed, then renamed over it. A symbolic link is
// followed (the file it names is replaced, the link kept) and the file keeps its
// permissions. On failure the file is untouched, no temporary is left, and `error` names the
// path and the problem: "is a directory" or "cannot be written (reason)".
bool WriteTextFileAtomically(const std::string& path, const std::string& text, std::string& error);

// `s` fit for one line of a message: control bytes, DEL and bytes that are not UTF-8 are
// written as \xNN, so a name or a library's message can neither break the line nor the terminal.
std::string OneLine(std::string_view s);

// `s` made one-line and cut to at most `max` bytes (at a character boundary) for quoting a
// bad value; "..." follows a cut.
std::string Excerpt(std::string_view s, size_t max = 40);

}  // namespace hr
