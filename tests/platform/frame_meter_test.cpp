// The frame meter's mean: what it covers, what it leaves out.

#include <glowfield/frame_meter.h>

#include <gtest/gtest.h>

namespace {

TEST(FrameMeter, ReadsZeroBeforeAnyFrame)
{
    const CFrameMeter meter;
    EXPECT_EQ(meter.MeanMs(), 0.0f);
    EXPECT_EQ(meter.FramesPerSecond(), 0.0f);
}

TEST(FrameMeter, LeavesOutFramesWithoutALength)
{
    CFrameMeter meter;
    meter.Add(0.0f); // LastFrameMs() before the second frame
    meter.Add(-1.0f);
    EXPECT_EQ(meter.MeanMs(), 0.0f);
    meter.Add(20.0f);
    meter.Add(0.0f);
    EXPECT_EQ(meter.MeanMs(), 20.0f);
    EXPECT_EQ(meter.FramesPerSecond(), 50.0f);
}

// A program that draws little runs unpaced at thousands of frames a second.
TEST(FrameMeter, ReadsFramesShorterThanAMillisecond)
{
    CFrameMeter meter;
    meter.Add(0.5f);
    EXPECT_EQ(meter.MeanMs(), 0.5f);
    EXPECT_EQ(meter.FramesPerSecond(), 2000.0f);
}

TEST(FrameMeter, AveragesTheFramesSoFarWhileThereAreFewerThanItHolds)
{
    CFrameMeter meter;
    meter.Add(10.0f);
    meter.Add(20.0f);
    meter.Add(60.0f);
    EXPECT_EQ(meter.MeanMs(), 30.0f);
}

TEST(FrameMeter, CoversOnlyTheLatestFrames)
{
    CFrameMeter meter;
    // A slow start, then steady frames: once kFrames of them are in, the
    // slow ones no longer count.
    for (int i = 0; i < 10; ++i)
        meter.Add(100.0f);
    for (int i = 0; i < CFrameMeter::kFrames - 1; ++i)
        meter.Add(4.0f);
    EXPECT_GT(meter.MeanMs(), 4.0f);
    meter.Add(4.0f);
    EXPECT_EQ(meter.MeanMs(), 4.0f);
    EXPECT_EQ(meter.FramesPerSecond(), 250.0f);
    // And on around the ring again.
    for (int i = 0; i < 3 * CFrameMeter::kFrames + 5; ++i)
        meter.Add(i % 2 == 0 ? 2.0f : 6.0f);
    EXPECT_EQ(meter.MeanMs(), 4.0f);
}

} // namespace
