/*
 * Brings one package version to an open ContentPackage, from the disk cache if its file is there
 * and from the server otherwise. Send makes the synchronous refusals, then starts Run with a
 * download address, or with an empty one when the cache file exists. Run awaits LoadLocalAsync or
 * DownloadAsync, and a successful download goes on into LoadLocalAsync, so both routes open the
 * same file. The outcome is left in isDone_, isError_, responseCode_ and error_ for the owner to
 * poll.
 */
#include "framework/asset/CacheDownloader.h"

#include <exception>
#include <fstream>
#include <span>
#include <system_error>

#include <openssl/crypto.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/storage/MemoryStream.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/asset/DownloadFailure.h"
#include "framework/asset/PackageFormat.h"
#include "framework/core/SeekableAesStream.h"
#include "framework/core/SecureStringExtension.h"

namespace Brivel::Asset {
namespace {

// Joins with "/", skipping empty parts and adding none after a part that ends in one.
std::string JoinOfCacheDownloader(std::initializer_list<std::string_view> parts) {
    // {"cache/", "", "ui/a"} gives "cache/ui/a": the empty part is skipped and the slash already
    // there is not doubled.
    std::string joined;
    for (std::string_view part : parts) {
        if (part.empty()) continue;
        if (!joined.empty() && !joined.ends_with('/')) joined += '/';
        joined += part;
    }
    return joined;
}

// An exception_ptr can be inspected only by rethrowing it. InvalidOperationException counts as a
// cancellation too, so Run gives both the same response code.
bool IsCancellationOfCacheDownloader(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Engine::OperationCanceledException&) {
        return true;
    } catch (const Engine::InvalidOperationException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A whole cache file, read for deciphering; refused over the package size limit.
std::vector<std::uint8_t> ReadCacheFileOfCacheDownloader(const std::filesystem::path& path) {
    // Opening at the end makes tellg return the file size; the seek back to 0 below is therefore
    // needed before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw Engine::IOException("cannot read " + path.filename().string());
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > PackageFormat::MaxFileBytes)
        throw Engine::IOException("cache file too large: " + path.filename().string());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in) throw Engine::IOException("cannot read " + path.filename().string());
    return bytes;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. key_
// must stay declared before filePath_, which moves the argument away, and cachePath_ after the
// three members it is joined from.
CacheDownloader::CacheDownloader(std::string requestPath, std::string filePath, std::string cachePath, Secret password,
                                 bool downloadOnly, std::string hash, std::uint32_t crc)
    : key_(filePath),
      filePath_(std::move(filePath)),
      password_(std::move(password)),
      cachePathOrigin_(std::move(cachePath)),
      downloadOnly_(downloadOnly),
      hash_(std::move(hash)),
      crc_(crc),
      requestPath_(std::move(requestPath)),
      cachePath_(JoinOfCacheDownloader({cachePathOrigin_, filePath_, hash_})) {}

// Passes the cache root, not cachePath_, since the constructor appends name and hash again. The
// copy starts with fresh state flags and no content.
std::shared_ptr<IDownloader<CacheDownloader::Content>> CacheDownloader::Clone() const {
    return std::make_shared<CacheDownloader>(requestPath_, filePath_, cachePathOrigin_, password_, downloadOnly_, hash_,
                                             crc_);
}

// Leaves isDone_ false, so a failed job shows through IsError alone and its progress stays at 0.
void CacheDownloader::Fail(std::int64_t status, std::string error) {
    isError_ = true;
    responseCode_ = status;
    error_ = std::move(error);
}

void CacheDownloader::Send(const Client& client, const std::string& baseUrl, Engine::CancellationToken token) {
    if (!client) return Fail(0, std::string(NoClientMessage));
    if (hash_.empty()) return Fail(404, std::string(NoHashMessage));
    // The name becomes folders below the cache root: anything that could leave it is refused.
    if (!PackageFormat::IsValidPackageName(filePath_)) return Fail(0, std::string(DownloadAddress::RefusedMessage));
    std::string address;
    std::error_code ec;
    // With an error code given, a path that cannot be examined counts as missing instead of
    // throwing. A file that is present skips the network and address checks, so cached packages
    // open offline.
    if (!std::filesystem::is_regular_file(cachePath_, ec)) {
        // A job for a cached version only (no server folder) whose file has gone has nowhere to go.
        if (requestPath_.empty()) return Fail(404, std::string(NoHashMessage));
        if (Engine::Platform::Reachability::InternetReachability() == Engine::Platform::NetworkReachability::NotReachable)
            return Fail(0, std::string(NotReachableMessage));
        // The hash is part of the cache path but not of the address: requestPath "b/p" and
        // filePath "ui/a" ask for "b/p/ui/a", which is stored under "ui/a/<hash>".
        address = DownloadAddress::Combine(baseUrl, JoinOfCacheDownloader({requestPath_, filePath_}));
        if (!DownloadAddress::IsAllowed(address)) return Fail(0, std::string(DownloadAddress::RefusedMessage));
    }
    // shared_from_this needs the downloader to be owned by a shared_ptr already. The reference
    // passed in keeps it alive while Run is suspended, even if the caller drops its own.
    Run(shared_from_this(), client, std::move(address), token).Forget();
}

// Nobody awaits this task, so every exception has to end here as object state or it would go
// unnoticed.
Engine::Task<void> CacheDownloader::Run(std::shared_ptr<CacheDownloader> self, Client client, std::string address,
                                        Engine::CancellationToken token) {
    try {
        if (address.empty()) {
            auto load = self->LoadLocalAsync(token);
            co_await load;
        } else {
            auto download = self->DownloadAsync(std::move(client), std::move(address), token);
            co_await download;
        }
        // A non-success status makes DownloadAsync return normally after Fail, so the flag must be
        // looked at before the job is marked done.
        if (!self->isError_) self->isDone_ = true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        self->isError_ = true;
        self->error_ = Engine::ExceptionMessage(error);
        // For other errors responseCode_ keeps its last value: 0 if no response came, or the
        // server's status if the failure followed the download.
        if (IsCancellationOfCacheDownloader(error)) self->responseCode_ = 400;
    }
}

Engine::Task<void> CacheDownloader::LoadLocalAsync(Engine::CancellationToken token) {
    // A download-only job succeeds without content: GetContent returns null although IsDone is
    // true.
    if (downloadOnly_) co_return;
    // ContentPackage refuses a second open under the same name, so a package already open is
    // shared instead.
    if (auto open = ContentPackage::Find(filePath_)) {
        assetBundle_ = std::move(open);
        co_return;
    }
    ContentRequest<ContentPackage> request;
    if (!password_) {
        request = ContentPackage::LoadFromFileAsync(cachePath_, crc_, filePath_, token);
    } else {
        // This branch reads the file before the try block below. A read error here therefore
        // reaches Run and marks the job failed, while an error during opening ends it done without
        // content.
        auto file = std::make_shared<Engine::MemoryStream>(ReadCacheFileOfCacheDownloader(cachePath_));
        std::string plain = SecureStringExtension::ToPlainText(*password_);
        const std::span<const std::uint8_t> salt(reinterpret_cast<const std::uint8_t*>(filePath_.data()),
                                                 filePath_.size());
        auto cipher = std::make_shared<SeekableAesStream>(file, plain, salt);
        // OPENSSL_cleanse is not optimised away as a plain memset on a dying buffer may be. It
        // must come after the cipher stream has been built from the text.
        OPENSSL_cleanse(plain.data(), plain.size());
        request = ContentPackage::LoadFromStreamAsync(cipher, crc_, filePath_, token);
    }
    // Cancellation is rethrown so that Run records 400; the handler for it has to stand before the
    // general one, which would otherwise turn it into a finished job.
    try {
        co_await request;
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        // Bad bytes or a CRC that does not match: done, without content.
        Engine::Debug::LogWarning("[CacheDownloader] " + filePath_ + " did not open: " + Engine::ExceptionMessage(error));
        co_return;
    }
    assetBundle_ = request.result();
}

Engine::Task<void> CacheDownloader::DownloadAsync(Client client, std::string address, Engine::CancellationToken token) {
    std::error_code ec;
    // The parent is the folder named after the package, because the hash is the last part of
    // cachePath_. Package names may hold slashes, so several levels may need creating.
    std::filesystem::create_directories(cachePath_.parent_path(), ec);
    Engine::Net::HttpOptions options;
    options.maxBodyBytes = PackageFormat::MaxFileBytes;
    // The client moves the file into place only once it is complete.
    auto transfer = client->DownloadAsync(std::move(address), cachePath_, {}, options, token);
    const Engine::Net::HttpResponse response = co_await transfer;
    // Stored before the success test so that a successful job also reports its status.
    responseCode_ = response.statusCode;
    if (!response.IsSuccess()) {
        Fail(response.statusCode, DescribeDownloadFailure(response, PackageFormat::MaxFileBytes));
        co_return;
    }
    auto load = LoadLocalAsync(token);
    co_await load;
}

// An empty cache path creates nothing. The error-code overloads keep a file system failure from
// throwing out of the constructor.
ParallelCacheDownloader::ParallelCacheDownloader(Client client, std::string baseUrl,
                                                 const std::filesystem::path& cachePath, ParallelLoadParam param)
    : ParallelWebRequest<std::shared_ptr<ContentPackage>>(std::move(client), std::move(baseUrl), param) {
    std::error_code ec;
    if (!cachePath.empty() && !std::filesystem::exists(cachePath, ec)) std::filesystem::create_directories(cachePath, ec);
}

}  // namespace Brivel::Asset
