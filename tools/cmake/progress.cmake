# The achievements and notifications: their tests need the notification
# icon as PNG in the build's resource folder, as the game does.
if(NOT QM_RSVG_CONVERT)
  return()
endif()

# Until assets/sample_notify is in the picture list of pictures.cmake, make
# its PNG here the same way.
if(NOT "assets/sample_notify" IN_LIST QM_PNG_PICTURES)
  set(svg ${CMAKE_SOURCE_DIR}/data/assets/sample_notify.svg)
  set(png ${QM_DATA_DIR}/assets/sample_notify.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_DATA_DIR}/assets
    COMMAND ${QM_RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Converting assets/sample_notify.svg to PNG"
    VERBATIM)
  add_custom_target(qm_progress_pictures ALL DEPENDS ${png})
  add_dependencies(qm_progress_pictures qm_data)
  add_dependencies(quillmoor qm_progress_pictures)
  if(TARGET test_progress)
    add_dependencies(test_progress qm_progress_pictures)
  endif()
endif()

if(TARGET test_progress AND TARGET qm_pictures)
  add_dependencies(test_progress qm_pictures)
endif()
