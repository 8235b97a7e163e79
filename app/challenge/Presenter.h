#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/challenge/ChallengeTab.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Decimal.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class AbstractSubLayer;
class LayerHandler;
class UserItemData;
namespace ItemDetail {
class ItemDetailService;
}
namespace Tutorial {
class ChallengeTutorialModel;
}
namespace UI::Challenge {
class ChallengeView;
}
namespace UI::Tutorial {
class TutorialOverlayPopup;
}
namespace User {
class IReadOnlyUserTicketModel;
class IReadOnlyUserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Challenge {

class Model;

// The challenge screen: opens it, loads each tab into it, keeps the tab badges current, receives
// rewards with the reward animation, opens the item detail of a reward item and shows the
// description hint until the first reward is taken. One per home scene; main thread.
class Presenter : public Engine::IDisposable {
public:
    using View = UI::Challenge::ChallengeView;

    static constexpr const char* LoadFailedMessage = "チャレンジの読み込みに失敗しました";
    static constexpr const char* ReceiveFailedMessage = "報酬受け取りに失敗しました";
    static constexpr const char* DescriptionTutorialText =
        "みんなのコーデをいいねしたり\nplumettaにログインすることで\nチャレンジを達成できます";
    // The hint's toast closes by itself after this long.
    static constexpr double DescriptionTutorialSeconds = 5;
    // The tab bar places its selector a frame after it is built; a tab chosen before is undone.
    static constexpr int OpeningTabFrames = 2;

    // One reward animation as it starts: the totals noted before the receipt, those it counts up
    // to, and the items it shows.
    struct RewardAnimation {
        Engine::Decimal fromPrimaryCoin;
        std::int32_t fromTicket = 0;
        Engine::Decimal toPrimaryCoin;
        std::int32_t toTicket = 0;
        std::vector<std::shared_ptr<UserItemData>> items;
    };

    Presenter(Engine::Guid id, LayerHandler& layerHandler, Model& model, const User::IReadOnlyUserWalletModel& wallet,
              const User::IReadOnlyUserTicketModel& ticket, ItemDetail::ItemDetailService& itemDetailService,
              Tutorial::ChallengeTutorialModel& tutorialModel);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the screen on the tab (POST or LOGIN; any other opens POST) and loads that tab; an
    // open screen is only brought forward and switched to the tab. Null when no screen could be
    // opened or its first load failed.
    Engine::Task<View*> OpenChallenge(ChallengeTab openTabType);
    // A screen stands and has not begun to close.
    bool IsOpen() const { return openState.IsOpen(); }
    // The open screen's tab; None while none is open.
    ChallengeTab CurrentTab() const;
    // The open screen, or null.
    View* ChallengeView() const;
    // The description hint while it is up, or null.
    UI::Tutorial::TutorialOverlayPopup* DescriptionTutorialPop() const;
    // Closes the open screen with its transition.
    void Close();
    // Fires once for each open screen as it begins to close.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }
    // Each reward animation as it starts (for tools).
    Engine::Rx::Observable<RewardAnimation> RewardAnimationObservable() const { return rewardAnimationSubject; }

    // Closes the screen, the hint, the reward animations and the item details it opened, and ends
    // the streams. Nothing opens afterwards.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }
    Challenge::Model& Model() const { return model; }

private:
    static Engine::Task<View*> OpenChallengeCore(Presenter* self, std::shared_ptr<bool> alive, ChallengeTab openTabType);
    static Engine::Task<void> LoadChallengeViewCore(Presenter* self, std::shared_ptr<bool> alive,
                                                    Engine::ObjectRef<View> viewRef, ChallengeTab tabType);
    // Each under a loading scope; `self` is read only before the screen's own set-up is awaited.
    static Engine::Task<void> SetupPostTabChallenge(Presenter* self, Engine::ObjectRef<View> viewRef);
    static Engine::Task<void> SetupLoginTabChallenge(Presenter* self, Engine::ObjectRef<View> viewRef);
    static Engine::Task<void> ReceiveRewardCore(Presenter* self, std::shared_ptr<bool> alive,
                                                Engine::ObjectRef<View> viewRef, std::string rewardId);
    static Engine::Task<void> OpenItemDetailCore(Presenter* self, std::shared_ptr<bool> alive, std::string itemId);
    static Engine::Task<void> OpenChallengeDescriptionTutorial(Presenter* self, std::shared_ptr<bool> alive,
                                                               Engine::ObjectRef<View> viewRef);

    // Starts a load of the tab into the screen; one asked for while that tab loads runs once
    // after it, since the connection refuses an equal request still on its way.
    void StartLoad(const Engine::ObjectRef<View>& viewRef, ChallengeTab tabType);
    // Ties the screen's taps, badges and reloads to it for its lifetime.
    void Wire(View& view);
    // The screen goes when `disposable` does, and leaves it when it is destroyed.
    void Keep(AbstractSubLayer& screen);
    void CloseDescriptionTutorial();
    bool Standing(const View* view) const;

    Engine::Guid id;
    LayerHandler& layerHandler;
    Challenge::Model& model;
    const User::IReadOnlyUserWalletModel& wallet;
    const User::IReadOnlyUserTicketModel& ticket;
    ItemDetail::ItemDetailService& itemDetailService;
    Tutorial::ChallengeTutorialModel& tutorialModel;

    // What the presenter opened; disposing it closes those still open.
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<View> challengeView;
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> descriptionTutorialPop;
    // The subscriptions to the screen last wired, ended when it is destroyed.
    Engine::CompositeDisposable viewSubscriptions;
    ScreenOpenState openState;
    // The tab the opening under way selects and loads; a second open changes it.
    ChallengeTab openingTab = ChallengeTab::None;
    bool opening = false;
    // Tabs loading, and those asked for again meanwhile.
    std::set<ChallengeTab> loadingTabs;
    std::set<ChallengeTab> reloadTabs;
    Engine::Rx::Subject<RewardAnimation> rewardAnimationSubject;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Challenge
