#include "tests/harness/reliability.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace reliability {

void ShimLogFollower::Poll()
{
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = pread(fd, buf, sizeof buf, static_cast<off_t>(offset_));
        if (n <= 0)
            break;
        offset_ += static_cast<std::uint64_t>(n);
        partial_.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);

    std::size_t start = 0;
    for (std::size_t nl = partial_.find('\n'); nl != std::string::npos;
         nl = partial_.find('\n', start)) {
        Count(partial_.substr(start, nl - start));
        start = nl + 1;
    }
    partial_.erase(0, start);
}

void ShimLogFollower::Count(const std::string& line)
{
    lastLine_ = line;
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == "SDL_RenderPresent") {
        ++presents_;
    } else if (name == "SDL_RenderCopy") {
        ++copies_;
    } else if (name == "SDL_UpdateTexture") {
        // SDL_UpdateTexture <texture> null <pixels> <pitch> -> <result>
        std::string texture, rect, pixels;
        words >> texture >> rect >> pixels;
        ++updates_;
        if (firstPixels_.empty())
            firstPixels_ = pixels;
        else if (pixels != firstPixels_)
            ++otherPixels_;
    } else if (name == "SDL_PollEvent") {
        // SDL_PollEvent -> 1 0x400
        std::string arrow, result, type;
        words >> arrow >> result >> type;
        if (result == "1") {
            ++events_;
            ++byType_[static_cast<std::uint32_t>(std::strtoul(type.c_str(), nullptr, 16))];
        }
    }
}

std::int64_t ShimLogFollower::EventsOfType(std::uint32_t type) const
{
    const auto it = byType_.find(type);
    return it == byType_.end() ? 0 : it->second;
}

std::int64_t ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtoll(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

void Figure(const std::string& name, std::int64_t value)
{
    Figure(name, std::to_string(value));
}

void Figure(const std::string& name, const std::string& value)
{
    std::cout << "[ figure ] " << name << " = " << value << std::endl;
    ::testing::Test::RecordProperty(name, value);
}

} // namespace reliability
