#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test through CTest (one process per test), then runs each test executable whole and
# shuffled, which is where state left behind by one test shows up in another, checks that no class
# name is declared by two headers (scripts/check-odr.sh), and checks every stage.
#
# Each phase prints its wall time; the budgets below are what each took from a clean clone on two
# cores (taskset -c 0,1). A phase far over its budget is a regression worth a look.
set -euo pipefail
cd "$(dirname "$0")/.."
phase_start=$SECONDS
phase_done() {
  echo "== $1: $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
# Budget: the build, 860 s (the sanitizer build from nothing; most of the run).
cmake --build --preset dev
phase_done "build"
# Headless runs need no display or sound device.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Budget: every test in a process of its own, one per core (extra arguments go to CTest), 195 s.
ctest --preset dev --parallel "$(nproc)" "$@"
phase_done "ctest"
export VORN_CONTENT_DIR="$PWD/content"
logs=build/dev/whole-runs
mkdir -p "$logs"
# One executable per core; each runs whole, shuffled, twice (a second order catches state a test
# leaves behind for whichever test runs after it).
# The biggest executables are cut into shards (gtest's own sharding, each shard still shuffled), so
# the phase does not wait on one long process, and they start first, so the short ones fill in
# around them.
# Tests left out of this phase only: CTest has already run them once, and one of them is most of the
# phase (the served-stages run starts servers and plays stages for minutes).
whole_run_skipped=ServedStagesRunTest.AServedStagePlaysOnlineAndThenFromTheCache
export whole_run_skipped
whole_run() {
  local exe=$1 shard=$2 shards=$3 log="$4/$(basename "$1").$2.log"
  if ! GTEST_SHARD_INDEX=$shard GTEST_TOTAL_SHARDS=$shards \
      "$exe" --gtest_shuffle --gtest_repeat=2 --gtest_brief=1 --gtest_filter="-$whole_run_skipped" >"$log" 2>&1; then
    echo "FAILED run whole and shuffled: $exe shard $shard/$shards (log: $log)"
    tail -n 40 "$log"
    return 1
  fi
}
export -f whole_run
shards_of() {
  case "$(basename "$1")" in
    test_game) echo 6 ;;
    test_app | test_engine_rope | test_engine_runtime) echo 2 ;;
    *) echo 1 ;;
  esac
}
failed=0
# Budget: the whole and shuffled runs, 175 s.
for exe in $(find build/dev/tests -maxdepth 1 -name 'test_*' -type f -perm -u+x | sort); do
  n=$(shards_of "$exe")
  for ((i = 0; i < n; i++)); do echo "$n $exe $i"; done
done | sort -s -k1,1nr | xargs -r -P "$(nproc)" -L1 bash -c 'whole_run "$2" "$3" "$1" "$0"' "$logs" || failed=1
phase_done "whole and shuffled runs"
# Every stage of the content: won by its recorded solution, lost without any one of its ropes.
# Budget: the stage check (one child process per stage, one per core), 60 s.
if ! build/dev/app/vorn-stage check; then
  echo "FAILED vorn-stage check"
  failed=1
fi
phase_done "vorn-stage check"
# Two classes under one name link into one set of members and crash at run time.
# Budget: check-odr and the format check together, 25 s.
if ! bash scripts/check-odr.sh build/dev; then
  echo "FAILED scripts/check-odr.sh"
  failed=1
fi
# And every stage file as the editor saves it.
if ! build/dev/app/vorn-stage format --check; then
  echo "FAILED vorn-stage format --check (run vorn-stage format)"
  failed=1
fi
phase_done "check-odr and format check"
exit "$failed"
