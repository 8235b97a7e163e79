#pragma once

#include <string>

#include "app/master/IMaster.h"

namespace Tamsine::Master {

// The master tables of item rows. It holds none yet: the tables come with the master data itself.
class ItemRepository final : public IMaster {
public:
    const std::string& RepositoryKey() const override { return key; }
    void Clear() override {}

private:
    const std::string key = "ItemMaster";
};

}  // namespace Tamsine::Master
