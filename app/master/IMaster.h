#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "proto/master.pb.h"

namespace Tamsine::Master {

class IRepository;

// A repository of the server's master tables: it takes the tables whose name begins with its key,
// one sub-table per table name.
class IMaster {
public:
    virtual ~IMaster() = default;

    virtual const std::string& RepositoryKey() const = 0;
    // Its sub-tables, in the order they were first seen.
    virtual std::vector<const IRepository*> Repositories() const = 0;
    // Takes one table: true when the sub-table's content was replaced, false when it already held
    // that checksum. Only a table whose payload is of PayloadCase may be given.
    virtual bool Update(pb::MasterData table) = 0;
    // Empties every sub-table and sets its checksum to the empty text.
    virtual void Clear() = 0;
    // The sub-table `key` as a table message, rows as held; null when there is none.
    virtual std::unique_ptr<pb::MasterData> CreateMasterData(const std::string& key) const = 0;
    // The binary encoding of CreateMasterData(key), or nothing when there is no such sub-table.
    virtual std::optional<std::vector<std::uint8_t>> EncodeMasterData(const std::string& key) const {
        auto table = CreateMasterData(key);
        if (!table) return std::nullopt;
        std::vector<std::uint8_t> bytes(table->ByteSizeLong());
        if (!table->SerializeToArray(bytes.data(), static_cast<int>(bytes.size()))) return std::nullopt;
        return bytes;
    }
    // The payload member of the tables it takes.
    virtual pb::MasterData::DataCase PayloadCase() const = 0;
};

}  // namespace Tamsine::Master
