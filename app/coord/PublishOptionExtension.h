#pragma once

#include <string_view>

#include "app/coord/PublishOption.h"
#include "proto/post_enum.pb.h"

namespace Tamsine::Coord {

// Labels of who may mix or mash up a post, and the wire form of the user's choice.
struct PublishOptionExtension {
    // ArgumentOutOfRangeException ("option") for a value outside All..Disable, as a stored
    // setting may hold.
    static std::string_view ToName(PublishOption option, bool withFan);
    // Any value the wire does not name reads as everybody.
    static std::string_view ToName(pb::MixMashUpPublishOption::Enum option);
    // ArgumentOutOfRangeException ("option") as ToName.
    static pb::MixMashUpPublishOption::Enum ToProto(PublishOption option, bool withFan);
};

}  // namespace Tamsine::Coord
