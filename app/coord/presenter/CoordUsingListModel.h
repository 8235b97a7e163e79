#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/ThumbnailCreator.h"
#include "app/ui/popup/CoordUsingListAvatarData.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine::Master {
class IBannedGiphyMaster;
}

namespace Tamsine::Post {
class PostThumbInfo;
}

namespace Tamsine::CoordUsingList {

// What the items-used list shows: the avatars of the picture and of the post a mix was made from,
// the room items and the decorations. It owns the avatar records of its current fill; a new fill
// or Dispose disposes them.
class CoordUsingListModel {
public:
    using AvatarData = std::shared_ptr<CoordUsingListAvatarData>;
    // One avatar from the outfit editor.
    struct AvatarParameter {
        std::int64_t avatarId = 0;
        std::string name;
        ThumbnailCreator::CreateParameter parameter;
    };
    // Stored GIF links or ids to current addresses (GiphyUtility::GetGiphyUrls unless a test
    // gives another source).
    using GiphyUrlResolver =
        std::function<Engine::Task<std::vector<std::string>>(std::vector<std::string>, Engine::CancellationToken)>;

    // The banned-GIF master is borrowed; null bans nothing.
    explicit CoordUsingListModel(const Master::IBannedGiphyMaster* bannedGiphyMaster = nullptr,
                                 GiphyUrlResolver resolver = {});
    ~CoordUsingListModel();
    CoordUsingListModel(const CoordUsingListModel&) = delete;
    CoordUsingListModel& operator=(const CoordUsingListModel&) = delete;

    // From a published picture: GIF stickers resolved to current addresses, banned ones dropped.
    // The picture is read before the call returns.
    Engine::Task<void> SetInfoAsync(const Post::PostThumbInfo& thumbInfo, bool isShopPost,
                                    Engine::CancellationToken token = {});
    // From the outfit editor.
    void SetInfo(std::vector<AvatarParameter> ownerAvatarParameters, std::vector<AvatarParameter> originAvatarParameters,
                 std::vector<std::string> room, std::vector<std::string> deco);

    const std::vector<AvatarData>& OwnerAvatarDatas() const { return ownerAvatarDatas; }
    const std::vector<AvatarData>& OriginAvatarDatas() const { return originAvatarDatas; }
    const std::vector<std::string>& Room() const { return room; }
    // GIF sticker addresses, then balloon item ids.
    const std::vector<std::string>& Deco() const { return deco; }
    bool UseBannedDeco() const { return useBannedDeco; }
    bool IsShopPost() const { return isShopPost; }

    void Dispose();

private:
    void DisposeAvatars();

    const Master::IBannedGiphyMaster* bannedGiphyMaster = nullptr;
    GiphyUrlResolver resolver;
    Engine::CancellationTokenSource cancellation;
    // Each fill gets its own generation: a fill overtaken while it waits for the GIF service
    // leaves the newer one alone.
    std::uint64_t fillGeneration = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::vector<AvatarData> ownerAvatarDatas;
    std::vector<AvatarData> originAvatarDatas;
    std::vector<std::string> room;
    std::vector<std::string> deco;
    bool useBannedDeco = false;
    bool isShopPost = false;
    bool disposed = false;
};

}  // namespace Tamsine::CoordUsingList
