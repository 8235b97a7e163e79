/*
 * Appends version entries to a collection and reads back the last one, so the newest entry is
 * found by its position and not by its date.
 */
#include "app/savedata/db/VersionDataAccessor.h"

namespace Tamsine::SaveData {

VersionDataAccessor::VersionDataAccessor(CollectionProvider<Data> getCollection)
    : getCollection_(std::move(getCollection)) {}

std::optional<VersionDataAccessor::Data> VersionDataAccessor::GetLastVersionData() {
    // A handful of entries, one per app version ever run on this file.
    auto entries = getCollection_().FindAll();
    // A file without any entry has no last version, and back() needs a non-empty list.
    if (entries.empty()) return std::nullopt;
    return std::move(entries.back());
}

void VersionDataAccessor::SaveVersions(std::string_view clientVersion, std::string_view engineVersion) {
    Data entry;
    entry.LastUpdated = Engine::DateTime::Now();
    entry.ClientVersion = std::string(clientVersion);
    entry.EngineVersion = std::string(engineVersion);
    getCollection_().Insert(entry);
}

}  // namespace Tamsine::SaveData
