#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/master/IRepository.h"

namespace Tamsine::Master {

// One sub-table: rows by row key, enumerated in the order each key was first added. Rows are
// shared and never edited, so a row a reader holds stays as it was when the table is replaced.
template <class T>
class Repository final : public IRepository {
public:
    using Row = std::shared_ptr<const T>;

    explicit Repository(std::string key) : key(std::move(key)) {}

    const std::string& Key() const override { return key; }
    const std::optional<std::string>& Checksum() const override { return checksum; }
    void SetChecksum(std::string value) { checksum = std::move(value); }

    const std::vector<Row>& Rows() const { return rows; }
    std::size_t Count() const override { return rows.size(); }

    // The row of that key, or null; valid until the sub-table changes.
    const Row* Find(std::string_view rowKey) const { return Find(rowKey, HashOf(rowKey)); }
    // The same with the key's hash already taken (HashOf), for a key looked up in several tables.
    const Row* Find(std::string_view rowKey, std::size_t hash) const {
        auto found = index.find(HashedKey{rowKey, hash});
        return found == index.end() ? nullptr : &rows[found->second];
    }
    static std::size_t HashOf(std::string_view rowKey) { return std::hash<std::string_view>{}(rowKey); }

    // A key already present keeps its place and takes the new row.
    void Add(std::string rowKey, Row row) {
        auto [at, added] = index.try_emplace(std::move(rowKey), rows.size());
        if (added)
            rows.push_back(std::move(row));
        else
            rows[at->second] = std::move(row);
    }
    void Reserve(std::size_t count) {
        rows.reserve(count);
        index.reserve(count);
    }
    void EmptyRows() {
        rows.clear();
        index.clear();
    }
    void Clear() {
        checksum = std::string();
        EmptyRows();
    }

private:
    struct HashedKey {
        std::string_view text;
        std::size_t hash;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return HashOf(text); }
        std::size_t operator()(const HashedKey& key) const { return key.hash; }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
        bool operator()(const HashedKey& a, std::string_view b) const { return a.text == b; }
        bool operator()(std::string_view a, const HashedKey& b) const { return a == b.text; }
    };

    const std::string key;
    std::optional<std::string> checksum;
    std::vector<Row> rows;
    std::unordered_map<std::string, std::size_t, KeyHash, KeyEqual> index;
};

}  // namespace Tamsine::Master
