#pragma once

// The one way to make a child's environment: changes to the test's own (a
// value sets a variable, std::nullopt removes it), for ProcessOptions::env.
// Sanitizer options are only ever added to what is already set.

#include "tests/harness/files.h"
#include "tests/harness/xvfb.h"

#include <map>
#include <optional>
#include <string>

namespace testsupport {

using Env = std::map<std::string, std::optional<std::string>>;

// No X server: SDL2's offscreen driver, which still gives an accelerated
// renderer. XDG_RUNTIME_DIR (the directory) keeps SDL2 quiet on stderr.
Env OffscreenEnv(const TempDir& dir);

// A real window on `xvfb` through SDL2's x11 driver.
Env X11Env(const TempDir& dir, const XvfbServer& xvfb);

// `env` with the LD_PRELOAD shim loaded and logging to `log`.
Env WithShim(Env env, const std::string& log);

// For runs that end on the fatal path, which releases nothing on purpose: a
// leak report would replace the exit status and lose the fatal line.
Env WithoutLeakCheck(Env env);

// The ASan runtime this test process runs with, as a shared library; empty
// when it has none.
std::string SanitizerRuntime();

} // namespace testsupport
