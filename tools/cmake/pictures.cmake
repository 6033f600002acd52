# Pictures the game loads under a .png name are drawn as SVG in data/ and
# converted at build time into the build's resource folder. List each one
# here by its resource id (path under data/ without extension).
set(QM_PNG_PICTURES
  assets/cursor
  assets/sample_notify
  assets/interface/completetion_person
  assets/game/main/background/shadows/man
  assets/game/main/background/shadows/dark_man
  assets/game/main/background/shadows/dark_woman
  assets/interface/completetion_person_checked
)

find_program(QM_RSVG_CONVERT rsvg-convert)
if(NOT QM_RSVG_CONVERT)
  message(WARNING "pictures: rsvg-convert was not found, so ${QM_PNG_PICTURES} are not made as PNG "
                  "(tools/setup.sh installs librsvg2-bin)")
  return()
endif()

set(QM_PNG_OUTPUTS)
foreach(id ${QM_PNG_PICTURES})
  set(svg ${CMAKE_SOURCE_DIR}/data/${id}.svg)
  set(png ${QM_DATA_DIR}/${id}.png)
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${QM_RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Converting ${id}.svg to PNG"
    VERBATIM)
  list(APPEND QM_PNG_OUTPUTS ${png})
endforeach()

add_custom_target(qm_pictures ALL DEPENDS ${QM_PNG_OUTPUTS})
add_dependencies(qm_pictures qm_data)
add_dependencies(quillmoor qm_pictures)
# Tests that load these pictures by their .png names need them built first.
foreach(test test_globals test_progress test_scenes test_art test_frontend)
  if(TARGET ${test})
    add_dependencies(${test} qm_pictures)
  endif()
endforeach()
