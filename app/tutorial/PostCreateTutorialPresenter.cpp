#include "app/tutorial/PostCreateTutorialPresenter.h"

#include "engine/tasks/Task.h"

namespace Tamsine::Tutorial {

Engine::Task<void> PostCreateTutorialPresenter::SetupAvatarSceneTutorialAsync(UI::ICoordList*, bool, bool,
                                                                              Engine::CancellationToken) {
    return Engine::Tasks::CompletedTask();
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupMultiPostCreateMenuTutorial() {
    return Engine::Tasks::FromResult(static_cast<AbstractSubLayer*>(nullptr));
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupChoiceTutorial(Engine::Rect) {
    return Engine::Tasks::FromResult(static_cast<AbstractSubLayer*>(nullptr));
}

}  // namespace Tamsine::Tutorial
