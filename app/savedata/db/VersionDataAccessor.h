#pragma once

#include <optional>
#include <string_view>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/db/IVersionDataAccessor.h"
#include "app/savedata/record/VersionData.h"

namespace Tamsine::SaveData {

// The version history of the file (collection "Version"): entries are only ever added.
class VersionDataAccessor : public IVersionDataAccessor {
public:
    using Data = VersionData;

    explicit VersionDataAccessor(CollectionProvider<Data> getCollection);

    std::optional<Data> GetLastVersionData() override;
    // Adds an entry stamped now (local time).
    void SaveVersions(std::string_view clientVersion, std::string_view engineVersion);

private:
    CollectionProvider<Data> getCollection_;
};

}  // namespace Tamsine::SaveData
