#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine {

// The app's own folders on this machine. Each is created (owner-only, 0700) the first time it is
// asked for.
//   persistent data  $PLUMETTA_DATA, else $XDG_DATA_HOME/plumetta, else $HOME/.local/share/plumetta
//   temporary cache  $PLUMETTA_CACHE, else $XDG_CACHE_HOME/plumetta, else $HOME/.cache/plumetta
// Empty variables count as unset; a relative XDG variable is ignored.
class Paths {
public:
    static std::filesystem::path persistentDataPath();
    static std::filesystem::path temporaryCachePath();

    // Test hooks, main thread only: point a folder elsewhere; an empty path goes back to the
    // environment.
    static void SetPersistentDataPath(const std::filesystem::path& path);
    static void SetTemporaryCachePath(const std::filesystem::path& path);

    // Bytes available to this user on the file system holding the path (statvfs).
    // Throws IOException when the path cannot be queried. A free space set by SetFreeSpaceMb, else
    // the setting FreeSpaceMb (whole megabytes, for tools), stands for every file system.
    static std::uint64_t FreeSpaceBytes(const std::filesystem::path& path);
    static constexpr const char* FreeSpaceSetting = "FreeSpaceMb";
    // Test hook, any thread: the megabytes FreeSpaceBytes reports; nothing goes back to the setting
    // and the file system.
    static void SetFreeSpaceMb(std::optional<std::uint64_t> megabytes);
};

// For the length of a test: both folders inside a fresh temporary folder, which is removed with
// everything in it afterwards; the previous settings come back.
class ScopedPaths {
public:
    ScopedPaths();
    ~ScopedPaths();
    ScopedPaths(const ScopedPaths&) = delete;
    ScopedPaths& operator=(const ScopedPaths&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path persistentDataPath() const { return root_ / "data"; }
    std::filesystem::path temporaryCachePath() const { return root_ / "cache"; }

private:
    std::filesystem::path root_;
    std::filesystem::path previousData_;
    std::filesystem::path previousCache_;
};

namespace Detail {

// Contents of an owner-only file, created once: when the file is missing or empty, create()'s value
// is written to a temporary file (0600, folder 0700) and moved into place without replacing a file
// another process stored meanwhile. Returns what is stored, without a trailing line break.
// Throws IOException when the file can be neither read nor created.
std::string ReadOrCreatePrivateFile(const std::filesystem::path& file, const std::function<std::string()>& create);

}  // namespace Detail
}  // namespace Engine
