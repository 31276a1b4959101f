#pragma once

// The least of a window manager, for tests of fullscreen on a bare Xvfb,
// which has none: it maps and configures windows as they ask, and answers
// _NET_WM_STATE_FULLSCREEN requests by covering the screen with the window
// and putting it back where it was. Runs on a thread of its own from
// construction until destruction, on a connection of its own.

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class FullscreenWindowManager {
public:
    // Throws std::runtime_error if the display cannot be opened or another
    // window manager runs there.
    explicit FullscreenWindowManager(const std::string& display);
    ~FullscreenWindowManager();
    FullscreenWindowManager(const FullscreenWindowManager&) = delete;
    FullscreenWindowManager& operator=(const FullscreenWindowManager&) = delete;

private:
    void Run();

    std::string display_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    std::string error_;
    std::thread thread_;
};

} // namespace testsupport
