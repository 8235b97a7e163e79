// contentpack build SRC OUT [--platform P] [--password-env VAR]: a content server's files from a
// source tree of routes.json and builds/<BUILD>/.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/render/ImageCodec.h"
#include "framework/asset/Hash128.h"
#include "framework/asset/ManifestHelper.h"
#include "framework/asset/ManifestRoutes.h"
#include "framework/asset/PackageFormat.h"
#include "framework/asset/PackageManifest.h"
#include "framework/asset/PackageWriter.h"
#include "tools/contentpack/ContentPackSupport.h"

namespace ContentPack {

namespace fs = std::filesystem;
using Brivel::Asset::Hash128;
using Brivel::Asset::PackageEntryKind;
using Brivel::Asset::PackageFormat;

namespace {

// One file of a package folder on its way into the package. The bytes stay on disk until
// PackageFile reads them, so collecting a large source costs little memory.
struct SourceEntry {
    std::string name;
    PackageEntryKind kind = PackageEntryKind::Raw;
    fs::path file;
};

// Filled in stages by WriteBuild: CollectPackages sets name, entries, listed and scene,
// ResolveDependencies derives dependencies from listed, and hash, crc and size come last, from the
// package's bytes before they are enciphered.
struct SourcePackage {
    std::string name;
    std::vector<SourceEntry> entries;
    std::vector<std::string> listed;        // its .deps, in order
    std::vector<std::string> dependencies;  // transitive
    bool scene = false;
    Hash128 hash;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};

// The checked command line. A null password leaves the files as they are; otherwise it is applied
// to the packages, the manifest package and both lists, but not to the routes.
struct BuildOptions {
    fs::path source;
    fs::path out;
    std::string platform = "unknown";
    std::shared_ptr<const Brivel::SecureString> password;
};

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Takes the extension with its dot, in upper or lower case. Anything not named here, an empty
// extension included, is packed as Raw rather than refused.
PackageEntryKind KindOfExtension(const std::string& extension) {
    const std::string lower = LowerAscii(extension);
    if (lower == ".png") return PackageEntryKind::Texture;
    if (lower == ".json" || lower == ".csv" || lower == ".txt") return PackageEntryKind::Text;
    if (lower == ".wav") return PackageEntryKind::Audio;
    if (lower == ".ttf" || lower == ".otf") return PackageEntryKind::Font;
    if (lower == ".mat") return PackageEntryKind::Material;
    if (lower == ".tpl") return PackageEntryKind::Template;
    return PackageEntryKind::Raw;
}

// Expects one package name on a line. Blanks around it and empty lines are dropped, and a repeated
// name keeps its first place, since this order decides the order of the resolved dependencies.
std::vector<std::string> ReadDependencyList(const fs::path& file, const std::string& package) {
    const auto bytes = ReadFile(file, Brivel::Asset::ManifestHelper::MaxListBytes);
    std::vector<std::string> names;
    std::string text(bytes.begin(), bytes.end());
    std::size_t start = 0;
    // The bound is <= so that the text after the last line break is still looked at: for "a\nb"
    // start runs 0, 2, 4. After a final line break this gives one empty line, which is skipped.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (!PackageFormat::IsValidPackageName(line))
            throw Refused{"the package " + package + " depends on the bad name \"" + line + "\""};
        if (std::find(names.begin(), names.end(), line) == names.end()) names.push_back(line);
    }
    return names;
}

// Every folder of the build that directly holds files is a package named by its path.
void CollectPackages(const fs::path& folder, const std::string& relative, std::vector<SourcePackage>& packages) {
    // Directory iteration has no set order; sorting makes the walk, and which problem is reported
    // first, the same on every file system.
    std::vector<fs::directory_entry> children;
    std::error_code error;
    for (const auto& child : fs::directory_iterator(folder, error)) children.push_back(child);
    if (error) throw Refused{"cannot list " + folder.string()};
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });

    SourcePackage package;
    package.name = relative;
    bool holdsFiles = false;
    std::vector<std::pair<std::string, fs::path>> folders;
    for (const auto& child : children) {
        const std::string name = child.path().filename().string();
        // symlink_status does not follow links, so a symbolic link is neither folder nor file and
        // is refused below, even under a dot name. No link inside the build can lead the walk
        // elsewhere or into a loop.
        const auto status = child.symlink_status(error);
        if (fs::is_directory(status)) {
            if (!name.starts_with(".")) folders.emplace_back(relative.empty() ? name : relative + "/" + name, child.path());
            continue;
        }
        if (!fs::is_regular_file(status)) throw Refused{child.path().string() + " is neither a file nor a folder"};
        // .deps and .scene describe the package and do not become entries, but either one alone
        // makes the folder a package. Of .scene only its presence counts. Other files with a
        // leading dot are ignored.
        if (name == ".deps") {
            package.listed = ReadDependencyList(child.path(), relative.empty() ? folder.string() : relative);
            holdsFiles = true;
        } else if (name == ".scene") {
            package.scene = true;
            holdsFiles = true;
        } else if (!name.starts_with(".")) {
            const fs::path file(name);
            package.entries.push_back({LowerAscii(file.stem().string()), KindOfExtension(file.extension().string()), child.path()});
            holdsFiles = true;
        }
    }
    if (holdsFiles) {
        if (relative.empty()) throw Refused{"files lie directly in the build folder " + folder.string()};
        if (!PackageFormat::IsValidPackageName(relative)) throw Refused{"\"" + relative + "\" is not a valid package name"};
        // Sorting puts equal names side by side, so comparing neighbours finds every duplicate.
        // The extension is not part of the name: hero.png and Hero.json both give "hero" and are
        // refused.
        std::sort(package.entries.begin(), package.entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        for (std::size_t i = 0; i < package.entries.size(); ++i) {
            const auto& entry = package.entries[i];
            if (!PackageFormat::IsValidEntryName(entry.name))
                throw Refused{"the file " + entry.file.string() + " gives the bad entry name \"" + entry.name + "\""};
            if (i > 0 && package.entries[i - 1].name == entry.name)
                throw Refused{"two files of " + relative + " give the entry name \"" + entry.name + "\""};
        }
        if (package.entries.size() > PackageFormat::MaxEntries)
            throw Refused{"the package " + relative + " has more than " + std::to_string(PackageFormat::MaxEntries) + " entries"};
        packages.push_back(std::move(package));
    }
    // A folder without files of its own gives no package but is still walked: ui/icons/a.png makes
    // the package ui/icons and none named ui.
    for (const auto& [name, path] : folders) CollectPackages(path, name, packages);
}

// A package is written as a file at the path that is its name, so no name may need a folder where
// another file lies. This runs before the build writes anything.
void CheckLayout(const std::vector<SourcePackage>& packages, const std::string& platform) {
    std::set<std::string, std::less<>> names;
    for (const auto& package : packages) names.insert(package.name);
    for (const auto& package : packages) {
        // The manifest package lives at P/P beside the packages: nothing may take its place.
        if (package.name == platform || package.name.starts_with(platform + "/"))
            throw Refused{"the package " + package.name + " would take the place of the manifest package " + platform};
        // Tries each shorter path that ends at a slash: for ui/icons/small these are ui and
        // ui/icons.
        for (auto slash = package.name.find('/'); slash != std::string::npos; slash = package.name.find('/', slash + 1))
            if (names.contains(package.name.substr(0, slash)))
                throw Refused{"the package " + package.name + " lies inside the package " + package.name.substr(0, slash)};
    }
}

// Each listed dependency, then its own, depth first, once each. Refuses foreign names, cycles and
// lists that would not fit a manifest package. Iterative, so a long chain cannot exhaust the stack.
void ResolveDependencies(std::vector<SourcePackage>& packages) {
    // From here on packages are known by their position in the vector, so it must not be reordered
    // before the names are filled in at the end.
    std::map<std::string, std::uint32_t, std::less<>> index;
    for (std::uint32_t i = 0; i < packages.size(); ++i) index[packages[i].name] = i;
    std::vector<std::vector<std::uint32_t>> listed(packages.size());
    for (std::uint32_t i = 0; i < packages.size(); ++i)
        for (const auto& dependency : packages[i].listed) {
            auto found = index.find(dependency);
            if (found == index.end())
                throw Refused{"the package " + packages[i].name + " depends on " + dependency + ", which the build does not hold"};
            listed[i].push_back(found->second);
        }

    // Closures in post-order: a package's list is made once those of all it lists are.
    enum class Mark : std::uint8_t { None, Open, Done };
    // None is not yet visited, Open is on the stack, Done has its closure made. Meeting an Open
    // package again means the path leads back to it; a package that lists itself is caught the
    // same way.
    std::vector<Mark> marks(packages.size(), Mark::None);
    std::vector<std::vector<std::uint32_t>> closure(packages.size());
    std::uint64_t manifestBytes = 0;
    for (std::uint32_t root = 0; root < packages.size(); ++root) {
        if (marks[root] != Mark::None) continue;
        std::vector<std::pair<std::uint32_t, std::size_t>> stack{{root, 0}};
        marks[root] = Mark::Open;
        while (!stack.empty()) {
            // These refer into the stack, and emplace_back below may move its items. After it the
            // loop has to start over and bind them afresh.
            auto& [package, next] = stack.back();
            if (next < listed[package].size()) {
                const std::uint32_t dependency = listed[package][next++];
                if (marks[dependency] == Mark::Open)
                    throw Refused{"the dependencies of " + packages[package].name + " form a cycle through " + packages[dependency].name};
                if (marks[dependency] == Mark::None) {
                    marks[dependency] = Mark::Open;
                    stack.emplace_back(dependency, 0);
                }
                continue;
            }
            // All listed packages are Done here, so their closures are final. If A lists B and C,
            // and both list D, the closure of A is B, D, C: B with its own first, then C, whose D
            // is already seen.
            std::vector<bool> seen(packages.size(), false);
            auto& own = closure[package];
            for (std::uint32_t dependency : listed[package]) {
                if (seen[dependency]) continue;
                seen[dependency] = true;
                own.push_back(dependency);
                for (std::uint32_t further : closure[dependency])
                    if (!seen[further]) {
                        seen[further] = true;
                        own.push_back(further);
                    }
            }
            // The sum runs over all packages and is checked after each one, so oversized lists are
            // refused while they are being made, not after they have filled the memory.
            for (std::uint32_t dependency : own) manifestBytes += packages[dependency].name.size() + 3;
            if (manifestBytes > PackageFormat::MaxFileBytes)
                throw Refused{"the dependency lists would not fit a manifest package of 256 MiB"};
            marks[package] = Mark::Done;
            stack.pop_back();
        }
    }
    for (std::uint32_t i = 0; i < packages.size(); ++i)
        for (std::uint32_t dependency : closure[i]) packages[i].dependencies.push_back(packages[dependency].name);
}

// Gives the bytes before any enciphering, because the hash, CRC and size are taken from them. This
// is the first time the entry files are read, so one over the cap is refused here.
std::vector<std::uint8_t> PackageFile(const SourcePackage& package) {
    Brivel::Asset::PackageWriter writer;
    writer.SetScene(package.scene);
    for (const auto& entry : package.entries) {
        auto bytes = ReadFile(entry.file, PackageFormat::MaxFileBytes);
        // Decoding only proves that the picture can be read: the image is thrown away and the
        // package takes the file's own bytes. When the type check already fails, Decode does not
        // run and `why` stays empty.
        if (entry.kind == PackageEntryKind::Texture) {
            Engine::DecodedImage image;
            std::string why;
            if (Engine::ImageCodec::DetectType(bytes) != Engine::ImageFileType::Png ||
                !Engine::ImageCodec::Decode(bytes, image, why))
                throw Refused{"the texture " + entry.file.string() + " is not a PNG file" + (why.empty() ? "" : " (" + why + ")")};
        }
        writer.Add(entry.name, entry.kind, std::move(bytes));
    }
    try {
        return writer.Write();
    } catch (const Engine::Exception& e) {
        throw Refused{"the package " + package.name + ": " + e.Message()};
    }
}

// Works in place. The salt is the package's name, the platform for the manifest package, or the
// list's own file name; InspectBuild has to pass the same salts to read the files back.
void Encipher(std::vector<std::uint8_t>& bytes, const BuildOptions& options, std::string_view salt) {
    if (options.password) Brivel::Asset::ManifestHelper::Cipher(bytes, *options.password, salt);
}

std::vector<std::uint8_t> ListBytes(const std::vector<SourcePackage>& packages, bool crc) {
    std::string text;
    for (const auto& package : packages)
        text += package.name + " " + (crc ? std::to_string(package.crc) : std::to_string(package.size)) + "\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Writes one build below `out` and gives its hash.
Hash128 WriteBuild(const std::string& build, const fs::path& folder, const BuildOptions& options, const fs::path& out,
                   std::size_t& count) {
    std::vector<SourcePackage> packages;
    CollectPackages(folder, "", packages);
    // Fixes the order in which packages enter the manifest and the lists, so that it does not
    // depend on the walk through the folders.
    std::sort(packages.begin(), packages.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    CheckLayout(packages, options.platform);
    ResolveDependencies(packages);
    if (packages.size() > Brivel::Asset::PackageManifest::MaxNames)
        throw Refused{"the build " + build + " has more than " + std::to_string(Brivel::Asset::PackageManifest::MaxNames) + " packages"};

    // The final folder is named by a hash that is known only once the manifest is made, so the
    // files go to a staging folder first. It lies in `out`, which keeps the later rename within
    // one file system.
    const fs::path staging = out / (".staging-" + std::to_string(::getpid()) + "-" + build);
    std::vector<Brivel::Asset::PackageManifest::Package> listed;
    for (auto& package : packages) {
        // Hash, CRC and size describe the plain file and must be taken before Encipher changes the
        // buffer, since readers decipher first and compare afterwards. Read is called for the CRC
        // it computes, with 0 in place of an expected one.
        auto file = PackageFile(package);
        package.hash = Hash128::Compute(file);
        package.crc = Brivel::Asset::PackageFormat::Read(file, 0).crc;
        package.size = file.size();
        Encipher(file, options, package.name);
        WriteFile(staging / package.name, file);
        listed.push_back({package.name, package.hash, package.dependencies});
    }
    const std::string json = Brivel::Asset::PackageManifest(listed).ToJson();
    Brivel::Asset::PackageWriter writer;
    writer.Add(std::string(PackageFormat::ManifestEntryName), PackageEntryKind::Manifest,
               std::vector<std::uint8_t>(json.begin(), json.end()));
    auto manifestFile = writer.Write();
    // This hash names the build's folder and goes into the routes. The manifest holds the hash of
    // each package, so a change in one package changes it too. Taken before Encipher, it is the
    // same with and without a password.
    const Hash128 hash = Hash128::Compute(manifestFile);
    Encipher(manifestFile, options, options.platform);
    WriteFile(staging / options.platform, manifestFile);
    auto sizes = ListBytes(packages, false);
    Encipher(sizes, options, "AssetSize");
    WriteFile(staging / "AssetSize", sizes);
    auto crcs = ListBytes(packages, true);
    Encipher(crcs, options, "AssetCrc");
    WriteFile(staging / "AssetCrc", crcs);

    const fs::path target = out / hash.ToString() / options.platform;
    std::error_code error;
    if (fs::exists(target)) {
        // Another build with the same content: the same bytes are already there.
        fs::remove_all(staging, error);
    } else {
        // rename needs the parent folder. Its error replaces that of create_directories, so a
        // parent that could not be made shows up as a failed move.
        fs::create_directories(target.parent_path(), error);
        fs::rename(staging, target, error);
        if (error) throw Refused{"cannot move the build " + build + " into place: " + error.message()};
    }
    count = packages.size();
    return hash;
}

nlohmann::json ReadRoutesSource(const fs::path& file) {
    const auto bytes = ReadFile(file, Brivel::Asset::ManifestRoutes::MaxBytes);
    try {
        auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
        if (!json.is_object()) throw Refused{"routes.json is not a JSON object"};
        return json;
    } catch (const nlohmann::json::exception& e) {
        throw Refused{std::string("routes.json is not JSON: ") + e.what()};
    }
}

// The routes with every "build" turned into that build's hash.
Brivel::Asset::ManifestRoutes RoutesFor(const nlohmann::json& source, const std::map<std::string, Hash128>& hashes) {
    Brivel::Asset::ManifestRoutes routes;
    auto items = source.find("items");
    if (items == source.end()) return routes;
    if (!items->is_array()) throw Refused{"\"items\" of routes.json is not an array"};
    for (std::size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        const std::string where = "item " + std::to_string(i) + " of routes.json";
        if (!item.is_object()) throw Refused{where + " is not an object"};
        if (item.contains("build") && item.contains("hash")) throw Refused{where + " names both a build and a hash"};
        // Only these four members are carried over, so any other member of the source stays out of
        // the written routes. "build" turns into "hash", which is why an item may not have both.
        nlohmann::json plain = nlohmann::json::object();
        for (const char* member : {"type", "hash", "version", "targets"})
            if (item.contains(member)) plain[member] = item[member];
        if (item.contains("build")) {
            if (!item["build"].is_string()) throw Refused{where + ": \"build\" is not a text"};
            auto found = hashes.find(item["build"].get<std::string>());
            if (found == hashes.end()) throw Refused{where + " names the missing build " + item["build"].get<std::string>()};
            plain["hash"] = found->second.ToString();
        }
        try {
            // Each item is parsed in a small document of its own, so the checks are those of
            // ManifestRoutes::Parse and a refusal can still say which item is at fault.
            nlohmann::json wrapper = nlohmann::json::object();
            wrapper["items"] = nlohmann::json::array();
            wrapper["items"].push_back(plain);
            auto parsed = Brivel::Asset::ManifestRoutes::Parse(wrapper.dump());
            routes.items.push_back(parsed.items.at(0));
        } catch (const Engine::Exception& e) {
            throw Refused{where + ": " + e.Message()};
        }
    }
    return routes;
}

// Options and folders may come in any order, and the last of a repeated option counts. The
// argument after an option is its value whatever it looks like: "--platform --x" sets the platform
// to --x.
BuildOptions ParseBuildArguments(const std::vector<std::string_view>& args) {
    BuildOptions options;
    std::vector<std::string_view> positional;
    std::optional<std::string> passwordVariable;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--platform" || args[i] == "--password-env") {
            if (i + 1 >= args.size()) throw Refused{std::string(args[i]) + " needs a value"};
            if (args[i] == "--platform")
                options.platform = args[++i];
            else
                passwordVariable = std::string(args[++i]);
        } else if (args[i].starts_with("--")) {
            throw Refused{"unknown option " + std::string(args[i])};
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) throw Refused{"build takes SRC and OUT"};
    // The manifest package is a file named after the platform in the same folder as AssetSize and
    // AssetCrc, so it cannot have either name.
    if (!IsPlatformFolderName(options.platform) || options.platform == "AssetSize" || options.platform == "AssetCrc")
        throw Refused{"\"" + options.platform + "\" is not a platform folder name"};
    if (passwordVariable) options.password = PasswordFromEnvironment(*passwordVariable);
    options.source = positional[0];
    options.out = positional[1];
    return options;
}

}  // namespace

int Build(const std::vector<std::string_view>& args) {
    const BuildOptions options = ParseBuildArguments(args);
    std::error_code error;
    // exists reports false for a link whose target is missing; is_symlink catches that case.
    if (fs::exists(options.out, error) || fs::is_symlink(options.out, error))
        throw Refused{options.out.string() + " already exists"};
    const fs::path builds = options.source / "builds";
    if (!fs::is_directory(builds)) throw Refused{builds.string() + " is not a folder"};
    // Read before any package is made, so broken routes end the run without the work of building.
    const auto routesSource = ReadRoutesSource(options.source / "routes.json");

    std::map<std::string, fs::path> buildFolders;
    for (const auto& child : fs::directory_iterator(builds, error)) {
        const std::string name = child.path().filename().string();
        if (name.starts_with(".")) continue;
        if (!child.is_directory() || child.is_symlink()) throw Refused{child.path().string() + " is not a build folder"};
        buildFolders[name] = child.path();
    }

    // Everything is made beside OUT and moved into place whole, so a refused source leaves nothing.
    const fs::path parent = options.out.has_parent_path() ? options.out.parent_path() : fs::path(".");
    // A sibling of OUT is on the same file system, which rename needs. The process id keeps runs
    // side by side apart; what an earlier run with the same id left is removed first.
    const fs::path work = parent / (".contentpack-" + std::to_string(::getpid()) + "-" + options.out.filename().string());
    fs::remove_all(work, error);
    fs::create_directories(work, error);
    if (error) throw Refused{"cannot create " + work.string()};
    // Removes the work folder when an exception leaves the function. After the final rename the
    // path is cleared, and the destructor does nothing.
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code ignored;
            if (!path.empty()) fs::remove_all(path, ignored);
        }
    } cleanup{work};

    std::map<std::string, Hash128> hashes;
    std::map<std::string, std::size_t> counts;
    // All builds are made before the routes, since an item may name any of them. Two builds of
    // equal content share one hash and one folder, yet each gets its own line of output.
    for (const auto& [name, folder] : buildFolders) hashes[name] = WriteBuild(name, folder, options, work, counts[name]);

    const auto routes = RoutesFor(routesSource, hashes).ToJson();
    // The app refuses routes past their caps, so such routes are never written.
    try {
        // RoutesFor has parsed the items one at a time; only this parse sees them together, in the
        // exact text that will be written.
        Brivel::Asset::ManifestRoutes::Parse(routes);
    } catch (const Engine::Exception& e) {
        throw Refused{"the routes would not be read: " + e.Message()};
    }
    WriteFile(work / "manifest" / "manifest_routes", std::vector<std::uint8_t>(routes.begin(), routes.end()));
    // Checked again because OUT may have appeared during the build, and a POSIX rename replaces an
    // empty folder without an error.
    if (fs::exists(options.out, error)) throw Refused{options.out.string() + " already exists"};
    fs::rename(work, options.out, error);
    if (error) throw Refused{"cannot move the output to " + options.out.string() + ": " + error.message()};
    cleanup.path.clear();
    for (const auto& [name, hash] : hashes)
        std::cout << "build " << name << ' ' << hash.ToString() << " packages=" << counts[name] << '\n';
    return 0;
}

}  // namespace ContentPack
