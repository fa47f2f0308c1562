# Tests of a browser build, run here under Node: GoogleTest built from the Debian sources with
# Emscripten, and every test program a script that Node runs (the toolchain's cross-compiling
# emulator).
set(VELTRUM_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources, built for the browser")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# The page has no threads.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${VELTRUM_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Node itself, without the flags for threads that emcmake adds, which this Node no longer takes
# and which the test discovery would take for part of the program's path.
find_program(VELTRUM_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELTRUM_NODE})
# The screen-reader tests run on a private session bus of their own.
find_program(VELTRUM_DBUS_RUN_SESSION dbus-run-session REQUIRED)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# The loader of Emscripten 3.1.6 fetches the wasm with fetch() wherever there is one, and Node 18
# on has one that takes no file path: the tests compile their wasm at once from the file instead.
add_link_options(-sWASM_ASYNC_COMPILATION=0)
