#!/usr/bin/env bash
# The worked examples of the guide's notation section, run through the program: each function is
# plotted on the default window and f at column 320 (x = 0.5) is compared with the value the guide
# gives. Usage: guide_examples.sh VELMARIN-REPLAY
set -uo pipefail
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# notation|function text|f at x = 0.5, to four decimals
cases='
aos|2^3^2|64.0000
aos|2^(3^2)|512.0000
aos|x/2*x|0.5000
aos|x*x/2|0.1250
aos|(x/2)*x|0.1250
aos|2*3/4*5|0.3000
aos|(2*3/4)*5|7.5000
aos|-x^2|-0.2500
aos|(-x)^2|0.2500
aos|sin x^2|0.2474
aos|sin(x)^2|0.2474
aos|(sin x)^2|0.2298
aos|sqrt(x)^2|0.5000
aos|sin cos x|0.6948
aos|sin(cos x)|0.7692
aos|exp -x|0.5671
aos|exp(-x)|0.6065
aos|x-1-1|-1.5000
aos|2x|2.0000
aos|2*sqr x|0.0000
aos|2*x sqr|0.5000
aos|1+sqr x|0.0000
aos|1+x sqr|1.2500
aos|x-cube x|0.0000
aos|x-x cube|0.3750
aos|2*x|1.0000
aos|exp(1)|2.7183
rpn|x 2 ^ 1 +|1.2500
rpn|2 3 2 ^ ^|512.0000
rpn|2 3 ^ 2 ^|64.0000
rpn|x sin 2 ^|0.2298
rpn|x 2 ^ sin|0.2474
rpn|x 2 / x *|0.1250
rpn|1 x -|0.5000
rpn|x chs exp|0.6065
rpn|x sto1 sin rcl1 *|0.2397
rpn|2 chs x *|-1.0000
rpn|2.5e-2|0.0250
'
failures=0
while IFS='|' read -r notation text expected; do
  [ -z "$notation" ] && continue
  # Typing on the function entry replaces it; for rpn, Enter on the notation entry (three down).
  keys="aa$text"
  [ "$notation" = rpn ] && keys+="{down}{down}{down}{enter}"
  "$replay" --keys "$keys{esc}" --samples "$work/samples.csv" >/dev/null
  shown=$(awk -F, '$1 == 320 { printf "%.4f", $3 }' "$work/samples.csv")
  if [ "$shown" != "$expected" ]; then
    echo "FAIL: $notation '$text' at x = 0.5 gives $shown, the guide says $expected"
    failures=$((failures + 1))
  fi
done <<<"$cases"
[ $failures -eq 0 ] && echo "every worked example of the guide gives the value the guide shows"
exit $((failures > 0))
