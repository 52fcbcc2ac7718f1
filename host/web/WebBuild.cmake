# The browser build, included by the top CMakeLists.txt under emcmake.
# SKYBOLT_WEB_LIBS is the prefix scripts/build-web-libs printed (SDL2,
# SDL2_image, SDL2_mixer and pugixml compiled for the browser); the game's
# resources come from a native build (SKYBOLT_WEB_RESOURCES), packed by the
# Makefile's `web` target.
if(NOT SKYBOLT_WEB_LIBS)
  message(FATAL_ERROR "the browser build needs -DSKYBOLT_WEB_LIBS=<prefix of scripts/build-web-libs>")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${SKYBOLT_WEB_LIBS})
# Linking runs Debian's emcc tools under node, which find their modules only so
# (scripts/web-env); set here too, so that `cmake --build` alone works.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch)
set(ENV{PKG_CONFIG_LIBDIR} ${SKYBOLT_WEB_LIBS}/lib/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
# stb is headers only: Debian's copy serves every target, reached through a
# folder of its own (the rest of /usr/include is the host's, not the browser's).
find_path(SKYBOLT_STB_DIR stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stb-include)
file(CREATE_LINK ${SKYBOLT_STB_DIR} ${CMAKE_BINARY_DIR}/stb-include/stb SYMBOLIC)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB INTERFACE ${CMAKE_BINARY_DIR}/stb-include)
# No threads in the browser build: the game runs on the page's main thread.
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions on, for the settings store's one catch (an allocation that fails
# while its file is read, in Store::open). Only that function may catch: the
# others need no landing pads, which keeps the wasm about 150 KB smaller. The
# build fails if the name stops naming a function (host/web/CMakeLists.txt).
set(SKYBOLT_WEB_CATCHING _ZN6engine5Store4openERKNSt3__212basic_stringIcNS1_11char_traitsIcEENS1_9allocatorIcEEEE)
add_compile_options(-fexceptions "-sEXCEPTION_CATCHING_ALLOWED=[${SKYBOLT_WEB_CATCHING}]")
add_link_options(-fexceptions "-sEXCEPTION_CATCHING_ALLOWED=[${SKYBOLT_WEB_CATCHING}]")

# WebAssembly SIMD only in the second module's rasteriser
# (host/web/CMakeLists.txt): a module built with it does not load at all where
# the browser lacks it (Safari before 16.4, on phones that cannot update).

add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(host/web)
