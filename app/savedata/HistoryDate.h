#pragma once

#include "app/savedata/db/TypedCollection.h"
#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::SaveData {

// The date a history use is stored under. Stored dates keep whole milliseconds, so a use within
// the millisecond of the newest entry goes one millisecond after it and stays the most recent.
template <class Collection, class Entry>
Engine::DateTime NextHistoryDate(Collection& collection, Engine::DateTime Entry::*date) {
    const auto now = Engine::DateTime::UtcNow();
    const auto newest = collection.Query().OrderBy(date, Brivel::DocDb::Order::Descending).First();
    if (!newest) return now;
    try {
        const auto after = ((*newest).*date).ToUniversalTime().AddMilliseconds(1);
        return after > now ? after : now;
    } catch (const Engine::ArgumentOutOfRangeException&) {
        return now;
    }
}

}  // namespace Tamsine::SaveData
