/*
 * Looks up named settings in the environment first and then in settings.json in the persistent
 * data folder, and hands out secrets that are made and stored in files when not configured. The
 * typed getters, Expand and Secret go through Get, so they share that order. The parsed file stays
 * in memory until Reload or a change of folder, and secrets until Reload. Each cache has its own
 * mutex, and the two are not held together: Secret calls Get before it locks, and Reload takes
 * them one after the other.
 */
#include "engine/core/Settings.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

constexpr std::uintmax_t MaxSettingsFileBytes = 1 << 20;
// Written as two hex digits a byte, so a new secret is 64 characters long.
constexpr std::size_t SecretBytes = 32;
constexpr std::size_t MaxSecretNameLength = 128;

struct SettingsState {
    std::mutex mutex;
    bool loaded = false;
    // The folder the values came from; when the data path changes, FromFile sees the difference
    // and reads again.
    fs::path loadedFrom;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values;

    std::mutex secretMutex;  // also keeps two threads from making two values for one name
    std::map<std::string, std::string> secrets;  // by secret file
};

SettingsState& SettingsCache() {
    static SettingsState state;
    return state;
}

// Reads settings.json into values; what went wrong goes to problems, to be logged once no lock is
// held. Messages name the file and keys, never values.
std::map<std::string, std::string, std::less<>> ReadSettingsFile(const fs::path& file,
                                                                 std::vector<std::string>& problems) {
    std::map<std::string, std::string, std::less<>> values;
    std::error_code error;
    // Having no settings file is normal, so it adds no problem.
    if (!fs::exists(file, error)) return values;

    const auto size = fs::file_size(file, error);
    if (error) {
        problems.push_back("Cannot read " + file.string() + "; settings from it are ignored.");
        return values;
    }
    if (size > MaxSettingsFileBytes) {
        problems.push_back(file.string() + " is larger than 1 MiB; settings from it are ignored.");
        return values;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back("Cannot read " + file.string() + "; settings from it are ignored.");
        return values;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which the parser rejects, so it is reported as invalid
    // JSON.
    text << in.rdbuf();

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // Gives only the byte position, because the parser's own message can quote the text it
        // last read, which may be part of a value.
        problems.push_back(file.string() + " is not valid JSON (at byte " + std::to_string(e.byte) +
                           "); settings from it are ignored.");
        return values;
    }
    if (!root.is_object()) {
        problems.push_back(file.string() + " does not hold a JSON object; settings from it are ignored.");
        return values;
    }

    // Values are kept as text: 8080 becomes "8080", which GetInt can read, while 1.0 becomes
    // "1.0", which it refuses. One unusable entry does not affect the others.
    for (const auto& [name, value] : root.items()) {
        if (value.is_string()) values[name] = value.get<std::string>();
        else if (value.is_boolean()) values[name] = value.get<bool>() ? "true" : "false";
        else if (value.is_number()) values[name] = value.dump();
        else problems.push_back("Setting \"" + name + "\" in " + file.string() +
                                " is not a string, number or boolean; it is ignored.");
    }
    return values;
}

std::optional<std::string> FromFile(std::string_view name) {
    const fs::path folder = Paths::persistentDataPath();
    std::vector<std::string> problems;
    std::optional<std::string> result;
    {
        auto& state = SettingsCache();
        std::lock_guard lock(state.mutex);
        if (!state.loaded || state.loadedFrom != folder) {
            state.values = ReadSettingsFile(folder / "settings.json", problems);
            // Set even when the read failed, so a bad file is reported once and not on every
            // lookup.
            state.loaded = true;
            state.loadedFrom = folder;
        }
        // Copied under the lock, since another thread may replace or clear the map as soon as it
        // is released.
        if (auto found = state.values.find(name); found != state.values.end()) result = found->second;
    }
    for (const auto& problem : problems) Debug::LogWarning(problem);
    return result;
}

// The result is a view into the argument and is valid only as long as that text is.
std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The characters of setting and secret names: A-Z a-z 0-9 _ . -
bool IsSettingNameChar(char c) {
    // Has no '/', which keeps a secret's file directly in the secrets folder. Expand uses the same
    // set to find where a name ends.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

bool IsValidSecretName(std::string_view name) {
    // "." and ".." consist of allowed characters but would name folders, so they are ruled out
    // separately.
    if (name.empty() || name.size() > MaxSecretNameLength || name == "." || name == "..") return false;
    for (char c : name)
        if (!IsSettingNameChar(c)) return false;
    return true;
}

std::string NewSecretValue() {
    std::array<std::uint8_t, SecretBytes> bytes{};
    Random::GetSecureBytes(bytes);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

}  // namespace

// "server.url" becomes PLUMETTA_SERVER_URL. Different names can share one variable: "server-url"
// and "server_url" give the same result.
std::string Settings::EnvironmentName(std::string_view name) {
    std::string env = "PLUMETTA_";
    for (char c : name) {
        if (c >= 'a' && c <= 'z') env += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) env += c;
        else env += '_';
    }
    return env;
}

std::optional<std::string> Settings::Get(std::string_view name) {
    // A variable set to an empty string counts as unset and the file is asked; an empty string in
    // the file is returned as a value.
    if (const char* env = std::getenv(EnvironmentName(name).c_str()); env && *env) return std::string(env);
    return FromFile(name);
}

std::string Settings::GetOr(std::string_view name, std::string_view fallback) {
    if (auto value = Get(name)) return *value;
    return std::string(fallback);
}

std::optional<int> Settings::GetInt(std::string_view name) {
    auto value = Get(name);
    if (!value) return std::nullopt;
    auto text = TrimBlanks(*value);
    // from_chars does not accept a leading '+', so it is dropped first: " +42 " reads as 42.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check refuses leftovers such as "42px" or "4.2"; the error check catches numbers too
    // large for an int, such as 3000000000.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        Debug::LogWarning("Setting \"" + std::string(name) + "\" is not a whole number; it is ignored.");
        return std::nullopt;
    }
    return number;
}

std::optional<bool> Settings::GetBool(std::string_view name) {
    auto value = Get(name);
    if (!value) return std::nullopt;
    const std::string text = LowerAscii(TrimBlanks(*value));
    if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return false;
    Debug::LogWarning("Setting \"" + std::string(name) + "\" is not a boolean; it is ignored.");
    return std::nullopt;
}

// Drops only what is held in memory; the files are left alone and read again on the next use.
void Settings::Reload() {
    auto& state = SettingsCache();
    {
        std::lock_guard lock(state.mutex);
        state.loaded = false;
        state.values.clear();
    }
    std::lock_guard lock(state.secretMutex);
    state.secrets.clear();
}

std::string Settings::Secret(std::string_view name) {
    if (!IsValidSecretName(name))
        throw ArgumentException("A secret name is 1 to 128 characters of A-Z, a-z, 0-9, '_', '.' and '-'.", "name");
    // A configured secret is returned as it is, neither cached nor written to a file. The empty
    // check is needed because settings.json may hold "".
    if (auto configured = Get(name); configured && !configured->empty()) return *configured;

    const fs::path file = Paths::persistentDataPath() / "secrets" / std::string(name);
    auto& state = SettingsCache();
    // Held while the file is read or made, so a second caller for the same name waits and then
    // finds the cached value; callers for other names wait too.
    std::lock_guard lock(state.secretMutex);
    if (auto cached = state.secrets.find(file.string()); cached != state.secrets.end()) return cached->second;
    std::string value = Detail::ReadOrCreatePrivateFile(file, NewSecretValue);
    state.secrets.emplace(file.string(), value);
    return value;
}

// Replaces each ${name} with its setting. An unset name expands to nothing and is added to unset,
// if given, once per occurrence. Inserted values are not scanned again, so a value holding "${x}"
// stays literal.
std::string Settings::Expand(std::string_view text, std::vector<std::string>* unset) {
    std::string expanded;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "${") == 0) {
            std::size_t end = i + 2;
            while (end < text.size() && IsSettingNameChar(text[end])) ++end;
            // In "a${x}b", i is 1 and end stops at 4, so the name is the one character at 3 and
            // scanning resumes at 5. "${}" and an unclosed "${x" fail this test and are copied.
            if (end < text.size() && text[end] == '}' && end > i + 2) {
                const auto name = text.substr(i + 2, end - i - 2);
                if (auto value = Get(name))
                    expanded += *value;
                else if (unset)
                    unset->emplace_back(name);
                i = end + 1;
                continue;
            }
        }
        // Copies a single character even after a failed "${", so a reference starting just behind
        // it is still found: with x set to 5, "${${x}" gives "${5".
        expanded += text[i++];
    }
    return expanded;
}

}  // namespace Engine
