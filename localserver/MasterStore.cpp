#include "localserver/MasterStore.h"

#include <google/protobuf/util/json_util.h>
#include <openssl/sha.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

namespace LocalServer {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t mostMasterFileBytes = std::uintmax_t{64} << 20;

std::string HexSha256(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0f];
    }
    return hex;
}

}  // namespace

std::string MasterStore::Hash() const {
    std::lock_guard lock(mutex_);
    return hash_;
}

void MasterStore::SetHash(std::string hash) {
    std::lock_guard lock(mutex_);
    hash_ = std::move(hash);
}

std::string MasterStore::HashOf(const std::map<std::string, pb::MasterData>& tables) {
    std::string lines;
    for (const auto& [name, table] : tables) lines += name + ' ' + table.checksum() + '\n';
    return HexSha256(lines);
}

void MasterStore::SetTables(const std::vector<pb::MasterData>& tables) {
    std::map<std::string, pb::MasterData> byName;
    for (const auto& table : tables) byName[table.name()] = table;
    std::lock_guard lock(mutex_);
    tables_ = std::move(byName);
    hasTables_ = true;
    hash_ = HashOf(tables_);
}

void MasterStore::PutTable(const pb::MasterData& table) {
    std::lock_guard lock(mutex_);
    tables_[table.name()] = table;
    hasTables_ = true;
    hash_ = HashOf(tables_);
}

bool MasterStore::HasTables() const {
    std::lock_guard lock(mutex_);
    return hasTables_;
}

std::optional<pb::ItemMaster::Data> MasterStore::ItemOf(const std::string& itemId) const {
    std::lock_guard lock(mutex_);
    for (const auto& [name, table] : tables_) {
        if (table.data_case() != pb::MasterData::kItem) continue;
        for (const auto& item : table.item().data_list()) {
            if (item.item_id() == itemId) return item;
        }
    }
    return std::nullopt;
}

std::vector<std::string> MasterStore::TableNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, table] : tables_) names.push_back(name);
    return names;
}

void MasterStore::LoadFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw std::runtime_error("no master folder " + folder.string());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json" && entry.is_regular_file()) files.push_back(entry.path());
    }
    if (error) throw std::runtime_error("cannot list " + folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());

    std::map<std::string, pb::MasterData> tables;
    std::map<std::string, fs::path> sources;
    for (const auto& file : files) {
        const auto size = fs::file_size(file, error);
        if (error || size > mostMasterFileBytes) throw std::runtime_error("cannot read " + file.string());
        std::ifstream in(file, std::ios::binary);
        std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + file.string());
        pb::MasterData table;
        google::protobuf::util::JsonParseOptions options;
        options.ignore_unknown_fields = false;
        const auto status = google::protobuf::util::JsonStringToMessage(json, &table, options);
        if (!status.ok()) throw std::runtime_error(file.string() + ": " + std::string(status.message()));
        auto [at, added] = sources.emplace(table.name(), file);
        if (!added)
            throw std::runtime_error(file.string() + ": table " + table.name() + " is also in " + at->second.string());
        tables.emplace(table.name(), std::move(table));
    }
    std::lock_guard lock(mutex_);
    tables_ = std::move(tables);
    hasTables_ = true;
    hash_ = HashOf(tables_);
}

pb::GetMasterResponse MasterStore::Answer(const pb::GetMasterRequest& request) const {
    std::unordered_map<std::string, std::string> held;
    for (const auto& entry : request.checksum_list()) held.emplace(entry.name(), entry.checksum());
    pb::GetMasterResponse response;
    std::lock_guard lock(mutex_);
    response.set_hash(hash_);
    for (const auto& [name, table] : tables_) {
        auto found = held.find(name);
        if (found == held.end() || found->second != table.checksum()) *response.add_modified_list() = table;
    }
    return response;
}

std::optional<std::string> MasterStore::Trailer() const {
    std::lock_guard lock(mutex_);
    if (!hasTables_) return std::nullopt;
    return hash_;
}

}  // namespace LocalServer
