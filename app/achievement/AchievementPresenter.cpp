#include "app/achievement/AchievementPresenter.h"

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

void AchievementPresenter::Show(View shown, std::string mid) {
    if (disposed) return;
    if (view == shown && historyMid == mid) return;
    Close();
    view = shown;
    historyMid = std::move(mid);
}

void AchievementPresenter::Close() {
    if (view == View::None) return;
    view = View::None;
    historyMid.clear();
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void AchievementPresenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Achievement
