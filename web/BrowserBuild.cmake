# The browser build's libraries under the names the desktop build finds: SDL2 and Bullet
# compiled for wasm into HR_WEB_DEPS by scripts/web, emscripten's own OpenAL and WebGL 2, and
# the header-only Debian libraries through a folder of links to their include folders (never
# /usr/include as a whole: its C library headers are the desktop's, not emscripten's).

set(HR_WEB_DEPS "" CACHE PATH "Prefix holding SDL2 and Bullet built for wasm (scripts/web makes it)")
set(HR_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder that receives the page")
if(NOT EXISTS "${HR_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${HR_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "SDL2 and Bullet for wasm are not in HR_WEB_DEPS='${HR_WEB_DEPS}'; build with scripts/web")
endif()

set(hr_host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${hr_host_include})
foreach(dir nlohmann CLI glm stb)
  if(NOT IS_DIRECTORY /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing; run scripts/setup")
  endif()
  if(NOT EXISTS ${hr_host_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${hr_host_include}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(hr_web_headers INTERFACE)
target_include_directories(hr_web_headers SYSTEM INTERFACE ${hr_host_include})
add_library(nlohmann_json::nlohmann_json ALIAS hr_web_headers)
add_library(CLI11::CLI11 ALIAS hr_web_headers)
add_library(Threads::Threads INTERFACE IMPORTED)  # a page runs on one thread
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)  # WebGL 2 through emscripten's GLES 3 headers
add_library(PkgConfig::CURL INTERFACE IMPORTED)  # a page fetches through the browser (-sFETCH)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES openal)
add_library(hr_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/StbImageWrite.c)
target_include_directories(hr_web_stb SYSTEM PUBLIC ${hr_host_include}/stb)
target_compile_options(hr_web_stb PRIVATE -w)  # Debian's header, not ours to warn about
add_library(PkgConfig::STB ALIAS hr_web_stb)
add_library(PkgConfig::SDL2 STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES IMPORTED_LOCATION ${HR_WEB_DEPS}/lib/libSDL2.a
                      INTERFACE_INCLUDE_DIRECTORIES ${HR_WEB_DEPS}/include/SDL2)
set(BULLET_INCLUDE_DIRS ${HR_WEB_DEPS}/include/bullet)
set(BULLET_LIBRARIES ${HR_WEB_DEPS}/lib/libBulletDynamics.a ${HR_WEB_DEPS}/lib/libBulletCollision.a
    ${HR_WEB_DEPS}/lib/libLinearMath.a)

# Native wasm exceptions: the level and preference readers catch what the JSON parser throws,
# and, unlike emscripten's JS exceptions, they cost nothing until one is thrown.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The page: index.html, NAME.js, NAME.wasm and NAME.data (the level and font files, which
# the game reads at their desktop paths), and what makes it an app: the manifest, its icons
# (drawn at build time by web/MakeIcons.mjs) and the service worker that keeps it all for
# play offline. The fonts are cut down to the characters the game writes
# (web/FontGlyphs.txt): about 1.4 MB less to download. Build NAME_page for all of it.
find_program(HR_PYFTSUBSET pyftsubset)
if(NOT HR_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset is missing (Debian's fonttools); run scripts/setup")
endif()
find_program(HR_NODE node REQUIRED)

function(hr_browser_page name main)
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE hr_app)
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(glyphs ${CMAKE_SOURCE_DIR}/web/FontGlyphs.txt)
  set(files ${CMAKE_SOURCE_DIR}/levels@/levels ${CMAKE_SOURCE_DIR}/data@/data)
  set(subsets)
  foreach(face DejaVuSans DejaVuSans-Bold)
    set(out ${CMAKE_BINARY_DIR}/fonts/${face}.ttf)
    # Hinting is for rasterisers that use it, which stb_truetype is not; the old kerning
    # table stays beside GPOS, as the full font has it.
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
      COMMAND ${HR_PYFTSUBSET} ${fonts}/${face}.ttf --unicodes-file=${glyphs} --legacy-kern --no-hinting
              --drop-tables+=FFTM
              --output-file=${out}
      DEPENDS ${glyphs} ${fonts}/${face}.ttf
      COMMENT "Cutting ${face} down to the game's characters" VERBATIM)
    list(APPEND subsets ${out})
    list(APPEND files ${out}@${fonts}/${face}.ttf)
  endforeach()
  add_custom_target(${name}_fonts DEPENDS ${subsets})
  add_dependencies(${name} ${name}_fonts)
  set(preload)
  foreach(f ${files})
    list(APPEND preload "SHELL:--preload-file ${f}")
  endforeach()
  file(GLOB_RECURSE levels CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/levels/*)
  target_link_options(${name} PRIVATE ${preload}
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall -lidbfs.js -sFETCH=1)
  set_target_properties(${name} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${HR_WEB_SITE}
                        LINK_DEPENDS "${levels};${subsets}")
  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${HR_WEB_SITE}/index.html COPYONLY)
  configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${HR_WEB_SITE}/manifest.webmanifest COPYONLY)

  set(icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
  list(TRANSFORM icons PREPEND ${HR_WEB_SITE}/ OUTPUT_VARIABLE icon_paths)
  add_custom_command(OUTPUT ${icon_paths}
    COMMAND ${HR_NODE} ${CMAKE_SOURCE_DIR}/web/MakeIcons.mjs ${HR_WEB_SITE}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/MakeIcons.mjs COMMENT "Drawing the page's icons" VERBATIM)
  # Every build: the worker's version follows the files, whichever of them changed.
  add_custom_target(${name}_page ALL
    COMMAND ${HR_NODE} ${CMAKE_SOURCE_DIR}/web/MakeServiceWorker.mjs ${HR_WEB_SITE}
            ${CMAKE_SOURCE_DIR}/web/ServiceWorker.js index.html ${name}.js ${name}.wasm ${name}.data
            manifest.webmanifest ${icons}
    DEPENDS ${icon_paths} ${CMAKE_SOURCE_DIR}/web/ServiceWorker.js ${CMAKE_SOURCE_DIR}/web/MakeServiceWorker.mjs
    COMMENT "Writing the page's service worker" VERBATIM)
  add_dependencies(${name}_page ${name})
endfunction()
