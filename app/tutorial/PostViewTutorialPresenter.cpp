#include "app/tutorial/PostViewTutorialPresenter.h"

namespace Tamsine::Tutorial {

PostViewTutorialPresenter::PostViewTutorialPresenter(Engine::Guid id, PostViewTutorialModel& model,
                                                     LayerHandler& layerHandler)
    : id(id), model(model), layerHandler(layerHandler) {}

Engine::Task<void> PostViewTutorialPresenter::ShowPostSwipeTutorial(Swipes, TabChanges) {
    calls.push_back("ShowPostSwipeTutorial");
    co_return;
}

void PostViewTutorialPresenter::SetupNotificationTutorial(Notification::ActivityModel&, Engine::Rect,
                                                          Engine::Rx::Observable<UI::NotificationTopView*>, Units,
                                                          bool) {
    calls.push_back("SetupNotificationTutorial");
}

Engine::Task<void> PostViewTutorialPresenter::ShowActivityRewardTutorial(Notification::ActivityModel&,
                                                                         UI::NotificationTopView*) {
    calls.push_back("ShowActivityRewardTutorial");
    co_return;
}

void PostViewTutorialPresenter::SetupLikeTutorial(CurrentCell, Units, std::function<void()>, TabChanges, Swipes) {
    calls.push_back("SetupLikeTutorial");
}

Engine::Task<void> PostViewTutorialPresenter::ShowLikeTutorial(CurrentCell, UI::PostRelationGroupItem*, Units,
                                                               TabChanges) {
    calls.push_back("ShowLikeTutorial");
    co_return;
}

void PostViewTutorialPresenter::SetupOpenProfileTutorial(Swipes, Units, Engine::Rect) {
    calls.push_back("SetupOpenProfileTutorial");
}

void PostViewTutorialPresenter::SetupPostSharingTutorial(Units, Units, Units) {
    calls.push_back("SetupPostSharingTutorial");
}

void PostViewTutorialPresenter::SetupSubMenuTutorial(Units, Units, Engine::Rect) {
    calls.push_back("SetupSubMenuTutorial");
}

Engine::Task<void> PostViewTutorialPresenter::ShowPostSharingTutorial(UI::PostSharing::PostSharingView*) {
    calls.push_back("ShowPostSharingTutorial");
    co_return;
}

}  // namespace Tamsine::Tutorial
