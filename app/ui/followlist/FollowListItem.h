#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/fanclub_enum.pb.h"
#include "proto/social_enum.pb.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class UserInfoItem;

namespace FollowList {

// One user of a follower or following list, with the follow button or, once followed, the
// status button that opens the unfollow menu; the own row has neither.
class FollowListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    struct Data : Brivel::AsyncScrollListView::AsyncListItemData {
        using MidAction = std::function<void(const std::string&)>;
        using UnFollowAction = std::function<void(const std::string&, pb::FanclubJoinStatus::Enum,
                                                  Engine::ObjectRef<Engine::RectTransform>)>;
        using Flag = std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>;

        Data(std::uint64_t id, std::string mid, std::string thumbUrl, std::string userName, std::string playerCode,
             pb::FollowRelation::Enum followRelation,
             Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum> fanStatus, bool fanOfSelf,
             MidAction onSelect, MidAction onFollow, UnFollowAction onUnFollow, Flag onFollowing, Flag onFollowed)
            : AsyncListItemData(id),
              Mid(std::move(mid)),
              ThumbUrl(std::move(thumbUrl)),
              UserName(std::move(userName)),
              PlayerCode(std::move(playerCode)),
              FollowRelation(followRelation),
              FanStatus(std::move(fanStatus)),
              FanOfSelf(fanOfSelf),
              OnSelect(std::move(onSelect)),
              OnFollow(std::move(onFollow)),
              OnUnFollow(std::move(onUnFollow)),
              OnFollowing(std::move(onFollowing)),
              OnFollowed(std::move(onFollowed)) {}

        const std::string Mid;
        const std::string ThumbUrl;
        const std::string UserName;
        const std::string PlayerCode;
        // As the page said; the shared flags below are what the row shows.
        const pb::FollowRelation::Enum FollowRelation;
        // The signed-in user's join status in this user's fan club, shared by mid.
        const Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum> FanStatus;
        const bool FanOfSelf;
        const MidAction OnSelect;
        const MidAction OnFollow;
        const UnFollowAction OnUnFollow;
        // The signed-in user follows this user; this user follows the signed-in user.
        const Flag OnFollowing;
        const Flag OnFollowed;
        // The row is the signed-in user.
        bool IsMine = false;
    };

    static constexpr const char* TemplatePath = "UI/UserList/FollowListItem";
    static constexpr float RowHeight = 140;
    static constexpr const char* FriendText = "相互フォロー";
    static constexpr const char* FollowingText = "フォロー中";
    static constexpr const char* FollowBackText = "フォローバック";
    static constexpr const char* FollowText = "フォローする";

    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<UserInfoItem> userInfo;
    Engine::ObjectRef<Engine::GameObject> followGroup;
    Engine::ObjectRef<ExButton> followStatusBtn;
    Engine::ObjectRef<ExTmpText> followStatusLabel;
    Engine::ObjectRef<ExButton> followBtn;
    Engine::ObjectRef<ExTmpText> followBtnLabel;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;
    // Shows the status button while following, else the follow button, labelled for the pair.
    void UpdateFollow(bool isFollowing, bool isFollowed);

    const std::shared_ptr<Data>& CurrentItem() const { return currentItem; }
    // The label of the follow button shown, empty when the follow group is hidden.
    std::string ShownFollowLabel() const;
    // The status button is the one shown.
    bool ShowsStatusButton() const;

    // Registers the row's template unless registered.
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentItem;
    Engine::CompositeDisposable disposable;
    Engine::CompositeDisposable buttons;
    bool created = false;
    bool laidOut = false;
    // A binding is subscribing to the flags, which deliver their current values at once.
    bool subscribing = false;
};

}  // namespace FollowList
}  // namespace Tamsine::UI
