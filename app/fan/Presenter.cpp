#include "app/fan/Presenter.h"

#include <utility>

#include "app/fan/Model.h"

namespace Tamsine::Fan {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const IReadOnlyFollowModel& followModel,
                     Model& model)
    : id(id), layerHandler(layerHandler), followModel(followModel), model(model) {}

Presenter::~Presenter() { Dispose(); }

void Presenter::OpenFanJoinDialog(BasicProfile profile, bool withFollow) {
    if (openState.IsDisposed() || !profile) return;
    if (!Show(Screen::FanJoinDialog, {}, {}, {})) return;
    joinTarget = std::move(profile);
    joinWithFollow = withFollow;
}

void Presenter::OpenFanList(std::string listTitle, GetDisposable getDisposable, OnSelect select,
                            std::function<void()> close) {
    if (!Show(Screen::FanList, std::move(getDisposable), std::move(select), std::move(close))) return;
    title = std::move(listTitle);
}

Engine::Task<void> Presenter::OpenMyFanClub(std::string listTitle, TabStatus defaultTab, GetDisposable getDisposable,
                                            OnSelect select, std::function<void()> close) {
    if (!Show(Screen::MyFanClub, std::move(getDisposable), std::move(select), std::move(close))) co_return;
    title = std::move(listTitle);
    currentTab = defaultTab;
}

bool Presenter::Show(Screen next, GetDisposable getDisposable, OnSelect select, std::function<void()> close) {
    if (!openState.Open(std::move(getDisposable), std::move(close))) return false;
    screen = next;
    onSelect = std::move(select);
    return true;
}

void Presenter::ResetScreen() {
    screen = Screen::None;
    title.clear();
    currentTab = TabStatus::Fan;
    joinTarget.reset();
    joinWithFollow = false;
    onSelect = nullptr;
}

void Presenter::Select(const std::string& mid) {
    if (screen != Screen::FanList && screen != Screen::MyFanClub) return;
    // The action may close or destroy this presenter.
    const auto action = onSelect;
    if (action) action(mid);
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() { openState.Dispose(true); }

}  // namespace Tamsine::Fan
