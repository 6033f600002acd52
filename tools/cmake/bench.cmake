# The benchmark: `cmake --build build --target bench` prints its figures.
add_executable(qm_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/Bench.cpp)
target_link_libraries(qm_bench PRIVATE qm_game)
add_dependencies(qm_bench qm_data)
add_executable(qm_office_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/OfficeBench.cpp)
target_link_libraries(qm_office_bench PRIVATE qm_game)
add_dependencies(qm_office_bench qm_data)
add_custom_target(bench
  COMMAND $<TARGET_FILE:qm_bench>
  COMMAND $<TARGET_FILE:qm_office_bench>
  DEPENDS qm_bench qm_office_bench
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL
  COMMENT "Measuring the game against a bare SDL2 loop")
