#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/post/PostAtelier.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"

namespace Tamsine {
class ThumbData;
}

namespace Tamsine::Post {

// One picture of a post with what it takes to render it again on the device.
class PostThumbInfo {
public:
    std::string thumbId;
    // The picture's own rendering cancellation; may be absent.
    std::shared_ptr<Engine::CancellationTokenSource> tokenSource;
    // The static thumbnail, set by the thumbnail texture factory.
    Engine::Rx::ReactiveProperty<std::shared_ptr<ThumbData>> thumbTex;
    // Decorations in wire order.
    std::vector<Coord::ClientEquippedItem> decoItems;

    // The picture's avatars, then those of its origin post.
    std::vector<PostAtelier::AvatarParameter> avatarParams;
    std::vector<PostAtelier::AvatarParameter> originAvatarParams;
    // Room item ids in order.
    std::vector<std::string> roomItems;
    Coord::PostBlurOptionData blurOptionData;
    Coord::PostFilterOptionData filterOptionData;

    // One parameter per avatar of the picture, then one per avatar of its origin post.
    std::vector<PostAtelier::AvatarParameter> GetAvatarParams() const;
    // The room items, blur and filter; no hidden layers.
    PostAtelier::RoomParameter GetRoomParam() const;
};

}  // namespace Tamsine::Post
