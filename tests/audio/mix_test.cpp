// What the mixer plays, sample for sample, as SDL2's disk audio driver
// records it: tones, two sounds at once, volume, pan and the master volume,
// loop counts, stopping, the voice limit and the music's fades. A sound
// starts at whatever buffer the device is on when it is played, so each
// check finds where it starts and compares from there.

#include "tests/audio/disk_audio.h"

#include <glowfield/audio.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using audiotest::DiskAudio;
using audiotest::FirstSound;
using audiotest::Frame;
using audiotest::ToneFrames;

// A square wave of exactly 100 frames a period at a peak of 16384, no ramps.
CTone Square(float seconds = 0.05f, float volume = 0.5f)
{
    CTone t;
    t.wave = CTone::kSquare;
    t.frequency = 441.0f;
    t.seconds = seconds;
    t.volume = volume;
    t.attack = 0.0f;
    t.release = 0.0f;
    return t;
}

// Expects `sound` from frame `at` on and silence everywhere else.
void ExpectAlone(const std::vector<Frame>& got, std::size_t at, const std::vector<Frame>& sound)
{
    ASSERT_LE(at + sound.size(), got.size()) << "the recording ends inside the sound";
    for (std::size_t i = 0; i < got.size(); ++i) {
        const Frame want = i >= at && i < at + sound.size() ? sound[i - at] : Frame{0, 0};
        ASSERT_EQ(got[i].left, want.left)
            << "left, frame " << i << " (sound starts at " << at << ")";
        ASSERT_EQ(got[i].right, want.right)
            << "right, frame " << i << " (sound starts at " << at << ")";
    }
}

TEST(Mixing, ToneComesOutWithItsPeriodAndPeak)
{
    DiskAudio disk;
    ASSERT_EQ(g_audio.Beep(Square(0.1f)), AudioResult::kOk);
    audiotest::Play(250);
    const std::vector<Frame> got = disk.Finish();
    const std::size_t at = FirstSound(got);
    ASSERT_LT(at, got.size()) << "nothing was played";
    // 4410 frames: 44 periods of 50 frames at +16384 and 50 at -16384.
    std::vector<Frame> want(4410);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::int16_t v = i % 100 < 50 ? 16384 : -16384;
        want[i] = Frame{v, v};
    }
    ExpectAlone(got, at, want);
}

TEST(Mixing, TwoSoundsAddUpSampleForSample)
{
    DiskAudio disk;
    const CTone a = Square(0.08f, 0.25f);
    CTone b = a;
    b.wave = CTone::kSawtooth;
    b.frequency = 300.0f;
    // Half the level of the first, so the two never cancel at the start.
    b.volume = 0.125f;
    ASSERT_EQ(g_audio.Beep(a), AudioResult::kOk);
    ASSERT_EQ(g_audio.Beep(b), AudioResult::kOk);
    audiotest::Play(250);
    std::vector<Frame> got = disk.Finish();
    const std::vector<Frame> fa = ToneFrames(a);
    const std::vector<Frame> fb = ToneFrames(b);
    // The first starts first (or with the second): take it away, and what
    // is left must be the second alone.
    const std::size_t ta = FirstSound(got);
    ASSERT_LE(ta + fa.size(), got.size());
    for (std::size_t i = 0; i < fa.size(); ++i) {
        got[ta + i].left = static_cast<std::int16_t>(got[ta + i].left - fa[i].left);
        got[ta + i].right = static_cast<std::int16_t>(got[ta + i].right - fa[i].right);
    }
    const std::size_t tb = FirstSound(got);
    ASSERT_GE(tb, ta);
    ExpectAlone(got, tb, fb);
}

// The level of one side after the pan (SDL2_mixer scales by level / 255 in
// single precision and truncates) and then the voice's volume times the
// master volume (each in 128ths, truncated).
std::int16_t Scaled(std::int16_t s, int panLevel, int volume, int master)
{
    const auto panned = static_cast<int>(static_cast<std::int16_t>(
        static_cast<float>(s) * (static_cast<float>(panLevel) / 255.0f) * 1.0f));
    const int level = master * (volume * 128) / (128 * 128);
    return static_cast<std::int16_t>(panned * level / 128);
}

struct LevelCase {
    const char* name;
    float volume, pan, master;
    int left, right; // the pan's levels, 0 .. 255
    int mixVolume, mixMaster;
};

class Levels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Levels, ScaleEachSideAsStated)
{
    const LevelCase& c = GetParam();
    DiskAudio disk;
    CSound sound;
    ASSERT_EQ(g_audio.MakeTone(Square(), sound), AudioResult::kOk);
    ASSERT_EQ(g_audio.SetMasterVolume(c.master), AudioResult::kOk);
    AudioResult r = AudioResult::kSilent;
    g_audio.Play(sound, c.volume, c.pan, 0, &r);
    ASSERT_EQ(r, AudioResult::kOk);
    audiotest::Play(200);
    const std::vector<Frame> got = disk.Finish();
    std::vector<Frame> want = ToneFrames(Square());
    for (Frame& f : want) {
        f.left = Scaled(f.left, c.left, c.mixVolume, c.mixMaster);
        f.right = Scaled(f.right, c.right, c.mixVolume, c.mixMaster);
    }
    if (want[0].left == 0 && want[0].right == 0) {
        // Silent on both sides: nothing at all may come out.
        EXPECT_EQ(FirstSound(got), got.size());
        return;
    }
    ExpectAlone(got, FirstSound(got), want);
}

// Volumes in 128ths: 0.5 is 64, 0.25 is 32; pan levels in 255ths: -0.5 puts
// the right side at 128 (127.5 rounded), +1 the left at 0.
INSTANTIATE_TEST_SUITE_P(
    Mixing, Levels,
    ::testing::Values(LevelCase{"FullCentre", 1.0f, 0.0f, 1.0f, 255, 255, 128, 128},
                      LevelCase{"HalfVolume", 0.5f, 0.0f, 1.0f, 255, 255, 64, 128},
                      LevelCase{"HalfMaster", 1.0f, 0.0f, 0.5f, 255, 255, 128, 64},
                      LevelCase{"VolumeTimesMaster", 0.5f, 0.0f, 0.5f, 255, 255, 64, 64},
                      LevelCase{"RightOnly", 1.0f, 1.0f, 1.0f, 0, 255, 128, 128},
                      LevelCase{"LeftOnly", 1.0f, -1.0f, 1.0f, 255, 0, 128, 128},
                      LevelCase{"HalfLeft", 1.0f, -0.5f, 1.0f, 255, 128, 128, 128},
                      LevelCase{"PanAndVolume", 0.25f, 0.5f, 1.0f, 128, 255, 32, 128},
                      LevelCase{"VolumeAboveOneIsOne", 7.0f, 0.0f, 1.0f, 255, 255, 128, 128},
                      LevelCase{"PanBeyondRightIsRight", 1.0f, 3.0f, 1.0f, 0, 255, 128, 128},
                      LevelCase{"NegativeVolumeIsSilent", -1.0f, 0.0f, 1.0f, 255, 255, 0, 128},
                      LevelCase{"NanVolumeIsSilent", std::nanf(""), 0.0f, 1.0f, 255, 255, 0, 128},
                      LevelCase{"NanPanIsCentre", 1.0f, std::nanf(""), 1.0f, 255, 255, 128, 128},
                      LevelCase{"MasterAboveOneIsOne", 1.0f, 0.0f, 9.0f, 255, 255, 128, 128}),
    [](const ::testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.name); });

TEST(Mixing, LoopCountPlaysTheSoundThatManyTimesMore)
{
    DiskAudio disk;
    CSound sound;
    ASSERT_EQ(g_audio.MakeTone(Square(0.01f), sound), AudioResult::kOk); // 441 frames
    g_audio.Play(sound, 1.0f, 0.0f, 2);
    audiotest::Play(200);
    const std::vector<Frame> got = disk.Finish();
    const std::vector<Frame> one = ToneFrames(Square(0.01f));
    std::vector<Frame> want;
    for (int k = 0; k < 3; ++k)
        want.insert(want.end(), one.begin(), one.end());
    ExpectAlone(got, FirstSound(got), want);
}

TEST(Mixing, StopEndsTheVoiceAndLeavesItStale)
{
    DiskAudio disk;
    CSound sound;
    ASSERT_EQ(g_audio.MakeTone(Square(0.01f), sound), AudioResult::kOk);
    const CVoice voice = g_audio.Play(sound, 1.0f, 0.0f, CAudio::kForever);
    audiotest::Play(100);
    EXPECT_TRUE(g_audio.IsPlaying(voice));
    EXPECT_EQ(g_audio.Stop(voice), AudioResult::kOk);
    EXPECT_FALSE(g_audio.IsPlaying(voice));
    EXPECT_EQ(g_audio.Stop(voice), AudioResult::kNotPlaying);
    EXPECT_EQ(g_audio.SetVoiceVolume(voice, 0.5f), AudioResult::kNotPlaying);
    audiotest::Play(150);
    const std::vector<Frame> got = disk.Finish();
    const std::vector<Frame> one = ToneFrames(Square(0.01f));
    const std::size_t at = FirstSound(got);
    // Whole periods of the looping sound up to the stop, then silence to the
    // end: well over 100 ms of it.
    std::size_t i = at;
    while (i < got.size() && !(got[i] == Frame{0, 0})) {
        ASSERT_EQ(got[i], one[(i - at) % one.size()]) << "frame " << i;
        ++i;
    }
    EXPECT_GE(i - at, 2 * one.size()) << "stopped too soon";
    EXPECT_EQ(FirstSound(got, i), got.size()) << "sound after the stop";
    EXPECT_GT(got.size() - i, std::size_t{CAudio::kSampleRate / 10});
}

TEST(Mixing, VoiceVolumeChangesWhilePlaying)
{
    DiskAudio disk;
    CSound sound;
    ASSERT_EQ(g_audio.MakeTone(Square(0.01f), sound), AudioResult::kOk);
    const CVoice voice = g_audio.Play(sound, 1.0f, 0.0f, CAudio::kForever);
    audiotest::Play(80);
    ASSERT_EQ(g_audio.SetVoiceVolume(voice, 0.5f), AudioResult::kOk);
    audiotest::Play(80);
    g_audio.Stop(voice);
    const std::vector<Frame> got = disk.Finish();
    // Every frame is the sound at full or at half level, and both are heard,
    // full before half.
    const std::vector<Frame> one = ToneFrames(Square(0.01f));
    const std::size_t at = FirstSound(got);
    std::size_t full = 0, half = 0, lastFull = 0, firstHalf = got.size();
    for (std::size_t i = at; i < got.size() && !(got[i] == Frame{0, 0}); ++i) {
        const Frame f = one[(i - at) % one.size()];
        if (got[i] == f) {
            ++full;
            lastFull = i;
        } else {
            ASSERT_EQ(got[i].left, f.left / 2) << "frame " << i;
            ASSERT_EQ(got[i].right, f.right / 2) << "frame " << i;
            ++half;
            firstHalf = std::min(firstHalf, i);
        }
    }
    EXPECT_GT(full, 0u);
    EXPECT_GT(half, 0u);
    EXPECT_LT(lastFull, firstHalf);
}

TEST(Mixing, SeventeenthSoundTakesTheOldestVoice)
{
    DiskAudio disk;
    CSound sound;
    ASSERT_EQ(g_audio.MakeTone(Square(0.01f, 0.01f), sound), AudioResult::kOk);
    std::vector<CVoice> voices;
    for (int k = 0; k < CAudio::kVoices; ++k) {
        voices.push_back(g_audio.Play(sound, 1.0f, 0.0f, CAudio::kForever));
        ASSERT_TRUE(g_audio.IsPlaying(voices.back())) << "voice " << k;
    }
    AudioResult r = AudioResult::kSilent;
    const CVoice newest = g_audio.Play(sound, 1.0f, 0.0f, CAudio::kForever, &r);
    EXPECT_EQ(r, AudioResult::kOk);
    EXPECT_TRUE(g_audio.IsPlaying(newest));
    EXPECT_FALSE(g_audio.IsPlaying(voices[0])) << "the oldest should have made way";
    EXPECT_EQ(newest.channel, voices[0].channel);
    for (int k = 1; k < CAudio::kVoices; ++k)
        EXPECT_TRUE(g_audio.IsPlaying(voices[static_cast<std::size_t>(k)])) << "voice " << k;
    EXPECT_EQ(g_audio.StopAll(), AudioResult::kOk);
    for (const CVoice& v : voices)
        EXPECT_FALSE(g_audio.IsPlaying(v));
    EXPECT_FALSE(g_audio.IsPlaying(CVoice()));
}

TEST(Mixing, FreedSoundStopsItsVoicesAndNamesNothing)
{
    DiskAudio disk;
    CSound sound;
    ASSERT_EQ(g_audio.MakeTone(Square(0.01f), sound), AudioResult::kOk);
    const CSound copy = sound;
    const CVoice voice = g_audio.Play(sound, 1.0f, 0.0f, CAudio::kForever);
    EXPECT_EQ(g_audio.FreeSound(sound), AudioResult::kOk);
    EXPECT_EQ(sound.id, 0);
    EXPECT_FALSE(g_audio.IsPlaying(voice));
    // A new sound in the same place is not reached through the old copy.
    CSound other;
    ASSERT_EQ(g_audio.MakeTone(Square(0.01f), other), AudioResult::kOk);
    AudioResult r = AudioResult::kOk;
    g_audio.Play(copy, 1.0f, 0.0f, 0, &r);
    EXPECT_EQ(r, AudioResult::kNoSound);
    CSound freed = copy;
    EXPECT_EQ(g_audio.FreeSound(freed), AudioResult::kNoSound);
    g_audio.Play(CSound(), 1.0f, 0.0f, 0, &r);
    EXPECT_EQ(r, AudioResult::kNoSound);
}

} // namespace

namespace {

// A music file of one level on both sides.
void WriteLevel(const std::string& path, std::int16_t level, double seconds)
{
    ASSERT_TRUE(audiotest::WriteWav(
        path, std::vector<Frame>(static_cast<std::size_t>(seconds * CAudio::kSampleRate),
                                 Frame{level, level})));
}

// Levels the mixer can give a sound of `level` at some music volume (in
// 128ths, truncated).
bool IsScaledLevel(int got, int level)
{
    for (int v = 0; v <= 128; ++v) {
        if (level * v / 128 == got)
            return true;
    }
    return false;
}

// A fade of 300 ms from the frame where it starts to the one where it ends:
// no shorter than 250 ms, no longer than 300 ms and one device buffer (1024
// frames).
void ExpectAFadeOf300Ms(std::size_t from, std::size_t to)
{
    const double ms = 1000.0 * static_cast<double>(to - from) / CAudio::kSampleRate;
    EXPECT_GT(ms, 250.0);
    EXPECT_LT(ms, 300.0 + 1000.0 * 1024 / CAudio::kSampleRate + 1.0);
}

// The disk driver's recording, and a file of its own for the track.
class Music : public ::testing::Test {
protected:
    DiskAudio disk;
    audiotest::TempFile file{".wav"};
};

TEST_F(Music, LoopsPlayTheTrackThatManyTimesMore)
{
    WriteLevel(file.Path(), 8000, 0.1);
    ASSERT_EQ(g_audio.PlayMusic(file.Path().c_str(), 1), AudioResult::kOk);
    EXPECT_TRUE(g_audio.MusicPlaying());
    audiotest::Play(400);
    EXPECT_FALSE(g_audio.MusicPlaying());
    const std::vector<Frame> got = disk.Finish();
    ExpectAlone(got, FirstSound(got), std::vector<Frame>(8820, Frame{8000, 8000}));
}

TEST_F(Music, FadeInRisesToFullLevelInItsTime)
{
    WriteLevel(file.Path(), 8000, 2.0);
    ASSERT_EQ(g_audio.PlayMusic(file.Path().c_str(), 0, 300), AudioResult::kOk);
    audiotest::Play(700);
    const std::vector<Frame> got = disk.Finish();
    const std::size_t at = FirstSound(got);
    ASSERT_LT(at, got.size());
    EXPECT_LT(got[at].left, 8000 / 4) << "starts loud";
    // Never falls, only takes the levels a volume can give, and is full from
    // 300 ms (and a buffer of 1024 frames) after the start on.
    std::size_t full = got.size();
    for (std::size_t i = at; i < got.size(); ++i) {
        ASSERT_EQ(got[i].left, got[i].right);
        ASSERT_TRUE(IsScaledLevel(got[i].left, 8000)) << got[i].left << " at frame " << i;
        if (i > at) {
            ASSERT_GE(got[i].left, got[i - 1].left) << "frame " << i;
        }
        if (got[i].left == 8000 && full == got.size())
            full = i;
    }
    ASSERT_LT(full, got.size()) << "never reached full level";
    ExpectAFadeOf300Ms(at, full);
}

TEST_F(Music, FadeOutFallsToSilenceAndStops)
{
    WriteLevel(file.Path(), 8000, 0.5);
    ASSERT_EQ(g_audio.PlayMusic(file.Path().c_str(), CAudio::kForever), AudioResult::kOk);
    audiotest::Play(150);
    ASSERT_EQ(g_audio.StopMusic(300), AudioResult::kOk);
    audiotest::Play(500);
    EXPECT_FALSE(g_audio.MusicPlaying());
    EXPECT_EQ(g_audio.StopMusic(), AudioResult::kNotPlaying);
    const std::vector<Frame> got = disk.Finish();
    const std::size_t at = FirstSound(got);
    ASSERT_LT(at, got.size());
    std::size_t fading = got.size(), silent = got.size();
    for (std::size_t i = at; i < got.size(); ++i) {
        ASSERT_TRUE(IsScaledLevel(got[i].left, 8000)) << got[i].left << " at frame " << i;
        if (i > at) {
            ASSERT_LE(got[i].left, got[i - 1].left) << "frame " << i;
        }
        if (got[i].left < 8000 && fading == got.size())
            fading = i;
        if (got[i].left == 0 && silent == got.size())
            silent = i;
    }
    ASSERT_LT(silent, got.size()) << "never fell silent";
    EXPECT_EQ(FirstSound(got, silent), got.size());
    ExpectAFadeOf300Ms(fading, silent);
}

TEST_F(Music, VolumeAndMasterScaleIt)
{
    WriteLevel(file.Path(), 8000, 0.1);
    ASSERT_EQ(g_audio.SetMusicVolume(0.5f), AudioResult::kOk);
    ASSERT_EQ(g_audio.SetMasterVolume(0.5f), AudioResult::kOk);
    ASSERT_EQ(g_audio.PlayMusic(file.Path().c_str(), 0), AudioResult::kOk);
    audiotest::Play(300);
    const std::vector<Frame> got = disk.Finish();
    // 0.5 x 0.5 is 32 of 128.
    ExpectAlone(got, FirstSound(got), std::vector<Frame>(4410, Frame{2000, 2000}));
}

TEST_F(Music, BadFileLeavesTheTrackPlaying)
{
    WriteLevel(file.Path(), 8000, 0.5);
    audiotest::TempFile bad(".ogg");
    {
        std::FILE* f = std::fopen(bad.Path().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("OggS but nothing after it", f);
        std::fclose(f);
    }
    ASSERT_EQ(g_audio.PlayMusic(file.Path().c_str(), CAudio::kForever), AudioResult::kOk);
    EXPECT_EQ(g_audio.PlayMusic(bad.Path().c_str()), AudioResult::kBadData);
    EXPECT_EQ(g_audio.PlayMusic((bad.Path() + ".missing").c_str()), AudioResult::kNotFound);
    EXPECT_EQ(g_audio.PlayMusic(nullptr), AudioResult::kNotFound);
    EXPECT_TRUE(g_audio.MusicPlaying());
    audiotest::Play(100);
    const std::vector<Frame> got = disk.Finish();
    const std::size_t at = FirstSound(got);
    ASSERT_LT(at, got.size());
    EXPECT_EQ(got.back(), (Frame{8000, 8000}));
}

} // namespace
