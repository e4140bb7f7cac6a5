#!/usr/bin/env bash
# Installs what is missing, builds the optimised game on first run (and after changes), and starts
# it in a window. Extra arguments go to the game (see README: `vorn` options).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vorn
exec ./build/release/app/vorn "$@"
