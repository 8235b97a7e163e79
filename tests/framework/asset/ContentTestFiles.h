/*
 * Builds the bytes and folders that the asset tests feed to the code under test: byte and PNG
 * data, single packages, and whole content builds as a server would hold them. TextPackage wraps
 * one entry in a package, and WriteBuild uses it for each package of a build, then adds the
 * manifest and the size and CRC lists that describe them. All results are plain byte vectors or
 * files on disk, so the functions share no state.
 */
#pragma once

// Small content packages and content-server folders for the asset tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "framework/asset/Hash128.h"
#include "framework/asset/ManifestHelper.h"
#include "framework/asset/PackageManifest.h"
#include "framework/asset/PackageWriter.h"
#include "framework/core/SecureString.h"
#include "framework/core/SecureStringExtension.h"

namespace AssetTesting {

// A literal arrives through string_view and so ends at its first zero byte. Data containing zeros
// has to be given as a byte list.
inline std::vector<std::uint8_t> Bytes(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// A w x h PNG of one colour.
inline std::vector<std::uint8_t> Png(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    std::vector<std::uint8_t> rgba;
    // Four bytes per pixel, row by row: a 3 x 2 image gives 24 bytes.
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, a});
    std::vector<std::uint8_t> file;
    std::string error;
    Engine::ImageCodec::EncodePng(rgba, width, height, true, file, error);
    return file;
}

// Creates the parent folders first, since opening a stream does not, and replaces a file that is
// already there.
inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that is missing reads as an empty vector, so comparing it with the expected bytes fails
// without an exception. The stream buffer iterators keep whitespace, which a formatted read would
// skip.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::shared_ptr<const Brivel::SecureString> Secret(std::string_view text) {
    auto secret = std::make_shared<Brivel::SecureString>();
    Brivel::SecureStringExtension::Set(*secret, text);
    return secret;
}

// A package with one text entry (or one of `kind`), "data" unless named.
inline std::vector<std::uint8_t> TextPackage(std::string_view text, std::string entry = "data",
                                             Brivel::Asset::PackageEntryKind kind = Brivel::Asset::PackageEntryKind::Text) {
    Brivel::Asset::PackageWriter writer;
    writer.Add(std::move(entry), kind, Bytes(text));
    return writer.Write();
}

// One package of a build. Everything after the dependencies has a default, so a test only needs to
// give a name and the packages it depends on.
struct BuiltPackage {
    std::string name;
    std::vector<std::string> dependencies;
    std::string text = "content";  // the package's one text entry
    std::string entry = "data";
    Brivel::Asset::PackageEntryKind kind = Brivel::Asset::PackageEntryKind::Text;
};

// The files of one build in `root`/`folder`/`platform`: manifest package, size and CRC lists and
// packages, all enciphered under `password` when one is given.
inline void WriteBuild(const std::filesystem::path& root, const std::string& folder, const std::string& platform,
                       const std::vector<BuiltPackage>& packages, const Brivel::SecureString* password = nullptr) {
    const auto dir = root / folder / platform;
    std::vector<Brivel::Asset::PackageManifest::Package> listed;
    std::string sizes;
    std::string crcs;
    // Takes the bytes by value because Cipher changes them in place. The salt differs from file to
    // file, so a reader must decipher each one under its own name.
    auto put = [&](const std::filesystem::path& path, std::vector<std::uint8_t> bytes, std::string_view salt) {
        if (password) Brivel::Asset::ManifestHelper::Cipher(bytes, *password, salt);
        WriteFile(path, bytes);
    };
    for (const auto& package : packages) {
        auto file = TextPackage(package.text, package.entry, package.kind);
        // The hash, like the size and CRC below, describes the plain file, before put enciphers
        // it.
        listed.push_back({package.name, Brivel::Asset::Hash128::Compute(file), package.dependencies});
        // One line per package, name and size parted by a space: a 120-byte package "a" gives "a
        // 120".
        sizes += package.name + " " + std::to_string(file.size()) + "\n";
        const std::uint32_t crc = file[file.size() - 4] | file[file.size() - 3] << 8 | file[file.size() - 2] << 16 |
                                  static_cast<std::uint32_t>(file[file.size() - 1]) << 24;
        crcs += package.name + " " + std::to_string(crc) + "\n";
        // Comes last in the loop because it moves the file away, and the hash, size and CRC above
        // still read it.
        put(dir / package.name, std::move(file), package.name);
    }
    Brivel::Asset::PackageWriter manifest;
    manifest.Add("AssetBundleManifest", Brivel::Asset::PackageEntryKind::Manifest,
                 Bytes(Brivel::Asset::PackageManifest(listed).ToJson()));
    // The manifest package is named after its platform folder, so platform "p" gives folder/p/p.
    put(dir / platform, manifest.Write(), platform);
    put(dir / "AssetSize", Bytes(sizes), "AssetSize");
    put(dir / "AssetCrc", Bytes(crcs), "AssetCrc");
}

}  // namespace AssetTesting
