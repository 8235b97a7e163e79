/*
 * Opens content packages and turns their entries into engine objects. The LoadFrom methods differ
 * in the reader they hand to Open, which reads and checks the bytes on the pool; Register then
 * builds the package on the main thread and lists it by name. LoadAssetAsync answers from the
 * object cache or starts Load, which decodes on the pool and creates the object back on the main
 * thread. Workers touch just the immutable Contents, while the registry, loaded_ and objects_
 * belong to the main thread and carry no lock. State tested before an await is tested again after
 * it.
 */
#include "framework/asset/ContentPackage.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/storage/Stream.h"
#include "framework/asset/PoolWork.h"
#include "framework/core/InvalidDataException.h"

namespace Brivel::Asset {

namespace {

// 1 MiB, the most that is read between two looks at the cancel flag.
constexpr std::size_t PackageReadChunk = std::size_t{1} << 20;

// The open packages by name. Engine shutdown closes them all with their objects.
struct PackageRegistry {
    // The strong references keep a named package open even when nobody else holds it. std::less<>
    // lets Find search by string_view without building a string.
    std::map<std::string, std::shared_ptr<ContentPackage>, std::less<>> open;
    Engine::PlayerLoopRegistration shutdown;

    PackageRegistry() : shutdown(Engine::Application::OnShutdown([] { ContentPackage::UnloadAllAssetBundles(true); }, 50)) {}
};

// Built on first use, which is also when the shutdown handler is registered.
PackageRegistry& Registry() {
    static PackageRegistry registry;
    return registry;
}

std::vector<std::uint8_t> ReadPackageFile(const std::filesystem::path& path, const std::atomic<bool>& cancelled) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw Engine::IOException("The package file " + path.string() + " does not exist.");
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw Engine::IOException("Cannot read the package file " + path.string() + ": " + error.message() + ".");
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > PackageFormat::MaxFileBytes)
        throw InvalidDataException("Not a valid content package: the file is larger than 256 MiB.");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Engine::IOException("Cannot open the package file " + path.string() + ".");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file of 2.5 MiB is read as 1, 1 and 0.5 MiB. The size was fixed above, so a file that has
    // shrunk since then fails the read instead of leaving zeros at the end. An empty file skips
    // the loop and gives an empty buffer.
    for (std::size_t at = 0; at < bytes.size();) {
        if (cancelled.load()) throw Engine::OperationCanceledException();
        const std::size_t chunk = std::min(PackageReadChunk, bytes.size() - at);
        if (!in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(chunk)))
            throw Engine::IOException("Cannot read the package file " + path.string() + ".");
        at += chunk;
    }
    return bytes;
}

std::vector<std::uint8_t> ReadPackageStream(Engine::Stream& stream, const std::atomic<bool>& cancelled) {
    const std::int64_t length = stream.Length();
    if (length < 0 || static_cast<std::uint64_t>(length) > PackageFormat::MaxFileBytes)
        throw InvalidDataException("Not a valid content package: the stream is larger than 256 MiB.");
    // The caller may have left the stream at any position.
    stream.Seek(0, Engine::SeekOrigin::Begin);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (cancelled.load()) throw Engine::OperationCanceledException();
        // The chunk limit keeps the value well inside int, which Read takes.
        const int want = static_cast<int>(std::min(PackageReadChunk, bytes.size() - at));
        const int got = stream.Read(std::span<std::uint8_t>(bytes.data() + at, static_cast<std::size_t>(want)), 0, want);
        // A stream may return less than asked, so the loop goes on from where it got to and stops
        // at 0 or below. With a length of 100 and reads of 60 and then 0, the resize below cuts
        // the buffer to 60 bytes, and the package check judges what is left.
        if (got <= 0) break;
        at += static_cast<std::size_t>(got);
    }
    bytes.resize(at);
    return bytes;
}

// An empty name passes here and in CheckNotOpen: it means a package that is not registered, and
// several of those can be open at once.
void CheckPackageName(const std::string& name) {
    if (!name.empty() && !PackageFormat::IsValidPackageName(name))
        throw Engine::ArgumentException("\"" + name + "\" is not a valid package name.", "name");
}

void CheckNotOpen(const std::string& name) {
    if (!name.empty() && Registry().open.contains(name))
        throw Engine::InvalidOperationException("A package named \"" + name + "\" is already open.");
}

}  // namespace

// Passkey is private to the class, so outside code cannot construct a package directly. Register
// uses make_shared, which shared_from_this in Load and Unload depends on.
ContentPackage::ContentPackage(Passkey, std::string name, std::shared_ptr<const Contents> contents)
    : name_(std::move(name)), contents_(std::move(contents)) {}

ContentPackage::~ContentPackage() = default;

ContentRequest<ContentPackage> ContentPackage::LoadFromFileAsync(std::filesystem::path path, std::uint32_t crc,
                                                                 std::string name, Engine::CancellationToken token) {
    // The path is moved into the reader because the reader runs later, on a worker thread.
    return Open(std::move(name), crc, token,
                [path = std::move(path)](const std::atomic<bool>& cancelled) { return ReadPackageFile(path, cancelled); });
}

ContentRequest<ContentPackage> ContentPackage::LoadFromMemoryAsync(std::vector<std::uint8_t> bytes, std::uint32_t crc,
                                                                   std::string name, Engine::CancellationToken token) {
    // std::function copies its callable, so the bytes sit behind a shared_ptr that all copies
    // share. It also lets the const lambda move them out, which means the reader can deliver them
    // once.
    auto held = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    return Open(std::move(name), crc, token, [held](const std::atomic<bool>&) { return std::move(*held); });
}

ContentRequest<ContentPackage> ContentPackage::LoadFromStreamAsync(std::shared_ptr<Engine::Stream> stream, std::uint32_t crc,
                                                                   std::string name, Engine::CancellationToken token) {
    // A bad stream gives a faulted request instead of a throw, so callers find every failure of
    // opening in the same place.
    if (!stream || !stream->CanRead() || !stream->CanSeek())
        return ContentRequest<ContentPackage>(Engine::Tasks::FromException<std::shared_ptr<ContentPackage>>(
            std::make_exception_ptr(Engine::ArgumentException("A package is read from a readable, seekable stream.", "stream"))));
    return Open(std::move(name), crc, token,
                [stream](const std::atomic<bool>& cancelled) { return ReadPackageStream(*stream, cancelled); });
}

ContentRequest<ContentPackage> ContentPackage::Open(std::string name, std::uint32_t crc, Engine::CancellationToken token,
                                                    Reader read) {
    ENGINE_ASSERT_MAIN_THREAD("ContentPackage::Open");
    // The name is checked before any work is queued, and the exception is carried by the returned
    // task.
    try {
        CheckPackageName(name);
        CheckNotOpen(name);
    } catch (...) {
        return ContentRequest<ContentPackage>(Engine::Tasks::FromException<std::shared_ptr<ContentPackage>>(std::current_exception()));
    }
    auto opening = RunOnPool(
        [read = std::move(read), crc](const std::atomic<bool>& cancelled) -> std::shared_ptr<const Contents> {
            auto contents = std::make_shared<Contents>();
            contents->bytes = read(cancelled);
            // Read takes no cancel flag, so this is the last chance to stop before the whole
            // package is checked.
            if (cancelled.load()) throw Engine::OperationCanceledException();
            contents->index = PackageFormat::Read(contents->bytes, crc);
            return contents;
        },
        token);
    return ContentRequest<ContentPackage>(Register(std::move(name), std::move(opening)));
}

Engine::Task<std::shared_ptr<ContentPackage>> ContentPackage::Register(std::string name,
                                                                       Engine::Task<std::shared_ptr<const Contents>> opening) {
    auto contents = co_await opening;
    // The name may have been taken while the pool was working. If two requests for "ui" both pass
    // the check in Open, the first to finish registers and the second faults here. No await stands
    // between this check and the insertion, so nothing on the main thread can slip in.
    CheckNotOpen(name);
    auto package = std::make_shared<ContentPackage>(Passkey(), name, std::move(contents));
    // The package got its own copy of the name on the line before, so it can be moved from here.
    if (!name.empty()) Registry().open.emplace(std::move(name), package);
    co_return package;
}

// Returns a snapshot in name order, whose references stay valid when packages are unloaded
// meanwhile.
std::vector<std::shared_ptr<ContentPackage>> ContentPackage::GetAllLoadedAssetBundles() {
    std::vector<std::shared_ptr<ContentPackage>> packages;
    for (const auto& [name, package] : Registry().open) packages.push_back(package);
    return packages;
}

std::shared_ptr<ContentPackage> ContentPackage::Find(std::string_view name) {
    auto& open = Registry().open;
    auto it = open.find(name);
    return it == open.end() ? nullptr : it->second;
}

void ContentPackage::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Unloading takes each out of the registry: walk a copy.
    for (const auto& package : GetAllLoadedAssetBundles()) package->Unload(unloadAllObjects);
}

std::vector<std::string> ContentPackage::GetAllAssetNames() const {
    std::vector<std::string> names;
    // contents_ outlives Unload, so the flag is what hides the names.
    if (!loaded_) return names;
    for (const auto& entry : contents_->index.entries) names.push_back(entry.name);
    return names;
}

bool ContentPackage::Contains(std::string_view name) const { return loaded_ && FindEntry(name) != nullptr; }

// Does not look at loaded_; callers do that. If a name occurs twice the first entry in file order
// wins, as in the lookup inside Load. The pointer is valid as long as contents_ is held.
const PackageEntry* ContentPackage::FindEntry(std::string_view name) const {
    const auto& entries = contents_->index.entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const PackageEntry& e) { return e.name == name; });
    return it == entries.end() ? nullptr : &*it;
}

ContentRequest<Engine::Object> ContentPackage::LoadAssetAsync(std::string name, std::type_index type,
                                                              Engine::CancellationToken token) {
    ENGINE_ASSERT_MAIN_THREAD("ContentPackage::LoadAssetAsync");
    using Result = std::shared_ptr<Engine::Object>;
    // Each miss from here on is a completed request with a null result, not a fault.
    if (!loaded_) return ContentRequest<Engine::Object>(Engine::Tasks::FromResult(Result()));
    const PackageEntry* entry = FindEntry(name);
    if (!entry) return ContentRequest<Engine::Object>(Engine::Tasks::FromResult(Result()));
    const auto resolved = AssetDecoder::Resolve(entry->kind, type);
    if (!resolved) return ContentRequest<Engine::Object>(Engine::Tasks::FromResult(Result()));
    // Stands before the cache lookup, so a cancelled token gives a cancelled request even when the
    // object is at hand.
    if (token.IsCancellationRequested()) return ContentRequest<Engine::Object>(Engine::Tasks::FromCanceled<Result>());
    if (auto cached = FindObject(name, *resolved)) return ContentRequest<Engine::Object>(Engine::Tasks::FromResult(std::move(cached)));
    return ContentRequest<Engine::Object>(Load(std::move(name), *resolved, token));
}

Engine::Task<std::shared_ptr<Engine::Object>> ContentPackage::Load(std::string name, AssetType type,
                                                                   Engine::CancellationToken token) {
    // Keeps the package alive until the coroutine ends, even if every other holder lets go during
    // the decode.
    auto self = shared_from_this();
    auto decode = RunOnPool(
        [contents = contents_, name, type](const std::atomic<bool>&) -> std::shared_ptr<DecodedAsset> {
            // A view, not a copy: offset 64 and length 10 cover bytes 64 to 73. No bounds are
            // tested here, so the index must hold only ranges that lie inside bytes.
            auto bytesOf = [&contents](const PackageEntry& entry) {
                return std::span<const std::uint8_t>(contents->bytes.data() + entry.offset, static_cast<std::size_t>(entry.length));
            };
            const auto& entries = contents->index.entries;
            // Also handed to the decoder, which can use it to reach other entries of the same
            // package. A miss returns false and leaves both outputs as they were.
            auto lookup = [&](const std::string& wanted, PackageEntryKind& kind, std::span<const std::uint8_t>& bytes) {
                for (const auto& entry : entries) {
                    if (entry.name != wanted) continue;
                    kind = entry.kind;
                    bytes = bytesOf(entry);
                    return true;
                }
                return false;
            };
            PackageEntryKind kind{};
            std::span<const std::uint8_t> bytes;
            if (!lookup(name, kind, bytes)) return nullptr;
            return std::shared_ptr<DecodedAsset>(AssetDecoder::Decode(name, kind, type, bytes, lookup));
        },
        token);
    auto decoded = co_await decode;
    // Unload may have run during the await; an object made now would escape its clean-up.
    if (!decoded || !self->loaded_) co_return nullptr;
    // Two loads of one entry can both miss the cache and decode. The first to return creates the
    // object, and the second finds it here and drops its own decoded data, so both callers get the
    // same one.
    if (auto cached = self->FindObject(name, type)) co_return cached;
    auto object = decoded->Create(*self);
    // A null object is not cached, so a later load tries again.
    if (object) self->AddObject(name, type, object);
    co_return object;
}

std::shared_ptr<Engine::Object> ContentPackage::FindObject(const std::string& entry, AssetType type) const {
    auto it = objects_.find({entry, type});
    // An object destroyed elsewhere still has its slot in the map; it counts as missing, and the
    // next load replaces it.
    if (it == objects_.end() || !it->second->IsAlive()) return nullptr;
    return it->second;
}

void ContentPackage::AddObject(const std::string& entry, AssetType type, std::shared_ptr<Engine::Object> object) {
    // Assignment overwrites the slot of a dead object, where emplace would keep the old one. The
    // type is part of the key, so one entry loaded as two types gives two objects.
    objects_[{entry, type}] = std::move(object);
}

void ContentPackage::Unload(bool unloadAllLoadedObjects) {
    ENGINE_ASSERT_MAIN_THREAD("ContentPackage::Unload");
    if (!loaded_) return;
    // Cleared first, so a repeated or nested call returns at once and pending loads end with null.
    loaded_ = false;
    // Must come before the erase below, which may drop the last other reference while this method
    // is still running.
    auto keep = shared_from_this();
    if (!name_.empty()) {
        auto& open = Registry().open;
        // The pointer comparison makes sure that a package removes only itself, not another one
        // listed under the same name.
        if (auto it = open.find(name_); it != open.end() && it->second.get() == this) open.erase(it);
    }
    // Taken into a local map so that objects_ is already empty when the first object is destroyed.
    // Without destruction, the local map just releases its references on return.
    auto objects = std::move(objects_);
    objects_.clear();
    if (!unloadAllLoadedObjects) return;
    for (auto& [key, object] : objects) Engine::Object::DestroyImmediate(object.get());
}

}  // namespace Brivel::Asset
