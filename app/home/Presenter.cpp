#include "app/home/Presenter.h"

#include <algorithm>
#include <memory>

#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"

namespace Tamsine::Home {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, User::UserActivityModel& activityModel,
                     const ClientUser::IReadOnlyProfileBasicModel& profileModel, TemporaryData& temporaryData,
                     const Master::ITagCampaignMaster* tagCampaignMaster)
    : id(id),
      layerHandler(layerHandler),
      activityModel(activityModel),
      profileModel(profileModel),
      temporaryData(temporaryData),
      tagCampaignMaster(tagCampaignMaster) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::OpenAsync(bool /*fromCreateAccount*/) {
    if (disposed) co_return;
    isOpen = true;
    UiShow(true);
}

Engine::Rx::Observable<UiEvent> Presenter::UiEventObservable() const {
    // A selection changed outside the ignore scope counts as a tap; every change made by the
    // presenter itself goes through that scope, so only the bars' own taps reach the router.
    const bool* ignoring = &ignoreFooterEvent;
    Engine::Rx::Observable<UiEvent> selections =
        Engine::Rx::Observable<UiEvent>(footerSelected).Skip(1).Where([ignoring](UiEvent) { return !*ignoring; });
    return Engine::Rx::Merge(Engine::Rx::Observable<UiEvent>(uiEventSubject), selections);
}

void Presenter::SetFooterSelectedWithoutNotify(UiEvent uiEvent) {
    if (disposed) return;
    if (std::find(FooterValidUiEvents.begin(), FooterValidUiEvents.end(), uiEvent) == FooterValidUiEvents.end()) return;
    struct IgnoreScope {
        bool& flag;
        explicit IgnoreScope(bool& flag) : flag(flag) { flag = true; }
        ~IgnoreScope() { flag = false; }
    } scope(ignoreFooterEvent);
    footerSelected.SetValue(uiEvent);
}

void Presenter::SetDisableUi(bool disable) {
    if (disposed) return;
    forceUiDisable.SetValue(disable);
    UiShow(!disable);
}

void Presenter::UiShow(bool /*show*/) {
    // Only an open footer screen is shown or hidden; the bars have no screens yet, so the flag
    // alone says what they would show.
}

void Presenter::SetUiLight(bool isLight) {
    if (disposed) return;
    lightUiCount.SetValue(lightUiCount.Value() + (isLight ? 1 : -1));
}

Engine::Disposable Presenter::UiLightScope() {
    SetUiLight(true);
    // The scope may outlive the presenter: a screen bound to it can close after the scene is gone.
    auto alive = std::make_shared<bool>(true);
    disposable.Add(Engine::Disposable::Create([alive] { *alive = false; }));
    return Engine::Disposable::Create([this, alive] {
        if (*alive) SetUiLight(false);
    });
}

void Presenter::MoveFrontHeader() {}

void Presenter::MoveFooterFront() {}

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    isOpen = false;
    disposable.Dispose();
    uiEventSubject.OnCompleted();
    visitSubject.OnCompleted();
    forceUiDisable.Dispose();
    lightUiCount.Dispose();
    footerSelected.Dispose();
}

}  // namespace Tamsine::Home
