# The office's small sounds (the till's bell, the loan pad's keys, the
# calendar's page) are synthesised at build time into the build's resource
# folder, like the click.
qm_generator(gen_office_sounds SOURCES ${CMAKE_SOURCE_DIR}/tools/sounds/gen_office_sounds.cpp)

set(QM_OFFICE_SOUND_DIR ${QM_DATA_DIR}/assets/audio)
set(QM_OFFICE_SOUNDS ${QM_OFFICE_SOUND_DIR}/gain.wav ${QM_OFFICE_SOUND_DIR}/keysfx.wav
  ${QM_OFFICE_SOUND_DIR}/calendar.wav)
add_custom_command(
  OUTPUT ${QM_OFFICE_SOUNDS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_OFFICE_SOUND_DIR}
  COMMAND gen_office_sounds ${QM_OFFICE_SOUND_DIR}
  DEPENDS gen_office_sounds
  COMMENT "Synthesising the office sounds"
  VERBATIM)
add_custom_target(qm_office_sounds ALL DEPENDS ${QM_OFFICE_SOUNDS})
add_dependencies(qm_office_sounds qm_data)
add_dependencies(quillmoor qm_office_sounds)
if(TARGET test_widgets)
  add_dependencies(test_widgets qm_office_sounds)
endif()
