#pragma once

// The life example's board and its rules, written once more apart from the
// game's. Shared by the tests that run it natively and under Wine.

#include <glowfield/color.h>

#include <set>
#include <utility>

namespace testsupport {
namespace life {

// The board in cells, each a kScale x kScale block in the window.
constexpr int kWidth = 80;
constexpr int kHeight = 60;
constexpr int kScale = 8;
const CColor kLive(120, 230, 140, 255);
const CColor kDead(16, 20, 28, 255);

using Cells = std::set<std::pair<int, int>>;

// One generation on the wrapping board.
inline Cells Generation(const Cells& cells)
{
    auto wrap = [](int x, int y) {
        return std::make_pair((x + kWidth) % kWidth, (y + kHeight) % kHeight);
    };
    Cells next;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    n += (dx != 0 || dy != 0) && cells.count(wrap(x + dx, y + dy)) != 0;
            if (n == 3 || (n == 2 && cells.count({x, y}) != 0))
                next.insert({x, y});
        }
    return next;
}

inline Cells Generations(Cells cells, int n)
{
    while (n-- > 0)
        cells = Generation(cells);
    return cells;
}

inline CColor CellColour(const Cells& cells, int x, int y)
{
    return cells.count({x, y}) != 0 ? kLive : kDead;
}

// A glider heading right and down, its top-left corner at (x, y), wrapped
// onto the board.
inline Cells Glider(int x, int y)
{
    Cells cells;
    for (const auto& c : Cells{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
        cells.insert({(x + c.first) % kWidth, (y + c.second) % kHeight});
    return cells;
}

} // namespace life
} // namespace testsupport
