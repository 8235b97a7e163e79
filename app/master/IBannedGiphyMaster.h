#pragma once

#include <string_view>

namespace Tamsine::Master {

class IBannedGiphyMaster {
public:
    virtual ~IBannedGiphyMaster() = default;

    // Whether the GIF of that service address is banned; an address without a GIF id is not.
    virtual bool Contains(std::string_view url) const = 0;
};

}  // namespace Tamsine::Master
