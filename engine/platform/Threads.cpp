/*
 * Decided by the preprocessor, so the answer is fixed per build.
 */
#include "engine/platform/Threads.h"

namespace hr {

bool CanRunWorkerThreads() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  return true;
#else
  return false;
#endif
}

}  // namespace hr
