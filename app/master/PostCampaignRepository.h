#pragma once

#include <memory>
#include <vector>

#include "app/master/IPostCampaignMaster.h"
#include "app/master/MapRepository.h"

namespace Tamsine::Master {

struct PostCampaignMasterKind {
    using Row = pb::PostCampaignMaster::Data;
    static constexpr const char* Key = "PostCampaignMaster";
    static constexpr pb::MasterData::DataCase Case = pb::MasterData::kPostCampaign;
    static auto& Rows(pb::MasterData& table) { return *table.mutable_post_campaign()->mutable_data_list(); }
    static std::shared_ptr<const Row> MakeRow(Row&& data) { return std::make_shared<const Row>(std::move(data)); }
    static const std::string& RowKey(const Row& row) { return row.campaign_id(); }
    static const Row& Data(const Row& row) { return row; }
};

// Post campaigns by campaign id; a campaign runs from its start to its end, both included, on the
// server clock.
class PostCampaignRepository final : public MapRepository<PostCampaignMasterKind>, public IPostCampaignMaster {
public:
    std::vector<Campaign> All() const override { return AllRows(); }
    Campaign GetValidCampaign() const override;
};

}  // namespace Tamsine::Master
