#include "tests/harness/shim.h"

#include "tests/harness/files.h"

#include <sstream>

namespace testsupport {

std::vector<ShimCall> ReadShimLog(const std::string& path)
{
    std::vector<ShimCall> calls;
    for (const std::string& line : ReadLines(path)) {
        ShimCall c;
        c.line = line;
        std::istringstream words(line);
        words >> c.name;
        std::string w;
        bool afterArrow = false;
        while (words >> w) {
            if (!afterArrow && w == "->") {
                afterArrow = true;
            } else if (!afterArrow) {
                c.args.push_back(w);
            } else if (c.result.empty()) {
                c.result = w;
            } else {
                c.extra.push_back(w);
                if (w == "forced")
                    c.forced = true;
            }
        }
        calls.push_back(std::move(c));
    }
    return calls;
}

std::vector<ShimCall> CallsNamed(const std::vector<ShimCall>& calls, const std::string& name)
{
    std::vector<ShimCall> out;
    for (const ShimCall& c : calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

int FindCall(const std::vector<ShimCall>& calls, const std::string& name, int from)
{
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(calls.size()); ++i)
        if (calls[static_cast<std::size_t>(i)].name == name)
            return i;
    return -1;
}

bool TookQuitEvent(const ShimCall& call)
{
    return call.name == "SDL_PollEvent" && !call.extra.empty() && call.extra[0] == "0x100";
}

std::string ShimFailureText(const std::string& function, int call)
{
    return "glowfield shim: forced failure of " + function + " (call " + std::to_string(call) + ")";
}

} // namespace testsupport
