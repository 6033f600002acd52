if(NOT BUILD_TESTING)
  return()
endif()
# A ninth client added by data alone: a resource folder made from the
# shipped one with the client's roster block, story entries and figure
# appended (make_data_dir.cmake), then the story check and a whole week
# played by the random player on it, and the same week played by a script.
set(QM_NINTH_CLIENT_DIR ${CMAKE_BINARY_DIR}/test-data/ninth_client)
add_test(NAME roster.make_ninth_client_data
  COMMAND ${CMAKE_COMMAND} -DDATA=${CMAKE_SOURCE_DIR}/data -DHERE=${CMAKE_SOURCE_DIR}/tests/roster
          -DFRAMES=${CMAKE_SOURCE_DIR}/tools/art/figure_frames.cmake -DOUT=${QM_NINTH_CLIENT_DIR}
          -P ${CMAKE_SOURCE_DIR}/tests/roster/make_data_dir.cmake)
set_tests_properties(roster.make_ninth_client_data PROPERTIES FIXTURES_SETUP ninth_client)
add_test(NAME roster.ninth_client_check_story
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillmoor> --data-dir ${QM_NINTH_CLIENT_DIR} --check-story)
# Whatever the seed's player decides, the ninth client walks its stages up
# to the amount and the week ends after it.
add_test(NAME roster.ninth_client_week
  COMMAND ${CMAKE_COMMAND} -E env QM_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillmoor> --headless --seed 13
          --user-dir ${CMAKE_BINARY_DIR}/test-users/ninth_client --fresh-user-dir --data-dir ${QM_NINTH_CLIENT_DIR}
          --script ${CMAKE_SOURCE_DIR}/tests/roster/ninth_client.qms
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(roster.ninth_client_check_story roster.ninth_client_week PROPERTIES FIXTURES_REQUIRED ninth_client)
if(TARGET random_player)
  add_test(NAME roster.ninth_client_random_players
    COMMAND random_player --game $<TARGET_FILE:quillmoor> --seeds 6 --jobs 3 --data-dir ${QM_NINTH_CLIENT_DIR}
            --dir ${CMAKE_BINARY_DIR}/random-player-ninth-client
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(roster.ninth_client_random_players PROPERTIES FIXTURES_REQUIRED ninth_client)
endif()
