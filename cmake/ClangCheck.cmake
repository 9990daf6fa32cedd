# Writes OUT_DIR/build.ninja: for every source of src/ and fuzz/ in BUILD_DIR's compile commands,
# the same command run by clang++ with -fsyntax-only. Ninja then looks again only at sources whose
# files changed; a depfile per source names the headers it read. A target's precompiled header
# (gcc's, useless to clang) is precompiled again by clang, once per target.
# Usage: cmake -DBUILD_DIR=build -DOUT_DIR=build/clang-check [-DLAUNCHER=ccache] -P ClangCheck.cmake
file(STRINGS "${BUILD_DIR}/compile_commands.json" lines REGEX "^  \"command\": ")
set(ninja "rule check\n  command = $cmd && touch $out\n  depfile = $out.d\n  deps = gcc\n  description = clang++ -fsyntax-only $in\n")
string(APPEND ninja "rule pch\n  command = $cmd\n  depfile = $out.d\n  deps = gcc\n  description = clang++ -emit-pch $in\n")
set(pch_edges)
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
  set(implicit "")
  if(command MATCHES " -include ([^ ]+/([^/ ]+)\\.dir/cmake_pch\\.hxx)")
    set(header "${CMAKE_MATCH_1}")
    set(pch "pch/${CMAKE_MATCH_2}.pch")
    if(source MATCHES "cmake_pch\\.hxx\\.cxx$")
      # The header's own compile: clang makes its precompiled form, without a timestamp so
      # that ccache can reuse what includes it.
      string(REGEX REPLACE " -x c\\+\\+-header -include [^ ]+ -o [^ ]+ -c [^ ]+$"
        " -Xclang -fno-pch-timestamp -x c++-header -MD -MF ${pch}.d -o ${pch} ${header}" command "${command}")
      string(REPLACE "$" "$$" command "${command}")
      string(APPEND ninja "build ${pch}: pch ${header}\n  cmd = ${command}\n")
      continue()
    endif()
    string(REPLACE " -include ${header}" " -include-pch ${pch}" command "${command}")
    set(implicit " | ${pch}")
  endif()
  string(REGEX REPLACE " -o [^ ]+ -c " " -fsyntax-only -MD -MF ${stamp}.d -MT ${stamp} -c " command "${command}")
  string(REPLACE "$" "$$" command "${command}")
  string(APPEND ninja "build ${stamp}: check ${source}${implicit}\n  cmd = ${command}\n")
endforeach()
file(WRITE "${OUT_DIR}/build.ninja" "${ninja}")
