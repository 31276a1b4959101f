// Conway's game of life on an 80 x 60 board, one buffer pixel a cell, shown
// eight times its size. The board wraps around at its edges.
//
//   left mouse button   draws live cells (drag for a line of them)
//   right mouse button  erases cells
//   Space               runs or pauses the game (it starts paused, empty)
//   N                   one generation, while paused
//   wheel               faster (up) or slower (down): 1 to 60 generations a second
//   C                   clears the board
//   S                   saves the board as an 80 x 60 PNG, live cells in
//                       kLive, dead ones in kDead, and prints "saved <file>"
//   Escape              quits
//
// The file is the program's first argument, or "life.png" in the current
// folder without one.
#include <glowfield/glowfield.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 60;
constexpr int kScale = 8;

const CColor kLive(120, 230, 140, 255);
const CColor kDead(16, 20, 28, 255);

// Generations a second, chosen with the wheel; the game starts at kRates[3].
const int kRates[] = {1, 2, 5, 10, 20, 30, 60};
constexpr int kRateCount = sizeof kRates / sizeof kRates[0];

class Board {
public:
    Board() : cells_(kWidth * kHeight, 0) {}

    bool Alive(int x, int y) const { return cells_[Index(x, y)] != 0; }
    void Set(int x, int y, bool alive) { cells_[Index(x, y)] = alive ? 1 : 0; }
    void Clear() { cells_.assign(cells_.size(), 0); }

    // The next generation: a live cell with two or three live neighbours
    // lives on, a dead one with exactly three comes alive, the rest are dead.
    void Step()
    {
        std::vector<std::uint8_t> next(cells_.size(), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                int neighbours = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx != 0 || dy != 0) && Alive(x + dx, y + dy))
                            ++neighbours;
                next[Index(x, y)] = neighbours == 3 || (neighbours == 2 && Alive(x, y)) ? 1 : 0;
            }
        cells_.swap(next);
    }

private:
    // Wraps around: the row above the top one is the bottom one, and so on.
    static std::size_t Index(int x, int y)
    {
        const int wx = (x % kWidth + kWidth) % kWidth;
        const int wy = (y % kHeight + kHeight) % kHeight;
        return static_cast<std::size_t>(wx + wy * kWidth);
    }

    std::vector<std::uint8_t> cells_;
};

// Every cell of the line from (x0, y0) to (x1, y1), both ends included, the
// cells DrawLine would pick: one step along the longer axis at a time, and
// one along the shorter as well whenever the error term reaches zero.
template <class Visit> void ForEachCellOnLine(int x0, int y0, int x1, int y1, Visit visit)
{
    const int ax = x1 > x0 ? x1 - x0 : x0 - x1;
    const int ay = y1 > y0 ? y1 - y0 : y0 - y1;
    const int sx = x1 < x0 ? -1 : 1;
    const int sy = y1 < y0 ? -1 : 1;
    const bool alongX = ax >= ay;
    const int along = alongX ? ax : ay;
    const int across = alongX ? ay : ax;
    int error = -along;
    for (int step = 0; step <= along; ++step) {
        visit(x0, y0);
        error += 2 * across;
        const bool turns = error >= 0;
        if (turns)
            error -= 2 * along;
        if (alongX || turns)
            x0 += sx;
        if (!alongX || turns)
            y0 += sy;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string file = argc > 1 ? argv[1] : "life.png";

    g_screen.Init("Glowfield life", kWidth, kHeight, kScale);
    g_screen.CreateBuffer();

    Board board;
    bool running = false;
    int rate = 3;
    int frame = 0; // frames since the last generation
    int lastX = 0; // where the pointer was in the previous frame
    int lastY = 0;

    while (!g_input.QuitRequested() && !g_input.KeyPressed(CInput::kKeyEscape)) {
        g_input.Update();

        // Cells along the pointer's path since the last frame, so a fast
        // stroke leaves no gaps; a fresh press starts at the pointer.
        // A click may go down and up within one frame: it counts as well.
        const bool draw =
            g_input.ButtonHeld(CInput::kLeftButton) || g_input.ButtonPressed(CInput::kLeftButton);
        const bool erase =
            g_input.ButtonHeld(CInput::kRightButton) || g_input.ButtonPressed(CInput::kRightButton);
        if (g_input.ButtonPressed(CInput::kLeftButton | CInput::kRightButton)) {
            lastX = g_input.mouseX;
            lastY = g_input.mouseY;
        }
        if (draw || erase) {
            ForEachCellOnLine(lastX, lastY, g_input.mouseX, g_input.mouseY, [&](int x, int y) {
                if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
                    board.Set(x, y, draw);
            });
        }
        lastX = g_input.mouseX;
        lastY = g_input.mouseY;

        if (g_input.KeyPressed(CInput::kKeySpace)) {
            running = !running;
            frame = 0; // a whole interval before the first generation
        }
        if (g_input.KeyPressed(CInput::kKeyC))
            board.Clear();
        rate += g_input.WheelY();
        rate = rate < 0 ? 0 : rate >= kRateCount ? kRateCount - 1 : rate;

        if (running) {
            if (++frame >= 60 / kRates[rate]) {
                board.Step();
                frame = 0;
            }
        } else if (g_input.KeyPressed(CInput::kKeyN)) {
            board.Step();
        }

        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                g_screen.SetPixel(x, y, board.Alive(x, y) ? kLive : kDead);

        // The buffer is the board, so a screenshot is the saved board.
        if (g_input.KeyPressed(CInput::kKeyS)) {
            std::string error;
            if (SaveScreenshot(file.c_str(), &error))
                std::printf("saved %s\n", file.c_str());
            else
                std::fprintf(stderr, "%s\n", error.c_str());
            std::fflush(stdout);
        }

        g_screen.Present();
        g_input.WaitForNextFrame(60);
    }

    g_screen.Shutdown();
    return 0;
}
