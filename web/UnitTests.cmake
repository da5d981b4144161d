# The unit tests that make sense in WebAssembly, built for it and run under node by CTest
# (TIDETAIL_WEB_TESTS): the layers of pure logic and of the libraries built for the web (objects
# and moments, tweens, paths, content, physics with Bullet, animation). Rendering, UI, input and
# sound need a browser and are covered by the browser tests; storage's crash tests need processes.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main gmock)  # GoogleTest names its own GTest:: aliases
  target_compile_options(${lib} PRIVATE -Wno-everything)
endforeach()
include(GoogleTest)
enable_testing()

# The same main as the native test programs (the shipped layers declared, then the tests).
add_library(tt_test_main STATIC ${TT_SOURCE_ROOT}/tests/support/TestMain.cpp)
target_link_libraries(tt_test_main PUBLIC tt_content GTest::gtest PRIVATE tt_warnings)
target_compile_definitions(tt_test_main PRIVATE TT_SOURCE_DIR="${TT_SOURCE_ROOT}")

# The same helper as tests/CMakeLists.txt, for node: the real file system (fixtures are read by
# their paths in the source tree), and quicker links than the game's.
function(tt_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock tt_test_main tt_warnings)
  target_compile_definitions(${name} PRIVATE TT_SOURCE_DIR="${TT_SOURCE_ROOT}" TT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_options(${name} PRIVATE -O1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=4194304)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${TT_SOURCE_ROOT} DISCOVERY_TIMEOUT 120)
endfunction()

foreach(layer core tween path content physics animation)
  add_subdirectory(${TT_SOURCE_ROOT}/tests/platform/${layer} ${CMAKE_BINARY_DIR}/tests/platform/${layer})
endforeach()
