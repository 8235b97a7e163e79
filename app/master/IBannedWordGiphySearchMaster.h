#pragma once

#include <memory>
#include <vector>

#include "proto/master.pb.h"

namespace Tamsine::Master {

class IBannedWordGiphySearchMaster {
public:
    using Entry = std::shared_ptr<const pb::BannedWordGiphySearchMaster::Data>;

    virtual ~IBannedWordGiphySearchMaster() = default;

    // A snapshot of every ban entry of every sub-table.
    virtual std::vector<Entry> All() const = 0;
};

}  // namespace Tamsine::Master
