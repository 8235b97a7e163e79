#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "framework/core/DataSerializer.h"
#include "framework/core/EnumExtension.h"
#include "framework/core/Encryptor.h"
#include "framework/core/SecureString.h"
#include "framework/core/SecureStringExtension.h"

namespace Brivel {

namespace Detail {

// What the typed store rests on: storage keys, the value encoding and the expiry table.
class UserPrefsCore {
public:
    static constexpr std::string_view DefaultUserKey = "default";
    static constexpr std::string_view LastTimeUserKey = "LastTimeUserKey";
    static constexpr std::string_view ExpiredKey = "__ExpiredKey__";

    UserPrefsCore(const UserPrefsCore&) = delete;
    UserPrefsCore& operator=(const UserPrefsCore&) = delete;

    const std::string& UserKey() const { return userKey_; }
    // Later storage keys use userKey; nothing is moved or deleted. Stored as "LastTimeUserKey".
    void ChangeUser(std::string_view userKey);
    // Stores the user key again and flushes; the store stays usable.
    void Dispose();
    // Flushes the platform storage. Unlike the flushes inside the other operations, which log a
    // failure and go on, this one throws Engine::IOException, for callers that must know.
    void Save();
    // Deletes the stored expiry table, in storage and in memory.
    void DeleteExpired();

protected:
    UserPrefsCore(std::string_view saltName, const SecureString& password);
    ~UserPrefsCore();

    static std::string ReadLastUserKey();

    // Existence check: false when the key's stamp has passed or cannot be read.
    bool HasStorageKey(const std::string& storageKey);
    // Stores an already serialized value with its expiry (0: none). ArgumentOutOfRangeException,
    // with nothing stored, when the expiry is not a finite time within the calendar.
    void StoreSerialized(const std::string& storageKey, const std::string& serialized, double expiredSec);
    // The stored text deciphered; throws on a cipher error.
    std::string ReadSerialized(const std::string& storageKey) const;
    void DeleteStorageKey(const std::string& storageKey);
    void DeleteStorageKeys(const std::vector<std::string>& storageKeys);
    // Every value of userKey under one of memberNames, with or without sub-key, and their stamps.
    void DeleteUserValues(std::string_view userKey, const std::vector<std::string>& memberNames);

    DataSerializer serializer;

private:
    void LoadExpired();
    void SaveExpired();
    std::string Encrypt(const std::string& text) const;
    std::string Decrypt(const std::string& text) const;
    // "LastTimeUserKey", then a flush; storage failures are logged.
    void StoreUserKey();
    void Flush();

    std::string userKey_{DefaultUserKey};
    StringMap expired;
    std::unique_ptr<Encryptor> encryptor;
};

}  // namespace Detail

// A persistent, per-user, typed key-value store over Engine::PlayerPrefs. Keys are members of
// TKey (ENGINE_ENUM), optionally refined by a sub-key; each exists once per user key:
//
//   "LastTimeUserKey"                   the current user key, plain
//   "__ExpiredKey__"                    the expiry table (full storage key -> "yyyy-MM-dd HH:mm:ss" UTC)
//   <user>:<member name>                a value ("srv_0:Mid"; a value with no member by its number)
//   <user>:<member name>_<sub-key>      a value under a sub-key
//
// A value is stored as the Base64 of its DataSerializer bytes, enciphered with Encryptor (salt: the
// simple name of TKey) when the store has a password. A value whose expiry has passed reads as
// absent (it stays stored until overwritten or deleted).
//
// Reads never fail: a missing, expired or unreadable value (other password, damaged text, another
// type) yields the default and logs the reason. Writes flush the storage; a storage failure is
// logged. Main thread only.
template <class TKey>
class UserPrefs : public Detail::UserPrefsCore {
    static_assert(Engine::ReflectedEnum<TKey>, "the keys of UserPrefs are an ENGINE_ENUM enumeration");

public:
    // The user of the previous run ("LastTimeUserKey"), or "default".
    explicit UserPrefs(std::string_view decryptKey) : UserPrefs(ReadLastUserKey(), decryptKey) {}
    UserPrefs(std::string_view userKey, std::string_view decryptKey)
        : UserPrefs(userKey, ToSecure(decryptKey)) {}
    // No password (empty): values are stored without enciphering. ArgumentException when a password
    // is given and TKey's simple name has fewer than 8 UTF-8 bytes.
    UserPrefs(std::string_view userKey, const SecureString& password)
        : UserPrefsCore(Engine::Enums::TypeName<TKey>(), password) {
        ChangeUser(userKey);
    }

    bool HasKey(TKey key) { return HasStorageKey(GetKey(key)); }
    bool HasKey(TKey key, std::string_view key2) { return HasStorageKey(GetKeyMulti(key, key2)); }

    void DeleteKey(TKey key) { DeleteStorageKey(GetKey(key)); }
    void DeleteKey(TKey key, std::string_view key2) { DeleteStorageKey(GetKeyMulti(key, key2)); }
    void DeleteKey(std::span<const TKey> keys) {
        std::vector<std::string> storageKeys;
        for (TKey key : keys) storageKeys.push_back(GetKey(key));
        DeleteStorageKeys(storageKeys);
    }
    // Every value of the user: each member's plain and sub-keyed values, and their expiry entries.
    void DeleteUser(std::string_view userKey) {
        std::vector<std::string> names;
        for (TKey key : EnumExtension::ToEnumerable<TKey>()) names.push_back(GetOrCreateCache(key));
        DeleteUserValues(userKey, names);
    }

    void SetBool(TKey key, bool value, double expiredSec = 0) { SetValue(key, value, expiredSec); }
    void SetInt(TKey key, std::int32_t value, double expiredSec = 0) { SetValue(key, value, expiredSec); }
    void SetLong(TKey key, std::int64_t value, double expiredSec = 0) { SetValue(key, value, expiredSec); }
    void SetUlong(TKey key, std::uint64_t value, double expiredSec = 0) { SetValue(key, value, expiredSec); }
    void SetFloat(TKey key, float value, double expiredSec = 0) { SetValue(key, value, expiredSec); }
    void SetString(TKey key, std::string_view value, double expiredSec = 0) {
        SetValue(key, std::string(value), expiredSec);
    }
    void SetString(TKey key, std::string_view key2, std::string_view value, double expiredSec = 0) {
        SetValue(key, key2, std::string(value), expiredSec);
    }

    template <Serializable T>
    void SetValue(TKey key, const T& value, double expiredSec = 0) {
        SetValueAt(GetKey(key), value, expiredSec);
        if constexpr (std::is_same_v<T, bool>) {
            // A copy: the observer may replace itself while it runs.
            if (boolObserver) {
                const auto observer = boolObserver;
                observer(key, value);
            }
        }
    }
    template <Serializable T>
    void SetValue(TKey key, std::string_view key2, const T& value, double expiredSec = 0) {
        SetValueAt(GetKeyMulti(key, key2), value, expiredSec);
    }

    // Told of each yes/no value stored under a key without sub-key (tools and tests); empty removes
    // it. Other values are left out: they may be credentials.
    void SetBoolObserver(std::function<void(TKey, bool)> observer) { boolObserver = std::move(observer); }

    // Stores the value's JSON text (nlohmann::json of T) as a text value.
    template <class T>
    void SetToJson(TKey key, const T& value, double expiredSec = 0) {
        SetString(key, nlohmann::json(value).dump(), expiredSec);
    }

    bool GetBool(TKey key, bool defaultValue = false) { return GetValue(key, defaultValue); }
    std::int32_t GetInt(TKey key, std::int32_t defaultValue = 0) { return GetValue(key, defaultValue); }
    std::int64_t GetLong(TKey key, std::int64_t defaultValue = 0) { return GetValue(key, defaultValue); }
    std::uint64_t GetUlong(TKey key, std::uint64_t defaultValue = 0) { return GetValue(key, defaultValue); }
    float GetFloat(TKey key, float defaultValue = 0.0f) { return GetValue(key, defaultValue); }
    std::string GetString(TKey key, std::string_view defaultValue = {}) {
        return GetValue(key, std::string(defaultValue));
    }
    // The sub-key form takes its default explicitly: GetString(key, text) always means a default.
    std::string GetString(TKey key, std::string_view key2, std::string_view defaultValue) {
        return GetValue(key, key2, std::string(defaultValue));
    }

    template <Serializable T>
    T GetValue(TKey key, const T& defaultValue = T{}) {
        return GetValueAt(GetKey(key), defaultValue);
    }
    template <Serializable T>
    T GetValue(TKey key, std::string_view key2, const T& defaultValue) {
        return GetValueAt(GetKeyMulti(key, key2), defaultValue);
    }

    // The value, or nothing when the getters would give their default: absent, expired or
    // unreadable (logged).
    template <Serializable T>
    std::optional<T> TryGetValue(TKey key) {
        return TryGetValueAt<T>(GetKey(key));
    }
    template <Serializable T>
    std::optional<T> TryGetValue(TKey key, std::string_view key2) {
        return TryGetValueAt<T>(GetKeyMulti(key, key2));
    }

    // The value read from the stored JSON text, or a default-constructed T when there is none or it
    // cannot be read (logged).
    template <class T>
    T GetFromJson(TKey key) {
        if (!HasKey(key)) return T{};
        const std::string text = GetString(key, "");
        if (text.empty()) return T{};
        try {
            return nlohmann::json::parse(text).template get<T>();
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
            return T{};
        }
    }

private:
    static SecureString ToSecure(std::string_view text) {
        SecureString secure;
        SecureStringExtension::Set(secure, text);
        return secure;
    }

    const std::string& GetOrCreateCache(TKey key) {
        auto it = keyCache.find(key);
        if (it == keyCache.end()) it = keyCache.emplace(key, Engine::Enums::ToString(key)).first;
        return it->second;
    }
    std::string GetKey(TKey key) { return UserKey() + ":" + GetOrCreateCache(key); }
    std::string GetKeyMulti(TKey key, std::string_view key2) {
        return UserKey() + ":" + GetOrCreateCache(key) + "_" + std::string(key2);
    }

    template <class T>
    void SetValueAt(const std::string& storageKey, const T& value, double expiredSec) {
        StoreSerialized(storageKey, serializer.SerializeToString(value), expiredSec);
    }

    template <class T>
    std::optional<T> TryGetValueAt(const std::string& storageKey) {
        if (!HasStorageKey(storageKey)) return std::nullopt;
        try {
            return serializer.DeserializeForString<T>(ReadSerialized(storageKey));
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
            return std::nullopt;
        }
    }
    template <class T>
    T GetValueAt(const std::string& storageKey, const T& defaultValue) {
        std::optional<T> value = TryGetValueAt<T>(storageKey);
        return value ? std::move(*value) : defaultValue;
    }

    std::unordered_map<TKey, std::string> keyCache;
    std::function<void(TKey, bool)> boolObserver;
};

}  // namespace Brivel
