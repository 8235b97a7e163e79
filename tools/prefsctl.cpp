// prefsctl: reads and writes the app's preference store in a folder (usage below).

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/define/LocalSaveKey.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Utf16.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/UserPrefs.h"
#include "tools/ToolSupport.h"

namespace {

using Store = Brivel::UserPrefs<Tamsine::LocalSaveKey>;

struct UsageError {
    std::string message;
};

[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

enum class ValueType { String, Int, Long, Ulong, Float, Bool };

ValueType ParseType(std::string_view text) {
    if (text == "string") return ValueType::String;
    if (text == "int") return ValueType::Int;
    if (text == "long") return ValueType::Long;
    if (text == "ulong") return ValueType::Ulong;
    if (text == "float") return ValueType::Float;
    if (text == "bool") return ValueType::Bool;
    Usage("unknown type '" + std::string(text) + "' (string, int, long, ulong, float or bool)");
}

template <class T>
T ParseNumber(std::string_view text, const char* what) {
    T value{};
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (!text.empty() && text.front() == '+') ++begin;
    auto result = std::from_chars(begin, end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        Usage("'" + std::string(text) + "' is not " + what);
    return value;
}

bool ParseBool(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    Usage("'" + std::string(text) + "' is not a bool (true or false)");
}

bool IsUtf8(std::string_view text) { return Engine::ToUtf8(Engine::ToUtf16(text)) == text; }

struct Key {
    Tamsine::LocalSaveKey member;
    std::optional<std::string> subKey;
};

Key ParseKey(std::string_view text) {
    if (auto member = Engine::Enums::Parse<Tamsine::LocalSaveKey>(text)) return {*member, std::nullopt};
    const auto separator = text.find('_');
    if (separator != std::string_view::npos) {
        if (auto member = Engine::Enums::Parse<Tamsine::LocalSaveKey>(text.substr(0, separator))) {
            if (!IsUtf8(text)) Usage("the sub-key is not valid UTF-8");
            return {*member, std::string(text.substr(separator + 1))};
        }
    }
    Usage("unknown key '" + std::string(text) + "' (a LocalSaveKey member name, optionally _SUBKEY)");
}

struct Arguments {
    std::optional<std::filesystem::path> dir;
    std::optional<std::string> user;
    std::string command;
    std::vector<std::string> positional;
    std::optional<std::string> type;
    std::optional<std::string> expire;
    std::optional<std::string> defaultValue;
};

constexpr const char* help = R"(usage: prefsctl --dir DIR [--user USERKEY] set KEY VALUE [--type T] [--expire SECONDS]
       prefsctl --dir DIR [--user USERKEY] get KEY [--type T] [--default D]
       prefsctl --dir DIR dump

Reads and writes the app's preference store in the folder DIR. T is string (default), int, long,
ulong, float or bool (true / false). KEY is a LocalSaveKey member name, optionally followed by
_SUBKEY. The password comes from PLUMETTA_PASSWORD (unset or empty: none).
Exit codes: 0 done, 1 the store could not be saved, 2 bad arguments.
)";

Arguments ParseArguments(int argc, char** argv) {
    Arguments args;
    auto take = [&](int& i, std::string_view name) -> std::string {
        if (i + 1 >= argc) Usage(std::string(name) + " needs a value");
        return argv[++i];
    };
    auto once = [&](std::optional<std::string>& slot, int& i, std::string_view name) {
        if (slot) Usage(std::string(name) + " given twice");
        slot = take(i, name);
    };
    std::optional<std::string> dir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--dir") once(dir, i, arg);
        else if (arg == "--user") once(args.user, i, arg);
        else if (arg == "--type") once(args.type, i, arg);
        else if (arg == "--expire") once(args.expire, i, arg);
        else if (arg == "--default") once(args.defaultValue, i, arg);
        else if (arg.starts_with("--")) Usage("unknown option " + std::string(arg));
        else if (args.command.empty()) args.command = arg;
        else args.positional.emplace_back(arg);
    }
    if (!dir || dir->empty()) Usage("--dir DIR is required");
    args.dir = *dir;
    if (args.command.empty()) Usage("a command is required (set, get or dump)");
    if (args.user && (args.user->empty() || !IsUtf8(*args.user))) Usage("--user needs a non-empty UTF-8 user key");
    return args;
}

std::string PasswordFromEnvironment() {
    const char* value = std::getenv("PLUMETTA_PASSWORD");
    return value ? std::string(value) : std::string();
}

Store OpenStore(const Arguments& args) {
    const std::string password = PasswordFromEnvironment();
    if (args.user) return Store(*args.user, password);
    return Store(password);
}

template <class T>
void SetAs(Store& store, const Key& key, const T& value, double expire) {
    if (key.subKey) store.SetValue(key.member, *key.subKey, value, expire);
    else store.SetValue(key.member, value, expire);
}

template <class T>
T GetAs(Store& store, const Key& key, const T& defaultValue) {
    if (key.subKey) return store.GetValue(key.member, *key.subKey, defaultValue);
    return store.GetValue(key.member, defaultValue);
}

template <class T>
std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) return value;
    else return Engine::ToString(value, Engine::CultureInfo::InvariantCulture());
}

// Errors logged while the store reads mean it fell back to the default. What the store logs is
// shown after a run that worked; a run that failed shows only its one-line reason.
std::atomic<int> loggedErrors{0};
std::mutex loggedMutex;
std::vector<std::string> logged;

void CollectLog(Engine::LogType type, const std::string& message, const Engine::Object*) {
    if (type == Engine::LogType::Error || type == Engine::LogType::Exception || type == Engine::LogType::Assert)
        ++loggedErrors;
    std::lock_guard lock(loggedMutex);
    logged.push_back(message);
}

void PrintLogged() {
    std::lock_guard lock(loggedMutex);
    for (const auto& message : logged) std::cerr << "prefsctl: " << message << '\n';
}

int Set(const Arguments& args) {
    if (args.defaultValue) Usage("set takes no --default");
    if (args.positional.size() != 2) Usage("usage: set KEY VALUE [--type T] [--expire SECONDS]");
    const Key key = ParseKey(args.positional[0]);
    const std::string& value = args.positional[1];
    const ValueType type = args.type ? ParseType(*args.type) : ValueType::String;
    double expire = 0;
    if (args.expire) {
        expire = ParseNumber<double>(*args.expire, "a number of seconds");
        if (!std::isfinite(expire)) Usage("--expire must be a finite number of seconds");
    }

    // Parse everything before the store is opened, so bad arguments change nothing.
    std::function<void(Store&)> write;
    switch (type) {
        case ValueType::String: write = [&](Store& s) { SetAs(s, key, value, expire); }; break;
        case ValueType::Int: {
            const auto v = ParseNumber<std::int32_t>(value, "an int");
            write = [=](Store& s) { SetAs(s, key, v, expire); };
            break;
        }
        case ValueType::Long: {
            const auto v = ParseNumber<std::int64_t>(value, "a long");
            write = [=](Store& s) { SetAs(s, key, v, expire); };
            break;
        }
        case ValueType::Ulong: {
            if (value.starts_with("-")) Usage("'" + value + "' is not a ulong");
            const auto v = ParseNumber<std::uint64_t>(value, "a ulong");
            write = [=](Store& s) { SetAs(s, key, v, expire); };
            break;
        }
        case ValueType::Float: {
            const auto v = ParseNumber<float>(value, "a float");
            write = [=](Store& s) { SetAs(s, key, v, expire); };
            break;
        }
        case ValueType::Bool: {
            const bool v = ParseBool(value);
            write = [=](Store& s) { SetAs(s, key, v, expire); };
            break;
        }
    }

    Store store = OpenStore(args);
    try {
        write(store);
    } catch (const Engine::ArgumentException& e) {
        Usage(e.Message());
    }
    // The store logs a failed flush and goes on; this one reports it.
    store.Save();
    return 0;
}

template <class T>
void PrintValue(Store& store, const Key& key, const std::optional<T>& defaultValue,
                const std::optional<std::string>& defaultText) {
    const bool present = key.subKey ? store.HasKey(key.member, *key.subKey) : store.HasKey(key.member);
    if (!present) {
        std::cout << (defaultValue ? Text(*defaultValue) : std::string()) << '\n';
        return;
    }
    const int errorsBefore = loggedErrors;
    const T value = GetAs(store, key, defaultValue.value_or(T{}));
    if (loggedErrors != errorsBefore && !defaultValue) {
        std::cout << '\n';
        return;
    }
    std::cout << Text(value) << '\n';
}

int Get(const Arguments& args) {
    if (args.expire) Usage("get takes no --expire");
    if (args.positional.size() != 1) Usage("usage: get KEY [--type T] [--default D]");
    const Key key = ParseKey(args.positional[0]);
    const ValueType type = args.type ? ParseType(*args.type) : ValueType::String;
    const auto& d = args.defaultValue;

    switch (type) {
        case ValueType::String: {
            Store store = OpenStore(args);
            PrintValue<std::string>(store, key, d, d);
            break;
        }
        case ValueType::Int: {
            std::optional<std::int32_t> v;
            if (d) v = ParseNumber<std::int32_t>(*d, "an int");
            Store store = OpenStore(args);
            PrintValue(store, key, v, d);
            break;
        }
        case ValueType::Long: {
            std::optional<std::int64_t> v;
            if (d) v = ParseNumber<std::int64_t>(*d, "a long");
            Store store = OpenStore(args);
            PrintValue(store, key, v, d);
            break;
        }
        case ValueType::Ulong: {
            std::optional<std::uint64_t> v;
            if (d) {
                if (d->starts_with("-")) Usage("'" + *d + "' is not a ulong");
                v = ParseNumber<std::uint64_t>(*d, "a ulong");
            }
            Store store = OpenStore(args);
            PrintValue(store, key, v, d);
            break;
        }
        case ValueType::Float: {
            std::optional<float> v;
            if (d) v = ParseNumber<float>(*d, "a float");
            Store store = OpenStore(args);
            PrintValue(store, key, v, d);
            break;
        }
        case ValueType::Bool: {
            std::optional<bool> v;
            if (d) v = ParseBool(*d);
            Store store = OpenStore(args);
            PrintValue(store, key, v, d);
            break;
        }
    }
    // The store's own start-up wrote the user key; make sure that reached the disk.
    Engine::PlayerPrefs::Save();
    return 0;
}

int Dump(const Arguments& args) {
    if (args.user || args.type || args.expire || args.defaultValue || !args.positional.empty())
        Usage("usage: dump (no other arguments)");
    for (const auto& entry : Engine::PlayerPrefs::GetEntries()) std::cout << entry.key << '\t' << entry.text << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << help;
        return 0;
    }
    Engine::Debug::SetLogHandler(CollectLog);
    try {
        const Arguments args = ParseArguments(argc, argv);
        if (args.command != "set" && args.command != "get" && args.command != "dump")
            Usage("unknown command '" + args.command + "' (set, get or dump)");
        Engine::PlayerPrefs::SetFilePath(*args.dir / std::string(Engine::PlayerPrefs::FileName));
        int result = 0;
        if (args.command == "set") result = Set(args);
        else if (args.command == "get") result = Get(args);
        else result = Dump(args);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "prefsctl: cannot write the output\n";
            return 1;
        }
        PrintLogged();
        return result;
    } catch (const UsageError& e) {
        std::cerr << "prefsctl: " << e.message << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "prefsctl: " << Engine::ExceptionMessage(e) << '\n';
        return 1;
    }
}
