#pragma once

#include <string>

#include "app/master/IMaster.h"

namespace Tamsine::Master {

// The master tables of hashtag campaigns. It holds none yet: the tables come with the master data itself.
class TagCampaignRepository final : public IMaster {
public:
    const std::string& RepositoryKey() const override { return key; }
    void Clear() override {}

private:
    const std::string key = "TagCampaignMaster";
};

}  // namespace Tamsine::Master
