#pragma once

// The row records of the profile list. Header-only, so that the profile model can make rows
// without linking the cells.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/user/ProfileBasicModel.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/fanclub_enum.pb.h"
#include "proto/profile_enum.pb.h"

namespace Tamsine::Post {
class PostInfo;
}

namespace Tamsine::UI::Profile {

// The header card: picture, name, id, login state, the three counts and the self-introduction.
// The observables are the shown profile's own, so the card follows edits and follows.
struct ProfileContentListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit ProfileContentListItemData(std::uint64_t id) : AsyncListItemData(id) {}

    bool isSelfProfile = false;
    pb::LoginStatus::Enum loginStatus = pb::LoginStatus::OLINE;
    Engine::Rx::ReadOnlyReactiveProperty<ClientUser::ProfileThumb> thumbRp;
    Engine::Rx::ReadOnlyReactiveProperty<std::string> userName;
    // The shown user is in the signed-in user's fan club.
    bool fanOfMySelf = false;
    Engine::Rx::ReadOnlyReactiveProperty<std::string> playerId;
    Engine::Rx::ReadOnlyReactiveProperty<std::string> comment;
    // As the server counts it.
    std::int32_t postCount = 0;
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> followerCount;
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> followingCount;
};

// The first link and how many there are.
struct ProfileLinkListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit ProfileLinkListItemData(std::uint64_t id) : AsyncListItemData(id) {}

    // Empty without links.
    Engine::Rx::ReadOnlyReactiveProperty<std::string> firstLink;
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> linkCount;
};

// The own profile's edit buttons.
struct ProfileEditListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit ProfileEditListItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

// Another user's follow, message and present buttons.
struct ProfileOtherUserButtonListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit ProfileOtherUserButtonListItemData(std::uint64_t id) : AsyncListItemData(id) {}

    // The signed-in user follows the shown user.
    Engine::Rx::ReadOnlyReactiveProperty<bool> following;
    // The shown user follows the signed-in user.
    Engine::Rx::ReadOnlyReactiveProperty<bool> followed;
};

// The fan-club row under another user's buttons, there while the signed-in user follows them.
struct ProfileFanListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit ProfileFanListItemData(std::uint64_t id) : AsyncListItemData(id) {}

    // The signed-in user's status in the shown user's fan club.
    Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum> FanStatus;
};

// The post tabs with their filter toggles; the cell keeps the chosen tab and filter itself.
struct ProfilePostTabListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit ProfilePostTabListItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

// One row of up to three posts, in the order the server sent them. Only the last row of the list
// holds fewer than three, and no row is ever empty.
struct ProfilePostGroupListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    static constexpr int MaxGroupCount = 3;

    struct Post {
        std::shared_ptr<::Tamsine::Post::PostInfo> postInfo;
    };

    explicit ProfilePostGroupListItemData(std::uint64_t id) : AsyncListItemData(id) {}

    // Filled by the model; a row whose count grows is announced by id so the cell binds again.
    std::vector<Post> postInfos;
};

// The filter has no posts.
struct ProfilePostNoneListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit ProfilePostNoneListItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

// Last while a next page loads.
struct ProfileLoadingListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit ProfileLoadingListItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

// The initial-loading kind; one of the post-area rows.
struct ProfilePostInitLoadingListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit ProfilePostInitLoadingListItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

}  // namespace Tamsine::UI::Profile
