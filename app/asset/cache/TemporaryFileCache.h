#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"

namespace Tamsine {

// Whole files kept by name (in practice a download address) in the temporary cache folder, at most
// cacheCount of them: past the limit the files accessed longest ago go first. One instance serves
// one file type. Bytes are stored as handed in. Main thread only.
//
// File-system failures (a delete, move, read or write that fails) reach the caller as
// Engine::IOException; a file that has gone is not a failure but an absence.
class TemporaryFileCache {
public:
    enum class FileType : std::int32_t { ChatVoice = 0 };

    struct CacheInfo {
        std::filesystem::path path;
        Engine::DateTime accessDate;
    };

    // Scans the type's folder below the temporary cache folder and trims it to cacheCount.
    TemporaryFileCache(FileType fileType, int cacheCount);
    virtual ~TemporaryFileCache() = default;
    TemporaryFileCache(const TemporaryFileCache&) = delete;
    TemporaryFileCache& operator=(const TemporaryFileCache&) = delete;

    // Whether a file for the name is there; an entry whose file has gone is forgotten.
    bool ExistsCache(std::string_view name);
    // The file's bytes (empty when there is none); counts as an access.
    std::vector<std::uint8_t> LoadBytes(std::string_view name);
    // Stores the bytes as the name's file, replacing an older one, then trims.
    void AddBytesCache(std::span<const std::uint8_t> bytes, std::string_view name);
    // Forgets everything and deletes the type's folder; the next add creates it again.
    void DeleteAllCache();

    // SHA-1 of the name's UTF-8 bytes, 40 upper-case hexadecimal digits.
    static std::string CreateHashString(std::string_view name);
    // The sub-folder of a hashed name: its first character, "0" for an empty one.
    static std::string CreateDividedPath(std::string_view hashedName);
    // The folder of a file type: temporary cache folder / hash("tmp_cache") / hash(type name).
    static std::filesystem::path CachePathOf(FileType fileType);

    int cacheCount() const { return cacheCount_; }
    const std::filesystem::path& cachePath() const { return cachePath_; }
    // The entries in the order they were added (scan order after construction).
    std::vector<std::pair<std::string, CacheInfo>> Entries() const;

protected:
    void LoadCache();
    void DeleteOverflowedCache();

private:
    using EntryList = std::list<std::pair<std::string, CacheInfo>>;

    CacheInfo* Find(const std::string& hashedName);
    void Remove(const std::string& hashedName);
    void Add(std::string hashedName, CacheInfo info);

    int cacheCount_;
    std::filesystem::path cachePath_;
    // cacheDic: insertion order kept, so equal access times trim in the order of adding.
    EntryList entries_;
    std::unordered_map<std::string, EntryList::iterator> index_;
};

}  // namespace Tamsine
