#pragma once

// The game's own screen description, nothing to do with Glowfield's.
namespace game {

struct Screen {
    int width;
    int height;
};

constexpr const char* kScreenName = "own screen";

} // namespace game
