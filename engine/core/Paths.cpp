/*
 * Picks the app's data and cache folders, creates them on first use, reports free disk space and
 * stores small owner-only files. A folder request goes through Resolve, which takes an override if
 * one is set, else the environment, and remembers the last path it tried to create. The test hooks
 * and ScopedPaths work by changing those overrides, in one state guarded by a mutex; the free
 * space override is a separate atomic. Private files are written to a temporary file first and
 * then moved into place, so a reader finds no half-written value under the final name.
 */
#include "engine/core/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

enum class Folder { Data, Cache };

// An empty override means the environment decides. The ensured paths hold the last path tried, not
// a flag, so pointing a folder elsewhere makes Resolve create the new one too.
struct PathsState {
    std::mutex mutex;
    fs::path dataOverride;
    fs::path cacheOverride;
    fs::path dataEnsured;
    fs::path cacheEnsured;
};

// The static is built on first use, so a caller running during static initialisation finds it
// ready.
PathsState& Folders() {
    static PathsState state;
    return state;
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// $HOME wins over the password database, and a per-user folder under the temporary folder is the
// last resort when neither gives a home.
fs::path HomeFolder() {
    if (auto home = Environment("HOME")) return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // pw_dir points into `buffer`, so it is turned into a path before the buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return fs::temp_directory_path() / ("plumetta-home-" + std::to_string(getuid()));
}

fs::path FromEnvironment(Folder folder) {
    const bool data = folder == Folder::Data;
    // A relative value is taken from the current directory at the time of the call, and nothing
    // here caches the result.
    if (auto own = Environment(data ? "PLUMETTA_DATA" : "PLUMETTA_CACHE")) return fs::absolute(*own);
    if (auto xdg = Environment(data ? "XDG_DATA_HOME" : "XDG_CACHE_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "plumetta";
    return HomeFolder() / (data ? ".local/share" : ".cache") / "plumetta";
}

// Reads errno when called, so it belongs directly after the failed system call, before another
// call can change errno.
std::string ErrnoText() { return std::strerror(errno); }

// Parents get the usual permissions; the folder itself is made owner-only from the start.
void CreateOwnerOnlyFolder(const fs::path& folder) {
    std::error_code error;
    // A folder that already exists keeps the permissions it has.
    if (fs::is_directory(folder, error)) return;
    // The error is not checked here: if a parent is missing, the mkdir below fails and reports it.
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), error);
    // EEXIST is accepted because another thread or process may create the folder between the check
    // above and this call. It is also what a plain file of that name gives, hence the check that
    // follows.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw IOException("Cannot create folder " + folder.string() + ": " + ErrnoText());
    if (!fs::is_directory(folder, error)) throw IOException("Not a folder: " + folder.string());
}

fs::path Resolve(Folder folder) {
    auto& state = Folders();
    fs::path path;
    {
        // The lock covers only the lookup. The mutex is not recursive, so creating the folder and
        // logging happen outside it; a logger that asked for one of these folders would otherwise
        // deadlock.
        std::lock_guard lock(state.mutex);
        const fs::path& override = folder == Folder::Data ? state.dataOverride : state.cacheOverride;
        const fs::path& ensured = folder == Folder::Data ? state.dataEnsured : state.cacheEnsured;
        path = override.empty() ? FromEnvironment(folder) : override;
        if (path == ensured) return path;
    }

    std::optional<std::string> failure;
    try {
        CreateOwnerOnlyFolder(path);
    } catch (const std::exception& e) {
        failure = ExceptionMessage(e);
    }
    {
        // The path is recorded even after a failure, and before the error is logged, so a repeated
        // or nested request returns early above instead of trying and logging again.
        std::lock_guard lock(state.mutex);
        (folder == Folder::Data ? state.dataEnsured : state.cacheEnsured) = path;
    }
    // Once per folder; whatever then uses the folder reports its own failures.
    if (failure) Debug::LogError(*failure);
    return path;
}

// Nothing means the file could not be opened; an empty string means it holds nothing but line
// breaks, or nothing at all. "abc\r\n" gives "abc".
std::optional<std::string> ReadWithoutLineBreak(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    std::string text = contents.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void WriteAll(int fd, const std::string& contents, const fs::path& file) {
    std::size_t written = 0;
    while (written < contents.size()) {
        // write may take fewer bytes than asked: if 4 of 10 go out, the next round starts at
        // offset 4 with 6 left. An interrupted call is simply repeated.
        ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IOException("Cannot write " + file.string() + ": " + ErrnoText());
        }
        written += static_cast<std::size_t>(n);
    }
    // The bytes must reach the disk before the rename, or a crash could leave the final name on a
    // file without its contents.
    if (::fsync(fd) != 0) throw IOException("Cannot write " + file.string() + ": " + ErrnoText());
}

// Moves temp to file unless file appeared meanwhile; false when another writer got there first.
bool MoveIntoPlace(const fs::path& temp, const fs::path& file, bool replace) {
    if (replace) {
        if (::rename(temp.c_str(), file.c_str()) != 0)
            throw IOException("Cannot store " + file.string() + ": " + ErrnoText());
        return true;
    }
    // The check and the move are one atomic step, so of two processes storing at once one succeeds
    // and the other gets EEXIST.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS)
        throw IOException("Cannot store " + file.string() + ": " + ErrnoText());
    // File systems without no-replace renames: a hard link fails the same way on an existing file.
    if (::link(temp.c_str(), file.c_str()) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    if (::rename(temp.c_str(), file.c_str()) != 0)
        throw IOException("Cannot store " + file.string() + ": " + ErrnoText());
    return true;
}

}  // namespace

fs::path Paths::persistentDataPath() { return Resolve(Folder::Data); }

fs::path Paths::temporaryCachePath() { return Resolve(Folder::Cache); }

// The path is made absolute now, so a later change of the current directory does not move the
// folder.
void Paths::SetPersistentDataPath(const fs::path& path) {
    auto& state = Folders();
    std::lock_guard lock(state.mutex);
    state.dataOverride = path.empty() ? fs::path() : fs::absolute(path);
}

void Paths::SetTemporaryCachePath(const fs::path& path) {
    auto& state = Folders();
    std::lock_guard lock(state.mutex);
    state.cacheOverride = path.empty() ? fs::path() : fs::absolute(path);
}

namespace {

constexpr std::int64_t freeSpaceUnset = -1;
std::atomic<std::int64_t> freeSpaceOverrideMb{freeSpaceUnset};
constexpr std::uint64_t bytesPerMegabyte = 1048576;
// More megabytes than fit in 64-bit bytes are read as the largest count of bytes.
std::uint64_t BytesOfMegabytes(std::uint64_t megabytes) {
    // The limit is (2^64 - 1) / 2^20 = 2^44 - 1 megabytes. One more, 2^44, would multiply to 2^64
    // and wrap to 0 bytes.
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    return megabytes > most / bytesPerMegabyte ? most : megabytes * bytesPerMegabyte;
}

}  // namespace

void Paths::SetFreeSpaceMb(std::optional<std::uint64_t> megabytes) {
    // Clamped to the signed range because -1 marks "unset": the largest unsigned value would
    // otherwise turn into -1 and switch the override off.
    const auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    freeSpaceOverrideMb.store(megabytes ? static_cast<std::int64_t>(std::min(*megabytes, most)) : freeSpaceUnset);
}

std::uint64_t Paths::FreeSpaceBytes(const fs::path& path) {
    // Loaded once, so the value tested is the value used even if another thread changes it
    // meanwhile.
    if (const std::int64_t set = freeSpaceOverrideMb.load(); set != freeSpaceUnset)
        return BytesOfMegabytes(static_cast<std::uint64_t>(set));
    if (const auto configured = Settings::GetInt(FreeSpaceSetting)) {
        if (*configured >= 0) return BytesOfMegabytes(static_cast<std::uint64_t>(*configured));
        Debug::LogWarning(std::string("The setting ") + FreeSpaceSetting + " is negative; the file system's free space is used.");
    }
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0)
        throw IOException("Cannot query free space of " + path.string() + ": " + ErrnoText());
    // f_bavail counts blocks of f_frsize bytes open to unprivileged users: 1000 blocks of 4096
    // give 4096000 bytes. Both are widened first, so the product is computed in 64 bits.
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}

ScopedPaths::ScopedPaths() {
    std::string pattern = (fs::temp_directory_path() / "plumetta-test-XXXXXX").string();
    // mkdtemp replaces the X's in `pattern` itself, which is why the string is writable and
    // becomes the root afterwards.
    if (!::mkdtemp(pattern.data())) throw IOException("Cannot create a temporary folder: " + ErrnoText());
    root_ = pattern;
    auto& state = Folders();
    std::lock_guard lock(state.mutex);
    previousData_ = state.dataOverride;
    previousCache_ = state.cacheOverride;
    // These are the members of ScopedPaths, which only join paths. The functions of the same name
    // in Paths would lock the mutex already held here.
    state.dataOverride = persistentDataPath();
    state.cacheOverride = temporaryCachePath();
}

// Restoring the saved overrides lets scopes nest, as long as the inner one ends first.
ScopedPaths::~ScopedPaths() {
    {
        auto& state = Folders();
        std::lock_guard lock(state.mutex);
        state.dataOverride = previousData_;
        state.cacheOverride = previousCache_;
    }
    std::error_code error;
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    fs::remove_all(root_, error);
}

namespace Detail {

std::string ReadOrCreatePrivateFile(const fs::path& file, const std::function<std::string()>& create) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing and ends in the
    // read error below instead of being replaced.
    const bool exists = fs::exists(fs::symlink_status(file, error));
    if (exists) {
        auto stored = ReadWithoutLineBreak(file);
        // An unreadable file may still hold a value someone depends on: never write over it.
        if (!stored) throw IOException("Cannot read " + file.string());
        if (!stored->empty()) {
            struct stat info {};
            // A mode of 0644 leaves 044 under the mask, so group and others can read and the file
            // is narrowed to 0600.
            if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) ::chmod(file.c_str(), 0600);
            return *stored;
        }
    }

    CreateOwnerOnlyFolder(file.parent_path());
    const std::string value = create();
    // The temporary file sits in the same folder because a rename works only within one file
    // system.
    std::string temp = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());  // mkstemp creates the file 0600
    if (fd < 0) throw IOException("Cannot create a file beside " + file.string() + ": " + ErrnoText());
    try {
        WriteAll(fd, value, file);
        ::close(fd);
        // Marks the descriptor as closed, so the handler below does not close it again if the move
        // throws.
        fd = -1;
        // `exists` is true here only for a file that was found empty, which has to be replaced. A
        // file that was missing must not be: if one has appeared since, this returns false.
        if (MoveIntoPlace(temp, file, exists)) return value;
        ::unlink(temp.c_str());
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }

    // Another writer stored its value first. Ours is dropped and theirs returned, so both callers
    // end up with the same value.
    auto stored = ReadWithoutLineBreak(file);
    if (!stored || stored->empty()) throw IOException("Cannot read " + file.string());
    return *stored;
}

}  // namespace Detail
}  // namespace Engine
