/*
 * Keeps each server table as a checksummed sub-table and turns it back into the wire form for the
 * cache. Update routes a table by name to its sub-table, created on first sight, and replaces the
 * rows only when the checksum differs. CreateMasterData and EncodeMasterData read the same held
 * rows, one into a message and one straight into bytes. Sub-tables are never removed, only
 * emptied, so pointers to them last as long as the repository.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/master/IMaster.h"
#include "app/master/Repository.h"

namespace Tamsine::Master {

// The part every row-table repository shares: sub-tables by table name in first-seen order, each
// filled from its table's row list under the row key. `Kind` names the payload and its rows:
//   Row (the held row type), Key (the repository key), Case (the payload member),
//   Rows(MasterData&) (the payload's mutable row list, set as this kind), MakeRow(Data&&),
//   RowKey(const Row&) and Data(const Row&) (the wire row).
template <class Kind>
class MapRepository : public IMaster {
public:
    using RowType = typename Kind::Row;
    using Row = std::shared_ptr<const RowType>;
    using Table = Repository<RowType>;

    const std::string& RepositoryKey() const override { return key; }

    std::vector<const IRepository*> Repositories() const override {
        std::vector<const IRepository*> list;
        list.reserve(tables.size());
        for (const auto& table : tables) list.push_back(table.get());
        return list;
    }

    bool Update(pb::MasterData table) override {
        // Tested before SubTable, so a table of another kind leaves no empty sub-table behind.
        if (table.data_case() != Kind::Case) return false;
        Table& held = SubTable(table.name());
        // A sub-table that was never filled has no checksum at all, so its first table is taken
        // even if that table's checksum is empty.
        if (held.Checksum() && *held.Checksum() == table.checksum()) return false;
        held.SetChecksum(std::move(*table.mutable_checksum()));
        held.EmptyRows();
        // Refers into the by-value parameter, so the wire rows can be moved out instead of copied.
        auto& received = Kind::Rows(table);
        held.Reserve(static_cast<std::size_t>(received.size()));
        for (auto& data : received) {
            Row row = Kind::MakeRow(std::move(data));
            // A copy, because the original text lies inside the row, which is shared and const.
            std::string rowKey = Kind::RowKey(*row);
            held.Add(std::move(rowKey), std::move(row));
        }
        return true;
    }

    void Clear() override {
        // The sub-tables themselves stay, which keeps the raw pointers in byName and those handed
        // out by Repositories valid.
        for (auto& table : tables) table->Clear();
    }

    std::unique_ptr<pb::MasterData> CreateMasterData(const std::string& name) const override {
        auto found = byName.find(name);
        if (found == byName.end()) return nullptr;
        auto message = std::make_unique<pb::MasterData>();
        message->set_name(name);
        message->set_checksum(found->second->Checksum().value_or(std::string()));
        // Also selects the payload member, so an emptied table still passes the data_case test of
        // Update when read back.
        auto& rows = Kind::Rows(*message);
        rows.Reserve(static_cast<int>(found->second->Count()));
        for (const Row& row : found->second->Rows()) *rows.Add() = Kind::Data(*row);
        return message;
    }

    // Written from the held rows themselves, without copying them into a message first; the
    // bytes are those of CreateMasterData(key).
    std::optional<std::vector<std::uint8_t>> EncodeMasterData(const std::string& name) const override {
        auto found = byName.find(name);
        if (found == byName.end()) return std::nullopt;
        const Table& table = *found->second;
        const std::string checksum = table.Checksum().value_or(std::string());
        // First pass: ByteSizeLong also stores the size inside each row, and the second pass reads
        // it through GetCachedSize. The rows must not change between the two passes.
        std::size_t rowBytes = 0;
        for (const Row& row : table.Rows()) {
            const std::size_t size = Kind::Data(*row).ByteSizeLong();
            // Tag byte, length and content: a row of 200 bytes takes 1 + 2 + 200 = 203.
            rowBytes += 1 + VarintSize(size) + size;
        }
        // The payload's tag is counted and written as one byte, which holds field numbers up to
        // 15; Kind::Case must stay within that.
        const std::size_t total = StringFieldSize(name) + StringFieldSize(checksum) + 1 + VarintSize(rowBytes) + rowBytes;
        // Protobuf sizes are ints, and a larger encoding could not be parsed back.
        if (total > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
        std::vector<std::uint8_t> bytes(total);
        std::uint8_t* at = bytes.data();
        at = WriteString(at, 1, name);
        at = WriteString(at, 2, checksum);
        *at++ = static_cast<std::uint8_t>((static_cast<int>(Kind::Case) << 3) | 2);
        at = WriteVarint(at, rowBytes);
        for (const Row& row : table.Rows()) {
            const auto& data = Kind::Data(*row);
            *at++ = (1 << 3) | 2;
            at = WriteVarint(at, data.GetCachedSize());
            at = data.SerializeWithCachedSizesToArray(at);
        }
        // The write position must land exactly on the computed end; otherwise the sizes and the
        // written bytes disagree and nothing is returned.
        if (at != bytes.data() + bytes.size()) return std::nullopt;
        return bytes;
    }

    pb::MasterData::DataCase PayloadCase() const override { return Kind::Case; }

protected:
    const std::vector<std::unique_ptr<Table>>& Tables() const { return tables; }

    // Every row of every sub-table, as held now.
    std::vector<Row> AllRows() const {
        // Counted first, so the list is allocated once.
        std::size_t count = 0;
        for (const auto& table : tables) count += table->Count();
        std::vector<Row> all;
        all.reserve(count);
        for (const auto& table : tables) all.insert(all.end(), table->Rows().begin(), table->Rows().end());
        return all;
    }

private:
    // Seven bits go into each byte: 127 takes one byte, 128 takes two. Zero still takes one.
    static std::size_t VarintSize(std::size_t value) {
        std::size_t size = 1;
        while (value >= 0x80) {
            value >>= 7;
            ++size;
        }
        return size;
    }
    // Low seven bits first, with the high bit set on all bytes but the last: 300 becomes 0xAC
    // 0x02. It must write as many bytes as VarintSize counts.
    static std::uint8_t* WriteVarint(std::uint8_t* at, std::size_t value) {
        while (value >= 0x80) {
            *at++ = static_cast<std::uint8_t>(value | 0x80);
            value >>= 7;
        }
        *at++ = static_cast<std::uint8_t>(value);
        return at;
    }
    // Proto3 leaves an empty text out.
    static std::size_t StringFieldSize(const std::string& text) {
        return text.empty() ? 0 : 1 + VarintSize(text.size()) + text.size();
    }
    // Skips an empty text just as StringFieldSize counts it as 0; the two must agree or the final
    // length check fails.
    static std::uint8_t* WriteString(std::uint8_t* at, int field, const std::string& text) {
        if (text.empty()) return at;
        *at++ = static_cast<std::uint8_t>((field << 3) | 2);
        at = WriteVarint(at, text.size());
        return std::copy(text.begin(), text.end(), at);
    }

    Table& SubTable(const std::string& name) {
        auto found = byName.find(name);
        if (found != byName.end()) return *found->second;
        // Each table is allocated on its own, so growth of the vector moves only the owning
        // pointers and those in byName stay valid.
        tables.push_back(std::make_unique<Table>(name));
        byName.emplace(name, tables.back().get());
        return *tables.back();
    }

    const std::string key = Kind::Key;
    // Owns the sub-tables; its order decides which one wins when a lookup takes the first match.
    std::vector<std::unique_ptr<Table>> tables;
    std::unordered_map<std::string, Table*> byName;
};

}  // namespace Tamsine::Master
