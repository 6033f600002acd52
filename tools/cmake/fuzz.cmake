# The decoder fuzz target, built with clang's libFuzzer and sanitizers next to
# the normal build, and a short fuzz run over the hand-made seeds as a test.
# New inputs the fuzzer finds go into the build folder, never into the repo.
# libFuzzer runs on the host build only.
if(NOT QM_PLATFORM STREQUAL "linux")
  return()
endif()

find_program(QM_FUZZ_CXX NAMES clang++-14 clang++)
if(NOT QM_FUZZ_CXX)
  message(STATUS "fuzz: no clang++ found, so fuzz_value_decoder and the fuzz.value_decoder test are skipped "
                 "(tools/setup.sh installs clang and libclang-rt-14-dev)")
  return()
endif()

# clang without its fuzzer runtime cannot link the target; find out once.
if(NOT DEFINED QM_FUZZ_WORKS)
  set(_probe ${CMAKE_BINARY_DIR}/fuzz-probe)
  file(WRITE ${_probe}/probe.cpp
    "#include <cstddef>\n#include <cstdint>\n"
    "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
  execute_process(
    COMMAND ${QM_FUZZ_CXX} -fsanitize=fuzzer,address,undefined probe.cpp -o probe
    WORKING_DIRECTORY ${_probe} RESULT_VARIABLE _probe_rc OUTPUT_QUIET ERROR_QUIET)
  if(_probe_rc EQUAL 0)
    set(QM_FUZZ_WORKS ON CACHE INTERNAL "clang++ can build libFuzzer targets")
  else()
    set(QM_FUZZ_WORKS OFF CACHE INTERNAL "clang++ can build libFuzzer targets")
  endif()
endif()
if(NOT QM_FUZZ_WORKS)
  message(STATUS "fuzz: ${QM_FUZZ_CXX} cannot link -fsanitize=fuzzer, so fuzz_value_decoder is skipped "
                 "(install libclang-rt-14-dev)")
  return()
endif()

set(QM_FUZZ_SOURCES
  ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_value_decoder.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/files/Value.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/files/Portable.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/base/TextEscape.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/files/ValueCodec.cpp)
set(QM_FUZZ_INCLUDES -I${CMAKE_SOURCE_DIR}/src)
# An explicit -I/usr/include would break the C++ headers' include_next.
if(NOT MSGPACK_INCLUDE_DIR STREQUAL "/usr/include")
  list(APPEND QM_FUZZ_INCLUDES -I${MSGPACK_INCLUDE_DIR})
endif()
# In a folder of its own: a file named like its target would clash in Ninja.
set(QM_FUZZ_BINARY ${CMAKE_BINARY_DIR}/fuzz/fuzz_value_decoder)

add_custom_command(
  OUTPUT ${QM_FUZZ_BINARY}
  COMMAND ${QM_FUZZ_CXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
          -DMSGPACK_NO_BOOST ${QM_FUZZ_INCLUDES} ${QM_FUZZ_SOURCES} -o ${QM_FUZZ_BINARY}
  DEPENDS ${QM_FUZZ_SOURCES}
          ${CMAKE_SOURCE_DIR}/src/platform/files/Value.h
          ${CMAKE_SOURCE_DIR}/src/platform/files/ValueCodec.h
  COMMENT "Building the value decoder fuzz target with ${QM_FUZZ_CXX}"
  VERBATIM)
add_custom_target(fuzz_value_decoder ALL DEPENDS ${QM_FUZZ_BINARY})

if(BUILD_TESTING)
  # The first folder receives what the fuzzer finds; the seeds are only read.
  set(QM_FUZZ_FOUND ${CMAKE_BINARY_DIR}/fuzz/found)
  set(QM_FUZZ_ARTIFACTS ${CMAKE_BINARY_DIR}/fuzz/artifacts)
  file(MAKE_DIRECTORY ${QM_FUZZ_FOUND} ${QM_FUZZ_ARTIFACTS})
  add_test(NAME fuzz.value_decoder
    COMMAND ${QM_FUZZ_BINARY} -runs=20000 -max_len=4096 -seed=1 -artifact_prefix=${QM_FUZZ_ARTIFACTS}/
            ${QM_FUZZ_FOUND} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

# The story file fuzz target: the parser and the checks of what a week's
# table must hold, and the roster parser, seeded with slices of the shipped
# story files.
set(QM_STORY_FUZZ_SOURCES
  ${CMAKE_SOURCE_DIR}/tests/fuzzstory/fuzz_story_file.cpp
  ${CMAKE_SOURCE_DIR}/src/story/StoryFileParser.cpp
  ${CMAKE_SOURCE_DIR}/src/story/StoryTable.cpp
  ${CMAKE_SOURCE_DIR}/src/story/StoryError.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/StoryChecker.cpp
  ${CMAKE_SOURCE_DIR}/src/story/Roster.cpp
  ${CMAKE_SOURCE_DIR}/src/story/SceneKeys.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/files/Portable.cpp)
set(QM_STORY_FUZZ_BINARY ${CMAKE_BINARY_DIR}/fuzz/fuzz_story_file)
add_custom_command(
  OUTPUT ${QM_STORY_FUZZ_BINARY}
  COMMAND ${QM_FUZZ_CXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
          -I${CMAKE_SOURCE_DIR}/src ${QM_STORY_FUZZ_SOURCES} -o ${QM_STORY_FUZZ_BINARY}
  DEPENDS ${QM_STORY_FUZZ_SOURCES}
          ${CMAKE_SOURCE_DIR}/src/story/StoryFileParser.h
          ${CMAKE_SOURCE_DIR}/src/story/StoryTable.h
          ${CMAKE_SOURCE_DIR}/src/story/StoryError.h
          ${CMAKE_SOURCE_DIR}/src/engine/StoryChecker.h
          ${CMAKE_SOURCE_DIR}/src/story/Roster.h
          ${CMAKE_SOURCE_DIR}/src/story/SceneKeys.h
  COMMENT "Building the story file fuzz target with ${QM_FUZZ_CXX}"
  VERBATIM)
add_custom_target(fuzz_story_file ALL DEPENDS ${QM_STORY_FUZZ_BINARY})

if(BUILD_TESTING)
  set(QM_STORY_FUZZ_FOUND ${CMAKE_BINARY_DIR}/fuzz/story-found)
  file(MAKE_DIRECTORY ${QM_STORY_FUZZ_FOUND})
  # Bounded: a fixed number of runs from a fixed seed, a few seconds.
  add_test(NAME fuzz.story_file
    COMMAND ${QM_STORY_FUZZ_BINARY} -runs=30000 -max_len=8192 -seed=1 -artifact_prefix=${QM_FUZZ_ARTIFACTS}/
            ${QM_STORY_FUZZ_FOUND} ${CMAKE_SOURCE_DIR}/tests/fuzzstory/corpus
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
