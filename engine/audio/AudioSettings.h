#pragma once

#include "engine/core/EnumInfo.h"

namespace Engine {

// How the output's speakers are laid out.
enum class AudioSpeakerMode { Mono = 1, Stereo = 2, Quad = 3, Surround = 4, Mode5point1 = 5, Mode7point1 = 6, Prologic = 7 };
ENGINE_ENUM(AudioSpeakerMode, Mono, Stereo, Quad, Surround, Mode5point1, Mode7point1, Prologic)

// The audio clock and the output's format.
class AudioSettings {
public:
    // Seconds of sound the mixer has rendered since the engine started (or last shut down): it moves
    // only when a frame renders, by exactly the frames rendered.
    static double dspTime();
    // Frames per second of the mix (the output is stereo).
    static int outputSampleRate();
    // The output's speakers (the mix is stereo).
    static AudioSpeakerMode speakerMode();
};

}  // namespace Engine
