/*
 * Keeps an editable page list in step with the stored working drafts. Init fills the list from the
 * stores; Remove, Duplicate and Move check their indexes, change the list in memory and hand over
 * to Save, which empties the stores and writes them again from the list. Init and Save both return
 * early on a null accessor, Init after it has cleared the list.
 */
#include "app/coord/model/MultiCoordModel.h"

#include <string>
#include <vector>

#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

MultiCoordModel::DraftModel::DraftModel(const DraftModel& other) {
    if (other.PostTempDraftData)
        PostTempDraftData.emplace(*other.PostTempDraftData, SaveData::PostTempDraftData::CopyAsNew{});
}

void MultiCoordModel::Init() {
    draftModels.clear();
    if (!coordDraftAccessor) return;
    SaveData::PostTempDraftAccessor& drafts = coordDraftAccessor->PostTempDraftAccessor();
    const std::int32_t count = drafts.Count();
    for (std::int32_t index = 0; index < count; ++index) draftModels.emplace_back(drafts.GetOrDefault(index));
}

void MultiCoordModel::Save() {
    if (!coordDraftAccessor) return;
    SaveData::PostTempDraftAccessor& drafts = coordDraftAccessor->PostTempDraftAccessor();
    // A page without a document (a gap in the stored indexes) has nothing to write: it goes.
    std::erase_if(draftModels, [](const DraftModel& page) { return !page.PostTempDraftData; });
    drafts.ClearAll();
    std::int32_t draftId = 0;
    std::int32_t postIndex = 0;
    for (DraftModel& page : draftModels) {
        SaveData::PostTempDraftData& data = *page.PostTempDraftData;
        // The last page with a nonzero id decides: ids 0, 7, 0 give 7 to all three pages, and with
        // none set they all get 0.
        if (data.DraftId != 0) draftId = data.DraftId;
        data.Id = 0;
        data.PostIndex = postIndex++;
        drafts.Save(data);
    }
    // Every page joins the saved draft again, a duplicated one (whose copy has none) too.
    drafts.ApplyDraftId(draftId);
    // Mirrors the applied id in memory, so the next Save still finds it after the page that
    // supplied it is removed.
    for (DraftModel& page : draftModels) page.PostTempDraftData->DraftId = draftId;
}

void MultiCoordModel::CheckIndex(std::int32_t index, std::size_t size, const char* name) const {
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        throw Engine::ArgumentOutOfRangeException(name, "The page list has no page " + std::to_string(index) + ".");
}

void MultiCoordModel::Remove(std::int32_t index) {
    CheckIndex(index, draftModels.size(), "index");
    draftModels.erase(draftModels.begin() + index);
    Save();
}

void MultiCoordModel::Duplicate(std::int32_t index) {
    CheckIndex(index, draftModels.size(), "index");
    // A local copy, because the insert may reallocate the vector and would invalidate a reference
    // into it.
    DraftModel copy(draftModels[static_cast<std::size_t>(index)]);
    draftModels.insert(draftModels.begin() + index + 1, std::move(copy));
    Save();
}

void MultiCoordModel::Move(std::int32_t selectedIndex, std::int32_t insertIndex) {
    CheckIndex(selectedIndex, draftModels.size(), "selectedIndex");
    // After the removal the page may go anywhere from the front to the end.
    CheckIndex(insertIndex, draftModels.size(), "insertIndex");
    DraftModel page = std::move(draftModels[static_cast<std::size_t>(selectedIndex)]);
    draftModels.erase(draftModels.begin() + selectedIndex);
    // With pages A, B, C, Move(0, 2) has B, C left after the erase and inserts at the end, giving
    // B, C, A.
    draftModels.insert(draftModels.begin() + insertIndex, std::move(page));
    Save();
}

}  // namespace Tamsine::Coord
