#include "framework/core/UserPrefs.h"

#include <cmath>
#include <optional>

#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/storage/PlayerPrefs.h"

namespace Brivel::Detail {

namespace {

constexpr std::string_view StampPattern = "yyyy-MM-dd HH:mm:ss";

std::string Stamp(const Engine::DateTime& utc) { return utc.ToString(StampPattern, Engine::CultureInfo::InvariantCulture()); }

std::optional<Engine::DateTime> ParseStamp(const std::string& text) {
    return Engine::DateTime::TryParseExact(text, StampPattern, Engine::CultureInfo::InvariantCulture());
}

// The stamp of now + expiredSec, worked out before anything is stored so that a value never goes
// in without the expiry it was given.
std::optional<std::string> ExpiryStamp(double expiredSec) {
    if (expiredSec == 0) return std::nullopt;
    if (!std::isfinite(expiredSec)) throw Engine::ArgumentOutOfRangeException("expiredSec", "The expiry is not a finite number of seconds.");
    try {
        return Stamp(Engine::DateTime::UtcNow().AddSeconds(expiredSec));
    } catch (const Engine::Exception&) {
        throw Engine::ArgumentOutOfRangeException("expiredSec", "The expiry lies outside the calendar.");
    }
}

// Whether storageKey is userKey:<name> or userKey:<name>_<sub-key> for one of the names.
bool BelongsTo(std::string_view storageKey, std::string_view userKey, const std::vector<std::string>& memberNames) {
    if (storageKey.size() <= userKey.size() || !storageKey.starts_with(userKey) || storageKey[userKey.size()] != ':')
        return false;
    const std::string_view rest = storageKey.substr(userKey.size() + 1);
    for (const auto& name : memberNames) {
        if (rest == name) return true;
        if (rest.size() > name.size() && rest.starts_with(name) && rest[name.size()] == '_') return true;
    }
    return false;
}

}  // namespace

UserPrefsCore::UserPrefsCore(std::string_view saltName, const SecureString& password) {
    if (password.Length() > 0) encryptor = std::make_unique<Encryptor>(password, saltName);
}

UserPrefsCore::~UserPrefsCore() = default;

std::string UserPrefsCore::ReadLastUserKey() {
    return Engine::PlayerPrefs::GetString(LastTimeUserKey, DefaultUserKey);
}

void UserPrefsCore::ChangeUser(std::string_view userKey) {
    userKey_ = std::string(userKey);
    StoreUserKey();
}

void UserPrefsCore::Dispose() { StoreUserKey(); }

void UserPrefsCore::StoreUserKey() {
    try {
        Engine::PlayerPrefs::SetString(LastTimeUserKey, userKey_);
    } catch (const Engine::IOException& e) {
        // A full store keeps the previous user for the next run; this one goes on with the new.
        Engine::Debug::LogException(e);
    }
    Flush();
}

void UserPrefsCore::Save() { Engine::PlayerPrefs::Save(); }

void UserPrefsCore::Flush() {
    try {
        Engine::PlayerPrefs::Save();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

bool UserPrefsCore::HasStorageKey(const std::string& storageKey) {
    LoadExpired();
    if (auto it = expired.find(storageKey); it != expired.end()) {
        const auto stamp = ParseStamp(it->second);
        if (!stamp) {
            Engine::Debug::LogError("UserPrefs: the expiry of " + storageKey + " cannot be read; the value reads as absent.");
            return false;
        }
        if (*stamp < Engine::DateTime::UtcNow()) return false;
    }
    return Engine::PlayerPrefs::HasKey(storageKey);
}

void UserPrefsCore::StoreSerialized(const std::string& storageKey, const std::string& serialized, double expiredSec) {
    if (serialized.empty()) return;
    const std::optional<std::string> stamp = ExpiryStamp(expiredSec);
    try {
        Engine::PlayerPrefs::SetString(storageKey, Encrypt(serialized));
        // The table as stored now, not as some earlier read left it.
        LoadExpired();
        if (stamp) {
            expired[storageKey] = *stamp;
            SaveExpired();
        } else if (expired.erase(storageKey) > 0) {
            SaveExpired();
        }
        // One flush for value and table together: the store file never holds one without the other.
        Engine::PlayerPrefs::Save();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

std::string UserPrefsCore::ReadSerialized(const std::string& storageKey) const {
    return Decrypt(Engine::PlayerPrefs::GetString(storageKey, ""));
}

void UserPrefsCore::DeleteStorageKey(const std::string& storageKey) {
    Engine::PlayerPrefs::DeleteKey(storageKey);
    LoadExpired();
    if (expired.erase(storageKey) > 0) SaveExpired();
    Flush();
}

void UserPrefsCore::DeleteStorageKeys(const std::vector<std::string>& storageKeys) {
    LoadExpired();
    for (const auto& storageKey : storageKeys) {
        Engine::PlayerPrefs::DeleteKey(storageKey);
        expired.erase(storageKey);
    }
    SaveExpired();
    Flush();
}

void UserPrefsCore::DeleteUserValues(std::string_view userKey, const std::vector<std::string>& memberNames) {
    for (const auto& entry : Engine::PlayerPrefs::GetEntries())
        if (BelongsTo(entry.key, userKey, memberNames)) Engine::PlayerPrefs::DeleteKey(entry.key);
    LoadExpired();
    const auto removed = std::erase_if(expired, [&](const auto& item) { return BelongsTo(item.first, userKey, memberNames); });
    if (removed > 0) SaveExpired();
    Flush();
}

void UserPrefsCore::DeleteExpired() {
    Engine::PlayerPrefs::DeleteKey(ExpiredKey);
    // Forgotten in memory too, so that no later write stores the old entries again.
    expired.clear();
    Flush();
}

void UserPrefsCore::LoadExpired() {
    expired.clear();
    const std::string text = Engine::PlayerPrefs::GetString(ExpiredKey, "");
    if (text.empty()) return;
    try {
        expired = serializer.DeserializeForString<StringMap>(Decrypt(text));
    } catch (const std::exception& e) {
        expired.clear();
        Engine::Debug::LogException(e);
    }
}

void UserPrefsCore::SaveExpired() {
    try {
        Engine::PlayerPrefs::SetString(ExpiredKey, Encrypt(serializer.SerializeToString(expired)));
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

std::string UserPrefsCore::Encrypt(const std::string& text) const { return encryptor ? encryptor->Encrypt(text) : text; }

std::string UserPrefsCore::Decrypt(const std::string& text) const { return encryptor ? encryptor->Decrypt(text) : text; }

}  // namespace Brivel::Detail
