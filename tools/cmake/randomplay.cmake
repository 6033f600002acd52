# The seeded random player: a driver that runs the game on many seeds, each
# in its own process, and prints how many runs finished the week, crashed,
# stalled or broke a rule. ctest runs 20 seeds; `cmake --build build --target
# random-player` runs QM_RANDOM_SEEDS of them (1000 unless set).
# The driver forks and waits on its players: Linux only.
if(NOT QM_PLATFORM STREQUAL "linux")
  return()
endif()
add_executable(random_player ${CMAKE_SOURCE_DIR}/tools/randomplay/random_player.cpp)
set_target_properties(random_player PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(QM_RANDOM_SEEDS 1000 CACHE STRING "How many seeds the random-player target plays")
add_custom_target(random-player
  COMMAND random_player --game $<TARGET_FILE:quillmoor> --seeds ${QM_RANDOM_SEEDS} --jobs 6
          --dir ${CMAKE_BINARY_DIR}/random-player
  DEPENDS random_player quillmoor
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL
  COMMENT "Playing the week with ${QM_RANDOM_SEEDS} random players")

if(BUILD_TESTING)
  add_test(NAME randomplay.twenty_seeds
    COMMAND random_player --game $<TARGET_FILE:quillmoor> --seeds 20 --jobs 4
            --dir ${CMAKE_BINARY_DIR}/random-player-ctest
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
