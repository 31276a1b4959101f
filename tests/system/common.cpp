#include "tests/system/common.h"

#include <cstdlib>

namespace systemtest {

namespace {

// Adds one option to the child's ASAN_OPTIONS, keeping what is there.
void AddAsanOption(Env& env, const std::string& option)
{
    std::optional<std::string>& v = env["ASAN_OPTIONS"];
    if (!v) {
        const char* inherited = std::getenv("ASAN_OPTIONS");
        v = inherited != nullptr ? inherited : "";
    }
    *v += (v->empty() ? "" : ":") + option;
}

// In a sanitizer build a leak report would replace the exit status and lose
// the buffered fatal line, and the fatal path ends the process without
// releasing anything on purpose. Leaks are for the sanitizer tests.
Env Base(Env env)
{
    AddAsanOption(env, "detect_leaks=0");
    return env;
}

} // namespace

Env OffscreenEnv(const testsupport::TempDir& dir)
{
    return Base({{"SDL_VIDEODRIVER", "offscreen"},
                 {"DISPLAY", std::nullopt},
                 {"WAYLAND_DISPLAY", std::nullopt},
                 {"XDG_RUNTIME_DIR", dir.Path()}});
}

Env X11Env(const testsupport::TempDir& dir, const testsupport::XvfbServer& xvfb)
{
    return Base({{"SDL_VIDEODRIVER", "x11"},
                 {"DISPLAY", xvfb.Display()},
                 {"WAYLAND_DISPLAY", std::nullopt},
                 {"XDG_RUNTIME_DIR", dir.Path()}});
}

std::string ClearProbePath()
{
    const char* v = std::getenv("GLOWFIELD_TEST_CLEAR_PROBE");
    return v != nullptr && *v != '\0' ? v : GLOWFIELD_CLEAR_PROBE_PATH;
}

Env WithShim(Env base, const std::string& log)
{
    for (auto& [name, value] : testsupport::ShimEnv(log)) {
        // The shim's own sanitizer option goes beside the ones already set.
        if (name == "ASAN_OPTIONS")
            AddAsanOption(base, "verify_asan_link_order=0");
        else
            base[name] = value;
    }
    return base;
}

std::vector<std::string> CallNames(const std::vector<testsupport::ShimCall>& calls)
{
    std::vector<std::string> names;
    for (const auto& c : calls)
        if (c.name != "SDL_PollEvent" && c.name != "#")
            names.push_back(c.name);
    return names;
}

std::string LogText(const std::vector<testsupport::ShimCall>& calls)
{
    std::string out;
    for (const auto& c : calls)
        out += "  " + c.line + "\n";
    return out;
}

std::string Join(const std::vector<std::string>& words)
{
    std::string out;
    for (const auto& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

} // namespace systemtest
