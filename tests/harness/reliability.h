#pragma once

// Shared pieces of the reliability tests: a reader that follows the shim's
// log while the program is still writing it, resident memory of a running
// child, and printed figures.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>

namespace reliability {

// Follows the shim's log as it grows: each Poll() reads what was appended
// since the last one and counts it. Only whole lines are counted.
class ShimLogFollower {
public:
    explicit ShimLogFollower(std::string path) : path_(std::move(path)) {}

    void Poll();

    std::int64_t Presents() const { return presents_; }
    std::int64_t Updates() const { return updates_; }
    std::int64_t Copies() const { return copies_; }
    // Events the program took from the queue, by SDL2 event type.
    std::int64_t EventsTaken() const { return events_; }
    std::int64_t EventsOfType(std::uint32_t type) const;
    // The frame buffer every texture update was given: the first one seen,
    // and how many later updates passed a different pointer.
    const std::string& FirstUpdatePixels() const { return firstPixels_; }
    std::int64_t UpdatesFromOtherBuffers() const { return otherPixels_; }
    // The last whole line read, for failure messages.
    const std::string& LastLine() const { return lastLine_; }

private:
    void Count(const std::string& line);

    std::string path_;
    std::uint64_t offset_ = 0;
    std::string partial_;
    std::int64_t presents_ = 0;
    std::int64_t updates_ = 0;
    std::int64_t copies_ = 0;
    std::int64_t events_ = 0;
    std::map<std::uint32_t, std::int64_t> byType_;
    std::string firstPixels_;
    std::int64_t otherPixels_ = 0;
    std::string lastLine_;
};

// VmRSS of a running process in KiB; -1 once it is gone.
std::int64_t ResidentKiB(pid_t pid);

// Prints "[ figure ] <name> = <value>" on standard output, where the CI log
// shows it, and records it as a property of the running test.
void Figure(const std::string& name, std::int64_t value);
void Figure(const std::string& name, const std::string& value);

} // namespace reliability
