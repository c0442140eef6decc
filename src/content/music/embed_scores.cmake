# Writes the music's scores (every *.score file in SCORE_DIR, in file-name order) into OUTPUT as string
# constants, so the game carries them inside and no file can go missing at run time. What is there for
# people only, the comment lines after the title's and the blank lines, is left out: the browser
# fetches less, and the music is the same.
#   cmake -DSCORE_DIR=<folder> -DOUTPUT=<file.cpp> -P embed_scores.cmake
file(GLOB scores "${SCORE_DIR}/*.score")
list(SORT scores)
set(body "")
set(count 0)
foreach(score ${scores})
  file(READ "${score}" text)
  string(FIND "${text}" ")score\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${score} contains the text that closes the embedded string")
  endif()
  string(REGEX REPLACE "\n[ \t]*#[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n([ \t]*\n)+" "\n" text "${text}")
  get_filename_component(name "${score}" NAME)
  string(APPEND body "    // ${name}\n    R\"score(${text})score\",\n")
  math(EXPR count "${count} + 1")
endforeach()
set(content "// Made from src/content/music/*.score by embed_scores.cmake at build time; edit the scores, not this.
#include <string_view>

namespace content::music_data {

extern const std::string_view kScores[];
extern const int kScoreCount;

const std::string_view kScores[] = {
${body}};
const int kScoreCount = ${count};

}  // namespace content::music_data
")
# Rewrite only on a change, so an unchanged score does not rebuild the library.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
