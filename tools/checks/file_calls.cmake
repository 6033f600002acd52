# Fails when code outside src/platform/files/ opens a file by a narrow
# string. On Windows such a string is read in the console's code page, so a
# game unpacked into "C:\Spiele Zoë ₱" or run by a user named Zoë cannot
# open its own files; a std::filesystem::path, made from UTF-8 text by
# path_from_utf8, opens every name on every system. Flagged:
#   fopen and its kin, which only take narrow names;
#   std::ifstream, std::ofstream or std::fstream opened with a string
#     literal, .c_str(), .string(), path_to_utf8(...) or a variable the file
#     declares as std::string;
#   path::string() anywhere: the narrow form of a path, in the code page;
#   std::getenv, whose value is in the code page too (get_env is UTF-8).
#   cmake -DSOURCE_DIR=DIR [-DSTAMP=FILE] -P tools/checks/file_calls.cmake
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(found "")
foreach(file ${files})
  if(file MATCHES "^src/platform/files/")
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${file} text)
  # One list entry per line: the characters that CMake lists treat as
  # their own are put out of the way first.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\\" "<backslash>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(name ${kind_names})
    unset(kind_${name})
  endforeach()
  set(kind_names "")
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    # What each name was last declared as: a narrow string or a path.
    string(REGEX MATCHALL "std::string[ \t&]+[A-Za-z_][A-Za-z0-9_]*" strings "${line}")
    foreach(d ${strings})
      string(REGEX REPLACE "^std::string[ \t&]+" "" name "${d}")
      set(kind_${name} narrow)
      list(APPEND kind_names ${name})
    endforeach()
    string(REGEX MATCHALL "path[ \t&]+[A-Za-z_][A-Za-z0-9_]*" paths "${line}")
    foreach(d ${paths})
      string(REGEX REPLACE "^path[ \t&]+" "" name "${d}")
      set(kind_${name} path)
    endforeach()
    set(why "")
    if(line MATCHES "(^|[^A-Za-z0-9_])(_w)?fopen(_s)?[ \t]*\\(" OR line MATCHES "(^|[^A-Za-z0-9_])freopen[ \t]*\\(")
      set(why "fopen takes only a narrow name; read with AtomicFile::read_all or write with AtomicFile::write_atomic")
    elseif(line MATCHES "std::(i|o)?fstream[ \t]*[A-Za-z_0-9]*[ \t]*[({][ \t]*([^,)}]+)")
      set(arg "${CMAKE_MATCH_2}")
      string(STRIP "${arg}" arg)
      if(arg MATCHES "^\"" OR arg MATCHES "\\.c_str\\(\\)$" OR arg MATCHES "\\.string\\(\\)$"
         OR arg MATCHES "path_to_utf8\\(")
        set(why "a file stream opened with a narrow string; pass a std::filesystem::path (path_from_utf8 makes one from UTF-8)")
      elseif(arg MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        if(kind_${arg} STREQUAL "narrow")
          set(why "a file stream opened with the std::string ${arg}; pass a std::filesystem::path (path_from_utf8 makes one from UTF-8)")
        endif()
      endif()
    elseif(line MATCHES "std::getenv[ \t]*\\(")
      set(why "std::getenv gives Windows' code page; use get_env (platform/files/Portable.h), which gives UTF-8")
    elseif(line MATCHES "\\.string\\(\\)")
      set(why "path::string() is the path in the console's code page; use path_to_utf8")
    endif()
    if(why)
      string(APPEND found "  ${file}:${number}: ${why}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Files opened by narrow names, which fail for names beyond ASCII on Windows:\n${found}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
