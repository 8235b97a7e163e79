#pragma once

namespace Engine::Platform {

// The platform's package cache system, which is ready some time after start-up on a phone. Here it
// is ready at once, unless a test holds it not ready. Any thread.
class Caching {
public:
    static bool ready();
    // Test hook: false holds the cache system not ready until set true again.
    static void SetReady(bool ready);
};

}  // namespace Engine::Platform
