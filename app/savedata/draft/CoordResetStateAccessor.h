#pragma once

#include <cstdint>
#include <tuple>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"
#include "engine/core/EnumInfo.h"

namespace Tamsine::SaveData::Coord {

// The kind of item reset the user used last: one document, written with its default on the first
// read. Database failures reach the caller. Main thread only.
class CoordResetStateAccessor {
public:
    // Simple resets by the default table, Detail by the user's switches.
    enum class ResetType : std::int32_t { Simple = 0, Detail = 1 };
    ENGINE_ENUM_IN_CLASS(ResetType, Simple, Detail)

    struct ResetState {
        std::int32_t Id = 0;
        CoordResetStateAccessor::ResetType ResetType = CoordResetStateAccessor::ResetType::Simple;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &ResetState::Id), Field("ResetType", &ResetState::ResetType));
        }

        friend bool operator==(const ResetState&, const ResetState&) = default;
    };

    explicit CoordResetStateAccessor(CollectionProvider<ResetState> getCollection)
        : getCollection(std::move(getCollection)) {}

    static ResetState GetDefault();
    // The stored state; the default is inserted and returned when there is none.
    ResetState GetState();
    void SetResetType(ResetType type);

    const CollectionProvider<ResetState> getCollection;
};

}  // namespace Tamsine::SaveData::Coord
