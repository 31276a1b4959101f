#include "tests/harness/process.h"

#include "tests/harness/files.h"
#include "tests/harness/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

std::vector<std::string> BuildEnvironment(const ProcessOptions& options)
{
    std::map<std::string, std::string> vars;
    for (const std::string& e : detail::CurrentEnvironment()) {
        const std::size_t eq = e.find('=');
        if (eq != std::string::npos)
            vars[e.substr(0, eq)] = e.substr(eq + 1);
    }
    for (const auto& [name, value] : options.env) {
        if (value)
            vars[name] = *value;
        else
            vars.erase(name);
    }
    std::vector<std::string> out;
    out.reserve(vars.size());
    for (const auto& [name, value] : vars)
        out.push_back(name + "=" + value);
    return out;
}

} // namespace

std::string ProcessResult::Describe() const
{
    if (timedOut)
        return "timed out (killed)";
    if (exited)
        return "exit " + std::to_string(exitCode);
    if (signal != 0)
        return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "unknown end";
}

Process::Process(const ProcessOptions& options)
    : dir_("proc"), outPath_(dir_.File("stdout")), errPath_(dir_.File("stderr"))
{
    if (options.argv.empty())
        throw std::invalid_argument("Process: empty argv");

    detail::SpawnRequest request;
    request.argv = options.argv;
    request.env = BuildEnvironment(options);
    request.stdoutPath = outPath_;
    request.stderrPath = errPath_;
    // A test that dies must not leave the program running. Should the exec
    // fail, dir_ takes the output files the child opened first with it.
    request.deathSignal = SIGKILL;
    pid_ = detail::Spawn(request);
}

Process::~Process()
{
    if (pid_ > 0 && !reaped_) {
        kill(-pid_, SIGKILL);
        Reap(true);
    }
}

bool Process::Reap(bool block)
{
    if (reaped_)
        return true;
    for (;;) {
        const pid_t r = waitpid(pid_, &status_, block ? 0 : WNOHANG);
        if (r == pid_) {
            reaped_ = true;
            return true;
        }
        if (r == 0)
            return false;
        if (errno != EINTR)
            throw std::runtime_error("waitpid: " + std::string(std::strerror(errno)));
    }
}

bool Process::Running()
{
    return !Reap(false);
}

void Process::Signal(int sig)
{
    if (pid_ > 0 && !reaped_)
        kill(-pid_, sig);
}

ProcessResult Process::Wait(std::chrono::milliseconds timeout)
{
    ProcessResult result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // Still unreaped, so the group id cannot belong to anyone else.
            kill(-pid_, SIGKILL);
            Reap(true);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!result.timedOut) {
        if (WIFEXITED(status_)) {
            result.exited = true;
            result.exitCode = WEXITSTATUS(status_);
        } else if (WIFSIGNALED(status_)) {
            result.signal = WTERMSIG(status_);
        }
    } else {
        result.signal = SIGKILL;
    }
    result.out = ReadFile(outPath_);
    result.err = ReadFile(errPath_);
    return result;
}

std::string Process::StderrSoFar() const
{
    return ReadFile(errPath_);
}

ProcessResult RunProcess(const ProcessOptions& options, std::chrono::milliseconds timeout)
{
    Process p(options);
    return p.Wait(timeout);
}

} // namespace testsupport
