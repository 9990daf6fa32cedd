#!/usr/bin/env bash
# The .deb made from the build folder: its files, its desktop entry, and a Depends line that
# holds every package of the run-time list and of the libraries its binaries load, those with
# the versions dpkg-shlibdeps gives, and none that only the build or the tests need; the
# version the program shows; no path of the build or source tree in the program, which another
# folder's build of the same sources makes byte for byte again; lintian finds nothing
# that is not overridden with a reason; and xdg-open, where no desktop chooses the opener,
# opens a design with the package's desktop entry in the installed program.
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
  /usr/share/mime/packages/permaro3.xml /usr/share/doc/permaro3/copyright /usr/share/doc/permaro3/changelog.Debian.gz
  /usr/share/man/man1/permaro3.1.gz /usr/share/lintian/overrides/permaro3)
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
for line in 'Exec=/usr/bin/permaro3 %F' 'Icon=permaro3' 'MimeType=application/x-permaro3-design;' \
  'Name=VARNEK ペルマロ３' 'Comment=ラベル・カードのデザインと印刷'; do
  grep -qxF "$line" "$entry" || fail "the entry has no line $line"
done
for binary in usr/bin/permaro3 usr/lib/permaro3/permaro3-dao-reader; do
  [ -x "$work/root/$binary" ] || fail "$binary is not executable"
done

# The Depends line, package names only, and those given with a version; none twice.
dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/^ *//; s/ *$//; /^$/d' >"$work/relations"
echo "Depends: $(paste -sd, "$work/relations")"
sed 's/ *(.*//' "$work/relations" | sort >"$work/named"
sort -u "$work/named" >"$work/depends"
duplicates=$(uniq -d "$work/named")
[ -z "$duplicates" ] || fail "Depends names these twice: $duplicates"
# The linked libraries' packages with the versions dpkg-shlibdeps gives them (libc6 and the
# Qt libraries have one: an older system does not take the package).
mkdir -p "$work/shlibdeps/debian"
touch "$work/shlibdeps/debian/control"
shlibs=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O "$work/root/usr/bin/permaro3" \
  "$work/root/usr/lib/permaro3/permaro3-dao-reader" 2>"$work/shlibdeps.log") || cat "$work/shlibdeps.log" >&2
shlibs=${shlibs#shlibs:Depends=}
[ -n "$shlibs" ] || fail "dpkg-shlibdeps finds no dependency"
while read -r relation; do
  grep -qxF "$relation" "$work/relations" || fail "Depends has not $relation, as dpkg-shlibdeps gives it"
done < <(tr ',' '\n' <<<"$shlibs" | sed 's/^ *//; s/ *$//; /^$/d')
for package in libc6 libqt6core6 libqt6widgets6; do
  grep -qE "^$package \(>= [^)]+\)$" "$work/relations" || fail "Depends has $package without a version"
done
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
# ヘルプ needs a browser: the package suggests one.
dpkg-deb -f "$deb" Suggests | grep -qw www-browser || fail "the package suggests no browser"

# One version: the package's is the one the program and its information page show
# ("Version 2.00 Release 05.03" is 2.00.05.03).
version=$(dpkg-deb -f "$deb" Version)
shown=$(strings -a -el "$work/root/usr/bin/permaro3" | grep -o 'Version [0-9.]* Release [0-9.]*' | sort -u)
page=$(grep -o 'Version [0-9.]* Release [0-9.]*' "$work/root/usr/share/permaro3/vrinfo/index.html" | sort -u)
[ "$(wc -l <<<"$shown")" -eq 1 ] && [ -n "$shown" ] || fail "the program shows no one version: '$shown'"
[ "$shown" = "$page" ] || fail "the program shows '$shown', its information page '$page'"
[ "${version%-*}" = "$(sed 's/^Version \(.*\) Release \(.*\)$/\1.\2/' <<<"$shown")" ] ||
  fail "the package's version $version is not the program's '$shown'"

# The installed programs name neither the build tree nor the sources they were built from.
for binary in usr/bin/permaro3 usr/lib/permaro3/permaro3-dao-reader; do
  for tree in "$build" "$source"; do
    if { strings -a "$work/root/$binary"; strings -a -el "$work/root/$binary"; } | grep -F "$(realpath "$tree")/"; then
      fail "$binary names the folder $tree"
    fi
  done
done

# The same sources built in another folder give the same programs, byte for byte: the
# repository's files as they are in the source folder, configured as the build folder was.
copy=$work/elsewhere/permaro3-sources
mkdir -p "$copy"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  tar -C "$source" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$copy" -xf -
options=(-DRM_BUILD_TESTS=OFF)
for name in CMAKE_BUILD_TYPE CMAKE_UNITY_BUILD; do
  value=$(sed -n "s/^$name:[A-Z]*=//p" "$build/CMakeCache.txt")
  [ -z "$value" ] || options+=("-D$name=$value")
done
if ! (export CCACHE_BASEDIR=$copy CCACHE_NOHASHDIR=1
      cmake -S "$copy" -B "$copy/build" -G Ninja "${options[@]}" &&
      cmake --build "$copy/build" --target permaro3 permaro3-dao-reader) >"$work/elsewhere.log" 2>&1; then
  tail -n 40 "$work/elsewhere.log" >&2
  fail "the sources do not build in another folder"
else
  for binary in usr/bin/permaro3 usr/lib/permaro3/permaro3-dao-reader; do
    built=$(find "$copy/build/src" -type f -name "$(basename "$binary")" -perm -u+x | head -n 1)
    strip -o "$work/elsewhere/$(basename "$binary")" "$built"
    if ! cmp -s "$work/root/$binary" "$work/elsewhere/$(basename "$binary")"; then
      cmp "$work/root/$binary" "$work/elsewhere/$(basename "$binary")" | head -n 1 >&2
      diff <(strings -a "$work/root/$binary") <(strings -a "$work/elsewhere/$(basename "$binary")") | head -n 20 >&2
      fail "$binary built in another folder differs"
    fi
  done
fi
rm -rf "$work/elsewhere"

# lintian, as Debian checks its packages: every error and warning is either mended or
# overridden in the package's overrides file, each override with the reason above it.
overrides=$work/root/usr/share/lintian/overrides/permaro3
awk '/^[^#[:space:]]/ && previous !~ /^#/ {print "an override without its reason: " $0; bad = 1}
     {previous = $0} END {exit bad}' "$overrides" >&2 || fail "the lintian overrides give no reason"
# The hardening tags, only notes to lintian, count too: the binaries are built as Debian
# builds its own.
if ! lintian --display-info --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1; then
  cat "$work/lintian" >&2
  fail "lintian finds errors or warnings"
elif grep -E '^[A-Z]: [^ ]+: hardening-' "$work/lintian" >&2; then
  fail "the binaries are not hardened"
fi

# xdg-open where no desktop chooses the opener (xdg-utils' generic mode, as under openbox or
# i3) opens a design from a folder named in Japanese with the package's entry, for a user with
# a fresh home: in a mount namespace of the check's own the package lies over /usr (an overlay
# whose changes stay in memory), the package's triggers have run, and the installed program
# shows the design's window on a virtual display.
design_home=$work/home
mkdir -p "$design_home/run" "$design_home/私の デザイン" "$work/usr-changes"
chmod 700 "$design_home/run"
cp "$work/root/usr/share/permaro3/Template/名刺.PMD" "$design_home/私の デザイン/"
cat >"$work/open-design.sh" <<'SCRIPT'
set -u
root=$1 changes=$2 design_home=$3
mount -t tmpfs none "$changes" && mkdir "$changes/upper" "$changes/work" &&
  mount -t overlay overlay -o "lowerdir=$root/usr:/usr,upperdir=$changes/upper,workdir=$changes/work" /usr &&
  update-mime-database /usr/share/mime && update-desktop-database /usr/share/applications || exit 3
# xdg-open starts the program and waits for it: the window tells that the design opened.
setsid env -i PATH=/usr/bin:/bin LANG=ja_JP.UTF-8 HOME="$design_home" XDG_RUNTIME_DIR="$design_home/run" \
  DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" \
  xdg-open "$design_home/私の デザイン/名刺.PMD" >"$design_home/xdg-open.log" 2>&1 &
opener=$!
found=1
for _ in $(seq 1 300); do
  if xdotool search --name '^名刺 - ' >/dev/null 2>&1; then
    found=0
    break
  fi
  kill -0 "$opener" 2>/dev/null || break
  sleep 0.1
done
kill -- -"$opener" 2>/dev/null
wait "$opener" 2>/dev/null
exit $found
SCRIPT
if ! unshare -rm xvfb-run -a -s '-screen 0 1280x1024x24' \
  bash "$work/open-design.sh" "$work/root" "$work/usr-changes" "$design_home"; then
  cat "$design_home/xdg-open.log" >&2
  fail "xdg-open in the generic mode did not open the design in the installed program"
fi

[ $status -eq 0 ] && echo "the package holds the program, its data, its desktop files and documents, depends on what it loads, passes lintian, and opens a design through xdg-open"
exit $status
