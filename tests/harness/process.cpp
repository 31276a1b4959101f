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

std::string MakeTempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/glowfield-proc-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    return buf.data();
}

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
{
    if (options.argv.empty())
        throw std::invalid_argument("Process: empty argv");

    dir_ = MakeTempDir();
    outPath_ = dir_ + "/stdout";
    errPath_ = dir_ + "/stderr";

    detail::SpawnRequest request;
    request.argv = options.argv;
    request.env = BuildEnvironment(options);
    request.stdoutPath = outPath_;
    request.stderrPath = errPath_;
    // A test that dies must not leave the program running.
    request.deathSignal = SIGKILL;
    try {
        pid_ = detail::Spawn(request);
    } catch (...) {
        // The child opens the output files before its exec can fail.
        unlink(outPath_.c_str());
        unlink(errPath_.c_str());
        rmdir(dir_.c_str());
        throw;
    }
}

Process::~Process()
{
    if (pid_ > 0 && !reaped_) {
        kill(-pid_, SIGKILL);
        Reap(true);
    }
    if (!dir_.empty()) {
        unlink(outPath_.c_str());
        unlink(errPath_.c_str());
        rmdir(dir_.c_str());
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
