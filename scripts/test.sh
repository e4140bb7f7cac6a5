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
# One executable per core; each runs whole, shuffled, twice (a second order catches state a test
# leaves behind for whichever test runs after it).
whole_run() {
  local exe=$1 log="$2/$(basename "$1").log"
  if ! "$exe" --gtest_shuffle --gtest_repeat=2 --gtest_brief=1 >"$log" 2>&1; then
    echo "FAILED run whole and shuffled: $exe (log: $log)"
    tail -n 40 "$log"
    return 1
  fi
}
export -f whole_run
failed=0
find build/dev/tests -maxdepth 1 -name 'test_*' -type f -perm -u+x | sort |
  xargs -r -P "$(nproc)" -I{} bash -c 'whole_run "$1" "$2"' _ {} "$logs" || failed=1
# Every stage of the content: won by its recorded solution, lost without any one of its ropes.
if ! build/dev/app/vorn-stage check; then
  echo "FAILED vorn-stage check"
  failed=1
fi
# Two classes under one name link into one set of members and crash at run time.
if ! bash scripts/check-odr.sh build/dev; then
  echo "FAILED scripts/check-odr.sh"
  failed=1
fi
# And every stage file as the editor saves it.
if ! build/dev/app/vorn-stage format --check; then
  echo "FAILED vorn-stage format --check (run vorn-stage format)"
  failed=1
fi
exit "$failed"
