#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/core/WebAddress.h"

extern char** environ;

namespace Engine::Platform {

namespace {

void LaunchSystemBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Debug::LogWarning(std::string("The browser cannot be started: ") + std::strerror(error));
        return;
    }
    // Reaped off the main thread; xdg-open returns once it has handed the address on.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

Browser& Browser::Instance() {
    static Browser instance;
    return instance;
}

bool Browser::IsWebAddress(std::string_view url) { return WebAddress::Parse(url).has_value(); }

bool Browser::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Debug::LogWarning("Only http and https addresses are opened in the browser.");
        return false;
    }
    opened_.emplace_back(url);
    if (launch_.value_or(Settings::GetBool("BrowserLaunch").value_or(false))) LaunchSystemBrowser(std::string(url));
    return true;
}

void Browser::Reset() {
    launch_.reset();
    opened_.clear();
}

}  // namespace Engine::Platform
