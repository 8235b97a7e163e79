#include "app/post/Define.h"

#include "engine/render/RenderTexture.h"

namespace Tamsine::Post {

std::shared_ptr<Engine::RenderTexture> Define::CreatePostRenderTexture() {
    return Engine::RenderTexture::GetTemporary(PostWidth, PostHeight, PostDepthBuffer);
}

}  // namespace Tamsine::Post
