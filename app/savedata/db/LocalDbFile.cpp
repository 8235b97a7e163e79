/*
 * Derives the values needed to find and open a user's database file. The user key and database
 * name are hashed into a file name under the persistent data folder, while the encryption key
 * comes from the password and the database name alone. A different database name therefore changes
 * both the file and its key, whereas two users differ only in the file.
 */
#include "app/savedata/db/LocalDbFile.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <map>
#include <mutex>

#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/SystemInfo.h"

namespace Tamsine::SaveData {

std::string LocalDbFile::FileName(std::string_view userKey, std::string_view databaseName) {
    const std::string text = std::string(databaseName) + "_" + std::string(userKey);
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string name;
    for (unsigned char b : digest) {
        // High half first, so the byte 0xAF becomes "AF" and the 20 digest bytes give 40 digits.
        name += digits[b >> 4];
        name += digits[b & 0x0F];
    }
    return name;
}

std::filesystem::path LocalDbFile::FilePath(std::string_view userKey, std::string_view databaseName) {
    return Engine::Paths::persistentDataPath() / FileName(userKey, databaseName);
}

std::string LocalDbFile::Password() { return Engine::Settings::Secret(PasswordSetting); }

std::array<std::uint8_t, 32> LocalDbFile::Key(std::string_view password, std::string_view databaseName) {
    // 100,000 rounds take a noticeable moment: each password's key is made once per process.
    static std::mutex mutex;
    // Keyed by password and database name together, because the name is the salt and changes the
    // result.
    static std::map<std::pair<std::string, std::string>, std::array<std::uint8_t, 32>> keys;
    // Held through the derivation as well, so a second caller waits and then finds the finished
    // key instead of deriving it again.
    std::lock_guard lock(mutex);
    auto id = std::make_pair(std::string(password), std::string(databaseName));
    if (auto known = keys.find(id); known != keys.end()) return known->second;
    std::array<std::uint8_t, 32> key{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(databaseName.data()),
                          static_cast<int>(databaseName.size()), KeyIterations, EVP_sha256(),
                          static_cast<int>(key.size()), key.data()) != 1)
        throw Engine::InvalidOperationException("The database key could not be derived.");
    // Reached only after a successful derivation, so a failure is not remembered and the next call
    // tries again.
    keys.emplace(std::move(id), key);
    return key;
}

Brivel::DocDb::Database::Options LocalDbFile::Options() { return {Engine::SystemInfo::languageCode()}; }

}  // namespace Tamsine::SaveData
