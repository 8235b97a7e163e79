#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "proto/master.pb.h"

namespace Tamsine::Master {

class ITagCampaignMaster {
public:
    using Campaign = std::shared_ptr<const pb::TagCampaignMaster::Data>;

    virtual ~ITagCampaignMaster() = default;

    // A snapshot of every campaign row.
    virtual std::vector<Campaign> All() const = 0;
    // The running campaigns, the latest started first (equal starts keep their order).
    virtual std::vector<Campaign> GetValidCampaigns() const = 0;
    // The latest started running campaign of that tag, or null.
    virtual Campaign GetValidCampaign(std::int64_t tagId) const = 0;
    // Until when IsExistValidCampaign cannot change (Unix milliseconds): the last end among the
    // running campaigns; else the next start; 0 when none starts later; the largest value when
    // there are no campaigns.
    virtual std::int64_t GetNextChangeValidTime() const = 0;
    virtual bool IsExistValidCampaign() const = 0;
};

}  // namespace Tamsine::Master
