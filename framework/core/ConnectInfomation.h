#pragma once

#include <string>

namespace Brivel {

// One server the app can connect to.
struct ConnectInfomation {
    ConnectInfomation() = default;
    ConnectInfomation(std::string name, std::string api, std::string assetBundle)
        : name(std::move(name)), api(std::move(api)), assetBundle(std::move(assetBundle)) {}

    std::string name;
    std::string api;          // the API server address
    std::string assetBundle;  // the content server address

    friend bool operator==(const ConnectInfomation&, const ConnectInfomation&) = default;
};

}  // namespace Brivel
