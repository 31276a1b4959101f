#!/usr/bin/env bash
# Serves the web build on 127.0.0.1 and prints the address to open (pages
# cannot fetch their .wasm from file://). Build it first with
# `scripts/build.sh web`.
#
#   scripts/web-serve.sh [PORT [FOLDER]]   (default: 8000, dist/glowfield-web)
set -euo pipefail
cd "$(dirname "$0")/.."

port=${1:-8000}
dir=${2:-dist/glowfield-web}
if [ ! -f "$dir/index.html" ]; then
  echo "No $dir/index.html: run scripts/build.sh web first." >&2
  exit 1
fi
command -v python3 >/dev/null 2>&1 || bash scripts/deps.sh python3
echo "Serving $dir at http://127.0.0.1:$port/ (Ctrl-C to stop)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
