#pragma once

#include <functional>
#include <span>
#include <vector>

namespace Engine {

// Where the mix goes. Each frame, in the Render phase, the mixer renders the sources that play
// into interleaved stereo floats at SampleRate and hands them on:
//  - to the SDL audio device, while one is open: as much as keeps about 0.1 s queued ahead;
//  - otherwise to the null sink: exactly the frame's unscaled delta (to the nearest frame, without
//    drift), so under the test clock the audio clock is deterministic. The null sink keeps what it
//    was given, up to the latest NullSinkKeptSeconds, until a test takes it.
// Engine shutdown closes the device, empties the null sink and sets the audio clock back to 0.
// Main thread only.
class AudioOutput {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;
    static constexpr double NullSinkKeptSeconds = 60;

    // Opens the system's default output device through SDL. False, with a warning, when there is
    // none; the mix then keeps going to the null sink.
    static bool Open();
    static void Close();
    static bool isDeviceOpen();

    // Everything the null sink received since the last call (stereo, interleaved).
    static std::vector<float> TakeNullSinkSamples();

    // Sees each block of the mix as it goes out, to the device or the null sink: interleaved
    // samples and their channel count, on the thread that renders the mix.
    using OutputTap = std::function<void(std::span<const float> samples, int channels)>;
    // Safe from any thread. AddOutputTap returns the id RemoveOutputTap takes; once RemoveOutputTap
    // has returned the tap is not called again (a tap may remove itself, or others, while called).
    // Added on the main thread, it starts the mix when nothing else had.
    static int AddOutputTap(OutputTap tap);
    static void RemoveOutputTap(int id);
};

}  // namespace Engine
