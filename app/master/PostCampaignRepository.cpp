#include "app/master/PostCampaignRepository.h"

#include "app/utility/time/TimeUtility.h"

namespace Tamsine::Master {

IPostCampaignMaster::Campaign PostCampaignRepository::GetValidCampaign() const {
    // The last valid row of a stable ascending order by start: among equal starts, the later row.
    Campaign latest;
    for (const auto& table : Tables())
        for (const auto& row : table->Rows())
            if (TimeUtility::IsValidTerm(row->start_time(), row->end_time()) &&
                (!latest || row->start_time() >= latest->start_time()))
                latest = row;
    return latest;
}

}  // namespace Tamsine::Master
