#pragma once

#include <cstdint>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {

// Asset memory held by the engine itself.
class Assets {
public:
    // Releases what the engine holds that nobody uses: on the next frame (after this frame's
    // deferred destroys have freed the pixels of textures destroyed in it), every released
    // temporary render texture in the pool is freed whatever its age; then the task completes.
    // Textures the app still owns are untouched: an app cache drops a texture by destroying it.
    static Task<void> UnloadUnusedAssetsAsync(CancellationToken token = {});
    // How many releases were asked for since start-up, so callers can tell that one was.
    static std::uint64_t UnloadRequestCount();
};

}  // namespace Engine
