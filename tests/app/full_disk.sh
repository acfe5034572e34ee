#!/usr/bin/env bash
# The runner on a full disk: a small tmpfs holds good files from an earlier run and is then filled
# up; a run writing over them must fail with the reason, keep every earlier file byte for byte and
# leave nothing beside them. The tmpfs lives in a mount namespace of this test's own, so it goes
# when the test ends, whatever happens; where no namespace or tmpfs can be made the test is
# skipped (status 77), and the file size limit of replay_command_line_test stands in for it.
# Usage: full_disk.sh VELMARIN-REPLAY
set -uo pipefail
replay=$1

if [ -z "${VELMARIN_FULL_DISK_NAMESPACE:-}" ]; then
  export VELMARIN_FULL_DISK_NAMESPACE=1
  for how in "unshare --mount" "unshare --user --map-root-user --mount"; do
    $how true 2>/dev/null && exec $how bash "$0" "$@"
  done
  echo "skipped: no mount namespace can be made here"
  exit 77
fi

disk=$(mktemp -d)
kept=$(mktemp -d)
trap 'umount "$disk" 2>/dev/null; rm -rf "$disk" "$kept"' EXIT
if ! mount -t tmpfs -o size=512k velmarin-full-disk "$disk" 2>/dev/null; then
  echo "skipped: no tmpfs can be mounted here"
  exit 77
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
names=(graph.png graph.txt graph.trace graph.csv)
outputs=(--png "$disk/graph.png" --text "$disk/graph.txt" --trace "$disk/graph.trace" --samples "$disk/graph.csv")
"$replay" --keys 'aa{esc}' "${outputs[@]}" >/dev/null || { echo "FAIL: the earlier run"; exit 1; }
cp "$disk"/graph.* "$kept/"

dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null  # until the disk is full
before=$(ls -A "$disk")

ending=$("$replay" --keys 'a' "${outputs[@]}" 2>"$kept/stderr")
status=$?
[ $status -eq 1 ] || fail "exit status $status on a full disk, not 1"
[ "$ending" = "end: waiting" ] || fail "the end line was '$ending'"
for name in "${names[@]}"; do
  cmp -s "$kept/$name" "$disk/$name" || fail "$name was changed by the failed run"
  grep -qxF "velmarin-replay: cannot write $disk/$name: No space left on device" "$kept/stderr" ||
    fail "no message naming $name and the full disk: $(cat "$kept/stderr")"
done
[ "$(ls -A "$disk")" = "$before" ] || fail "files were left beside the outputs: $(ls -A "$disk")"

# With room again the same run writes every file.
rm "$disk/filler"
"$replay" --keys 'a' "${outputs[@]}" >/dev/null || fail "the run with room failed"
cmp -s "$kept/graph.txt" "$disk/graph.txt" && fail "the run with room did not write the help page"

[ $failures -eq 0 ] && echo "a full disk leaves every earlier file as it was"
exit $((failures > 0))
