/*
 * Fits the banned search words of the master data into the generic map repository. The kind struct
 * supplies the message case, the row list and the entry id as key, while the repository class
 * exposes the rows through the master interface.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/master/IBannedWordGiphySearchMaster.h"
#include "app/master/MapRepository.h"

namespace Tamsine::Master {

struct BannedWordGiphySearchMasterKind {
    using Row = pb::BannedWordGiphySearchMaster::Data;
    static constexpr const char* Key = "BannedWordGiphySearchMaster";
    static constexpr pb::MasterData::DataCase Case = pb::MasterData::kBannedWordGiphySearch;
    static auto& Rows(pb::MasterData& table) { return *table.mutable_banned_word_giphy_search()->mutable_data_list(); }
    // Moves from `data`, so the caller's row must not be relied on afterwards.
    static std::shared_ptr<const Row> MakeRow(Row&& data) { return std::make_shared<const Row>(std::move(data)); }
    static const std::string& RowKey(const Row& row) { return row.banned_word_giphy_search_id(); }
    static const Row& Data(const Row& row) { return row; }
};

// The words banned from GIF search, by entry id.
class BannedWordGiphySearchRepository final : public MapRepository<BannedWordGiphySearchMasterKind>,
                                              public IBannedWordGiphySearchMaster {
public:
    std::vector<Entry> All() const override { return AllRows(); }
};

}  // namespace Tamsine::Master
