# A virtual X server for the tests that open windows: tests that need it call
# veltrum_needs_display(<discovered tests or test names>) through the properties below.
set(VELTRUM_TEST_DISPLAY_NUMBER 87 CACHE STRING "Display number of the tests' virtual X server")
set(VELTRUM_TEST_DISPLAY ":${VELTRUM_TEST_DISPLAY_NUMBER}")
set(_xvfb_pid "${CMAKE_BINARY_DIR}/xvfb.pid")

add_test(NAME xvfb_start
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-fixture.sh start ${VELTRUM_TEST_DISPLAY_NUMBER} ${_xvfb_pid})
set_tests_properties(xvfb_start PROPERTIES FIXTURES_SETUP xserver)
add_test(NAME xvfb_stop
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-fixture.sh stop ${VELTRUM_TEST_DISPLAY_NUMBER} ${_xvfb_pid})
set_tests_properties(xvfb_stop PROPERTIES FIXTURES_CLEANUP xserver)

# Properties for gtest_discover_tests: the tests run one at a time on the virtual display, through
# X11 even where the tests are run from a Wayland desktop. (Two variables in ENVIRONMENT would be a
# list, which gtest_discover_tests splits, so the second one is set by a property of its own.)
set(VELTRUM_DISPLAY_TEST_PROPERTIES
  FIXTURES_REQUIRED xserver
  RESOURCE_LOCK xserver
  ENVIRONMENT "DISPLAY=${VELTRUM_TEST_DISPLAY}"
  ENVIRONMENT_MODIFICATION "VELTRUM_BACKEND=set:x11")
