// Sounds made by sox, loaded from files and from memory, against the samples
// sox made them from (tone.raw: 0.25 s of 441 Hz left and 660 Hz right at
// half scale, 16-bit stereo at 44.1 kHz); damaged files refused with the
// sounds loaded before left as they were.

#include "tests/audio/disk_audio.h"

#include <glowfield/audio.h>

#include "audio/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using audiotest::ReadBytes;
using audiotest::WriteBytes;

std::string Fixture(const char* name)
{
    return std::string(GLOWFIELD_AUDIO_FIXTURES) + "/" + name;
}

std::vector<std::int16_t> Samples(const Bytes& b)
{
    std::vector<std::int16_t> s(b.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(b[2 * i] | b[2 * i + 1] << 8);
    return s;
}

std::vector<std::int16_t> Decoded(const CSound& sound)
{
    const Mix_Chunk* chunk = SoundChunk(sound);
    if (chunk == nullptr)
        return {};
    return Samples(Bytes(chunk->abuf, chunk->abuf + chunk->alen));
}

struct Tolerance {
    const char* file;
    bool monoLeft;     // both sides carry the source's left side
    int maxError;      // per sample
    double rmsError;   // over the whole sound
    std::size_t slack; // frames the length may differ by
};

class Decodes : public ::testing::TestWithParam<Tolerance> {};

// 16-bit PCM is exact; a mono file is within 1 of its source at every
// sample (SDL2 widens it to stereo through floating point, which rounds
// differently by processor: a few samples on x86-64, nearly all on arm64); 8-bit loses the low byte
// (up to 256 off, as SDL2 widens it by a shift); Vorbis at quality 6 stays within 2% of full scale
// (655) at any sample and 0.5% (164) on average (RMS).
TEST_P(Decodes, ToTheSamplesItWasMadeFrom)
{
    const Tolerance& t = GetParam();
    audiotest::DiskAudio disk;
    const std::vector<std::int16_t> source = Samples(ReadBytes(Fixture("tone.raw")));
    ASSERT_EQ(source.size(), 2u * 11025);

    CSound fromFile;
    ASSERT_EQ(g_audio.LoadSound(Fixture(t.file).c_str(), fromFile), AudioResult::kOk);
    const std::vector<std::int16_t> got = Decoded(fromFile);
    const Bytes bytes = ReadBytes(Fixture(t.file));
    CSound fromMemory;
    ASSERT_EQ(g_audio.LoadSound(bytes.data(), bytes.size(), fromMemory), AudioResult::kOk);
    EXPECT_NE(fromMemory.id, fromFile.id);
    EXPECT_EQ(Decoded(fromMemory), got) << "memory and file give different sounds";

    const std::size_t frames = got.size() / 2;
    ASSERT_LE(frames, source.size() / 2 + t.slack);
    ASSERT_GE(frames + t.slack, source.size() / 2);
    int worst = 0;
    double squares = 0;
    const std::size_t n = std::min(frames, source.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t side = 0; side < 2; ++side) {
            const int want = source[2 * i + (t.monoLeft ? 0 : side)];
            const int e = std::abs(got[2 * i + side] - want);
            worst = std::max(worst, e);
            squares += double{1} * e * e;
        }
    }
    const double rms = std::sqrt(squares / static_cast<double>(2 * n));
    EXPECT_LE(worst, t.maxError);
    EXPECT_LE(rms, t.rmsError);
}

INSTANTIATE_TEST_SUITE_P(Loading, Decodes,
                         ::testing::Values(Tolerance{"tone.wav", false, 0, 0.0, 0},
                                           Tolerance{"tone-mono.wav", true, 1, 1.0, 0},
                                           Tolerance{"tone-u8.wav", false, 256, 256.0, 0},
                                           Tolerance{"tone.ogg", false, 655, 164.0, 0}),
                         [](const ::testing::TestParamInfo<Tolerance>& p) {
                             std::string name = p.param.file;
                             for (char& c : name) {
                                 if (c == '.' || c == '-')
                                     c = '_';
                             }
                             return name;
                         });

TEST(Loading, DamagedFilesAreRefusedAndEarlierSoundsStay)
{
    audiotest::DiskAudio disk;
    CSound good;
    ASSERT_EQ(g_audio.LoadSound(Fixture("tone.wav").c_str(), good), AudioResult::kOk);
    const std::vector<std::int16_t> before = Decoded(good);
    const Bytes wav = ReadBytes(Fixture("tone.wav"));
    const Bytes ogg = ReadBytes(Fixture("tone.ogg"));
    ASSERT_GT(wav.size(), 100u);
    ASSERT_GT(ogg.size(), 100u);

    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes noFormat = wav;
    std::fill(noFormat.begin() + 12, noFormat.begin() + 36, 0xFF);
    Bytes oggGarbage = ogg;
    std::fill(oggGarbage.begin() + 4, oggGarbage.end(), 0x5A);
    const Case cases[] = {
        {"empty", {}},
        {"a few bytes", Bytes(wav.begin(), wav.begin() + 3)},
        {"WAV header cut short", Bytes(wav.begin(), wav.begin() + 30)},
        {"WAV without a format", noFormat},
        {"OGG cut after its first page header", Bytes(ogg.begin(), ogg.begin() + 40)},
        {"OGG pages of garbage", oggGarbage},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
        {"FLAC", Bytes{'f', 'L', 'a', 'C', 0, 0, 0, 34, 0, 0, 0, 0, 0, 0}},
    };
    audiotest::TempFile file(".snd");
    for (const Case& c : cases) {
        CSound sound = good;
        EXPECT_EQ(g_audio.LoadSound(c.bytes.data(), c.bytes.size(), sound), AudioResult::kBadData)
            << c.name;
        EXPECT_EQ(sound.id, good.id) << c.name << ": the CSound changed";
        ASSERT_TRUE(WriteBytes(file.Path(), c.bytes));
        EXPECT_EQ(g_audio.LoadSound(file.Path().c_str(), sound), AudioResult::kBadData) << c.name;
        EXPECT_EQ(sound.id, good.id) << c.name << ": the CSound changed";
    }
    CSound sound;
    EXPECT_EQ(g_audio.LoadSound((file.Path() + ".missing").c_str(), sound), AudioResult::kNotFound);
    EXPECT_EQ(g_audio.LoadSound(nullptr, sound), AudioResult::kNotFound);
    // A folder: opened and then not read (Linux), or not opened (Windows).
    const std::string folder = file.Path().substr(0, file.Path().find_last_of("/\\") + 1);
    EXPECT_EQ(g_audio.LoadSound(folder.c_str(), sound), AudioResult::kNotFound);
    EXPECT_EQ(g_audio.LoadSound(nullptr, 10, sound), AudioResult::kBadData);
    EXPECT_EQ(sound.id, 0);
    EXPECT_EQ(Decoded(good), before);
    AudioResult r = AudioResult::kSilent;
    g_audio.Play(good, 1.0f, 0.0f, 0, &r);
    EXPECT_EQ(r, AudioResult::kOk);
}

// A file of many read blocks (64 KiB each) comes in whole: 1.5 s of frames
// that all differ, so a block out of place shows.
TEST(Loading, LongFileLoadsWhole)
{
    audiotest::DiskAudio disk;
    std::vector<audiotest::Frame> frames(66150);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = {static_cast<std::int16_t>(i % 65536 - 32768),
                     static_cast<std::int16_t>(32767 - static_cast<int>(i % 65536))};
    audiotest::TempFile file(".wav");
    ASSERT_TRUE(audiotest::WriteWav(file.Path(), frames));
    CSound sound;
    ASSERT_EQ(g_audio.LoadSound(file.Path().c_str(), sound), AudioResult::kOk);
    const std::vector<std::int16_t> got = Decoded(sound);
    ASSERT_EQ(got.size(), 2 * frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(got[2 * i], frames[i].left) << "frame " << i;
        ASSERT_EQ(got[2 * i + 1], frames[i].right) << "frame " << i;
    }
}

// A WAV whose data chunk is cut short plays what it has: SDL2 takes the
// whole frames that are there. A file cut the same way gives the same.
TEST(Loading, TruncatedWavKeepsItsWholeFramesOrIsRefused)
{
    audiotest::DiskAudio disk;
    const Bytes wav = ReadBytes(Fixture("tone.wav"));
    const std::vector<std::int16_t> source = Samples(ReadBytes(Fixture("tone.raw")));
    audiotest::TempFile file(".wav");
    for (std::size_t cut :
         {std::size_t{10}, std::size_t{45}, std::size_t{1001}, wav.size() / 2, wav.size() - 1}) {
        CSound sound;
        const AudioResult r = g_audio.LoadSound(wav.data(), cut, sound);
        WriteBytes(file.Path(), Bytes(wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(cut)));
        CSound fromFile;
        EXPECT_EQ(g_audio.LoadSound(file.Path().c_str(), fromFile), r) << "cut at " << cut;
        if (r == AudioResult::kBadData)
            continue;
        ASSERT_EQ(r, AudioResult::kOk) << "cut at " << cut;
        const std::vector<std::int16_t> got = Decoded(sound);
        ASSERT_LE(got.size(), (cut - 44) / 2) << "cut at " << cut;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), source.begin())) << "cut at " << cut;
        EXPECT_EQ(Decoded(fromFile), got) << "cut at " << cut;
    }
}

} // namespace
