/*
 * Checks GIF addresses against the banned ids of the repository's sub-tables and lists those ids.
 */
#include "app/master/BannedGiphyRepository.h"

#include "app/utility/GiphyUtility.h"

namespace Tamsine::Master {

bool BannedGiphyRepository::Contains(std::string_view url) const {
    const auto id = GiphyUtility::GetGiphyId(url);
    // An address from which no id can be taken counts as not banned.
    if (!id) return false;
    for (const auto& table : Tables())
        if (table->Find(*id)) return true;
    return false;
}

std::vector<std::string> BannedGiphyRepository::Keys() const {
    std::vector<std::string> keys;
    for (const auto& table : Tables())
        for (const auto& row : table->Rows()) keys.push_back(row->giphy_id());
    return keys;
}

}  // namespace Tamsine::Master
