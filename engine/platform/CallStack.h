#pragma once
#include <string>

namespace hr {

// The current thread's call stack as text, one frame a line, innermost first, starting with
// the caller of CallStackText (the `skip` frames above it left out). A frame reads
// "function+0xOFFSET (module)" where the executable exports its names, else
// "module(+0xOFFSET)", which addr2line turns back into a place in the source. Empty where
// the platform gives no stack (the browser).
std::string CallStackText(int skip = 0, int maxFrames = 48);

}  // namespace hr
