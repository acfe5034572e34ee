#!/usr/bin/env bash
# scripts/make-pictures on a copy of docs/: a picture whose pixels are what the program draws is
# left byte for byte, however it is encoded; one with other pixels, or a missing one, is remade.
# Skipped (status 77) without ImageMagick. Usage: make_pictures.sh SOURCE-DIR VELMARIN-REPLAY
set -uo pipefail
source_dir=$1 replay=$2
command -v compare >/dev/null && command -v convert >/dev/null ||
  { echo "skipped: ImageMagick is missing (Debian package imagemagick)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

docs=$work/docs
mkdir -p "$docs"
cp -r "$source_dir/docs/keys" "$source_dir/docs/images" "$docs/"
images=$docs/images
# The same pixels in other bytes: recompressed at another level.
convert "$images/curve.png" -define png:compression-level=9 -define png:compression-filter=5 "PNG24:$work/curve.png"
cp "$work/curve.png" "$images/curve.png"
cmp -s "$images/curve.png" "$source_dir/docs/images/curve.png" && fail "the recompressed curve.png has the same bytes"
same_pixels "$images/curve.png" "$source_dir/docs/images/curve.png" || fail "the recompressed curve.png has other pixels"
cp "$images/title.png" "$images/help.png"  # other pixels
rm "$images/form.png"                       # missing

"$source_dir/scripts/make-pictures" "$replay" "$docs" >"$work/out" || fail "make-pictures failed: $(cat "$work/out")"

cmp -s "$images/curve.png" "$work/curve.png" || fail "curve.png was rewritten though its pixels were the same"
for name in help form; do
  [ -f "$images/$name.png" ] && same_pixels "$images/$name.png" "$source_dir/docs/images/$name.png" ||
    fail "$name.png was not remade"
done
for picture in "$source_dir"/docs/images/*.png; do
  name=$(basename "$picture")
  case $name in curve.png | help.png | form.png) continue ;; esac
  cmp -s "$picture" "$images/$name" || fail "$name was rewritten though its pixels were the same"
done
grep -qx 'make-pictures: images/help.png remade' "$work/out" || fail "make-pictures did not say help.png was remade"
grep -qx 'make-pictures: images/curve.png unchanged' "$work/out" || fail "make-pictures did not say curve.png was unchanged"

[ $failures -eq 0 ] && echo "make-pictures rewrites exactly the pictures whose pixels change"
exit $((failures > 0))
