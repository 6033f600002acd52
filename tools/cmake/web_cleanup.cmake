# The browser smoke test's cleanup (tools/web/cleanup.sh) must never turn a
# run whose tests passed into a failure; checked on Linux, where the smoke
# test runs.
if(QM_PLATFORM STREQUAL "linux" AND BUILD_TESTING)
  find_program(QM_SETSID setsid)
  if(QM_SETSID)
    add_test(NAME web.cleanup_keeps_the_runs_status COMMAND bash ${CMAKE_SOURCE_DIR}/tools/web/cleanup_test.sh)
  endif()
endif()
