#!/usr/bin/env bash
# Unpacks the .deb into a scratch root as dpkg would install it, checks what it holds and runs the
# installed runner on the default graph. Usage: deb_installs.sh DEB_DIR VERSION WITH_WINDOW(0|1)
set -uo pipefail
deb_dir=$1 version=$2 with_window=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

shopt -s nullglob
debs=("$deb_dir"/velmarin_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one velmarin .deb in $deb_dir, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x $deb"; exit 1; }

# The files a user and Debian expect, by where they are looked for.
files=(usr/bin/velmarin-replay usr/share/man/man1/velmarin-replay.1.gz
  usr/share/doc/velmarin/copyright usr/share/doc/velmarin/changelog.gz
  usr/share/doc/velmarin/guide.md)
if [ "$with_window" = 1 ]; then
  files+=(usr/bin/velmarin usr/share/man/man1/velmarin.1.gz
    usr/share/applications/velmarin.desktop
    usr/share/icons/hicolor/64x64/apps/velmarin.png usr/share/icons/hicolor/128x128/apps/velmarin.png)
fi
for f in "${files[@]}"; do [ -f "$root/$f" ] || fail "the package lacks /$f"; done

# Every picture and data file the guide shows or links is in the package beside it.
for picture in $(grep -oE '(images/[a-z0-9-]*\.(png|gif)|data/[a-z0-9-]*\.csv)' \
  "$root/usr/share/doc/velmarin/guide.md" 2>/dev/null | sort -u); do
  [ -f "$root/usr/share/doc/velmarin/$picture" ] || fail "the guide shows $picture, which the package lacks"
done

# An icon's PNG header must give the size of the folder it is installed in (width and height are
# the two big-endian 32-bit numbers at bytes 16 to 23).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
if [ "$with_window" = 1 ]; then
  for size in 64 128; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/velmarin.png
    [ -f "$icon" ] && [ "$(png_size "$icon")" != "${size}x${size}" ] &&
      fail "the ${size}x${size} icon is $(png_size "$icon")"
  done
fi

# The desktop entry follows the freedesktop.org format (lintian does not check it this closely).
desktop=$root/usr/share/applications/velmarin.desktop
if [ "$with_window" = 1 ] && [ -f "$desktop" ]; then
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
  else
    echo "note: desktop-file-validate not found (Debian package desktop-file-utils), entry not validated"
  fi
  grep -qx 'Categories=Education;Math;' "$desktop" || fail "the desktop entry is not in Education;Math;"
fi

# The dependencies were computed from the binaries: the C library at least (the PNG writer needs
# no library), SDL2 with the window.
depends=$(dpkg-deb -f "$deb" Depends)
wanted=("libc6 (>=")
[ "$with_window" = 1 ] && wanted+=("libsdl2-2.0-0 (>=")
for dependency in "${wanted[@]}"; do
  [[ $depends == *"$dependency"* ]] || fail "Depends lacks '$dependency': $depends"
done

# Both programs give the version of the build.
programs=(velmarin-replay)
[ "$with_window" = 1 ] && programs+=(velmarin)
for program in "${programs[@]}"; do
  shown=$("$root/usr/bin/$program" --version 2>&1)
  [ "$shown" = "$program $version" ] || fail "$program --version printed '$shown'"
done

# The installed runner draws the default graph: the legend on row 23, a 640x350 picture.
cd "$root" || { echo "FAIL: cd $root"; exit 1; }
ending=$("$root/usr/bin/velmarin-replay" --keys "aa{esc}" --text screen.txt --png screen.png 2>&1)
[ "$ending" = "end: waiting" ] || fail "the runner ended with '$ending'"
legend=$(sed -n 23p screen.txt 2>/dev/null)
[[ $legend == "f(x) = x "* ]] || fail "row 23 of the default graph reads '$legend'"
[ -f screen.png ] && [ "$(png_size screen.png)" = "640x350" ] || fail "the graph picture is not 640x350"

[ $failures -eq 0 ] && echo "the package installs and its runner draws the default graph"
exit $((failures > 0))
