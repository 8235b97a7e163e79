/*
 * Answers a picture address with a texture by trying memory, then a request already under way,
 * then the stored file or the network. LoadCore makes that choice and OnResult, fed by the
 * scheduler, answers the waiting request. The picture name is the key of textureCache_ and
 * temporaryCache_, the FileName of a request and the key of its download, which is how a result
 * finds its callers. The LoadAsync overloads differ in what ends the reference they take.
 * Subscribers run inside these calls and may re-enter or destroy the loader, so shared lists are
 * emptied or trimmed before anyone is notified.
 */
#include "framework/asset/RawImageLoader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TimeSpan.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/FileTimes.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/asset/HashCreator.h"

namespace Brivel::Asset {
namespace {

namespace fs = std::filesystem;
using TextureStream = Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>>;

// CanClear compares this clock with zeroCountTimeSec, so every stamp must come from here.
float NowSecondsRawImageLoader() { return Engine::Time::realtimeSinceStartup(); }

// A non-null pointer is not enough: the engine object behind it can be destroyed while the cache
// still holds it.
bool IsAliveTextureRawImageLoader(const std::shared_ptr<Engine::Texture2D>& texture) {
    return texture && !texture->IsBeingDestroyed();
}

void DestroyTextureRawImageLoader(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (IsAliveTextureRawImageLoader(texture)) Engine::Object::Destroy(texture.get());
}

// What the callers see: the texture of an entry, each delivery holding one reference that
// `bind` ties to the caller's lifetime.
template <class Bind>
TextureStream TexturesOfRawImageLoader(const Engine::Rx::Observable<std::shared_ptr<RawImageLoader::TextureInfo>>& source,
                                       Bind bind) {
    // The function runs for each delivery to each subscriber, so two subscribers to one stream
    // hold two references. The reference is taken before the texture is handed on; a null entry
    // takes none.
    return source.Select([bind](const std::shared_ptr<RawImageLoader::TextureInfo>& info) -> std::shared_ptr<Engine::Texture2D> {
        if (!info) return nullptr;
        bind(info->Scope());
        return info->Texture;
    });
}

TextureStream NoTextureRawImageLoader() { return Engine::Rx::Return(std::shared_ptr<Engine::Texture2D>()); }

}  // namespace

Engine::Disposable RawImageLoader::TextureInfo::Scope() {
    ++referenceCount;
    // The entry may leave the cache before the reference ends: the disposable keeps it.
    return Engine::Disposable::Create([self = shared_from_this()]() {
        // Only the drop to zero stamps the time: with two scopes, 2 to 1 leaves zeroCountTimeSec
        // alone and 1 to 0 sets it.
        if (--self->referenceCount <= 0) self->zeroCountTimeSec = NowSecondsRawImageLoader();
    });
}

bool RawImageLoader::TextureInfo::CanClear(float bufferSeconds) const {
    // A new entry has count 0 and its creation time, so it gets the same grace period as a
    // released one. Released at 100 with a buffer of 30, it is kept at 130 and can go at 131.
    return referenceCount <= 0 && NowSecondsRawImageLoader() - zeroCountTimeSec > bufferSeconds;
}

RawImageLoader::RawImageLoader(Client client, std::string baseUrl, std::string cachePath, ParallelLoadParam param)
    : temporaryPath_(std::move(cachePath)),
      downloader_(std::make_unique<ParallelRawImageDownloader>(std::move(client), std::move(baseUrl), param)) {
    // The handler captures a plain pointer to this; Dispose ends the subscription before the
    // loader goes.
    disposables_.Add(downloader_->ResultObservable().Subscribe(
        [this](const RequestResult<RawImageResult>& result) { OnResult(result); }));
    // Fills the tag table from disk, without which LoadCore would take every stored picture for a
    // new one.
    ReloadCache();
}

RawImageLoader::~RawImageLoader() {
    // Dispose comes first because it still notifies callers. Then the shared handle is nulled for
    // a LoadStoredForJoiners that has locked it and would otherwise follow a dangling pointer.
    Dispose();
    *self_ = nullptr;
}

std::optional<std::string> RawImageLoader::PictureName(std::string_view url) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= url.size(); ++i) {
        // The extra turn at url.size() closes the last piece. An address with the path a/b.png
        // gives five pieces: the scheme with its colon, an empty one, the host, a and b.png; the
        // hash is taken of "a/b.png". Backslashes split too and are joined again as '/', so both
        // spellings give one name.
        if (i == url.size() || url[i] == '/' || url[i] == '\\') {
            pieces.push_back(url.substr(start, i - start));
            start = i + 1;
        }
    }
    if (pieces.size() < 3) return std::nullopt;
    std::string rest;
    for (std::size_t i = 3; i < pieces.size(); ++i) {
        if (i > 3) rest += '/';
        rest += pieces[i];
    }
    return HashCreator::ComputeMD5Hash(rest);
}

Engine::Rx::Observable<std::shared_ptr<RawImageLoader::TextureInfo>> RawImageLoader::LoadCore(const std::string& url,
                                                                                                bool downloadOnly) {
    using Info = std::shared_ptr<TextureInfo>;
    if (url.empty() || disposed_) return Engine::Rx::Return(Info());
    // Refused addresses answer before any memory, join or disk lookup.
    const std::string address = DownloadAddress::Combine(downloader_->baseUrl(), url);
    if (!DownloadAddress::IsAllowed(address)) return Engine::Rx::Return(Info());
    // Named by the whole address, so relative paths under a base never share a name.
    const auto name = PictureName(address);
    if (!name) return Engine::Rx::Return(Info());

    // An entry whose texture was destroyed elsewhere counts as a miss: it is dropped and the
    // picture is loaded again.
    if (const auto cached = textureCache_.find(*name); cached != textureCache_.end()) {
        if (IsAliveTextureRawImageLoader(cached->second->Texture)) return Engine::Rx::Return(cached->second);
        RemoveCache(*name);
    }
    if (Request* pending = FindOrDefault(*name)) {
        // The flag is only ever raised here, so a later download-only caller cannot cancel an
        // earlier wish for the texture.
        if (!downloadOnly) pending->wantsTexture = true;
        return pending->Subject;
    }

    // The first character of the name is the folder: a name starting with 3f lies in folder 3.
    const std::string filePath = (fs::path(temporaryPath_) / name->substr(0, 1) / *name).string();
    std::shared_ptr<RawImageDownloader> downloader;
    if (const auto tag = temporaryCache_.find(*name); tag != temporaryCache_.end()) {
        const fs::path stored = RawImageDownloader::StoredFile(filePath, tag->second);
        std::error_code error;
        // The table may name a file that has since been deleted. Its entry is then erased and the
        // picture is fetched without a tag.
        if (fs::is_regular_file(stored, error)) {
            // Marks the file as used, since ClearCache judges age by the access time.
            Engine::FileTimes::SetLastAccessTimeUtc(stored, Engine::DateTime::UtcNow());
            downloader = RawImageDownloader::CreateForLocal(*name, url, tag->second, filePath, downloadOnly);
        } else {
            temporaryCache_.erase(tag);
        }
    }
    if (!downloader) downloader = RawImageDownloader::Create(*name, url, "", filePath, downloadOnly);

    Request request;
    request.Url = url;
    request.FileName = *name;
    request.FilePath = filePath;
    request.downloadOnly = downloadOnly;
    request.wantsTexture = !downloadOnly;
    auto subject = request.Subject;
    // Registered before the download is queued, because OnResult finds the callers through
    // requests_.
    requests_.push_back(std::move(request));
    // Pictures with a stored copy jump the queue.
    const bool local = downloader->Local();
    downloader_->AddRequest(std::move(downloader), local);
    return subject;
}

TextureStream RawImageLoader::LoadAsync(const std::string& url, Engine::CancellationToken ct, bool downloadOnly) {
    // Checked before LoadCore, so a cancelled caller starts no download. Later cancelling ends
    // just this caller's reference; the token is not handed to the shared download.
    if (ct.IsCancellationRequested()) return NoTextureRawImageLoader();
    return TexturesOfRawImageLoader(LoadCore(url, downloadOnly), [ct](Engine::Disposable scope) {
        ct.Register([scope] { scope.Dispose(); }).Release();
    });
}

TextureStream RawImageLoader::LoadAsync(const std::string& url,
                                        const std::shared_ptr<Engine::CompositeDisposable>& cacheDisposables,
                                        bool downloadOnly) {
    if (!cacheDisposables || cacheDisposables->IsDisposed()) return NoTextureRawImageLoader();
    // Held weakly, so a waiting stream does not keep the caller's collection alive.
    std::weak_ptr<Engine::CompositeDisposable> owner = cacheDisposables;
    return TexturesOfRawImageLoader(LoadCore(url, downloadOnly), [owner](Engine::Disposable scope) {
        if (auto collection = owner.lock())
            collection->Add(scope);
        else
            scope.Dispose();
    });
}

TextureStream RawImageLoader::LoadAsync(const std::string& url, const Engine::Component* component, bool downloadOnly) {
    // A missing or dead component becomes a null object, which the overload below answers with
    // null.
    return LoadAsync(url, component && component->IsAlive() ? component->gameObject() : nullptr, downloadOnly);
}

TextureStream RawImageLoader::LoadAsync(const std::string& url, const Engine::GameObject* gameObject, bool downloadOnly) {
    if (!gameObject || gameObject->IsBeingDestroyed() || !gameObject->transform()) return NoTextureRawImageLoader();
    // The transform ends with its object; a handle tells whether it already has.
    Engine::ObjectRef<Engine::Transform> transform(gameObject->transform());
    return TexturesOfRawImageLoader(LoadCore(url, downloadOnly), [transform](Engine::Disposable scope) {
        // The object may have ended while the picture was loading; the reference is then given
        // back at once.
        Engine::Transform* alive = transform.Get();
        if (!alive || alive->IsBeingDestroyed()) {
            scope.Dispose();
            return;
        }
        alive->OnDestroyAsObservable().Subscribe([scope](Engine::Rx::Unit) { scope.Dispose(); });
    });
}

void RawImageLoader::CacheTexture(const std::string& name, std::shared_ptr<Engine::Texture2D> texture) {
    if (const auto old = textureCache_.find(name); old != textureCache_.end()) {
        // Caching the same texture again must not destroy it. The new entry starts at count 0:
        // scopes taken from the old entry go on counting there.
        if (old->second->Texture != texture) DestroyTextureRawImageLoader(old->second->Texture);
        textureCache_.erase(old);
    }
    textureCache_[name] = std::make_shared<TextureInfo>(std::move(texture), NowSecondsRawImageLoader());
}

void RawImageLoader::OnResult(const RequestResult<RawImageResult>& result) {
    // The tag table learns every stored copy at once, also of downloads nobody waits for any more.
    if (result.error.empty() && result.result.done) temporaryCache_[result.key] = result.result.etag;

    Request* found = FindOrDefault(result.key);
    // Nobody waits when Clear dropped the request or an earlier notice for the same download has
    // already answered it.
    if (!found) return;
    std::shared_ptr<TextureInfo> delivered;
    // An error leaves `delivered` null, and that is what the callers receive.
    if (result.error.empty()) {
        if (result.result.tex) CacheTexture(result.key, result.result.tex);
        const auto cached = textureCache_.find(result.key);
        if (cached != textureCache_.end() && result.statusCode != 304) delivered = cached->second;
        // The request stays in requests_ while the file loads, so new callers can still join;
        // LoadStoredForJoiners answers it in place of the lines below.
        if (!delivered && found->downloadOnly && found->wantsTexture && result.result.done) {
            // The file is stored now: the callers that want the texture get it from there.
            LoadStoredForJoiners(self_, result.key, RawImageDownloader::StoredFile(found->FilePath, result.result.etag)).Forget();
            return;
        }
    }
    // Taken out before anyone hears of it: a subscriber may load again, clear or destroy this.
    auto subject = found->Subject;
    // `found` points into the vector, so its distance from data() is the index. The erase
    // invalidates it, which is why the subject is copied first.
    requests_.erase(requests_.begin() + (found - requests_.data()));
    subject.OnNext(delivered);
    subject.OnCompleted();
}

// Static and given a weak handle, because the loader may be destroyed while the file is read.
Engine::Task<void> RawImageLoader::LoadStoredForJoiners(std::weak_ptr<RawImageLoader*> loader, std::string name,
                                                        std::string storedFile) {
    auto loading = RawImageDownloader::LoadLocalTexture(storedFile, {});
    auto texture = co_await loading;
    const auto owner = loader.lock();
    RawImageLoader* self = owner ? *owner : nullptr;
    if (!self) co_return;
    // Looked up anew after the wait: requests_ may have changed, and a pointer kept from before
    // could dangle.
    Request* found = self->FindOrDefault(name);
    if (!found) co_return;  // abandoned meanwhile
    std::shared_ptr<TextureInfo> delivered;
    if (texture) {
        self->CacheTexture(name, std::move(texture));
        delivered = self->textureCache_[name];
    } else {
        std::error_code ignored;
        // An unreadable copy goes together with its tag, so the next load downloads the picture
        // afresh; the present callers get null.
        fs::remove(storedFile, ignored);
        self->temporaryCache_.erase(name);
    }
    auto subject = found->Subject;
    self->requests_.erase(self->requests_.begin() + (found - self->requests_.data()));
    subject.OnNext(delivered);
    subject.OnCompleted();
}

// The pointer is valid only until requests_ is next changed.
RawImageLoader::Request* RawImageLoader::FindOrDefault(const std::string& key) {
    const auto found = std::find_if(requests_.begin(), requests_.end(), [&](const Request& request) { return request.FileName == key; });
    return found == requests_.end() ? nullptr : &*found;
}

void RawImageLoader::RemoveCache(const std::string& key) {
    const auto found = textureCache_.find(key);
    if (found == textureCache_.end()) return;
    DestroyTextureRawImageLoader(found->second->Texture);
    textureCache_.erase(found);
}

void RawImageLoader::Compress(float bufferSeconds) {
    std::vector<std::string> names;
    for (const auto& [name, info] : textureCache_)
        if (info->CanClear(bufferSeconds)) names.push_back(name);
    // Removed in a second pass, since erasing inside the loop would invalidate its iterator.
    for (const auto& name : names) RemoveCache(name);
}

void RawImageLoader::Clear() {
    downloader_->Clear();
    // Moved into a local first: a subscriber that loads again adds to the fresh list, and the loop
    // survives the end of the loader.
    auto abandoned = std::exchange(requests_, {});
    for (auto& request : abandoned) {
        request.Subject.OnNext(nullptr);
        request.Subject.OnCompleted();
    }
}

void RawImageLoader::ClearCache(bool force, int cacheDays) {
    const std::weak_ptr<RawImageLoader*> alive = self_;
    Clear();
    if (alive.expired()) return;  // a caller's handler ended the loader
    auto textures = std::exchange(textureCache_, {});
    // References are not consulted here: textures still in use are destroyed too.
    for (const auto& [name, info] : textures) DestroyTextureRawImageLoader(info->Texture);

    const Engine::DateTime limit = Engine::DateTime::UtcNow().Subtract(Engine::TimeSpan::FromDays(cacheDays));
    std::vector<fs::path> doomed;
    std::error_code error;
    // A failed step ends the walk, while an error from is_regular_file skips one entry, as
    // increment overwrites it.
    for (fs::recursive_directory_iterator it(temporaryPath_, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        if (force) {
            doomed.push_back(it->path());
            continue;
        }
        const auto accessed = Engine::FileTimes::GetLastAccessTimeUtc(it->path());
        // With cacheDays 7, a file last used 8 days ago goes. One whose access time cannot be read
        // stays.
        if (accessed && accessed->Ticks() < limit.Ticks()) doomed.push_back(it->path());
    }
    for (const auto& file : doomed) fs::remove(file, error);
    ReloadCache();
}

void RawImageLoader::ReloadCache() {
    temporaryCache_.clear();
    std::error_code error;
    fs::create_directories(temporaryPath_, error);
    if (error) {
        Engine::Debug::LogWarning("RawImageLoader: cannot create " + temporaryPath_ + ": " + error.message());
        return;
    }
    std::vector<fs::path> duplicates;
    for (fs::recursive_directory_iterator it(temporaryPath_, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string fileName = it->path().filename().string();
        const std::size_t dot = fileName.find('.');
        // Names need exactly one dot; others are neither listed nor deleted.
        if (dot == std::string::npos || fileName.find('.', dot + 1) != std::string::npos) continue;
        const auto tag = RawImageDownloader::DecodeTag(std::string_view(fileName).substr(dot + 1));
        if (!tag) continue;
        const std::string name = fileName.substr(0, dot);
        // One tag per picture: the first file met wins and the others are deleted after the walk.
        if (temporaryCache_.contains(name))
            duplicates.push_back(it->path());
        else
            temporaryCache_.emplace(name, *tag);
    }
    for (const auto& file : duplicates) fs::remove(file, error);
}

void RawImageLoader::Dispose() {
    if (disposed_) return;
    // Set before Clear notifies callers, so one that loads again gets null instead of a new
    // request.
    disposed_ = true;
    auto textures = std::exchange(textureCache_, {});
    for (const auto& [name, info] : textures) DestroyTextureRawImageLoader(info->Texture);
    disposables_.Dispose();
    Clear();
}

std::unique_ptr<RawImageProgress> RawImageLoader::GetProgress(std::int32_t max) {
    // Reset first, because the new progress reads the current count as soon as it subscribes.
    downloader_->ResetProgressCount();
    return std::make_unique<RawImageProgress>(max, downloader_->DownloadedCount());
}

void RawImageLoader::UpdateHttpClient(Client client) { downloader_->UpdateHttpClient(std::move(client)); }

void RawImageLoader::UpdateLoadParam(ParallelLoadParam param) { downloader_->UpdateLoadParam(param); }

}  // namespace Brivel::Asset
