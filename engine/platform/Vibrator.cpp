#include "engine/platform/Vibrator.h"

#include "engine/core/Settings.h"

namespace Engine::Platform {

Vibrator& Vibrator::Instance() {
    static Vibrator instance;
    return instance;
}

bool Vibrator::HasVibrator() const {
    if (hasVibrator_) return *hasVibrator_;
    return Settings::GetBool("CanVibrate").value_or(true);
}

void Vibrator::Vibrate(std::int64_t milliseconds) { durations_.push_back(milliseconds); }

void Vibrator::Reset() {
    hasVibrator_.reset();
    durations_.clear();
}

}  // namespace Engine::Platform
