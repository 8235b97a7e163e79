/*
 * Keeps a limited number of files in a temporary folder and deletes the least recently used ones.
 * The constructor rebuilds the records from the files on disk, then trims them; afterwards each
 * added file triggers another trim. Names are hashed, and the hash serves as record key and as
 * file name, which is how a scan recognises earlier files. entries_ holds the records and index_
 * finds them by hash, so the two must change together. Files may disappear from outside at any
 * time, and lookups treat that as a miss.
 */
#include "app/asset/cache/TemporaryFileCache.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/storage/FileTimes.h"

namespace Tamsine {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowIoTemporaryFileCache(const std::string& what, const fs::path& path, const std::error_code& ec) {
    throw Engine::IOException(what + " '" + path.string() + "': " + ec.message());
}

bool IsMissingTemporaryFileCache(const std::error_code& ec) {
    // Compared with the portable condition, so that each platform's own error code for a missing
    // file matches.
    return ec == std::errc::no_such_file_or_directory;
}

void CreateFolderTemporaryFileCache(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) ThrowIoTemporaryFileCache("cannot create the folder", folder, ec);
}

// Deletes a file that may already be gone.
void DeleteFileTemporaryFileCache(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    if (ec && !IsMissingTemporaryFileCache(ec)) ThrowIoTemporaryFileCache("cannot delete", file, ec);
}

bool FileExistsTemporaryFileCache(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// The text is hashed into the folder name by CachePathOf, so changing it leaves existing files
// behind in the old folder. A new type needs its own case, or construction throws.
const char* TypeNameTemporaryFileCache(TemporaryFileCache::FileType type) {
    switch (type) {
        case TemporaryFileCache::FileType::ChatVoice: return "ChatVoice";
    }
    throw Engine::ArgumentOutOfRangeException("fileType");
}

}  // namespace

// The scan must come first: the trim works on the records, not on the folder.
TemporaryFileCache::TemporaryFileCache(FileType fileType, int cacheCount)
    : cacheCount_(cacheCount), cachePath_(CachePathOf(fileType)) {
    LoadCache();
    DeleteOverflowedCache();
}

std::string TemporaryFileCache::CreateHashString(std::string_view name) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(name.data(), name.size(), digest, &length, EVP_sha1(), nullptr) != 1)
        throw Engine::InvalidOperationException("SHA-1 is not available.");
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3F becomes "3F". SHA-1's 20 bytes give 40 characters. Existing
        // files carry names in this form, so another letter case or order would stop lookups from
        // finding them.
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 0x0F];
    }
    return text;
}

std::string TemporaryFileCache::CreateDividedPath(std::string_view hashedName) {
    // One subfolder per leading hex digit, so the files spread over at most 16 folders.
    return hashedName.empty() ? std::string("0") : std::string(1, hashedName.front());
}

fs::path TemporaryFileCache::CachePathOf(FileType fileType) {
    return Engine::Paths::temporaryCachePath() / CreateHashString("tmp_cache") /
           CreateHashString(TypeNameTemporaryFileCache(fileType));
}

std::vector<std::pair<std::string, TemporaryFileCache::CacheInfo>> TemporaryFileCache::Entries() const {
    // A copy, so the caller's list stays as it is when the cache changes.
    return {entries_.begin(), entries_.end()};
}

TemporaryFileCache::CacheInfo* TemporaryFileCache::Find(const std::string& hashedName) {
    auto it = index_.find(hashedName);
    // The pointer leads into the record itself and is good only until that record is removed.
    return it == index_.end() ? nullptr : &it->second->second;
}

void TemporaryFileCache::Remove(const std::string& hashedName) {
    auto it = index_.find(hashedName);
    if (it == index_.end()) return;
    // Erased through the iterator before index_ gives it up. hashedName is not read after this, so
    // it may even be the erased record's own name.
    entries_.erase(it->second);
    index_.erase(it);
}

void TemporaryFileCache::Add(std::string hashedName, CacheInfo info) {
    // A known hash is updated in place, which keeps one record per hash; in a scan, the last file
    // listed under a name wins.
    if (CacheInfo* existing = Find(hashedName)) {
        *existing = std::move(info);
        return;
    }
    // index_ stores iterators into entries_, so EntryList must keep them valid when other records
    // are added or erased, as std::list does.
    entries_.emplace_back(hashedName, std::move(info));
    index_.emplace(std::move(hashedName), std::prev(entries_.end()));
}

void TemporaryFileCache::LoadCache() {
    entries_.clear();
    index_.clear();
    CreateFolderTemporaryFileCache(cachePath_);
    std::error_code ec;
    fs::recursive_directory_iterator it(cachePath_, ec), end;
    if (ec) ThrowIoTemporaryFileCache("cannot list", cachePath_, ec);
    for (; it != end; it.increment(ec)) {
        if (ec) ThrowIoTemporaryFileCache("cannot list", cachePath_, ec);
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // A file gone between the listing and this look is simply not there.
        std::optional<Engine::DateTime> accessed = Engine::FileTimes::GetLastAccessTimeUtc(it->path());
        // No access time means no record, since the trim could not rank the file.
        if (!accessed) continue;
        Add(it->path().filename().string(), CacheInfo{it->path(), *accessed});
    }
    // A failed increment turns the iterator into the end iterator, so the loop simply stops and
    // the error has to be picked up here.
    if (ec) ThrowIoTemporaryFileCache("cannot list", cachePath_, ec);
}

void TemporaryFileCache::DeleteOverflowedCache() {
    // A negative count is treated as 0, which keeps nothing.
    const auto limit = static_cast<std::size_t>(std::max(cacheCount_, 0));
    if (entries_.size() <= limit) return;
    std::vector<EntryList::iterator> order;
    order.reserve(entries_.size());
    for (auto it = entries_.begin(); it != entries_.end(); ++it) order.push_back(it);
    // Oldest access first; records with equal dates keep their order in entries_. Iterators are
    // sorted, so entries_ itself is not rearranged.
    std::stable_sort(order.begin(), order.end(), [](EntryList::iterator a, EntryList::iterator b) {
        return a->second.accessDate < b->second.accessDate;
    });
    const std::size_t overflow = entries_.size() - limit;
    std::vector<std::string> victims;
    // With 33 records and a limit of 30, the overflow is 3 and the three oldest go. Names are
    // copied out so that the deleting loop does not lean on iterators it invalidates.
    for (std::size_t i = 0; i < overflow; ++i) victims.push_back(order[i]->first);
    for (const std::string& hashedName : victims) {
        // The file goes before its record: if deleting throws, the record remains and still
        // matches the disk.
        DeleteFileTemporaryFileCache(Find(hashedName)->path);
        Remove(hashedName);
    }
}

bool TemporaryFileCache::ExistsCache(std::string_view name) {
    const std::string hashedName = CreateHashString(name);
    CacheInfo* info = Find(hashedName);
    if (!info) return false;
    if (FileExistsTemporaryFileCache(info->path)) return true;
    // The record outlived its file; dropping it lets the name be cached afresh.
    Remove(hashedName);
    return false;
}

std::vector<std::uint8_t> TemporaryFileCache::LoadBytes(std::string_view name) {
    // An empty result stands for a miss, and a cached file of zero bytes gives the same;
    // ExistsCache tells the two apart.
    if (!ExistsCache(name)) return {};
    const std::string hashedName = CreateHashString(name);
    // ExistsCache has just confirmed the record, so Find is not null. The reference dies with
    // Remove, which is why the branches below return right after it.
    CacheInfo& info = *Find(hashedName);
    const fs::path target = cachePath_ / CreateDividedPath(hashedName) / hashedName;
    // The scan accepts files at any depth below cachePath_. One found elsewhere is moved into the
    // subfolder of its first hash digit on first use.
    if (info.path != target) {
        CreateFolderTemporaryFileCache(target.parent_path());
        std::error_code ec;
        fs::rename(info.path, target, ec);
        if (ec) {
            if (!IsMissingTemporaryFileCache(ec)) ThrowIoTemporaryFileCache("cannot move", info.path, ec);
            Remove(hashedName);
            return {};
        }
        info.path = target;
    }
    // Changes only the record, which protects the entry from trims in this run; a later scan goes
    // by the file's own access time.
    info.accessDate = Engine::DateTime::UtcNow();

    std::ifstream in(target, std::ios::binary);
    if (!in) {
        if (!FileExistsTemporaryFileCache(target)) {
            Remove(hashedName);
            return {};
        }
        throw Engine::IOException("cannot open '" + target.string() + "'");
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Engine::IOException("cannot read '" + target.string() + "'");
    return bytes;
}

void TemporaryFileCache::AddBytesCache(std::span<const std::uint8_t> bytes, std::string_view name) {
    std::string hashedName = CreateHashString(name);
    if (CacheInfo* old = Find(hashedName)) {
        // The old file may lie outside its usual subfolder, where writing the target would not
        // replace it. It is gone even if the write below then fails.
        DeleteFileTemporaryFileCache(old->path);
        Remove(hashedName);
    }
    const fs::path target = cachePath_ / CreateDividedPath(hashedName) / hashedName;
    CreateFolderTemporaryFileCache(target.parent_path());
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (out) out.close();
        if (!out) {
            // A cut-short file would read as a damaged entry after the next scan.
            std::error_code ignored;
            fs::remove(target, ignored);
            throw Engine::IOException("cannot write '" + target.string() + "'");
        }
    }
    // Recorded only after the file is complete, so a failed write leaves no record.
    Add(std::move(hashedName), CacheInfo{target, Engine::DateTime::UtcNow()});
    // Runs after the add: with 30 of 30 held, the new file makes 31 and the one with the oldest
    // access date goes.
    DeleteOverflowedCache();
}

void TemporaryFileCache::DeleteAllCache() {
    // Records are dropped first, so even if deleting fails part way none points to a deleted file;
    // leftovers turn up again in the next scan.
    entries_.clear();
    index_.clear();
    std::error_code ec;
    // The folder goes too; AddBytesCache creates it again when needed.
    fs::remove_all(cachePath_, ec);
    if (ec && !IsMissingTemporaryFileCache(ec)) ThrowIoTemporaryFileCache("cannot delete", cachePath_, ec);
}

}  // namespace Tamsine
