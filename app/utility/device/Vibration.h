#pragma once

#include <cstdint>
#include <map>

namespace Tamsine {

enum class VibrationType { Tap = 0 };

// Short vibrations on taps and rewards, while the user's switch allows them.
class Vibration {
public:
    // The iPhone's system sound of each kind (not used on Android).
    static const std::map<VibrationType, int>& iOSParam();
    // Milliseconds of each kind.
    static const std::map<VibrationType, std::int64_t>& androidParam();

    // Vibration allowed; true until set (the app sets it from the stored preference).
    static bool IsPlay();
    static void SetIsPlay(bool value);

    // Vibrates for the kind's duration when the device can, IsPlay holds and the kind has one.
    static void Do(VibrationType type);
};

}  // namespace Tamsine
