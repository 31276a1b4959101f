# SDL2's and SDL2_mixer's source from Debian's own source packages, for the
# builds that make them for another target (Windows, the web). Sourced, never run, after
# scripts/lib/common.sh (as_root, the targets' table); expects set -euo
# pipefail and a log function from the script that sources it.

# Turns on deb-src for the entries that already give Debian's binary packages
# (Debian 12's debian.sources, or Debian lines of an older sources.list). Only
# entries without deb-src are touched, so running it again changes nothing.
sdl2_enable_deb_src() {
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ]; then
    as_root sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$f"
  fi
  f=/etc/apt/sources.list
  if [ -f "$f" ] && ! grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$f"; then
    grep -E '^[[:space:]]*deb[[:space:]].*debian' "$f" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' |
      as_root tee -a "$f" >/dev/null || true
  fi
}

# The .dsc name of the source package $1 (libsdl2 by default) that apt
# would fetch, e.g. libsdl2_2.26.5+dfsg-1.dsc.
sdl2_dsc() {
  local package=${1:-libsdl2}
  apt-get source --print-uris -qq "$package" 2>/dev/null | awk '$2 ~ /\.dsc$/ && !n++ {print $2}'
}

# Prints the version of the source package $1 (libsdl2 by default, e.g.
# 2.26.5+dfsg-1), turning on deb-src first when apt has no source entries yet.
sdl2_source_version() {
  local package=${1:-libsdl2} dsc
  dsc=$(sdl2_dsc "$package" || true)
  if [ -z "$dsc" ]; then
    log "enabling deb-src entries"
    sdl2_enable_deb_src
    as_root apt-get update >&2
    dsc=$(sdl2_dsc "$package" || true)
  fi
  [ -n "$dsc" ] || { log "no source package for $package in apt's sources"; return 1; }
  dsc=${dsc#"${package}"_}
  echo "${dsc%.dsc}"
}

# Fetches and unpacks the source package $2 (libsdl2 by default) into the
# folder $1 and prints the path of the unpacked tree.
sdl2_fetch_source() {
  local into=$1 package=${2:-libsdl2} src
  # As root, apt would warn that its unprivileged user cannot write here.
  local sandbox=()
  [ "$(id -u)" -ne 0 ] || sandbox=(-o APT::Sandbox::User=root)
  (cd "$into" && apt-get source -qq "${sandbox[@]}" "$package" >/dev/null)
  src=$(find "$into" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)
  [ -n "$src" ] || { log "apt-get source gave no $package folder"; return 1; }
  echo "$src"
}

# source_build_cached NAME PACKAGE PREFIX STAMP CONFIGURE OPTIONS...
# Builds Debian's source package PACKAGE, with the fixes of
# scripts/patches/PACKAGE/ applied, with CMake (the command CONFIGURE,
# a string of words, and the options after it) and installs it into PREFIX,
# unless PREFIX already holds the build STAMP names. A lock keeps two runs
# from building it at once; the second takes the first's.
source_build_cached() {
  local name=$1 package=$2 prefix=$3 stamp=$4 configure work src t lock
  read -r -a configure <<<"$5"
  shift 5
  mkdir -p "$glowfield_cache"
  exec {lock}>"$prefix.lock"
  flock "$lock"
  if [ "$(cat "$prefix/.glowfield-stamp" 2>/dev/null || true)" = "$stamp" ]; then
    log "$name: cached in $prefix"
    exec {lock}>&-
    return 0
  fi
  log "$name: building into $prefix"
  work=$(mktemp -d "$glowfield_cache/sdl2-build.XXXXXX")
  # shellcheck disable=SC2064 # the folder is known now
  trap "rm -rf '$work'" EXIT
  t=$(date +%s)
  src=$(sdl2_fetch_source "$work" "$package")
  log "source fetched in $(($(date +%s) - t)) s"
  local fix
  for fix in "$glowfield_root/scripts/patches/$package"/*.patch; do
    [ -f "$fix" ] || continue
    patch -p1 -s -d "$src" <"$fix" || { log "$fix does not apply"; return 1; }
    log "applied ${fix#"$glowfield_root"/}"
  done

  t=$(date +%s)
  "${configure[@]}" -G Ninja "$@" -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix.new" >"$work/configure.log" 2>&1 ||
    { tail -n 50 "$work/configure.log"; return 1; }
  log "$name configured in $(($(date +%s) - t)) s"

  t=$(date +%s)
  cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log"; return 1; }
  log "$name built in $(($(date +%s) - t)) s with $CMAKE_BUILD_PARALLEL_LEVEL jobs"

  rm -rf "$prefix.new"
  cmake --install "$work/build" >/dev/null
  echo "$stamp" >"$prefix.new/.glowfield-stamp"
  rm -rf "$prefix"
  mv "$prefix.new" "$prefix"
  rm -rf "$work"
  trap - EXIT
  exec {lock}>&-
}

# sdl2_build_cached TARGET
# Builds SDL2 from Debian's source for TARGET with its options from
# scripts/lib/targets.sh and installs it into the cache, unless the cache
# already holds the same source version built by the same recipe.
sdl2_build_cached() {
  local target=$1 version options
  read -r -d '' -a options <<<"${glowfield_sdl2_options[$target]}" || true
  version=$(sdl2_source_version)
  source_build_cached "SDL2 $version for $target" libsdl2 "$glowfield_cache/${glowfield_sdl2_dir[$target]}" \
    "$version recipe ${glowfield_sdl2_recipe[$target]}" "${glowfield_sdl2_cmake[$target]}" "${options[@]}"
}

# sdl2_mixer_build_cached TARGET
# The same for SDL2_mixer, built on that SDL2 (call sdl2_build_cached
# first): rebuilt when its source, its recipe or the SDL2 under it changes.
sdl2_mixer_build_cached() {
  local target=$1 version sdl2 options
  read -r -d '' -a options <<<"${glowfield_sdl2_mixer_options[$target]}" || true
  version=$(sdl2_source_version libsdl2-mixer)
  sdl2=$glowfield_cache/${glowfield_sdl2_dir[$target]}
  source_build_cached "SDL2_mixer $version for $target" libsdl2-mixer \
    "$glowfield_cache/${glowfield_sdl2_mixer_dir[$target]}" \
    "$version recipe ${glowfield_sdl2_mixer_recipe[$target]} on SDL2 $(cat "$sdl2/.glowfield-stamp")" \
    "${glowfield_sdl2_cmake[$target]}" "${options[@]}" -DSDL2_DIR="$sdl2/lib/cmake/SDL2"
}
