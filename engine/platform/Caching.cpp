#include "engine/platform/Caching.h"

#include <atomic>

namespace Engine::Platform {
namespace {

std::atomic<bool> cachingReady{true};

}  // namespace

bool Caching::ready() { return cachingReady.load(); }

void Caching::SetReady(bool ready) { cachingReady.store(ready); }

}  // namespace Engine::Platform
