#pragma once

#include <cstdint>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "framework/asset/AssetDecoder.h"
#include "framework/asset/ContentRequest.h"
#include "framework/asset/PackageFormat.h"

#include "engine/core/Object.h"

namespace Engine {
class Stream;
}  // namespace Engine

namespace Brivel::Asset {

// An open content package: its named entries, decoded on request into engine objects named by
// their entry. Opening and loading run on the worker pool and complete on the main thread through
// MainThread::Post; both can be cancelled. A package opened under a name stays in the registry of
// open packages until it is unloaded; one opened without a name belongs to its holders alone.
// Main-thread object.
class ContentPackage final : public std::enable_shared_from_this<ContentPackage>, private AssetObjectCache {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // A checked file with its layout; shared, read-only, with the worker threads that decode it.
    struct Contents {
        std::vector<std::uint8_t> bytes;
        PackageIndex index;
    };

    ContentPackage(Passkey, std::string name, std::shared_ptr<const Contents> contents);
    ~ContentPackage() override;
    ContentPackage(const ContentPackage&) = delete;
    ContentPackage& operator=(const ContentPackage&) = delete;

    // Opens a package file, checking it whole and, when `crc` is not 0, that its CRC is `crc`. A
    // name must be a valid package name not already open (or empty). The task faults with
    // InvalidDataException for a refused package, IOException for a file that cannot be read,
    // ArgumentException for a bad name and InvalidOperationException for a name already open.
    static ContentRequest<ContentPackage> LoadFromFileAsync(std::filesystem::path path, std::uint32_t crc = 0,
                                                            std::string name = {}, Engine::CancellationToken token = {});
    static ContentRequest<ContentPackage> LoadFromMemoryAsync(std::vector<std::uint8_t> bytes, std::uint32_t crc = 0,
                                                              std::string name = {}, Engine::CancellationToken token = {});
    // Reads the seekable stream from its start on a worker thread; nothing else may use the stream
    // until the request is done.
    static ContentRequest<ContentPackage> LoadFromStreamAsync(std::shared_ptr<Engine::Stream> stream, std::uint32_t crc = 0,
                                                              std::string name = {}, Engine::CancellationToken token = {});

    // The registry of open packages.
    static std::vector<std::shared_ptr<ContentPackage>> GetAllLoadedAssetBundles();
    static std::shared_ptr<ContentPackage> Find(std::string_view name);
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    const std::string& name() const { return name_; }
    bool isStreamedSceneAssetBundle() const { return contents_->index.scene; }
    std::uint32_t crc() const { return contents_->index.crc; }
    bool isLoaded() const { return loaded_; }
    // Entry names in file order; empty once unloaded.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view name) const;
    const PackageIndex& index() const { return contents_->index; }
    const std::shared_ptr<const Contents>& contents() const { return contents_; }

    // Loads an entry as `type`: nothing for a missing entry, a type the entry's kind does not give,
    // bytes that do not decode, or a package unloaded meanwhile. A second load of an entry gives the
    // same object while it lives.
    ContentRequest<Engine::Object> LoadAssetAsync(std::string name, std::type_index type, Engine::CancellationToken token = {});
    template <class T>
    ContentRequest<T> LoadAssetAsync(std::string name, Engine::CancellationToken token = {});

    // Closes the package (and takes it out of the registry). With `unloadAllLoadedObjects` the
    // objects it made are destroyed; otherwise they stay with whoever holds them. Loads still
    // running end with nothing.
    void Unload(bool unloadAllLoadedObjects);

private:
    using Reader = std::function<std::vector<std::uint8_t>(const std::atomic<bool>& cancelled)>;
    static ContentRequest<ContentPackage> Open(std::string name, std::uint32_t crc, Engine::CancellationToken token,
                                               Reader read);
    static Engine::Task<std::shared_ptr<ContentPackage>> Register(std::string name,
                                                                  Engine::Task<std::shared_ptr<const Contents>> opening);
    Engine::Task<std::shared_ptr<Engine::Object>> Load(std::string name, AssetType type, Engine::CancellationToken token);

    const PackageEntry* FindEntry(std::string_view name) const;
    std::shared_ptr<Engine::Object> FindObject(const std::string& entry, AssetType type) const override;
    void AddObject(const std::string& entry, AssetType type, std::shared_ptr<Engine::Object> object) override;

    std::string name_;
    std::shared_ptr<const Contents> contents_;
    bool loaded_ = true;
    std::map<std::pair<std::string, AssetType>, std::shared_ptr<Engine::Object>> objects_;
};

namespace Detail {
template <class T>
Engine::Task<std::shared_ptr<T>> CastLoadedObject(Engine::Task<std::shared_ptr<Engine::Object>> load) {
    auto object = co_await load;
    co_return std::dynamic_pointer_cast<T>(object);
}
}  // namespace Detail

template <class T>
ContentRequest<T> ContentPackage::LoadAssetAsync(std::string name, Engine::CancellationToken token) {
    return ContentRequest<T>(Detail::CastLoadedObject<T>(LoadAssetAsync(std::move(name), typeid(T), token).task()));
}

}  // namespace Brivel::Asset
