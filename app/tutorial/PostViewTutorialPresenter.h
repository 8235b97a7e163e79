#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/define/LayerType.h"
#include "app/home/UiEvent.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine {
class LayerHandler;
namespace Notification {
class ActivityModel;
}
namespace UI {
class PostRelationGroupItem;
namespace Notification {
class NotificationTopView;
}
namespace Tutorial {
class TutorialOverlayPopup;
}
}  // namespace UI
namespace UI::PostSharing {
class PostSharingView;
}
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class PostViewTutorialModel;

// The home feed's hints, one step at a time and paced by the posts swiped through: swipe,
// notification, activity reward, like, profile, share, the sharing view's two, side menu. Every step
// ends for good through its flag in the feed model; the home scene decides at load which to wire.
// Main thread; every timer runs on the frame clock.
class PostViewTutorialPresenter {
public:
    using Swipes = Engine::Rx::Observable<std::int32_t>;
    using TabChanges = Engine::Rx::Observable<Home::UiEvent>;
    using Units = Engine::Rx::Observable<Engine::Rx::Unit>;
    using CurrentCell = Engine::Rx::Observable<UI::PostRelationGroupItem*>;
    using ViewOpens = Engine::Rx::Observable<UI::Notification::NotificationTopView*>;

    static constexpr const char* SwipeText =
        "このサービスではみんなに\nGLIMMのコーデをシェアできます\n\n上にスワイプしてみんなのコーデを\n見てみましょう";
    static constexpr const char* LikeText = "気に入ったコーデにはいいねを送りましょう";
    static constexpr const char* NotificationText =
        "あなたへのお知らせを確認します\n達成したチャレンジがあり\n報酬が獲得できるようです";
    static constexpr const char* ActivityRewardText = "報酬を獲得しましょう";
    static constexpr const char* ShareText = "タップでコーデのダウンロードやシェア";
    static constexpr const char* CaptureText = "動画や静止画で保存・シェアができます";
    static constexpr const char* ItemListText = "コーデアイテム/スタンプが確認できます";
    static constexpr const char* ProfileText = "あなたのプロフィールを確認";
    static constexpr const char* SubMenuText = "遊び方や手持ちのアイテムなど\nサイドメニューから確認できます";

    static constexpr double SwipeShownSeconds = 4.0;
    static constexpr double SwipePeriodSeconds = 8.0;
    static constexpr double ShareShownSeconds = 3.0;
    // The swipe counts the profile and side-menu hints wait to pass.
    static constexpr std::int32_t ProfileSwipeCountAbove = 4;
    static constexpr std::int32_t SubMenuSwipeCountAbove = 19;
    // Swipes after the reward step that count as the like step without a like.
    static constexpr int LikeStepSwipes = 3;

    // The model and the layer facade are borrowed and must outlive the presenter.
    PostViewTutorialPresenter(Engine::Guid id, PostViewTutorialModel& model, LayerHandler& layerHandler);
    ~PostViewTutorialPresenter();
    PostViewTutorialPresenter(const PostViewTutorialPresenter&) = delete;
    PostViewTutorialPresenter& operator=(const PostViewTutorialPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    PostViewTutorialModel& Model() const { return model; }

    // Whether the profile hint is up (until its close has finished).
    bool HasProfileTutorialLayer() const;

    // Until the first swipe: the centred swipe hint, shown 4 s of every 8 s; a tab change closes it.
    Engine::Task<void> ShowPostSwipeTutorial(Swipes swipes, TabChanges tabChanges);

    // After the reward step, the like hint on each post that becomes current, until a like or the
    // third swipe ends the step; show runs once each hint is set up.
    void SetupLikeTutorial(CurrentCell currentCell, Units likes, std::function<void()> show, TabChanges tabChanges,
                           Swipes swipes);
    // The like hint at the cell's like button until the cell goes, the next post becomes current,
    // a like, or a tab change.
    Engine::Task<void> ShowLikeTutorial(CurrentCell currentCell, UI::PostRelationGroupItem* item, Units likes,
                                        TabChanges tabChanges);

    // The notification hint now when the create button was tapped once and a swipe was counted, else
    // at the first step event; nothing once the reward step is over.
    void SetupNotificationTutorial(Notification::ActivityModel& activityModel, Engine::RectTransform* anchor,
                                   ViewOpens viewOpens, Units steps, bool isClickCreateButtonOnce);
    // The hint at the footer's notification button until the notification screen opens; it comes
    // back when that screen has closed with the reward step still open. A null anchor shows nothing.
    Engine::Task<void> ShowNotificationTutorial(Notification::ActivityModel& activityModel,
                                                Engine::RectTransform* anchor, ViewOpens viewOpens);
    // On the notification screen, after the next first-page load: the reward toast until a challenge
    // or achievement row is opened. A list without such rows ends the reward step at once.
    Engine::Task<void> ShowActivityRewardTutorial(Notification::ActivityModel& activityModel,
                                                  UI::Notification::NotificationTopView* view);

    // The share hint for 3 s; yields the one already up instead of a second, null when none opened.
    Engine::Task<UI::Tutorial::TutorialOverlayPopup*> ShowPostShareTutorial();
    // The share hint at each swipe counted 10 to 15 (one at a time), ended for good by a count above
    // 15 or a sharing view opened; a post tap or a swipe onto an owner-less post closes it.
    void SetupPostSharingTutorial(Units swipes, Units postTaps, Units ownerlessSwipes);
    // On a sharing view: the capture hint until a capture button is clicked, then (shop posts
    // straight away) the item-list hint until the item list is opened.
    Engine::Task<void> ShowPostSharingTutorial(UI::PostSharing::PostSharingView* view);

    // The profile hint at the footer's profile button until the own profile opens or disposal.
    Engine::Task<void> ShowProfileTutorial(Engine::RectTransform* anchor);
    // The profile hint at the first swipe that finds more than 4 counted after the reward step; the
    // step is done when the own profile opens (done) while the hint is up.
    void SetupOpenProfileTutorial(Swipes swipes, Units done, Engine::RectTransform* anchor);

    // The side-menu hint under the header's menu button until the side menu opens.
    Engine::Task<void> ShowSubMenuTutorial(Engine::RectTransform* anchor);
    // The side-menu hint at the first swipe that finds more than 19 counted; the step is done when
    // the side menu opens (done) while the hint is up.
    void SetupSubMenuTutorial(Units swipes, Units done, Engine::RectTransform* anchor);

    // Ends every subscription and closes every open hint at once; tracks and saves nothing more.
    void Dispose();

private:
    // The share step's hint while it is up, and whether one is being opened or up.
    struct SharingHint {
        bool open = false;
        Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> overlay;
    };

    // The overlay on the layer; null when none opened, the presenter was disposed meanwhile or it
    // is already closing.
    Engine::Task<UI::Tutorial::TutorialOverlayPopup*> OpenOverlay(LayerType layer);
    Engine::Task<void> ShowLikeTutorialThen(std::shared_ptr<bool> live, CurrentCell currentCell,
                                            Engine::ObjectRef<UI::PostRelationGroupItem> item, Units likes,
                                            TabChanges tabChanges, std::function<void()> show);
    Engine::Task<void> HoldPostShareTutorial(std::shared_ptr<bool> live, std::shared_ptr<SharingHint> held);
    bool Disposed() const;

    const Engine::Guid id;
    PostViewTutorialModel& model;
    LayerHandler& layerHandler;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> notificationTutorialLayer;
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> postShareTutorialLayer;
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> profileTutorialLayer;
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> subMenuTutorialLayer;
    // The notification screen whose reward toast is awaited or up: one toast per screen.
    Engine::ObjectRef<UI::Notification::NotificationTopView> rewardView;
    // Set while that step's overlay is being opened: a second trigger then opens none.
    bool openingShare = false;
    bool openingProfile = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Tutorial
