#pragma once

// Where the built artefacts are. Each can be overridden through the
// environment, which is how a test is pointed at another binary:
//   GLOWFIELD_TEST_PROGRAM   the program under test (default: the glowfield target)
//   GLOWFIELD_TEST_SHIM      the LD_PRELOAD shim (default: glowfield_sdlshim)
//   GLOWFIELD_TEST_PROBE     the probe (default: glowfield_probe)
// The defaults also exist as compile definitions GLOWFIELD_PROGRAM_PATH,
// GLOWFIELD_SHIM_PATH and GLOWFIELD_PROBE_PATH.

#include <string>

namespace testsupport {

std::string ProgramPath();
std::string ShimPath();
std::string ProbePath();

} // namespace testsupport
