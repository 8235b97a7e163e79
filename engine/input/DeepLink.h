#pragma once

#include <string>

#include "engine/rx/Observable.h"

namespace Engine {

// A link that opens the app while it runs (the platform's link activation). The window layer,
// `plumetta --open-link` and tests raise it; the engine never opens the link itself. Main thread
// only.
class DeepLink {
public:
    // Each activated link, published at once.
    static Rx::Observable<std::string> activatedObservable();
    static void Activate(const std::string& link);
};

}  // namespace Engine
