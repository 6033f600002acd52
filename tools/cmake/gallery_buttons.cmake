# The gallery's eight buttons show their post-end scene small. The pictures
# are made at build time from data/scenes/compositions.txt and the drawn
# parts, into the build's resource folder as ui/gallery_buttons/<key>.svg.
set(QM_GALLERY_KEYS
  post_end_week1_c1_necklace_1 post_end_week1_m1_amount0_1 post_end_week1_c2_interest2_1
  post_end_week1_m2_amount1_1 post_end_week1_c3_amount2_1 post_end_week1_c4_wedding_ring_1
  post_end_week1_m3_amount0_1 post_end_week1_c5_amount2_1)

qm_generator(gen_gallery_buttons SOURCES ${CMAKE_SOURCE_DIR}/tools/art/gen_gallery_buttons.cpp LINK qm_screens)

file(GLOB_RECURSE QM_SCENE_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/scenes/parts/*.svg
  ${CMAKE_SOURCE_DIR}/data/characters/*.svg)
set(QM_GALLERY_OUTPUTS)
foreach(key ${QM_GALLERY_KEYS})
  list(APPEND QM_GALLERY_OUTPUTS ${QM_DATA_DIR}/ui/gallery_buttons/${key}.svg)
endforeach()
add_custom_command(
  OUTPUT ${QM_GALLERY_OUTPUTS}
  COMMAND gen_gallery_buttons ${QM_DATA_DIR} ${QM_DATA_DIR}/ui/gallery_buttons ${QM_GALLERY_KEYS}
  DEPENDS gen_gallery_buttons ${CMAKE_SOURCE_DIR}/data/scenes/compositions.txt ${QM_SCENE_PARTS}
  COMMENT "Making the gallery's button pictures"
  VERBATIM)
add_custom_target(qm_gallery_buttons ALL DEPENDS ${QM_GALLERY_OUTPUTS})
add_dependencies(qm_gallery_buttons qm_data)
add_dependencies(quillmoor qm_gallery_buttons)
if(TARGET test_art)
  add_dependencies(test_art qm_gallery_buttons)
endif()
