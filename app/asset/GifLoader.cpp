/*
 * Turns a GIF address into one shared result. Load normalises the address, hashes it to a name,
 * and tries in turn the memory cache, a pending request of that name, the disk copy and the
 * network; the last two queue a job with the scheduler. OnResult, subscribed in the constructor,
 * matches finished jobs to requests_ by that name, updates the caches and answers the subjects.
 * Callbacks can re-enter the loader, so a request leaves requests_ before its callers are
 * answered.
 */
#include "app/asset/GifLoader.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "app/asset/GifData.h"
#include "app/asset/GifHosts.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Operators.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/rx/Factories.h"
#include "engine/storage/FileTimes.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/asset/HashCreator.h"

namespace Tamsine {
namespace {

namespace fs = std::filesystem;

int HexDigitGifLoader(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' without two hex digits after it is kept as it stands, so malformed text passes through
// instead of failing. "%41" gives 4 * 16 + 1 = 65, the letter A.
std::string UrlDecodeGifLoader(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigitGifLoader(text[i + 1]) >= 0 &&
                   HexDigitGifLoader(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitGifLoader(text[i + 1]) * 16 + HexDigitGifLoader(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string UrlEncodeGifLoader(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, because a negative char shifted right would index outside digits. The byte
        // 0xE9 gives digits[14] and digits[9], so "%E9".
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        }
    }
    return out;
}

// The entity tag a copy's suffix stands for: lower-case hex of whole bytes.
std::optional<std::string> DecodeTagGifLoader(std::string_view suffix) {
    if (suffix.size() % 2 != 0) return std::nullopt;
    std::string tag;
    for (std::size_t i = 0; i < suffix.size(); i += 2) {
        const int high = HexDigitGifLoader(suffix[i]);
        const int low = HexDigitGifLoader(suffix[i + 1]);
        // Upper-case digits are refused because copies are named in lower case: the path could not
        // be built again from the tag. "6162" gives "ab", and an empty suffix gives the empty tag.
        if (high < 0 || low < 0 || (suffix[i] >= 'A' && suffix[i] <= 'F') || (suffix[i + 1] >= 'A' && suffix[i + 1] <= 'F'))
            return std::nullopt;
        tag += static_cast<char>(high * 16 + low);
    }
    return tag;
}

// The paths are gathered before callers delete any, so no deletion disturbs the walk. An error
// ends the walk with what was found so far; a missing folder gives an empty list.
std::vector<fs::path> FilesBelowGifLoader(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    return files;
}

}  // namespace

GifLoader::GifLoader() = default;

GifLoader::GifLoader(Client client, std::string baseUrl, fs::path temporaryPath, int cacheCount,
                     Brivel::Asset::ParallelLoadParam param)
    : temporaryPath_(std::move(temporaryPath)),
      cacheCount_(cacheCount),
      downloader_(std::make_unique<ParallelGifDownloader>(std::move(client), std::move(baseUrl), param)) {
    disposables_.Add(downloader_->ResultObservable().Subscribe(
        [this](const Brivel::Asset::RequestResult<GifResult>& result) { OnResult(result); }));
    ReloadCache();
}

GifLoader::~GifLoader() { Dispose(); }

// Values are decoded and encoded again so that different spellings of one value share a cache
// name. "p?x=a%20b&is_verified=1#f" becomes "p?x=a+b#f": the first pair is rewritten, the second
// dropped, and the fragment put back. A '?' behind the '#' starts no query, and an address without
// a query comes back unchanged.
std::string GifLoader::RemoveParameter(std::string_view url) {
    const std::size_t hash = std::min(url.find('#'), url.size());
    const std::size_t question = url.substr(0, hash).find('?');
    if (question == std::string_view::npos) return std::string(url);
    std::string kept;
    std::size_t start = question + 1;
    while (start <= hash) {
        const std::size_t end = std::min(url.find('&', start), hash);
        const std::string_view piece = url.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const std::size_t equals = piece.find('=');
        const std::string name = UrlDecodeGifLoader(piece.substr(0, equals));
        if (name == "is_verified") continue;
        const std::string value = equals == std::string_view::npos ? std::string() : UrlDecodeGifLoader(piece.substr(equals + 1));
        if (!kept.empty()) kept += '&';
        kept += piece.substr(0, equals);
        kept += '=';
        kept += UrlEncodeGifLoader(value);
    }
    std::string result(url.substr(0, question));
    if (!kept.empty()) result += "?" + kept;
    result += url.substr(hash);
    return result;
}

std::string GifLoader::FileName(std::string_view normalizedUrl) {
    std::string rest;
    int piece = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= normalizedUrl.size(); ++i) {
        if (i < normalizedUrl.size() && normalizedUrl[i] != '/' && normalizedUrl[i] != '\\') continue;
        if (piece >= 2) {
            if (piece > 2) rest += '/';
            rest.append(normalizedUrl.substr(start, i - start));
        }
        ++piece;
        start = i + 1;
    }
    return Brivel::Asset::HashCreator::ComputeMD5Hash(rest);
}

std::string GifLoader::FilePath(std::string_view fileName) {
    if (fileName.empty()) return "/";
    return std::string(1, fileName.front()) + "/" + std::string(fileName);
}

Engine::GifDecoder::Limits GifLoader::PostedGifLimits() {
    Engine::GifDecoder::Limits limits;
    limits.maxBytes = PostedGifMaxBytes;
    limits.maxSide = PostedGifMaxSide;
    limits.maxCanvasPixels = std::int64_t{PostedGifMaxSide} * PostedGifMaxSide;
    limits.maxFrames = PostedGifMaxFrames;
    return limits;
}

Engine::Rx::Observable<GifLoader::Data> GifLoader::LoadAsync(std::string url, bool downloadOnly) {
    return Load(std::move(url), downloadOnly, false);
}

Engine::Rx::Observable<GifLoader::Data> GifLoader::Load(std::string url, bool downloadOnly, bool posted) {
    if (url.empty() || !downloader_) return Engine::Rx::Return(Data());
    const std::string normalized = RemoveParameter(url);
    if (!Brivel::Asset::DownloadAddress::IsAllowed(
            Brivel::Asset::DownloadAddress::Combine(downloader_->baseUrl(), normalized)))
        return Engine::Rx::Return(Data());
    Request request;
    request.Url = normalized;
    request.FileName = FileName(normalized);
    request.FilePath = FilePath(request.FileName);
    request.downloadOnly = downloadOnly;
    request.posted = posted;

    // Memory comes before the pending requests, and a hit answers even a download-only load with
    // the data. A posted load gets it too; LoadPostedAsync then filters it by the limits.
    if (Data* cached = FindData(request.FileName)) return Engine::Rx::Return(*cached);
    auto pending = std::find_if(requests_.begin(), requests_.end(),
                                [&](const Request& other) { return other.FileName == request.FileName; });
    if (pending != requests_.end()) {
        // An unposted load cannot rely on a job run under limits, so it waits on a separate
        // subject. One follower that wants data is enough to make a later reload decode. Other
        // pairings share Subject, including a posted load that joins an unposted job.
        if (pending->posted && !posted) {
            pending->hasFollowers = true;
            pending->followersWantData = pending->followersWantData || !downloadOnly;
            return pending->followers;
        }
        if (!downloadOnly && pending->downloadOnly) pending->wantsData = true;
        return pending->Subject;
    }
    const GifDownloader::Caps caps = posted ? GifDownloader::Caps(PostedGifLimits()) : std::nullopt;

    const std::string savePath = (temporaryPath_ / request.FilePath).string();
    std::shared_ptr<GifDownloader> job;
    if (auto known = temporaryCache_.find(request.FileName); known != temporaryCache_.end()) {
        const fs::path stored = GifDownloader::StoredFile(savePath, known->second);
        std::error_code ec;
        // The index may name a file that has since gone. Its entry is then dropped and the GIF is
        // downloaded.
        if (fs::is_regular_file(stored, ec)) {
            // Copies age by their last use, which the mount may not record.
            Engine::FileTimes::SetLastAccessTimeUtc(stored, Engine::DateTime::UtcNow());
            request.etag = known->second;
            job = GifDownloader::CreateForLocal(request.FileName, normalized, known->second, savePath, downloadOnly, caps);
        } else {
            temporaryCache_.erase(known);
        }
    }
    const bool local = job != nullptr;
    if (!job) job = GifDownloader::Create(request.FileName, normalized, "", savePath, downloadOnly, caps);
    // Taken before the request is moved into requests_. The request goes in before the job is
    // queued, because OnResult ignores a result whose name it cannot find there.
    auto subject = request.Subject;
    requests_.push_back(std::move(request));
    const std::string address = local ? std::string() : Brivel::Asset::DownloadAddress::Combine(downloader_->baseUrl(), normalized);
    downloader_->AddRequest(std::move(job), local);
    // A copy: the observer may replace itself or end the loader.
    if (!local && fetchObserver_)
        if (auto observer = fetchObserver_) observer(address);
    return subject;
}

Engine::Rx::Observable<GifLoader::Data> GifLoader::LoadPostedAsync(std::string url) {
    // The host is checked ahead of the caches, so a GIF already in memory or on disk is not given
    // out for a refused host either.
    if (!GifHosts::IsAllowed(url)) return Engine::Rx::Return(Data());
    // A source without the scheduler serves through its own LoadAsync.
    auto source = downloader_ ? Load(std::move(url), false, true) : LoadAsync(std::move(url));
    // What an unposted load decoded (in memory, or a download this one joined) is checked as read.
    return source.Select([limits = PostedGifLimits()](const Data& data) -> Data {
        return data && data->IsWithin(limits) ? data : Data();
    });
}

// Expects the request to be out of requests_ already: a reload that still found it there would
// join its followers again and wait on itself. Without reload, an empty optional completes the
// followers with no value, while Data() gives them null.
void GifLoader::AnswerFollowers(const Request& request, bool reload, const std::optional<Data>& answer) {
    if (!request.hasFollowers) return;
    auto followers = request.followers;
    if (!reload) {
        if (answer) followers.OnNext(*answer);
        followers.OnCompleted();
        return;
    }
    Load(request.Url, !request.followersWantData, false)
        .Subscribe([followers](const Data& data) mutable { followers.OnNext(data); },
                   [followers]() mutable { followers.OnCompleted(); });
}

void GifLoader::OnResult(const Brivel::Asset::RequestResult<GifResult>& result) {
    auto found = std::find_if(requests_.begin(), requests_.end(),
                              [&](const Request& request) { return request.FileName == result.key; });
    if (found == requests_.end()) return;
    if (result.error.empty() && !result.result.done) return;
    // Taken out before anyone hears of it: a subscriber may load again or destroy this loader.
    Request request = std::move(*found);
    requests_.erase(found);
    if (!result.error.empty()) {
        // After a refusal the followers load again without the posted limits, while the posted
        // caller gets null. After another error both get null.
        AnswerFollowers(request, result.refused, Data());
        request.Subject.OnNext(nullptr);
        request.Subject.OnCompleted();
        return;
    }
    const GifResult& content = result.result;
    // Later loads build the path of the copy from this tag, so it must follow the copy just
    // stored; a 304 keeps the old one.
    if (auto known = temporaryCache_.find(request.FileName);
        known != temporaryCache_.end() && known->second != content.etag && result.statusCode != 304)
        known->second = content.etag;

    if (request.downloadOnly && request.wantsData && !content.gifData) {
        // A string of its own, since the request is moved away in the next call. After a 304 the
        // earlier copy is the one to decode, so the tag kept in the request names the file.
        const std::string etag = result.statusCode == 304 ? request.etag : content.etag;
        DecodeStoredCopy(std::move(request), etag);
        return;
    }
    if (content.gifData) {
        if (Data* cached = FindData(request.FileName)) {
            // Others may still hold the replaced data, so its frames are freed explicitly, unless
            // the job returned the very object already cached. The entry keeps its place, and so
            // its age for Compress.
            if (*cached != content.gifData) (*cached)->DestroyFrames();
            *cached = content.gifData;
        } else {
            dataCache_.emplace_back(request.FileName, content.gifData);
        }
        // The cache is up to date by now, so a callback that loads again finds the GIF there.
        // After this call only locals are used, as a callback may have destroyed the loader.
        AnswerFollowers(request, false, content.gifData);
        request.Subject.OnNext(content.gifData);
    } else if (result.statusCode != 304) {
        // Nothing decoded: they load for themselves.
        AnswerFollowers(request, true, Data());
        request.Subject.OnNext(nullptr);
    } else {
        AnswerFollowers(request, false, std::nullopt);
    }
    request.Subject.OnCompleted();
}

// Runs a second, decoding pass for a download that a normal load joined. The request carries its
// subject along, so callers already waiting on it get this pass's result. Clearing downloadOnly
// keeps OnResult from coming here again. No caps are passed, because posted requests are not
// download-only and so do not arrive here.
void GifLoader::DecodeStoredCopy(Request request, const std::string& etag) {
    const std::string savePath = (temporaryPath_ / request.FilePath).string();
    auto job = GifDownloader::CreateForLocal(request.FileName, request.Url, etag, savePath, false);
    request.downloadOnly = false;
    request.wantsData = false;
    request.etag = etag;
    requests_.push_back(std::move(request));
    downloader_->AddRequest(std::move(job), true);
}

// The pointer goes into dataCache_ and holds only until the next insertion or removal there.
GifLoader::Data* GifLoader::FindData(const std::string& fileName) {
    auto found = std::find_if(dataCache_.begin(), dataCache_.end(), [&](const auto& entry) { return entry.first == fileName; });
    return found == dataCache_.end() ? nullptr : &found->second;
}

void GifLoader::Compress() {
    if (cacheCount_ < 1) {
        DestroyAllData();
        return;
    }
    if (dataCache_.size() <= static_cast<std::size_t>(cacheCount_)) return;
    // A copy is walked because RemoveCache shifts the entries of dataCache_.
    std::vector<std::pair<std::string, Data>> snapshot = dataCache_;
    std::size_t walk = dataCache_.size() - static_cast<std::size_t>(cacheCount_);
    for (std::size_t i = 0; i < walk && i < snapshot.size(); ++i) {
        if (snapshot[i].second && snapshot[i].second->UseCount() >= 1) {
            // An entry in use does not count towards the quota, so the walk reaches one further.
            // With 5 entries and room for 3, walk starts at 2; if entry 0 is in use it becomes 3,
            // and unused entries 1 and 2 go. When too many are in use, the cache stays over its
            // size.
            ++walk;
            continue;
        }
        RemoveCache(snapshot[i].first);
    }
}

void GifLoader::RemoveCache(const std::string& fileName) {
    auto found = std::find_if(dataCache_.begin(), dataCache_.end(), [&](const auto& entry) { return entry.first == fileName; });
    if (found == dataCache_.end()) return;
    // Taken out of the cache first, so no lookup can return data whose frames are destroyed.
    Data data = std::move(found->second);
    dataCache_.erase(found);
    if (data) data->DestroyFrames();
}

void GifLoader::ClearUnusedAll() {
    std::vector<std::string> unused;
    for (const auto& [name, data] : dataCache_)
        if (!data || data->UseCount() <= 0) unused.push_back(name);
    for (const std::string& name : unused) RemoveCache(name);
}

void GifLoader::DestroyAllData() {
    auto all = std::exchange(dataCache_, {});
    for (auto& [name, data] : all)
        if (data) data->DestroyFrames();
}

void GifLoader::Clear() {
    if (downloader_) downloader_->Clear();
    // Swapped out before anyone is answered, so a load started from a callback lands in the fresh
    // list and is not answered with null here.
    auto waiting = std::exchange(requests_, {});
    // Nobody is left waiting on a load that will never end.
    for (Request& request : waiting) {
        request.followers.OnNext(nullptr);
        request.followers.OnCompleted();
        request.Subject.OnNext(nullptr);
        request.Subject.OnCompleted();
    }
}

void GifLoader::ClearCache(bool force, int days) {
    Clear();
    DestroyAllData();
    if (temporaryPath_.empty()) return;
    const Engine::DateTime now = Engine::DateTime::UtcNow();
    for (const fs::path& file : FilesBelowGifLoader(temporaryPath_)) {
        bool remove = force;
        if (!remove) {
            const auto accessed = Engine::FileTimes::GetLastAccessTimeUtc(file);
            // A file whose access time cannot be read stays, as does one accessed exactly `days`
            // days ago.
            remove = accessed && (now - *accessed).TotalDays() > days;
        }
        std::error_code ec;
        if (remove) fs::remove(file, ec);
    }
    ReloadCache();
}

void GifLoader::ReloadCache() {
    temporaryCache_.clear();
    if (temporaryPath_.empty()) return;
    std::error_code ec;
    fs::create_directories(temporaryPath_, ec);
    if (ec) {
        Engine::Debug::LogWarning("GifLoader: cannot create " + temporaryPath_.string() + ": " + ec.message());
        return;
    }
    for (const fs::path& file : FilesBelowGifLoader(temporaryPath_)) {
        const std::string name = file.filename().string();
        const std::size_t dot = name.find('.');
        // A copy's name has exactly one dot. Other files are left out of the index and stay on
        // disk, as do those whose suffix does not decode to a tag.
        if (dot == std::string::npos || name.find('.', dot + 1) != std::string::npos) continue;
        const std::optional<std::string> tag = DecodeTagGifLoader(std::string_view(name).substr(dot + 1));
        if (!tag) continue;
        if (!temporaryCache_.emplace(name.substr(0, dot), *tag).second) fs::remove(file, ec);
    }
}

void GifLoader::UpdateHttpClient(Client client) {
    if (downloader_) downloader_->UpdateHttpClient(std::move(client));
}

void GifLoader::UpdateLoadParam(Brivel::Asset::ParallelLoadParam param) {
    if (downloader_) downloader_->UpdateLoadParam(param);
}

void GifLoader::Dispose() {
    // The scheduler goes first, so a caller answered below cannot start another load. Safe inside
    // a result handler: the scheduler keeps itself alive through its walk.
    disposables_.Dispose();
    // Moving leaves downloader_ null, so Load answers null at once from here on, and Clear below
    // has only the waiting callers to answer.
    if (auto scheduler = std::move(downloader_)) scheduler->Dispose();
    DestroyAllData();
    Clear();
}

}  // namespace Tamsine
