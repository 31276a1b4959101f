#include "tests/harness/env.h"

#include "tests/harness/paths.h"

#include <link.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// Adds one option to a colon-separated sanitizer variable, keeping what the
// test itself runs with.
void AddOption(Env& env, const std::string& variable, const std::string& option)
{
    std::optional<std::string>& v = env[variable];
    if (!v) {
        const char* inherited = std::getenv(variable.c_str());
        v = inherited != nullptr ? inherited : "";
    }
    *v += (v->empty() ? "" : ":") + option;
}

int FindAsanRuntime(dl_phdr_info* info, size_t /*size*/, void* data)
{
    const char* name = info->dlpi_name;
    if (name == nullptr || *name == '\0')
        return 0;
    const char* slash = std::strrchr(name, '/');
    const char* base = slash != nullptr ? slash + 1 : name;
    if (std::strncmp(base, "libasan.so", 10) == 0 ||
        std::strncmp(base, "libclang_rt.asan", 16) == 0) {
        *static_cast<std::string*>(data) = name;
        return 1;
    }
    return 0;
}

} // namespace

Env OffscreenEnv(const TempDir& dir)
{
    return {{"SDL_VIDEODRIVER", "offscreen"},
            {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"XDG_RUNTIME_DIR", dir.Path()}};
}

Env X11Env(const TempDir& dir, const XvfbServer& xvfb)
{
    return {{"SDL_VIDEODRIVER", "x11"},
            {"DISPLAY", xvfb.Display()},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"XDG_RUNTIME_DIR", dir.Path()}};
}

Env WithShim(Env env, const std::string& log)
{
    // First of all libraries, the sanitizer runtime included, so that it also
    // stands before the runtime's own new[]. A sanitized program would refuse
    // to start with its runtime not first; the shim in front is harmless.
    env["LD_PRELOAD"] = ShimPath();
    env["GLOWFIELD_SHIM_LOG"] = log;
    AddOption(env, "ASAN_OPTIONS", "verify_asan_link_order=0");
    return env;
}

Env WithoutLeakCheck(Env env)
{
    AddOption(env, "ASAN_OPTIONS", "detect_leaks=0");
    return env;
}

std::string SanitizerRuntime()
{
    std::string path;
    dl_iterate_phdr(FindAsanRuntime, &path);
    return path;
}

} // namespace testsupport
