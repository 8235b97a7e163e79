#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Start-up settings of this install: the JSON object in settings.json in the persistent data folder
// (names to strings, numbers or booleans), each overridable by the environment variable
// PLUMETTA_<NAME> (the name upper-cased, every other character than A-Z and 0-9 turned into '_':
// "SecureKey" -> PLUMETTA_SECUREKEY). An empty variable counts as unset.
//
// The file is read on first use, again whenever the data folder changes, and on Reload(). A file
// that is not such an object is logged (never its contents) and taken as empty. Any thread.
class Settings {
public:
    static std::optional<std::string> Get(std::string_view name);
    static std::string GetOr(std::string_view name, std::string_view fallback);
    // Nothing when the setting is missing or is no whole number / boolean (true/false, 1/0,
    // yes/no, on/off, any case); an unreadable value is logged by name.
    static std::optional<int> GetInt(std::string_view name);
    static std::optional<bool> GetBool(std::string_view name);

    // Re-reads settings.json and forgets the secrets held in memory.
    static void Reload();

    // A key or password of this install: the setting when it is present and not empty, else a
    // random value made once per install (32 bytes from the system's generator, written as 64
    // lower-case hex digits) and kept in <persistent data>/secrets/<name> (folder 0700, file 0600).
    // Never logged. The name must be 1 to 128 characters of A-Z a-z 0-9 _ . - and not "." or "..";
    // ArgumentException otherwise. Throws IOException when the value cannot be stored.
    static std::string Secret(std::string_view name);

    // "PLUMETTA_<NAME>" for the setting name.
    static std::string EnvironmentName(std::string_view name);

    // The text with every "${Name}" replaced by that setting's value (names of A-Z a-z 0-9 _ . -);
    // an unset setting leaves the empty text and its name is added to `unset` when given. Anything
    // else stays as written.
    static std::string Expand(std::string_view text, std::vector<std::string>* unset = nullptr);
};

}  // namespace Engine
