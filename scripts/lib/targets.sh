# The targets Glowfield is built for and tested on: what each needs from
# Debian and how it is built. Sourced by scripts/deps.sh and, through
# scripts/lib/common.sh, by the other scripts; adding a target or a package
# is an edit here alone.
#
# glowfield_packages[NAME]: the Debian packages of a target's build (NAME)
# and of its tests (NAME-test). A package with an architecture (":arm64")
# comes through multiarch; scripts/deps.sh adds the architecture to dpkg.
declare -gA glowfield_packages=(
  # stb's image headers (libstb-dev) are header-only: the same ones serve
  # every target.
  # SDL2_mixer plays the sounds (docs/audio.md says why this library).
  [linux]="cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-mixer-dev libstb-dev"
  # GoogleTest and Google Benchmark; a real X server for the window tests
  # and tools to look at it and to click; Valgrind for the memory checks;
  # clang and its libFuzzer runtime for the fuzz targets; sox makes the
  # sound files the loaders are tested on; a TrueType font (DejaVu Sans) for
  # the font tests.
  [linux-test]="libgtest-dev libbenchmark-dev xvfb xauth x11-utils xdotool imagemagick
    libx11-dev libgl1-mesa-dri valgrind clang libclang-rt-14-dev sox fonts-dejavu-core"
  # CPack's Debian packages take their Depends from dpkg-shlibdeps (dpkg-dev,
  # file); lintian checks them.
  [package]="dpkg-dev file"
  [package-test]="lintian"
  # MinGW-w64; GoogleTest's source, built for the target; SDL2's source
  # comes from Debian (dpkg-dev's apt-get source).
  # SDL2_mixer's too; sox makes the tests' sound files.
  [windows]="g++-mingw-w64-x86-64 mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 googletest dpkg-dev
    libstb-dev sox"
  # Wine in a real X server, and the libraries its X11 driver loads.
  [windows-test]="wine wine64 libgl1 libxrandr2 libxrender1 libxcursor1 libxi6 libxinerama1
    libxcomposite1 libxfixes3 libxxf86vm1"
  # Debian's cross compiler and Debian's own arm64 SDL2, SDL2_mixer,
  # GoogleTest and Mesa. SDL2_mixer's MIDI library needs a JACK of the same
  # architecture; jackd2's installs beside the native one, jack1's does not.
  [arm64]="g++-aarch64-linux-gnu libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libjack-jackd2-dev:arm64
    libgtest-dev:arm64 libx11-dev:arm64 libgl1-mesa-dri:arm64 dpkg-dev file libstb-dev sox"
  [arm64-test]="qemu-user"
  [web]="emscripten dpkg-dev libstb-dev sox"
  # Headless Chromium drives the pages; node runs the tests, and npm fetches
  # their locked packages: Debian has it apart, some builds of node bring it;
  # unzip unpacks the zip as the README does.
  [web-test]="chromium nodejs unzip $(command -v npm >/dev/null 2>&1 || echo npm)"
)

# The configure preset (CMakePresets.json) each target's release is packed
# from by scripts/build.sh, and the command that configures it.
declare -gA glowfield_dist_preset=([linux]=dist [windows]=windows [arm64]=dist-arm64 [web]=web)
declare -gA glowfield_cmake=([linux]=cmake [windows]=cmake [arm64]=cmake [web]="emcmake cmake")

# SDL2 built from Debian's source, once, into the cache (scripts/build.sh):
# the CMake options of that build for the targets Debian has no SDL2 for.
# Bump glowfield_sdl2_recipe[NAME] when they change, so caches are rebuilt.
declare -gA glowfield_sdl2_options=(
  [windows]="-DCMAKE_TOOLCHAIN_FILE=$glowfield_root/cmake/mingw-w64-x86_64.cmake -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF"
  # Only what the framework uses: video (WebGL), events, timers, audio (Web
  # Audio) and the joystick support that gamepads stand on.
  [web]="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_HAPTIC=OFF
    -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF"
)
declare -gA glowfield_sdl2_recipe=([windows]=2 [web]=2)
# SDL's configure step runs emcc a few hundred times; skipping its toolchain
# check on each run saves a good part of a minute.
declare -gA glowfield_sdl2_cmake=([windows]=cmake [web]="env EMCC_SKIP_SANITY_CHECK=1 emcmake cmake")
# The folder of each in the cache ($glowfield_cache).
declare -gA glowfield_sdl2_dir=([windows]=sdl2-x86_64-w64-mingw32 [web]=sdl2-emscripten)

# SDL2_mixer the same way, on that SDL2, with only the decoders that need no
# other library: WAV, and OGG Vorbis through the stb_vorbis that its source
# carries. Shared beside SDL2.dll on Windows, static on the web.
glowfield_sdl2_mixer_common="-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON"
declare -gA glowfield_sdl2_mixer_options=(
  [windows]="-DCMAKE_TOOLCHAIN_FILE=$glowfield_root/cmake/mingw-w64-x86_64.cmake -DBUILD_SHARED_LIBS=ON
    $glowfield_sdl2_mixer_common"
  [web]="-DBUILD_SHARED_LIBS=OFF $glowfield_sdl2_mixer_common"
)
# The fixes in scripts/patches/libsdl2-mixer/ are part of the recipe.
declare -gA glowfield_sdl2_mixer_recipe=([windows]=3 [web]=3)
declare -gA glowfield_sdl2_mixer_dir=([windows]=sdl2_mixer-x86_64-w64-mingw32 [web]=sdl2_mixer-emscripten)
