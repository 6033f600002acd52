# The interface click is synthesised at build time into the build's resource
# folder, so no recorded sound lives in the repository.
qm_generator(gen_click SOURCES ${CMAKE_SOURCE_DIR}/tools/sounds/gen_click.cpp)

set(QM_CLICK_WAV ${QM_DATA_DIR}/assets/audio/click.wav)
add_custom_command(
  OUTPUT ${QM_CLICK_WAV}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_DATA_DIR}/assets/audio
  COMMAND gen_click ${QM_CLICK_WAV}
  DEPENDS gen_click
  COMMENT "Synthesising the click sound"
  VERBATIM)
# The pointer-over sound of the menus, from the same generator.
set(QM_HOVER_WAV ${QM_DATA_DIR}/assets/audio/hover.wav)
add_custom_command(
  OUTPUT ${QM_HOVER_WAV}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_DATA_DIR}/assets/audio
  COMMAND gen_click --hover ${QM_HOVER_WAV}
  DEPENDS gen_click
  COMMENT "Synthesising the hover sound"
  VERBATIM)
add_custom_target(qm_click_sound ALL DEPENDS ${QM_CLICK_WAV} ${QM_HOVER_WAV})
# After the copy of data/, so the copy can never stand in its way.
add_dependencies(qm_click_sound qm_data)
add_dependencies(quillmoor qm_click_sound)
if(TARGET test_globals)
  add_dependencies(test_globals qm_click_sound)
endif()

# The scene pictures' sounds (rain, thunder, a knock, ...), made the same way.
qm_generator(gen_scene_sfx SOURCES ${CMAKE_SOURCE_DIR}/tools/sounds/gen_scene_sfx.cpp)
set(QM_SCENE_SFX)
foreach(name rain thunder door crowd siren surf engine heartbeat)
  list(APPEND QM_SCENE_SFX ${QM_DATA_DIR}/assets/audio/sfx/${name}.wav)
endforeach()
add_custom_command(
  OUTPUT ${QM_SCENE_SFX}
  COMMAND gen_scene_sfx ${QM_DATA_DIR}/assets/audio/sfx
  DEPENDS gen_scene_sfx
  COMMENT "Synthesising the scene sounds"
  VERBATIM)
add_custom_target(qm_scene_sfx ALL DEPENDS ${QM_SCENE_SFX})
add_dependencies(qm_scene_sfx qm_data)
add_dependencies(quillmoor qm_scene_sfx)
if(TARGET test_art)
  add_dependencies(test_art qm_scene_sfx)
endif()
