#pragma once

// A frame-rate readout that holds still long enough to be read: the mean of
// the latest frame times, fed once a frame with g_input.LastFrameMs().
//
//   CFrameMeter meter;
//   ...each frame, after WaitForNextFrame():
//   meter.Add(g_input.LastFrameMs());
//   std::snprintf(text, sizeof text, "%.0f fps", double{meter.FramesPerSecond()});
class CFrameMeter {
public:
    // How many of the latest frames the mean covers.
    static constexpr int kFrames = 32;

    // One frame's length in milliseconds. Zero or less (LastFrameMs() before
    // the second frame) is no frame and left out.
    void Add(float ms)
    {
        if (!(ms > 0))
            return;
        times_[next_] = ms;
        next_ = (next_ + 1) % kFrames;
        count_ = count_ < kFrames ? count_ + 1 : kFrames;
    }

    // The mean of the latest kFrames frames added (of all of them while
    // there are fewer); 0 before the first.
    float MeanMs() const
    {
        if (count_ == 0)
            return 0;
        float sum = 0;
        for (int i = 0; i < count_; ++i)
            sum += times_[i];
        return sum / static_cast<float>(count_);
    }

    // 1000 / MeanMs(): frames a second at that pace; 0 before the first.
    float FramesPerSecond() const
    {
        const float mean = MeanMs();
        return mean > 0 ? 1000 / mean : 0;
    }

private:
    float times_[kFrames] = {};
    int next_ = 0;  // where the next frame goes
    int count_ = 0; // frames held, at most kFrames
};
