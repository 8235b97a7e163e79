#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostThumbAvatarInfo.h"
#include "engine/core/Color.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "proto/post.pb.h"

namespace Engine {
class RenderTexture;
}

namespace Tamsine {
class ThumbData;
}

namespace Tamsine::Master {
class IBannedGiphyMaster;
}

namespace Tamsine::Post {

// One picture of a post with what it takes to render it again on the device.
class PostThumbInfo {
public:
    // The most decorations a picture keeps; the rig shows no more.
    static constexpr std::size_t MaxDecoItems = 64;

    PostThumbInfo() = default;
    // ArgumentException "Invalid PostImage.ContentCase" when the picture has none of the five
    // contents. Banned GIF stickers are left out of the decorations.
    PostThumbInfo(const pb::PostImage& postImage, const Master::IBannedGiphyMaster& bannedGiphyMaster);

    std::string thumbId;
    std::string thumbUrl;
    // A banned GIF sticker was left out.
    bool useBannedDeco = false;
    // The poster's avatars, then those taken from the origin post, each in wire order.
    std::vector<PostThumbAvatarInfo> postThumbAvatarInfos;
    std::vector<PostThumbAvatarInfo> originPostThumbAvatarInfos;
    std::vector<Coord::ClientEquippedItem> roomItems;
    Coord::PostBlurOptionData blurOptionData;
    Coord::PostFilterOptionData filterOptionData;
    // Decorations in wire order.
    std::vector<Coord::ClientEquippedItem> decoItems;
    // The live rendering while the picture is on the viewer's rig.
    Engine::Rx::ReactiveProperty<std::shared_ptr<Engine::RenderTexture>> avatarTex;
    // The static thumbnail, set by the thumbnail texture factory.
    Engine::Rx::ReactiveProperty<std::shared_ptr<ThumbData>> thumbTex;
    bool IsRentalPost = false;
    // The picture's own rendering cancellation; may be absent.
    std::shared_ptr<Engine::CancellationTokenSource> tokenSource;

    // The poster's avatars first, then the origin post's.
    std::vector<const PostThumbAvatarInfo*> GetAvatarParams() const;
    // The room items, blur and filter; no hidden layers.
    PostAtelier::RoomParameter GetRoomParam() const;

    // The thumbnail's average colour along its row 0 (the bottom row as displayed) and along its
    // last row; mid grey while there is no readable thumbnail. Each call makes a new property.
    Engine::Rx::ReadOnlyReactiveProperty<Engine::Color> HeaderColor() const;
    Engine::Rx::ReadOnlyReactiveProperty<Engine::Color> FooterColor() const;
};

}  // namespace Tamsine::Post
