// The fast stores and blend against the plain versions they stand for, byte
// for byte: StoreRun (store_fast.h) and the long fill of the file the build
// picks against StoreRunPlain, the column pair against two columns, and
// BlendRowFast (blit_fast.cpp) against BlendRowPlain, at every length up to
// past each switch, from every position against the vectors' 16-byte
// boundaries and from pixels off 4-byte boundaries too, with guard bytes on
// both sides.

#include "draw/blit_rows.h"
#include "draw/store_fast.h"
#include "draw/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using draw::Coord;

constexpr std::uint32_t kWord = 0x89ABCDEFu;
constexpr std::size_t kGuardBytes = 64;

// Bytes of a buffer: random, so each store shows where it lands.
std::vector<unsigned char> RandomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(size);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

// A pixel pointer `offset` bytes past the guard into `bytes`; pixels are
// four bytes with no alignment of their own, so any offset is a valid one.
CColor* PixelsAt(std::vector<unsigned char>& bytes, std::size_t offset)
{
    return reinterpret_cast<CColor*>(bytes.data() + kGuardBytes + offset);
}

const CColor* PixelsAt(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    return reinterpret_cast<const CColor*>(bytes.data() + kGuardBytes + offset);
}

// Byte offsets from a 16-byte boundary: every pixel position in a vector,
// and positions between pixels.
const std::size_t kOffsets[] = {0, 4, 8, 12, 1, 2, 3, 6, 13};

std::vector<Coord> RunLengths()
{
    std::vector<Coord> lengths;
    for (Coord n = 0; n <= 40; ++n)
        lengths.push_back(n);
    for (const Coord at : {draw::kAlignedFrom, draw::kLongRunFrom})
        for (Coord n = at - 9; n <= at + 9; ++n)
            lengths.push_back(n);
    for (Coord n : {100, 127, 128, 129, 600, 1023, 1024, 1025, 4099})
        lengths.push_back(n);
    return lengths;
}

// Each length from each offset, stored by `fast` and by the plain loop into
// copies of `start`: the same bytes, the guards included.
template <class Store>
void ExpectThePlainLoop(const std::vector<unsigned char>& start, const std::vector<Coord>& lengths,
                        Store fast)
{
    for (const std::size_t offset : kOffsets)
        for (const Coord n : lengths) {
            std::vector<unsigned char> got = start;
            std::vector<unsigned char> plain = start;
            fast(PixelsAt(got, offset), n, kWord);
            draw::StoreRunPlain(PixelsAt(plain, offset), n, kWord);
            ASSERT_EQ(got, plain) << n << " pixels from byte " << offset;
        }
}

TEST(FastStores, RunIsThePlainLoop)
{
    ExpectThePlainLoop(RandomBytes(2 * kGuardBytes + 4 * 4200 + 16, 1), RunLengths(),
                       draw::StoreRun);
}

TEST(FastStores, LongRunIsThePlainLoop)
{
    // The long fill on its own, at every length it is given and more.
    std::vector<Coord> lengths;
    for (Coord n = draw::kLongRunFrom; n <= draw::kLongRunFrom + 70; ++n)
        lengths.push_back(n);
    ExpectThePlainLoop(RandomBytes(2 * kGuardBytes + 4 * 1100 + 16, 2), lengths,
                       draw::StoreLongRun);
}

TEST(FastStores, ColumnPairIsTwoColumns)
{
    constexpr Coord kStride = 37;
    const std::vector<unsigned char> start = RandomBytes(2 * kGuardBytes + 4 * 40 * kStride, 3);
    for (const Coord rows : {0, 1, 2, 3, 4, 5, 8, 9, 39})
        for (const Coord gap : {1, 2, 5, 36, -1, -7}) {
            std::vector<unsigned char> pair = start;
            std::vector<unsigned char> columns = start;
            const Coord first = gap < 0 ? 10 : 0;
            draw::StoreColumnPair(PixelsAt(pair, 0) + first, gap, rows, kStride, kWord);
            draw::StoreStrided(PixelsAt(columns, 0) + first, rows, kStride, kWord);
            draw::StoreStrided(PixelsAt(columns, 0) + first + gap, rows, kStride, kWord);
            ASSERT_EQ(pair, columns) << rows << " rows, " << gap << " apart";
        }
}

// Every source channel, destination channel and alpha: for each alpha a row
// of all 65,536 pairs, the source's value in its three colour channels, the
// destination's in all four, so the alpha channel's blend (the source's
// taken as 255) meets every destination value too.
TEST(FastStores, BlendIsThePlainBlendForEveryChannelValue)
{
    std::vector<std::uint32_t> src(65536);
    std::vector<std::uint32_t> fast(65536);
    std::vector<std::uint32_t> plain(65536);
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t i = 0; i < 65536; ++i) {
            const std::uint32_t s = i >> 8;
            const std::uint32_t d = i & 255u;
            src[i] = a << 24 | s << 16 | s << 8 | s;
            fast[i] = plain[i] = d * 0x01010101u;
        }
        const auto* source = reinterpret_cast<const CColor*>(src.data());
        draw::BlendRowFast(reinterpret_cast<CColor*>(fast.data()), source, 65536);
        draw::BlendRowPlain(reinterpret_cast<CColor*>(plain.data()), source, 65536);
        ASSERT_EQ(fast, plain) << "alpha " << a;
    }
}

TEST(FastStores, BlendIsThePlainBlendAtEveryLengthAndPosition)
{
    const std::vector<unsigned char> source = RandomBytes(2 * kGuardBytes + 4 * 80 + 16, 4);
    const std::vector<unsigned char> start = RandomBytes(2 * kGuardBytes + 4 * 80 + 16, 5);
    for (const std::size_t offset : kOffsets)
        for (const std::size_t from : {std::size_t{0}, std::size_t{4}, std::size_t{7}})
            for (Coord n = 0; n <= 70; ++n) {
                std::vector<unsigned char> fast = start;
                std::vector<unsigned char> plain = start;
                draw::BlendRowFast(PixelsAt(fast, offset), PixelsAt(source, from), n);
                draw::BlendRowPlain(PixelsAt(plain, offset), PixelsAt(source, from), n);
                ASSERT_EQ(fast, plain)
                    << n << " pixels onto byte " << offset << " from byte " << from;
            }
}

} // namespace
