#pragma once

#include <memory>

#include "app/network/proto/IThemeMasterData.h"
#include "proto/master.pb.h"

namespace Tamsine::Proto {

// One theme master row behind its view; shared and fixed like ItemMasterRow.
class ThemeMasterRow final : public IThemeMasterData {
public:
    explicit ThemeMasterRow(pb::ThemeMaster::Data data);

    static std::shared_ptr<const ThemeMasterRow> Create(pb::ThemeMaster::Data data);

    // The received row itself; the theme lists read its order from here.
    const pb::ThemeMaster::Data& Row() const { return data_; }

    const std::string& ThemeId() const override { return data_.theme_id(); }
    const std::string& Name() const override { return data_.name(); }

private:
    const pb::ThemeMaster::Data data_;
};

}  // namespace Tamsine::Proto
