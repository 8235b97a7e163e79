// devtools: the developer utilities from the command line.
//
//   devtools slack [--username U] [--icon I] BODY [TEXT COLOR]...
//   devtools slack-error [--username U] [--icon I] ERROR STACKTRACE CUSTOMINFO
//   devtools ips [--v6] [--details]
//   devtools ip [--v6]
//   devtools deeplink LINK
//   devtools monitor
//
// slack and slack-error post to the webhook of the setting SlackHookUrl (PLUMETTA_SLACKHOOKURL),
// wait for the answer and print the log line the post wrote; they exit 0 after a 2xx answer or
// when nothing was sent (an empty body), 1 otherwise. ips prints every address of the family, one
// a line, ip the last one. deeplink raises the link activation and prints what the receiver
// published (exit 1 when nothing). monitor runs a small workload inside a monitor and prints the
// two lines it logs. Bad arguments: one line on stderr, exit 2.

#include <cstdio>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/config/ApplicationConfiguration.h"
#include "engine/core/Debug.h"
#include "engine/input/DeepLink.h"
#include "framework/common/AppDomainMonitorDelta.h"
#include "framework/common/DeepLinkReceiver.h"
#include "framework/common/IPManager.h"
#include "framework/common/SlackBot.h"
#include "tools/ToolSupport.h"

namespace {

constexpr const char* usage =
    "usage: devtools slack [--username U] [--icon I] BODY [TEXT COLOR]... | "
    "slack-error [--username U] [--icon I] ERROR STACKTRACE CUSTOMINFO | ips [--v6] [--details] | ip [--v6] | "
    "deeplink LINK | monitor";

struct UsageError {
    std::string message;
};

// Every log entry while it lives, in order.
class LogLines {
public:
    LogLines() {
        Engine::Debug::SetLogHandler([this](Engine::LogType, const std::string& message, const Engine::Object*) {
            lines.push_back(message);
        });
    }
    ~LogLines() { Engine::Debug::ResetLogHandler(); }
    void Print() const {
        for (const auto& line : lines) std::cout << line << '\n';
    }
    std::vector<std::string> lines;
};

struct SlackArguments {
    std::string username = "devtools";
    std::string icon = ":hammer_and_wrench:";
    std::vector<std::string> positional;
};

SlackArguments ParseSlack(const std::vector<std::string_view>& args) {
    SlackArguments parsed;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--username" || arg == "--icon") {
            if (i + 1 >= args.size()) throw UsageError{std::string(arg) + " needs a value"};
            (arg == "--username" ? parsed.username : parsed.icon) = std::string(args[++i]);
            continue;
        }
        if (arg.starts_with("--")) throw UsageError{"unknown option: " + std::string(arg)};
        break;
    }
    for (; i < args.size(); ++i) parsed.positional.emplace_back(args[i]);
    return parsed;
}

int Slack(const std::vector<std::string_view>& args, bool errorForm) {
    const SlackArguments parsed = ParseSlack(args);
    const auto& p = parsed.positional;
    if (errorForm && p.size() != 3) throw UsageError{"slack-error needs ERROR STACKTRACE CUSTOMINFO"};
    if (!errorForm && (p.empty() || p.size() % 2 == 0)) throw UsageError{"slack needs BODY and TEXT COLOR pairs"};

    const std::string url = Tamsine::ApplicationConfiguration().SlackHookUrl();
    Brivel::Develop::SlackBot bot(url, parsed.username, parsed.icon);
    LogLines log;
    Engine::Task<void> post;
    if (errorForm) {
        post = bot.PostAsync(p[0], p[1], p[2]);
    } else {
        std::vector<Brivel::Develop::SlackBot::Attachment> attachments;
        for (std::size_t i = 1; i + 1 < p.size(); i += 2) attachments.push_back({p[i], p[i + 1]});
        post = bot.PostAsync(p[0], attachments);
    }
    Tools::RunToEnd(post);
    log.Print();
    const bool sent = errorForm || !p[0].empty();
    if (!sent) return 0;
    for (const auto& line : log.lines)
        if (line == "slack post done.") return 0;
    return 1;
}

int Ips(const std::vector<std::string_view>& args, bool all) {
    bool v6 = false, details = false;
    for (const std::string_view arg : args) {
        if (arg == "--v6")
            v6 = true;
        else if (arg == "--details" && all)
            details = true;
        else
            throw UsageError{"unknown argument: " + std::string(arg)};
    }
    const auto family = v6 ? Brivel::IPManager::Addressfam::IPv6 : Brivel::IPManager::Addressfam::IPv4;
    if (!all) {
        std::cout << Brivel::IPManager::GetIP(family) << '\n';
        return 0;
    }
    for (const auto& address : Brivel::IPManager::GetAllIPs(family, details).value_or(std::vector<std::string>{}))
        std::cout << address << '\n';
    return 0;
}

int DeepLink(const std::vector<std::string_view>& args) {
    if (args.size() != 1) throw UsageError{"deeplink needs one LINK"};
    Brivel::DeepLinkReceiver receiver;
    std::vector<std::string> published;
    auto subscription = receiver.DeepLinkObservable().Subscribe([&](const std::string& s) { published.push_back(s); });
    Engine::DeepLink::Activate(std::string(args[0]));
    for (const auto& text : published) std::cout << text << '\n';
    return published.empty() ? 1 : 0;
}

int Monitor(const std::vector<std::string_view>& args) {
    if (!args.empty()) throw UsageError{"monitor takes no arguments"};
    LogLines log;
    std::vector<std::vector<double>> kept;
    {
        Brivel::Develop::AppDomainMonitorDelta monitor;
        for (int round = 0; round < 64; ++round) {
            std::vector<double> values(4096);
            std::iota(values.begin(), values.end(), round);
            if (round % 8 == 0) kept.push_back(values);
        }
    }
    log.Print();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << usage << '\n';
        return 0;
    }
    try {
        if (args.empty()) throw UsageError{"no command"};
        const std::string_view command = args[0];
        const std::vector<std::string_view> rest(args.begin() + 1, args.end());
        if (command == "slack") return Slack(rest, false);
        if (command == "slack-error") return Slack(rest, true);
        if (command == "ips") return Ips(rest, true);
        if (command == "ip") return Ips(rest, false);
        if (command == "deeplink") return DeepLink(rest);
        if (command == "monitor") return Monitor(rest);
        throw UsageError{"unknown command: " + std::string(command)};
    } catch (const UsageError& e) {
        std::cerr << "devtools: " << e.message << " (" << usage << ")\n";
        return 2;
    }
}
