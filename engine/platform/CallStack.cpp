/*
 * Turns the current thread's return addresses into readable lines with backtrace, dladdr and the
 * C++ demangler. CallStackText gathers the addresses and passes over the innermost ones, and
 * frameText names each of the rest. An Emscripten build gets a stub that returns an empty string.
 */
#include "engine/platform/CallStack.h"

#ifndef __EMSCRIPTEN__
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#endif

namespace hr {

#ifdef __EMSCRIPTEN__

std::string CallStackText(int, int) { return {}; }

#else

namespace {

std::string frameText(void* address) {
  Dl_info info{};
  char buf[64];
  if (!dladdr(address, &info) || !info.dli_fname) {
    std::snprintf(buf, sizeof buf, "%p", address);
    return buf;
  }
  std::string module = info.dli_fname;
  if (auto slash = module.rfind('/'); slash != std::string::npos) module.erase(0, slash + 1);
  const auto at = reinterpret_cast<uintptr_t>(address);
  if (info.dli_sname && info.dli_saddr) {
    int status = 0;
    // Demangling fails for plain C names, which are then kept as they are. The buffer it returns
    // is malloc'ed, hence the free.
    char* plain = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : info.dli_sname;
    std::free(plain);
    std::snprintf(buf, sizeof buf, "+0x%zx", static_cast<size_t>(at - reinterpret_cast<uintptr_t>(info.dli_saddr)));
    return name + buf + " (" + module + ")";
  }
  std::snprintf(buf, sizeof buf, "(+0x%zx)", static_cast<size_t>(at - reinterpret_cast<uintptr_t>(info.dli_fbase)));
  return module + buf;
}

}  // namespace

std::string CallStackText(int skip, int maxFrames) {
  if (maxFrames <= 0) return {};
  // One more for this function itself.
  std::vector<void*> frames(static_cast<size_t>(maxFrames + skip + 1));
  const int n = backtrace(frames.data(), static_cast<int>(frames.size()));
  std::string text;
  // Index 0 is this function, so skip = 0 starts at its caller; the array's extra slot keeps
  // maxFrames lines possible.
  for (int i = skip + 1; i < n; ++i) {
    // A return address points just past its call; one byte back names the calling line.
    char* at = static_cast<char*>(frames[static_cast<size_t>(i)]) - 1;
    if (!text.empty()) text += '\n';
    text += frameText(at);
  }
  return text;
}

#endif

}  // namespace hr
