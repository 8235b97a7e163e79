#pragma once

// What the probes over an in-process local server seeded from files share (shopprobe, tradeprobe):
// their command line (--seed FILE, their own data file, --master DIR, --now MS, --tz ±HH:MM), the
// server started on those files, and the sign-in of the seed's first account.

#include <charconv>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/master/MasterHandler.h"
#include "app/user/UserModel.h"
#include "engine/core/Clock.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/platform/IdentityProvider.h"
#include "framework/net/RequestArgs.h"
#include "localserver/AccountStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/auth.pb.h"
#include "tools/ToolTime.h"

namespace Tools {

struct SeededProbeArguments {
    std::string seedFile;
    // The probe's own file: the shops, the trades.
    std::string dataFile;
    std::string masterFolder;
    std::int64_t nowMilliseconds = LocalServer::ManualServerClock::DefaultUnixMilliseconds;
    // East of UTC.
    Engine::TimeSpan offset = Engine::TimeSpan::Zero;
};

// A whole number from low to high, all of `text`; nothing otherwise.
inline std::optional<std::int64_t> ParseWholeBetween(std::string_view text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Reads the command line into `arguments`. `ownFlag(name)` takes the probe's own value-less flags
// and answers whether it knew the name. A bad, unknown or missing argument prints one line on
// stderr and answers false.
inline bool ReadSeededProbeArguments(int argc, char** argv, const std::string& tool, const std::string& dataOption,
                                     std::int64_t latestMilliseconds, SeededProbeArguments& arguments,
                                     const std::function<bool(const std::string&)>& ownFlag = {}) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
        if (hasValue && (name == "--seed" || name == dataOption || name == "--master")) {
            (name == "--seed" ? arguments.seedFile : name == dataOption ? arguments.dataFile : arguments.masterFolder) =
                argv[++i];
            continue;
        }
        if (ownFlag && ownFlag(name)) continue;
        if (hasValue && name == "--tz") {
            const auto offset = ParseZoneOffset(argv[++i]);
            if (!offset) {
                std::cerr << tool << ": --tz takes +HH:MM or -HH:MM up to 14 hours: '" << argv[i] << "'\n";
                return false;
            }
            arguments.offset = *offset;
            continue;
        }
        if (hasValue && name == "--now") {
            const std::string text = argv[++i];
            const auto now = ParseWholeBetween(text, 0, latestMilliseconds);
            if (!now) {
                std::cerr << tool << ": --now takes Unix milliseconds from 0 to " << latestMilliseconds << ": '" << text
                          << "'\n";
                return false;
            }
            arguments.nowMilliseconds = *now;
            continue;
        }
        std::cerr << tool << ": unknown or incomplete argument '" << name << "' (see --help)\n";
        return false;
    }
    if (arguments.seedFile.empty() || arguments.dataFile.empty() || arguments.masterFolder.empty()) {
        std::cerr << tool << ": --seed FILE, " << dataOption << " FILE and --master DIR are required (see --help)\n";
        return false;
    }
    return true;
}

// The app reads local times in the given zone, whatever the machine's.
inline void UseProbeZone(Engine::TimeSpan offset) {
    if (offset == Engine::TimeSpan::Zero)
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
    else
        UseZone(offset);
}

inline std::int64_t WallTicksOfUnixMilliseconds(std::int64_t unixMilliseconds) {
    return Engine::Clocks::UnixEpochTicks + unixMilliseconds * (Engine::Clocks::TicksPerSecond / 1000);
}

// A started local server on the master folder and the seed, on `clock`; the seed's account uids.
// `installData` loads the probe's own file. A bad file or a seed without accounts throws
// std::runtime_error naming it.
inline std::unique_ptr<LocalServer::Server> StartSeededServer(
    const SeededProbeArguments& arguments, std::shared_ptr<LocalServer::ManualServerClock> clock,
    const std::function<void(LocalServer::Server&)>& installData, std::vector<std::string>& uids) {
    LocalServer::ServerOptions options;
    options.clock = std::move(clock);
    auto server = std::make_unique<LocalServer::Server>(options);
    server->master().LoadFolder(arguments.masterFolder);
    server->Start();
    uids = LocalServer::ApplySeedFile(*server, arguments.seedFile);
    if (installData) installData(*server);
    if (uids.empty()) throw std::runtime_error("the seed has no account to sign in: " + arguments.seedFile);
    return server;
}

// Signs the app in as `uid`, then loads the master tables and the owned items; `until(done)` runs
// frames until done() holds.
inline void SignInSeededAccount(Tamsine::ApplicationOperator& app, const std::string& uid,
                                const std::function<void(const std::function<bool()>&)>& until) {
    auto& user = *app.UserModel();
    user.Auth().UpdateUid(uid);
    Engine::Task<Tamsine::User::UserModel::SignInResult> signing =
        user.SignInAsync(std::make_shared<const Brivel::Net::RequestArgs>());
    until([&] { return signing.IsCompleted(); });
    if (signing.Result().first != pb::SignInResponse::SUCCESS)
        throw Engine::InvalidOperationException("the seed's first account did not sign in: " +
                                                pb::SignInResponse::ResultType_Name(signing.Result().first));
    Engine::Task<bool> master = app.Master()->LoadAsync();
    until([&] { return master.IsCompleted(); });
    if (!master.Result()) throw Engine::InvalidOperationException("the master tables did not load");
    Engine::Task<void> owned = user.InventoryEntity.LoadAsync();
    until([&] { return owned.IsCompleted(); });
    owned.Result();
}

// Links the account to the identity stand-in's user on the seed's provider, as a sign-in through
// the provider leaves it: the provider's dialog signs the stand-in in, the server links that user
// to the account, and the provider's ID token is stored as the login token, so the account's
// sign-ins ask the provider for a fresh one. `until(done)` runs frames until done() holds.
inline void LinkSeededAccount(Tamsine::ApplicationOperator& app, LocalServer::Server& server,
                              const LocalServer::SeedLink& link,
                              const std::function<void(const std::function<bool()>&)>& until) {
    namespace Platform = Engine::Platform;
    auto& user = *app.UserModel();
    const bool google = link.provider == "google";
    std::optional<std::string> token;
    if (google) {
        Engine::Task<bool> asking = user.SignInGoogle();
        until([&] { return asking.IsCompleted(); });
        if (asking.Result()) token = user.Auth().TempToken();
    } else {
        // The app offers Apple only where the configuration allows it: the stand-in's own flow signs in.
        const Platform::FederatedOAuthProviderData apple{std::string(Platform::IdentityProvider::AppleProviderId)};
        auto& identity = Platform::IdentityProvider::DefaultInstance();
        Engine::Task<Platform::AuthResult> flow =
            identity.SignInWithProviderAsync(Platform::FederatedOAuthProvider(apple));
        until([&] { return flow.IsCompleted(); });
        Engine::Task<std::string> renewing = flow.Result().user->TokenAsync(false);
        until([&] { return renewing.IsCompleted(); });
        token = renewing.Result();
    }
    const auto identityUser = Platform::IdentityProvider::DefaultInstance().CurrentUser();
    if (!identityUser || !token || token->empty())
        throw Engine::InvalidOperationException("the identity stand-in did not sign in with " + link.provider);
    if (server.accounts().Link(link.uid, identityUser->UserId(), google ? pb::PlatformType::GOOGLE
                                                                        : pb::PlatformType::APPLE) !=
        LocalServer::LinkOutcome::Linked)
        throw Engine::InvalidOperationException("the seed's account " + link.uid + " did not link to " + link.provider);
    user.Auth().UpdateLoginToken(*token);
    user.Auth().SetTempToken(std::nullopt);
}

}  // namespace Tools
