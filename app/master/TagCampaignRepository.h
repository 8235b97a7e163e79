/*
 * Ties the tag campaign payload of a master data message to the generic map repository and adds
 * queries by time and by tag. The kind struct supplies the payload case, row list and row key as
 * template argument; the repository class builds its queries on the rows held by its base.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/master/ITagCampaignMaster.h"
#include "app/master/MapRepository.h"

namespace Tamsine::Master {

struct TagCampaignMasterKind {
    using Row = pb::TagCampaignMaster::Data;
    static constexpr const char* Key = "TagCampaignMaster";
    static constexpr pb::MasterData::DataCase Case = pb::MasterData::kTagCampaign;
    // Returns the message's own list, not a copy, so rows can be moved out of it.
    static auto& Rows(pb::MasterData& table) { return *table.mutable_tag_campaign()->mutable_data_list(); }
    static std::shared_ptr<const Row> MakeRow(Row&& data) { return std::make_shared<const Row>(std::move(data)); }
    static const std::string& RowKey(const Row& row) { return row.campaign_id(); }
    static const Row& Data(const Row& row) { return row; }
};

// Hashtag campaigns by campaign id; terms include both ends, on the server clock.
class TagCampaignRepository final : public MapRepository<TagCampaignMasterKind>, public ITagCampaignMaster {
public:
    std::vector<Campaign> All() const override { return AllRows(); }
    std::vector<Campaign> GetValidCampaigns() const override;
    Campaign GetValidCampaign(std::int64_t tagId) const override;
    std::int64_t GetNextChangeValidTime() const override;
    bool IsExistValidCampaign() const override;
};

}  // namespace Tamsine::Master
