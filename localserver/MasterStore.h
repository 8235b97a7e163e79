#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "proto/master.pb.h"

namespace LocalServer {

// The server's master data: the tables by name and the hash of the whole set. Without tables it
// answers only a hash that tests set. Once tables are set (or a folder is loaded) the hash is the
// lower-case hex SHA-256 of the lines "NAME CHECKSUM\n" of every table sorted by name, and every
// unary answer of the server carries it as the "master-checksum" trailer. Thread-safe: handlers
// read it on the server's threads while a test changes it.
class MasterStore {
public:
    static constexpr const char* InitialHash = "master-1";

    std::string Hash() const;
    void SetHash(std::string hash);

    // Replaces every table; a later table of a name replaces an earlier one.
    void SetTables(const std::vector<pb::MasterData>& tables);
    // Adds a table or replaces the one of its name.
    void PutTable(const pb::MasterData& table);
    bool HasTables() const;
    // The row the item tables hold for the id; nothing for an id no item table lists.
    std::optional<pb::ItemMaster::Data> ItemOf(const std::string& itemId) const;
    std::vector<std::string> TableNames() const;

    // Loads every *.json file of the folder (not below it): each holds one pb.MasterData in
    // protobuf's JSON form, and the name inside is the table's name. Throws std::runtime_error
    // naming the file for a file that cannot be read or parsed, and for two files of one name;
    // nothing changes then.
    void LoadFolder(const std::filesystem::path& folder);

    // The hash and every table whose name the request did not list or whose checksum differs,
    // by name in byte order.
    pb::GetMasterResponse Answer(const pb::GetMasterRequest& request) const;
    // The trailer value of every unary answer: the hash once tables are held, else nothing.
    std::optional<std::string> Trailer() const;

    // Told one line per GetMaster answered: "master get ..." and "master sent ...". Called on the
    // serving threads. Install before the server starts.
    using Log = std::function<void(const std::string& line)>;
    void SetLog(Log log) { log_ = std::move(log); }
    const Log& log() const { return log_; }

    // "NAME CHECKSUM" lines hashed as the set's hash.
    static std::string HashOf(const std::map<std::string, pb::MasterData>& tables);

private:
    mutable std::mutex mutex_;
    std::string hash_ = InitialHash;
    bool hasTables_ = false;
    std::map<std::string, pb::MasterData> tables_;
    Log log_;
};

}  // namespace LocalServer
