#include "tests/audio/disk_audio.h"

#include <glowfield/audio.h>

#include "audio/tone.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <random>

namespace audiotest {

TempFile::TempFile(const char* suffix)
{
    // A name of its own for each process, in the system's temporary folder.
    std::random_device seed;
    const char* tmp = SDL_getenv("TMPDIR");
    std::string dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
#ifdef _WIN32
    if (const char* t = SDL_getenv("TEMP"))
        dir = t;
#endif
    path_ =
        dir + "/glowfield-audio-" + std::to_string(seed()) + "-" + std::to_string(seed()) + suffix;
}

TempFile::~TempFile()
{
    std::remove(path_.c_str());
}

DiskAudio::DiskAudio() : file_(".raw")
{
    SDL_setenv("SDL_DISKAUDIOFILE", file_.Path().c_str(), 1);
}

DiskAudio::~DiskAudio()
{
    g_audio.Shutdown();
}

namespace {

void Put(std::vector<unsigned char>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutTag(std::vector<unsigned char>& out, const char* tag)
{
    for (const char* c = tag; *c != '\0'; ++c)
        out.push_back(static_cast<unsigned char>(*c));
}

} // namespace

std::vector<unsigned char> WavBytes(const std::vector<Frame>& frames)
{
    const auto data = static_cast<std::uint32_t>(frames.size() * 4);
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    Put(out, 36 + data, 4);
    PutTag(out, "WAVEfmt ");
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 2, 2); // stereo
    Put(out, CAudio::kSampleRate, 4);
    Put(out, CAudio::kSampleRate * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, data, 4);
    for (const Frame& f : frames) {
        Put(out, static_cast<std::uint16_t>(f.left), 2);
        Put(out, static_cast<std::uint16_t>(f.right), 2);
    }
    return out;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::vector<unsigned char> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return out;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

bool WriteWav(const std::string& path, const std::vector<Frame>& frames)
{
    return WriteBytes(path, WavBytes(frames));
}

std::vector<Frame> DiskAudio::Finish()
{
    g_audio.Shutdown();
    std::vector<Frame> frames;
    std::FILE* f = std::fopen(file_.Path().c_str(), "rb");
    if (f == nullptr)
        return frames;
    unsigned char b[4];
    while (std::fread(b, 1, 4, f) == 4) {
        Frame fr;
        fr.left = static_cast<std::int16_t>(b[0] | b[1] << 8);
        fr.right = static_cast<std::int16_t>(b[2] | b[3] << 8);
        frames.push_back(fr);
    }
    std::fclose(f);
    return frames;
}

void Play(int ms)
{
    SDL_Delay(static_cast<Uint32>(ms));
}

std::size_t FirstSound(const std::vector<Frame>& frames, std::size_t from)
{
    std::size_t i = from;
    while (i < frames.size() && frames[i].left == 0 && frames[i].right == 0)
        ++i;
    return i;
}

std::vector<Frame> ToneFrames(const CTone& tone)
{
    const std::vector<std::int16_t> s = SynthesizeTone(tone, CAudio::kSampleRate);
    std::vector<Frame> frames(s.size() / 2);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = Frame{s[2 * i], s[2 * i + 1]};
    return frames;
}

} // namespace audiotest
