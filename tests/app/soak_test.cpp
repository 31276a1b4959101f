// A long run of the real program under a steady stream of mouse input: it
// must keep its memory flat, keep drawing the exact picture and still end
// cleanly on a close request.

#include "tests/harness/env.h"
#include "tests/harness/pointer.h"
#include "tests/harness/reliability.h"
#include "tests/harness/window_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kFrames = 20000;
constexpr auto kMaxRun = 60s;
// Resident memory is measured from here on: by now every library has done
// its lazy set-up (shader compiles, X buffers) and the run is steady.
constexpr std::int64_t kWarmFrames = 100;
// Page-level noise of the X and GL libraries. Anything the program allocated
// per frame goes far beyond it: a frame buffer per frame at once, a 64-byte
// block per frame by 20,000 frames' time (about 700 KiB, tried).
constexpr std::int64_t kResidentSlackKiB = 256;

constexpr std::uint32_t kMotion = 0x400;
constexpr std::uint32_t kButtonDown = 0x401;
constexpr std::uint32_t kButtonUp = 0x402;

TEST(Soak, LongRunUnderMouseInputStaysExactFlatAndClosesCleanly)
{
    testsupport::WindowRun run({{}, {}, true, {}});
    testsupport::Process& program = run.Program();
    testsupport::X11Connection& conn = run.X();
    const std::string log = run.Log();

    ASSERT_EQ(run.WaitForReferencePicture(20s), "");
    const testsupport::WindowId window = run.Window();

    reliability::ShimLogFollower calls(log);
    std::int64_t residentWarm = -1;
    std::int64_t residentPeak = -1;
    const auto start = Clock::now();
    bool held = false;
    unsigned heldButton = 1;
    for (std::int64_t step = 0;; ++step) {
        calls.Poll();
        ASSERT_TRUE(program.Running())
            << "the program ended during the soak after " << calls.Presents() << " frames";
        const std::int64_t resident = reliability::ResidentKiB(program.Pid());
        if (calls.Presents() >= kWarmFrames) {
            if (residentWarm < 0)
                residentWarm = resident;
            residentPeak = std::max(residentPeak, resident);
        }
        if (calls.Presents() >= kFrames || Clock::now() - start >= kMaxRun)
            break;

        // The pointer sweeps the window on a path that never repeats a
        // position twice in a row; every 16th step presses or releases the
        // left or right button where it is.
        const int x = static_cast<int>((step * 37) % 600);
        const int y = static_cast<int>((step * 101 + step / 600) % 600);
        testsupport::MovePointer(conn, window, x, y);
        if (step % 16 == 15) {
            if (!held)
                heldButton = (step / 16) % 2 == 0 ? 1 : 3;
            reliability::SendButton(conn, window, x, y, heldButton, !held);
            held = !held;
        }
        std::this_thread::sleep_for(1ms);
    }
    if (held)
        reliability::SendButton(conn, window, 0, 0, heldButton, false);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // The picture after all that input, once the frames still coming settle.
    const std::string last = run.WaitForReferencePicture(5s);
    const std::int64_t residentEnd = reliability::ResidentKiB(program.Pid());
    calls.Poll();

    reliability::Figure("soak_seconds", static_cast<std::int64_t>(seconds));
    reliability::Figure("soak_frames", calls.Presents());
    reliability::Figure("soak_events_handled", calls.EventsTaken());
    reliability::Figure("soak_motion_events", calls.EventsOfType(kMotion));
    reliability::Figure("soak_button_events",
                        calls.EventsOfType(kButtonDown) + calls.EventsOfType(kButtonUp));
    reliability::Figure("soak_resident_kib_at_frame_100", residentWarm);
    reliability::Figure("soak_resident_kib_peak", residentPeak);
    reliability::Figure("soak_resident_kib_at_end", residentEnd);

    EXPECT_TRUE(calls.Presents() >= kFrames || seconds >= 60.0)
        << "stopped early: " << calls.Presents() << " frames in " << seconds << " s";
    EXPECT_GE(calls.Presents(), 2 * kWarmFrames);
    // Every frame went through the same one buffer, uploaded and copied once.
    EXPECT_EQ(calls.UpdatesFromOtherBuffers(), 0) << "first buffer " << calls.FirstUpdatePixels();
    EXPECT_GE(calls.Updates(), calls.Presents());
    EXPECT_EQ(calls.Copies(), calls.Updates());
    // Input really arrived all along.
    EXPECT_GE(calls.EventsOfType(kMotion), calls.Presents() / 20);
    EXPECT_GT(calls.EventsOfType(kButtonDown), 0);
    EXPECT_GT(calls.EventsOfType(kButtonUp), 0);

    ASSERT_GT(residentWarm, 0);
    if (testsupport::SanitizerRuntime().empty()) {
        EXPECT_LE(residentPeak, residentWarm + kResidentSlackKiB)
            << "resident memory grew from " << residentWarm << " KiB to " << residentPeak << " KiB";
        EXPECT_LE(residentEnd, residentWarm + kResidentSlackKiB);
    } else {
        // ASan keeps freed blocks back to catch late uses, and its own
        // records of them, so resident memory says nothing about the
        // program here; the release build's run holds it to the bound.
        reliability::Figure("soak_resident_bound", "not applied under AddressSanitizer");
    }

    ASSERT_EQ(last, "");
    testsupport::ExpectCleanExit(run.Close(30s));
}

} // namespace
