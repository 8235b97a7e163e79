#pragma once

#include <memory>
#include <vector>

#include "app/network/proto/ThemeMasterRow.h"

namespace Tamsine::Master {

class IThemeMaster {
public:
    virtual ~IThemeMaster() = default;

    // A snapshot of every theme row.
    virtual std::vector<std::shared_ptr<const Proto::ThemeMasterRow>> All() const = 0;
};

}  // namespace Tamsine::Master
