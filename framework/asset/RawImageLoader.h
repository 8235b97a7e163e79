#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/ParallelLoadParam.h"
#include "framework/asset/RawImageDownloader.h"
#include "framework/asset/RawImageProgress.h"

namespace Engine {
class Component;
class GameObject;
class Texture2D;
}  // namespace Engine

namespace Brivel::Asset {

// Pictures by web address, through a memory cache of reference-counted textures, a disk cache
// below `cachePath` (<first digit>/<name>.<hex of the entity tag>) and the network. A stored
// picture is shown at once and revalidated with its tag; loads of one picture share a download.
//
// Every LoadAsync stream gives one texture or null, then completes: null for an empty or refused
// address (only https, or http to a loopback host), a failed download, an abandoned request
// (Clear), and a download-only load nobody wanted the texture of. Main-thread object.
class RawImageLoader {
public:
    using Client = IDownloader<RawImageResult>::Client;

    // One texture in memory.
    class TextureInfo : public std::enable_shared_from_this<TextureInfo> {
    public:
        TextureInfo(std::shared_ptr<Engine::Texture2D> texture, float nowSeconds)
            : Texture(std::move(texture)), zeroCountTimeSec(nowSeconds) {}

        // One more reference, until the returned disposable is disposed (once).
        Engine::Disposable Scope();
        // Unreferenced for more than `bufferSeconds` of real time.
        bool CanClear(float bufferSeconds) const;

        std::shared_ptr<Engine::Texture2D> Texture;
        std::int32_t referenceCount = 0;
        float zeroCountTimeSec;
    };

    // One picture being fetched.
    struct Request {
        std::string Url;
        std::string FileName;
        std::string FilePath;
        Engine::Rx::AsyncSubject<std::shared_ptr<TextureInfo>> Subject;
        bool downloadOnly = false;
        // A caller that wants the texture joined a download-only request: the stored copy is
        // loaded after the download.
        bool wantsTexture = false;
    };

    RawImageLoader(Client client, std::string baseUrl, std::string cachePath, ParallelLoadParam param);
    ~RawImageLoader();
    RawImageLoader(const RawImageLoader&) = delete;
    RawImageLoader& operator=(const RawImageLoader&) = delete;

    // The reference is held until `ct` is cancelled.
    Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>> LoadAsync(const std::string& url, Engine::CancellationToken ct,
                                                                        bool downloadOnly = false);
    // The reference goes into the caller's collection (released at once when it is gone).
    Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>> LoadAsync(
        const std::string& url, const std::shared_ptr<Engine::CompositeDisposable>& cacheDisposables,
        bool downloadOnly = false);
    // The reference is held until the scene object is destroyed.
    Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>> LoadAsync(const std::string& url, const Engine::Component* component,
                                                                        bool downloadOnly = false);
    Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>> LoadAsync(const std::string& url, const Engine::GameObject* gameObject,
                                                                        bool downloadOnly = false);

    // Drops textures unreferenced for more than `bufferSeconds`.
    void Compress(float bufferSeconds);
    // Abandons every pending request: its callers get null and completion.
    void Clear();
    // Clear, destroys every texture in memory, deletes stored files (all, or those not used for
    // more than `cacheDays` days) and scans the folder again.
    void ClearCache(bool force, int cacheDays);
    void Dispose();
    // A progress over the scheduler's count, which it resets to 0.
    std::unique_ptr<RawImageProgress> GetProgress(std::int32_t max);
    void UpdateHttpClient(Client client);
    void UpdateLoadParam(ParallelLoadParam param);

    // The picture name of an address: the MD5 name of what follows scheme and host; nothing for
    // an address of fewer than three pieces.
    static std::optional<std::string> PictureName(std::string_view url);

    const std::string& temporaryPath() const { return temporaryPath_; }
    const std::map<std::string, std::shared_ptr<TextureInfo>>& textureCache() const { return textureCache_; }
    const std::map<std::string, std::string>& temporaryCache() const { return temporaryCache_; }
    const std::vector<Request>& requests() const { return requests_; }
    ParallelRawImageDownloader& downloader() { return *downloader_; }

private:
    Engine::Rx::Observable<std::shared_ptr<TextureInfo>> LoadCore(const std::string& url, bool downloadOnly);
    void ReloadCache();
    void RemoveCache(const std::string& key);
    Request* FindOrDefault(const std::string& key);
    void OnResult(const RequestResult<RawImageResult>& result);
    void CacheTexture(const std::string& name, std::shared_ptr<Engine::Texture2D> texture);
    static Engine::Task<void> LoadStoredForJoiners(std::weak_ptr<RawImageLoader*> loader, std::string name,
                                                   std::string storedFile);

    std::string temporaryPath_;
    std::unique_ptr<ParallelRawImageDownloader> downloader_;
    std::vector<Request> requests_;
    std::map<std::string, std::string> temporaryCache_;
    std::map<std::string, std::shared_ptr<TextureInfo>> textureCache_;
    Engine::CompositeDisposable disposables_;
    std::shared_ptr<RawImageLoader*> self_ = std::make_shared<RawImageLoader*>(this);
    bool disposed_ = false;
};

}  // namespace Brivel::Asset
