#!/usr/bin/env bash
# The .deb made from the build folder: its files, its desktop entry, and a Depends line that
# holds every package of the run-time list and of the libraries its binaries load, and none
# that only the build or the tests need.
#   check-package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

if ! cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
debs=("$work"/permaro3_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no permaro3_*.deb in $work" >&2; ls "$work" >&2; exit 1; }
deb=${debs[0]}
echo "made $(basename "$deb") ($(du -h "$deb" | cut -f1))"

# The files: the program, its reader process, every data file of the build tree's program
# folder, the desktop entry, the MIME package and the icons; nothing the package manager's
# triggers make.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/files"
expected=(/usr/bin/permaro3 /usr/lib/permaro3/permaro3-dao-reader /usr/share/applications/permaro3.desktop
  /usr/share/mime/packages/permaro3.xml)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/permaro3.png")
done
while IFS= read -r -d '' file; do
  expected+=("/usr/share/permaro3/${file#./}")
done < <(cd "$build/src/program/data" && find . -type f ! -name '*.stamp' -print0)
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/files" || fail "$path is not in the package"
done
for path in /usr/share/permaro3/Paper/LABELP.PPR "/usr/share/permaro3/Template/名刺.PMD" \
  /usr/share/permaro3/manual/manual.html /usr/share/permaro3/vrinfo/index.html; do
  grep -qxF "$path" "$work/files" || fail "$path is not in the package"
done
grep -q '^/usr/share/permaro3/manual/pictures/.*\.png$' "$work/files" || fail "the manual's pictures are missing"
if grep -E '\.stamp$|/mime/mime\.cache$|/mime/application/|icon-theme\.cache$|mimeinfo\.cache$' "$work/files"; then
  fail "files of the build or of the desktop's databases are in the package"
fi

# The desktop entry, as the desktop reads it.
dpkg-deb -x "$deb" "$work/root"
entry=$work/root/usr/share/applications/permaro3.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
for line in 'Exec="/usr/bin/permaro3" %F' 'Icon=permaro3' 'MimeType=application/x-permaro3-design;' \
  'Name=VARNEK ペルマロ３' 'Comment=ラベル・カードのデザインと印刷'; do
  grep -qxF "$line" "$entry" || fail "the entry has no line $line"
done
for binary in usr/bin/permaro3 usr/lib/permaro3/permaro3-dao-reader; do
  [ -x "$work/root/$binary" ] || fail "$binary is not executable"
done

# The Depends line, package names only.
dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g' | tr ',|' '\n\n' | tr -d ' ' | sed '/^$/d' | sort -u >"$work/depends"
echo "Depends: $(tr '\n' ' ' <"$work/depends")"
while read -r package; do
  grep -qxF "$package" "$work/depends" || fail "the run-time package $package is not in Depends"
done < <(bash "$source/scripts/setup.sh" --runtime-packages)
# Every library the binaries are linked with, by the package that holds it on this machine
# (one query for all; a library may be known by its path with or without /usr).
for binary in usr/bin/permaro3 usr/lib/permaro3/permaro3-dao-reader; do
  paths=$(ldd "$work/root/$binary")
  for needed in $(readelf -d "$work/root/$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
    path=$(awk -v name="$needed" '$1 == name && $2 == "=>" {print $3}' <<<"$paths")
    [ -n "$path" ] || path=$(awk -v name="$needed" '$1 ~ "/" name "$" {print $1}' <<<"$paths")
    [ -n "$path" ] && echo "$path" || fail "$binary: $needed is not found"
  done
done | sort -u >"$work/libraries"
[ -s "$work/libraries" ] || fail "no library found"
candidates=()
while read -r library; do
  case "$library" in
    /usr/*) candidates+=("$library" "${library#/usr}") ;;
    *) candidates+=("$library" "/usr$library") ;;
  esac
done <"$work/libraries"
dpkg-query -S "${candidates[@]}" 2>/dev/null | sed 's/:[^:]*: / /; s/: / /' >"$work/owners" || true
while read -r library; do
  owner=$(awk -v a="$library" -v b="${library#/usr}" -v c="/usr$library" '$2 == a || $2 == b || $2 == c {print $1; exit}' "$work/owners")
  if [ -z "$owner" ]; then
    fail "no package holds $library"
  elif ! grep -qxF "$owner" "$work/depends"; then
    fail "$library is linked but its package $owner is not in Depends"
  fi
done <"$work/libraries"
# Nothing only the build or the tests need.
bash "$source/scripts/setup.sh" --packages | sort -u >"$work/setup-packages"
bash "$source/scripts/setup.sh" --runtime-packages | sort -u >"$work/runtime-packages"
while read -r package; do
  case "$package" in *-dev) fail "the build package $package is in Depends" ;; esac
  if grep -qxF "$package" "$work/setup-packages" && ! grep -qxF "$package" "$work/runtime-packages"; then
    fail "$package, which only the build or the tests need, is in Depends"
  fi
done <"$work/depends"
# Each is a package Debian knows.
xargs apt-cache show --no-all-versions <"$work/depends" >/dev/null || fail "a package of Depends is unknown to apt"
[ "$(dpkg-deb -f "$deb" Package)" = permaro3 ] || fail "the package is not named permaro3"

[ $status -eq 0 ] && echo "the package holds the program, its data and its desktop files, and depends on what it loads"
exit $status
