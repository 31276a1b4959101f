// libFuzzer's target for the TrueType loader (clang's -fsanitize=fuzzer,
// with AddressSanitizer and UndefinedBehaviorSanitizer): an input is either
// refused with a reason, leaving the font empty, or loaded into a font that
// draws and measures text at two heights; no input may reach a fault the
// sanitizers see. Its seed is a sound font (DejaVu Sans, -seed_inputs).

#include <glowfield/font.h>
#include <glowfield/image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kText = "Fuzz: Zo\xC3\xA9 \xC5\x81\xC3\xB3\x64\xC5\xBA \xC3\x86\xC3\xB0 {|} 0123 "
                          "\xE2\x82\xAC\n\xEF\xBF\xBD gjpqy";

void Fail(const char* why)
{
    std::fprintf(stderr, "TrueType loader: %s\n", why);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFont font;
    std::string error;
    if (!font.LoadTrueTypeFromMemory(data, size, 14, &error)) {
        if (error.empty())
            Fail("refused without a reason");
        if (!font.Empty())
            Fail("refused, yet the font is not empty");
        return 0;
    }
    if (!error.empty())
        Fail("loaded, yet a reason was given");
    CImage image(96, 32, CColor(0, 0, 0, 255));
    DrawText(image, font, 2, 2, kText, CColor(255, 255, 255, 255));
    if (TextWidth(font, kText) < 0 || font.LineHeight() <= 0)
        Fail("a negative width or no line height");
    if (!font.SetPixelHeight(37))
        Fail("a sound height refused");
    DrawText(image, font, -7, -5, kText, CColor(255, 255, 255, 128));
    return 0;
}
