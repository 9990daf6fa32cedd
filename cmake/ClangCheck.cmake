# Writes OUT_DIR/build.ninja: for every source of src/ and fuzz/ in BUILD_DIR's compile commands,
# the same command run by clang++ with -fsyntax-only. Ninja then looks again only at sources whose
# files changed; a depfile per source names the headers it read. Sources with the same flags
# share the standard and Qt headers precompiled once (ClangCheckPrelude.h).
# Usage: cmake -DBUILD_DIR=build -DOUT_DIR=build/clang-check [-DLAUNCHER=ccache] -P ClangCheck.cmake
file(STRINGS "${BUILD_DIR}/compile_commands.json" lines REGEX "^  \"command\": ")
set(prelude "${CMAKE_CURRENT_LIST_DIR}/ClangCheckPrelude.h")
set(ninja "rule check\n  command = $cmd && touch $out\n  depfile = $out.d\n  deps = gcc\n  description = clang++ -fsyntax-only $in\n")
string(APPEND ninja "rule prelude\n  command = $cmd\n  depfile = $out.d\n  deps = gcc\n  description = clang++ -emit-pch $out\n")
set(flag_sets)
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
  string(REGEX REPLACE " -MD -MT [^ ]+ -MF [^ ]+ -o [^ ]+ -c [^ ]+$" "" flags "${arguments}")
  string(REGEX REPLACE " -o [^ ]+ -c [^ ]+$" "" flags "${flags}")
  # The prelude reads only system headers, and a precompiled header keeps the paths it was made
  # with: without the checkout's own include folders, read from standard input as if in "/" and
  # written to standard output, it comes out byte for byte the same in every checkout, so ccache
  # can hand the checks that read it from one checkout to another. (ccache cannot cache a
  # compile of standard input; the header is made here, once per set of flags.)
  string(REGEX REPLACE " -I[^ ]+" "" flags "${flags}")
  list(FIND flag_sets "${flags}" index)
  if(index EQUAL -1)
    list(LENGTH flag_sets index)
    list(APPEND flag_sets "${flags}")
    set(pch_command "clang++${flags} -working-directory / -Xclang -fno-pch-timestamp -x c++-header -MD -MF prelude-${index}.pch.d -MT prelude-${index}.pch -o - - < ${prelude} > prelude-${index}.pch.part && mv prelude-${index}.pch.part prelude-${index}.pch")
    string(REPLACE "$" "$$" pch_command "${pch_command}")
    string(APPEND ninja "build prelude-${index}.pch: prelude ${prelude}\n  cmd = ${pch_command}\n")
  endif()
  set(command "${LAUNCHER} clang++${arguments}")
  string(REGEX REPLACE " -o [^ ]+ -c " " -include-pch prelude-${index}.pch -fsyntax-only -MD -MF ${stamp}.d -MT ${stamp} -c " command "${command}")
  string(REPLACE "$" "$$" command "${command}")
  string(APPEND ninja "build ${stamp}: check ${source} | prelude-${index}.pch\n  cmd = ${command}\n")
endforeach()
file(WRITE "${OUT_DIR}/build.ninja" "${ninja}")
