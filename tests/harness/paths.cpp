#include "tests/harness/paths.h"

#include <cstdlib>

namespace testsupport {

namespace {

std::string FromEnv(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : fallback;
}

} // namespace

std::string ProgramPath()
{
    return FromEnv("GLOWFIELD_TEST_PROGRAM", GLOWFIELD_PROGRAM_PATH);
}

std::string ShimPath()
{
    return FromEnv("GLOWFIELD_TEST_SHIM", GLOWFIELD_SHIM_PATH);
}

std::string ProbePath()
{
    return FromEnv("GLOWFIELD_TEST_PROBE", GLOWFIELD_PROBE_PATH);
}

} // namespace testsupport
