#pragma once

// Child processes for tests: spawn with a chosen argv and environment, capture
// stdout and stderr separately, wait with a bound, kill on timeout.
//
// Output goes to files in a private temporary directory rather than pipes, so
// a child that writes a lot can never block on a full pipe while the test is
// busy with something else (finding its window, say).

#include "tests/harness/files.h"

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessOptions {
    // argv[0] is the program: a path, or a name looked up in PATH.
    std::vector<std::string> argv;
    // Changes to the test's own environment: a value sets or overrides the
    // variable, std::nullopt removes it.
    std::map<std::string, std::optional<std::string>> env;
};

struct ProcessResult {
    bool timedOut = false; // killed by Wait() because the bound ran out
    bool exited = false;   // ended through exit(): exitCode is valid
    int exitCode = -1;
    int signal = 0; // the signal that ended it, 0 if it exited
    std::string out;
    std::string err;

    // "exit 1", "signal 9", "timed out (killed)": for failure messages.
    std::string Describe() const;
};

// A running child. The child gets stdin from /dev/null, a process group of its
// own and default signal dispositions with nothing blocked (so SDL2 installs
// its SIGINT/SIGTERM handlers even when the test runner ignores SIGINT).
class Process {
public:
    // Starts the child; throws std::runtime_error if it cannot be started
    // (including a program that does not exist).
    explicit Process(const ProcessOptions& options);
    // Kills the whole process group if the child is still running.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return pid_; }

    // True until the child has ended (reaps it when it has).
    bool Running();

    // Waits up to `timeout` for the child to end. If it has not, kills its
    // process group with SIGKILL and reports timedOut. Collects the output.
    // Call once.
    ProcessResult Wait(std::chrono::milliseconds timeout);

    // Sends a signal to the child's process group.
    void Signal(int sig);

    // What the child has written to stderr so far.
    std::string StderrSoFar() const;

private:
    bool Reap(bool block);

    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    TempDir dir_; // the output files, removed with it
    std::string outPath_;
    std::string errPath_;
};

// Starts a child and waits for it: the common case.
ProcessResult RunProcess(const ProcessOptions& options, std::chrono::milliseconds timeout);

} // namespace testsupport
