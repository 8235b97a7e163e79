#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/AvatarInfo.h"
#include "app/avatar/ThumbnailCreator.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine::ClientUser {
class IReadOnlyAvatarData;
class IReadOnlyClientUserAvatarModel;
}  // namespace Tamsine::ClientUser

namespace Tamsine {

// Renders the pictures of avatars on the phone and hands out their records; keeps the records of
// the signed-in user's own avatars while it lives. One per scene, disposed with it. Main thread.
//
// The records of LoadAvatarInfos belong to the caller; those of LoadMyAvatarInfos to the service,
// which disposes them (and the records a later own-avatar load replaced) when it is disposed.
// A load the service's disposal overtakes disposes what it made and ends cancelled.
class AvatarInfoService {
public:
    using Records = std::vector<std::shared_ptr<AvatarInfo>>;
    using AvatarList = std::vector<std::shared_ptr<const ClientUser::IReadOnlyAvatarData>>;
    // The side of the shared empty picture (the whole-avatar picture's).
    static constexpr int EmptyTextureSize = 1024;

    // Draws one picture of an avatar with the avatar's own creator; null when cancelled.
    using RenderPicture = std::function<Engine::Task<ThumbnailCreator::TexturePtr>(
        ThumbnailCreator& creator, const ThumbnailCreator::CreateParameter& parameter,
        ThumbnailCreator::ThumbnailType thumbType, Engine::CancellationToken token)>;

    // The avatar model is borrowed and must outlive the service's loads. Without `renderPicture`
    // the creator renders a PNG with a transparent background and decodes it again.
    AvatarInfoService(std::string id, const ClientUser::IReadOnlyClientUserAvatarModel& userAvatarModel,
                      RenderPicture renderPicture = {});
    ~AvatarInfoService();
    AvatarInfoService(const AvatarInfoService&) = delete;
    AvatarInfoService& operator=(const AvatarInfoService&) = delete;

    const std::string& Id() const;

    // The cached records of the model's avatars, in the model's order; loaded the first time.
    Engine::Task<Records> LoadMyAvatarInfos(Engine::CancellationToken cancellation = {});
    // One record per avatar, in order, rendered at once side by side. One failing avatar fails the
    // whole load, after the records already made are disposed.
    Engine::Task<Records> LoadAvatarInfos(AvatarList avatars, Engine::CancellationToken cancellation = {});
    Engine::Task<Records> LoadAvatarInfos(std::vector<AvatarInfoLoadParam> customAvatarInfos,
                                          Engine::CancellationToken cancellation = {});

    // Cancels the loads, disposes the cached records and gives back the service's share of the
    // empty picture. A second call does nothing.
    void Dispose();

    // For diagnostics and tests: the shared empty picture while someone holds it.
    std::shared_ptr<Engine::Texture2D> EmptyTexture() const;
    // The cache, empty until the first own-avatar load ends.
    const Records& MyAvatarInfosCache() const;

    // Shared with the loads in flight, which may end after the service is gone.
    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace Tamsine
