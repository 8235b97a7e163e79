/*
 * Counts a request before waiting a frame and freeing pooled render textures, so one cancelled
 * during the wait is still counted.
 */
#include "engine/render/Assets.h"

#include "engine/render/RenderTexture.h"
#include "engine/tasks/Tasks.h"

namespace Engine {

namespace {
std::uint64_t unloadRequestsOfAssets = 0;
}

std::uint64_t Assets::UnloadRequestCount() { return unloadRequestsOfAssets; }

Task<void> Assets::UnloadUnusedAssetsAsync(CancellationToken token) {
    ++unloadRequestsOfAssets;
    co_await Tasks::NextFrame(token);
    RenderTexture::ReleaseUnusedTemporaries();
}

}  // namespace Engine
