#pragma once

namespace Engine {

// The audio clock and the output's format.
class AudioSettings {
public:
    // Seconds of sound the mixer has rendered since the engine started (or last shut down): it moves
    // only when a frame renders, by exactly the frames rendered.
    static double dspTime();
    // Frames per second of the mix (the output is stereo).
    static int outputSampleRate();
};

}  // namespace Engine
