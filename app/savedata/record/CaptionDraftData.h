#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// The caption of a post; every picture of a post carries the same one.
struct CaptionDraftData {
    std::optional<std::string> Body;
    std::optional<std::vector<std::string>> Tags;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Body", &CaptionDraftData::Body), Field("Tags", &CaptionDraftData::Tags));
    }

    friend bool operator==(const CaptionDraftData&, const CaptionDraftData&) = default;
};

}  // namespace Tamsine::SaveData
