#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/savedata/record/PostDraftData.h"
#include "app/utility/SimpleStateMachine.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class AbstractSubLayer;
class LayerHandler;
namespace UI {
class CoordDraftListView;
}
}  // namespace Tamsine

namespace Tamsine::Coord::Draft {

class Model;
struct DraftListItemModel;

// Drives the drafts screen: the saved drafts with their count against the limit, a draft picked
// to adjust or to finish (copied into the working drafts, then handed to the scene), deleting in
// delete mode, and the clean-up of drafts whose rented items expired after telling the user. It
// never opens a draft itself. Main thread only.
class Presenter final : public Engine::IDisposable {
public:
    enum class ViewState : int { None = 0, Select = 1, Delete = 2 };
    // (the draft, now the working copy; true to adjust it in the editor, false to finish it)
    using Selection = std::pair<SaveData::PostDraftData, bool>;

    static constexpr const char* DeletedToast = "下書きを削除しました";
    static constexpr float DeletedToastSeconds = 1.5f;
    static constexpr const char* RentalExpiredBody =
        "一部の下書きで使用している\nアイテムのレンタル期限が過ぎています\n利用できない下書きを削除します";

    // Both borrowed; the layer may be null (nothing opens).
    Presenter(Engine::Guid id, LayerHandler* layerHandler, Model& model);
    ~Presenter() override;

    const Engine::Guid& Id() const { return id; }

    // Opens the drafts screen on Front and, when a saved rental draft has expired, the dialog whose
    // closing deletes those; completes once both are set up. Nothing while a screen is open or
    // opening, or once disposed.
    Engine::Task<void> OpenDraftMenu();
    // Closes the open screen with its transition; nothing when none is open.
    void CloseDraftListView();
    // Copies the saved draft into the working drafts and publishes it; nothing when it is gone.
    void OnSelectDraftData(std::int32_t draftId, bool isCustom);

    Engine::Rx::Observable<Selection> SelectDraftObs() { return selectDraftSubject; }
    // The user left the screen by back in select mode.
    Engine::Rx::Observable<Engine::Rx::Unit> DraftListViewBackObs() { return draftListViewBackSubject; }

    // For tests and the probe: the open screen (null once it starts closing) and its mode.
    UI::CoordDraftListView* DraftListView() const;
    ViewState CurrentState() const;

    // Closes the screen and the dialog at once and ends every stream; safe twice.
    void Dispose() override;

private:
    using StateMachine = SimpleStateMachine::SimpleStateMachine<ViewState>;

    static Engine::Task<void> OpenDraftMenuCore(std::shared_ptr<bool> alive, Presenter* self);
    // Steps of an opening, once the screen is open.
    void Wire(UI::CoordDraftListView& view);
    static Engine::Task<void> ShowRentalExpiredDialog(std::shared_ptr<bool> alive, Presenter* self);
    void OnBack();
    void OnDelete(const std::vector<std::shared_ptr<DraftListItemModel>>& rows);
    void ChangeState(ViewState state);
    // Holds the layer in `disposable` until it is destroyed; disposing closes it at once.
    void Own(AbstractSubLayer& layer);

    Engine::Guid id;
    LayerHandler* layerHandler;
    Model& model;
    Engine::ObjectRef<UI::CoordDraftListView> draftListView;
    bool opening = false;
    // The machine of the present opening; it goes with its screen.
    std::shared_ptr<StateMachine> stateMachine;
    // Shared so that the layer handler can hand a screen that finishes opening late to it, or
    // close it when it is gone.
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::Rx::Subject<Selection> selectDraftSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> draftListViewBackSubject;
    // Read by awaits and callbacks that may run after the presenter is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool disposed = false;
};

}  // namespace Tamsine::Coord::Draft
