#pragma once

#include "proto/post_enum.pb.h"

namespace Tamsine::ClientUser {
class IReadOnlyClientUserModel;
}

namespace Tamsine::Post {

class PublishOptionExtension {
public:
    // Whether the signed-in user may mix or mash up a post published with `option` by
    // `ownerInfo`; any option number is accepted. Without owner data only ALL allows it.
    static bool CanRelation(pb::MixMashUpPublishOption::Enum option,
                            const ClientUser::IReadOnlyClientUserModel* ownerInfo);
};

}  // namespace Tamsine::Post
