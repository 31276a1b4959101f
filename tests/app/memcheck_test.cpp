// The real program under Valgrind's memcheck on a private Xvfb: a run of a
// few hundred frames ended by a close request must show no invalid access and
// leave nothing of the program's own allocated (the frame buffer is released
// by CScreen::Shutdown). A run that ends on a failed call, which by design
// releases nothing, is the counter-check: there memcheck must find the frame
// buffer still allocated, so the first run's clean result means something.
//
// Library reports are suppressed by a file that names only SDL2, Mesa and the
// X libraries; every other report, leaks of every kind included, counts.

#include "tests/harness/env.h"
#include "tests/harness/files.h"
#include "tests/harness/paths.h"
#include "tests/harness/process.h"
#include "tests/harness/reliability.h"
#include "tests/harness/shim.h"
#include "tests/harness/window_run.h"
#include "tests/harness/xvfb.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef GLOWFIELD_VALGRIND_SUPPRESSIONS
#error "GLOWFIELD_VALGRIND_SUPPRESSIONS must name the suppression file"
#endif

namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kFrames = 200;

std::string FindValgrind()
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/valgrind";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::vector<std::string> MemcheckCommand(const std::string& valgrind, const std::string& xml,
                                         const std::string& log)
{
    return {valgrind, "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=all",
            "--errors-for-leak-kinds=all", "--num-callers=50",
            // Mesa unloads its driver at shutdown; keep its symbols so that
            // leak stacks still name it.
            "--keep-debuginfo=yes",
            // SDL2's D-Bus start-up forks a helper; only the program counts.
            "--child-silent-after-fork=yes", "--suppressions=" GLOWFIELD_VALGRIND_SUPPRESSIONS,
            "--xml=yes", "--xml-file=" + xml, "--log-file=" + log, testsupport::ProgramPath()};
}

std::string Unescape(std::string s)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::strlen(from), to);
    }
    return s;
}

// The text of the first <tag>...</tag> in `text` at or after `from`.
std::string Element(const std::string& text, const std::string& tag, std::size_t from = 0,
                    std::size_t* end = nullptr)
{
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    const std::size_t a = text.find(open, from);
    if (a == std::string::npos)
        return {};
    const std::size_t b = text.find(close, a);
    if (b == std::string::npos)
        return {};
    if (end != nullptr)
        *end = b + close.size();
    return text.substr(a + open.size(), b - a - open.size());
}

// The text of every <tag>...</tag> in `text`, in order.
std::vector<std::string> Elements(const std::string& text, const std::string& tag)
{
    std::vector<std::string> all;
    for (std::size_t at = 0;;) {
        std::size_t end = 0;
        std::string element = Element(text, tag, at, &end);
        if (end == 0)
            return all;
        at = end;
        all.push_back(std::move(element));
    }
}

struct Report {
    std::string kind;
    std::int64_t bytes = 0;      // leaks only
    std::vector<std::string> fn; // innermost first
    std::string text;            // kind and stack, for failure messages
};

struct MemcheckResult {
    bool complete = false; // memcheck wrote its whole report
    std::vector<Report> reports;
    std::int64_t suppressed = 0;
};

MemcheckResult ReadMemcheck(const std::string& path)
{
    MemcheckResult result;
    const std::string xml = testsupport::ReadFile(path);
    result.complete = xml.find("</valgrindoutput>") != std::string::npos;
    for (const std::string& error : Elements(xml, "error")) {
        Report r;
        r.kind = Element(error, "kind");
        r.bytes = std::strtoll(Element(error, "leakedbytes").c_str(), nullptr, 10);
        std::ostringstream text;
        const std::string what =
            Element(error, "text").empty() ? Element(error, "what") : Element(error, "text");
        text << r.kind << ": " << Unescape(what) << "\n";
        for (const std::string& frame : Elements(error, "frame")) {
            r.fn.push_back(Unescape(Element(frame, "fn")));
            text << "    " << (r.fn.back().empty() ? "?" : r.fn.back()) << "  ("
                 << Element(frame, "obj") << ")\n";
        }
        r.text = text.str();
        result.reports.push_back(std::move(r));
    }
    // <suppcounts><pair><count>N</count><name>..</name></pair>...
    for (const std::string& pair : Elements(Element(xml, "suppcounts"), "pair"))
        result.suppressed += std::strtoll(Element(pair, "count").c_str(), nullptr, 10);
    return result;
}

bool IsInvalidAccess(const std::string& kind)
{
    return kind.rfind("Invalid", 0) == 0 || kind == "UninitCondition" || kind == "UninitValue" ||
           kind == "SyscallParam" || kind == "Overlap" || kind == "MismatchedFree" ||
           kind == "FishyValue";
}

std::int64_t Count(const std::vector<Report>& reports, bool (*pick)(const Report&))
{
    std::int64_t n = 0;
    for (const Report& r : reports)
        n += pick(r) ? 1 : 0;
    return n;
}

TEST(Memcheck, FramesEndedByACloseRequestLeaveNoErrorAndNothingAllocated)
{
    const std::string valgrind = FindValgrind();
    ASSERT_FALSE(valgrind.empty()) << "valgrind is not installed (scripts/deps.sh installs it)";

    testsupport::TempDir dir;
    testsupport::WindowRun run(
        {MemcheckCommand(valgrind, dir.File("memcheck.xml"), dir.File("memcheck.log")),
         {},
         true,
         {}});
    testsupport::Process& program = run.Program();
    const std::string log = run.Log();

    // Under memcheck a frame takes a good part of a second.
    reliability::ShimLogFollower calls(log);
    const auto deadline = std::chrono::steady_clock::now() + 600s;
    while (calls.Presents() < kFrames && program.Running() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
        calls.Poll();
    }
    ASSERT_GE(calls.Presents(), kFrames) << "stderr:\n" << program.StderrSoFar();

    ASSERT_EQ(run.WaitForReferencePicture(60s), "");
    const testsupport::ProcessResult r = run.Close(300s);
    calls.Poll();

    const MemcheckResult m = ReadMemcheck(dir.File("memcheck.xml"));
    const std::int64_t invalid =
        Count(m.reports, [](const Report& x) { return IsInvalidAccess(x.kind); });
    const std::int64_t leaks =
        Count(m.reports, [](const Report& x) { return x.kind.rfind("Leak_", 0) == 0; });
    reliability::Figure("memcheck_frames", calls.Presents());
    reliability::Figure("memcheck_reports", static_cast<std::int64_t>(m.reports.size()));
    reliability::Figure("memcheck_invalid_accesses", invalid);
    reliability::Figure("memcheck_unreleased_blocks", leaks);
    reliability::Figure("memcheck_library_reports_suppressed", m.suppressed);

    testsupport::ExpectCleanExit(r);
    ASSERT_TRUE(m.complete) << "memcheck's report is incomplete:\n"
                            << testsupport::ReadFile(dir.File("memcheck.log"));
    for (const Report& report : m.reports)
        ADD_FAILURE() << report.text;
}

TEST(Memcheck, FailedCallMidRunIsCleanButKeepsTheFrameBuffer)
{
    const std::string valgrind = FindValgrind();
    ASSERT_FALSE(valgrind.empty()) << "valgrind is not installed (scripts/deps.sh installs it)";

    constexpr int kFailingCopy = 20;
    testsupport::TempDir dir;
    testsupport::XvfbServer xvfb;
    const std::string log = dir.File("calls.log");
    testsupport::ProcessOptions options;
    options.argv = MemcheckCommand(valgrind, dir.File("memcheck.xml"), dir.File("memcheck.log"));
    options.env = testsupport::WithShim(testsupport::X11Env(dir, xvfb), log);
    options.env["GLOWFIELD_SHIM_FAIL"] = "SDL_RenderCopy:" + std::to_string(kFailingCopy);
    const testsupport::ProcessResult r = testsupport::RunProcess(options, 600s);

    reliability::ShimLogFollower calls(log);
    calls.Poll();
    const MemcheckResult m = ReadMemcheck(dir.File("memcheck.xml"));
    const std::int64_t invalid =
        Count(m.reports, [](const Report& x) { return IsInvalidAccess(x.kind); });
    reliability::Figure("memcheck_fatal_frames", calls.Presents());
    reliability::Figure("memcheck_fatal_reports", static_cast<std::int64_t>(m.reports.size()));
    reliability::Figure("memcheck_fatal_invalid_accesses", invalid);

    EXPECT_TRUE(r.exited && r.exitCode == 1) << r.Describe() << "\nstderr:\n" << r.err;
    EXPECT_EQ(r.out, "Error in CSDL::RenderCopy : " +
                         testsupport::ShimFailureText("SDL_RenderCopy", kFailingCopy) + "\n");
    EXPECT_EQ(calls.Presents(), kFailingCopy - 1);
    ASSERT_TRUE(m.complete) << "memcheck's report is incomplete:\n"
                            << testsupport::ReadFile(dir.File("memcheck.log"));

    // Nothing is released on this path, so the one block the program itself
    // allocates, the 600 x 600 frame buffer, is still there at exit, and
    // memcheck sees it; it is the only report.
    ASSERT_EQ(m.reports.size(), 1u) << [&] {
        std::string all;
        for (const Report& x : m.reports)
            all += x.text;
        return all;
    }();
    const Report& buffer = m.reports[0];
    EXPECT_EQ(buffer.kind, "Leak_StillReachable") << buffer.text;
    EXPECT_EQ(buffer.bytes, 600 * 600 * 4) << buffer.text;
    bool fromCreateBuffer = false;
    for (const std::string& fn : buffer.fn)
        fromCreateBuffer = fromCreateBuffer || fn.rfind("CScreen::CreateBuffer", 0) == 0;
    EXPECT_TRUE(fromCreateBuffer) << buffer.text;
}

} // namespace
