#pragma once

// The row records of the like list. Header-only, so that the cells of the UI kit can name them
// without linking the like list library.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/fanclub_enum.pb.h"
#include "proto/social_enum.pb.h"

namespace Tamsine::UI::LikeList {

// One user who liked the post.
struct LikeListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    using MidAction = std::function<void(const std::string&)>;
    using Flag = std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>;

    LikeListItemData(std::uint64_t id, std::string mid, std::string thumbUrl, std::string userName,
                     std::string playerId, pb::FollowRelation::Enum followRelation,
                     Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum> fanStatus, bool fanOfSelf,
                     bool fanOfPostOwner, Engine::DateTime date, MidAction onSelect, MidAction onFollow,
                     Flag onFollowing, Flag onFollowed, bool isMine)
        : AsyncListItemData(id),
          Mid(std::move(mid)),
          ThumbUrl(std::move(thumbUrl)),
          UserName(std::move(userName)),
          PlayerId(std::move(playerId)),
          FollowRelation(followRelation),
          FanStatus(std::move(fanStatus)),
          FanOfSelf(fanOfSelf),
          FanOfPostOwner(fanOfPostOwner),
          Date(date),
          OnSelect(std::move(onSelect)),
          OnFollow(std::move(onFollow)),
          OnFollowing(std::move(onFollowing)),
          OnFollowed(std::move(onFollowed)),
          IsMine(isMine) {}

    const std::string Mid;
    const std::string ThumbUrl;
    const std::string UserName;
    // The public handle.
    const std::string PlayerId;
    // As the page said; the toggles below are what the row shows.
    const pb::FollowRelation::Enum FollowRelation;
    const Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum> FanStatus;
    const bool FanOfSelf;
    const bool FanOfPostOwner;
    // When the like was made, UTC.
    const Engine::DateTime Date;
    const MidAction OnSelect;
    const MidAction OnFollow;
    // The signed-in user follows the liker; the liker follows the signed-in user. Either may be absent.
    const Flag OnFollowing;
    const Flag OnFollowed;
    // The row is the signed-in user.
    const bool IsMine;
};

}  // namespace Tamsine::UI::LikeList

namespace Tamsine::UI {

// The row at the end while the next page of likers loads.
struct LikeLoadingItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    explicit LikeLoadingItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

}  // namespace Tamsine::UI
