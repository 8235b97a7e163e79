#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/define/SubLayerType.h"
#include "app/post/presenter/PostPresenter.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine::UI {
class IPostThumbView;
class PostThumbListView;
}  // namespace Tamsine::UI

namespace Tamsine::Post {

// A post viewer presenter that shows its list first as a grid of thumbnails in front of the
// viewer: a tap brings the viewer to the front at that post, back returns to the grid, and back on
// the grid closes both. Main thread.
class PostThumbPresenter : public PostPresenter {
public:
    enum class ViewMode : std::int32_t {
        // No grid is open (also once the grid has started closing).
        Full = 0,
        // The grid is shown, the viewer lies behind it.
        List = 1,
        // The viewer is in front, the grid is hidden but kept.
        Post = 2,
    };
    ENGINE_ENUM_IN_CLASS(ViewMode, Full, List, Post)

    // Back requests closer than this many update frames count once.
    static constexpr int BackThrottleFrames = 2;

    PostThumbPresenter(Engine::Guid id, Model& model, ISceneHandler* sceneHandler, LayerHandler& layerHandler,
                       const IMasterHandler* masterHandler, Audio::AudioPlayer* audioPlayer,
                       const IReadOnlyFollowModel& followModel, ThumbTextureFactory& thumbnailFactory,
                       Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
                       CheckContinueDraft checkContinueDraft, bool isEmphasizeSelf);
    ~PostThumbPresenter() override;

    // Forgets the header, closes the grid at once, then clears the viewer.
    void Clear() override;
    void OnBackHeader() override;
    // Kept until Clear and applied to every grid that opens; the viewer's header never sorts.
    void SetupHeader(bool isLightUi, const std::string& title, const std::string& subTitle,
                     std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> sortIndex,
                     std::vector<std::string> sortNames) override;

    // The grid's screen kind.
    virtual SubLayerType ThumbViewSubLayerType() const { return SubLayerType::PostThumbView; }
    // Opens the grid, or shows the kept one again.
    virtual Engine::Task<void> OpenThumbList();
    // A grid cell was tapped.
    virtual void OnSelect(std::int32_t index);
    // Applies the current view mode: opens the grid, hides it behind the viewer or shows it again.
    Engine::Task<void> ChangeView();

    // The open grid, or null.
    UI::IPostThumbView* ThumbListView() const;
    Engine::Rx::ReadOnlyReactiveProperty<ViewMode> CurrentViewMode() const { return currentViewMode; }

protected:
    // The open grid when it is the plain thumbnail grid, else null.
    UI::PostThumbListView* Grid() const;
    // Makes `view` (a screen that is an IPostThumbView) the grid the view switching works on, or
    // forgets the grid with null; the caller then owns its closing.
    void SetThumbView(AbstractSubLayer* view);
    // Applies the kept header to the grid again, without sorting; nothing when none is kept.
    void ReapplyCachedHeader();
    // Forgets the kept header.
    void ForgetCachedHeader() { isHeaderParamCacheOnce = false; }
    // Moves the open viewer to post vIndex, picture 0, without animation.
    void MoveViewerTo(std::int32_t vIndex);
    // Hides the grid behind the viewer and then sets Post.
    void ShowViewerInFront();
    // Shows the hidden grid again (mode List, viewer behind); whether a grid is open.
    bool ShowKeptGrid();

    const bool isEmphasizeSelf;
    Engine::Rx::ReactiveProperty<ViewMode> currentViewMode{ViewMode::Full};
    // The subscriptions on the open grid; they go with it.
    Engine::CompositeDisposable gridDisposable;

private:
    static Engine::Task<void> OpenThumbListCore(std::shared_ptr<bool> alive, PostThumbPresenter* self);
    static Engine::Task<void> ChangeViewCore(PostThumbPresenter* self);
    void OnBack();
    void ApplyHeader();

    UI::IPostThumbView* ThumbView() const;

    // A screen that is an IPostThumbView.
    Engine::ObjectRef<AbstractSubLayer> thumbListView;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    bool isHeaderParamCacheOnce = false;
    bool isLightUi = false;
    std::string title;
    std::string subTitle;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> sortIndex;
    std::vector<std::string> sortNames;
    Engine::CompositeDisposable headerDisposable;
    // A grid is loading: a second opening meanwhile is dropped.
    bool thumbListOpening = false;
    // Counts the Clears, so a grid that arrives after one is closed.
    std::uint64_t clearGeneration = 0;
};

}  // namespace Tamsine::Post
