# The interface click is synthesised at build time into the build's resource
# folder, so no recorded sound lives in the repository.
if(CMAKE_CROSSCOMPILING)
  # The generator has to run here, so a cross build uses the host build's.
  add_executable(gen_click IMPORTED)
  set_target_properties(gen_click PROPERTIES IMPORTED_LOCATION ${QM_HOST_BUILD}/tools/gen_click)
else()
  add_executable(gen_click ${CMAKE_SOURCE_DIR}/tools/sounds/gen_click.cpp)
  set_target_properties(gen_click PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endif()

set(QM_CLICK_WAV ${QM_DATA_DIR}/assets/audio/click.wav)
add_custom_command(
  OUTPUT ${QM_CLICK_WAV}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_DATA_DIR}/assets/audio
  COMMAND gen_click ${QM_CLICK_WAV}
  DEPENDS gen_click
  COMMENT "Synthesising the click sound"
  VERBATIM)
add_custom_target(qm_click_sound ALL DEPENDS ${QM_CLICK_WAV})
# After the copy of data/, so the copy can never stand in its way.
add_dependencies(qm_click_sound qm_data)
add_dependencies(quillmoor qm_click_sound)
if(TARGET test_globals)
  add_dependencies(test_globals qm_click_sound)
endif()
