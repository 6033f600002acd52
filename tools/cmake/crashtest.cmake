# The crash test for save files: a writer killed at random moments must never
# leave a torn file behind.
# The crash test kills its writer with fork and signals: Linux only.
if(NOT QM_PLATFORM STREQUAL "linux")
  return()
endif()
add_executable(crashtest_save ${CMAKE_SOURCE_DIR}/tools/crashtest/crashtest_save.cpp)
target_link_libraries(crashtest_save PRIVATE qm_platform)

if(BUILD_TESTING)
  add_test(NAME values.crash_test
    COMMAND crashtest_save --dir ${CMAKE_BINARY_DIR}/crashtest --cycles 300
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
