#include "engine/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Utf16.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct PrefsState {
    fs::path explicitFile;
    std::uintmax_t fileSizeLimit = PlayerPrefs::MaxFileBytes;
    bool loaded = false;
    fs::path loadedFrom;
    Values values;
    // The texts of the entries, each with its separator: the file they make is kept within what
    // the reader accepts.
    std::uintmax_t entryBytes = 0;
    // The file there could not be read nor moved aside: it is not saved over.
    bool keepFile = false;
    bool dirty = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

fs::path CurrentFile() {
    auto& state = State();
    if (!state.explicitFile.empty()) return state.explicitFile;
    return Paths::persistentDataPath() / std::string(PlayerPrefs::FileName);
}

std::string ErrnoText() { return std::strerror(errno); }

std::string LimitText() {
    const std::uintmax_t limit = State().fileSizeLimit;
    return limit % (1u << 20) == 0 ? std::to_string(limit >> 20) + " MiB" : std::to_string(limit) + " bytes";
}

std::string FloatText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<float> ParseFloat(const std::string& text) {
    float value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

struct ReadResult {
    Values values;
    // Why the file is no store we can read; nothing when it was read or is missing.
    std::optional<std::string> problem;
};

// Reads the store file; a missing file is an empty store. Problems name the file, never its contents.
ReadResult ReadStore(const fs::path& file) {
    ReadResult result;
    std::error_code error;
    const bool exists = fs::exists(file, error);
    if (error) {
        result.problem = "cannot be read (" + error.message() + ")";
        return result;
    }
    if (!exists) return result;
    const auto size = fs::file_size(file, error);
    if (error) {
        result.problem = "cannot be read (" + error.message() + ")";
        return result;
    }
    if (size > State().fileSizeLimit) {
        result.problem = "is larger than " + LimitText();
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    if (in.is_open()) contents << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        result.problem = "cannot be read";
        return result;
    }

    nlohmann::json document;
    try {
        document = nlohmann::json::parse(contents.str());
    } catch (const nlohmann::json::exception&) {
        document = nullptr;
    }
    if (!document.is_object()) {
        result.problem = "is not a preference store";
        return result;
    }

    int skipped = 0;
    for (const auto& [key, entry] : document.items()) {
        if (!entry.is_object() || entry.size() != 1) {
            ++skipped;
            continue;
        }
        const auto first = entry.begin();
        const std::string& type = first.key();
        const nlohmann::json& value = first.value();
        if (type == "string" && value.is_string()) {
            result.values.emplace(key, value.get<std::string>());
        } else if (type == "int" && value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX) {
            result.values.emplace(key, value.get<int>());
        } else if (type == "float" && value.is_string()) {
            if (auto parsed = ParseFloat(value.get<std::string>())) result.values.emplace(key, *parsed);
            else ++skipped;
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        Debug::LogError("PlayerPrefs: " + std::to_string(skipped) + " unreadable entries of " + file.string() +
                        " were dropped.");
    return result;
}

// One entry as the file holds it: "key":{"type":value}. The file is these joined by commas in
// braces, the most compact form of the JSON, so that whatever the reader accepted fits again.
std::string EntryText(const std::string& key, const Value& value) {
    nlohmann::json typed;
    if (const auto* i = std::get_if<int>(&value)) typed = {{"int", *i}};
    else if (const auto* f = std::get_if<float>(&value)) typed = {{"float", FloatText(*f)}};
    else typed = {{"string", std::get<std::string>(value)}};
    return nlohmann::json(key).dump() + ":" + typed.dump();
}

// The size of a file of entries whose texts, each with its separator, take `entryBytes`.
std::uintmax_t FileBytes(std::size_t entries, std::uintmax_t entryBytes) {
    return entries == 0 ? 2 : 1 + entryBytes;
}

std::uintmax_t EntryBytes(const std::string& key, const Value& value) { return EntryText(key, value).size() + 1; }

std::uintmax_t EntryBytes(const Values& values) {
    std::uintmax_t bytes = 0;
    for (const auto& [key, value] : values) bytes += EntryBytes(key, value);
    return bytes;
}

std::string SerializeStore(const Values& values) {
    std::string text = "{";
    for (const auto& [key, value] : values) {
        if (text.size() > 1) text += ',';
        text += EntryText(key, value);
    }
    text += '}';
    return text;
}

// Moves an unreadable store file aside, owner-only, as <name>.unreadable-<UTC time>, numbered when
// that name is taken. False when it could not be moved.
bool MoveAside(const fs::path& file, const std::string& problem) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        Debug::LogError("PlayerPrefs: " + file.string() + " " + problem +
                        " and is no file to move aside; starting with an empty store that is not saved over it.");
        return false;
    }
    const std::string stamp = DateTime::UtcNow().ToString("yyyyMMdd-HHmmss", CultureInfo::InvariantCulture());
    std::string reason;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        fs::path aside = file;
        aside += ".unreadable-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "");
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            if (::chmod(aside.c_str(), 0600) != 0)
                Debug::LogWarning("PlayerPrefs: cannot make " + aside.string() + " owner-only: " + ErrnoText());
            Debug::LogError("PlayerPrefs: " + file.string() + " " + problem + "; moved it to " + aside.string() +
                            " and started with an empty store.");
            return true;
        }
        if (errno != EEXIST) {
            reason = ErrnoText();
            break;
        }
        reason = "every name is taken";
    }
    Debug::LogError("PlayerPrefs: " + file.string() + " " + problem + " and cannot be moved aside (" + reason +
                    "); starting with an empty store that is not saved over it.");
    return false;
}

// A save's temporary file: "." + store name + "." + the six letters and digits mkstemp chose.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files that saves killed half way left beside the store. A save in progress
// holds a lock on its file until it is renamed; those are left alone.
void RemoveAbandonedTemporaries(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = "." + file.filename().string() + ".";
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path candidate = it->path();
        if (!IsTemporaryName(candidate.filename().string(), prefix)) continue;
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(candidate.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev &&
            ::unlink(candidate.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    if (removed > 0)
        Debug::LogWarning("PlayerPrefs: removed " + std::to_string(removed) + " temporary file(s) that interrupted saves left in " +
                          folder.string() + ".");
}

void WriteFileAtomically(const fs::path& file, const std::string& contents) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw IOException("Cannot create folder " + folder.string() + ": " + error.message());

    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw IOException("Cannot write " + file.string() + ": " + ErrnoText());
    // Held until the rename: a store opening meanwhile sees this file is no leftover.
    auto fail = [&](const std::string& what) {
        const std::string message = "Cannot write " + file.string() + ": " + what;
        ::close(fd);
        ::unlink(temp.c_str());
        throw IOException(message);
    };
    if (::flock(fd, LOCK_EX) != 0 || ::fchmod(fd, 0600) != 0) fail(ErrnoText());
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(ErrnoText());
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) fail(ErrnoText());
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string message = "Cannot store " + file.string() + ": " + ErrnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        throw IOException(message);
    }
    // The data reached the disk with the fsync; closing only lets go of the lock.
    ::close(fd);
    // The rename itself must reach the disk before the store counts as saved.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

PrefsState& Loaded() {
    auto& state = State();
    const fs::path file = CurrentFile();
    if (!state.loaded || state.loadedFrom != file) {
        RemoveAbandonedTemporaries(file);
        ReadResult read = ReadStore(file);
        state.values = std::move(read.values);
        state.entryBytes = EntryBytes(state.values);
        state.keepFile = read.problem && !MoveAside(file, *read.problem);
        state.loadedFrom = file;
        state.loaded = true;
        state.dirty = false;
    }
    return state;
}

void RequireUtf8(std::string_view text, const char* paramName) {
    if (ToUtf8(ToUtf16(text)) != text) throw ArgumentException("The text is not valid UTF-8.", paramName);
}

void Store(std::string_view key, Value value) {
    RequireUtf8(key, "key");
    auto& state = Loaded();
    auto it = state.values.find(key);
    if (it != state.values.end() && it->second == value) return;

    const std::string name(key);
    const bool added = it == state.values.end();
    const std::uintmax_t entryBytes =
        state.entryBytes - (added ? 0 : EntryBytes(name, it->second)) + EntryBytes(name, value);
    if (FileBytes(state.values.size() + (added ? 1 : 0), entryBytes) > state.fileSizeLimit)
        throw IOException("PlayerPrefs: the value would make the store larger than " + LimitText() +
                          "; nothing was stored.");

    if (added) state.values.emplace(name, std::move(value));
    else it->second = std::move(value);
    state.entryBytes = entryBytes;
    state.dirty = true;
}

template <class T>
const T* Find(std::string_view key) {
    auto& state = Loaded();
    auto it = state.values.find(key);
    return it == state.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Store(key, value); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Store(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    RequireUtf8(value, "value");
    Store(key, std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) { return Loaded().values.contains(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& state = Loaded();
    auto it = state.values.find(key);
    if (it == state.values.end()) return;
    state.entryBytes -= EntryBytes(it->first, it->second);
    state.values.erase(it);
    state.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    auto& state = Loaded();
    if (state.values.empty()) return;
    state.values.clear();
    state.entryBytes = 0;
    state.dirty = true;
}

void PlayerPrefs::Save() {
    auto& state = Loaded();
    if (!state.dirty) return;
    if (state.keepFile)
        throw IOException("Cannot write " + state.loadedFrom.string() +
                          ": it holds something that is no readable store and could not be moved aside.");
    WriteFileAtomically(state.loadedFrom, SerializeStore(state.values));
    state.dirty = false;
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::GetEntries() {
    std::vector<Entry> entries;
    for (const auto& [key, value] : Loaded().values) {
        std::string text;
        if (const auto* i = std::get_if<int>(&value)) text = std::to_string(*i);
        else if (const auto* f = std::get_if<float>(&value)) text = FloatText(*f);
        else text = std::get<std::string>(value);
        entries.push_back({key, std::move(text)});
    }
    // Byte order of UTF-8 is code point order; ordinal order compares 16-bit units.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return ToUtf16(a.key) < ToUtf16(b.key); });
    return entries;
}

void PlayerPrefs::SetFilePath(const fs::path& file) {
    State().explicitFile = file.empty() ? fs::path() : fs::absolute(file);
}

fs::path PlayerPrefs::filePath() { return CurrentFile(); }

void PlayerPrefs::SetFileSizeLimit(std::uintmax_t bytes) {
    State().fileSizeLimit = bytes == 0 ? MaxFileBytes : std::min(bytes, MaxFileBytes);
}

void PlayerPrefs::Reload() {
    auto& state = State();
    state.loaded = false;
    state.values.clear();
    state.entryBytes = 0;
    state.keepFile = false;
    state.dirty = false;
}

}  // namespace Engine
