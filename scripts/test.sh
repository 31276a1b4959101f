#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

cmake --preset release
cmake --build --preset release
# Everything but the long reliability runs, which the stage below runs with
# their figures printed.
ctest --preset release -j "$(nproc)" -LE reliability
# Soak, hostile input and memcheck on the release build, then the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/test-reliability.sh all
