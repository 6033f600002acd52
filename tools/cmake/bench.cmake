# The benchmark: `cmake --build build --target bench` prints its figures.
# The benchmark forks its bare-SDL side: Linux only; the other systems print
# their figures through tools/test-windows.sh and tools/test-web.sh.
if(NOT QM_PLATFORM STREQUAL "linux")
  return()
endif()
add_executable(qm_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/Bench.cpp)
target_link_libraries(qm_bench PRIVATE qm_game)
add_dependencies(qm_bench qm_data)
add_custom_target(bench
  COMMAND $<TARGET_FILE:qm_bench>
  DEPENDS qm_bench
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL
  COMMENT "Measuring the game against a bare SDL2 loop")
