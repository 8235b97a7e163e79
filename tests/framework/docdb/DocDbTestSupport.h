#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Paths.h"
#include "framework/docdb/Database.h"

namespace Brivel::DocDb::Testing {

inline std::array<std::uint8_t, 32> TestKey(std::uint8_t seed = 1) {
    std::array<std::uint8_t, 32> key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(seed + i * 7);
    return key;
}

// A temporary data folder and one database file in it.
class DocDbTest : public testing::Test {
protected:
    std::filesystem::path File(const std::string& name = "db") const { return Engine::Paths::persistentDataPath() / name; }

    std::unique_ptr<Database> Open(const std::string& name = "db", std::string culture = "ja") const {
        return std::make_unique<Database>(File(name), TestKey(), Database::Options{std::move(culture)});
    }

    // The keys of the documents, in the order given.
    static std::vector<Key> Keys(const std::vector<Document>& documents) {
        std::vector<Key> keys;
        for (const auto& document : documents) keys.push_back(document.key);
        return keys;
    }
    static std::vector<Key> Keys(const std::vector<RawDocument>& documents) {
        std::vector<Key> keys;
        for (const auto& document : documents) keys.push_back(document.key);
        return keys;
    }
    static std::vector<Key> IntKeys(std::initializer_list<std::int64_t> numbers) {
        return std::vector<Key>(numbers.begin(), numbers.end());
    }

    Engine::ScopedPaths paths;
};

}  // namespace Brivel::DocDb::Testing
