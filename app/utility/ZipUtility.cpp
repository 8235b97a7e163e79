#include "app/utility/ZipUtility.h"

#include "app/utility/ZipArchiveWriter.h"

#include <openssl/crypto.h>
#include <zip.h>

#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/core/InvalidDataException.h"

namespace Tamsine {
namespace {

using Bytes = ZipUtility::Bytes;
using Brivel::InvalidDataException;

constexpr std::size_t readChunkBytes = 64 * 1024;

// libzip's error as text; the archive's own bytes never go into a message.
std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

[[noreturn]] void ThrowZipError(std::string_view what, zip_error_t* error) {
    const int code = zip_error_code_zip(error);
    if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD)
        throw InvalidDataException("The password does not open the archive.");
    if (code == ZIP_ER_CRC)
        throw InvalidDataException("The archive's content does not match its checksum: it is damaged or the password is wrong.");
    if (code == ZIP_ER_MEMORY) throw std::bad_alloc();
    throw InvalidDataException(std::string(what) + ": " + ErrorText(error) + ".");
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A name that stays inside the folder it would be extracted to: relative, no drive, no "..".
bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || IsSeparator(name.front())) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool IsFolderName(std::string_view name) { return !name.empty() && IsSeparator(name.back()); }

// What packing accepts: a name unpacking accepts too, that is one file name and no folder path.
bool IsBareFileName(std::string_view name) {
    if (!IsSafeEntryName(name) || name == ".") return false;
    for (char c : name)
        if (IsSeparator(c) || c == '\0') return false;
    return true;
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

struct SourceReleaser {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceReleaser>;

class ZipError {
public:
    ZipError() { zip_error_init(&error_); }
    ~ZipError() { zip_error_fini(&error_); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;
    zip_error_t* get() { return &error_; }

private:
    zip_error_t error_;
};

// The random bytes of the encryption header come from OpenSSL, which keeps state per thread. The worker gives it back when the job ends instead of holding it to process exit, where
// OpenSSL may already have shut down and the state would be lost.
struct OpenSslThreadRelease {
    OpenSslThreadRelease() = default;
    OpenSslThreadRelease(const OpenSslThreadRelease&) = delete;
    OpenSslThreadRelease& operator=(const OpenSslThreadRelease&) = delete;
    ~OpenSslThreadRelease() { OPENSSL_thread_stop(); }
};

Bytes PackEntry(const std::string& fileName, const Bytes& bytes, const std::string& password) {
    const OpenSslThreadRelease release;
    // Written by hand rather than by libzip, whose cipher makes a library call per byte: packing a
    // voice clip took half as long again as deflating it.
    return Detail::WriteSingleEntryArchive(fileName, bytes, password);
}

// Reads one entry whole, counting its bytes against what is left of the cap.
Bytes ReadEntry(zip_t* archive, zip_uint64_t index, const std::string& password, std::size_t& budget,
                const std::atomic<bool>& cancelled) {
    Entry file(zip_fopen_index_encrypted(archive, index, 0, password.empty() ? nullptr : password.c_str()));
    if (!file) ThrowZipError("Cannot open an entry of the archive", zip_get_error(archive));
    Bytes out;
    for (;;) {
        if (cancelled.load()) throw Engine::OperationCanceledException();
        const std::size_t before = out.size();
        // One byte past the budget is enough to tell that the entry goes over it.
        const std::size_t room = budget - before >= readChunkBytes ? readChunkBytes : budget - before + 1;
        out.resize(before + room);
        const zip_int64_t got = zip_fread(file.get(), out.data() + before, room);
        if (got < 0) ThrowZipError("Cannot read an entry of the archive", zip_file_get_error(file.get()));
        out.resize(before + static_cast<std::size_t>(got));
        if (out.size() > budget)
            throw InvalidDataException("The archive inflates to more than " +
                                       std::to_string(ZipUtility::MaxInflatedBytes >> 20) + " MiB.");
        if (got == 0) break;
    }
    budget -= out.size();
    return out;
}

Bytes ReadFirstFile(const Bytes& zipBytes, const std::string& password, const std::atomic<bool>& cancelled) {
    // libzip reads no bytes at all as an archive without entries; for a download that is a failure.
    if (zipBytes.empty()) throw InvalidDataException("The archive is damaged: it holds no bytes.");
    ZipError error;
    Source source(zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, error.get()));
    if (!source) ThrowZipError("Cannot read the archive", error.get());
    Archive archive(zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, error.get()));
    if (!archive) ThrowZipError("The archive is damaged", error.get());
    source.release();  // the archive owns it now

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) ThrowZipError("The archive is damaged", zip_get_error(archive.get()));
    if (static_cast<std::size_t>(count) > ZipUtility::MaxEntries)
        throw InvalidDataException("The archive holds more than " + std::to_string(ZipUtility::MaxEntries) +
                                   " entries.");

    // Names and declared sizes first, so a refused archive is refused before anything is inflated.
    std::vector<zip_uint64_t> files;
    zip_uint64_t declared = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), i, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_NAME))
            ThrowZipError("The archive is damaged", zip_get_error(archive.get()));
        const std::string_view name = stat.name;
        if (!IsSafeEntryName(name)) throw InvalidDataException("An entry name of the archive leads out of its folder.");
        if (IsFolderName(name)) continue;
        if (stat.valid & ZIP_STAT_SIZE) declared += stat.size;
        if (declared > ZipUtility::MaxInflatedBytes)
            throw InvalidDataException("The archive inflates to more than " +
                                       std::to_string(ZipUtility::MaxInflatedBytes >> 20) + " MiB.");
        files.push_back(i);
    }

    std::size_t budget = ZipUtility::MaxInflatedBytes;
    Bytes first;
    for (std::size_t n = 0; n < files.size(); ++n) {
        Bytes content = ReadEntry(archive.get(), files[n], password, budget, cancelled);
        if (n == 0) first = std::move(content);
    }
    return first;
}

}  // namespace

Engine::Task<Bytes> ZipUtility::FileToZipBytes(std::string fileName, Bytes bytes, std::string password) {
    if (!IsBareFileName(fileName)) throw Engine::ArgumentException("The entry name must be a bare file name.", "fileName");
    if (bytes.size() > MaxInflatedBytes)
        throw Engine::ArgumentException("The content is larger than an archive may hold (" +
                                            std::to_string(MaxInflatedBytes >> 20) + " MiB).",
                                        "bytes");
    auto work = Engine::ThreadPool::Run(
        [fileName = std::move(fileName), bytes = std::move(bytes), password = std::move(password)] {
            return PackEntry(fileName, bytes, password);
        });
    co_return co_await work;
}

Engine::Task<Bytes> ZipUtility::ZipBytesFirstOrDefault(Bytes zipBytes, std::string password,
                                                        Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto registration = ct.Register([cancelled] { cancelled->store(true); });
    auto work = Engine::ThreadPool::Run(
        [zipBytes = std::move(zipBytes), password = std::move(password), cancelled] {
            return ReadFirstFile(zipBytes, password, *cancelled);
        });
    std::exception_ptr failure;
    Bytes content;
    try {
        content = co_await work;
    } catch (...) {
        failure = std::current_exception();
    }
    ct.ThrowIfCancellationRequested();
    if (failure) std::rethrow_exception(failure);
    co_return content;
}

}  // namespace Tamsine
