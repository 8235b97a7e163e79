#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/asset/GifDownloader.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/asset/ParallelLoadParam.h"

namespace Tamsine {

class GifData;

// The app's source of decoded GIFs. GIFs load by address through a scheduler of the loader's own:
// from their disk copies (below temporaryPath, deflated, with their entity tags) ahead of new
// downloads, and requests for one GIF while it loads share one job. Decoded GIFs stay in a memory
// cache that widgets hold use scopes on; trimming it destroys the frames of GIFs nobody shows.
// Only https, or http to a loopback host, is fetched. Main-thread object.
//
// Another GIF source (a folder, in tests and tools) derives from it and overrides LoadAsync and
// Compress; posted loads reach its LoadAsync after the host check.
class GifLoader {
public:
    using Client = std::shared_ptr<Engine::Net::HttpClient>;
    using Data = std::shared_ptr<GifData>;

    struct Request {
        std::string Url;
        std::string FileName;
        std::string FilePath;
        Engine::Rx::AsyncSubject<Data> Subject;
        bool downloadOnly = false;
        // A normal load joined this download-only request: the stored copy is decoded afterwards.
        bool wantsData = false;
        std::string etag;
        // Loaded under the posted-GIF limits.
        bool posted = false;
        // Unposted loads that joined this posted one: the limits may refuse what they would show,
        // so they are answered here, and load afresh when the limits refused it.
        bool hasFollowers = false;
        bool followersWantData = false;
        Engine::Rx::AsyncSubject<Data> followers;
    };

    GifLoader(Client client, std::string baseUrl, std::filesystem::path temporaryPath, int cacheCount,
              Brivel::Asset::ParallelLoadParam param);
    virtual ~GifLoader();
    GifLoader(const GifLoader&) = delete;
    GifLoader& operator=(const GifLoader&) = delete;

    // One GifData for the GIF address (its "is_verified" parameter ignored), then completion; null
    // for an empty or refused address or a GIF that could not be had; nothing for a 304 answer.
    // Never an error.
    virtual Engine::Rx::Observable<Data> LoadAsync(std::string url) { return LoadAsync(std::move(url), false); }
    // A GIF of another user's post: only from a host GifHosts allows (anything else gives null and
    // is never fetched), and only within PostedGifLimits: a body past PostedGifMaxBytes stops
    // being read, and the decoder refuses a screen or image over PostedGifMaxSide a side or more
    // than PostedGifMaxFrames images before decoding the rest. A refused GIF gives null and is
    // neither stored nor kept in memory; a GIF an unposted load holds in memory is given only when
    // it lies within the limits as read. Sources that serve GIFs otherwise are held to the limits
    // by what they decoded.
    Engine::Rx::Observable<Data> LoadPostedAsync(std::string url);
    static constexpr int PostedGifMaxSide = 512;
    static constexpr int PostedGifMaxFrames = 200;
    static constexpr std::size_t PostedGifMaxBytes = std::size_t{2} << 20;
    static Engine::GifDecoder::Limits PostedGifLimits();
    // With downloadOnly the GIF is stored on disk but not decoded, and a successful load gives null.
    Engine::Rx::Observable<Data> LoadAsync(std::string url, bool downloadOnly);
    // Trims the memory cache: past its size, unused entries go, oldest first; a size below 1
    // empties it, destroying every frame.
    virtual void Compress();
    // Destroys the entry's frames and forgets it.
    void RemoveCache(const std::string& fileName);
    // Removes every entry nobody shows.
    void ClearUnusedAll();
    // Stops every job; callers still waiting get null and completion. The caches stay.
    void Clear();
    // Clear, then empties memory and deletes disk copies: all (force) or those not accessed for
    // more than `days` days; then rebuilds the disk index.
    void ClearCache(bool force, int days);
    // Rebuilds the disk index; of two copies of one GIF the first found stays, the other goes.
    void ReloadCache();
    void UpdateHttpClient(Client client);
    // Hears the whole address of every GIF sent for over HTTP, as its job is queued (not those read
    // from disk copies or refused); one call per job, however often the scheduler retries it.
    void SetFetchObserver(std::function<void(const std::string&)> observer) { fetchObserver_ = std::move(observer); }
    void UpdateLoadParam(Brivel::Asset::ParallelLoadParam param);
    // Frees every frame, clears and stops taking results.
    void Dispose();

    // The address without its "is_verified" query parameter; the others are written again as
    // name=value pairs with URL-encoded values.
    static std::string RemoveParameter(std::string_view url);
    // MD5 of the address split at every "/" and "\" less its first two pieces (scheme and the
    // empty one), joined with "/": the host takes part, so another host cannot take a GIF's name.
    static std::string FileName(std::string_view normalizedUrl);
    // "<first character>/<file name>".
    static std::string FilePath(std::string_view fileName);

    const std::filesystem::path& temporaryPath() const { return temporaryPath_; }
    int cacheCount() const { return cacheCount_; }
    const std::vector<Request>& requests() const { return requests_; }
    const std::unordered_map<std::string, std::string>& temporaryCache() const { return temporaryCache_; }
    // The memory cache in insertion order.
    const std::vector<std::pair<std::string, Data>>& dataCache() const { return dataCache_; }
    ParallelGifDownloader* downloader() { return downloader_.get(); }

protected:
    // For sources that serve GIFs otherwise: no scheduler, no disk.
    GifLoader();

private:
    Engine::Rx::Observable<Data> Load(std::string url, bool downloadOnly, bool posted);
    void OnResult(const Brivel::Asset::RequestResult<GifResult>& result);
    // The unposted loads that joined a posted one hear its answer (nothing for none), or load
    // afresh with `reload`.
    void AnswerFollowers(const Request& request, bool reload, const std::optional<Data>& answer);
    void DecodeStoredCopy(Request request, const std::string& etag);
    Data* FindData(const std::string& fileName);
    void DestroyAllData();

    std::filesystem::path temporaryPath_;
    int cacheCount_ = 0;
    std::unique_ptr<ParallelGifDownloader> downloader_;
    std::vector<Request> requests_;
    std::unordered_map<std::string, std::string> temporaryCache_;
    std::vector<std::pair<std::string, Data>> dataCache_;
    Engine::CompositeDisposable disposables_;
    std::function<void(const std::string&)> fetchObserver_;
};

// The content facade seen as a GIF source.
class IGifLoader {
public:
    virtual ~IGifLoader() = default;
    virtual GifLoader& Gif() = 0;
};

}  // namespace Tamsine
