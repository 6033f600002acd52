# The benchmark: `cmake --build build --target bench` prints its figures.
# The benchmark forks its bare-SDL side: Linux only; the other systems print
# their figures through tools/test-windows.sh and tools/test-web.sh.
if(NOT QM_PLATFORM STREQUAL "linux")
  return()
endif()
add_executable(qm_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/Bench.cpp)
target_link_libraries(qm_bench PRIVATE qm_game)
add_dependencies(qm_bench qm_data)
add_executable(qm_office_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/OfficeBench.cpp)
target_link_libraries(qm_office_bench PRIVATE qm_game)
add_dependencies(qm_office_bench qm_data)
add_custom_target(bench
  COMMAND $<TARGET_FILE:qm_bench>
  COMMAND $<TARGET_FILE:qm_office_bench>
  COMMAND $<TARGET_FILE:qm_office_bench> --window 1280x720
  COMMAND $<TARGET_FILE:qm_office_bench> --window 1920x1080
  COMMAND $<TARGET_FILE:qm_bench> --week-window $<TARGET_FILE:quillmoor> ${CMAKE_SOURCE_DIR}/tests/scripts/player_whole_week.qms
  COMMAND $<TARGET_FILE:qm_bench> --story-window $<TARGET_FILE:quillmoor>
  DEPENDS qm_bench qm_office_bench quillmoor
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL
  COMMENT "Measuring the game against a bare SDL2 loop")

# The pictures' figures: first frames with cold pictures and a week's memory.
add_executable(qm_art_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/ArtBench.cpp)
target_link_libraries(qm_art_bench PRIVATE qm_game)
add_dependencies(qm_art_bench qm_data qm_figures qm_scene_sfx)
add_custom_command(TARGET bench POST_BUILD
  COMMAND $<TARGET_FILE:qm_art_bench>
  COMMAND $<TARGET_FILE:qm_art_bench> --window
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Measuring the pictures")
add_dependencies(bench qm_art_bench)
