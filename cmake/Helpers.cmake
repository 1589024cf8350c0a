# sb_library(name SOURCES... [DEPS ...]) : one static library per engine/game folder.
# Our own code builds warning-free; third-party headers come in as SYSTEM includes.
set(SB_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# The tree's root, for include paths (a project that builds these folders from elsewhere, such as
# fuzz/, sets it first).
if(NOT SB_SOURCE_DIR)
  set(SB_SOURCE_DIR ${PROJECT_SOURCE_DIR})
endif()

function(sb_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${SB_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SB_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# sb_test(name SOURCES... DEPS ...) : a GoogleTest executable registered with CTest.
# GPU marks tests that open a GL context: Mesa's software driver leaks a few of its own
# allocations and is unloaded before the leak check can name them, so in sanitizer builds those
# binaries run with the address and undefined-behaviour checks but without the leak report.
function(sb_test name)
  cmake_parse_arguments(A "GPU" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${SB_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  # gtest_discover_tests passes only the first entry of a list-valued ENVIRONMENT property, so the
  # environment every test needs is set by running the binary through env(1).
  set(extra_env "")
  if(SB_SANITIZE AND A_GPU)
    set(extra_env ASAN_OPTIONS=detect_leaks=0)
  endif()
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env SDL_VIDEODRIVER=offscreen
    ALSOFT_DRIVERS=null SB_SOURCE_DIR=${PROJECT_SOURCE_DIR} SB_BUILD_DIR=${PROJECT_BINARY_DIR}
    SB_ASSET_DIR=${PROJECT_BINARY_DIR}/assets ${extra_env})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# sb_bench(name SOURCES... DEPS ...) : a Google Benchmark executable, run by `make bench`.
function(sb_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${SB_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
