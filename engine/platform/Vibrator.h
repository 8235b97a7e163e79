#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine::Platform {

// The phone's vibrator. Whether the device can vibrate is the setting "CanVibrate" (default true)
// until a test sets it; every duration asked for is noted, whether or not the device can vibrate.
// Main thread.
class Vibrator {
public:
    static Vibrator& Instance();

    bool HasVibrator() const;
    void SetHasVibrator(bool value) { hasVibrator_ = value; }

    // Vibrates for that many milliseconds (nothing when the device cannot).
    void Vibrate(std::int64_t milliseconds);

    // The durations asked for, in order.
    const std::vector<std::int64_t>& Durations() const { return durations_; }
    // Back to the settings, with an empty journal.
    void Reset();

private:
    std::optional<bool> hasVibrator_;
    std::vector<std::int64_t> durations_;
};

}  // namespace Engine::Platform
