#pragma once

#include <string>
#include <tuple>

#include "app/challenge/ChallengeTab.h"
#include "app/notification/RowListContent.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI::Notification {

class ActivityFilterGroup;

// The activity tab of the notification screen: the filter bar, the virtualised list of the activity
// model's rows with its empty and loading marks, and every tap in a cell as a typed stream. It
// calls no server and opens nothing.
class ActivityListContent : public RowListContent {
public:
    // Set by the template.
    Engine::ObjectRef<ActivityFilterGroup> filterGroup;

    ActivityListContent();
    ~ActivityListContent() override;

    ActivityFilterGroup* FilterGroup() const;
    // Each time the shown range comes to end at the last row.
    Engine::Rx::Observable<Engine::Rx::Unit> MoreLoadObs() const;

    // Before a reload: forgets the bound rows' count and hides the empty mark.
    void PreInitScrollListView();

    // An activity row's user picture or profile button: the user's mid.
    Engine::Rx::Observable<std::string> OpenProfileObs() const { return openProfileSubject; }
    // An activity row tapped: its activity id.
    Engine::Rx::Observable<std::string> SelectActivityObs() const { return selectActivitySubject; }
    // (activity id, user mid, true to follow / false to unfollow).
    Engine::Rx::Observable<std::tuple<std::string, std::string, bool>> FollowChangeObs() const { return followChangeSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> FollowerListOpenObs() const { return followerListOpenSubject; }
    // A challenge notice tapped: the tab it opens the challenge screen on.
    Engine::Rx::Observable<Tamsine::Challenge::ChallengeTab> OpenChallengeObs() const { return openChallengeSubject; }
    // An achievement notice tapped.
    Engine::Rx::Observable<Engine::Rx::Unit> OpenAchievementObs() const { return openAchievementSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTrendListObs() const { return openTrendListSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenWishObs() const { return openWishSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenGiftBoxObs() const { return openGiftBoxSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenMyFanClubObs() const { return openMyFanClubSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenShopListObs() const { return openShopListSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenDirectMessageObs() const { return openDirectMessageSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTradeSearchObs() const { return openTradeSearchSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTradeHistoryObs() const { return openTradeHistorySubject; }
    // A free-first-draw shop notice tapped: the shop id.
    Engine::Rx::Observable<std::string> OpenShopDetailObs() const { return openShopDetailSubject; }

    // What the challenge and achievement notices report when tapped.
    void OpenChallenge(Tamsine::Challenge::ChallengeTab tab) { openChallengeSubject.OnNext(tab); }
    void OpenAchievement() { openAchievementSubject.OnNext(Engine::Rx::Unit{}); }

protected:
    void ListenTo(Brivel::AsyncScrollListView::AsyncListCellView* cell) override;

private:
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<std::string> selectActivitySubject;
    Engine::Rx::Subject<std::tuple<std::string, std::string, bool>> followChangeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> followerListOpenSubject;
    Engine::Rx::Subject<Tamsine::Challenge::ChallengeTab> openChallengeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openAchievementSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openTrendListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openWishSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openGiftBoxSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openMyFanClubSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openShopListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openDirectMessageSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openTradeSearchSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openTradeHistorySubject;
    Engine::Rx::Subject<std::string> openShopDetailSubject;
};

}  // namespace Tamsine::UI::Notification
