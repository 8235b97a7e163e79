/*
 * Keeps one achievement screen open at most, as a pair of view and mid, and signals when it
 * closes. Both open calls go through Show(), which closes the current screen before it sets the
 * new one.
 */
#include "app/achievement/AchievementPresenter.h"

#include <utility>

namespace Tamsine::Achievement {

AchievementPresenter::AchievementPresenter(Engine::Guid id, LayerHandler& layerHandler, User::UserModel& userModel,
                                           AchievementModel& model, Tutorial::AchievementTutorialModel& tutorialModel)
    : id(id), layerHandler(layerHandler), userModel(userModel), model(model), tutorialModel(tutorialModel) {}

Engine::Task<void> AchievementPresenter::OpenHistory(std::string mid) {
    if (!mid.empty()) Show(View::History, std::move(mid));
    co_return;
}

Engine::Task<void> AchievementPresenter::OpenProgress() {
    Show(View::Progress, {});
    co_return;
}

AchievementPresenter::~AchievementPresenter() { *alive = false; }

void AchievementPresenter::Show(View shown, std::string mid) {
    if (disposed) return;
    // Reopening the same history does nothing; another mid closes it first, with its event.
    if (view == shown && historyMid == mid) return;
    const auto keep = alive;
    Close();
    // The closing handler may have destroyed, disposed or reopened it: that stands.
    if (!*keep || disposed || view != View::None) return;
    view = shown;
    historyMid = std::move(mid);
}

void AchievementPresenter::Close() {
    if (view == View::None) return;
    // Reset before the event, so a handler sees nothing open and a nested Close() returns at once.
    view = View::None;
    historyMid.clear();
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void AchievementPresenter::Dispose() {
    if (disposed) return;
    // Set before Close(), so Show() refuses a handler's attempt to reopen.
    disposed = true;
    // Held here: a closing handler may destroy this presenter.
    const auto closed = closedSubject;
    Close();
    closed.OnCompleted();
}

}  // namespace Tamsine::Achievement
