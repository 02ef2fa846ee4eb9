# The browser build (emscripten, configured by scripts/web): the libraries the desktop finds as
# Debian packages come from EXITROW_WEB_PREFIX, where scripts/web has built SDL and friends and
# copied the header-only JSON reader and fmt.
set(EXITROW_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the browser's libraries")
if(NOT EXITROW_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs EXITROW_WEB_PREFIX (scripts/web sets it)")
endif()
list(APPEND CMAKE_PREFIX_PATH ${EXITROW_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${EXITROW_WEB_PREFIX})
# emscripten's sysroot has an SDL2 package of its own that would download SDL from its ports.
set(SDL2_DIR ${EXITROW_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "SDL2 built by scripts/web" FORCE)
# Likewise SDL2_image (its port would bring libraries the artwork does not need); without it the
# pictures are drawn as shapes.
set(SDL2_image_DIR ${EXITROW_WEB_PREFIX}/lib/cmake/SDL2_image CACHE PATH "SDL2_image built by scripts/web" FORCE)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${EXITROW_WEB_PREFIX}/include)
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${EXITROW_WEB_PREFIX}/include)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
# The page runs on one thread: the engine's queue needs no real lock, and nothing starts a thread.
add_library(Threads::Threads INTERFACE IMPORTED)
# This libc++ has only <experimental/coroutine>; cmake/web/coroutine names its parts in std.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game's readers report bad input with exceptions: they must be caught, not abort the page.
# WebAssembly's own exception handling is the smaller and faster form every current browser has.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
