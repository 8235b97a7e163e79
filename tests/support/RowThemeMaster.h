#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/master/IThemeMaster.h"
#include "app/network/proto/ThemeMasterRow.h"

namespace TestSupport {

// A theme master over the rows a test or benchmark adds, in the order added.
class RowThemeMaster final : public Tamsine::Master::IThemeMaster {
public:
    void Add(const std::string& id, const std::string& name, std::int32_t order) {
        pb::ThemeMaster::Data data;
        data.set_theme_id(id);
        data.set_name(name);
        data.set_order(order);
        rows.push_back(Tamsine::Proto::ThemeMasterRow::Create(std::move(data)));
    }
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> All() const override { return rows; }

private:
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> rows;
};

}  // namespace TestSupport
