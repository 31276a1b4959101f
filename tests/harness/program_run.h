#pragma once

// Shared pieces of the tests that run the built program.

#include "tests/harness/env.h"
#include "tests/harness/shim.h"
#include "tests/harness/timeouts.h"

#include <chrono>
#include <string>
#include <vector>

namespace systemtest {

// Generous bounds: they only matter when something hangs.
constexpr std::chrono::milliseconds kRunTimeout = testsupport::Scaled(std::chrono::seconds(30));
constexpr std::chrono::milliseconds kWindowTimeout = testsupport::Scaled(std::chrono::seconds(10));

// The names of the logged calls in order, without event polling and the
// shim's notes: what the program asked SDL2 to do.
std::vector<std::string> CallNames(const std::vector<testsupport::ShimCall>& calls);

// The whole log, for failure messages.
std::string LogText(const std::vector<testsupport::ShimCall>& calls);

// Names joined with spaces, for failure messages.
std::string Join(const std::vector<std::string>& words);

} // namespace systemtest
