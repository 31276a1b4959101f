// The loaders fed thousands of damaged WAV and OGG files, made from sox's by
// flipping, overwriting, cutting, inserting and splicing bytes. Each must end
// in a sound or in a refusal, never in a crash; under the sanitizer build a
// stray read or write, or a leak, fails the run. Seeded, so every run feeds
// the same cases, and bounded in time as well as in count.

#include "tests/audio/disk_audio.h"

#include <glowfield/audio.h>

#include "audio/sounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using audiotest::ReadBytes;

Bytes Mutate(const Bytes& in, const Bytes& other, std::mt19937& rng)
{
    Bytes b = in;
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits && !b.empty(); ++e) {
        // Damage near the front half the time: that is where the headers are.
        const std::size_t at =
            pick(2) == 0 ? pick(std::min<std::size_t>(b.size(), 128)) : pick(b.size());
        switch (pick(6)) {
        case 0:
            b[at] ^= static_cast<unsigned char>(1u << pick(8));
            break;
        case 1:
            b[at] = static_cast<unsigned char>(pick(256));
            break;
        case 2:
            b.resize(at);
            break;
        case 3:
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), pick(64) + 1,
                     static_cast<unsigned char>(pick(256)));
            break;
        case 4:
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + pick(64) + 1)));
            break;
        default: {
            // Four bytes set to a large or small 32-bit number: sizes and
            // counts in the headers.
            const std::uint32_t values[] = {0,           1,     0x7FFFFFFFu, 0xFFFFFFFFu,
                                            0x80000000u, 44100, 65535};
            const std::uint32_t v = values[pick(7)];
            for (std::size_t k = 0; k < 4 && at + k < b.size(); ++k)
                b[at + k] = static_cast<unsigned char>(v >> (8 * k));
            break;
        }
        }
    }
    if (pick(20) == 0 && !other.empty()) {
        // The front of one file on the back of the other.
        const std::size_t cut = pick(b.size() + 1);
        b.resize(cut);
        b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(pick(other.size())),
                 other.end());
    }
    return b;
}

TEST(LoaderFuzz, DamagedFilesGiveASoundOrARefusal)
{
    audiotest::DiskAudio disk;
    const std::string dir = GLOWFIELD_AUDIO_FIXTURES;
    const Bytes sources[] = {ReadBytes(dir + "/tone.wav"), ReadBytes(dir + "/tone-u8.wav"),
                             ReadBytes(dir + "/tone.ogg")};
    for (const Bytes& s : sources)
        ASSERT_GT(s.size(), 1000u);
    CSound kept;
    ASSERT_EQ(g_audio.LoadSound(sources[0].data(), sources[0].size(), kept), AudioResult::kOk);
    const Mix_Chunk* keptChunk = SoundChunk(kept);
    const Bytes keptSamples(keptChunk->abuf, keptChunk->abuf + keptChunk->alen);

    std::mt19937 rng(20270103);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int loaded = 0, refused = 0;
    for (int i = 0; i < 10000 && std::chrono::steady_clock::now() < deadline; ++i) {
        const Bytes& from = sources[static_cast<std::size_t>(i) % 3];
        const Bytes damaged = Mutate(from, sources[static_cast<std::size_t>(i + 1) % 3], rng);
        CSound sound;
        const AudioResult r = g_audio.LoadSound(damaged.data(), damaged.size(), sound);
        if (r == AudioResult::kOk) {
            const Mix_Chunk* chunk = SoundChunk(sound);
            ASSERT_NE(chunk, nullptr) << "case " << i;
            EXPECT_EQ(chunk->alen % 4, 0u) << "case " << i << ": not whole frames";
            ASSERT_EQ(g_audio.FreeSound(sound), AudioResult::kOk);
            ++loaded;
        } else {
            ASSERT_EQ(r, AudioResult::kBadData) << "case " << i;
            ASSERT_EQ(sound.id, 0) << "case " << i;
            ++refused;
        }
    }
    // Both outcomes are met, so the damage reaches the decoders.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    const Mix_Chunk* after = SoundChunk(kept);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Bytes(after->abuf, after->abuf + after->alen), keptSamples);
    std::printf("%d loaded, %d refused\n", loaded, refused);
}

} // namespace
