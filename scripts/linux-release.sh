#!/usr/bin/env bash
# Builds Glowfield in Release mode and packs the Linux release into dist/:
#   glowfield-<version>-linux-<processor>.tar.gz  programs, examples, framework
#                                                 package, README and licence
#   glowfield_<version>_<arch>.deb                the programs; its Depends are
#                                                 computed by dpkg-shlibdeps
#   libglowfield-dev_<version>_<arch>.deb         headers, static libraries and
#                                                 CMake package of the framework
#
#   bash scripts/linux-release.sh [--preset NAME] [--build-dir DIR] [-- CMAKE-ARGS...]
#   bash scripts/linux-release.sh --version       prints the version, nothing else
#
#   --preset     configure preset to build with (default: release); a cross
#                preset (its toolchain names the target) gives that target's
#                packages, e.g. --preset arm64 gives glowfield_<version>_arm64.deb
#   --build-dir  build folder (default: build/dist-<preset>), apart from the
#                preset's own, whose tests and options stay as they are
#   CMAKE-ARGS   passed on to the configure step
#
# Environment: GLOWFIELD_JOBS  parallel build jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
root=$PWD

preset=release
build_dir=
cmake_args=()
while [ $# -gt 0 ]; do
  case $1 in
    --version)
      glowfield_version
      exit 0
      ;;
    --preset)
      preset=${2:?--preset needs a name}
      shift 2
      ;;
    --build-dir)
      build_dir=${2:?--build-dir needs a folder}
      shift 2
      ;;
    --)
      shift
      cmake_args=("$@")
      break
      ;;
    *)
      echo "usage: $0 [--preset NAME] [--build-dir DIR] [-- CMAKE-ARGS...] | --version" >&2
      exit 2
      ;;
  esac
done
build_dir=${build_dir:-build/dist-$preset}
jobs=${GLOWFIELD_JOBS:-$(nproc)}
version=$(glowfield_version)

log() { printf '[linux-release] %s\n' "$*" >&2; }

# dpkg-dev (dpkg-shlibdeps) and file are what CPack computes the Depends with.
bash scripts/deps.sh cmake ninja-build g++ pkg-config libsdl2-dev dpkg-dev file

# Installed under /usr by the Debian packages; the tarball is relocatable.
cmake --preset "$preset" -B "$build_dir" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DGLOWFIELD_BUILD_PROGRAM=ON -DGLOWFIELD_BUILD_EXAMPLES=ON \
  -DGLOWFIELD_BUILD_TESTS=OFF -DGLOWFIELD_BUILD_BENCHMARKS=OFF -DGLOWFIELD_INSTALL=ON \
  "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$jobs"

# The architecture the packages are for; dpkg-shlibdeps looks up the
# libraries of that architecture, not the build machine's.
deb_arch=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")
processor=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "glowfield-.*-linux-\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")
if [ -z "$deb_arch" ] || [ -z "$processor" ]; then
  log "$build_dir/CPackConfig.cmake names no Debian architecture or processor"
  exit 1
fi
if [ "$deb_arch" != "$(dpkg --print-architecture)" ]; then
  export DEB_HOST_ARCH=$deb_arch
fi

work=$(mktemp -d "$root/$build_dir/cpack.XXXXXX")
trap 'rm -rf "$work"' EXIT
cpack --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }

wanted=(
  "glowfield-$version-linux-$processor.tar.gz"
  "glowfield_${version}_$deb_arch.deb"
  "libglowfield-dev_${version}_$deb_arch.deb"
)
mkdir -p dist
for f in "${wanted[@]}"; do
  if [ ! -f "$work/$f" ]; then
    log "CPack made no $f:"
    cat "$work/cpack.log" >&2
    exit 1
  fi
  rm -f "dist/$f"
  mv "$work/$f" "dist/$f"
  log "wrote dist/$f"
done
