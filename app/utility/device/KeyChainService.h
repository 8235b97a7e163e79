#pragma once

#include <string>
#include <string_view>

namespace Tamsine {

// The iPhone's key chain; on Android it keeps nothing.
class KeyChainService {
public:
    static void SetValue(std::string_view key, std::string_view value) {}
    static void Delete(std::string_view key) {}
    static std::string GetValue(std::string_view key) { return {}; }
};

// The iPhone's status bar; on Android it does nothing.
class StatusBarSwitcher {
public:
    static void SetActive(bool active) {}
};

}  // namespace Tamsine
