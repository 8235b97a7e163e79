#pragma once

#include "app/post/PostInfo.h"
#include "app/post/UiEvent.h"
#include "engine/rx/Observable.h"
#include "proto/fanclub_enum.pb.h"

namespace Tamsine::UI {

// The post cell's side menu (like, mix, mash-up, comment, favourite, option), as the cell calls it.
class IPostSideMenuItem {
public:
    virtual ~IPostSideMenuItem() = default;
    virtual Engine::Rx::Observable<Post::UiEvent> UiEventObservable() const = 0;
    virtual void Setup(const Post::PostInfo& postInfo) = 0;
    virtual void SetupPreview(Post::PostInfo::PostType postType, bool isMulti) = 0;
};

// The post cell's tag strip (follow, fan, trend, related, new-arrival and collab tags).
class IPostTagGroup {
public:
    virtual ~IPostTagGroup() = default;
    virtual Engine::Rx::Observable<Post::UiEvent> UiEventObservable() const = 0;
    virtual void SetShown(bool shown) = 0;
    virtual void Setup(const Post::PostInfo& postInfo) = 0;
    virtual void SetupForPreview() = 0;
    virtual void OnChangeFan(pb::FanclubJoinStatus::Enum status, bool isSelf) = 0;
    virtual void OnChangeFollow(bool isFollowing, bool isSelf) = 0;
};

}  // namespace Tamsine::UI
