// netsession maintenance [--android-url URL] [--ios-url URL] [--platform android|iphone|other]
//                        [--cancel-after-ms N]
// Opens a network session for one server record with those maintenance addresses on that platform
// (by default the running one), runs the maintenance check, cancelling it after N ms of real time
// when asked, and prints None, Valid or Error. Bad arguments: one line on stderr, exit 2.

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/config/ServerConfiguration.h"
#include "app/network/NetworkHandler.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/SystemInfo.h"
#include "engine/tasks/CancellationToken.h"
#include "tools/RecordingFadeHandler.h"
#include "tools/ToolSupport.h"

namespace {

// Turns the command line into a configuration with one server and drives a NetworkHandler session
// through its maintenance check. main looks for a help flag first; Parse then either returns
// filled Arguments or ends the process through Refuse, so later code sees checked values. The
// platform override is applied before the configuration and the session exist. The session and all
// it uses live in an inner block that closes before Application::Shutdown. An exception from the
// check gives a line on stderr and exit code 1.
constexpr const char* Usage =
    "usage: netsession maintenance [--android-url URL] [--ios-url URL] [--platform android|iphone|other]\n"
    "                              [--cancel-after-ms N]\n"
    "Runs the network session's maintenance check for one server record with those addresses on that\n"
    "platform (default: the running one), cancelling it after N ms when asked; prints None, Valid or Error.\n";

struct Arguments {
    std::string androidUrl;
    std::string iosUrl;
    // Empty means no override: main then leaves SystemInfo as it is.
    std::optional<Engine::RuntimePlatform> platform;
    // Empty schedules no cancellation, which is not the same as 0: a zero still calls CancelAfter,
    // with a delay of 0 seconds.
    std::optional<std::int64_t> cancelAfterMs;
};

// Never returns, so Parse needs no error result and can go on after each test as if it had passed.
[[noreturn]] void Refuse(const std::string& problem) {
    std::cerr << "netsession: " << problem << "\n";
    std::exit(2);
}

Arguments Parse(int argc, char** argv) {
    if (argc < 2) Refuse("a command is required (maintenance)");
    if (std::string_view(argv[1]) != "maintenance") Refuse("unknown command: " + std::string(argv[1]));
    Arguments parsed;
    for (int i = 2; i < argc; ++i) {
        const std::string_view option = argv[i];
        // The name is checked before its value, so a misspelt last option is reported as unknown
        // and not as lacking a value. It also means that the final else below can only be
        // --cancel-after-ms.
        if (option != "--android-url" && option != "--ios-url" && option != "--platform" && option != "--cancel-after-ms")
            Refuse("unknown option: " + std::string(option));
        if (i + 1 >= argc) Refuse(std::string(option) + " needs a value");
        // Takes the next argument whatever it looks like and steps i past it. An option given
        // twice keeps its last value.
        const std::string value = argv[++i];
        if (option == "--android-url") {
            parsed.androidUrl = value;
        } else if (option == "--ios-url") {
            parsed.iosUrl = value;
        } else if (option == "--platform") {
            if (value == "android")
                parsed.platform = Engine::RuntimePlatform::Android;
            else if (value == "iphone")
                parsed.platform = Engine::RuntimePlatform::IPhonePlayer;
            else if (value == "other")
                parsed.platform = Engine::RuntimePlatform::LinuxPlayer;
            else
                Refuse("--platform is android, iphone or other: " + value);
        } else {
            std::int64_t ms = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
            // from_chars stops at the first character that is no digit, so the end must be
            // compared too: "12ms" yields 12 with end short of the value. Empty text and numbers
            // beyond 64 bits set error.
            if (error != std::errc() || end != value.data() + value.size() || ms < 0 || ms > 86'400'000)
                Refuse("--cancel-after-ms is a whole number of milliseconds from 0 to 86400000: " + value);
            parsed.cancelAfterMs = ms;
        }
    }
    return parsed;
}

}  // namespace

int main(int argc, char** argv) {
    // Looks at all arguments before Parse runs, so a help flag wins even beside arguments that
    // Parse would refuse.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
    }
    const auto arguments = Parse(argc, argv);
    if (arguments.platform) {
        Engine::SystemInfo::SetPlatform(*arguments.platform);
        Engine::SystemInfo::SetIsEditor(false);
    }

    // The session needs no API server for the check: its core opens no channel.
    nlohmann::json record{{"name", "netsession"},
                          {"api", ""},
                          {"secure", false},
                          {"asset", ""},
                          {"maintenanceAndroidUrl", arguments.androidUrl},
                          {"maintenanceIosUrl", arguments.iosUrl}};
    // The array holds just this record, which is why Servers().front() below needs no search.
    nlohmann::json root{{"servers", nlohmann::json::array({record})}};
    auto configuration =
        std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump()));

    // Declared outside the block so that it outlives the session and can be returned after
    // Shutdown.
    int exitCode = 0;
    {
        Tools::RecordingFadeHandler fade;
        Tamsine::NetworkHandler network(configuration, fade);
        network.CreateSession(network.Servers().front());
        Engine::CancellationTokenSource source;
        // CancelAfter takes seconds, so 1500 becomes 1.5. The delay is set before the check starts
        // and therefore counts from just before it.
        if (arguments.cancelAfterMs)
            source.CancelAfter(static_cast<double>(*arguments.cancelAfterMs) / 1000.0, Engine::Clock::Real);
        auto check = network.CheckMaintenanceAsync(source.Token());
        try {
            std::cout << Engine::Enums::ToString(Tools::RunToEnd(check)) << "\n";
        } catch (const std::exception& failed) {
            std::cerr << "netsession: the check failed: " << failed.what() << "\n";
            exitCode = 1;
        }
    }
    Engine::Application::Shutdown();
    return exitCode;
}
