#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The install's key-value preferences: text keys mapped to an int, a float or a text, kept in
// memory and written to one file by Save(). The file is <persistent data>/PlayerPrefs.json, or the
// file given to SetFilePath; it is read on first use and again whenever that path changes (so a
// test's ScopedPaths gets its own store). Changes not saved when the path changes are dropped.
//
// Save writes a temporary file beside the store (owner-only), syncs it and renames it over the
// store, so a crash leaves either the old or the new store, never half of one; the temporary files
// of saves that were killed are removed when the store is next read. A store file that cannot be
// read as such (not one, or larger than MaxFileBytes) is moved aside, owner-only, as
// <name>.unreadable-<yyyyMMdd-HHmmss UTC> (numbered when taken), logged by name (never its
// contents), and the store starts empty; when it cannot be moved it is never saved over.
//
// The store never grows past MaxFileBytes: a setter that would pass it throws IOException and
// changes nothing. A getter of another type than the one stored returns its default. Keys and
// texts must be valid UTF-8 (ArgumentException otherwise). Main thread only.
class PlayerPrefs {
public:
    static constexpr std::string_view FileName = "PlayerPrefs.json";
    // The largest store file it writes or reads.
    static constexpr std::uintmax_t MaxFileBytes = 64u << 20;

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store when anything changed since it was read or last saved. Throws IOException
    // when the file cannot be written (or must not be: see above); the changes then stay pending
    // for the next Save.
    static void Save();

    struct Entry {
        std::string key;
        // Texts as stored, ints in decimal, floats in their shortest round-trip form.
        std::string text;
    };
    // Every entry, ordered by key in ordinal (UTF-16 unit) order.
    static std::vector<Entry> GetEntries();

    // The store file; an empty path goes back to <persistent data>/PlayerPrefs.json.
    static void SetFilePath(const std::filesystem::path& file);
    static std::filesystem::path filePath();

    // Lowers the file size limit below MaxFileBytes (0: back to it), for tests that cannot afford
    // files of that size. It holds for reading and writing alike.
    static void SetFileSizeLimit(std::uintmax_t bytes);

    // Forgets unsaved changes and reads the file again on next use, as a new run of the app would.
    static void Reload();
};

}  // namespace Engine
