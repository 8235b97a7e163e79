#pragma once

namespace Tamsine {

// The local notifications the app schedules on the phone.
class LocalPushService {
public:
    // Cancels every scheduled local notification.
    void ClearAll();
};

}  // namespace Tamsine
