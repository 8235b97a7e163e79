/*
 * Stores byte arrays as compressed, enciphered files, one per key, with the heavy work done on the
 * worker pool. ReadAsync and WriteAsync check the key and copy all a job needs on the calling
 * thread, so workers never touch State. Reading deciphers and then inflates; writing does the
 * reverse and renames a finished temporary file into place. Writes to one key are chained through
 * lastWrites, where each new write awaits the one before it.
 */
#include "app/asset/cache/LocalCacheLoader.h"

#include <openssl/crypto.h>

#include <atomic>
#include <fstream>
#include <span>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/storage/MemoryStream.h"
#include "framework/asset/PoolWork.h"
#include "framework/core/DataCompressor.h"
#include "framework/core/SecureStringExtension.h"
#include "framework/core/SeekableAesStream.h"

namespace Tamsine {

namespace fs = std::filesystem;

// Held by shared_ptr so that the completion callbacks in WriteAsync can watch it through a
// weak_ptr and notice when the loader is gone.
struct LocalCacheLoader::State {
    fs::path savePath;
    Brivel::SecureString pass;
    // The last write started for each key; the next one waits for it.
    std::unordered_map<std::string, Engine::Task<void>> lastWrites;
};

namespace {

using BytesLocalCache = std::vector<std::uint8_t>;

// Spelled out instead of using isalnum, whose answer depends on the locale.
bool IsKeyCharLocalCache(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

void CheckKeyLocalCache(std::string_view key) {
    if (!LocalCacheLoader::IsValidKey(key))
        throw Engine::ArgumentException("A cache key is \"/\"-joined segments of A-Z a-z 0-9 _ . -.", "key");
}

// A view into key, not a copy: key must outlive its use.
std::span<const std::uint8_t> SaltLocalCache(const std::string& key) {
    return {reinterpret_cast<const std::uint8_t*>(key.data()), key.size()};
}

// OpenSSL keeps state per thread; a worker gives it back when the job ends instead of holding it
// to process exit, where OpenSSL may already have shut down and the state would be lost.
struct OpenSslThreadReleaseLocalCache {
    OpenSslThreadReleaseLocalCache() = default;
    OpenSslThreadReleaseLocalCache(const OpenSslThreadReleaseLocalCache&) = delete;
    OpenSslThreadReleaseLocalCache& operator=(const OpenSslThreadReleaseLocalCache&) = delete;
    // The jobs declare this guard as their first local, so it is destroyed last, after the cipher
    // objects have been released.
    ~OpenSslThreadReleaseLocalCache() { OPENSSL_thread_stop(); }
};

// Enciphering and deciphering are the same XOR with the key stream from position 0.
void CipherLocalCache(BytesLocalCache& bytes, const std::string& password, const std::string& key) {
    // Only a target for the cipher stream to write to. The result callers use is what Write leaves
    // in their own buffer, and this copy is dropped.
    auto memory = std::make_shared<Engine::MemoryStream>(BytesLocalCache(bytes.size()));
    Brivel::SeekableAesStream cipher(memory, password, SaltLocalCache(key));
    // Write takes an int count, so large data goes in pieces of 1 GiB: 2.5 GiB takes two full
    // pieces and one of half a GiB. The same cipher object serves them all, which carries the key
    // stream on from piece to piece.
    constexpr std::size_t Chunk = std::size_t{1} << 30;
    for (std::size_t done = 0; done < bytes.size();) {
        const int count = static_cast<int>(std::min(Chunk, bytes.size() - done));
        cipher.Write(std::span<std::uint8_t>(bytes.data() + done, static_cast<std::size_t>(count)), 0, count);
        done += static_cast<std::size_t>(count);
    }
}

std::optional<BytesLocalCache> ReadFileLocalCache(const fs::path& file, const std::string& password,
                                                  const std::string& key, const std::atomic<bool>& cancelled) {
    const OpenSslThreadReleaseLocalCache release;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        // Something other than a file has the name, such as the folder "a" made for key "a/b" when
        // "a" is read. That is an error, not a missing entry.
        if (fs::exists(file, ec)) throw Engine::IOException("not a file: '" + file.string() + "'");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The file may vanish between the check above and the open; that counts as no entry too.
        if (!fs::exists(file, ec)) return std::nullopt;
        throw Engine::IOException("cannot open '" + file.string() + "'");
    }
    BytesLocalCache bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Engine::IOException("cannot read '" + file.string() + "'");
    // The last look at the flag before the costly part; deciphering and inflating then run to the
    // end.
    if (cancelled.load()) throw Engine::OperationCanceledException();
    CipherLocalCache(bytes, password, key);
    return Brivel::DataCompressor::Decompress(bytes);
}

void WriteFileLocalCache(const fs::path& file, const std::string& password, const std::string& key,
                         const BytesLocalCache& data, const std::atomic<bool>& cancelled) {
    const OpenSslThreadReleaseLocalCache release;
    // Compressed before enciphering, since enciphered bytes hardly compress. ReadFileLocalCache
    // undoes the steps in the opposite order.
    BytesLocalCache sealed = Brivel::DataCompressor::Compress(data);
    CipherLocalCache(sealed, password, key);
    std::error_code ec;
    // A key with slashes needs its folders: "a/b/c" is the file c in a/b. Folders that already
    // exist are no error.
    fs::create_directories(file.parent_path(), ec);
    if (ec) throw Engine::IOException("cannot create '" + file.parent_path().string() + "': " + ec.message());
    // Beside the entry, so the rename stays on one file system; a name no key can have.
    const fs::path temporary = file.parent_path() / ("~" + file.filename().string() + "." +
                                                     Engine::Guid::NewGuid().ToString() + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) out.write(reinterpret_cast<const char*>(sealed.data()), static_cast<std::streamsize>(sealed.size()));
        // Closed explicitly because buffered bytes may reach the disk only now, and a failure here
        // must show in the stream state checked next.
        if (out) out.close();
        if (!out || cancelled.load()) {
            fs::remove(temporary, ec);
            // When the write both failed and was cancelled, cancellation is what the caller hears.
            if (cancelled.load()) throw Engine::OperationCanceledException();
            throw Engine::IOException("cannot write '" + temporary.string() + "'");
        }
    }
    // Up to here the old entry is untouched. The cancel flag is not looked at again, so from this
    // step on the write counts.
    fs::rename(temporary, file, ec);
    if (ec) {
        // A separate code for the cleanup, so that ec still holds the rename's error for the
        // message.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw Engine::IOException("cannot replace '" + file.string() + "': " + ec.message());
    }
}

// Parameters are taken by value because the coroutine goes on after WriteAsync has returned, when
// references to its locals would dangle.
Engine::Task<void> WriteAfterLocalCache(Engine::Task<void> previous, fs::path file, std::string password,
                                        std::string key, BytesLocalCache data, Engine::CancellationToken ct) {
    try {
        co_await previous;
    } catch (...) {
        // The earlier write's caller hears of its failure; this one goes ahead.
    }
    // Checked after the wait, so a write cancelled while queued never reaches the pool, and the
    // next write in the chain still goes ahead.
    ct.ThrowIfCancellationRequested();
    Engine::Task<bool> work = Brivel::Asset::RunOnPool(
        [file = std::move(file), password = std::move(password), key = std::move(key),
         data = std::move(data)](const std::atomic<bool>& cancelled) {
            WriteFileLocalCache(file, password, key, data, cancelled);
            return true;
        },
        ct);
    co_await work;
}

}  // namespace

LocalCacheLoader::LocalCacheLoader(fs::path savePath, Brivel::SecureString pass)
    : state_(std::make_shared<State>()) {
    state_->savePath = std::move(savePath);
    state_->pass = std::move(pass);
    std::error_code ec;
    fs::create_directories(state_->savePath, ec);
    if (ec) throw Engine::IOException("cannot create '" + state_->savePath.string() + "': " + ec.message());
}

LocalCacheLoader::~LocalCacheLoader() = default;

const fs::path& LocalCacheLoader::SavePath() const { return state_->savePath; }

bool LocalCacheLoader::IsValidKey(std::string_view key) {
    if (key.empty()) return false;
    std::size_t start = 0;
    while (true) {
        // Without a further "/" find gives npos, which min turns into the key's size, so the last
        // segment ends there. "a/b" yields "a", then "b" and true; "a/" yields "a", then an empty
        // segment and false.
        const std::size_t end = std::min(key.find('/', start), key.size());
        const std::string_view segment = key.substr(start, end - start);
        // Refusing an empty segment also refuses a leading "/", which would make the path absolute
        // and let it replace savePath in PathOf. Refusing ".." keeps the path from climbing out of
        // the folder.
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment)
            if (!IsKeyCharLocalCache(c)) return false;
        if (end == key.size()) return true;
        start = end + 1;
    }
}

fs::path LocalCacheLoader::PathOf(std::string_view key) const {
    CheckKeyLocalCache(key);
    return state_->savePath / fs::path(std::string(key));
}

bool LocalCacheLoader::Exists(std::string_view key) const {
    const fs::path file = PathOf(key);
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

Engine::Task<std::optional<LocalCacheLoader::Bytes>> LocalCacheLoader::ReadAsync(std::string_view key,
                                                                              Engine::CancellationToken ct) {
    // Not a coroutine, so a bad key throws here at the call and not through the task.
    fs::path file = PathOf(key);
    // Reads do not wait for lastWrites: during a write they get the old entry until the rename,
    // then the new one.
    return Brivel::Asset::RunOnPool(
        [file = std::move(file), password = Brivel::SecureStringExtension::ToPlainText(state_->pass),
         key = std::string(key)](const std::atomic<bool>& cancelled) {
            return ReadFileLocalCache(file, password, key, cancelled);
        },
        ct);
}

Engine::Task<void> LocalCacheLoader::WriteAsync(std::string_view key, Bytes data, Engine::CancellationToken ct) {
    fs::path file = PathOf(key);
    std::string name(key);
    Engine::Task<void> previous;
    // With no write under way for this key, previous stays a default task.
    if (auto found = state_->lastWrites.find(name); found != state_->lastWrites.end()) previous = found->second;
    Engine::Task<void> write = WriteAfterLocalCache(std::move(previous), std::move(file),
                                                    Brivel::SecureStringExtension::ToPlainText(state_->pass), name,
                                                    std::move(data), ct);
    // A write that has already ended, for instance through a cancelled token, needs no place in
    // the chain.
    if (write.IsCompleted()) return write;
    state_->lastWrites[name] = write;
    // Kept only to compare identities; it is never dereferenced.
    const void* self = write.State().get();
    write.OnCompleted([weak = std::weak_ptr<State>(state_), name, self] {
        auto state = weak.lock();
        if (!state) return;
        auto found = state->lastWrites.find(name);
        // Only the newest write removes the record. If B was started after A, A's end finds B here
        // and leaves it, so a third write still waits for B.
        if (found != state->lastWrites.end() && found->second.State().get() == self) state->lastWrites.erase(found);
    });
    return write;
}

void LocalCacheLoader::ClearCache() {
    std::error_code ec;
    // Removes the folder itself as well, so it has to be created again below.
    fs::remove_all(state_->savePath, ec);
    if (ec) throw Engine::IOException("cannot delete '" + state_->savePath.string() + "': " + ec.message());
    fs::create_directories(state_->savePath, ec);
    if (ec) throw Engine::IOException("cannot create '" + state_->savePath.string() + "': " + ec.message());
}

}  // namespace Tamsine
