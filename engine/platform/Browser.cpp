#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"

extern char** environ;

namespace Engine::Platform {

namespace {

bool BrowserStartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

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

bool Browser::IsWebAddress(std::string_view url) {
    std::size_t hostStart = 0;
    if (BrowserStartsWithNoCase(url, "https://")) hostStart = 8;
    else if (BrowserStartsWithNoCase(url, "http://")) hostStart = 7;
    else return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string_view authority = url.substr(hostStart, hostEnd == std::string_view::npos ? url.npos : hostEnd - hostStart);
    const std::size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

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
