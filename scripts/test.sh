#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test through CTest (one process per test), then runs each test executable whole and
# shuffled, which is where state left behind by one test shows up in another, and checks every stage.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
# Headless runs need no display or sound device.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --preset dev "$@"
export VORN_CONTENT_DIR="$PWD/content"
logs=build/dev/whole-runs
mkdir -p "$logs"
failed=0
for exe in build/dev/tests/test_*; do
  [[ -f "$exe" && -x "$exe" ]] || continue
  log="$logs/$(basename "$exe").log"
  if ! "$exe" --gtest_shuffle --gtest_repeat=3 --gtest_brief=1 >"$log" 2>&1; then
    echo "FAILED run whole and shuffled: $exe (log: $log)"
    tail -n 40 "$log"
    failed=1
  fi
done
# Every stage of the content: won by its recorded solution, lost without any one of its ropes.
if ! build/dev/app/vorn-stage check; then
  echo "FAILED vorn-stage check"
  failed=1
fi
# And every stage file as the editor saves it.
if ! build/dev/app/vorn-stage format --check; then
  echo "FAILED vorn-stage format --check (run vorn-stage format)"
  failed=1
fi
exit "$failed"
