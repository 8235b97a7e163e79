#pragma once

// Scopes the texture helpers use so that whatever happens on the way, the caller's active render
// target comes back and every temporary target returns to the pool.

#include <memory>

#include "engine/render/RenderTexture.h"

namespace Tamsine::Detail {

// Restores the render target that was active when it was made.
class ActiveRenderTargetScope {
public:
    ActiveRenderTargetScope() : previous_(Engine::RenderTexture::active()) {}
    ~ActiveRenderTargetScope() { Engine::RenderTexture::SetActive(previous_); }
    ActiveRenderTargetScope(const ActiveRenderTargetScope&) = delete;
    ActiveRenderTargetScope& operator=(const ActiveRenderTargetScope&) = delete;

private:
    Engine::RenderTexture* previous_;
};

// A target from the temporary pool, given back when the scope ends. Taking one throws
// ArgumentException for a size the engine cannot make.
class PooledRenderTarget {
public:
    PooledRenderTarget(int width, int height, int depthBuffer = 0)
        : texture_(Engine::RenderTexture::GetTemporary(width, height, depthBuffer)) {}
    ~PooledRenderTarget() { Engine::RenderTexture::ReleaseTemporary(texture_); }
    PooledRenderTarget(const PooledRenderTarget&) = delete;
    PooledRenderTarget& operator=(const PooledRenderTarget&) = delete;

    Engine::RenderTexture& operator*() const { return *texture_; }
    Engine::RenderTexture* get() const { return texture_.get(); }

private:
    std::shared_ptr<Engine::RenderTexture> texture_;
};

}  // namespace Tamsine::Detail
