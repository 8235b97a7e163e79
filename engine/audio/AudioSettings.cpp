/*
 * Derives the audio clock from the count of rendered frames, so 22050 frames at 44100 read as 0.5
 * seconds.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioMixing.h"
#include "engine/audio/AudioOutput.h"

namespace Engine {

double AudioSettings::dspTime() {
    // Asking for the time also starts the rendering that moves it.
    Detail::AudioDriver::EnsureRunning();
    return static_cast<double>(Detail::AudioDriver::renderedFrames()) / AudioOutput::SampleRate;
}

int AudioSettings::outputSampleRate() { return AudioOutput::SampleRate; }

AudioSpeakerMode AudioSettings::speakerMode() { return AudioSpeakerMode::Stereo; }

}  // namespace Engine
