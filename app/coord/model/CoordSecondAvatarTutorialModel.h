#pragma once

#include <cstdint>
#include <utility>

#include "app/avatar/ThumbnailCreator.h"

namespace Tamsine::Coord {

// The outfit scene's argument for the second-avatar introduction: the room to start from (that
// of the user's previous post) and the number of the avatar just obtained.
class CoordSecondAvatarTutorialModel {
public:
    CoordSecondAvatarTutorialModel(ThumbnailCreator::CreateRoomParameter initRoomParameter,
                                   std::int64_t newGetAvatarNumber)
        : initRoomParameter_(std::move(initRoomParameter)), newGetAvatarNumber_(newGetAvatarNumber) {}

    const ThumbnailCreator::CreateRoomParameter& InitRoomParameter() const { return initRoomParameter_; }
    std::int64_t NewGetAvatarNumber() const { return newGetAvatarNumber_; }

private:
    ThumbnailCreator::CreateRoomParameter initRoomParameter_;
    std::int64_t newGetAvatarNumber_;
};

}  // namespace Tamsine::Coord
