#pragma once

#include <cstdint>
#include <string_view>

namespace Tamsine {

// The renderer names inside top and bottom templates and their base sorting orders. Orders below
// BackMaxOrder draw on the back room layer, all others on the front one.
class RoomDefine {
public:
    static constexpr std::string_view BackBottomName = "BackBottom";
    static constexpr std::string_view BackTopName = "BackTop";
    static constexpr std::string_view FrontBottomName = "FrontBottom";
    static constexpr std::string_view FrontTopName = "FrontTop";

    static constexpr std::int32_t BackBottomOrder = 1;
    static constexpr std::int32_t BackTopOrder = 5;
    static constexpr std::int32_t BackMaxOrder = 100;
    static constexpr std::int32_t FrontBottomOrder = 10000;
    static constexpr std::int32_t FrontTopOrder = 10005;
};

}  // namespace Tamsine
