#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Brivel::Asset {

// Addresses and cache paths are joined part by part with "/", adding none after a part that
// already ends with one.
class AssetPath {
public:
    static std::string Combine(std::string_view left, std::string_view right);
    static std::string Combine(std::initializer_list<std::string_view> parts);
    // The part after the last "/" (the whole text without one).
    static std::string_view LastComponent(std::string_view path);
};

}  // namespace Brivel::Asset
