/*
 * Finds the campaigns whose term covers the present moment and works out when that set should next
 * be looked at. Each query walks the rows of all sub-tables afresh, so answers follow the clock
 * without stored state.
 */
#include "app/master/TagCampaignRepository.h"

#include <algorithm>
#include <limits>

#include "app/utility/time/TimeUtility.h"

namespace Tamsine::Master {

std::vector<ITagCampaignMaster::Campaign> TagCampaignRepository::GetValidCampaigns() const {
    std::vector<Campaign> valid;
    for (const auto& table : Tables())
        for (const auto& row : table->Rows())
            if (TimeUtility::IsValidTerm(row->start_time(), row->end_time())) valid.push_back(row);
    // Latest start first; the stable sort leaves equal starts in row order.
    std::stable_sort(valid.begin(), valid.end(),
                     [](const Campaign& a, const Campaign& b) { return a->start_time() > b->start_time(); });
    return valid;
}

// The first match in the sorted list wins, so of two valid campaigns for one tag starting at 10
// and 20, the second is returned.
ITagCampaignMaster::Campaign TagCampaignRepository::GetValidCampaign(std::int64_t tagId) const {
    for (const auto& campaign : GetValidCampaigns())
        if (campaign->tag_id() == tagId) return campaign;
    return nullptr;
}

bool TagCampaignRepository::IsExistValidCampaign() const {
    for (const auto& table : Tables())
        for (const auto& row : table->Rows())
            if (TimeUtility::IsValidTerm(row->start_time(), row->end_time())) return true;
    return false;
}

// At 100, terms 50–120 and 80–150 give 150; with only 200–300 and 400–500 ahead it is 200; if all
// have ended it is 0. Without rows it is the largest 64-bit value.
std::int64_t TagCampaignRepository::GetNextChangeValidTime() const {
    const std::int64_t now = TimeUtility::GetCurrentUnixTimestampMillis();
    bool any = false, running = false, upcoming = false;
    std::int64_t lastEnd = 0, nextStart = 0;
    for (const auto& table : Tables()) {
        for (const auto& row : table->Rows()) {
            any = true;
            if (row->start_time() <= now && now <= row->end_time()) {
                lastEnd = running ? std::max(lastEnd, row->end_time()) : row->end_time();
                running = true;
            } else if (row->start_time() > now) {
                nextStart = upcoming ? std::min(nextStart, row->start_time()) : row->start_time();
                upcoming = true;
            }
        }
    }
    if (!any) return std::numeric_limits<std::int64_t>::max();
    if (running) return lastEnd;
    return upcoming ? nextStart : 0;
}

}  // namespace Tamsine::Master
