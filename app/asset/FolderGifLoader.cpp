/*
 * Turns a GIF address into a file name within one folder and answers with the decoded GIF. A
 * request looks in the cache first, then among the reads under way, and only then starts a read on
 * the worker pool, whose result reaches its waiters through one subject. cache_ and order_ hold
 * the same names, order_ by time of arrival, and Compress trims from its front. A flag shared with
 * the running read tells it whether the loader still exists.
 */
#include "app/asset/FolderGifLoader.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "app/asset/GifData.h"
#include "engine/core/Debug.h"
#include "engine/render/GifDecoder.h"
#include "engine/rx/Factories.h"
#include "engine/tasks/ThreadPool.h"

namespace Tamsine {

namespace {

bool IsGifFileNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// The whole file when it is a regular file within the decoder's byte cap.
std::optional<std::vector<std::uint8_t>> ReadGifFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > Engine::GifDecoder::Limits().maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

}  // namespace

FolderGifLoader::FolderGifLoader(std::filesystem::path folder, int cacheSize)
    : folder_(std::move(folder)), cacheSize_(cacheSize) {}

// A read may still be running: the cleared flag keeps Start away from the members, while its
// subject still completes.
FolderGifLoader::~FolderGifLoader() { *alive_ = false; }

std::string FolderGifLoader::WithoutVerifiedFlag(std::string_view url) {
    const std::size_t question = url.find('?');
    if (question == std::string_view::npos) return std::string(url);
    const std::size_t hash = std::min(url.find('#', question), url.size());
    // The query is rebuilt piece by piece: "a.gif?x=1&is_verified=True&y=2#f" gives
    // "a.gif?x=1&y=2#f", and "a.gif?is_verified" gives "a.gif", as the question mark goes with the
    // last piece. Empty pieces drop out too.
    std::string kept;
    std::size_t start = question + 1;
    while (start <= hash) {
        const std::size_t end = std::min(url.find('&', start), hash);
        const std::string_view piece = url.substr(start, end - start);
        if (!piece.empty() && piece != "is_verified" && !piece.starts_with("is_verified=")) {
            kept += kept.empty() ? "" : "&";
            kept += piece;
        }
        start = end + 1;
    }
    std::string result(url.substr(0, question));
    if (!kept.empty()) result += "?" + kept;
    result += url.substr(hash);
    return result;
}

std::string FolderGifLoader::FileNameOf(std::string_view url) {
    // The query is cut off first, since a slash inside it would otherwise be taken for the last
    // one of the path.
    url = url.substr(0, std::min(url.find_first_of("?#"), url.size()));
    const std::size_t slash = url.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return {};
    // Backslash, colon and percent sign fail here too, so the name stays a single piece under
    // folder_.
    if (!std::all_of(name.begin(), name.end(), IsGifFileNameCharacter)) return {};
    return std::string(name);
}

Engine::Rx::Observable<std::shared_ptr<GifData>> FolderGifLoader::LoadAsync(std::string url) {
    const std::string key = WithoutVerifiedFlag(url);
    if (key.empty()) return Engine::Rx::Return(std::shared_ptr<GifData>());
    const std::string name = FileNameOf(key);
    if (name.empty()) {
        Engine::Debug::LogWarning("A GIF address names no file of the folder.");
        return Engine::Rx::Return(std::shared_ptr<GifData>());
    }
    if (auto cached = cache_.find(name); cached != cache_.end()) return Engine::Rx::Return(cached->second);
    if (auto pending = pending_.find(name); pending != pending_.end()) return pending->second.AsObservable();
    Engine::Rx::AsyncSubject<std::shared_ptr<GifData>> result;
    // Entered before Start runs, because Start erases the entry when it is done; the other way
    // round a finished read could stay pending.
    pending_.emplace(name, result);
    Start(name, result).Forget();
    return result.AsObservable();
}

Engine::Task<void> FolderGifLoader::Start(std::string name, Engine::Rx::AsyncSubject<std::shared_ptr<GifData>> result) {
    auto alive = alive_;
    ++reads_;
    // A named task: g++ 12 destroys the temporaries of a co_await expression twice.
    auto read = Engine::ThreadPool::Run([path = folder_ / name] { return ReadGifFile(path); });
    auto bytes = co_await read;
    std::shared_ptr<GifData> data;
    if (bytes) {
        data = std::make_shared<GifData>();
        auto decode = data->SetGifData(std::move(*bytes));
        co_await decode;
    } else {
        Engine::Debug::LogWarning("No GIF file " + name + " in the folder.");
    }
    if (*alive) {
        pending_.erase(name);
        // A missing file is not cached, so a later request reads the folder again.
        if (data) {
            cache_[name] = data;
            order_.push_back(name);
        }
    }
    result.OnNext(data);
    result.OnCompleted();
}

void FolderGifLoader::Compress() {
    if (cacheSize_ < 1) {
        for (auto& [name, data] : cache_) data->DestroyFrames();
        cache_.clear();
        order_.clear();
        return;
    }
    // Oldest first, passing over GIFs in use, so the cache can stay above its size. With size 2
    // and a, b, c, d cached, a in use: b and c go, a and d stay.
    for (auto it = order_.begin(); it != order_.end() && static_cast<int>(order_.size()) > cacheSize_;) {
        auto& data = cache_.at(*it);
        if (data->UseCount() > 0) {
            ++it;
            continue;
        }
        data->DestroyFrames();
        cache_.erase(*it);
        it = order_.erase(it);
    }
}

}  // namespace Tamsine
