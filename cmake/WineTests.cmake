# Tests of a Windows cross build, run here under Wine: GoogleTest built from the Debian sources
# for the target, and a wrapper that CTest puts in front of every test program (the
# cross-compiling emulator). The wrapper runs Wine in a prefix inside the build directory, on
# the tests' virtual X server (cmake/XvfbFixture.cmake).
set(VELTRUM_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources, built for the target when cross-compiling")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELTRUM_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

find_program(VELTRUM_WINE NAMES wine64 wine HINTS /usr/lib/wine REQUIRED)
set(VELTRUM_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_BINARY_DIR}/wine-run.sh)

# Listing a program's tests needs Wine too, so it happens when CTest starts, not in the build.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
