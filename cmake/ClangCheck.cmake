# Writes OUT_DIR/build.ninja: for every source of src/ and fuzz/ in BUILD_DIR's compile commands,
# the same command run by clang++ with -fsyntax-only. Ninja then looks again only at sources whose
# files changed; a depfile per source names the headers it read.
# Usage: cmake -DBUILD_DIR=build -DOUT_DIR=build/clang-check [-DLAUNCHER=ccache] -P ClangCheck.cmake
file(STRINGS "${BUILD_DIR}/compile_commands.json" lines REGEX "^  \"command\": ")
set(ninja "rule check\n  command = $cmd && touch $out\n  depfile = $out.d\n  deps = gcc\n  description = clang++ -fsyntax-only $in\n")
foreach(line ${lines})
  # The value is one JSON string; reading it as the only member of an array unescapes it.
  string(REGEX REPLACE "^  \"command\": (\".*\"),?$" "[\\1]" literal "${line}")
  string(JSON command GET "${literal}" 0)
  if(NOT command MATCHES " -o ((src|fuzz)/[^ ]+) -c ([^ ]+)$")
    continue()
  endif()
  set(stamp "${CMAKE_MATCH_1}.ok")
  set(source "${CMAKE_MATCH_3}")
  # string(REGEX REPLACE) would apply "^" again after each match: cut the compiler off by hand.
  string(FIND "${command}" " " end)
  string(SUBSTRING "${command}" ${end} -1 arguments)
  set(command "${LAUNCHER} clang++${arguments}")
  string(REGEX REPLACE " -o [^ ]+ -c " " -fsyntax-only -MD -MF ${stamp}.d -MT ${stamp} -c " command "${command}")
  string(REPLACE "$" "$$" command "${command}")
  string(APPEND ninja "build ${stamp}: check ${source}\n  cmd = ${command}\n")
endforeach()
file(WRITE "${OUT_DIR}/build.ninja" "${ninja}")
