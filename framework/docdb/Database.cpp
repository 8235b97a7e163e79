#include "framework/docdb/Database.h"

#include <system_error>

#include "engine/core/Exceptions.h"
#include "framework/docdb/Connection.h"

namespace fs = std::filesystem;

namespace Brivel::DocDb {

namespace {

// The companions first: a log without its database is the one thing that must not remain.
std::vector<fs::path> FilesOfDatabase(const fs::path& path) {
    return {fs::path(path.string() + "-wal"), fs::path(path.string() + "-shm"), path};
}

}  // namespace

Database::Database(const fs::path& path, std::span<const std::uint8_t, 32> key, const Options& options)
    : connection_(std::make_shared<Detail::Connection>(path, key, options.culture)) {}

Database::~Database() { Close(); }

void Database::Close() { connection_->Close(); }

bool Database::IsOpen() const { return connection_->IsOpen(); }

const fs::path& Database::Path() const { return connection_->Path(); }

const std::string& Database::Culture() const { return connection_->Culture(); }

std::string Database::CollatorVersion() const { return connection_->CollatorVersion(); }

std::vector<std::string> Database::GetCollectionNames() { return connection_->Names(); }

bool Database::CollectionExists(std::string_view name) { return connection_->Find(name) != nullptr; }

std::optional<KeyType> Database::GetKeyType(std::string_view name) {
    const auto* entry = connection_->Find(name);
    if (!entry) return std::nullopt;
    return entry->keyType;
}

bool Database::DropCollection(std::string_view name) { return connection_->Drop(name); }

Collection Database::GetCollection(std::string name, KeyType keyType) {
    connection_->ThrowIfClosed();
    return Collection(connection_, std::move(name), keyType);
}

Transaction Database::BeginTransaction() { return Transaction(connection_); }

std::vector<std::string> Database::CheckIntegrity() { return connection_->CheckIntegrity(); }

void Database::DeleteFiles(const fs::path& path) {
    for (const auto& file : FilesOfDatabase(path)) {
        std::error_code error;
        fs::remove(file, error);
        if (error) throw Engine::IOException("Cannot delete " + file.string() + ": " + error.message());
    }
}

void Database::MoveFiles(const fs::path& from, const fs::path& to) {
    const auto sources = FilesOfDatabase(from);
    const auto targets = FilesOfDatabase(to);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::error_code error;
        if (!fs::exists(sources[i], error)) continue;
        fs::rename(sources[i], targets[i], error);
        if (error)
            throw Engine::IOException("Cannot move " + sources[i].string() + " to " + targets[i].string() + ": " +
                                      error.message());
    }
}

}  // namespace Brivel::DocDb
