/*
 * Fetches the manifest files of a build over HTTP and turns them into parsed objects, and keeps an
 * enciphered copy of the CRC list on disk. A loader builds the address, awaits the download,
 * deciphers where a password applies, and hands the text or package to the pool for parsing.
 * Failures inside its try block are reduced to a cause string and thrown again with a lead text.
 * The copy is written by WriteCrcCopy, read by LoadCrcManifestCacheAsync and removed by
 * DeleteCrcCopy. These share one mutex for rename and delete, and the rule that the salt is the
 * last component of the copy's path.
 */
#include "framework/asset/ManifestHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>

#include "engine/net/HttpClient.h"
#include "engine/storage/MemoryStream.h"
#include "engine/storage/Stream.h"
#include "framework/asset/AssetPath.h"
#include "framework/asset/ContentPackage.h"
#include "framework/asset/ManifestRoutes.h"
#include "framework/asset/PackageManifest.h"
#include "framework/asset/PoolWork.h"
#include "framework/core/SecureStringExtension.h"
#include "framework/core/SeekableAesStream.h"

namespace Brivel::Asset {

namespace {

// The first four leads end in a line feed because the address follows on its own line; CopyFailure
// is followed directly by the cause.
constexpr std::string_view RoutesFailure = "download manifest hash in Error.\n";
constexpr std::string_view ManifestFailure = "download AssetBundleManifest in Error.\n";
constexpr std::string_view SizeFailure = "download AssetBundle Size Manifest in Error.\n";
constexpr std::string_view CrcFailure = "download AssetBundle crc Manifest in Error.\n";
constexpr std::string_view CopyFailure = "load cache crc Manifest in Error. => ";

// Renames of a new copy and deletions of a bad one never interleave.
std::mutex& CrcCopyMutex() {
    // A function-local static is built on first use, and the language makes that first use
    // thread-safe, so pool threads may race to get here.
    static std::mutex mutex;
    return mutex;
}

// A plain copy of a password that is wiped when it goes.
class PlainPassword {
public:
    explicit PlainPassword(const SecureString& secure) : text_(SecureStringExtension::ToPlainText(secure)) {}
    // A plain memset on memory about to be freed may be optimised away; OPENSSL_cleanse is made
    // not to be.
    ~PlainPassword() { OPENSSL_cleanse(text_.data(), text_.size()); }
    // With no copies or moves, exactly one object owns the text and its destructor wipes it.
    PlainPassword(const PlainPassword&) = delete;
    PlainPassword& operator=(const PlainPassword&) = delete;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Keeps only a position: what the cipher stream writes through it is already in the caller's buffer.
class CipherDiscardStream final : public Engine::Stream {
public:
    ~CipherDiscardStream() override { Dispose(); }
    bool CanRead() const override { return false; }
    bool CanSeek() const override { return true; }
    bool CanWrite() const override { return true; }
    // The end of the stream is wherever the writer has got to, so length and position are the same
    // number.
    std::int64_t Length() const override { return position_; }
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t value) override { position_ = value; }
    void Flush() override {}
    std::int64_t Seek(std::int64_t offset, Engine::SeekOrigin) override { return position_ = offset; }
    void SetLength(std::int64_t) override {}
    // Written bytes are not kept, so there is nothing that could be read back.
    int Read(std::span<std::uint8_t>, int, int) override { throw Engine::NotSupportedException(); }
    // Only the count matters: writing 100 bytes at position 0 moves the position to 100, and the
    // data itself is left untouched.
    void Write(std::span<std::uint8_t>, int, int count) override { position_ += count; }

private:
    std::int64_t position_ = 0;
};

// The lead brings its own line feed, so the result has three lines: the failure, the address and
// the cause.
std::string ManifestFailureText(std::string_view lead, const std::string& address, const std::string& cause) {
    return std::string(lead) + address + "\n" + cause;
}

// Rejects a null pointer, not an empty password. The reference returned points into the caller's
// shared object, so the caller must keep holding that pointer while using it.
const SecureString& RequirePassword(const ManifestHelper::Secret& password) {
    if (!password) throw Engine::ArgumentNullException("password");
    return *password;
}

// HttpError::None means the transfer itself worked, so the fault lies in the status: 404 with the
// reason "Not Found" gives "Response status code does not indicate success: 404 (Not Found).", and
// without a reason the brackets are left out. `cap` is used only for the text of an oversized body
// and should be the limit the request was made with.
std::string DescribeHttpFailure(const Engine::Net::HttpResponse& response, std::uint64_t cap) {
    using Engine::Net::HttpError;
    switch (response.error) {
        case HttpError::None:
            return "Response status code does not indicate success: " + std::to_string(response.statusCode) +
                   (response.reasonPhrase.empty() ? std::string() : " (" + response.reasonPhrase + ")") + ".";
        case HttpError::Timeout:
            return "The request timed out.";
        case HttpError::BodyTooLarge:
            return "The response is larger than " + std::to_string(cap) + " bytes.";
        default:
            return response.errorMessage.empty() ? std::string("The request failed.") : response.errorMessage;
    }
}

// This is an ordinary function, not a coroutine, so a null client throws at the call itself,
// before there is a task to await. Callers therefore make the call inside their try block.
Engine::Task<Engine::Net::HttpResponse> FetchManifestFile(const ManifestHelper::Client& client, const std::string& address,
                                              std::uint64_t cap, Engine::CancellationToken token) {
    if (!client) throw Engine::InvalidOperationException("http client is null.");
    Engine::Net::HttpOptions options;
    options.maxBodyBytes = cap;
    return client->GetAsync(address, options, token);
}

// The file's answer, or an exception saying why it failed: the transfer's error, or the status
// line after `lead`.
Engine::Task<Engine::Net::HttpResponse> FetchListFile(ManifestHelper::Client client, std::string address,
                                                      std::uint64_t cap, std::string_view lead,
                                                      Engine::CancellationToken token) {
    // The parameters are taken by value so that they live in the coroutine frame across the wait.
    // `lead` is only a view and must refer to text that outlives the task, as the constants above
    // do.
    auto request = FetchManifestFile(client, address, cap, token);
    auto response = co_await request;
    // Transfer errors are sorted out first, because the status is only worth reporting once an
    // answer has arrived.
    if (response.error != Engine::Net::HttpError::None) throw Engine::Exception(DescribeHttpFailure(response, cap));
    // The loader that catches this adds its own lead and address in front, so the final text for a
    // refused status carries both twice, with the reason phrase last.
    if (!response.IsSuccess()) throw Engine::Exception(ManifestFailureText(lead, address, response.reasonPhrase));
    co_return response;
}

// Makes a copy and leaves the response whole, which LoadCrcManifestAsync relies on when it parses
// the body after storing it.
std::vector<std::uint8_t> BodyBytes(const Engine::Net::HttpResponse& response) {
    return std::vector<std::uint8_t>(response.body.begin(), response.body.end());
}

// Drops one leading UTF-8 mark of three bytes; text that is shorter or starts otherwise comes back
// unchanged.
std::string WithoutBom(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

// The vector is taken by value because Cipher overwrites it. The mark is looked for only
// afterwards, since it can be recognised only in deciphered text.
std::string DecryptBytes(std::vector<std::uint8_t> bytes, const SecureString& password, std::string_view salt) {
    ManifestHelper::Cipher(bytes, password, salt);
    return WithoutBom(std::string(bytes.begin(), bytes.end()));
}

// Reads until the stream returns zero or less, in steps of at most 64 KiB, since the length is not
// asked for in advance.
std::vector<std::uint8_t> ReadWhole(Engine::Stream& stream, std::uint64_t cap) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(64 * 1024);
    while (true) {
        const int got = stream.Read(chunk, 0, static_cast<int>(chunk.size()));
        if (got <= 0) break;
        // The check comes before the append, so the result never grows past `cap`. A stream of
        // exactly `cap` bytes passes: with 16 MiB, 256 full chunks are accepted and one more byte
        // throws.
        if (bytes.size() + static_cast<std::size_t>(got) > cap)
            throw Engine::IOException("The stream is longer than " + std::to_string(cap) + " bytes.");
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    return bytes;
}

// The manifest out of a manifest package being opened; the package is let go once it is read.
Engine::Task<std::shared_ptr<PackageManifest>> ReadManifestPackage(ContentRequest<ContentPackage> opening,
                                                                   Engine::CancellationToken token) {
    auto package = co_await opening;
    const PackageEntry* found = nullptr;
    // The loop runs on after a match, so the last fitting entry wins. `found` points into the
    // package's index and may be used only until the package is unloaded.
    for (const auto& entry : package->index().entries)
        if (entry.kind == PackageEntryKind::Manifest && entry.name == PackageFormat::ManifestEntryName) found = &entry;
    // The package is unloaded on this path too, before the exception leaves.
    if (!found) {
        package->Unload(false);
        throw Engine::Exception("The package holds no " + std::string(PackageFormat::ManifestEntryName) + ".");
    }
    // Contents, offset and length are captured by value, so the pool work needs neither `package`
    // nor `found`. That is what allows Unload to be called below while the parse may still be
    // waiting or running.
    auto parse = RunOnPool(
        [contents = package->contents(), offset = found->offset, length = found->length](const std::atomic<bool>&) {
            return PackageManifest::Parse(
                std::span<const std::uint8_t>(contents->bytes.data() + offset, static_cast<std::size_t>(length)));
        },
        token);
    package->Unload(false);
    co_return co_await parse;
}

template <class List>
Engine::Task<std::shared_ptr<List>> ParseOnPool(std::string text, std::shared_ptr<List> (*create)(std::string_view)) {
    // The text moves into the work item because `create` receives only a view of it; the string
    // has to live as long as the parse. The default token leaves this step independent of the
    // loader's token.
    auto parse = RunOnPool([text = std::move(text), create](const std::atomic<bool>&) { return create(text); }, {});
    co_return co_await parse;
}

// Reduces a stat result to the fields SameFile compares. The time becomes one number: 2 seconds
// and 5 nanoseconds give 2000000005.
ManifestHelper::CrcCopyFile IdentityOf(const struct stat& info) {
    ManifestHelper::CrcCopyFile file;
    // Tells a filled record from a default one, which must not match any file.
    file.seen = true;
    file.device = static_cast<std::uint64_t>(info.st_dev);
    file.inode = static_cast<std::uint64_t>(info.st_ino);
    file.size = static_cast<std::int64_t>(info.st_size);
    file.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return file;
}

// Device and inode alone are not enough: an inode number can be used again after a delete, and a
// rewrite in place keeps it. Size and modification time tell those cases apart. Two records that
// were never filled do not match each other either.
bool SameFile(const ManifestHelper::CrcCopyFile& a, const ManifestHelper::CrcCopyFile& b) {
    return a.seen && b.seen && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNanoseconds == b.modifiedNanoseconds;
}

struct CopyContents {
    ManifestHelper::CrcCopyFile file;
    std::vector<std::uint8_t> bytes;
};

// The copy's bytes and the file they came from; nothing when there is no copy.
std::optional<CopyContents> ReadCopyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file, or a missing directory on the way to it, is the normal state before the
        // first copy is written and is not an error. Other reasons, such as denied access, throw.
        if (errno == ENOENT) return std::nullopt;
        throw Engine::IOException("Cannot open " + path + ": " + std::strerror(errno) + ".");
    }
    // Closes the descriptor on every way out from here, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Asking the descriptor and not the path ties the identity to the file being read, even if a
    // rename puts a new copy at the path meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw Engine::IOException("Cannot read " + path + ": " + std::strerror(errno) + ".");
    // A directory can be opened for reading as well, so the open alone does not prove this is a
    // file.
    if (!S_ISREG(info.st_mode)) throw Engine::IOException(path + " is not a file.");
    // Checked before the buffer is allocated, so the size on disk cannot ask for more than the
    // limit.
    if (static_cast<std::uint64_t>(info.st_size) > ManifestHelper::MaxListBytes)
        throw Engine::IOException(path + " is larger than 16 MiB.");
    CopyContents contents{IdentityOf(info), std::vector<std::uint8_t>(static_cast<std::size_t>(info.st_size))};
    std::size_t at = 0;
    // A read may deliver less than was asked for, so the loop goes on from `at`. An interrupted
    // call is repeated; a result of zero here means the file became shorter after fstat, and that
    // fails. An empty file skips the loop and gives empty bytes.
    while (at < contents.bytes.size()) {
        const ssize_t got = ::read(fd, contents.bytes.data() + at, contents.bytes.size() - at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw Engine::IOException("Cannot read " + path + ".");
        at += static_cast<std::size_t>(got);
    }
    return contents;
}

// Numbers the temporary files of this process, so that two writes running at once never share a
// name.
std::atomic<std::uint64_t> crcCopyWriteCount{0};

}  // namespace

Engine::Task<std::string> ManifestHelper::LoadManifestHash(Client client, std::string baseUrl, std::string fileName) {
    const std::string address = AssetPath::Combine(baseUrl, fileName);
    std::string cause;
    try {
        auto request = FetchManifestFile(client, address, ManifestRoutes::MaxBytes, {});
        auto response = co_await request;
        if (!response.IsSuccess()) throw Engine::Exception(DescribeHttpFailure(response, ManifestRoutes::MaxBytes));
        co_return WithoutBom(std::move(response.body));
    } catch (const std::exception& e) {
        cause = Engine::ExceptionMessage(e);
    }
    // Success has already left through co_return, so this point is reached only after the catch
    // block has filled `cause`.
    throw Engine::Exception(ManifestFailureText(RoutesFailure, address, cause));
}

Engine::Task<std::shared_ptr<PackageManifest>> ManifestHelper::LoadManifestAsync(Client client, std::string baseUrl,
                                                                                 std::string fileName,
                                                                                 Engine::CancellationToken token) {
    // An empty name means there is nothing to load: the result is null, without a request or an
    // exception, so callers must be ready for null.
    if (fileName.empty()) co_return nullptr;
    const std::string address = AssetPath::Combine(baseUrl, fileName);
    std::string cause;
    try {
        auto request = FetchListFile(client, address, PackageFormat::MaxFileBytes, ManifestFailure, token);
        auto response = co_await request;
        auto read = ReadManifestPackage(ContentPackage::LoadFromMemoryAsync(BodyBytes(response), 0, {}, token), token);
        co_return co_await read;
    } catch (const std::exception& e) {
        cause = Engine::ExceptionMessage(e);
    }
    throw Engine::Exception(ManifestFailureText(ManifestFailure, address, cause));
}

Engine::Task<std::shared_ptr<PackageManifest>> ManifestHelper::LoadSecureManifestAsync(Client client, std::string baseUrl,
                                                                                       std::string fileName, Secret password,
                                                                                       Engine::CancellationToken token) {
    if (fileName.empty()) co_return nullptr;
    const std::string address = AssetPath::Combine(baseUrl, fileName);
    std::string cause;
    try {
        // Checked inside the try block so that a null password is reported with this loader's
        // text, and before the download so that no request is made in vain.
        const SecureString& secret = RequirePassword(password);
        auto request = FetchListFile(client, address, PackageFormat::MaxFileBytes, ManifestFailure, token);
        auto response = co_await request;
        std::shared_ptr<Engine::Stream> stream;
        {
            // The inner block ends before the next co_await, so this plain copy is wiped at once
            // and does not sit in the coroutine frame while the package loads.
            PlainPassword plain(secret);
            auto salt = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(fileName.data()), fileName.size());
            stream = std::make_shared<SeekableAesStream>(std::make_shared<Engine::MemoryStream>(BodyBytes(response)),
                                                         plain.text(), salt);
        }
        auto read = ReadManifestPackage(ContentPackage::LoadFromStreamAsync(stream, 0, {}, token), token);
        auto manifest = co_await read;
        // The package is read through this stream, so it may be disposed of only once the manifest
        // has been awaited.
        stream->Dispose();
        co_return manifest;
    } catch (const std::exception& e) {
        cause = Engine::ExceptionMessage(e);
    }
    throw Engine::Exception(ManifestFailureText(ManifestFailure, address, cause));
}

Engine::Task<std::shared_ptr<SizeManifest>> ManifestHelper::LoadSizeManifestAsync(Client client, std::string baseUrl,
                                                                                   std::string fileName) {
    if (fileName.empty()) co_return nullptr;
    const std::string address = AssetPath::Combine(baseUrl, fileName);
    std::string cause;
    try {
        // This loader takes no token, so the request runs under a default one.
        auto request = FetchManifestFile(client, address, MaxListBytes, {});
        auto response = co_await request;
        if (!response.IsSuccess()) throw Engine::Exception(DescribeHttpFailure(response, MaxListBytes));
        auto parse = ParseOnPool<SizeManifest>(WithoutBom(std::move(response.body)), &CreateSizeManifest);
        co_return co_await parse;
    } catch (const std::exception& e) {
        cause = Engine::ExceptionMessage(e);
    }
    throw Engine::Exception(ManifestFailureText(SizeFailure, address, cause));
}

Engine::Task<std::shared_ptr<SizeManifest>> ManifestHelper::LoadSecureSizeManifestAsync(Client client, std::string baseUrl,
                                                                                         std::string fileName, Secret password,
                                                                                         Engine::CancellationToken token) {
    if (fileName.empty()) co_return nullptr;
    const std::string address = AssetPath::Combine(baseUrl, fileName);
    std::string cause;
    try {
        // Only the check is wanted here; the password itself goes on to DecryptAsync as a shared
        // pointer.
        RequirePassword(password);
        auto request = FetchListFile(client, address, MaxListBytes, SizeFailure, token);
        auto response = co_await request;
        auto decrypt = DecryptAsync(BodyBytes(response), password, fileName);
        auto text = co_await decrypt;
        auto parse = ParseOnPool<SizeManifest>(std::move(text), &CreateSizeManifest);
        co_return co_await parse;
    } catch (const std::exception& e) {
        cause = Engine::ExceptionMessage(e);
    }
    throw Engine::Exception(ManifestFailureText(SizeFailure, address, cause));
}

Engine::Task<std::shared_ptr<CrcManifest>> ManifestHelper::LoadCrcManifestAsync(Client client, std::string baseUrl,
                                                                                 std::string fileName, Secret password,
                                                                                 std::string cachePath,
                                                                                 Engine::CancellationToken token) {
    if (fileName.empty()) co_return nullptr;
    const std::string address = AssetPath::Combine(baseUrl, fileName);
    std::string cause;
    try {
        auto request = FetchListFile(client, address, MaxListBytes, CrcFailure, token);
        auto response = co_await request;
        // Without a password or a path the copy is skipped silently and the list still loads. When
        // both are given, a failed write fails the whole load.
        if (password && !cachePath.empty()) {
            // The bytes stored are those downloaded, byte-order mark included; DecryptBytes drops
            // the mark when the copy is read back.
            auto write = RunOnPool(
                [cachePath, password, bytes = BodyBytes(response)](const std::atomic<bool>&) {
                    WriteCrcCopy(cachePath, bytes, *password);
                    return true;
                },
                token);
            co_await write;
        }
        // The body is moved away here, so this must stay the last use of the response.
        auto parse = ParseOnPool<CrcManifest>(WithoutBom(std::move(response.body)), &CreateCrcManifest);
        co_return co_await parse;
    } catch (const std::exception& e) {
        cause = Engine::ExceptionMessage(e);
    }
    throw Engine::Exception(ManifestFailureText(CrcFailure, address, cause));
}

Engine::Task<std::shared_ptr<CrcManifest>> ManifestHelper::LoadSecureCrcManifestAsync(Client client, std::string baseUrl,
                                                                                       std::string fileName, Secret password,
                                                                                       std::string cachePath,
                                                                                       Engine::CancellationToken token) {
    if (fileName.empty()) co_return nullptr;
    const std::string address = AssetPath::Combine(baseUrl, fileName);
    std::string cause;
    try {
        RequirePassword(password);
        auto request = FetchListFile(client, address, MaxListBytes, CrcFailure, token);
        auto response = co_await request;
        auto decrypt = DecryptAsync(BodyBytes(response), password, fileName);
        auto text = co_await decrypt;
        // The downloaded bytes cannot serve as the copy as they are: their salt is `fileName`,
        // while the copy's salt is the last component of `cachePath`. So the deciphered text is
        // stored and WriteCrcCopy enciphers it anew.
        if (!cachePath.empty()) {
            auto write = RunOnPool(
                [cachePath, password, plain = std::vector<std::uint8_t>(text.begin(), text.end())](const std::atomic<bool>&) {
                    WriteCrcCopy(cachePath, plain, *password);
                    return true;
                },
                token);
            co_await write;
        }
        // `text` is moved only now because the copy above is made from it.
        auto parse = ParseOnPool<CrcManifest>(std::move(text), &CreateCrcManifest);
        co_return co_await parse;
    } catch (const std::exception& e) {
        cause = Engine::ExceptionMessage(e);
    }
    throw Engine::Exception(ManifestFailureText(CrcFailure, address, cause));
}

Engine::Task<std::shared_ptr<CrcManifest>> ManifestHelper::LoadCrcManifestCacheAsync(std::string cachePath, Secret password,
                                                                                      Engine::CancellationToken token,
                                                                                      std::shared_ptr<CrcCopyFile> seen) {
    std::string cause;
    try {
        RequirePassword(password);
        auto read = RunOnPool([cachePath](const std::atomic<bool>&) { return ReadCopyFile(cachePath); }, token);
        auto contents = co_await read;
        // No copy is an ordinary result, kept apart from a copy that exists but cannot be read,
        // which throws.
        if (!contents) co_return nullptr;
        // Filled before deciphering and parsing, so that when either fails the caller already has
        // the record DeleteCrcCopy needs. If the read itself fails, the record stays as the caller
        // passed it.
        if (seen) *seen = contents->file;
        // Must be the same salt WriteCrcCopy uses. For "/data/crc.txt" it is "crc.txt", so the
        // copy can move to another directory but cannot be read under another file name.
        auto decrypt = DecryptAsync(std::move(contents->bytes), password, std::string(AssetPath::LastComponent(cachePath)));
        auto text = co_await decrypt;
        auto parse = ParseOnPool<CrcManifest>(std::move(text), &CreateCrcManifest);
        co_return co_await parse;
    } catch (const std::exception& e) {
        cause = Engine::ExceptionMessage(e);
    }
    throw Engine::Exception(std::string(CopyFailure) + cause);
}

bool ManifestHelper::DeleteCrcCopy(const std::string& cachePath, const CrcCopyFile& seen) {
    // Held across both the comparison and the delete; otherwise WriteCrcCopy could rename a new
    // copy into place between them, and the new one would be deleted.
    std::lock_guard lock(CrcCopyMutex());
    struct stat info {};
    // A file that is gone, one that has changed and a record never filled all end here with false.
    if (::stat(cachePath.c_str(), &info) != 0 || !SameFile(IdentityOf(info), seen)) return false;
    return ::unlink(cachePath.c_str()) == 0;
}

Engine::Task<std::string> ManifestHelper::DecryptAsync(std::vector<std::uint8_t> bytes, Secret password, std::string salt) {
    RequirePassword(password);
    // The work holds its own shared pointer to the password, so the secret outlives the caller's
    // reference until deciphering is done.
    auto decrypt = RunOnPool(
        [bytes = std::move(bytes), password, salt = std::move(salt)](const std::atomic<bool>&) mutable {
            return DecryptBytes(std::move(bytes), *password, salt);
        },
        {});
    co_return co_await decrypt;
}

Engine::Task<std::string> ManifestHelper::DecryptAsync(std::shared_ptr<Engine::Stream> stream, Secret password, std::string salt) {
    RequirePassword(password);
    if (!stream) throw Engine::ArgumentNullException("stream");
    auto decrypt = RunOnPool(
        [stream, password, salt = std::move(salt)](const std::atomic<bool>&) {
            std::string text;
            {
                PlainPassword plain(*password);
                SeekableAesStream cipher(stream, plain.text(),
                                         std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size()));
                // The length of the stream is not known beforehand, so the limit is applied while
                // reading; a longer stream throws an IOException.
                auto bytes = ReadWhole(cipher, MaxListBytes);
                text = WithoutBom(std::string(bytes.begin(), bytes.end()));
            }
            return text;
        },
        {});
    co_return co_await decrypt;
}

void ManifestHelper::Cipher(std::vector<std::uint8_t>& bytes, const SecureString& password, std::string_view salt) {
    PlainPassword plain(password);
    // A new discard stream stands at position 0, so each call starts the cipher at the beginning.
    // Running the same password and salt over the result gives the first bytes back, which is why
    // one method serves both directions.
    SeekableAesStream cipher(std::make_shared<CipherDiscardStream>(), plain.text(),
                             std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size()));
    // Write takes its count as an int. Above 2147483647 bytes the cast below would no longer hold
    // the size, so such input is refused before a byte is changed.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Engine::ArgumentOutOfRangeException("bytes", "Too many bytes for one cipher pass.");
    // Writing enciphers the caller's buffer in place; the stream under it only counts.
    cipher.Write(bytes, 0, static_cast<int>(bytes.size()));
}

// `plain` is taken by value because it is enciphered in place; the caller's bytes stay as they
// were.
void ManifestHelper::WriteCrcCopy(const std::string& cachePath, std::vector<std::uint8_t> plain, const SecureString& password) {
    Cipher(plain, password, AssetPath::LastComponent(cachePath));
    const std::filesystem::path target(cachePath);
    std::error_code error;
    // The error is not looked at here: if the directory could not be made, the open below fails
    // and reports it. A bare file name has no parent to create.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    // The temporary file lies beside the target, because a rename replaces a file in one step only
    // within one file system. Process 4321 making its third write to "crc.txt" uses
    // "crc.txt.part-4321-3".
    const std::string temporary =
        cachePath + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++crcCopyWriteCount);
    // O_EXCL refuses a name that already exists, so a file left by another writer is never
    // overwritten; mode 0600 gives access to the owner alone.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw Engine::IOException("Cannot write " + temporary + ": " + std::strerror(errno) + ".");
    bool written = true;
    // A write may take fewer bytes than offered, so the loop continues from `at` and repeats an
    // interrupted call. Any other failure only clears `written`, so that the descriptor is still
    // closed below.
    for (std::size_t at = 0; written && at < plain.size();) {
        const ssize_t put = ::write(fd, plain.data() + at, plain.size() - at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) written = false;
        else at += static_cast<std::size_t>(put);
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    written = written && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even when writing has already failed.
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temporary.c_str());
        throw Engine::IOException("Cannot write " + temporary + ".");
    }
    // Taken only for the rename, so the slow writing above does not hold up a delete or another
    // writer.
    std::lock_guard lock(CrcCopyMutex());
    if (::rename(temporary.c_str(), cachePath.c_str()) != 0) {
        // The reason is saved first because the unlink that follows may change errno.
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw Engine::IOException("Cannot replace " + cachePath + ": " + why + ".");
    }
}

}  // namespace Brivel::Asset
