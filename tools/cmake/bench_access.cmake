# The Access page's figures (the voice's start, screens at rest with every
# aid on), printed by the bench target after the main ones.
if(NOT QM_PLATFORM STREQUAL "linux")
  return()
endif()
add_executable(qm_bench_access EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/AccessBench.cpp)
target_link_libraries(qm_bench_access PRIVATE qm_game)
add_dependencies(qm_bench_access qm_data)
add_custom_target(bench_access
  COMMAND $<TARGET_FILE:qm_bench_access>
  DEPENDS qm_bench_access
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL
  COMMENT "Measuring the voice and the screens at rest with every aid on")
if(TARGET bench)
  add_dependencies(bench bench_access)
endif()
