/*
 * Builds the protobuf messages that the second-avatar tests feed to the model and the start. Item
 * ids are either passed in or derived from the post id, so an expected picture can be written down
 * by hand. AddedAvatar and ProfileWith both carry avatars made by AvatarOf, so both sides of the
 * preview start with the same adjustments. The default post owner and the profile share one user
 * id, which has to match the test account.
 */
#pragma once

// Posts, avatars and added-avatar records the second-avatar tests build.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/master/IBannedGiphyMaster.h"
#include "proto/avatar.pb.h"
#include "proto/post.pb.h"
#include "proto/profile.pb.h"

namespace SecondTrialTesting {

// Bans nothing, so no picture in a test is turned away on account of this master.
class NoBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

enum class PictureKind { Solo, None, Unknown };

// A post of `owner` made at `createTime`; its one picture's address ends in the post id. `None`
// leaves the post without pictures, `Unknown` gives its picture no content this client knows.
inline pb::PostInfo PostOf(const std::string& id, std::int64_t createTime, PictureKind kind = PictureKind::Solo,
                           const std::string& owner = "test-user") {
    pb::PostInfo post;
    post.set_post_id(id);
    post.set_create_time(createTime);
    // Returns before the image count is set, so the list and the count agree at zero.
    if (kind == PictureKind::None) return post;
    auto* image = post.add_image_list();
    image->set_image_id(id + "-0");
    image->set_thumb_url("http://127.0.0.1:1/thumb/" + id);
    // An Unknown picture keeps its id and thumbnail and still counts as one image. Only the solo
    // content is left out.
    if (kind == PictureKind::Solo) {
        auto* solo = image->mutable_solo_v2();
        solo->mutable_profile()->set_mid(owner);
        auto* avatar = solo->add_avatar_list();
        avatar->set_avatar_id(1);
        // Derived from the post id: a post "mine" wears mine-hair and stands in mine-room.
        avatar->add_fashion_list()->set_id(id + "-hair");
        solo->add_room_list()->set_id(id + "-room");
    }
    post.set_post_image_count(1);
    return post;
}

// Makes its own copy, so the caller's post may be a temporary.
inline std::shared_ptr<const pb::PostInfo> Shared(const pb::PostInfo& post) {
    return std::make_shared<const pb::PostInfo>(post);
}

// Every item carries each adjustment the preview clears, and a turn it keeps.
inline pb::UserAvatarInfo AvatarOf(std::int64_t id, const std::vector<std::string>& items) {
    pb::UserAvatarInfo avatar;
    avatar.set_avatar_id(id);
    avatar.set_name("avatar " + std::to_string(id));
    for (const std::string& itemId : items) {
        pb::EquippedItem* item = avatar.add_fashion_list();
        item->set_id(itemId);
        item->set_category(pb::HAIR);
        item->set_offset(5);
        item->set_scale(120);
        item->set_is_eyebrow_on_hair(true);
        item->set_eye_distance(3);
        item->set_hair_brightness(4);
        item->set_rotate_y(45);
    }
    // Position values away from zero, so a preview that keeps or resets them can be told apart.
    pb::AvatarPosition* at = avatar.mutable_avatar_position();
    at->set_scale(150);
    at->set_coordinate_x(30);
    at->set_offset(2000);
    return avatar;
}

inline pb::UserProfile ProfileWith(const std::vector<pb::UserAvatarInfo>& avatars) {
    pb::UserProfile profile;
    profile.set_mid("test-user");
    profile.set_name("Test user");
    for (const auto& avatar : avatars) *profile.add_avatars() = avatar;
    return profile;
}

// The avatar id comes before its number; both are plain integers, so swapped arguments would
// compile. Room items carry only an id, without the adjustments that worn items get.
inline pb::AddAvatarInfo AddedAvatar(std::int64_t avatarId, std::int64_t number, const std::vector<std::string>& items,
                                     const std::vector<std::string>& roomItems) {
    pb::AddAvatarInfo info;
    info.set_add_avatar_number(number);
    *info.mutable_user_avatar() = AvatarOf(avatarId, items);
    for (const std::string& id : roomItems) info.add_room_list()->set_id(id);
    return info;
}

}  // namespace SecondTrialTesting
