# The client figures and the player's face are drawn once each
# (data/characters/<id>.svg); their animation frames are made from that
# drawing at build time into the build's resource folder.
set(QM_FIGURES customer1 customer2 customer3 customer4 customer5 monster1 monster2 monster3 player)

set(QM_FIGURE_OUTPUTS)
foreach(id ${QM_FIGURES})
  set(src ${CMAKE_SOURCE_DIR}/data/characters/${id}.svg)
  set(out ${QM_DATA_DIR}/characters/${id})
  add_custom_command(
    OUTPUT ${out}/idle_0.svg ${out}/portrait.svg
    COMMAND ${CMAKE_COMMAND} -DSRC=${src} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/tools/art/figure_frames.cmake
    DEPENDS ${src} ${CMAKE_SOURCE_DIR}/tools/art/figure_frames.cmake
    COMMENT "Making the frames of the figure ${id}"
    VERBATIM)
  list(APPEND QM_FIGURE_OUTPUTS ${out}/idle_0.svg)
endforeach()

add_custom_target(qm_figures ALL DEPENDS ${QM_FIGURE_OUTPUTS})
add_dependencies(qm_figures qm_data)
add_dependencies(quillmoor qm_figures)
if(TARGET test_art)
  add_dependencies(test_art qm_figures)
endif()
