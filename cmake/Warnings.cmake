# Warnings for our own targets only; third-party headers come in as SYSTEM includes.
function(trailshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-unused-parameter -Werror)
endfunction()

# A static library of ours: include root is the repository root, so includes read "engine/core/object.hpp".
function(trailshot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  trailshot_warnings(${name})
endfunction()

# A GoogleTest executable registered with CTest. Tests run with the repository root as working
# directory and know where the shipped assets are. GL marks tests that open an OpenGL context:
# Mesa's software driver keeps a few hundred bytes it never frees, so leak checks are off there
# (AddressSanitizer's other checks stay on).
function(trailshot_test name)
  cmake_parse_arguments(ARG "GL" "" "SOURCES;DEPS" ${ARGN})
  set(test_env "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;LIBGL_ALWAYS_SOFTWARE=1;GALLIUM_DRIVER=llvmpipe")
  if(ARG_GL)
    list(APPEND test_env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TRAILSHOT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TRAILSHOT_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    TRAILSHOT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  trailshot_warnings(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${test_env}")
endfunction()

# A Google Benchmark executable (run by hand or by scripts/bench; never part of CTest).
function(trailshot_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  trailshot_warnings(${name})
endfunction()
