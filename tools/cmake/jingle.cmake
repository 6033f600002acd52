# The makers' jingle under the boot logo and the office's stings (a loan
# confirmed, a refusal, a client leaving) are synthesised at build time from
# their scores like the music (docs/music.md), but kept as WAV: they are short
# and play once, so they need no encoding.
file(GLOB QM_JINGLE_SCORES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/music/jingles/*.score)
set(QM_JINGLES)
foreach(score ${QM_JINGLE_SCORES})
  get_filename_component(name ${score} NAME_WE)
  set(wav ${QM_DATA_DIR}/assets/audio/${name}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_DATA_DIR}/assets/audio
    COMMAND gen_music ${score} ${wav}
    DEPENDS gen_music ${score}
    COMMENT "Synthesising the jingle ${name}"
    VERBATIM)
  list(APPEND QM_JINGLES ${wav})
endforeach()
add_custom_target(qm_jingles ALL DEPENDS ${QM_JINGLES})
add_dependencies(qm_jingles qm_data)
add_dependencies(quillmoor qm_jingles)
# The sound tests play the stings.
if(TARGET test_globals)
  add_dependencies(test_globals qm_jingles)
endif()
