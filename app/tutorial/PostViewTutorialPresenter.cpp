#include "app/tutorial/PostViewTutorialPresenter.h"

namespace Tamsine::Tutorial {

using UI::Tutorial::TutorialOverlayPopup;

PostViewTutorialPresenter::PostViewTutorialPresenter(Engine::Guid id, PostViewTutorialModel& model,
                                                     LayerHandler& layerHandler)
    : id(id), model(model), layerHandler(layerHandler) {}

PostViewTutorialPresenter::~PostViewTutorialPresenter() {
    Dispose();
    *alive = false;
}

bool PostViewTutorialPresenter::HasProfileTutorialLayer() const { return false; }
bool PostViewTutorialPresenter::Disposed() const { return disposable->IsDisposed(); }

Engine::Task<TutorialOverlayPopup*> PostViewTutorialPresenter::OpenOverlay(LayerType) { co_return nullptr; }
Engine::Task<void> PostViewTutorialPresenter::ShowPostSwipeTutorial(Swipes, TabChanges) { co_return; }
void PostViewTutorialPresenter::SetupLikeTutorial(CurrentCell, Units, std::function<void()>, TabChanges, Swipes) {}
Engine::Task<void> PostViewTutorialPresenter::ShowLikeTutorial(CurrentCell, UI::PostRelationGroupItem*, Units,
                                                               TabChanges) {
    co_return;
}
void PostViewTutorialPresenter::SetupNotificationTutorial(Notification::ActivityModel&, Engine::RectTransform*,
                                                          ViewOpens, Units, bool) {}
Engine::Task<void> PostViewTutorialPresenter::ShowNotificationTutorial(Notification::ActivityModel&,
                                                                       Engine::RectTransform*, ViewOpens) {
    co_return;
}
Engine::Task<void> PostViewTutorialPresenter::ShowActivityRewardTutorial(Notification::ActivityModel&,
                                                                         UI::NotificationTopView*) {
    co_return;
}
Engine::Task<TutorialOverlayPopup*> PostViewTutorialPresenter::ShowPostShareTutorial() { co_return nullptr; }
void PostViewTutorialPresenter::SetupPostSharingTutorial(Units, Units, Units) {}
Engine::Task<void> PostViewTutorialPresenter::ShowPostSharingTutorial(UI::PostSharing::PostSharingView*) { co_return; }
Engine::Task<void> PostViewTutorialPresenter::ShowProfileTutorial(Engine::RectTransform*) { co_return; }
void PostViewTutorialPresenter::SetupOpenProfileTutorial(Swipes, Units, Engine::RectTransform*) {}
Engine::Task<void> PostViewTutorialPresenter::ShowSubMenuTutorial(Engine::RectTransform*) { co_return; }
void PostViewTutorialPresenter::SetupSubMenuTutorial(Units, Units, Engine::RectTransform*) {}
void PostViewTutorialPresenter::Dispose() { disposable->Dispose(); }

}  // namespace Tamsine::Tutorial
