# The build stops when code outside src/platform/files/ opens a file by a
# narrow string (tools/checks/file_calls.cmake says what counts and why).
file(GLOB_RECURSE QM_CHECKED_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(QM_FILE_CALLS_STAMP ${CMAKE_BINARY_DIR}/file-calls-checked.stamp)
add_custom_command(
  OUTPUT ${QM_FILE_CALLS_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${QM_FILE_CALLS_STAMP}
          -P ${CMAKE_SOURCE_DIR}/tools/checks/file_calls.cmake
  DEPENDS ${QM_CHECKED_SOURCES} ${CMAKE_SOURCE_DIR}/tools/checks/file_calls.cmake
  COMMENT "Checking that every file is opened by its path"
  VERBATIM)
add_custom_target(qm_file_calls ALL DEPENDS ${QM_FILE_CALLS_STAMP})
add_dependencies(quillmoor qm_file_calls)
