#include "tests/harness/program_run.h"

namespace systemtest {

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
