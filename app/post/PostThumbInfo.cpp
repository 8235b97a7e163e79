#include "app/post/PostThumbInfo.h"

namespace Tamsine::Post {

std::vector<PostAtelier::AvatarParameter> PostThumbInfo::GetAvatarParams() const {
    std::vector<PostAtelier::AvatarParameter> params = avatarParams;
    params.insert(params.end(), originAvatarParams.begin(), originAvatarParams.end());
    return params;
}

PostAtelier::RoomParameter PostThumbInfo::GetRoomParam() const {
    return {roomItems, blurOptionData, filterOptionData, {}};
}

}  // namespace Tamsine::Post
