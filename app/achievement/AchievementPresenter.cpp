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

AchievementPresenter::~AchievementPresenter() = default;

void AchievementPresenter::Show(View shown, std::string mid) {
    if (openState.IsDisposed()) return;
    if (view == shown && historyMid == mid) return;
    // The closing handler may have destroyed, disposed or reopened it: that stands.
    if (!openState.Open()) return;
    view = shown;
    historyMid = std::move(mid);
}

void AchievementPresenter::ResetView() {
    view = View::None;
    historyMid.clear();
}

void AchievementPresenter::Close() { openState.Close(); }

void AchievementPresenter::Dispose() { openState.Dispose(); }

}  // namespace Tamsine::Achievement
