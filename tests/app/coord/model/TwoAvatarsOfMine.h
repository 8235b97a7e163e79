#pragma once

#include <cstdint>
#include <utility>

#include "app/user/AvatarData.h"

namespace CoordModelTesting {

// The user's avatars 41 "Rin" and 42 "Mio", with no stored outfits.
inline Tamsine::ClientUser::ClientUserAvatarModel TwoAvatarsOfMine() {
    google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> infos;
    for (auto [id, name] : {std::pair<std::int64_t, const char*>{41, "Rin"}, {42, "Mio"}}) {
        pb::UserAvatarInfo* info = infos.Add();
        info->set_avatar_id(id);
        info->set_name(name);
    }
    return Tamsine::ClientUser::ClientUserAvatarModel(infos, {});
}

}  // namespace CoordModelTesting
