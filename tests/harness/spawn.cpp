#include "tests/harness/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace testsupport::detail {

namespace {

// The program's path as execve wants it: as given if it has a slash, else the
// first executable of that name in PATH.
std::string Resolve(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            return name; // execve reports ENOENT
        start = end + 1;
    }
}

// The emulator for programs built for another machine (which execve refuses
// with ENOEXEC), e.g. qemu-aarch64 for the tests of an arm64 build:
// GLOWFIELD_TEST_EMULATOR, else the one the build was configured with.
std::string Emulator()
{
    const char* v = std::getenv("GLOWFIELD_TEST_EMULATOR");
    if (v != nullptr && *v != '\0')
        return v;
#ifdef GLOWFIELD_TEST_EMULATOR_PATH
    return GLOWFIELD_TEST_EMULATOR_PATH;
#else
    return "";
#endif
}

// The command line that runs `program` under the emulator. The dynamic
// loader's variables are meant for the program, not for the emulator (which
// the host's loader starts): they go to it as qemu-user's -E options.
void EmulatedCommand(const std::string& emulator, const std::string& program,
                     const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     std::vector<std::string>& emulatedArgv, std::vector<std::string>& emulatedEnv)
{
    emulatedArgv = {emulator};
    for (const std::string& e : env) {
        if (e.rfind("LD_PRELOAD=", 0) == 0 || e.rfind("LD_LIBRARY_PATH=", 0) == 0) {
            emulatedArgv.push_back("-E");
            emulatedArgv.push_back(e);
        } else {
            emulatedEnv.push_back(e);
        }
    }
    // qemu-user takes argv[0] from -0 and runs the program given by path.
    emulatedArgv.push_back("-0");
    emulatedArgv.push_back(argv[0]);
    emulatedArgv.push_back(program);
    emulatedArgv.insert(emulatedArgv.end(), argv.begin() + 1, argv.end());
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// In the child: only async-signal-safe calls from here to execve.
[[noreturn]] void Fail(int reportFd)
{
    const int e = errno;
    ssize_t ignored = write(reportFd, &e, sizeof e);
    (void)ignored;
    _exit(127);
}

} // namespace

std::vector<std::string> CurrentEnvironment()
{
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e)
        out.emplace_back(*e);
    return out;
}

pid_t Spawn(const SpawnRequest& request)
{
    if (request.argv.empty())
        throw std::invalid_argument("Spawn: empty argv");

    // Everything the child needs is made before the fork.
    const std::string program = Resolve(request.argv[0]);
    std::vector<std::string> args = request.argv;
    std::vector<std::string> env = request.env;
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const std::string emulatorName = Emulator();
    const std::string emulator = emulatorName.empty() ? "" : Resolve(emulatorName);
    std::vector<std::string> emulatedArgs, emulatedEnv;
    if (!emulator.empty())
        EmulatedCommand(emulator, program, request.argv, request.env, emulatedArgs, emulatedEnv);
    std::vector<char*> emulatedArgp = Pointers(emulatedArgs);
    std::vector<char*> emulatedEnvp = Pointers(emulatedEnv);
    const int outFlags = O_WRONLY | O_CREAT | (request.appendOutput ? O_APPEND : O_TRUNC);
    const char* outPath = request.stdoutPath.empty() ? "/dev/null" : request.stdoutPath.c_str();
    const char* errPath = request.stderrPath.empty() ? "/dev/null" : request.stderrPath.c_str();
    const bool sameFile = request.stderrPath == request.stdoutPath && !request.stdoutPath.empty();
    const pid_t parent = getpid();

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));

    const pid_t pid = fork();
    if (pid < 0) {
        const int e = errno;
        close(report[0]);
        close(report[1]);
        throw std::runtime_error("fork: " + std::string(std::strerror(e)));
    }
    if (pid == 0) {
        setpgid(0, 0);
        if (request.deathSignal != 0) {
            if (prctl(PR_SET_PDEATHSIG, request.deathSignal) != 0)
                Fail(report[1]);
            // The parent may have gone before the request took hold.
            if (getppid() != parent)
                _exit(127);
        }
        struct sigaction dfl;
        std::memset(&dfl, 0, sizeof dfl);
        dfl.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig)
            sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);

        const auto redirect = [&](const char* path, int flags, int target) {
            const int fd = open(path, flags, 0644);
            if (fd < 0 || dup2(fd, target) < 0)
                Fail(report[1]);
            if (fd != target)
                close(fd);
        };
        redirect("/dev/null", O_RDONLY, 0);
        redirect(outPath, outFlags, 1);
        if (sameFile) {
            if (dup2(1, 2) < 0)
                Fail(report[1]);
        } else {
            redirect(errPath, outFlags, 2);
        }
        if (request.passFd >= 0) {
            // dup2 onto itself would keep close-on-exec.
            if (request.passFd == request.passAs) {
                if (fcntl(request.passFd, F_SETFD, 0) != 0)
                    Fail(report[1]);
            } else if (dup2(request.passFd, request.passAs) < 0) {
                Fail(report[1]);
            }
        }
        // Nothing else of ours reaches the program (exec closes the report pipe).
        const int highest = static_cast<int>(sysconf(_SC_OPEN_MAX));
        for (int fd = 3; fd < highest && fd < 4096; ++fd)
            if (fd != request.passAs && fd != report[1])
                fcntl(fd, F_SETFD, FD_CLOEXEC);
        execve(program.c_str(), argp.data(), envp.data());
        if (errno == ENOEXEC && !emulator.empty())
            execve(emulator.c_str(), emulatedArgp.data(), emulatedEnvp.data());
        Fail(report[1]);
    }

    close(report[1]);
    int childErrno = 0;
    ssize_t n;
    do {
        n = read(report[0], &childErrno, sizeof childErrno);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n > 0) {
        waitpid(pid, nullptr, 0);
        throw std::runtime_error("cannot start " + request.argv[0] + ": " +
                                 std::strerror(childErrno));
    }
    return pid;
}

} // namespace testsupport::detail
