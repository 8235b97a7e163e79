#pragma once

#include <vector>

#include "app/avatar/ThumbnailCreator.h"
#include "app/post/PostAtelier.h"

namespace Tamsine {

// The post picture rig's forms of the thumbnail parameters: a body without item ids stays hidden.
std::vector<Post::PostAtelier::AvatarParameter> ToRigAvatars(
    const std::vector<ThumbnailCreator::CreateParameter>& parameters);
Post::PostAtelier::RoomParameter ToRigRoom(const ThumbnailCreator::CreateRoomParameter& room);

}  // namespace Tamsine
