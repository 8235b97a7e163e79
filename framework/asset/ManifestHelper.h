#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/CrcManifest.h"
#include "framework/asset/SizeManifest.h"
#include "framework/core/SecureString.h"

namespace Engine {
class Stream;
namespace Net {
class HttpClient;
}
}  // namespace Engine

namespace Brivel::Asset {

class PackageManifest;

// Downloads and reads the files of a build: the routes document, the manifest package, the size
// and CRC lists (plain or enciphered), and the local copy of the CRC list. Every loader turns any
// failure inside it (network, a status other than success, deciphering, parsing, writing,
// cancellation) into an Engine::Exception with its own text, the address and the cause. The
// asynchronous ones run on the main thread; file work, deciphering and parsing run on the pool.
class ManifestHelper {
public:
    using Client = std::shared_ptr<Engine::Net::HttpClient>;
    using Secret = std::shared_ptr<const SecureString>;

    // The most bytes a list or a local copy may have (a routes document: ManifestRoutes::MaxBytes).
    static constexpr std::uint64_t MaxListBytes = std::uint64_t{16} << 20;

    // The file a copy read saw (device, inode, size, modification time), so that a failed read
    // deletes that file and never a fresh copy written meanwhile.
    struct CrcCopyFile {
        bool seen = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNanoseconds = 0;
    };

    // The list syntax: lines split at "\n", empty ones skipped, a line split at " ": the name
    // before the first, the value up to the second or the line's end; the last line of a name
    // wins; a leading byte-order mark is dropped. A non-empty line without a space, or a value
    // `parse` refuses, fails the whole list (FormatException or what `parse` throws).
    template <class T>
    static std::unordered_map<std::string, T> ParseDictionary(std::string_view src,
                                                              const std::function<T(std::string_view)>& parse);
    // Decimal values with an optional sign and white space (tab, line feed, vertical tab, form feed,
    // carriage return, space) around them. FormatException or OverflowException otherwise.
    static std::int64_t ParseInt64(std::string_view text);
    static std::uint32_t ParseUInt32(std::string_view text);

    // A negative size fails the list as a malformed line does (FormatException).
    static std::shared_ptr<SizeManifest> CreateSizeManifest(std::string_view body);
    static std::shared_ptr<CrcManifest> CreateCrcManifest(std::string_view body);

    // The routes text at baseUrl/fileName, at most ManifestRoutes::MaxBytes:
    // "download manifest hash in Error.\n{0}\n{1}".
    static Engine::Task<std::string> LoadManifestHash(Client client, std::string baseUrl, std::string fileName);
    // The manifest of the manifest package at baseUrl/fileName; null for an empty file name.
    // "download AssetBundleManifest in Error.\n{0}\n{1}".
    static Engine::Task<std::shared_ptr<PackageManifest>> LoadManifestAsync(Client client, std::string baseUrl,
                                                                            std::string fileName,
                                                                            Engine::CancellationToken token);
    // The same for a package enciphered under `password` with the file name as salt.
    static Engine::Task<std::shared_ptr<PackageManifest>> LoadSecureManifestAsync(Client client, std::string baseUrl,
                                                                                  std::string fileName, Secret password,
                                                                                  Engine::CancellationToken token);
    // Null for an empty file name. "download AssetBundle Size Manifest in Error.\n{0}\n{1}".
    static Engine::Task<std::shared_ptr<SizeManifest>> LoadSizeManifestAsync(Client client, std::string baseUrl,
                                                                             std::string fileName);
    static Engine::Task<std::shared_ptr<SizeManifest>> LoadSecureSizeManifestAsync(Client client, std::string baseUrl,
                                                                                   std::string fileName, Secret password,
                                                                                   Engine::CancellationToken token);
    // Null for an empty file name. With a copy password and a copy path, the list as downloaded
    // becomes the local copy first (enciphered, the copy's file name as salt).
    // "download AssetBundle crc Manifest in Error.\n{0}\n{1}".
    static Engine::Task<std::shared_ptr<CrcManifest>> LoadCrcManifestAsync(Client client, std::string baseUrl,
                                                                           std::string fileName, Secret password,
                                                                           std::string cachePath,
                                                                           Engine::CancellationToken token);
    // The list enciphered under the content password; with a copy path, the deciphered list
    // becomes the local copy, enciphered under the same password with the copy's file name as salt
    // (the form the copy reader expects).
    static Engine::Task<std::shared_ptr<CrcManifest>> LoadSecureCrcManifestAsync(Client client, std::string baseUrl,
                                                                                 std::string fileName, Secret password,
                                                                                 std::string cachePath,
                                                                                 Engine::CancellationToken token);
    // The local copy, or null when there is none. "load cache crc Manifest in Error. => {0}".
    // `seen`, when given, is filled with the file that was read.
    static Engine::Task<std::shared_ptr<CrcManifest>> LoadCrcManifestCacheAsync(std::string cachePath, Secret password,
                                                                                Engine::CancellationToken token,
                                                                                std::shared_ptr<CrcCopyFile> seen = nullptr);
    // Deletes the copy when it still is the file `seen` describes; false otherwise.
    static bool DeleteCrcCopy(const std::string& cachePath, const CrcCopyFile& seen);

    // Deciphers with the password and the UTF-8 bytes of `salt` and decodes as UTF-8 text (a
    // byte-order mark dropped). A wrong password gives meaningless text, not an error.
    static Engine::Task<std::string> DecryptAsync(std::vector<std::uint8_t> bytes, Secret password, std::string salt);
    // Reads the stream to its end on a worker thread; nothing else may use it meanwhile.
    static Engine::Task<std::string> DecryptAsync(std::shared_ptr<Engine::Stream> stream, Secret password, std::string salt);

    // Any thread: enciphers (or deciphers) bytes in place, as the seekable cipher stream does.
    static void Cipher(std::vector<std::uint8_t>& bytes, const SecureString& password, std::string_view salt);
    // Any thread: `plain` enciphered as the copy at `cachePath`, written to a temporary file and
    // renamed over it, so a reader sees the old copy or the new one whole.
    static void WriteCrcCopy(const std::string& cachePath, std::vector<std::uint8_t> plain, const SecureString& password);
};

template <class T>
std::unordered_map<std::string, T> ManifestHelper::ParseDictionary(std::string_view src,
                                                                   const std::function<T(std::string_view)>& parse) {
    if (src.starts_with("\xEF\xBB\xBF")) src.remove_prefix(3);
    std::unordered_map<std::string, T> result;
    std::size_t start = 0;
    while (start <= src.size()) {
        const std::size_t end = std::min(src.find('\n', start), src.size());
        const std::string_view line = src.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            throw Engine::FormatException("The list line \"" + std::string(line.substr(0, 200)) + "\" has no value.");
        const std::size_t second = line.find(' ', space + 1);
        const std::string_view value =
            line.substr(space + 1, second == std::string_view::npos ? std::string_view::npos : second - space - 1);
        result.insert_or_assign(std::string(line.substr(0, space)), parse(value));
    }
    return result;
}

}  // namespace Brivel::Asset
