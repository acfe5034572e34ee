#!/usr/bin/env bash
# What software centres read from the .deb: the AppStream metainfo passes appstreamcli's pedantic
# validation, its releases are CHANGELOG.md's, its launchable is the package's desktop entry and
# that entry passes desktop-file-validate; and the writer of the releases turns a changelog's
# markdown into plain, escaped text. Usage: appstream_valid.sh DEB_DIR ID VERSION SOURCE_DIR
set -uo pipefail
deb_dir=$1 id=$2 version=$3 source_dir=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

shopt -s nullglob
debs=("$deb_dir"/velmarin_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one velmarin .deb in $deb_dir, found ${#debs[@]}"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "${debs[0]}" "$root" || { echo "FAIL: dpkg -x ${debs[0]}"; exit 1; }

metainfo=$root/usr/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || { echo "FAIL: the package lacks /usr/share/metainfo/$id.metainfo.xml"; exit 1; }
# Without the network: the validator would otherwise fetch every address the file names.
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)
status=$?
echo "$report"
[ $status -eq 0 ] || fail "appstreamcli validate --pedantic rejects the metainfo"
grep -qE '^[EWIP]: ' <<<"$report" && fail "appstreamcli has remarks on the metainfo"

grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no OARS content rating"
grep -q '<description>' "$metainfo" || fail "the metainfo has no description"

# The releases, newest first, are the changelog's "## VERSION (DATE)" headings, this version among them.
listed=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)">.*/\1 \2/p' "$metainfo")
changelog=$(sed -n 's/^## \([0-9.]*\) (\([0-9-]*\))$/\1 \2/p' "$source_dir/CHANGELOG.md")
if [ -z "$listed" ] || [ "$listed" != "$changelog" ]; then fail "releases '$listed', CHANGELOG.md has '$changelog'"; fi
grep -q "^$version " <<<"$listed" || fail "version $version is not among the releases"

# The entry it launches, and the programs it provides, are in the package.
desktop=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
entry=$root/usr/share/applications/$desktop
if [ -z "$desktop" ] || [ ! -f "$entry" ]; then
  fail "the launchable '$desktop' is not in /usr/share/applications"
else
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $desktop"
fi
while read -r binary; do
  [ -x "$root/usr/bin/$binary" ] || fail "the metainfo provides $binary, which the package lacks"
done < <(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$metainfo")

# The releases' writer, on a changelog of what markdown may hold: a release not yet dated, wrapped
# bullets, code marks, links, emphasis, and the characters that XML or CMake lists would take.
work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT
cat >"$work/CHANGELOG.md" <<'MARKDOWN'
# Changelog

## Unreleased

### For students
- Not yet released.

## 2.0.0 (2027-01-02)

### For students
- A **bold** `x < 1 & y > 2`; see the
  [guide](docs/guide.md#top), too.
- Second; third.

### For developers
- Left out.

### For teachers
- `--points` for teachers.

## 1.0.0 (2026-01-01)

### For students
- First.
MARKDOWN
cat >"$work/expected" <<'XML'
    <release version="2.0.0" date="2027-01-02">
      <description>
        <p>For students:</p>
        <ul>
          <li>A bold x &lt; 1 &amp; y &gt; 2; see the guide, too.</li>
          <li>Second; third.</li>
        </ul>
        <p>For teachers:</p>
        <ul>
          <li>--points for teachers.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.0" date="2026-01-01">
      <description>
        <p>For students:</p>
        <ul>
          <li>First.</li>
        </ul>
      </description>
    </release>
XML
if cmake -DTEMPLATE="$source_dir/packaging/velmarin.metainfo.xml.in" -DCHANGELOG="$work/CHANGELOG.md" \
  -DID=org.example.test -DOUT="$work/test.metainfo.xml" -P "$source_dir/packaging/metainfo.cmake"; then
  sed -n '/<releases>/,/<\/releases>/p' "$work/test.metainfo.xml" | sed '1d;$d' >"$work/releases"
  diff -u "$work/expected" "$work/releases" || fail "the releases written from a changelog differ"
  appstreamcli validate --pedantic --no-net "$work/test.metainfo.xml" >/dev/null ||
    fail "the metainfo written from the test changelog does not validate"
else
  fail "metainfo.cmake failed on the test changelog"
fi

[ $failures -eq 0 ] && echo "the metainfo and the desktop entry validate; the releases are CHANGELOG.md's"
exit $((failures > 0))
