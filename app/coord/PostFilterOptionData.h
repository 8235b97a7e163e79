#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/savedata/record/RecordFields.h"

namespace Tamsine::Coord {

// The colour filter chosen for a picture: the filter item's id, empty for none.
class PostFilterOptionData {
public:
    PostFilterOptionData() = default;
    explicit PostFilterOptionData(std::optional<std::string> filterId) : filterId_(std::move(filterId).value_or("")) {}

    const std::string& FilterId() const { return filterId_; }

    static constexpr auto Fields() {
        return std::make_tuple(SaveData::Field("FilterId", &PostFilterOptionData::filterId_));
    }

    friend bool operator==(const PostFilterOptionData&, const PostFilterOptionData&) = default;

private:
    std::string filterId_;
};

}  // namespace Tamsine::Coord
