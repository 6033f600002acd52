# The save slots' figures, printed by the bench target after the main ones.
add_executable(qm_bench_saves EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/SavesBench.cpp)
target_link_libraries(qm_bench_saves PRIVATE qm_game)
add_dependencies(qm_bench_saves qm_data)
add_custom_target(bench_saves
  COMMAND $<TARGET_FILE:qm_bench_saves>
  DEPENDS qm_bench_saves
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL
  COMMENT "Measuring saves and the slot panel")
if(TARGET bench)
  add_dependencies(bench bench_saves)
endif()
