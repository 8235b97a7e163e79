#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/core/SecureString.h"

namespace Tamsine {

// A small key/value store of byte arrays in files below SavePath: an entry is the raw deflate of
// its data, enciphered with the password and the key's UTF-8 bytes as salt (Brivel's seekable AES
// stream), with no header. Reading, inflating, enciphering and file work run on the worker pool;
// the tasks complete on the main thread. Main-thread object.
//
// A key is a path below SavePath: "/"-joined segments of A-Z a-z 0-9 _ . - (none empty, "." or
// ".."). Any other key throws ArgumentException at the call, before any file is touched.
class LocalCacheLoader {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Creates the folder when it does not exist.
    LocalCacheLoader(std::filesystem::path savePath, Brivel::SecureString pass);
    ~LocalCacheLoader();
    LocalCacheLoader(const LocalCacheLoader&) = delete;
    LocalCacheLoader& operator=(const LocalCacheLoader&) = delete;

    const std::filesystem::path& SavePath() const;

    bool Exists(std::string_view key) const;
    // The entry's data; null when there is no file for the key. A file that cannot be deciphered
    // or inflated (damaged, or written with another password) fails the task, as do file errors
    // (IOException) and cancellation.
    Engine::Task<std::optional<Bytes>> ReadAsync(std::string_view key, Engine::CancellationToken ct = {});
    // Replaces the entry. The file is written beside it and renamed into place, so a failed write
    // leaves the old entry; writes to one key run one after another, in the order of the calls.
    Engine::Task<void> WriteAsync(std::string_view key, Bytes data, Engine::CancellationToken ct = {});
    // Deletes the folder with every entry and creates it again, empty.
    void ClearCache();

    static bool IsValidKey(std::string_view key);

private:
    struct State;
    std::filesystem::path PathOf(std::string_view key) const;

    std::shared_ptr<State> state_;
};

}  // namespace Tamsine
