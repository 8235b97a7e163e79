/*
 * Vibrates for the duration listed for a kind, provided the device has a vibrator and the
 * process-wide switch is on.
 */
#include "app/utility/device/Vibration.h"

#include "app/utility/device/AndroidUtil.h"
#include "engine/platform/Vibrator.h"

namespace Tamsine {

namespace {

// A local static is initialised on first use, so the switch can be used even during static
// initialisation elsewhere.
bool& VibrationAllowed() {
    static bool allowed = true;
    return allowed;
}

}  // namespace

const std::map<VibrationType, int>& Vibration::iOSParam() {
    static const std::map<VibrationType, int> params{{VibrationType::Tap, 1519}};
    return params;
}

const std::map<VibrationType, std::int64_t>& Vibration::androidParam() {
    static const std::map<VibrationType, std::int64_t> params{{VibrationType::Tap, 16}};
    return params;
}

bool Vibration::IsPlay() { return VibrationAllowed(); }

void Vibration::SetIsPlay(bool value) { VibrationAllowed() = value; }

void Vibration::Do(VibrationType type) {
    if (!Engine::Platform::Vibrator::Instance().HasVibrator() || !IsPlay()) return;
    const auto found = androidParam().find(type);
    // A kind without an entry is silently skipped; Tap runs for 16 ms.
    if (found != androidParam().end()) AndroidUtil::Vibrate(found->second);
}

}  // namespace Tamsine
