#pragma once

// Bounds on how long a child may take, stretched where the build runs its
// programs under an emulator (a cross build's tests, see spawn.cpp): there a
// window takes several times as long to appear. The bounds only matter when
// something hangs, so a generous one costs nothing.

#include <chrono>

#ifndef GLOWFIELD_TEST_TIMEOUT_SCALE
#define GLOWFIELD_TEST_TIMEOUT_SCALE 1
#endif

namespace testsupport {

constexpr int kTimeoutScale = GLOWFIELD_TEST_TIMEOUT_SCALE;

// A bound for a native run, stretched for this build.
constexpr std::chrono::milliseconds Scaled(std::chrono::milliseconds timeout)
{
    return timeout * kTimeoutScale;
}

} // namespace testsupport
