# The web build's libraries: the same target names as cmake/Dependencies.cmake, served by the
# libraries scripts/setup_web.sh built from Debian's sources into SB_WEB_DEPS, by Emscripten's
# built-in libraries (OpenAL, WebGL), and by the header-only libraries as installed.
set(SB_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "libraries built by scripts/setup_web.sh")
if(NOT EXISTS "${SB_WEB_DEPS}/include/SDL2/SDL.h")
  message(FATAL_ERROR "No web libraries in ${SB_WEB_DEPS}: run scripts/setup_web.sh (make web does)")
endif()
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(sb_bullet INTERFACE)
target_include_directories(sb_bullet SYSTEM INTERFACE ${SB_WEB_DEPS}/include/bullet)
target_link_libraries(sb_bullet INTERFACE ${SB_WEB_DEPS}/lib/libBulletDynamics.a
  ${SB_WEB_DEPS}/lib/libBulletCollision.a ${SB_WEB_DEPS}/lib/libLinearMath.a)

# SDL2 from its Debian source with the Emscripten back end (never Emscripten's own SDL port).
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${SB_WEB_DEPS}/lib/libSDL2.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${SB_WEB_DEPS}/include/SDL2")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${SB_WEB_DEPS}/lib/libsqlite3.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${SB_WEB_DEPS}/include")

# Emscripten's built-in OpenAL (Web Audio); its headers are in the toolchain's own include path.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

# HTTP goes through the browser's fetch (engine/platform/http_web.cpp): no libcurl.
add_library(CURL::libcurl INTERFACE IMPORTED)
set_target_properties(CURL::libcurl PROPERTIES INTERFACE_LINK_OPTIONS "-sFETCH=1")

# The installed header-only libraries; their implementations are compiled once, in web/third_party.cpp.
find_path(SB_STB_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(SB_TINYGLTF_DIR tiny_gltf.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(SB_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# The GL entry point types (Khronos' header; the renderer loads only calls WebGL2 has).
find_path(SB_GLCOREARB_DIR GL/glcorearb.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Only these folders: /usr/include itself must never come onto a web compile's include path.
set(SB_WEB_HEADERS ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${SB_WEB_HEADERS}/nlohmann ${SB_WEB_HEADERS}/GL)
file(COPY ${SB_GLCOREARB_DIR}/GL/glcorearb.h DESTINATION ${SB_WEB_HEADERS}/GL)
file(COPY ${SB_TINYGLTF_DIR}/tiny_gltf.h DESTINATION ${SB_WEB_HEADERS})
file(COPY ${SB_JSON_DIR}/nlohmann/ DESTINATION ${SB_WEB_HEADERS}/nlohmann)
add_library(sb_web_third_party STATIC ${PROJECT_SOURCE_DIR}/web/third_party.cpp)
target_include_directories(sb_web_third_party SYSTEM PUBLIC ${SB_STB_DIR} ${SB_WEB_HEADERS})
include_directories(SYSTEM ${SB_WEB_HEADERS})
add_library(PkgConfig::STB ALIAS sb_web_third_party)
set(STB_INCLUDE_DIRS ${SB_STB_DIR})
add_library(TinyGLTF::TinyGLTF ALIAS sb_web_third_party)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SB_WEB_HEADERS})

# The toolchain's C++ library has coroutines under std::experimental only: web/compat gives them
# their standard names.
add_compile_options(-fcoroutines-ts -Wno-deprecated-experimental-coroutine)
# Tasks hand over to each other by tail calls (symmetric transfer), a WebAssembly feature of
# every current browser.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Exceptions on: the checks of downloaded models catch the JSON reader's errors.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
