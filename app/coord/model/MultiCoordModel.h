#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/savedata/record/PostTempDraftData.h"
#include "engine/rx/ReactiveProperty.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine::SaveData {
class ICoordDraftAccessor;
}

namespace Tamsine::Coord {

// The ordered pages of a post of several pictures, read from the working drafts and written back
// whole after every change, so that the stored picture indexes run 0, 1, 2 ... in page order.
// Without draft stores the list lives in memory only. Main thread.
class MultiCoordModel {
public:
    // One page: its working draft (none for a gap in the stored indexes) and its preview picture.
    class DraftModel {
    public:
        explicit DraftModel(std::optional<SaveData::PostTempDraftData> postTempDraftData)
            : PostTempDraftData(std::move(postTempDraftData)) {}
        // A copy of another page as a new document (no stored id, no saved draft) with an empty
        // preview of its own.
        DraftModel(const DraftModel& other);
        DraftModel& operator=(const DraftModel&) = delete;
        DraftModel(DraftModel&&) = default;
        DraftModel& operator=(DraftModel&&) = default;

        std::optional<SaveData::PostTempDraftData> PostTempDraftData;
        Engine::Rx::ReactiveProperty<std::shared_ptr<Engine::Texture2D>> thumbnailTexture;
    };

    explicit MultiCoordModel(SaveData::ICoordDraftAccessor* coordDraftAccessor)
        : coordDraftAccessor(coordDraftAccessor) {}

    const std::vector<DraftModel>& DraftModels() const { return draftModels; }
    std::vector<DraftModel>& DraftModels() { return draftModels; }

    // Rebuilds the list from the working drafts: one page per picture index 0 .. Count - 1.
    void Init();
    // Rewrites every working draft from the list. A page without a document is dropped, so the
    // stored indexes never have a gap.
    void Save();
    // ArgumentOutOfRangeException ("index") for an index the list does not have.
    void Remove(std::int32_t index);
    void Duplicate(std::int32_t index);
    // `insertIndex` counts in the list after the page is taken out.
    void Move(std::int32_t selectedIndex, std::int32_t insertIndex);

private:
    void CheckIndex(std::int32_t index, std::size_t size, const char* name) const;

    SaveData::ICoordDraftAccessor* coordDraftAccessor;
    std::vector<DraftModel> draftModels;
};

}  // namespace Tamsine::Coord
