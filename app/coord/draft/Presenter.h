#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "app/savedata/record/PostDraftData.h"
#include "app/utility/SimpleStateMachine.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace UI {
class CoordDraftListView;
}
}  // namespace Tamsine

namespace Tamsine::Coord::Draft {

class Model;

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

    // Opens the drafts screen on Front; nothing while one is open or opening.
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

    void Dispose() override;

private:
    Engine::Guid id;
    LayerHandler* layerHandler;
    Model& model;
    Engine::ObjectRef<UI::CoordDraftListView> draftListView;
    bool opening = false;
    std::unique_ptr<SimpleStateMachine::SimpleStateMachine<ViewState>> stateMachine;
    Engine::CompositeDisposable disposable;
    Engine::Rx::Subject<Selection> selectDraftSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> draftListViewBackSubject;
    // Read by awaits that may resume after the presenter is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool disposed = false;
};

}  // namespace Tamsine::Coord::Draft
