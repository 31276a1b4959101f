#pragma once

// Shared pieces of the tests that run the built program.

#include "tests/support/files.h"
#include "tests/support/shim.h"
#include "tests/support/timeouts.h"
#include "tests/support/xvfb.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace systemtest {

using Env = std::map<std::string, std::optional<std::string>>;

// Generous bounds: they only matter when something hangs.
constexpr std::chrono::milliseconds kRunTimeout = testsupport::Scaled(std::chrono::seconds(30));
constexpr std::chrono::milliseconds kWindowTimeout = testsupport::Scaled(std::chrono::seconds(10));

// No X server: SDL2's offscreen driver, which still gives an accelerated
// renderer. XDG_RUNTIME_DIR keeps SDL2 quiet on stderr.
Env OffscreenEnv(const testsupport::TempDir& dir);

// A real window on the given Xvfb through SDL2's x11 driver.
Env X11Env(const testsupport::TempDir& dir, const testsupport::XvfbServer& xvfb);

// The clear probe; GLOWFIELD_TEST_CLEAR_PROBE overrides the built one.
std::string ClearProbePath();

// `base` with the shim loaded and logging to `log`.
Env WithShim(Env base, const std::string& log);

// The names of the logged calls in order, without event polling and the
// shim's notes: what the program asked SDL2 to do.
std::vector<std::string> CallNames(const std::vector<testsupport::ShimCall>& calls);

// The whole log, for failure messages.
std::string LogText(const std::vector<testsupport::ShimCall>& calls);

// Names joined with spaces, for failure messages.
std::string Join(const std::vector<std::string>& words);

} // namespace systemtest
