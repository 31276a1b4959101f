// Pong for two players on one keyboard or two gamepads: W and S move the left
// paddle, the Up and Down arrow keys the right one; the first gamepad moves
// the left paddle and the second the right, with the left stick or the
// d-pad. Space (or A on a pad) serves, Escape quits. The ball
// speeds up at every paddle it meets and leaves at an angle that depends on
// where it struck; a ball that gets past a paddle is a point for the other
// side. It beeps when the ball meets a wall or a paddle and when a point is
// scored, with tones the framework makes (no sound files); without a sound
// device it plays on silent.
//
// The game runs on a 320 x 240 buffer shown at twice its size, paced to 60
// frames a second. Everything moves by whole steps of 1/256 pixel a frame and
// the serves take turns in a fixed order (right and down, left and up, right
// and up, left and down), so the same keys in the same frames always play the
// same game.
#include <glowfield/glowfield.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kScale = 2;

// Positions and speeds of the ball are in 1/256 pixel.
constexpr int kUnit = 256;

constexpr int kPaddleWidth = 4;
constexpr int kPaddleHeight = 32;
constexpr int kPaddleInset = 12; // from the edge of the screen to the paddle
constexpr int kPaddleSpeed = 4;  // pixels a frame while a key is held
constexpr int kBallSize = 4;
constexpr int kServeSpeed = 2 * kUnit; // across the screen, a frame
constexpr int kMaxSpeed = 6 * kUnit;
constexpr int kMaxClimb = 3 * kUnit; // up or down, a frame

const CColor kBackground(10, 14, 30, 255);
const CColor kNet(60, 70, 100, 255);
const CColor kPaddle(240, 240, 240, 255);
const CColor kBall(255, 210, 60, 255);
const CColor kScore(200, 210, 255, 255);
const CColor kHint(120, 130, 160, 255);

// What the ball does, and the tone each makes: wave, pitch (Hz), length (s),
// volume, attack and release (s).
enum Hits { kNone = 0, kWall = 1, kPaddleHit = 2 };
const CTone kWallTone{CTone::kTriangle, 330.0f, 0.04f, 0.5f, 0.002f, 0.02f};
const CTone kPaddleTone{CTone::kSquare, 660.0f, 0.05f, 0.3f, 0.002f, 0.02f};
const CTone kPointTone{CTone::kSquare, 220.0f, 0.25f, 0.3f, 0.005f, 0.1f};
// A stick pushed this far moves a paddle.
constexpr float kStickPush = 0.5f;

struct Serve {
    int direction; // +1 to the right, -1 to the left
    int climb;     // vertical speed, down positive
};
const Serve kServes[] = {{+1, 256}, {-1, -384}, {+1, -256}, {-1, 384}};
constexpr int kServeCount = sizeof kServes / sizeof kServes[0];

struct Paddle {
    int x;
    int y; // top
    int score;
};

struct Ball {
    int x, y;   // top-left, in 1/256 pixel
    int vx, vy; // a frame, in 1/256 pixel
};

void MovePaddle(Paddle& paddle, std::int32_t upKey, std::int32_t downKey, int player)
{
    const float stick = g_gamepads.AxisValue(player, CGamepads::kLeftY);
    if (g_input.KeyHeld(upKey) || g_gamepads.ButtonHeld(player, CGamepads::kDpadUp) ||
        stick <= -kStickPush)
        paddle.y -= kPaddleSpeed;
    if (g_input.KeyHeld(downKey) || g_gamepads.ButtonHeld(player, CGamepads::kDpadDown) ||
        stick >= kStickPush)
        paddle.y += kPaddleSpeed;
    paddle.y = std::clamp(paddle.y, 0, kHeight - kPaddleHeight);
}

Ball BallAtCentre()
{
    return {(kWidth - kBallSize) / 2 * kUnit, (kHeight - kBallSize) / 2 * kUnit, 0, 0};
}

// Whether the ball overlaps the paddle's rows.
bool Level(const Ball& ball, const Paddle& paddle)
{
    return ball.y < (paddle.y + kPaddleHeight) * kUnit &&
           ball.y + kBallSize * kUnit > paddle.y * kUnit;
}

// Sends the ball back, faster, climbing more the further from the paddle's
// middle it struck.
void Return(Ball& ball, const Paddle& paddle)
{
    ball.vx = -std::clamp(ball.vx * 9 / 8, -kMaxSpeed, kMaxSpeed);
    const int offset =
        (ball.y + kBallSize * kUnit / 2) - (paddle.y * kUnit + kPaddleHeight * kUnit / 2);
    ball.vy = std::clamp(ball.vy + offset / 8, -kMaxClimb, kMaxClimb);
}

// One frame of the ball's flight; true when it has left the screen. `hits`
// gets what it bounced off.
bool MoveBall(Ball& ball, const Paddle& left, const Paddle& right, int& hits)
{
    hits = kNone;
    ball.x += ball.vx;
    ball.y += ball.vy;
    const int bottom = (kHeight - kBallSize) * kUnit;
    if (ball.y < 0) {
        ball.y = -ball.y;
        ball.vy = -ball.vy;
        hits |= kWall;
    } else if (ball.y > bottom) {
        ball.y = 2 * bottom - ball.y;
        ball.vy = -ball.vy;
        hits |= kWall;
    }
    if (ball.vx < 0 && ball.x < (left.x + kPaddleWidth) * kUnit &&
        ball.x + kBallSize * kUnit > left.x * kUnit && Level(ball, left)) {
        ball.x = (left.x + kPaddleWidth) * kUnit;
        Return(ball, left);
        hits |= kPaddleHit;
    }
    if (ball.vx > 0 && ball.x + kBallSize * kUnit > right.x * kUnit &&
        ball.x < (right.x + kPaddleWidth) * kUnit && Level(ball, right)) {
        ball.x = (right.x - kBallSize) * kUnit;
        Return(ball, right);
        hits |= kPaddleHit;
    }
    return ball.x + kBallSize * kUnit < 0 || ball.x > kWidth * kUnit;
}

void DrawPaddle(const Paddle& paddle)
{
    FillRect(paddle.x, paddle.y, paddle.x + kPaddleWidth, paddle.y + kPaddleHeight, kPaddle);
}

} // namespace

int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init("Glowfield pong", kWidth, kHeight, kScale);
    g_screen.CreateBuffer();
    // Made once, before the first rally: making a tone takes longer than
    // playing it.
    CSound wallSound, paddleSound, pointSound;
    g_audio.MakeTone(kWallTone, wallSound);
    g_audio.MakeTone(kPaddleTone, paddleSound);
    g_audio.MakeTone(kPointTone, pointSound);

    const int middle = (kHeight - kPaddleHeight) / 2;
    Paddle left{kPaddleInset, middle, 0};
    Paddle right{kWidth - kPaddleInset - kPaddleWidth, middle, 0};
    Ball ball = BallAtCentre();
    bool waiting = true; // for Space to serve
    int serves = 0;

    while (!g_input.QuitRequested() && !g_input.KeyPressed(CInput::kKeyEscape)) {
        MovePaddle(left, CInput::kKeyW, CInput::kKeyS, 0);
        MovePaddle(right, CInput::kKeyUp, CInput::kKeyDown, 1);
        const bool serveAsked = g_input.KeyPressed(CInput::kKeySpace) ||
                                g_gamepads.ButtonPressed(0, CGamepads::kA) ||
                                g_gamepads.ButtonPressed(1, CGamepads::kA);
        if (waiting && serveAsked) {
            const Serve& serve = kServes[serves++ % kServeCount];
            ball.vx = serve.direction * kServeSpeed;
            ball.vy = serve.climb;
            waiting = false;
        }
        int hits = kNone;
        if (!waiting && MoveBall(ball, left, right, hits)) {
            (ball.x < 0 ? right : left).score++;
            ball = BallAtCentre();
            waiting = true;
            g_audio.Play(pointSound);
        }
        if ((hits & kPaddleHit) != 0)
            g_audio.Play(paddleSound);
        else if ((hits & kWall) != 0)
            g_audio.Play(wallSound);

        g_screen.Clear(kBackground);
        for (int y = 0; y < kHeight; y += 8)
            FillRect(kWidth / 2 - 1, y, kWidth / 2 + 1, y + 4, kNet);
        DrawPaddle(left);
        DrawPaddle(right);
        const int bx = ball.x / kUnit;
        const int by = ball.y / kUnit;
        FillRect(bx, by, bx + kBallSize, by + kBallSize, kBall);
        const std::string leftScore = std::to_string(left.score);
        DrawText(kWidth / 2 - 16 - TextWidth(leftScore.c_str()), 8, leftScore.c_str(), kScore);
        DrawText(kWidth / 2 + 16, 8, std::to_string(right.score).c_str(), kScore);
        if (waiting) {
            const char* hint = "Space: serve";
            DrawText((kWidth - TextWidth(hint)) / 2, kHeight - 16, hint, kHint);
        }
        g_screen.Present();
        g_input.WaitForNextFrame(60);
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
