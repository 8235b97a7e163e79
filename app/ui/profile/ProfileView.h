#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/post/IPostThumbView.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "framework/ui/AsyncScrollListView/ListScope.h"
#include "proto/post.pb.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brivel::AsyncScrollListView {
class AsyncListCellView;
class AsyncScrollListView;
}  // namespace Brivel::AsyncScrollListView

namespace Tamsine {
class AvatarInfo;
}

namespace Tamsine::UI {
class CommonHeader;
class ExButton;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

class ProfileContentListItem;

// One user's profile as a single list ("UI/Profile/ProfileView", 107): the header card, the first
// link, the edit row or the follow buttons, the fan-club row, the post tabs and the posts in rows
// of three. It shows the rows it is given and reports every tap; its presenter decides.
class ProfileView : public AbstractSubLayer, public IPostThumbView {
public:
    using FilterType = pb::GetPostListRequest_FilterType;
    using Record = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using RowCollection = Engine::Rx::ReactiveCollection<Record>;
    using CellTemplate = Engine::Template<Engine::GameObject>;

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<ExButton> achievementButton;
    Engine::ObjectRef<ExButton> optionButton;
    Engine::ObjectRef<Engine::GameObject> profileLayoutSample;
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    Engine::ObjectRef<Engine::GameObject> loadingObj;
    Engine::ObjectRef<ExButton> selectButton;
    // One per row kind.
    std::vector<CellTemplate> cellTemplates;

    ProfileView();
    ~ProfileView() override;

    // Registers the screen's template, its cells' and the profile's sheets', unless registered.
    static void RegisterTemplates();
    // The cell templates the screen's template lists, in order.
    static const std::vector<std::string>& CellTemplatePaths();

    // IPostThumbView
    Engine::GameObject* ViewGameObject() override;
    Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const override { return backSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> HeaderSortObservable() const override;
    void SetupHeaderOption(const std::string& title, const std::string& subText, bool useSort,
                           bool isLightUi) override;
    void Close(bool force) override { AbstractSubLayer::Close(force); }
    void MoveFront() override { AbstractSubLayer::MoveFront(); }
    void TemporaryHidden() override;
    bool TemporaryShow() override;
    bool IsHidden() const { return isHidden; }

    // The shown user's name, from the card's follower or following count.
    Engine::Rx::Observable<std::string> OnFollowerListObs() const { return followerListSubject; }
    Engine::Rx::Observable<std::string> OnFollowingListObs() const { return followingListSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnAchievementObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnOptionObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnEditObs() const { return editSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnOpenDownloadThumbnailsObs() const { return downloadSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnLinkDetailObs() const { return linkDetailSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnOpenPresentObs() const { return presentSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnOpenMessageObs() const { return messageSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnFollowObs() const { return followSubject; }
    // With the anchor of the unfollow menu.
    Engine::Rx::Observable<Engine::ObjectRef<Engine::RectTransform>> OnUnfollowObs() const { return unfollowSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnFanJoinObs() const { return fanJoinSubject; }
    Engine::Rx::ReadOnlyReactiveProperty<FilterType> TabTypeRp() const { return tabTypeRp; }
    Engine::Rx::Observable<std::string> OnSelectPostObs() const { return selectPostSubject; }
    // Each time the shown range comes to end at the list's last row.
    Engine::Rx::Observable<Engine::Rx::Unit> MoreLoadObs() const;

    void SetupAvatarInfo(std::vector<std::shared_ptr<AvatarInfo>> infos);
    void SetupAchievementButton(bool isShow);
    void SetupOption(bool isShow);
    // Shows the select button with that tap; none hides it.
    void SetupSelectButton(std::function<void()> onSelect);
    // The loading object shows until the scope ends.
    Engine::Disposable LoadingScope();
    void ReloadView(const RowCollection& rows);
    void ReloadView();
    void ReloadCell(std::uint64_t id);
    void ScrollToIndex(int index);
    Brivel::AsyncScrollListView::ListScope GetListIgnoreDisplayUpdateScope(bool isAfterReload);

    Brivel::AsyncScrollListView::AsyncScrollListView* ScrollListView() const;
    ProfileContentListItem* ContentListItem() const { return contentListItem.Get(); }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    void WireCell(Brivel::AsyncScrollListView::AsyncListCellView* cell);
    void OnFoldChanged(bool folded);

    Engine::ObjectRef<ProfileContentListItem> contentListItem;
    std::vector<std::shared_ptr<AvatarInfo>> avatarInfos;
    bool isHidden = false;
    Engine::Rx::ReactiveProperty<FilterType> tabTypeRp{pb::GetPostListRequest_FilterType_ALL};
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::Rx::Subject<std::string> followerListSubject;
    Engine::Rx::Subject<std::string> followingListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> editSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> downloadSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> linkDetailSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> presentSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> messageSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> followSubject;
    Engine::Rx::Subject<Engine::ObjectRef<Engine::RectTransform>> unfollowSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> fanJoinSubject;
    Engine::Rx::Subject<std::string> selectPostSubject;
    Engine::SerialDisposable selectSubscription;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Profile
