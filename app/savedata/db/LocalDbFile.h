#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/docdb/Database.h"

namespace Tamsine::SaveData {

// Where and how the per-user local database file is kept:
//   name      40 upper-case hex digits of SHA-1 over the UTF-8 of databaseName + "_" + user key, in
//             the persistent data folder, no extension
//   password  the setting "LocalDbPassword" (one per install, random and owner-only when unset)
//   key       PBKDF2-HMAC-SHA256(password, salt databaseName, 100,000 iterations, 32 bytes), made
//             once per process and held only in memory
//   culture   the device's language when the file is created
class LocalDbFile {
public:
    static constexpr std::string_view DatabaseName = "cache_db";
    static constexpr std::string_view PasswordSetting = "LocalDbPassword";
    static constexpr int KeyIterations = 100'000;

    static std::string FileName(std::string_view userKey, std::string_view databaseName = DatabaseName);
    static std::filesystem::path FilePath(std::string_view userKey, std::string_view databaseName = DatabaseName);
    // Never logged or shown. Throws Engine::IOException when a new value cannot be stored.
    static std::string Password();
    static std::array<std::uint8_t, 32> Key(std::string_view password, std::string_view databaseName = DatabaseName);
    static Brivel::DocDb::Database::Options Options();
};

}  // namespace Tamsine::SaveData
