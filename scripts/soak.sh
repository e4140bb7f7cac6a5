#!/usr/bin/env bash
# The soak: an optimised build plays many stages headless in one process (200 by default; the
# stages past the last master stage are drawn at random) and must end with every stage won, no
# error line and no growth of resident memory after the first pass over the stage set.
# Not part of CI. Usage: scripts/soak.sh [STAGES]
# Environment: VORN_SOAK_SLACK_KB (default 4096) the resident growth allowed after the first
# pass; VORN_SOAK_DIR (default build/soak) where the report, stdout and stderr are kept;
# VORN_SOAK_WINDOW (default 320x180) the headless frame size: the software renderer draws every
# frame, and at the full 1334x750 it is most of the run's time.
set -euo pipefail
cd "$(dirname "$0")/.."

stages=${1:-200}
slack=${VORN_SOAK_SLACK_KB:-4096}
out=${VORN_SOAK_DIR:-build/soak}
window=${VORN_SOAK_WINDOW:-320x180}
if ! [[ $stages =~ ^[1-9][0-9]*$ && $slack =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/soak.sh [STAGES]   (VORN_SOAK_SLACK_KB a whole number of kB)" >&2
  exit 1
fi

cmake --preset release >/dev/null
cmake --build --preset release -j3 --target vorn >/dev/null

rm -rf "$out"
mkdir -p "$out/data"
report="$out/report.csv"
start=$(date +%s.%N)
set +e
./build/release/app/vorn --headless --window "$window" --autoplay "$stages" --data-dir "$out/data" --autoplay-report "$report" \
  >"$out/stdout.txt" 2>"$out/stderr.txt"
code=$?
set -e
end=$(date +%s.%N)

fail=0
problem() {
  echo "soak: FAIL: $*"
  fail=1
}

[ "$code" -eq 0 ] || problem "the program exited with $code"
errors=$(grep -cE '^\[(ERROR|EXCEPTION)\]' "$out/stderr.txt" || true)
if [ "$errors" -ne 0 ]; then
  problem "$errors error line(s) in $out/stderr.txt, the first:"
  grep -m1 -E '^\[(ERROR|EXCEPTION)\]' "$out/stderr.txt"
fi
played=0
[ -f "$report" ] && played=$(($(wc -l <"$report") - 1))
[ "$played" -eq "$stages" ] || problem "$played of $stages stages were played"
lost=$(awk -F, 'NR > 1 && $6 != "won"' "$report" 2>/dev/null | wc -l)
[ "$lost" -eq 0 ] && [ -f "$report" ] || problem "$lost stage(s) not won:" \
  "$(awk -F, 'NR > 1 && $6 != "won" { printf "%s(%s) ", $2, $3 }' "$report" 2>/dev/null)"

# The first pass: as many stages as the master lists (the summary line names it).
summary=$(grep '^autoplay: .* stages, ' "$out/stdout.txt" | tail -1 || true)
pass=$(sed -n 's/.*rss first pass (\([0-9]*\) stages).*/\1/p' <<<"$summary")
frames=$(sed -n 's/.* \([0-9]*\) frames.*/\1/p' <<<"$summary")
if [ -n "$pass" ] && [ "$played" -gt 0 ]; then
  read -r first last max after <<<"$(awk -F, -v pass="$pass" '
    NR > 1 { i = $1; kb = $10; if (i == pass) first = kb; if (kb > max) max = kb;
             if (i > pass && kb > after) after = kb; last = kb }
    END { print first, last, max, (after == "" ? first : after) }' "$report")"
  growth=$((after - first))
  printf 'soak: %s stages in %.1f s wall, %s frames; resident memory: first pass (%s stages) %s kB, at %s %s kB, max %s kB, most after the first pass %s kB (%+d kB)\n' \
    "$played" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "${frames:-?}" "$pass" "$first" "$played" "$last" "$max" "$after" "$growth"
  [ "$growth" -le "$slack" ] || problem "resident memory grew by $growth kB after the first pass (allowed $slack kB)"
else
  problem "no summary line with resident memory in $out/stdout.txt"
fi

if [ "$fail" -ne 0 ]; then
  echo "soak: report, stdout and stderr are in $out"
  exit 1
fi
echo "soak: OK ($out/report.csv)"
