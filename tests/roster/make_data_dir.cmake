# Makes a resource folder with a ninth client added by data alone: the
# shipped story tables and rosters with the client's entries and roster
# block appended, and the client's figure frames made from its drawing the
# way the build makes every figure's.
#   cmake -DDATA=<source data/> -DHERE=<this folder> -DFRAMES=<tools/art/figure_frames.cmake> -DOUT=<folder>
#         -P make_data_dir.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/story)
foreach(name Story2.txt Story3.txt MainIntro.txt week2.roster week3.roster)
  file(COPY ${DATA}/story/${name} DESTINATION ${OUT}/story)
endforeach()
file(READ ${DATA}/story/Story1.txt story)
file(READ ${HERE}/customer6.story more)
file(WRITE ${OUT}/story/Story1.txt "${story}${more}")
file(READ ${DATA}/story/week1.roster roster)
file(READ ${HERE}/customer6.roster more)
file(WRITE ${OUT}/story/week1.roster "${roster}${more}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSRC=${HERE}/customer6.svg -DOUT=${OUT}/characters/customer6
          -P ${FRAMES}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the figure of the ninth client could not be made")
endif()
