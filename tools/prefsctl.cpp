// prefsctl: reads and writes the app's preference store in a folder (usage below).

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/define/LocalSaveKey.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Paths.h"
#include "engine/core/Utf16.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/SecureKey.h"
#include "framework/core/UserPrefs.h"
#include "tools/ToolSupport.h"

namespace {

using Store = Brivel::UserPrefs<Tamsine::LocalSaveKey>;

constexpr std::string_view UsageText =
    "usage: prefsctl --dir DIR [--user USERKEY] set KEY VALUE [--type T] [--expire SECONDS]\n"
    "       prefsctl --dir DIR [--user USERKEY] get KEY [--type T] [--default D]\n"
    "       prefsctl --dir DIR dump\n"
    "       prefsctl --app ...  (any of the above on the app's own store)\n"
    "\n"
    "Reads and writes the app's preference store <DIR>/PlayerPrefs.json. T is string (default), int,\n"
    "long, ulong, float or bool (true / false). KEY is a LocalSaveKey member name, optionally followed\n"
    "by _SUBKEY. get prints the value, or the default (empty without --default) when the value is\n"
    "absent, expired or unreadable. The password comes from PLUMETTA_PASSWORD (unset or empty: none).\n"
    "--app takes the store the app itself uses: its data folder (PLUMETTA_DATA, else the user's data\n"
    "folder) and this install's key (PLUMETTA_SECUREKEY, settings.json, or the key kept there).\n"
    "Exit codes: 0 done, 1 the store could not be saved, 2 bad arguments.\n";

struct UsageError {
    std::string message;
};

[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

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

// ---- the value types: one row each

using Value = std::variant<std::string, std::int32_t, std::int64_t, std::uint64_t, float, bool>;

template <class T>
Value Parse(std::string_view text);
template <>
Value Parse<std::string>(std::string_view text) {
    return std::string(text);
}
template <>
Value Parse<std::int32_t>(std::string_view text) {
    return ParseNumber<std::int32_t>(text, "an int");
}
template <>
Value Parse<std::int64_t>(std::string_view text) {
    return ParseNumber<std::int64_t>(text, "a long");
}
template <>
Value Parse<std::uint64_t>(std::string_view text) {
    // from_chars would take "-1" as a huge number.
    if (text.starts_with("-")) Usage("'" + std::string(text) + "' is not a ulong");
    return ParseNumber<std::uint64_t>(text, "a ulong");
}
template <>
Value Parse<float>(std::string_view text) {
    return ParseNumber<float>(text, "a float");
}
template <>
Value Parse<bool>(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    Usage("'" + std::string(text) + "' is not a bool (true or false)");
}

struct ValueType {
    std::string_view name;
    Value (*parse)(std::string_view text);
    // A value of the type, standing for the type where no value is given.
    Value sample;
};

template <class T>
ValueType Row(std::string_view name) {
    return {name, &Parse<T>, T{}};
}

const std::vector<ValueType>& ValueTypes() {
    static const std::vector<ValueType> types = {
        Row<std::string>("string"), Row<std::int32_t>("int"), Row<std::int64_t>("long"),
        Row<std::uint64_t>("ulong"), Row<float>("float"),     Row<bool>("bool"),
    };
    return types;
}

const ValueType& FindType(const std::optional<std::string>& name) {
    const auto& types = ValueTypes();
    if (!name) return types.front();
    for (const auto& type : types)
        if (type.name == *name) return type;
    Usage("unknown type '" + *name + "' (string, int, long, ulong, float or bool)");
}

std::string Text(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v;
            else return Engine::ToString(v, Engine::CultureInfo::InvariantCulture());
        },
        value);
}

// ---- keys and arguments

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
    bool help = false;
    // The app's own folder and password.
    bool app = false;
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
       prefsctl --app ...  (any of the above on the app's own store)

Reads and writes the app's preference store in the folder DIR. T is string (default), int, long,
ulong, float or bool (true / false). KEY is a LocalSaveKey member name, optionally followed by
_SUBKEY. The password comes from PLUMETTA_PASSWORD (unset or empty: none).
--app takes the store the app itself uses: its data folder (PLUMETTA_DATA, else the user's data
folder) and this install's key (PLUMETTA_SECUREKEY, settings.json, or the key kept there), so a
value set here is what the app reads at its next start.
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
        if (arg == "--help" || arg == "-h") args.help = true;
        else if (arg == "--dir") once(dir, i, arg);
        else if (arg == "--app") args.app = true;
        else if (arg == "--user") once(args.user, i, arg);
        else if (arg == "--type") once(args.type, i, arg);
        else if (arg == "--expire") once(args.expire, i, arg);
        else if (arg == "--default") once(args.defaultValue, i, arg);
        else if (arg.starts_with("--")) Usage("unknown option " + std::string(arg));
        else if (args.command.empty()) args.command = arg;
        else args.positional.emplace_back(arg);
    }
    if (args.help) return args;
    if (args.app && dir) Usage("--app and --dir name two stores; give one");
    if (args.app) {
        args.dir = Engine::Paths::persistentDataPath();
    } else {
        if (!dir || dir->empty()) Usage("--dir DIR is required (or --app)");
        args.dir = *dir;
    }
    if (args.command.empty()) Usage("a command is required (set, get or dump)");
    if (args.user && (args.user->empty() || !IsUtf8(*args.user))) Usage("--user needs a non-empty UTF-8 user key");
    return args;
}

std::string PasswordFromEnvironment() {
    const char* value = std::getenv("PLUMETTA_PASSWORD");
    return value ? std::string(value) : std::string();
}

Store OpenStore(const Arguments& args) {
    const std::string password = args.app ? Brivel::SecureKey::Load().Password() : PasswordFromEnvironment();
    if (args.user) return Store(*args.user, password);
    return Store(password);
}

// What the store logs is shown after a run that worked; a run that failed shows only its one-line
// reason.
std::mutex loggedMutex;
std::vector<std::string> logged;

void CollectLog(Engine::LogType, const std::string& message, const Engine::Object*) {
    std::lock_guard lock(loggedMutex);
    logged.push_back(message);
}

void PrintLogged() {
    std::lock_guard lock(loggedMutex);
    for (const auto& message : logged) std::cerr << "prefsctl: " << message << '\n';
}

// ---- commands

int Set(const Arguments& args) {
    if (args.defaultValue) Usage("set takes no --default");
    if (args.positional.size() != 2) Usage("usage: set KEY VALUE [--type T] [--expire SECONDS]");
    // Everything is parsed before the store is opened, so bad arguments change nothing.
    const Key key = ParseKey(args.positional[0]);
    const Value value = FindType(args.type).parse(args.positional[1]);
    double expire = 0;
    if (args.expire) {
        expire = ParseNumber<double>(*args.expire, "a number of seconds");
        if (!std::isfinite(expire)) Usage("--expire must be a finite number of seconds");
    }

    Store store = OpenStore(args);
    try {
        std::visit(
            [&](const auto& v) {
                if (key.subKey) store.SetValue(key.member, *key.subKey, v, expire);
                else store.SetValue(key.member, v, expire);
            },
            value);
    } catch (const Engine::ArgumentException& e) {
        Usage(e.Message());
    }
    // The store logs a failed flush and goes on; this one reports it.
    store.Save();
    return 0;
}

int Get(const Arguments& args) {
    if (args.expire) Usage("get takes no --expire");
    if (args.positional.size() != 1) Usage("usage: get KEY [--type T] [--default D]");
    const Key key = ParseKey(args.positional[0]);
    const ValueType& type = FindType(args.type);
    std::optional<Value> fallback;
    if (args.defaultValue) fallback = type.parse(*args.defaultValue);

    Store store = OpenStore(args);
    // Whether the store fell back comes from the read itself, not from what it logged on the way.
    const std::optional<Value> value = std::visit(
        [&]<class T>(const T&) -> std::optional<Value> {
            auto read = key.subKey ? store.TryGetValue<T>(key.member, *key.subKey) : store.TryGetValue<T>(key.member);
            if (read) return Value(std::move(*read));
            return std::nullopt;
        },
        type.sample);
    if (value) std::cout << Text(*value) << '\n';
    else std::cout << (fallback ? Text(*fallback) : std::string()) << '\n';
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
        if (args.help) {
            std::cout << UsageText;
            return 0;
        }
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
