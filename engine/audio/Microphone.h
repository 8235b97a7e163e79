#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// Records from a microphone into a clip.
//
// The devices come from the setting "MicDevices" when it is set (a comma list of names, a blank
// entry a device without a name; blank for no microphone), and are then a scripted source: mono, its sound the setting "MicSource", read
// every frame so it may change while recording:
//   tone:HZ:AMPLITUDE  a sine of HZ (above 0) at AMPLITUDE (0 to 1)
//   silence            zeros (also when the setting is unset)
//   wav:FILE           the file's PCM (8, 16 or 32 bits, or 32-bit float), mixed to mono and
//                      resampled, from the moment it was chosen; silence after its end
// A value that cannot be used is logged once and records silence. The scripted position advances
// with game time: exactly round(seconds since Start x frequency) frames.
// Without the setting, the devices are the desktop's SDL capture devices; their sound arrives on
// SDL's thread and is taken into the clip each frame, keeping the device's channel count.
//
// A clip holds at most MaxClipFrames frames per channel, whatever is asked or the device reports. A
// recording that is not looping ends when the clip is full; a device that leaves the list while
// recording ends its recording. Engine shutdown ends every recording. Main thread only.
class Microphone {
public:
    static constexpr int MaxClipSeconds = 180;
    static constexpr int MaxClipFrequency = 44100;
    static constexpr std::int64_t MaxClipFrames = std::int64_t{MaxClipSeconds} * MaxClipFrequency;

    // Device names, in the platform's order.
    static std::vector<std::string> devices();

    // Starts recording on the device (empty: the first one) into a new silent clip of
    // `lengthSec` x `frequency` frames (capped), replacing a recording already running on it.
    // `loop`: on reaching the clip's end, recording goes on from its start. Nothing, with a
    // warning, for a device that is not there or cannot be opened. ArgumentException for a length
    // or frequency below 1.
    static std::shared_ptr<AudioClip> Start(const std::string& deviceName, bool loop, int lengthSec, int frequency);
    // Ends the device's recording; the clip keeps what was recorded.
    static void End(const std::string& deviceName);
    static bool IsRecording(const std::string& deviceName);
    // The frame of the clip the next sample goes to; 0 when the device is not recording.
    static int GetPosition(const std::string& deviceName);
};

}  // namespace Engine
