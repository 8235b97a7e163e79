#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/coord/draft/DraftListItemModel.h"
#include "app/savedata/record/PostDraftData.h"
#include "engine/core/DateTime.h"
#include "engine/rx/ReactiveCollection.h"

namespace Tamsine::SaveData {
class ICoordDraftAccessor;
}

namespace Tamsine::Coord::Draft {

// The saved drafts as the outfit scene keeps them: the rows of the drafts screen (newest first),
// how many there are against the limit, saving the working drafts as one, copying one back into
// the working drafts, deleting, and the clean-up of drafts whose rented items have expired. Every
// operation reads and writes the stores at once; only the rows are kept. Without a draft accessor
// there are no drafts and nothing is saved. Stored drafts are outside input: one that does not
// read counts as absent, and a failing store is logged and gives the empty answer (no rows,
// nothing saved or applied, false) with the rows left as they were. Main thread only.
class Model {
public:
    using PostDraftData = SaveData::PostDraftData;
    using Thumbnail = std::optional<std::vector<std::uint8_t>>;
    using Row = std::shared_ptr<DraftListItemModel>;
    using Rows = Engine::Rx::ReactiveCollection<Row>;

    static constexpr std::int32_t DraftMaxCount = 12;

    // Borrowed; may be null.
    explicit Model(SaveData::ICoordDraftAccessor* draftAccessor) : draftAccessor(draftAccessor) {}
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The rows afresh from the store, newest first; the same collection every time, so a screen
    // given it follows the removals made later.
    Rows& LoadListData();
    Rows& ListData() { return listData; }
    std::int32_t GetDraftCount() const;
    // The working drafts carry a saved draft's id.
    bool HasPostDraftId() const;
    bool HasRentalPostDraftId(const std::string& shopId) const;
    // Stores the working drafts as a saved draft (a new one past the limit evicts the oldest),
    // writes its id back into them and returns it; none without working drafts.
    std::optional<PostDraftData> SavePostDraft(const Thumbnail& thumb);
    // The same for the shop's rental working draft; none when the shop has none.
    std::optional<PostDraftData> SaveRentalPostDraft(const std::string& shopId, const Thumbnail& thumb,
                                                     Engine::DateTime rentalEndTime);
    // Makes the draft the working copy: an ordinary one replaces the working drafts; a rental one
    // empties them and replaces its shop's rental working draft. Returns the draft.
    std::optional<PostDraftData> ApplyDraftToTempDraft(const std::optional<PostDraftData>& draft);
    // The same for the saved draft of that id; none when there is no such draft.
    std::optional<PostDraftData> ApplyDraftToTempDraft(std::int32_t draftId);
    // Takes the rented items that are not among `rentableIds` out of a copy of the saved draft
    // (its rental map, the first picture's avatars and room). `updated` is the copy whenever the
    // draft exists, changed or not; the stored draft is left as it is. True when anything went.
    bool RemoveRentedItemsFromRentalPostDraft(std::int32_t draftId, std::span<const std::string> rentableIds,
                                              std::optional<PostDraftData>& updated);
    void DeleteDraft(std::int32_t draftId);
    void DeleteDrafts(std::span<const Row> rows);
    // A saved draft's rented items expired before now (a draft without an expiry never expires).
    bool HasAnyRentalExpiredDraft() const;
    void DeleteRentalExpiredDrafts();
    // Ends the rows' streams and lets go of the stores. Safe twice.
    void Dispose();

private:
    // Runs a store operation; a failure is logged and gives `fallback`.
    template <class Result, class Operation>
    Result Guarded(const char* what, Result fallback, const Operation& operation) const;
    std::optional<PostDraftData> FindDraft(std::int32_t draftId) const;
    void RemoveRow(std::int32_t draftId);

    SaveData::ICoordDraftAccessor* draftAccessor;
    Rows listData;
    // Counts loads, so a load started from a row's observer ends the one it interrupted.
    std::uint64_t loadGeneration = 0;
    bool disposed = false;
};

}  // namespace Tamsine::Coord::Draft
