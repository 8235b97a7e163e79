#pragma once

#include <memory>
#include <vector>

#include "proto/master.pb.h"

namespace Tamsine::Master {

class IPostCampaignMaster {
public:
    using Campaign = std::shared_ptr<const pb::PostCampaignMaster::Data>;

    virtual ~IPostCampaignMaster() = default;

    // A snapshot of every campaign row.
    virtual std::vector<Campaign> All() const = 0;
    // The running campaign that started last; null when none runs.
    virtual Campaign GetValidCampaign() const = 0;
};

}  // namespace Tamsine::Master
