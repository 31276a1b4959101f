#pragma once

// A frame buffer with guard words on both sides, for tests that draw into it:
// what each pixel holds, and that nothing was stored past either end. It can
// stand in for g_screen's buffer; DrawnAndWalked holds one beside the words a
// walk stores. Header only.

#include "tests/kit/exact.h"
#include <glowfield/color.h>
#include <glowfield/screen.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The word the guards hold; no test draws in it.
constexpr std::uint32_t kGuardWord = 0xA5C3E1F7u;

class GuardedBuffer {
public:
    static constexpr std::size_t kGuardPixels = 64;

    // Every pixel holds `fill`. A size of zero or less has no pixels at all.
    GuardedBuffer(std::int32_t width, std::int32_t height, std::uint32_t fill)
        : width_(width), height_(height), storage_(2 * kGuardPixels + Area(), CColor(kGuardWord))
    {
        Fill(fill);
    }
    ~GuardedBuffer()
    {
        if (attached_) {
            g_screen.pixels = nullptr;
            g_screen.width = 0;
            g_screen.height = 0;
        }
    }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // g_screen draws here, with this size, until the buffer goes.
    void AttachToScreen()
    {
        g_screen.width = width_;
        g_screen.height = height_;
        g_screen.pixels = Frame();
        attached_ = true;
    }

    CColor* Frame() { return storage_.data() + kGuardPixels; }

    // Every pixel to `word`, every guard back to the guard word.
    void Fill(std::uint32_t word)
    {
        for (std::size_t i = 0; i < storage_.size(); ++i)
            storage_[i] =
                CColor(i >= kGuardPixels && i < kGuardPixels + Area() ? word : kGuardWord);
    }

    std::uint32_t At(std::int32_t x, std::int32_t y) const
    {
        return MemoryWord(storage_[kGuardPixels + static_cast<std::size_t>(x) +
                                   static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)]);
    }

    // "" when every guard word is intact and every pixel (x, y) holds
    // want(x, y); otherwise the first few differences.
    template <class Want> std::string Differences(Want want, int maxListed = 8) const
    {
        if (Holds(want))
            return "";
        std::ostringstream out;
        int reported = 0;
        const auto report = [&](const std::string& where, std::uint32_t got, std::uint32_t wanted) {
            if (reported++ < maxListed)
                out << where << " holds 0x" << std::hex << got << ", expected 0x" << wanted
                    << std::dec << "; ";
        };
        for (std::size_t i = 0; i < storage_.size(); ++i) {
            if (i >= kGuardPixels && i < kGuardPixels + Area())
                continue;
            const long long at = static_cast<long long>(i) - static_cast<long long>(kGuardPixels);
            if (MemoryWord(storage_[i]) != kGuardWord)
                report("guard word " + std::to_string(at), MemoryWord(storage_[i]), kGuardWord);
        }
        for (std::int32_t y = 0; y < height_; ++y)
            for (std::int32_t x = 0; x < width_; ++x) {
                const std::uint32_t wanted = want(x, y);
                if (At(x, y) != wanted)
                    report("(" + std::to_string(x) + ", " + std::to_string(y) + ")", At(x, y),
                           wanted);
            }
        if (reported > maxListed)
            out << reported << " differences in all";
        return out.str();
    }

private:
    // Whether Differences has nothing to list: one quick pass, as tests that
    // compare thousands of pictures need, without building any text.
    template <class Want> bool Holds(Want want) const
    {
        bool same = true;
        for (std::size_t i = 0; i < kGuardPixels; ++i)
            same &= MemoryWord(storage_[i]) == kGuardWord &&
                    MemoryWord(storage_[kGuardPixels + Area() + i]) == kGuardWord;
        for (std::int32_t y = 0; y < height_; ++y) {
            const CColor* row = storage_.data() + kGuardPixels +
                                static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            for (std::int32_t x = 0; x < width_; ++x)
                same &= MemoryWord(row[x]) == want(x, y);
        }
        return same;
    }

    std::size_t Area() const
    {
        return static_cast<std::size_t>(width_ < 0 ? 0 : width_) *
               static_cast<std::size_t>(height_ < 0 ? 0 : height_);
    }

    std::int32_t width_;
    std::int32_t height_;
    std::vector<CColor> storage_;
    bool attached_ = false;
};

// A guarded buffer behind g_screen that the drawing stores into, and beside
// it the words a test stores pixel by pixel as a walk visits them. Shapes
// pile up in both, each in a colour of its own, so a pixel the drawing
// missed cannot match by an earlier colour.
class DrawnAndWalked {
public:
    DrawnAndWalked(std::int32_t width, std::int32_t height, std::uint32_t background)
        : width_(width), height_(height), background_(background),
          drawn_(width, height, background),
          walked_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background)
    {
        drawn_.AttachToScreen();
    }

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    // The next shape's colour: alpha and every other byte change from shape
    // to shape.
    CColor NextColour()
    {
        ++count_;
        return CColor(count_ * 0x9E3779B9u);
    }

    // The walk stores `word` at (x, y), inside the buffer.
    void Walk(std::int32_t x, std::int32_t y, std::uint32_t word) { walked_[Index(x, y)] = word; }

    // "" when the drawing left the same words as the walk and nothing past
    // the buffer; else the first few differences, and both start again from
    // the background, so that one fault is reported once.
    std::string Differences()
    {
        const std::string differences = drawn_.Differences(
            [this](std::int32_t x, std::int32_t y) { return walked_[Index(x, y)]; }, 6);
        if (!differences.empty()) {
            drawn_.Fill(background_);
            std::fill(walked_.begin(), walked_.end(), background_);
        }
        return differences;
    }

private:
    std::size_t Index(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(x) +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    std::int32_t width_;
    std::int32_t height_;
    std::uint32_t background_;
    GuardedBuffer drawn_;
    std::vector<std::uint32_t> walked_;
    std::uint32_t count_ = 0;
};

} // namespace testsupport
