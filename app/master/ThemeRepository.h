/*
 * Adapts theme master data to the generic map repository, which does the storing and lookup.
 * Unlike kinds that keep the protobuf message itself, this one wraps each message in a
 * ThemeMasterRow.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/master/IThemeMaster.h"
#include "app/master/MapRepository.h"
#include "app/network/proto/ThemeMasterRow.h"

namespace Tamsine::Master {

struct ThemeMasterKind {
    using Row = Proto::ThemeMasterRow;
    static constexpr const char* Key = "ThemeMaster";
    static constexpr pb::MasterData::DataCase Case = pb::MasterData::kTheme;
    static auto& Rows(pb::MasterData& table) { return *table.mutable_theme()->mutable_data_list(); }
    // The input is the raw message while Row is the wrapper, so RowKey and Data must go through
    // the wrapper's accessors.
    static std::shared_ptr<const Row> MakeRow(pb::ThemeMaster::Data&& data) { return Row::Create(std::move(data)); }
    static const std::string& RowKey(const Row& row) { return row.ThemeId(); }
    static const pb::ThemeMaster::Data& Data(const Row& row) { return row.Row(); }
};

// Theme rows by theme id.
class ThemeRepository final : public MapRepository<ThemeMasterKind>, public IThemeMaster {
public:
    std::vector<std::shared_ptr<const Proto::ThemeMasterRow>> All() const override { return AllRows(); }
};

}  // namespace Tamsine::Master
