#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/avatar/ThumbnailCreator.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine::Coord {

// Head icons of avatars for the item lists (256 x 256 JPEG on white), handed out as observable
// textures that fill in when the render is done: one target icon (the user's other avatar) and
// a cache of icons per avatar id, re-rendered only when the avatar's items or face change. The
// factory owns every texture it hands out and destroys one when it replaces or drops it. Renders
// may outlive the factory; what they bring back then is destroyed. Main thread.
class CoordAvatarThumbFactory {
public:
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    using TextureProperty = Engine::Rx::ReadOnlyReactiveProperty<TexturePtr>;

    CoordAvatarThumbFactory();
    ~CoordAvatarThumbFactory();
    CoordAvatarThumbFactory(const CoordAvatarThumbFactory&) = delete;
    CoordAvatarThumbFactory& operator=(const CoordAvatarThumbFactory&) = delete;

    // The same observable for the factory's whole life.
    TextureProperty TargetTextureRp() const;
    // Renders the target icon of `avatarId`; nothing when that avatar is the target already. A
    // new avatar cancels the render under way and empties the icon until its own is done.
    Engine::Task<void> CreateTargetTextureAsync(std::int64_t avatarId,
                                                std::vector<ThumbnailCreator::CreateParameter> parameters,
                                                Engine::CancellationToken cancellationToken = {});
    // The cached icon of the avatar for these items and face (the placement takes no part).
    TextureProperty GetAvatarTexture(std::int64_t avatarId, const ThumbnailCreator::CreateParameter& parameter);
    void ClearCachedTexture();
    void Dispose();

private:
    struct State;
    static Engine::Task<TexturePtr> RenderHeadAsync(std::vector<ThumbnailCreator::CreateParameter> parameters,
                                                    Engine::CancellationToken token);
    static Engine::Task<void> RenderTargetAsync(std::shared_ptr<State> state,
                                                std::vector<ThumbnailCreator::CreateParameter> parameters,
                                                std::shared_ptr<Engine::CancellationTokenSource> source);
    static Engine::Task<void> RenderCachedAsync(std::shared_ptr<State> state,
                                                Engine::Rx::ReactiveProperty<TexturePtr> property,
                                                ThumbnailCreator::CreateParameter parameter,
                                                Engine::CancellationToken token);

    std::shared_ptr<State> state_;
};

}  // namespace Tamsine::Coord
