#include "app/fan/Presenter.h"

#include <utility>

#include "app/fan/Model.h"

namespace Tamsine::Fan {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const IReadOnlyFollowModel& followModel,
                     Model& model)
    : id(id), layerHandler(layerHandler), followModel(followModel), model(model) {}

Presenter::~Presenter() { Dispose(); }

void Presenter::OpenFanJoinDialog(BasicProfile profile, bool withFollow) {
    if (disposed || !profile) return;
    Show(Screen::FanJoinDialog, {}, {}, {});
    joinTarget = std::move(profile);
    joinWithFollow = withFollow;
}

void Presenter::OpenFanList(std::string listTitle, GetDisposable getDisposable, OnSelect select,
                            std::function<void()> close) {
    if (disposed) return;
    Show(Screen::FanList, std::move(getDisposable), std::move(select), std::move(close));
    title = std::move(listTitle);
}

Engine::Task<void> Presenter::OpenMyFanClub(std::string listTitle, TabStatus defaultTab, GetDisposable getDisposable,
                                            OnSelect select, std::function<void()> close) {
    if (disposed) co_return;
    Show(Screen::MyFanClub, std::move(getDisposable), std::move(select), std::move(close));
    title = std::move(listTitle);
    currentTab = defaultTab;
}

void Presenter::Show(Screen next, GetDisposable getDisposable, OnSelect select, std::function<void()> close) {
    Close();
    screen = next;
    onSelect = std::move(select);
    onClose = std::move(close);
    if (getDisposable) scope = getDisposable();
}

void Presenter::Select(const std::string& mid) {
    if (screen != Screen::FanList && screen != Screen::MyFanClub) return;
    // The action may close or destroy this presenter.
    const auto action = onSelect;
    if (action) action(mid);
}

void Presenter::Close() {
    if (!IsOpen()) return;
    screen = Screen::None;
    title.clear();
    currentTab = TabStatus::Fan;
    joinTarget.reset();
    joinWithFollow = false;
    onSelect = nullptr;
    auto endedScope = std::exchange(scope, Engine::Disposable());
    auto closeAction = std::exchange(onClose, nullptr);
    endedScope.Dispose();
    closedSubject.OnNext(Engine::Rx::Unit{});
    if (closeAction) closeAction();
}

void Presenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Fan
