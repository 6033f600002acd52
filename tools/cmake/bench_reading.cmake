# The reading aids' figures, printed by the bench target after the main ones.
add_executable(qm_bench_reading EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/ReadingBench.cpp)
target_link_libraries(qm_bench_reading PRIVATE qm_game)
add_dependencies(qm_bench_reading qm_data)
add_custom_target(bench_reading
  COMMAND $<TARGET_FILE:qm_bench_reading>
  DEPENDS qm_bench_reading
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL
  COMMENT "Measuring the history panel")
if(TARGET bench)
  add_dependencies(bench bench_reading)
endif()
