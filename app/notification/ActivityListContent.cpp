/*
 * Gathers the taps of all the different notice cells into the content's own subjects, so that a
 * subscriber listens to one object however many cells the list has. ListenTo finds the cell's
 * concrete class and subscribes to its buttons or streams; the subscriptions are held in
 * cellSubscriptions. The stream for loading more comes from the scroll list instead.
 */
#include "app/notification/ActivityListContent.h"

#include "app/notification/ActivityFilterGroup.h"
#include "app/notification/ActivityListAchievementItem.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListDirectMessageItem.h"
#include "app/notification/ActivityListFanRequestItem.h"
#include "app/notification/ActivityListGiftItem.h"
#include "app/notification/ActivityListItem.h"
#include "app/notification/ActivityListShopDetail.h"
#include "app/notification/ActivityListTicketExpireItem.h"
#include "app/notification/ActivityListTradeItem.h"
#include "app/notification/ActivityListTrendPostItem.h"
#include "app/notification/ActivityListWishItem.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/LastRowShown.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Engine::Rx::Unit;

// Defined here, where the include above makes ActivityFilterGroup a complete type; the header only
// declares it.
ActivityListContent::ActivityListContent() = default;
ActivityListContent::~ActivityListContent() = default;

ActivityFilterGroup* ActivityListContent::FilterGroup() const { return filterGroup.Get(); }

Engine::Rx::Observable<Unit> ActivityListContent::MoreLoadObs() const {
    // The list is looked up when this is called, so scrollListView should already be set by then.
    return Brivel::AsyncScrollListView::LastRowShownObs(scrollListView.Get());
}

void ActivityListContent::PreInitScrollListView() {
    // The cell taps sit in cellSubscriptions, a separate holder that this method does not touch.
    disposable.Clear();
    if (Engine::GameObject* empty = emptyObj.Get()) empty->SetActive(false);
}

// Meant to be called once per cell: nothing here checks for an earlier call, and a second one
// would relay each tap twice. A cell of a class not named below gets no subscription.
void ActivityListContent::ListenTo(AsyncListCellView* cell) {
    if (!cell) return;
    auto relay = [this](Engine::Rx::Subject<Unit>& target, Engine::Button* button) {
        // Capturing target by reference binds to the subject member itself, not to relay's
        // parameter, so the handler stays valid after relay returns.
        cellSubscriptions.Add(OnClickAsObservable(button).Subscribe([&target](Unit) { target.OnNext(Unit{}); }));
    };
    // The cell arrives as its base type, so dynamic_cast picks the branch; a failed cast gives
    // null and the chain moves on. At most one branch runs.
    if (auto* activity = dynamic_cast<ActivityListItem*>(cell)) {
        // The picture and the profile button share this handler, so a subscriber gets the same mid
        // from either and cannot tell them apart.
        auto toProfile = [this](const std::string& mid) { openProfileSubject.OnNext(mid); };
        cellSubscriptions.Add(activity->UserThumbnailClickObs().Subscribe(toProfile));
        cellSubscriptions.Add(activity->ProfileClickObs().Subscribe(toProfile));
        cellSubscriptions.Add(activity->ClickObs().Subscribe([this](const std::string& id) { selectActivitySubject.OnNext(id); }));
        // The tuple passes through unchanged: a follow of user u7 from activity a1 leaves as (a1,
        // u7, true).
        cellSubscriptions.Add(activity->ChangeFollowObs().Subscribe(
            [this](const std::tuple<std::string, std::string, bool>& change) { followChangeSubject.OnNext(change); }));
        cellSubscriptions.Add(activity->FollowerListClickObs().Subscribe([this](Unit) { followerListOpenSubject.OnNext(Unit{}); }));
    } else if (auto* challenge = dynamic_cast<ActivityListChallengeItem*>(cell)) {
        // Goes through the public OpenChallenge, so a tap and a direct call reach subscribers by
        // the same path.
        cellSubscriptions.Add(challenge->OpenChallengeObs().Subscribe([this](Tamsine::Challenge::ChallengeTab tab) { OpenChallenge(tab); }));
    } else if (auto* achievement = dynamic_cast<ActivityListAchievementItem*>(cell)) {
        cellSubscriptions.Add(
            OnClickAsObservable(achievement->openAchievementButton.Get()).Subscribe([this](Unit) { OpenAchievement(); }));
    } else if (auto* trend = dynamic_cast<ActivityListTrendPostItem*>(cell)) {
        relay(openTrendListSubject, trend->openTrendListButton.Get());
    } else if (auto* wish = dynamic_cast<ActivityListWishItem*>(cell)) {
        relay(openWishSubject, wish->openWishButton.Get());
    } else if (auto* gift = dynamic_cast<ActivityListGiftItem*>(cell)) {
        relay(openGiftBoxSubject, gift->openGiftBoxButton.Get());
    } else if (auto* fan = dynamic_cast<ActivityListFanRequestItem*>(cell)) {
        relay(openMyFanClubSubject, fan->openMyFanClubButton.Get());
    } else if (auto* ticket = dynamic_cast<ActivityListTicketExpireItem*>(cell)) {
        relay(openShopListSubject, ticket->openShopListButton.Get());
    } else if (auto* message = dynamic_cast<ActivityListDirectMessageItem*>(cell)) {
        relay(openDirectMessageSubject, message->openDirectMessageListButton.Get());
    } else if (auto* trade = dynamic_cast<ActivityListTradeItem*>(cell)) {
        // The trade cell offers two streams of its own instead of a button, so relay does not fit;
        // each feeds a separate subject.
        cellSubscriptions.Add(trade->OpenTradeSearchObs().Subscribe([this](Unit) { openTradeSearchSubject.OnNext(Unit{}); }));
        cellSubscriptions.Add(trade->OpenTradeHistoryObs().Subscribe([this](Unit) { openTradeHistorySubject.OnNext(Unit{}); }));
    } else if (auto* shop = dynamic_cast<ActivityListShopDetail*>(cell)) {
        cellSubscriptions.Add(shop->OpenShopDetailObs().Subscribe([this](const std::string& id) { openShopDetailSubject.OnNext(id); }));
    }
}

}  // namespace Tamsine::UI::Notification
