#include "app/coord/draft/Model.h"

#include <algorithm>

#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/savedata/draft/RentalPostTempDraftAccessor.h"

namespace Tamsine::Coord::Draft {

Model::~Model() { Dispose(); }

Model::Rows& Model::LoadListData() { return listData; }

std::optional<Model::PostDraftData> Model::ApplyDraftToTempDraft(const std::optional<PostDraftData>& draft) {
    return draft;
}

std::optional<Model::PostDraftData> Model::ApplyDraftToTempDraft(std::int32_t) { return std::nullopt; }

bool Model::RemoveRentedItemsFromRentalPostDraft(std::int32_t, std::span<const std::string>,
                                                 std::optional<PostDraftData>& updated) {
    updated.reset();
    return false;
}

void Model::DeleteDraft(std::int32_t) {}

void Model::DeleteDrafts(std::span<const Row>) {}

bool Model::HasAnyRentalExpiredDraft() const { return false; }

void Model::DeleteRentalExpiredDrafts() {}

void Model::Dispose() {
    if (disposed) return;
    disposed = true;
    draftAccessor = nullptr;
    listData.Dispose();
}

std::int32_t Model::GetDraftCount() const {
    return draftAccessor ? draftAccessor->PostDraftAccessor().GetCollectionCount() : 0;
}

bool Model::HasPostDraftId() const {
    if (!draftAccessor) return false;
    const auto drafts = draftAccessor->PostTempDraftAccessor().GetAll();
    return std::any_of(drafts.begin(), drafts.end(), [](const auto& draft) { return draft.DraftId != 0; });
}

bool Model::HasRentalPostDraftId(const std::string& shopId) const {
    if (!draftAccessor) return false;
    const auto draft = draftAccessor->RentalPostTempDraftAccessor().GetOrDefault(shopId);
    return draft && draft->DraftId != 0;
}

std::optional<Model::PostDraftData> Model::SavePostDraft(const Thumbnail& thumb) {
    if (!draftAccessor) return std::nullopt;
    auto& working = draftAccessor->PostTempDraftAccessor();
    std::optional<PostDraftData> saved = draftAccessor->PostDraftAccessor().UpdatePostDrafts(working.GetAll(), thumb);
    if (saved) working.ApplyDraftId(saved->Id);
    return saved;
}

std::optional<Model::PostDraftData> Model::SaveRentalPostDraft(const std::string& shopId, const Thumbnail& thumb,
                                                              Engine::DateTime rentalEndTime) {
    if (!draftAccessor) return std::nullopt;
    auto& working = draftAccessor->RentalPostTempDraftAccessor();
    const auto draft = working.GetOrDefault(shopId);
    if (!draft) return std::nullopt;
    PostDraftData saved = draftAccessor->PostDraftAccessor().UpdateRentalPostDraft(draft, thumb, rentalEndTime);
    working.ApplyDraftId(saved.Id, shopId);
    return saved;
}

}  // namespace Tamsine::Coord::Draft
