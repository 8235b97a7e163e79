#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/ReactiveProperty.h"

namespace Tamsine {
class INetwork;
class UserPrefs;
namespace User {
class UserModel;
}
}  // namespace Tamsine

namespace Tamsine::Login {

// A configured server and an account slot on it; together they name a user key.
struct ServerKey {
    std::string key;
    std::int32_t index = 0;

    // "dev" and 2 give "dev_2".
    std::string ToName() const { return key + "_" + std::to_string(index); }
    bool operator==(const ServerKey&) const = default;
};

// The developer login's choice of server and account slot, which is the preference store's user
// key, and the tokens stored under it. Every switch re-keys the preferences, clears the user
// models and announces the new key on the message broker. Main thread.
class Model {
public:
    // On the app's message broker: the preference store switched to another user key.
    struct ChangeUserEvent {
        std::string UserKey;
    };
    // On the app's message broker: the local data of the current user key was deleted.
    struct DeleteUserEvent {};

    // Applies the stored user key at once. A null user model is not told of switches.
    Model(INetwork& network, UserPrefs& localData, User::UserModel* userModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The choice a user key leads to: "NAME_SLOT" with a decimal 32-bit slot gives (NAME, SLOT);
    // any other key keeps `current`, or gives the first server's slot 0 when there is none (an
    // empty name without servers).
    static ServerKey ResolveServerKey(const std::optional<ServerKey>& current, const std::vector<std::string>& serverNames,
                                      const std::string& userKey);

    std::vector<std::string> GetServerNames() const;
    // Switches to the key's server and slot (see ResolveServerKey).
    void UpdateServer(const std::string& key);
    // (server list index, slot); an index outside the server list is ignored.
    void UpdateAccount(std::pair<std::int32_t, std::int32_t> value);
    // Store the token for the current user key, without expiry.
    void UpdateJwt(const std::string& jwt);
    void UpdateUid(const std::string& uid);
    // Deletes every stored value of the current user key; the key stays current. The server's
    // account is not touched.
    void DeleteAccount();
    void Dispose();

    const std::optional<ServerKey>& CurrentServerKey() const { return serverKey; }

    // Each shows its current value to a new subscriber.
    Engine::Rx::ReactiveProperty<std::string> jwt{std::string()};
    Engine::Rx::ReactiveProperty<std::string> mid{std::string()};
    Engine::Rx::ReactiveProperty<std::string> uid{std::string()};

private:
    void ChangeUser(const std::string& userKey);
    void RefreshTokens();

    INetwork& network;
    UserPrefs& localData;
    User::UserModel* userModel;
    std::optional<ServerKey> serverKey;
    bool disposed = false;
};

}  // namespace Tamsine::Login
