#pragma once

// A private X server for one test: Xvfb on a free display number (chosen by
// the server itself through -displayfd), a 1024x768 24-bit screen, no TCP, no
// reset between clients. Killed by the destructor, its log removed after.

#include "tests/harness/files.h"

#include <sys/types.h>

#include <string>

namespace testsupport {

class XvfbServer {
public:
    // Starts the server and waits (up to 10 s) until it accepts clients.
    // Throws std::runtime_error, with Xvfb's own messages, if it cannot start.
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The DISPLAY value for clients, e.g. ":42".
    const std::string& Display() const { return display_; }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    TempDir logDir_;
    std::string logPath_;
};

} // namespace testsupport
