#include "engine/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Utf16.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

// Larger files are not ours: refuse to read them rather than hold them in memory.
constexpr std::uintmax_t MaxStoreFileBytes = 64u << 20;

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    fs::path explicitFile;
    bool loaded = false;
    fs::path loadedFrom;
    std::map<std::string, Value, std::less<>> values;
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

// Reads the store file; a missing file is an empty store. Problems are logged by file name only.
std::map<std::string, Value, std::less<>> ReadStore(const fs::path& file) {
    std::map<std::string, Value, std::less<>> values;
    std::error_code error;
    if (!fs::exists(file, error)) return values;
    const auto size = fs::file_size(file, error);
    if (error) {
        Debug::LogError("PlayerPrefs: cannot read " + file.string() + "; starting with an empty store.");
        return values;
    }
    if (size > MaxStoreFileBytes) {
        Debug::LogError("PlayerPrefs: " + file.string() + " is larger than 64 MiB; starting with an empty store.");
        return values;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    if (in.is_open()) contents << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        Debug::LogError("PlayerPrefs: cannot read " + file.string() + "; starting with an empty store.");
        return values;
    }

    nlohmann::json document;
    try {
        document = nlohmann::json::parse(contents.str());
    } catch (const nlohmann::json::exception&) {
        document = nullptr;
    }
    if (!document.is_object()) {
        Debug::LogError("PlayerPrefs: " + file.string() + " is not a preference store; starting with an empty store.");
        return values;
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
            values.emplace(key, value.get<std::string>());
        } else if (type == "int" && value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX) {
            values.emplace(key, value.get<int>());
        } else if (type == "float" && value.is_string()) {
            if (auto parsed = ParseFloat(value.get<std::string>())) values.emplace(key, *parsed);
            else ++skipped;
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        Debug::LogError("PlayerPrefs: " + std::to_string(skipped) + " unreadable entries of " + file.string() +
                        " were dropped.");
    return values;
}

std::string SerializeStore(const std::map<std::string, Value, std::less<>>& values) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<int>(&value)) document[key] = {{"int", *i}};
        else if (const auto* f = std::get_if<float>(&value)) document[key] = {{"float", FloatText(*f)}};
        else document[key] = {{"string", std::get<std::string>(value)}};
    }
    return document.dump(1) + "\n";
}

void WriteFileAtomically(const fs::path& file, const std::string& contents) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw IOException("Cannot create folder " + folder.string() + ": " + error.message());

    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw IOException("Cannot write " + file.string() + ": " + ErrnoText());
    auto fail = [&](const std::string& what) {
        const std::string message = "Cannot write " + file.string() + ": " + what;
        ::close(fd);
        ::unlink(temp.c_str());
        throw IOException(message);
    };
    if (::fchmod(fd, 0600) != 0) fail(ErrnoText());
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
    if (::close(fd) != 0) {
        const std::string message = "Cannot write " + file.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        throw IOException(message);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string message = "Cannot store " + file.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        throw IOException(message);
    }
    // The rename itself must reach the disk before the store counts as saved.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

PrefsState& Loaded() {
    auto& state = State();
    const fs::path file = CurrentFile();
    if (!state.loaded || state.loadedFrom != file) {
        state.values = ReadStore(file);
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
    if (it == state.values.end()) {
        state.values.emplace(std::string(key), std::move(value));
    } else {
        if (it->second == value) return;
        it->second = std::move(value);
    }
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
    state.values.erase(it);
    state.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    auto& state = Loaded();
    if (state.values.empty()) return;
    state.values.clear();
    state.dirty = true;
}

void PlayerPrefs::Save() {
    auto& state = Loaded();
    if (!state.dirty) return;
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

void PlayerPrefs::Reload() {
    auto& state = State();
    state.loaded = false;
    state.values.clear();
    state.dirty = false;
}

}  // namespace Engine
