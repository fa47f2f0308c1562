# Virtual X servers for the tests that open windows. Tests on one server run one at a time, so
# there are two, :N and (unless set otherwise) :N+100, and the tests that take longest run on the
# second one beside the others: tests that need a server give themselves the properties below
# (directly, or through gtest_discover_tests).
set(VELTRUM_TEST_DISPLAY_NUMBER 87 CACHE STRING "Display number of the tests' virtual X server")
set(VELTRUM_SECOND_TEST_DISPLAY_NUMBER "" CACHE STRING
  "Display number of the tests' second virtual X server (empty: the first one's plus 100)")
set(VELTRUM_TEST_DISPLAY ":${VELTRUM_TEST_DISPLAY_NUMBER}")
set(second_display_number "${VELTRUM_SECOND_TEST_DISPLAY_NUMBER}")
if(second_display_number STREQUAL "")
  math(EXPR second_display_number "${VELTRUM_TEST_DISPLAY_NUMBER} + 100")
endif()
if(second_display_number EQUAL VELTRUM_TEST_DISPLAY_NUMBER)
  message(FATAL_ERROR "the tests' two virtual X servers need two display numbers, "
    "not both ${VELTRUM_TEST_DISPLAY_NUMBER}")
endif()

function(veltrum_xvfb_fixture fixture number)
  set(pid_file "${CMAKE_BINARY_DIR}/${fixture}.pid")
  add_test(NAME ${fixture}_start
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-fixture.sh start ${number} ${pid_file})
  set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture})
  add_test(NAME ${fixture}_stop
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-fixture.sh stop ${number} ${pid_file})
  set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture})
endfunction()
veltrum_xvfb_fixture(xvfb ${VELTRUM_TEST_DISPLAY_NUMBER})
if(NOT CMAKE_CROSSCOMPILING)  # the Windows tests under Wine keep to one server
  veltrum_xvfb_fixture(second_xvfb ${second_display_number})
endif()

# One test at a time on each server, since the tests share its focus, pointer and selections;
# through X11 even where the tests are run from a Wayland desktop. (Two variables in ENVIRONMENT
# would be a list, which gtest_discover_tests splits, so the second one is set by a property of
# its own.)
set(VELTRUM_DISPLAY_TEST_PROPERTIES
  FIXTURES_REQUIRED xvfb
  RESOURCE_LOCK xvfb
  ENVIRONMENT "DISPLAY=${VELTRUM_TEST_DISPLAY}"
  ENVIRONMENT_MODIFICATION "VELTRUM_BACKEND=set:x11")
set(VELTRUM_SECOND_DISPLAY_TEST_PROPERTIES
  FIXTURES_REQUIRED second_xvfb
  RESOURCE_LOCK second_xvfb
  ENVIRONMENT "DISPLAY=:${second_display_number}"
  ENVIRONMENT_MODIFICATION "VELTRUM_BACKEND=set:x11")
