# Warnings for our own targets only; third-party headers come in as SYSTEM includes.
function(trailshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-unused-parameter -Werror)
endfunction()

# A static library of ours: include root is the repository root, so includes read "engine/core/object.hpp".
# PUBLIC_DEPS are the libraries its headers include; DEPS are used by its sources only and stay
# private (a static library still brings them to the final link).
function(trailshot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  trailshot_warnings(${name})
endfunction()

# A GoogleTest executable registered with CTest. Tests run with the repository root as working
# directory, know where the shipped assets are, and default to headless SDL and software GL
# (tests/support/test_main.cpp). GL marks binaries that open an OpenGL context: leak checks are
# off there because Mesa's software driver keeps a few hundred bytes it never frees.
function(trailshot_test name)
  cmake_parse_arguments(ARG "GL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})  # the shared tests/support helpers
  target_compile_definitions(${name} PRIVATE
    TRAILSHOT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TRAILSHOT_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    TRAILSHOT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(ARG_GL)
    target_compile_definitions(${name} PRIVATE TRAILSHOT_TEST_GL)
  endif()
  trailshot_warnings(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark executable (run by hand or by scripts/bench; never part of CTest).
function(trailshot_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  trailshot_warnings(${name})
endfunction()
