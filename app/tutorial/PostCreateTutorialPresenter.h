#pragma once

#include <memory>

#include "engine/core/Rect.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class AbstractSubLayer;
namespace UI {
class ICoordList;
}
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class PostCreateTutorialModel;

// The post-creation tutorial's hooks in the outfit editor. Every hook is optional for the
// editing flow: it shows an overlay or pop-up at most, and the flow goes on without it. This
// form shows none: each hook ends at once, and the ones that give an overlay give none.
class PostCreateTutorialPresenter {
public:
    // The model may be null.
    explicit PostCreateTutorialPresenter(PostCreateTutorialModel* model = nullptr) : model(model) {}

    // The avatar-scene steps of a solo post; the editor does not await it.
    Engine::Task<void> SetupAvatarSceneTutorialAsync(UI::ICoordList* coordList, bool isIntro, bool isSecondAvatarTutorial,
                                                     Engine::CancellationToken cancellationToken = {});
    // The overlay describing posts of several pictures, or none.
    Engine::Task<AbstractSubLayer*> SetupMultiPostCreateMenuTutorial();
    // The pop-up pointing at the anchor, or none.
    Engine::Task<AbstractSubLayer*> SetupChoiceTutorial(Engine::Rect anchor);
    void OnCustomAvatarFromChoiceView() {}
    void ShowCoordConfirmTutorial(bool show) {}
    void OnClosePostConfirmTutorial() {}

    PostCreateTutorialModel* Model() const { return model; }

private:
    PostCreateTutorialModel* model;
};

}  // namespace Tamsine::Tutorial
