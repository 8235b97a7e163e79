/*
 * Keeps one user key as the current choice and brings the preference store, the user model and
 * three observable tokens in line with it. A choice enters through UpdateServer or UpdateAccount,
 * is resolved to a server and slot, and ends in ChangeUser, which makes the switch. Token edits go
 * to the store first and then to their property.
 */
#include "app/scenes/login/LoginModel.h"

#include <charconv>

#include "app/define/LocalSaveKey.h"
#include "app/network/INetwork.h"
#include "app/user/UserModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/rx/MessageBroker.h"

namespace Tamsine::Login {

namespace {

std::optional<std::int32_t> DecimalOfLoginModel(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number that fits: "2" and "-1" pass, while "", "2x", "+2" and
    // "99999999999" give no value.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

Model::Model(INetwork& network, UserPrefs& localData, User::UserModel* userModel)
    : network(network), localData(localData), userModel(userModel) {
    UpdateServer(localData.UserKey());
}

Model::~Model() { Dispose(); }

ServerKey Model::ResolveServerKey(const std::optional<ServerKey>& current, const std::vector<std::string>& serverNames,
                                  const std::string& userKey) {
    // Exactly one underscore is accepted: `dev_2` gives (dev, 2), but `a_b_1` has two and takes
    // the fallback below.
    const std::size_t first = userKey.find('_');
    if (first != std::string::npos && userKey.find('_', first + 1) == std::string::npos) {
        if (auto slot = DecimalOfLoginModel(userKey.substr(first + 1))) return {userKey.substr(0, first), *slot};
    }
    if (current) return *current;
    return {serverNames.empty() ? std::string() : serverNames.front(), 0};
}

std::vector<std::string> Model::GetServerNames() const {
    std::vector<std::string> names;
    for (const auto& server : network.Servers()) names.push_back(server.Name());
    return names;
}

void Model::UpdateServer(const std::string& key) {
    serverKey = ResolveServerKey(serverKey, GetServerNames(), key);
    ChangeUser(serverKey->ToName());
}

void Model::UpdateAccount(std::pair<std::int32_t, std::int32_t> value) {
    const auto names = GetServerNames();
    if (value.first < 0 || static_cast<std::size_t>(value.first) >= names.size()) return;
    UpdateServer(names[static_cast<std::size_t>(value.first)] + "_" + std::to_string(value.second));
}

void Model::UpdateJwt(const std::string& text) {
    localData.SetString(LocalSaveKey::JwtToken, text);
    jwt.SetValue(text);
}

void Model::UpdateUid(const std::string& text) {
    localData.SetString(LocalSaveKey::Uid, text);
    uid.SetValue(text);
}

void Model::DeleteAccount() {
    // Copied before the deletion, since the same key is selected again afterwards so that the
    // tokens are read anew.
    const std::string userKey = localData.UserKey();
    localData.DeleteUser(userKey);
    Engine::Rx::MessageBroker::Default().Publish(DeleteUserEvent{});
    ChangeUser(userKey);
}

void Model::ChangeUser(const std::string& userKey) {
    // The store switches first, because the event's key and the tokens read at the end come from
    // it.
    localData.ChangeUser(userKey);
    if (userModel) userModel->ChangeUser();
    Engine::Rx::MessageBroker::Default().Publish(ChangeUserEvent{localData.UserKey()});
    RefreshTokens();
}

void Model::RefreshTokens() {
    jwt.SetValue(localData.GetString(LocalSaveKey::JwtToken));
    mid.SetValue(localData.GetString(LocalSaveKey::Mid));
    uid.SetValue(localData.GetString(LocalSaveKey::Uid));
}

void Model::Dispose() {
    // The scene calls this as well as the destructor, so later calls must do nothing.
    if (disposed) return;
    disposed = true;
    jwt.Dispose();
    mid.Dispose();
    uid.Dispose();
}

}  // namespace Tamsine::Login
