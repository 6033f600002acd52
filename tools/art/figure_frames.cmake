# Makes the animation frames of one figure from its drawn source.
# cmake -DSRC=data/characters/<id>.svg -DOUT=<build>/data/characters/<id> -P figure_frames.cmake
#
# The source carries groups with fixed ids (docs/art.md): `breath`,
# `eyes-open`, `eyes-shut`, `mouth-shut`, `mouth-mid`, `mouth-open`. The shut
# eyes and the open mouths are drawn hidden (display="none"); each frame
# shows the one wanted and hides the rest, and a breath frame lifts the
# `breath` group a little from the bottom of the picture.
if(NOT SRC OR NOT OUT)
  message(FATAL_ERROR "figure_frames: give -DSRC=<figure.svg> and -DOUT=<folder>")
endif()
file(READ ${SRC} svg)

foreach(id breath eyes-open eyes-shut mouth-shut mouth-mid mouth-open)
  string(FIND "${svg}" "<g id=\"${id}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${SRC}: there is no group <g id=\"${id}\" ...>; every figure needs it (see docs/art.md)")
  endif()
endforeach()
foreach(id eyes-shut mouth-mid mouth-open)
  string(FIND "${svg}" "<g id=\"${id}\" display=\"none\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${SRC}: the group \"${id}\" must be drawn hidden: <g id=\"${id}\" display=\"none\">")
  endif()
endforeach()

# The size of the picture, for the point the breath grows from.
string(REGEX MATCH "viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"" box "${svg}")
if(NOT box)
  message(FATAL_ERROR "${SRC}: the <svg> element needs viewBox=\"0 0 W H\"")
endif()
set(w ${CMAKE_MATCH_1})
set(h ${CMAKE_MATCH_2})
math(EXPR cx "${w} / 2")

# Shows one of a set of groups and hides the others.
function(show_only text_var wanted)
  set(text "${${text_var}}")
  foreach(id ${ARGN})
    string(REPLACE "<g id=\"${id}\" display=\"none\"" "<g id=\"${id}\"" text "${text}")
    if(NOT id STREQUAL wanted)
      string(REPLACE "<g id=\"${id}\"" "<g id=\"${id}\" display=\"none\"" text "${text}")
    endif()
  endforeach()
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# Rewrites a frame only when it changed, so the build stays quiet.
function(write_if_changed target text)
  set(old "")
  if(EXISTS ${target})
    file(READ ${target} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${target} "${text}")
  endif()
endfunction()

# frame name, eyes, mouth, breath scale (1 = at rest)
set(frames
  "idle_0|eyes-open|mouth-shut|1"
  "idle_1|eyes-open|mouth-shut|1.012"
  "idle_2|eyes-open|mouth-shut|1.022"
  "idle_blink|eyes-shut|mouth-shut|1"
  "talk_0|eyes-open|mouth-mid|1.006"
  "talk_1|eyes-open|mouth-open|1.01"
  "talk_2|eyes-open|mouth-shut|1.006"
  "talk_blink|eyes-shut|mouth-mid|1.006")
file(MAKE_DIRECTORY ${OUT})
foreach(frame ${frames})
  string(REPLACE "|" ";" parts "${frame}")
  list(GET parts 0 name)
  list(GET parts 1 eyes)
  list(GET parts 2 mouth)
  list(GET parts 3 lift)
  set(text "${svg}")
  show_only(text ${eyes} eyes-open eyes-shut)
  show_only(text ${mouth} mouth-shut mouth-mid mouth-open)
  if(NOT lift STREQUAL "1")
    string(REPLACE "<g id=\"breath\""
      "<g id=\"breath\" transform=\"translate(${cx} ${h}) scale(${lift} ${lift}) translate(-${cx} -${h})\""
      text "${text}")
  endif()
  write_if_changed(${OUT}/${name}.svg "${text}")
endforeach()

# The portrait (the completion screen's small picture of the client): the
# figure at rest, cut to a square around the head and shoulders. A figure
# whose head sits elsewhere says where with portrait="X Y SIDE" on its <svg>.
set(portrait_box "150 40 340")
string(REGEX MATCH "portrait=\"([0-9.]+ [0-9.]+ [0-9.]+)\"" custom "${svg}")
if(custom)
  set(portrait_box "${CMAKE_MATCH_1}")
endif()
string(REPLACE " " ";" portrait_box "${portrait_box}")
list(GET portrait_box 0 px)
list(GET portrait_box 1 py)
list(GET portrait_box 2 side)
set(text "${svg}")
show_only(text eyes-open eyes-open eyes-shut)
show_only(text mouth-shut mouth-shut mouth-mid mouth-open)
string(REGEX REPLACE "width=\"${w}\" height=\"${h}\" viewBox=\"0 0 ${w} ${h}\""
  "width=\"${side}\" height=\"${side}\" viewBox=\"${px} ${py} ${side} ${side}\"" text "${text}")
write_if_changed(${OUT}/portrait.svg "${text}")
