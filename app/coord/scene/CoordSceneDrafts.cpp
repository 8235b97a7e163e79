#include "app/coord/draft/Model.h"
#include "app/coord/draft/Presenter.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordScene.h"
#include "app/ui/coord/CoordDraftSavedDialog.h"

// Saving drafts, the saved dialog and reopening a saved draft.

namespace Tamsine::Coord {

UI::CoordDraftSavedDialog* CoordScene::DraftSavedDialog() const { return draftSavedDialog.Get(); }

Engine::Task<void> CoordScene::OpenDraftSavedDialog(SaveData::PostDraftData, bool) { co_return; }

Engine::Task<void> CoordScene::ApplyDraft(SaveData::PostDraftData, bool) { co_return; }

void CoordScene::LoadOriginalPostCoordDraft(const SaveData::PostDraftData&, bool) {}

Engine::Task<bool> CoordScene::LoadCollabPostCoordDraft(SaveData::PostDraftData, bool) { co_return false; }

Engine::Task<bool> CoordScene::LoadRentalPostCoordDraft(SaveData::PostDraftData, bool) { co_return false; }

}  // namespace Tamsine::Coord
