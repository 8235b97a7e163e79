// contentpack: our content packages and a content server's files, on real data.
//
//   contentpack build SRC OUT [--platform P] [--password-env VAR]
//   contentpack inspect OUT [--platform P] [--password-env VAR]
//   contentpack verify FILE [--crc N] [--salt S --password-env VAR]
//   contentpack resolve [--base URL] [--cache DIR] [--app-version V] [--platform P]
//                       [--password-env VAR] [--no-fixed] NAME...
//
// Passwords come from the environment variable VAR, never from the command line. "-" stands for
// an empty value or list. Exit codes: 0 done; 1 verify found the file bad, or resolve loaded no
// valid build; 2 bad arguments or a refused source.

#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/net/HttpClient.h"
#include "framework/asset/Hash128.h"
#include "framework/asset/LoadParameter.h"
#include "framework/asset/ManifestHandler.h"
#include "framework/asset/ManifestHelper.h"
#include "framework/asset/ManifestRoutes.h"
#include "framework/asset/PackageFormat.h"
#include "framework/asset/PackageManifest.h"
#include "framework/core/SecureKey.h"
#include "framework/core/SecureStringExtension.h"
#include "tools/ToolSupport.h"
#include "tools/contentpack/ContentPackSupport.h"

namespace {

namespace fs = std::filesystem;
using Brivel::Asset::ManifestHelper;
using Brivel::Asset::PackageFormat;
using ContentPack::JoinOrDash;
using ContentPack::OrDash;
using ContentPack::Refused;

constexpr std::string_view UsageText =
    "usage: contentpack build SRC OUT [--platform P] [--password-env VAR]\n"
    "       contentpack inspect OUT [--platform P] [--password-env VAR]\n"
    "       contentpack verify FILE [--crc N] [--salt S --password-env VAR]\n"
    "       contentpack resolve [--base URL] [--cache DIR] [--app-version V] [--platform P] [--password-env VAR] "
    "[--no-fixed] NAME...\n";

// A file that is not what it should be: verify's one line on stderr, exit 1.
struct Bad {
    std::string message;
};

// from_chars takes no sign and no leading blank and reports overflow, so 4294967296 is refused. It
// stops at the first foreign character without an error, so the end is compared too: 12x reads as
// 12 but ends early and is refused.
std::uint32_t ParseCrcArgument(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) throw Refused{"the CRC is a whole number from 0 to 4294967295"};
    return value;
}

// Undoes the build's Encipher by running the same Cipher with the same password and salt. Without
// a password the bytes come back unchanged.
std::vector<std::uint8_t> Deciphered(std::vector<std::uint8_t> bytes, const std::shared_ptr<const Brivel::SecureString>& password,
                                     std::string_view salt) {
    if (password) ManifestHelper::Cipher(bytes, *password, salt);
    return bytes;
}

// Options of inspect: OUT [--platform P] [--password-env VAR].
struct FolderOptions {
    fs::path out;
    std::string platform = "unknown";
    std::shared_ptr<const Brivel::SecureString> password;
};

// Platform and password have to match those given to build: the platform names the folder and the
// manifest package, and the password applies to every file but the routes. The defaults are the
// same as in build.
FolderOptions ParseFolderOptions(const std::vector<std::string_view>& args) {
    FolderOptions options;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--platform" || args[i] == "--password-env") {
            if (i + 1 >= args.size()) throw Refused{std::string(args[i]) + " needs a value"};
            if (args[i] == "--platform")
                options.platform = args[++i];
            else
                options.password = ContentPack::PasswordFromEnvironment(std::string(args[++i]));
        } else if (args[i].starts_with("--")) {
            throw Refused{"unknown option " + std::string(args[i])};
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 1) throw Refused{"inspect takes OUT"};
    if (!ContentPack::IsPlatformFolderName(options.platform)) throw Refused{"\"" + options.platform + "\" is not a platform folder name"};
    options.out = positional[0];
    return options;
}

// Serves both lists, whose maps differ only in the value type. A package that the manifest names
// but a list lacks is refused.
template <class List>
auto ListValue(const List& list, const std::string& name, const char* what) {
    auto it = list.find(name);
    if (it == list.end()) throw Refused{std::string(what) + " does not list " + name};
    return it->second;
}

// Follows the layout WriteBuild makes: the manifest package first, since it names the packages,
// then both lists, then each package file. The first fault ends the command, and lines printed
// before it stay.
void InspectBuild(const FolderOptions& options, const std::string& hash) {
    const fs::path folder = options.out / hash / options.platform;
    auto manifestFile = Deciphered(ContentPack::ReadFile(folder / options.platform, PackageFormat::MaxFileBytes), options.password,
                                   options.platform);
    std::shared_ptr<Brivel::Asset::PackageManifest> manifest;
    try {
        // No list holds a CRC for the manifest package, so 0 is passed, as in WriteBuild. The
        // manifest is found by the kind of its entry, not by name, and is parsed from a view into
        // manifestFile without a copy.
        const auto index = PackageFormat::Read(manifestFile, 0);
        for (const auto& entry : index.entries)
            if (entry.kind == Brivel::Asset::PackageEntryKind::Manifest)
                manifest = Brivel::Asset::PackageManifest::Parse(
                    std::span<const std::uint8_t>(manifestFile.data() + entry.offset, static_cast<std::size_t>(entry.length)));
    } catch (const Engine::Exception& e) {
        throw Refused{"the manifest package of " + hash + ": " + e.Message()};
    }
    if (!manifest) throw Refused{"the manifest package of " + hash + " holds no manifest"};
    // The name serves twice, as file name and as salt, just as in WriteBuild.
    auto listText = [&](const char* name) {
        auto bytes = Deciphered(ContentPack::ReadFile(folder / name, ManifestHelper::MaxListBytes), options.password, name);
        return std::string(bytes.begin(), bytes.end());
    };
    std::shared_ptr<Brivel::Asset::SizeManifest> sizes;
    std::shared_ptr<Brivel::Asset::CrcManifest> crcs;
    // Only the engine's exceptions are caught; a Refused that ReadFile throws inside listText
    // passes through with its own message.
    try {
        sizes = ManifestHelper::CreateSizeManifest(listText("AssetSize"));
        crcs = ManifestHelper::CreateCrcManifest(listText("AssetCrc"));
    } catch (const Engine::Exception& e) {
        throw Refused{"the lists of " + hash + ": " + e.Message()};
    }

    std::cout << "build " << hash << " packages=" << manifest->count() << '\n';
    for (const auto& name : manifest->GetAllAssetBundles()) {
        const auto packageHash = manifest->GetAssetBundleHash(name);
        const auto size = ListValue(sizes->size, name, "AssetSize");
        const auto crc = ListValue(crcs->crc, name, "AssetCrc");
        // CRC and hash both belong to the plain bytes, so the file is deciphered before Read and
        // Compute see it.
        auto file = Deciphered(ContentPack::ReadFile(folder / name, PackageFormat::MaxFileBytes), options.password, name);
        Brivel::Asset::PackageIndex index;
        try {
            index = PackageFormat::Read(file, crc);
        } catch (const Engine::Exception& e) {
            throw Refused{"the package " + name + ": " + e.Message()};
        }
        // Ties the file to this build: a well-formed package with other content is refused here
        // even when AssetCrc agrees with it.
        if (Brivel::Asset::Hash128::Compute(file) != packageHash) throw Refused{"the package " + name + " does not have its manifest hash"};
        std::cout << "package " << name << " hash=" << packageHash.ToString() << " size=" << size << " crc=" << crc
                  << " deps=" << JoinOrDash(manifest->GetAllDependencies(name)) << (index.scene ? " scene" : "") << '\n';
    }
}

// Prints all routes first, then inspects the builds they lead to. The routes are read as plain
// text, because build never enciphers them.
int Inspect(const std::vector<std::string_view>& args) {
    const FolderOptions options = ParseFolderOptions(args);
    const auto routesBytes = ContentPack::ReadFile(options.out / "manifest" / "manifest_routes", Brivel::Asset::ManifestRoutes::MaxBytes);
    Brivel::Asset::ManifestRoutes routes;
    try {
        routes = Brivel::Asset::ManifestRoutes::Parse(std::string(routesBytes.begin(), routesBytes.end()));
    } catch (const Engine::Exception& e) {
        throw Refused{e.Message()};
    }
    // Several routes may share one hash; it is kept once, in the order of first use, so its build
    // is inspected once.
    std::vector<std::string> hashes;
    for (std::size_t i = 0; i < routes.items.size(); ++i) {
        const auto& item = routes.items[i];
        std::cout << "route " << i << " type=" << static_cast<std::int32_t>(item.type) << " hash=" << OrDash(item.hash)
                  << " version=" << OrDash(item.version) << " targets=" << JoinOrDash(item.targets) << '\n';
        // A hash names a folder only as one plain path segment.
        const bool folderName = ContentPack::IsPlatformFolderName(item.hash);
        // A route whose build is not in OUT for this platform is printed but not inspected. An
        // empty hash fails IsPlatformFolderName and is passed over the same way.
        if (folderName && std::find(hashes.begin(), hashes.end(), item.hash) == hashes.end() &&
            fs::is_directory(options.out / item.hash / options.platform))
            hashes.push_back(item.hash);
    }
    for (const auto& hash : hashes) InspectBuild(options, hash);
    return 0;
}

// Checks one package file on its own, without manifest or lists. What is wrong with the arguments
// is thrown as Refused, what is wrong with the file as Bad, and main turns these into different
// exit codes.
int Verify(const std::vector<std::string_view>& args) {
    std::vector<std::string_view> positional;
    // Stays 0 when --crc is not given, the same value WriteBuild passes to Read when it has no CRC
    // to compare.
    std::uint32_t crc = 0;
    std::optional<std::string> salt;
    std::shared_ptr<const Brivel::SecureString> password;
    std::optional<std::string> passwordVariable;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--crc" || args[i] == "--salt" || args[i] == "--password-env") {
            if (i + 1 >= args.size()) throw Refused{std::string(args[i]) + " needs a value"};
            // From here i stands on the value, so the tests below find the option's name at i - 1.
            const std::string_view value = args[++i];
            if (args[i - 1] == "--crc")
                crc = ParseCrcArgument(value);
            else if (args[i - 1] == "--salt")
                salt = std::string(value);
            else
                passwordVariable = std::string(value);
        } else if (args[i].starts_with("--")) {
            throw Refused{"unknown option " + std::string(args[i])};
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 1) throw Refused{"verify takes FILE"};
    // The path of a file does not tell its salt, so it has to be given: the package's name for a
    // package, the platform for a manifest package.
    if (salt.has_value() != passwordVariable.has_value()) throw Refused{"--salt and --password-env go together"};
    if (passwordVariable) password = ContentPack::PasswordFromEnvironment(*passwordVariable);
    std::vector<std::uint8_t> file;
    try {
        // A file that is missing or too large counts as a bad file here, not as bad usage, so the
        // Refused is turned into Bad.
        file = ContentPack::ReadFile(fs::path(positional[0]), PackageFormat::MaxFileBytes);
    } catch (const Refused& refused) {
        throw Bad{refused.message};
    }
    file = Deciphered(std::move(file), password, salt.value_or(""));
    try {
        // The index is not needed: that Read returns without an exception is the whole result.
        PackageFormat::Read(file, crc);
    } catch (const Engine::Exception& e) {
        throw Bad{e.Message()};
    }
    std::cout << "ok\n";
    return 0;
}

// Keeps an error text on its one line of output, so that a script can read the answer line by
// line.
std::string EscapedLineBreaks(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

struct ResolveOptions {
    std::string base;
    std::string cache;
    std::string appVersion;
    std::string platform = "unknown";
    std::shared_ptr<const Brivel::SecureString> password;
    bool noFixed = false;
    std::vector<std::string> names;
};

// Whatever is not an option is a package name and is checked at once, so all names in the result
// are valid. An empty base is allowed and makes Resolve print CRCs only.
ResolveOptions ParseResolveOptions(const std::vector<std::string_view>& args) {
    ResolveOptions options;
    options.appVersion = Engine::SystemInfo::appVersion();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--no-fixed") {
            options.noFixed = true;
            continue;
        }
        if (arg == "--base" || arg == "--cache" || arg == "--app-version" || arg == "--platform" || arg == "--password-env") {
            if (i + 1 >= args.size()) throw Refused{std::string(arg) + " needs a value"};
            const std::string value(args[++i]);
            if (arg == "--base")
                options.base = value;
            else if (arg == "--cache")
                options.cache = value;
            else if (arg == "--app-version")
                options.appVersion = value;
            else if (arg == "--platform")
                options.platform = value;
            else
                options.password = ContentPack::PasswordFromEnvironment(value);
            continue;
        }
        if (arg.starts_with("--")) throw Refused{"unknown option " + std::string(arg)};
        if (!PackageFormat::IsValidPackageName(arg)) throw Refused{"\"" + std::string(arg) + "\" is not a package name"};
        options.names.emplace_back(arg);
    }
    if (!options.base.empty() && !options.base.starts_with("http://") && !options.base.starts_with("https://"))
        throw Refused{"the base address is an http or https address"};
    if (!ContentPack::IsPlatformFolderName(options.platform)) throw Refused{"\"" + options.platform + "\" is not a platform folder name"};
    return options;
}

// Sets up a ManifestHandler from the options, runs its tasks to the end one after the other and
// prints what it answers for each name. The exit code follows IsValid, not whether the load threw.
int Resolve(const std::vector<std::string_view>& args) {
    const ResolveOptions options = ParseResolveOptions(args);
    // Standard output is the answer; the handler's own log stays out of it.
    Engine::Debug::SetLogEnabled(false);

    Brivel::Asset::LoadParameter parameter;
    parameter.BaseUrl = options.base;
    parameter.PlatformFolder = options.platform;
    parameter.CachePath = options.cache.empty() ? (Engine::Paths::persistentDataPath() / "ab").string() : options.cache;
    parameter.Password = options.password;
    {
        // The CRC cache has a password of its own, taken from SecureKey; the one from
        // --password-env may be null and does not affect it.
        auto copyPassword = std::make_shared<Brivel::SecureString>();
        Brivel::SecureStringExtension::Set(*copyPassword, Brivel::SecureKey::Load().Password());
        parameter.CrcCachePassword = std::move(copyPassword);
    }
    int code = 0;
    {
        // This block destroys the handler and lets go of the client before Application::Shutdown
        // runs below.
        auto client = std::make_shared<Engine::Net::HttpClient>();
        Brivel::Asset::ManifestHandler handler(client, parameter, options.appVersion);
        // Has to come before the load, which is to run with the changed status.
        if (options.noFixed) handler.ChangeRoutesStatus("", false);
        Tools::RunToEnd(handler.cacheCrcRead());
        // Without a base address no manifest is loaded: each name gets only its CRC, and the code
        // stays 0.
        if (options.base.empty()) {
            for (const auto& name : options.names) std::cout << "crc " << name << ' ' << handler.GetAssetBundleCrc(name) << '\n';
        } else {
            std::optional<std::string> failure;
            // A failed load is part of the answer, not the end of the command: its text is printed
            // after the valid line, and the handler is still asked about every name.
            try {
                Tools::RunToEnd(handler.LoadManifestAsync());
            } catch (const std::exception& e) {
                failure = Engine::ExceptionMessage(e);
            }
            auto hashOf = [](const Brivel::Asset::ManifestHandler::ManifestSet& set) { return set ? OrDash(set->hash) : "-"; };
            std::cout << "valid " << (handler.IsValid() ? "true" : "false") << '\n';
            if (failure) std::cout << "error " << EscapedLineBreaks(*failure) << '\n';
            std::cout << "default " << hashOf(handler.defaultManifest()) << '\n'
                      << "fixed " << hashOf(handler.fixedManifest()) << '\n'
                      << "cache " << hashOf(handler.cacheManifest()) << '\n';
            for (const auto& name : options.names)
                std::cout << "package " << name << " build=" << (handler.IsFixed(name) ? "fixed" : "default")
                          << " folder=" << OrDash(handler.GetAssetBundleFilePath(name))
                          << " hash=" << handler.GetAssetBundleHash(name).ToString() << " crc=" << handler.GetAssetBundleCrc(name)
                          << " size=" << handler.GetAssetBundleSize(name) << " deps=" << JoinOrDash(handler.GetAllDependencies(name))
                          << '\n';
            if (!handler.IsValid()) code = 1;
        }
    }
    // Flushed first, so the whole answer is out before the engine shuts down.
    std::cout.flush();
    Engine::Application::Shutdown();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << UsageText;
        return 0;
    }
    try {
        if (args.empty()) throw Refused{"a command is needed: build, inspect, verify or resolve"};
        const std::string_view command = args[0];
        const std::vector<std::string_view> rest(args.begin() + 1, args.end());
        // Help wins anywhere after the command, before the command's name or its arguments are
        // checked; even "verify --salt -h" prints the usage and ends with 0.
        for (auto arg : rest)
            if (arg == "--help" || arg == "-h") {
                std::cout << UsageText;
                return 0;
            }
        // The commands report failure by throwing, and the handlers below write the message to
        // stderr, so stdout holds only results and the usage text.
        if (command == "build") return ContentPack::Build(rest);
        if (command == "inspect") return Inspect(rest);
        if (command == "verify") return Verify(rest);
        if (command == "resolve") return Resolve(rest);
        throw Refused{"unknown command " + std::string(command)};
    } catch (const Refused& refused) {
        std::cerr << "contentpack: " << refused.message << '\n';
        return 2;
    } catch (const Bad& bad) {
        std::cerr << "contentpack: " << bad.message << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "contentpack: " << Engine::ExceptionMessage(e) << '\n';
        return 1;
    }
}
