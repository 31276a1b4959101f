#!/usr/bin/env bash
# The Windows programs as built: console programs (PE subsystem 3), whose
# entry comes from SDL2main (which calls their main, renamed SDL_main by
# SDL_main.h), and which need no DLL beyond SDL2.dll, SDL2_mixer.dll and
# Windows' own; the same for those two DLLs.
#
#   programs_test.sh OBJDUMP NM PROGRAM.exe... -- DLL...
set -uo pipefail
objdump=$1 nm=$2
shift 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

imports_only_windows() {
  local dll
  for dll in $("$objdump" -p "$1" | awk '/DLL Name:/ {print $3}'); do
    case "${dll,,}" in
      sdl2.dll | sdl2_mixer.dll | kernel32.dll | user32.dll | gdi32.dll | winmm.dll | imm32.dll | ole32.dll | \
        oleaut32.dll | version.dll | advapi32.dll | setupapi.dll | shell32.dll | msvcrt.dll) ;;
      *) fail "${1##*/} needs $dll, which Windows does not have" ;;
    esac
  done
}

programs=1
for f in "$@"; do
  if [ "$f" = -- ]; then
    programs=0
    continue
  fi
  [ -f "$f" ] || { fail "no $f"; continue; }
  imports_only_windows "$f"
  [ "$programs" -eq 1 ] || continue
  subsystem=$("$objdump" -p "$f" | awk '/^Subsystem/ {print $2}')
  [ "$subsystem" = 00000003 ] || fail "${f##*/}: PE subsystem $subsystem, expected 3 (Windows CUI)"
  # The listing is read whole: grep -q would cut the pipe under pipefail.
  symbols=$("$nm" "$f")
  grep -q ' T SDL_main$' <<<"$symbols" || fail "${f##*/}: no SDL_main, so its entry does not come from SDL2main"
  echo "${f##*/}: console program, entry from SDL2main, imports: $("$objdump" -p "$f" |
    awk '/DLL Name:/ {printf "%s ", $3}')"
done
[ "$failures" -eq 0 ]
