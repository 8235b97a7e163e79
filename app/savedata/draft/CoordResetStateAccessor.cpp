/*
 * Keeps one reset state document, which the first read creates from the defaults.
 */
#include "app/savedata/draft/CoordResetStateAccessor.h"

namespace Tamsine::SaveData::Coord {

CoordResetStateAccessor::ResetState CoordResetStateAccessor::GetDefault() { return ResetState{}; }

CoordResetStateAccessor::ResetState CoordResetStateAccessor::GetState() {
    auto collection = getCollection();
    if (auto stored = collection.Query().First()) return *stored;
    ResetState state = GetDefault();
    collection.Insert(state);
    return state;
}

void CoordResetStateAccessor::SetResetType(ResetType type) {
    // GetState stores a default when there is none, so the Update below has a document to replace.
    ResetState state = GetState();
    state.ResetType = type;
    getCollection().Update(state);
}

}  // namespace Tamsine::SaveData::Coord
