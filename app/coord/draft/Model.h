#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/savedata/record/PostDraftData.h"
#include "engine/core/DateTime.h"

namespace Tamsine::SaveData {
class ICoordDraftAccessor;
}

namespace Tamsine::Coord::Draft {

// The saved drafts as the outfit scene keeps them: how many there are, whether the working
// drafts already belong to one, and saving the working drafts as one. Without a draft accessor
// there are no drafts and nothing is saved.
class Model {
public:
    using PostDraftData = SaveData::PostDraftData;
    using Thumbnail = std::optional<std::vector<std::uint8_t>>;

    static constexpr std::int32_t DraftMaxCount = 12;

    // Borrowed; may be null.
    explicit Model(SaveData::ICoordDraftAccessor* draftAccessor) : draftAccessor(draftAccessor) {}

    std::int32_t GetDraftCount() const;
    // The working drafts carry a saved draft's id.
    bool HasPostDraftId() const;
    bool HasRentalPostDraftId(const std::string& shopId) const;
    // Stores the working drafts as a saved draft (making room for a new one by evicting the
    // oldest), writes its id back into them and returns it; none without working drafts.
    std::optional<PostDraftData> SavePostDraft(const Thumbnail& thumb);
    // The same for the shop's rental working draft; none when the shop has none.
    std::optional<PostDraftData> SaveRentalPostDraft(const std::string& shopId, const Thumbnail& thumb,
                                                     Engine::DateTime rentalEndTime);
    void Dispose() { draftAccessor = nullptr; }

private:
    SaveData::ICoordDraftAccessor* draftAccessor;
};

}  // namespace Tamsine::Coord::Draft
