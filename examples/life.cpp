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
//                       kLive, dead ones in kDead, prints "saved <file>" and
//                       plays a chime (sounds/saved.wav, installed with the
//                       program; without it, or without a sound device, the
//                       game goes on silent)
//   Escape              quits
//
// The file is the program's first argument, or "life.png" in the current
// folder without one.
#include <glowfield/glowfield.h>
#include <glowfield/sdl.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 60;
constexpr int kScale = 8;

const CColor kLive(120, 230, 140, 255);
const CColor kDead(16, 20, 28, 255);

// Generations a second, chosen with the wheel; the game starts at kRates[3].
const int kRates[] = {1, 2, 5, 10, 20, 30, 60};
constexpr int kRateCount = sizeof kRates / sizeof kRates[0];

// The board as an image, one pixel a cell in kLive or kDead: what the
// screen shows, and what the drawing functions draw cells into.
class Board {
public:
    Board() : cells_(kWidth, kHeight, kDead) {}

    bool Alive(int x, int y) const
    {
        return cells_.GetPixel(Wrap(x, kWidth), Wrap(y, kHeight)).Packed() == kLive.Packed();
    }
    void Clear() { cells_ = CImage(kWidth, kHeight, kDead); }
    CImage& Cells() { return cells_; }

    // The next generation: a live cell with two or three live neighbours
    // lives on, a dead one with exactly three comes alive, the rest are dead.
    void Step()
    {
        CImage next(kWidth, kHeight, kDead);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                int neighbours = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx != 0 || dy != 0) && Alive(x + dx, y + dy))
                            ++neighbours;
                if (neighbours == 3 || (neighbours == 2 && Alive(x, y)))
                    next.SetPixel(x, y, kLive);
            }
        cells_ = std::move(next);
    }

private:
    // Wraps around: the row above the top one is the bottom one, and so on.
    static int Wrap(int v, int size) { return (v % size + size) % size; }

    CImage cells_;
};

// The chime from its file: beside the program (Windows, the web, the build
// folder) or in share/glowfield/ beside its bin/ (Linux). A sound that is
// not found stays empty, and playing it does nothing.
CSound LoadChime()
{
    const std::string base = g_sdl.GetBasePath();
    CSound chime;
    for (const char* where : {"sounds/saved.wav", "../share/glowfield/sounds/saved.wav"}) {
        if (g_audio.LoadSound((base + where).c_str(), chime) == AudioResult::kOk)
            break;
    }
    return chime;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string file = argc > 1 ? argv[1] : "life.png";

    g_screen.Init("Glowfield life", kWidth, kHeight, kScale);
    g_screen.CreateBuffer();
    const CSound chime = LoadChime();

    Board board;
    bool running = false;
    int rate = 3;
    int frame = 0; // frames since the last generation
    int lastX = 0; // where the pointer was at the latest event
    int lastY = 0;
    std::uint8_t held = 0; // the buttons down since their press

    while (!g_input.QuitRequested() && !g_input.KeyPressed(CInput::kKeyEscape)) {
        // Cells along the pointer's path, event by event, so a fast stroke
        // leaves no gaps and ends where the button went up; a press sets the
        // cell under it (a line between two equal points is empty, so the
        // pointer's own cell is set by itself). A click may go down and up
        // within one frame: it counts as well. The left button draws, the
        // right one erases; with both down the left one wins.
        for (const CInput::Event& e : g_input.Events()) {
            if (e.type != CInput::Event::kMotion && e.type != CInput::Event::kButtonDown &&
                e.type != CInput::Event::kButtonUp)
                continue;
            if (e.type == CInput::Event::kButtonDown) {
                held |= e.button;
                lastX = e.x;
                lastY = e.y;
            }
            const bool draw = (held & CInput::kLeftButton) != 0;
            if (draw || (held & CInput::kRightButton) != 0) {
                const CColor cell = draw ? kLive : kDead;
                DrawLine(board.Cells(), lastX, lastY, e.x, e.y, cell);
                FillRect(board.Cells(), e.x, e.y, e.x + 1, e.y + 1, cell);
            }
            if (e.type == CInput::Event::kButtonUp)
                held &= static_cast<std::uint8_t>(~e.button);
            lastX = e.x;
            lastY = e.y;
        }
        // Buttons let go of while the window lost the focus stop drawing.
        for (const std::uint8_t bit : {CInput::kLeftButton, CInput::kRightButton})
            if (!g_input.ButtonHeld(bit))
                held &= static_cast<std::uint8_t>(~bit);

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

        DrawImage(0, 0, board.Cells());

        // The buffer is the board, so a screenshot is the saved board.
        if (g_input.KeyPressed(CInput::kKeyS)) {
            std::string error;
            if (SaveScreenshot(file.c_str(), &error)) {
                std::printf("saved %s\n", file.c_str());
                g_audio.Play(chime);
            } else {
                std::fprintf(stderr, "%s\n", error.c_str());
            }
            std::fflush(stdout);
        }

        g_screen.Present();
        g_input.WaitForNextFrame(60);
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
