#pragma once

// Records what the framework's mixer plays, through SDL2's disk audio driver
// (SDL_AUDIODRIVER=disk, set by the test's environment): the driver writes
// every mixed buffer, in the device's format (signed 16-bit stereo), to the
// file that SDL_DISKAUDIOFILE names, at the pace a real device would take
// them.

#include <glowfield/audio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

struct Frame {
    std::int16_t left;
    std::int16_t right;
    bool operator==(const Frame& o) const { return left == o.left && right == o.right; }
};

// A file path of its own in the temporary folder, removed at the end.
class TempFile {
public:
    explicit TempFile(const char* suffix);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class DiskAudio {
public:
    // Points SDL_DISKAUDIOFILE at a fresh file of its own; the device opens
    // with the first sound call.
    DiskAudio();
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // Closes the device (g_audio.Shutdown()), which ends the file, and
    // returns every frame that was played.
    std::vector<Frame> Finish();

private:
    TempFile file_;
};

// Waits while the device plays `ms` milliseconds more.
void Play(int ms);

// The index of the first frame that is not silent, or frames.size().
std::size_t FirstSound(const std::vector<Frame>& frames, std::size_t from = 0);

// The whole file's bytes; none when it cannot be read.
std::vector<unsigned char> ReadBytes(const std::string& path);
// Writes the bytes as the whole file; false when it cannot.
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A 16-bit stereo WAV file of the frames at CAudio::kSampleRate, as bytes
// and written to `path`.
std::vector<unsigned char> WavBytes(const std::vector<Frame>& frames);
bool WriteWav(const std::string& path, const std::vector<Frame>& frames);

// The tone's frames as the generator makes them.
std::vector<Frame> ToneFrames(const CTone& tone);

} // namespace audiotest
