#include "engine/render/Assets.h"

#include "engine/render/RenderTexture.h"
#include "engine/tasks/Tasks.h"

namespace Engine {

Task<void> Assets::UnloadUnusedAssetsAsync(CancellationToken token) {
    co_await Tasks::NextFrame(token);
    RenderTexture::ReleaseUnusedTemporaries();
}

}  // namespace Engine
