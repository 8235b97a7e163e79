#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Platform {

// The phone's web browser. Only absolute http and https addresses are opened (any other scheme, an
// address without a host, with blanks or control characters is refused with a warning); each one
// opened is noted. In the desktop window (SetLaunchesSystemBrowser, or the setting
// "BrowserLaunch") it is also handed to xdg-open as its one argument, never through a shell.
// Main thread.
class Browser {
public:
    static Browser& Instance();

    // Whether the address was opened.
    bool OpenURL(std::string_view url);
    // The check OpenURL makes.
    static bool IsWebAddress(std::string_view url);

    const std::vector<std::string>& Opened() const { return opened_; }
    void SetLaunchesSystemBrowser(bool value) { launch_ = value; }
    // Back to the settings, with an empty journal.
    void Reset();

private:
    std::optional<bool> launch_;
    std::vector<std::string> opened_;
};

}  // namespace Engine::Platform
