# The client figures and the player's face are drawn once each
# (data/characters/<id>.svg); their animation frames are made from that
# drawing at build time into the build's resource folder. The clients are
# those the week rosters name (data/story/week<N>.roster): a client's
# "figure characters/<id>" line, or its own id when it has none.
set(QM_FIGURES)
file(GLOB QM_ROSTERS ${CMAKE_SOURCE_DIR}/data/story/week*.roster)
list(SORT QM_ROSTERS)
foreach(roster ${QM_ROSTERS})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${roster})
  file(STRINGS ${roster} roster_lines REGEX "^[ \t]*(client|figure)[ \t]")
  set(client "")
  foreach(line ${roster_lines})
    if(line MATCHES "^client[ \t]+([a-z0-9_]+)")
      if(client)
        list(APPEND QM_FIGURES ${client})
      endif()
      set(client ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[ \t]+figure[ \t]+characters/([a-z0-9_]+)")
      set(client ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(client)
    list(APPEND QM_FIGURES ${client})
  endif()
endforeach()
list(REMOVE_DUPLICATES QM_FIGURES)
list(APPEND QM_FIGURES player)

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
