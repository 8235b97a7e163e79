#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Rect.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class AbstractSubLayer;
class Dragger;
class LayerHandler;
namespace UI {
class ICoordConfirm;
class ICoordList;
class ICoordPostDialog;
}  // namespace UI
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class PostCreateAvatarSceneTutorial;
class PostCreateTutorialModel;

// The post-creation tutorial's hooks in the outfit editor. Every hook is optional for the
// editing flow: it shows an overlay or pop-up at most, and the flow goes on without it. Only the
// item list's steps show hints so far (given a model and a layer facade); every other hook ends
// at once, and the ones that give an overlay give none.
class PostCreateTutorialPresenter {
public:
    // The model may be null.
    explicit PostCreateTutorialPresenter(PostCreateTutorialModel* model = nullptr);
    // The home scene's, with its id.
    PostCreateTutorialPresenter(Engine::Guid id, PostCreateTutorialModel& model, LayerHandler& layerHandler);
    ~PostCreateTutorialPresenter();
    PostCreateTutorialPresenter(PostCreateTutorialPresenter&&) noexcept;
    PostCreateTutorialPresenter& operator=(PostCreateTutorialPresenter&&) noexcept;

    const Engine::Guid& Id() const { return id; }

    // The home scene's hooks around the new-post button and menu. The menu's opening is
    // recorded in the model; the hints show nothing yet.
    void OnOpenPostCreateMenu();
    // The pop-up over the new-post menu, or none when it is not due.
    Engine::Task<AbstractSubLayer*> SetupPostCreateMenuTutorial();
    void SetupPostCreateTutorial(Engine::Rx::Observable<std::int32_t> swipes, Engine::Rect createButtonRect);

    // The avatar-scene steps of a solo post; the editor does not await it.
    Engine::Task<void> SetupAvatarSceneTutorialAsync(UI::ICoordList* coordList, bool isIntro, bool isSecondAvatarTutorial,
                                                     Engine::CancellationToken cancellationToken = {});
    // The overlay describing posts of several pictures, or none.
    Engine::Task<AbstractSubLayer*> SetupMultiPostCreateMenuTutorial();
    // The pop-up pointing at the anchor, or none.
    Engine::Task<AbstractSubLayer*> SetupChoiceTutorial(Engine::Rect anchor);
    void OnCustomAvatarFromChoiceView() {}
    void ShowCoordConfirmTutorial(bool show) {}
    void OnClosePostConfirmTutorial() { calls.push_back("OnClosePostConfirmTutorial"); }
    // The finish screen's hooks: a tap on the disabled post button, the screen's steps around the
    // current avatar's mover, the decoration list's step, and the post dialog's steps (none of
    // them awaited by the editor).
    void ShowNotPostMessage() { calls.push_back("ShowNotPostMessage"); }
    Engine::Task<void> SetupPostConfirmTutorial(UI::ICoordConfirm* confirm, Dragger* currentMover, bool isInitialTrial,
                                                bool isSecondAvatarTutorial, std::int32_t myAvatarShowCount,
                                                Engine::Rx::Observable<Engine::Rx::Unit> onAddShowAvatar);
    Engine::Task<void> SetupPostConfirmDecoListTutorial(UI::ICoordConfirm* confirm, std::optional<Engine::Rect> area);
    Engine::Task<void> SetupPostDialogTutorialAsync(UI::ICoordPostDialog* dialog);
    // The finish-screen and post-dialog hooks asked for, by name, in order.
    const std::vector<std::string>& Calls() const { return calls; }

    PostCreateTutorialModel* Model() const { return model; }

    // Ends every subscription and closes every hint it holds at once.
    void Dispose();

private:
    Engine::Guid id;
    PostCreateTutorialModel* model;
    LayerHandler* layerHandler = nullptr;
    std::vector<std::string> calls;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    std::shared_ptr<Engine::CompositeDisposable> avatarSceneDisposable = std::make_shared<Engine::CompositeDisposable>();
    std::unique_ptr<PostCreateAvatarSceneTutorial> avatarScene;
};

}  // namespace Tamsine::Tutorial
