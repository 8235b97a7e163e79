/*
 * Joins path parts with "/" and finds the last one, working on the text alone.
 */
#include "framework/asset/AssetPath.h"

namespace Brivel::Asset {

std::string AssetPath::Combine(std::string_view left, std::string_view right) {
    std::string joined(left);
    // An empty left part gets a slash too: "" and "a" make "/a".
    if (joined.empty() || joined.back() != '/') joined.push_back('/');
    joined.append(right);
    return joined;
}

std::string AssetPath::Combine(std::initializer_list<std::string_view> parts) {
    std::string joined;
    bool first = true;
    for (std::string_view part : parts) {
        joined = first ? std::string(part) : Combine(joined, part);
        first = false;
    }
    return joined;
}

std::string_view AssetPath::LastComponent(std::string_view path) {
    const auto slash = path.find_last_of('/');
    // The view points into the text of `path`; "a/b/" gives an empty one.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace Brivel::Asset
