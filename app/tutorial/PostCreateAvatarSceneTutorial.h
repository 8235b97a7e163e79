#pragma once

#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace UI {
class ICoordList;
namespace Tutorial {
class TutorialOverlayPopup;
}
}  // namespace UI
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class PostCreateTutorialModel;

// The post-creation tutorial's hints on the outfit editor's item list: a sequence shown one hint
// after the other (the trial's banner, the change-avatar button, choosing an item, the category
// tabs) and three bubbles armed by the kind of category the user opens (accessories, face parts,
// room items). Each shows once. What one run starts is thrown away when a full screen covers the
// list, and a new run begins when the list shows again. Main thread.
class PostCreateAvatarSceneTutorial {
public:
    static constexpr const char* IntroText =
        "選択したテーマのアイテムを\n自由に組み合わせることができます\n\nテーマ内のアイテムはすべてプレゼントします";
    static constexpr const char* SecondAvatarIntroText =
        "この子が2人目のGLIMMです\nあなた好みにコーデして、\nふたりのGLIMMを投稿してみましょう";
    static constexpr const char* ChangeAvatarText = "コーデするGLIMMを変更できます";
    static constexpr const char* ItemSelectText = "使用するアイテムを\n選択します";
    static constexpr const char* CategoryTabText = "アイテムのカテゴリを変更します";
    static constexpr const char* AccessoryText = "一部のアイテムは\n複数組み合わせできます";
    static constexpr const char* FacePartsText = "アイなどフェイスパーツは\n位置や大きさを自分好みに変更できます";
    static constexpr const char* FinishCoordText =
        "ファッションとシーンで使用するアイテムが決まったら\n仕上げに入りましょう";

    static constexpr double SequenceHintSeconds = 5.0;
    static constexpr double CategoryHintSeconds = 6.0;

    // `disposable` is the presenter's collection for the scene's life, `avatarSceneDisposable` the
    // one of the current run; the presenter's disposal of either ends what this class put there.
    // The model and the layer facade are borrowed and must outlive this object.
    PostCreateAvatarSceneTutorial(PostCreateTutorialModel& model, LayerHandler& layerHandler,
                                  std::shared_ptr<Engine::CompositeDisposable> disposable,
                                  std::shared_ptr<Engine::CompositeDisposable> avatarSceneDisposable);
    ~PostCreateAvatarSceneTutorial();
    PostCreateAvatarSceneTutorial(const PostCreateAvatarSceneTutorial&) = delete;
    PostCreateAvatarSceneTutorial& operator=(const PostCreateAvatarSceneTutorial&) = delete;

    // Starts a run over the list, replacing the one before. Ends when the sequence is through (or
    // at once when nothing is due); the armed bubbles outlive it. Never fails.
    Engine::Task<void> SetupAvatarSceneTutorialAsync(UI::ICoordList* coordList, bool isIntro,
                                                     bool isSecondAvatarTutorial,
                                                     Engine::CancellationToken cancellationToken = {});

private:
    struct Run;
    enum class CategoryHint { Accessory, FaceParts, FinishCoord };

    // A run past its checks, with its drawing watch set; null when none was started (nothing due,
    // no list, or the list covered: the watch then starts one once it shows).
    std::shared_ptr<Run> StartRun(UI::ICoordList* coordList, bool isIntro, bool isSecondAvatarTutorial,
                                  Engine::CancellationToken cancellationToken);
    bool NothingDue(bool isIntro, bool isSecondAvatarTutorial) const;
    void WatchDrawing(const std::shared_ptr<Run>& run, bool covered);
    void ArmCategoryHints(const std::shared_ptr<Run>& run);

    using Self = PostCreateAvatarSceneTutorial;
    using Overlay = UI::Tutorial::TutorialOverlayPopup;
    static Engine::Task<void> RunSequence(std::shared_ptr<bool> alive, Self* self, std::shared_ptr<Run> run);
    // An overlay for one hint, closed when the list's close has finished; none when it did not open
    // or the list is gone. Cancelled when `token` was cancelled while it opened.
    static Engine::Task<Overlay*> CreateLayer(std::shared_ptr<bool> alive, Self* self, std::shared_ptr<Run> run,
                                              Engine::CancellationToken token);
    static Engine::Task<void> ShowIntroTutorial(std::shared_ptr<bool> alive, Self* self, std::shared_ptr<Run> run,
                                                bool isSecond, Engine::CancellationToken token);
    static Engine::Task<void> ShowChangeAvatarTutorial(std::shared_ptr<bool> alive, Self* self,
                                                       std::shared_ptr<Run> run, Engine::CancellationToken token);
    static Engine::Task<void> ShowItemSelectTutorial(std::shared_ptr<bool> alive, Self* self,
                                                     std::shared_ptr<Run> run, Engine::CancellationToken token);
    static Engine::Task<void> ShowCategoryTutorial(std::shared_ptr<bool> alive, Self* self, std::shared_ptr<Run> run,
                                                   Engine::CancellationToken token);
    static Engine::Task<void> ShowCategoryHint(std::shared_ptr<bool> alive, Self* self, std::shared_ptr<Run> run,
                                               CategoryHint hint);

    PostCreateTutorialModel& model;
    LayerHandler& layerHandler;
    std::shared_ptr<Engine::CompositeDisposable> disposable;
    std::shared_ptr<Engine::CompositeDisposable> avatarSceneDisposable;
    // One run at a time, so one watch: a new run's watch replaces the last one.
    std::shared_ptr<Engine::SerialDisposable> drawingWatch = std::make_shared<Engine::SerialDisposable>();
    std::weak_ptr<Run> currentRun;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Tutorial
