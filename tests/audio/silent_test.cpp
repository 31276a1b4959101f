// Without an audio device (the test names a driver SDL2 does not have) the
// game runs on: one line on standard error, once, and every call a no-op
// that says so.

#include <glowfield/audio.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Silent, EveryCallReportsThatItDidNothing)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(g_audio.Available());
    CSound sound;
    const unsigned char wav[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(g_audio.LoadSound("anything.wav", sound), AudioResult::kSilent);
    EXPECT_EQ(g_audio.LoadSound(wav, sizeof wav, sound), AudioResult::kSilent);
    EXPECT_EQ(g_audio.MakeTone(CTone(), sound), AudioResult::kSilent);
    EXPECT_EQ(sound.id, 0);
    EXPECT_EQ(g_audio.FreeSound(sound), AudioResult::kSilent);
    AudioResult r = AudioResult::kOk;
    const CVoice voice = g_audio.Play(sound, 1.0f, 0.0f, 0, &r);
    EXPECT_EQ(r, AudioResult::kSilent);
    EXPECT_FALSE(g_audio.IsPlaying(voice));
    EXPECT_EQ(g_audio.Beep(CTone()), AudioResult::kSilent);
    EXPECT_EQ(g_audio.Stop(voice), AudioResult::kSilent);
    EXPECT_EQ(g_audio.SetVoiceVolume(voice, 1.0f), AudioResult::kSilent);
    EXPECT_EQ(g_audio.StopAll(), AudioResult::kSilent);
    EXPECT_EQ(g_audio.PlayMusic("anything.ogg"), AudioResult::kSilent);
    EXPECT_EQ(g_audio.StopMusic(100), AudioResult::kSilent);
    EXPECT_FALSE(g_audio.MusicPlaying());
    EXPECT_EQ(g_audio.SetMusicVolume(0.5f), AudioResult::kSilent);
    EXPECT_EQ(g_audio.SetMasterVolume(0.5f), AudioResult::kSilent);
    // Tried again after a shutdown, still without a device: no second line.
    g_audio.Shutdown();
    EXPECT_EQ(g_audio.Beep(CTone()), AudioResult::kSilent);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Glowfield: no audio device ("), 0u) << err;
    EXPECT_NE(err.find("); running without sound\n"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than one line: " << err;
    EXPECT_STREQ(AudioResultText(AudioResult::kSilent), "no audio device");
}

} // namespace
