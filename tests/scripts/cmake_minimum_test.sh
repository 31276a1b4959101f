#!/usr/bin/env bash
# The build promises CMake 3.16 (presets aside). No CMake that old is at
# hand, so this looks for what later versions added and the build uses
# outside a block that tests CMAKE_VERSION first.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

# Commands, keywords and generator expressions newer than 3.16, with the
# version that brought each.
newer='PROJECT_IS_TOP_LEVEL:3.21 Glowfield_IS_TOP_LEVEL:3.21 cmake_path\(:3.20 REAL_PATH:3.19
cmake_language\(:3.18 ARCHIVE_CREATE:3.18 ARCHIVE_EXTRACT:3.18
file\(CHMOD:3.19 string\(JSON:3.19 TARGET_RUNTIME_DLLS:3.21 RUNTIME_DEPENDENCY_SET:3.21
IMPORTED_RUNTIME_ARTIFACTS:3.21 \$<LINK_LIBRARY:3.24 \$<LINK_GROUP:3.24 \$<PATH:3.24
\$<COMPILE_ONLY:3.27 block\(:3.25 PROPAGATE:3.25 DISCOVERY_MODE:3.18
ENVIRONMENT_MODIFICATION:3.22 FILE_SET:3.23 cxx_std_20:3.12 --output-junit:3.21
SOURCE_SUBDIR:3.18 OVERRIDE_FIND_PACKAGE:3.24 FIND_PACKAGE_ARGS:3.24 SKIP_LINTING:3.27'

status=0
while IFS= read -r file; do
  report=$(awk -v newer="$newer" -v file="${file#"$root"/}" '
    BEGIN { n = split(newer, list, /[ \n]+/) }
    # Depth of if() blocks, and the depth at which one tested CMAKE_VERSION.
    /^[ \t]*if[ \t]*\(/ { depth++; if ($0 ~ /CMAKE_VERSION/) guarded[depth] = 1 }
    /^[ \t]*endif[ \t]*\(/ { guarded[depth] = 0; depth-- }
    /^[ \t]*#/ { next }
    {
      inside = 0
      for (d = 1; d <= depth; d++) if (guarded[d]) inside = 1
      if (inside) next
      line = $0; sub(/#.*/, "", line)
      for (i = 1; i <= n; i++) {
        split(list[i], kv, ":")
        if (kv[2] + 0 > 3.16 && line ~ kv[1])
          printf "%s:%d: %s needs CMake %s: %s\n", file, NR, kv[1], kv[2], $0
      }
    }' "$file")
  if [ -n "$report" ]; then
    echo "$report"
    status=1
  fi
done < <(find "$root" -path "$root/build" -prune -o -path "$root/dist" -prune -o \
  -name node_modules -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print | sort)

grep -q '^cmake_minimum_required(VERSION 3\.16)' "$root/CMakeLists.txt" || {
  echo "CMakeLists.txt: cmake_minimum_required is no longer 3.16"
  status=1
}
[ "$status" -eq 0 ] && echo "nothing newer than CMake 3.16 outside a version test"
exit "$status"
