# Writes the build's version into OUT (a C++ source) at every build, touching the file only when
# the text changes, so an unchanged version rebuilds nothing. Run as
#   cmake -DSRC=<source tree> -DOUT=<file> -DPROJECT_VERSION=<major.minor> [-DBUILD_NUMBER=N] -P BuildVersion.cmake
# The build number is the count of commits on HEAD; BUILD_NUMBER overrides it (a packager's
# build of a tarball). Without git or a history (a tarball) it is 0, and the version says so.
set(number "")
set(commit "")
set(origin "Git")
if(BUILD_NUMBER)
  set(number "${BUILD_NUMBER}")
  set(origin "Set")
endif()
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SRC}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SRC}" rev-list --count HEAD
                  OUTPUT_VARIABLE count RESULT_VARIABLE count_rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SRC}" rev-parse --short=10 HEAD
                  OUTPUT_VARIABLE head RESULT_VARIABLE head_rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(count_rc EQUAL 0 AND count MATCHES "^[0-9]+$" AND NOT number)
    set(number "${count}")
  endif()
  if(head_rc EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
    set(commit "${head}")
  endif()
endif()
if(NOT number MATCHES "^[0-9]+$")
  set(number "0")
  set(origin "None")
endif()

set(text "// Made by cmake/BuildVersion.cmake at build time; not kept in the tree.
#include \"engine/core/BuildStamp.h\"

namespace hr {
const BuildStamp& BuildStamp::current() {
  static const BuildStamp stamp{\"${PROJECT_VERSION}\", \"${number}\", \"${commit}\", BuildStamp::Origin::${origin}};
  return stamp;
}
}  // namespace hr
")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
