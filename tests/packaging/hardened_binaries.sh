#!/usr/bin/env bash
# The built programs carry Debian's hardening, read from their ELF headers: a position-independent
# executable, the relocation table read-only (RELRO) with every symbol bound at start-up
# (BIND_NOW), the stack protector, and fortified C library calls. Usage: hardened_binaries.sh PROGRAM...
set -uo pipefail
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for program in "$@"; do
  name=$(basename "$program")
  readelf -hW "$program" | grep -q 'Type: *DYN' || fail "$name is not a position-independent executable"
  readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "$name has no read-only relocations (RELRO)"
  readelf -dW "$program" | grep -Eq '\((FLAGS|FLAGS_1)\) .*\b(BIND_NOW|NOW)\b' || fail "$name is not bound at start-up (BIND_NOW)"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
  grep -Eq ' __[a-z_]+_chk(@|$)' <<<"$symbols" || fail "$name calls no fortified function (_FORTIFY_SOURCE)"
done
[ $failures -eq 0 ] && echo "hardened: $*"
exit $((failures > 0))
