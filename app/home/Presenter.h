#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/home/UiEvent.h"
#include "app/home/VisitType.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine {
namespace UI {
class HomeHeaderView;
class HomeFooterView;
}  // namespace UI
class LayerHandler;
class TemporaryData;
namespace ClientUser {
class IReadOnlyProfileBasicModel;
}
namespace Master {
class ITagCampaignMaster;
}
namespace User {
class UserActivityModel;
struct ActivitySummary;
}
}  // namespace Tamsine

namespace Tamsine::Home {

// The home scene's two permanent bars, the header and the footer: which footer tab is selected,
// whether the footer is hidden by force, and whether the bars show their light colours while
// screens lie over them. Main thread.
class Presenter {
public:
    // The footer's tabs, in order.
    static constexpr std::array<UiEvent, 4> FooterValidUiEvents{UiEvent::Home, UiEvent::Shop, UiEvent::Notice,
                                                                UiEvent::OpenSelfProfile};

    // Everything given is borrowed and must outlive the presenter; the campaign master may be null.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, User::UserActivityModel& activityModel,
              const ClientUser::IReadOnlyProfileBasicModel& profileModel, TemporaryData& temporaryData,
              const Master::ITagCampaignMaster* tagCampaignMaster);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the header, then the footer, then shows the footer. fromCreateAccount: the badges
    // start from the sign-up. A second call while open changes nothing.
    Engine::Task<void> OpenAsync(bool fromCreateAccount);
    bool IsOpen() const { return isOpen; }

    // The header's and footer's taps for the home scene's router.
    Engine::Rx::Observable<UiEvent> UiEventObservable() const;
    // The header's feed-kind changes, always with an empty search word.
    Engine::Rx::Observable<std::pair<VisitType, std::string>> VisitObservable() const { return visitSubject; }

    // The tab shown as selected (Home at first).
    Engine::Rx::ReadOnlyReactiveProperty<UiEvent> FooterSelected() const { return footerSelected; }
    // Marks a footer tab as selected without producing a UI event; anything but a footer tab is
    // ignored.
    void SetFooterSelectedWithoutNotify(UiEvent uiEvent);

    // Whether the footer is hidden by force; delivers its current value on subscription.
    Engine::Rx::ReadOnlyReactiveProperty<bool> ForceUiDisable() const { return forceUiDisable; }
    void SetDisableUi(bool disable);
    // Shows or hides the footer, unless it is hidden by force; nothing while no footer is open.
    void UiShow(bool show);

    // One more (true) or one fewer (false) screen asking for the light colours.
    void SetUiLight(bool isLight);
    // The light colours while the returned scope is held; disposing a copy again does nothing.
    Engine::Disposable UiLightScope();
    bool IsLightUi() const { return lightUiCount.Value() > 0; }

    // Move the open bar to the top of its layer; nothing while that bar is not open.
    void MoveFrontHeader();
    void MoveFooterFront();

    // The open bars; null before they open and after Dispose.
    UI::HomeHeaderView* HeaderView() const;
    UI::HomeFooterView* FooterView() const;
    // Anchors of the tutorial balloons; null while their bar is not open.
    Engine::RectTransform* GetPostCreateButtonRect() const;
    Engine::RectTransform* NotificationTutorialPopPosRect() const;
    Engine::RectTransform* ProfileTutorialPopPosRect() const;
    Engine::RectTransform* SubMenuTutorialPosRect() const;
    // Each change between the dark and the light colours, the current one first.
    Engine::Rx::Observable<bool> IsLightUiObservable() const;
    // How often the campaign mark was recomputed since the presenter was made.
    int CampaignRecomputeCount() const { return campaignRecomputeCount; }

    // Closes both bars and ends the streams. Safe twice.
    void Dispose();

private:
    static Engine::Task<void> OpenCore(std::shared_ptr<bool> alive, Presenter* self, bool fromCreateAccount);
    static Engine::Task<void> OpenHeaderAsync(std::shared_ptr<bool> alive, Presenter* self);
    static Engine::Task<void> OpenFooterAsync(std::shared_ptr<bool> alive, Presenter* self, bool fromCreateAccount);
    void SetupHeader(UI::HomeHeaderView& view);
    void SetupFooter(UI::HomeFooterView& view, bool fromCreateAccount);
    void ChangeTagCampaignStatus();
    // Each kind's last flag onto the footer's marks.
    void ApplyBadges();
    void OnFooterTransitionCompleted();
    // Whether a summary should pop up now: it has activity and the last pop-up is long enough ago.
    bool ShouldShowActivityPop(const User::ActivitySummary& summary) const;
    void ShowActivityPop();

    Engine::Guid id;
    LayerHandler& layerHandler;
    User::UserActivityModel& activityModel;
    const ClientUser::IReadOnlyProfileBasicModel& profileModel;
    TemporaryData& temporaryData;
    const Master::ITagCampaignMaster* tagCampaignMaster;

    int campaignRecomputeCount = 0;
    bool ignoreFooterEvent = false;
    bool isOpen = false;
    bool disposed = false;
    Engine::Rx::ReactiveProperty<bool> forceUiDisable{false};
    Engine::Rx::ReactiveProperty<int> lightUiCount{0};
    Engine::Rx::ReactiveProperty<UiEvent> footerSelected{UiEvent::Home};
    Engine::Rx::Subject<UiEvent> uiEventSubject;
    Engine::Rx::Subject<std::pair<VisitType, std::string>> visitSubject;
    Engine::CompositeDisposable disposable;
    // Hands the bars to the layer stack's keeping, so a bar that arrives after Dispose is closed.
    std::shared_ptr<Engine::CompositeDisposable> bars = std::make_shared<Engine::CompositeDisposable>();
    // False once disposed; read by awaits and scopes that may outlive the presenter.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool opening = false;
    Engine::Rx::ReactiveProperty<bool> isDark{true};
    Engine::ObjectRef<UI::HomeHeaderView> headerView;
    Engine::ObjectRef<UI::HomeFooterView> footerView;
    // Subscriptions that end with their bar.
    Engine::CompositeDisposable headerDisposables;
    Engine::CompositeDisposable footerDisposables;
    bool footerTransitionWatched = false;
    // The badge flags the footer was given, Activity, Shop and Chat; none before the first.
    std::array<std::optional<bool>, 3> badgeValues;
    std::int64_t nextTagCampaignChangeTime = 0;
};

}  // namespace Tamsine::Home
