#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh linux linux-test
cmake --preset release
cmake --build --preset release --target glowfield
exec ./build/release/glowfield "$@"
