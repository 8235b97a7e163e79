#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/DateTime.h"

namespace Tamsine::Coord::Draft {

// One row of the drafts screen, made from a saved draft and never changed afterwards.
struct DraftListItemModel {
    std::int32_t draftId = 0;
    // Local time.
    Engine::DateTime updatedAt = Engine::DateTime::MinValue;
    bool isMashUp = false;
    bool isMix = false;
    // A post of several pictures.
    bool isMultiple = false;
    bool isRental = false;
    // The PNG saved with the draft; none when it was saved without one.
    std::optional<std::vector<std::uint8_t>> postThumbBin;
};

}  // namespace Tamsine::Coord::Draft
