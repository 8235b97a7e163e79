#pragma once

#include "app/coord/view/IMultiCoordPreviewView.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The page overview of a post of several pictures ("UI/Coord/CoordConnect", CoordConnect 43).
// The back key reports on OnBackObservable.
class MultiCoordPreviewView final : public CoordViewBase, public IMultiCoordPreviewView {
public:
    // Raised by the page buttons.
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::Rx::Subject<std::int32_t> editSubject;
    Engine::Rx::Subject<std::int32_t> deleteSubject;
    Engine::Rx::Subject<std::int32_t> duplicateSubject;
    Engine::Rx::Subject<std::pair<std::int32_t, std::int32_t>> moveSubject;

    MultiCoordPreviewView();
    ~MultiCoordPreviewView() override;

    void Setup(std::int32_t pageCount, std::int32_t selectedIndex, std::int32_t maxCount,
               GetTexture getTexture) override;
    void OnRemove(std::int32_t index) override { Record("OnRemove", index); }
    void OnDuplicate(std::int32_t index) override { Record("OnDuplicate", index); }
    void OnMove(std::int32_t from, std::int32_t to) override { Record("OnMove", from, to); }

    Engine::Rx::Observable<Engine::Rx::Unit> OnBackObservable() override { return backSubject; }
    Engine::Rx::Observable<std::int32_t> EditObservable() override { return editSubject; }
    Engine::Rx::Observable<std::int32_t> DeleteButtonObservable() override { return deleteSubject; }
    Engine::Rx::Observable<std::int32_t> DuplicateButtonObservable() override { return duplicateSubject; }
    Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> MoveObservable() override { return moveSubject; }
    // The save button carries SaveMulti, the save-draft button SaveDraft.
    Engine::Rx::Observable<Coord::UiEvent> SaveButtonObservable() override;
    Engine::Rx::Observable<Coord::UiEvent> SaveDraftButtonObservable() override;

protected:
    void OnBack(BackReason reason) override { backSubject.OnNext({}); }
};

}  // namespace Tamsine::UI
