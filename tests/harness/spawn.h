#pragma once

// Starting a child for Process and XvfbServer (internal to this library).
//
// fork + exec rather than posix_spawn, so that the child can ask the kernel to
// kill it when the test process dies (PR_SET_PDEATHSIG): a test killed by a
// signal or a timeout must not leave a program or an X server running.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport::detail {

struct SpawnRequest {
    std::vector<std::string> argv; // argv[0]: a path, or a name looked up in PATH; a
                                   // program for another machine runs under the emulator
    std::vector<std::string> env;  // "NAME=value", the child's whole environment
    std::string stdoutPath;        // opened for writing (truncated); empty: /dev/null
    std::string stderrPath;        // likewise; equal to stdoutPath: the same file
    bool appendOutput = false;     // append instead of truncating
    int passFd = -1;               // if >= 0, given to the child as fd passAs
    int passAs = -1;
    int deathSignal = 0; // sent to the child when the parent dies
};

// Starts the child in a process group of its own, with stdin from /dev/null,
// default signal dispositions and no signal blocked. Throws
// std::runtime_error, with the reason, if the program cannot be started.
pid_t Spawn(const SpawnRequest& request);

// The environment of this process with changes applied, as "NAME=value".
std::vector<std::string> CurrentEnvironment();

} // namespace testsupport::detail
