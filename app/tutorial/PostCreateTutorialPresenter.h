#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine {
class AbstractSubLayer;
class Dragger;
class LayerHandler;
enum class LayerType : std::int32_t;
namespace UI {
class CoordConfirm;
class ICoordList;
class ICoordPostDialog;
namespace Avatar {
class AvatarSelectListView;
}
namespace Tutorial {
class TutorialOverlayPopup;
}
}  // namespace UI
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class PostCreateAvatarSceneTutorial;
class PostCreateTutorialModel;

// The hints that lead a new user from the home feed to a first published post: the create
// button, the new-post menus, the choice view, the outfit editor's item list and the finish
// screen. The screens call one hook at the moment a hint may be due; the presenter decides only
// whether it is, shows it on an overlay of its own and records the step. It never steers the flow:
// a hint that cannot show is simply absent. One per scene; main thread.
//
// Built without a model or a layer facade, every hook shows nothing.
class PostCreateTutorialPresenter {
public:
    static constexpr const char* CreateButtonText = "新しいコーデを作成します";
    static constexpr const char* ChoiceCustomText = "選択中のコーデをより細かくカスタムできます";
    static constexpr const char* AvatarMoveText = "GLIMMは移動や反転\n拡大、回転の操作ができます";
    static constexpr const char* AddAvatarText = "GLIMMを追加できます";
    static constexpr const char* TwoAvatarPostText = "ふたりの配置が決まったら\nコーデを投稿しましょう";
    static constexpr const char* StampText = "スタンプを使ってデコレーションしましょう";
    static constexpr const char* DecoTextText = "テキストを追加できます";
    static constexpr const char* HashTagText = "ハッシュタグでコーデが見つかりやすくなります";
    static constexpr const char* LayerModeText = "レイヤーを使った操作に切り替えられます";
    static constexpr const char* FinishCoordText = "コーデが完成したら次へ";
    static constexpr const char* DecoListText = "表示順の入れ替えと\nロックができます";
    static constexpr const char* NotPostText = "GLIMMをふたり配置しましょう";
    static constexpr const char* SelectAddAvatarText = "追加するGLIMMを選択できます";
    static constexpr const char* PostDialogText = "コーデを投稿しましょう";

    static constexpr double CreateButtonDelaySeconds = 0.2;
    static constexpr double PostConfirmShowSeconds = 6.0;
    static constexpr double AvatarMoveShowSeconds = 6.0;
    static constexpr double DecoListShowSeconds = 6.0;
    static constexpr double NotPostShowSeconds = 3.0;

    // Shows nothing; for editors run without the tutorial.
    explicit PostCreateTutorialPresenter(PostCreateTutorialModel* model = nullptr);
    // The model and the layer facade are borrowed and must outlive the presenter.
    PostCreateTutorialPresenter(Engine::Guid id, PostCreateTutorialModel& model, LayerHandler& layerHandler);
    ~PostCreateTutorialPresenter();
    PostCreateTutorialPresenter(const PostCreateTutorialPresenter&) = delete;
    PostCreateTutorialPresenter& operator=(const PostCreateTutorialPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    PostCreateTutorialModel* Model() const { return model; }

    // ---- Home: the create button and the new-post menu ----

    // Until the create button is tapped: counts each swipe and, once enough were counted, shows the
    // create button's bubble. Nothing without the button.
    void SetupPostCreateTutorial(Engine::Rx::Observable<Engine::Rx::Unit> swipes, Engine::RectTransform* createButton);
    // One bubble at a time, a little after the call; the next swipe dismisses it for good. Gives
    // the bubble open already, the new one, or none.
    Engine::Task<AbstractSubLayer*> ShowPostCreateTutorial(Engine::RectTransform* createButton,
                                                           Engine::Rx::Observable<Engine::Rx::Unit> swipes);
    // The home's new-post menu has opened: the create button counts as tapped.
    void OnOpenPostCreateMenu();
    // The outfit-description panel over the menu until the first post, or none.
    Engine::Task<AbstractSubLayer*> SetupPostCreateMenuTutorial();

    // ---- Outfit editor ----

    // The panel describing posts of several pictures until one was published, or none.
    Engine::Task<AbstractSubLayer*> SetupMultiPostCreateMenuTutorial();
    // The bubble at the choice view's customise button until the user customised once, or none.
    Engine::Task<AbstractSubLayer*> SetupChoiceTutorial(Engine::RectTransform* customButton);
    void OnCustomAvatarFromChoiceView();
    // The item list's steps of a solo post; the editor does not await it.
    Engine::Task<void> SetupAvatarSceneTutorialAsync(UI::ICoordList* coordList, bool isIntro, bool isSecondAvatarTutorial,
                                                     Engine::CancellationToken cancellationToken = {});

    // ---- Finish screen ----

    // The hint of each opening of the finish screen for the user's first posts: moving the avatar
    // in the initial trial, adding and placing the second one in the second-avatar trial, otherwise
    // one decoration tool per post.
    Engine::Task<void> SetupPostConfirmTutorial(UI::CoordConfirm* confirm, Dragger* currentMover, bool isInitialTrial,
                                                bool isSecondAvatarTutorial, std::int32_t myAvatarShowCount,
                                                Engine::Rx::Observable<Engine::Rx::Unit> onAddShowAvatar);
    // Closes the finish screen's hint, if one is open.
    void OnClosePostConfirmTutorial();
    // Shows or hides the finish screen's hint, if one is open.
    void ShowCoordConfirmTutorial(bool show);
    // The bubble at the post button after the first move of the avatar; it lives with the screen.
    Engine::Task<void> OnAvatarMoveTutorialCompleted(UI::CoordConfirm* confirm);
    // A reminder at the disabled post button, one per tap; it lives with the screen.
    Engine::Task<void> ShowNotPostMessage(UI::CoordConfirm* confirm);
    // The decoration list's bubble, once, while the list is in its custom mode (`area` set); none
    // closes the finish screen's hint. The bubble points at the screen's decoration-list anchor.
    Engine::Task<void> SetupPostConfirmDecoListTutorial(UI::CoordConfirm* confirm, std::optional<Engine::Rect> area);
    // The bubble at the avatar list's first avatar not yet placed, until one was chosen, or none.
    Engine::Task<AbstractSubLayer*> SetupSelectAddAvatarTutorialAsync(UI::Avatar::AvatarSelectListView* list);
    // The bubble on the post dialog, at every opening, or none.
    Engine::Task<AbstractSubLayer*> SetupPostDialogTutorialAsync(UI::ICoordPostDialog* dialog);

    // The finish screen's hint (post-confirm or decoration list) while it is open.
    UI::Tutorial::TutorialOverlayPopup* CoordConfirmTutorialLayer() const;
    // The create button's bubble while it is open.
    UI::Tutorial::TutorialOverlayPopup* PostCreateTutorialLayer() const;

    // The hooks asked for around the new-post menu and the finish screen, by name, in order.
    const std::vector<std::string>& Calls() const { return calls; }

    // Ends every subscription and closes every hint it holds at once.
    void Dispose();
    bool IsDisposed() const { return disposable->IsDisposed(); }

private:
    bool CanShow() const;
    // An overlay on the layer, kept in `disposable` unless `keep` is false; none when it did not open.
    Engine::Task<UI::Tutorial::TutorialOverlayPopup*> OpenOverlay(LayerType layer, bool keep = true);
    // The common part of the finish screen's two tracked hints: stored, closed with the screen,
    // its subscriptions ended as it starts closing. Gives the hint's collection.
    std::shared_ptr<Engine::CompositeDisposable> TrackCoordConfirmLayer(UI::Tutorial::TutorialOverlayPopup& overlay,
                                                                        UI::CoordConfirm& confirm);
    void CloseCoordConfirmLayerAfter(const std::shared_ptr<Engine::CompositeDisposable>& hint, double seconds);
    void CloseCoordConfirmLayer();
    // One short-lived bubble bound to the finish screen's object.
    Engine::Task<void> ShowScreenBubble(UI::CoordConfirm* confirm, const char* text, bool toDisabledButton,
                                        Engine::Vector2 popOffset, double seconds);

    Engine::Guid id;
    PostCreateTutorialModel* model;
    LayerHandler* layerHandler = nullptr;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    std::shared_ptr<Engine::CompositeDisposable> avatarSceneDisposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> postCreateTutorialLayer;
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> coordConfirmTutorialLayer;
    // Set while the create button's bubble waits or opens, so that a second trigger then adds none.
    bool openingPostCreate = false;
    bool openingDecoList = false;
    // Whether the decoration list was last reported in its custom mode.
    bool decoListWanted = false;
    std::vector<std::string> calls;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Built on first use: the item list's hints and their state.
    std::unique_ptr<PostCreateAvatarSceneTutorial> avatarScene;
};

}  // namespace Tamsine::Tutorial
