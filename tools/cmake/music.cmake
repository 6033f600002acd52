# The game's music is synthesised at build time from the scores in
# tools/music/scores: gen_music renders each score to a WAV in the build
# folder and lame encodes it to assets/audio/BGM/<score name>.mp3 in the
# build's resource folder. Nothing recorded lives in the repository.
# docs/music.md describes the score format.
file(GLOB QM_MUSIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/music/*.cpp)
list(REMOVE_ITEM QM_MUSIC_SOURCES ${CMAKE_SOURCE_DIR}/tools/music/gen_music.cpp)
add_library(qm_music STATIC ${QM_MUSIC_SOURCES})
target_include_directories(qm_music PUBLIC ${CMAKE_SOURCE_DIR}/tools/music)

qm_generator(gen_music SOURCES ${CMAKE_SOURCE_DIR}/tools/music/gen_music.cpp LINK qm_music)

if(TARGET test_music)
  target_link_libraries(test_music PRIVATE qm_music)
endif()

find_program(QM_LAME lame)
if(NOT QM_LAME)
  message(WARNING "music: lame was not found, so the music tracks in assets/audio/BGM are not made and the "
                  "game plays without music (tools/setup.sh installs lame)")
  return()
endif()

file(GLOB QM_MUSIC_SCORES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/music/scores/*.score)
set(QM_MUSIC_WAV_DIR ${CMAKE_BINARY_DIR}/music)
set(QM_MUSIC_MP3_DIR ${QM_DATA_DIR}/assets/audio/BGM)
file(MAKE_DIRECTORY ${QM_MUSIC_WAV_DIR})
set(QM_MUSIC_TRACKS)
foreach(score ${QM_MUSIC_SCORES})
  get_filename_component(name ${score} NAME_WE)
  set(wav ${QM_MUSIC_WAV_DIR}/${name}.wav)
  set(mp3 ${QM_MUSIC_MP3_DIR}/${name}.mp3)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND gen_music ${score} ${wav}
    DEPENDS gen_music ${score}
    COMMENT "Synthesising the music track ${name}"
    VERBATIM)
  # 112 kbit/s constant rate; lame's gapless header lets the decoder give
  # back exactly the WAV's samples, so the loop stays seamless.
  add_custom_command(
    OUTPUT ${mp3}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_MUSIC_MP3_DIR}
    COMMAND ${QM_LAME} --quiet --noreplaygain -b 112 ${wav} ${mp3}
    DEPENDS ${wav}
    COMMENT "Encoding the music track ${name} to MP3"
    VERBATIM)
  list(APPEND QM_MUSIC_TRACKS ${mp3})
endforeach()

add_custom_target(qm_music_tracks ALL DEPENDS ${QM_MUSIC_TRACKS})
# After the copy of data/, so the copy can never stand in its way.
add_dependencies(qm_music_tracks qm_data)
add_dependencies(quillmoor qm_music_tracks)
