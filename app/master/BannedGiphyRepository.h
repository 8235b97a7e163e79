/*
 * Fits the banned GIF rows of the master data into the generic map repository. The kind struct
 * supplies what is specific to this table: its message case, its row list and the GIF id as key.
 * The repository adds a check by address.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/master/IBannedGiphyMaster.h"
#include "app/master/MapRepository.h"

namespace Tamsine::Master {

struct BannedGiphyMasterKind {
    using Row = pb::BannedGiphyMaster::Data;
    static constexpr const char* Key = "BannedGiphyMaster";
    static constexpr pb::MasterData::DataCase Case = pb::MasterData::kBannedGiphy;
    static auto& Rows(pb::MasterData& table) { return *table.mutable_banned_giphy()->mutable_data_list(); }
    // Takes over the row's contents, which are shared as const afterwards.
    static std::shared_ptr<const Row> MakeRow(Row&& data) { return std::make_shared<const Row>(std::move(data)); }
    static const std::string& RowKey(const Row& row) { return row.giphy_id(); }
    static const Row& Data(const Row& row) { return row; }
};

// Banned GIF ids.
class BannedGiphyRepository final : public MapRepository<BannedGiphyMasterKind>, public IBannedGiphyMaster {
public:
    bool Contains(std::string_view url) const override;
    // A snapshot of every banned id of every sub-table.
    std::vector<std::string> Keys() const;
};

}  // namespace Tamsine::Master
