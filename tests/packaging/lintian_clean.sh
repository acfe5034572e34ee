#!/usr/bin/env bash
# Runs Debian's package checker on the .deb with every tag shown, the pedantic ones too: no error,
# no warning and, for a hardened build, no hardening note may remain (other notes are shown, not
# failed). Usage: lintian_clean.sh LINTIAN DEB_DIR HARDENED(0|1)
set -uo pipefail
lintian=$1 deb_dir=$2 hardened=$3
shopt -s nullglob
debs=("$deb_dir"/velmarin_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one velmarin .deb in $deb_dir, found ${#debs[@]}"; exit 1; }

report=$("$lintian" --no-cfg --info --display-info --pedantic "${debs[0]}" 2>&1)
status=$?
echo "$report"
if [ $status -ne 0 ] || grep -q '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings"
  exit 1
fi
if [ "$hardened" = 1 ] && grep -q '^[A-Z]: [^ ]*: hardening-' <<<"$report"; then
  echo "FAIL: lintian finds the programs not hardened as Debian's are"
  exit 1
fi
echo "lintian (pedantic): no errors, no warnings$([ "$hardened" = 1 ] && echo ", no hardening notes")"
