#include "tests/harness/xvfb.h"

#include "tests/harness/files.h"
#include "tests/harness/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

// The fd number the server writes its display number to.
constexpr int kDisplayFd = 3;

} // namespace

XvfbServer::XvfbServer() : logDir_("xvfb"), logPath_(logDir_.File("log"))
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));

    detail::SpawnRequest request;
    request.argv = {"Xvfb",      "-displayfd", std::to_string(kDisplayFd),
                    "-screen",   "0",          "1024x768x24",
                    "-nolisten", "tcp",        "-noreset"};
    request.env = detail::CurrentEnvironment();
    request.stdoutPath = logPath_;
    request.stderrPath = logPath_;
    request.appendOutput = true;
    request.passFd = fds[1];
    request.passAs = kDisplayFd;
    // A test that dies must not leave its server running.
    request.deathSignal = SIGTERM;
    try {
        pid_ = detail::Spawn(request);
    } catch (const std::exception& e) {
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error(std::string(e.what()) + " (package xvfb)");
    }
    close(fds[1]);

    // The server writes "<number>\n" once it is ready for clients; EOF means
    // it died first.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool done = false;
    while (!done) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        char c;
        const ssize_t r = read(fds[0], &c, 1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        if (c == '\n')
            done = true;
        else
            number += c;
    }
    close(fds[0]);

    if (!done || number.empty()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not come up: " + ReadFile(logPath_));
    }
    display_ = ":" + number;
}

XvfbServer::~XvfbServer()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        bool gone = false;
        while (!gone && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_)
                gone = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!gone) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
}

} // namespace testsupport
