#include "app/tutorial/PostCreateTutorialPresenter.h"

#include "app/tutorial/PostCreateAvatarSceneTutorial.h"
#include "app/tutorial/PostCreateTutorialModel.h"

#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"

namespace Tamsine::Tutorial {

PostCreateTutorialPresenter::PostCreateTutorialPresenter(PostCreateTutorialModel* model) : model(model) {}

PostCreateTutorialPresenter::PostCreateTutorialPresenter(Engine::Guid id, PostCreateTutorialModel& model,
                                                         LayerHandler& layerHandler)
    : id(id), model(&model), layerHandler(&layerHandler) {}

PostCreateTutorialPresenter::~PostCreateTutorialPresenter() {
    if (disposable) Dispose();
}

PostCreateTutorialPresenter::PostCreateTutorialPresenter(PostCreateTutorialPresenter&&) noexcept = default;
PostCreateTutorialPresenter& PostCreateTutorialPresenter::operator=(PostCreateTutorialPresenter&&) noexcept = default;

void PostCreateTutorialPresenter::Dispose() {
    disposable->Dispose();
    avatarSceneDisposable->Dispose();
}

Engine::Task<void> PostCreateTutorialPresenter::SetupAvatarSceneTutorialAsync(UI::ICoordList* coordList, bool isIntro,
                                                                              bool isSecondAvatarTutorial,
                                                                              Engine::CancellationToken cancellationToken) {
    if (!model || !layerHandler) return Engine::Tasks::CompletedTask();
    if (!avatarScene)
        avatarScene = std::make_unique<PostCreateAvatarSceneTutorial>(*model, *layerHandler, disposable,
                                                                      avatarSceneDisposable);
    return avatarScene->SetupAvatarSceneTutorialAsync(coordList, isIntro, isSecondAvatarTutorial, cancellationToken);
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupMultiPostCreateMenuTutorial() {
    return Engine::Tasks::FromResult(static_cast<AbstractSubLayer*>(nullptr));
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupChoiceTutorial(Engine::Rect) {
    return Engine::Tasks::FromResult(static_cast<AbstractSubLayer*>(nullptr));
}

Engine::Task<void> PostCreateTutorialPresenter::SetupPostConfirmTutorial(UI::ICoordConfirm*, Dragger*, bool, bool,
                                                                         std::int32_t,
                                                                         Engine::Rx::Observable<Engine::Rx::Unit>) {
    calls.push_back("SetupPostConfirmTutorial");
    return Engine::Tasks::CompletedTask();
}

Engine::Task<void> PostCreateTutorialPresenter::SetupPostConfirmDecoListTutorial(UI::ICoordConfirm*,
                                                                                 std::optional<Engine::Rect>) {
    calls.push_back("SetupPostConfirmDecoListTutorial");
    return Engine::Tasks::CompletedTask();
}

Engine::Task<void> PostCreateTutorialPresenter::SetupPostDialogTutorialAsync(UI::ICoordPostDialog*) {
    calls.push_back("SetupPostDialogTutorialAsync");
    return Engine::Tasks::CompletedTask();
}

void PostCreateTutorialPresenter::OnOpenPostCreateMenu() {
    calls.push_back("OnOpenPostCreateMenu");
    if (model) model->SetOpenPostCreateMenu();
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupPostCreateMenuTutorial() {
    calls.push_back("SetupPostCreateMenuTutorial");
    return Engine::Tasks::FromResult(static_cast<AbstractSubLayer*>(nullptr));
}

void PostCreateTutorialPresenter::SetupPostCreateTutorial(Engine::Rx::Observable<std::int32_t>, Engine::Rect) {
    calls.push_back("SetupPostCreateTutorial");
}

}  // namespace Tamsine::Tutorial
