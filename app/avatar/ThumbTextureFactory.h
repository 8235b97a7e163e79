#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/ThumbnailCreator.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine::Post {
class PostThumbInfo;
}

namespace Tamsine {

// A rendered picture and the number of views showing it; the factory's cache never drops one in use.
class ThumbData {
public:
    explicit ThumbData(std::shared_ptr<Engine::Texture2D> texture);

    const std::shared_ptr<Engine::Texture2D>& texture() const { return texture_; }
    std::int32_t useCount() const { return *useCount_; }
    bool IsUsed() const { return *useCount_ > 0; }

    // Counts one more view until the handle is disposed (once; later disposes do nothing).
    Engine::Disposable Scope();

    // Destroys the texture (the cache's owner does this when it drops the entry).
    void DestroyTexture();

private:
    std::shared_ptr<Engine::Texture2D> texture_;
    std::shared_ptr<std::int32_t> useCount_;
};

// Turns requests for full post pictures into textures, a bounded number at a time, and keeps the
// last pictures. Requests with the same id (and decoration flag) share one rendering. One
// rendering starts per frame at most, in the first free worker slot. Main thread.
class ThumbTextureFactory {
public:
    using ThumbDataPtr = std::shared_ptr<ThumbData>;

    struct QueueData {
        std::string id;
        std::vector<ThumbnailCreator::CreateParameter> avatarParams;
        ThumbnailCreator::CreateRoomParameter roomParam;
        std::vector<Coord::ClientEquippedItem> decoItems;
        std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes;
        // Linked from the requesters' cancellation and the factory's own source.
        Engine::CancellationTokenSource linkedSource;
        Engine::CancellationToken ct;
        // Every request that shares this rendering: it is dropped only once all of them are
        // cancelled, so one caller giving up leaves the others their picture.
        std::vector<Engine::CancellationToken> requesterTokens;
        std::vector<Engine::CancellationTokenRegistration> requesterRegistrations;
        Engine::CancellationTokenSource requestersGone;
        // One value at most, then completion.
        Engine::Rx::Subject<ThumbDataPtr> Subject;
    };

    struct CacheData {
        std::string id;
        ThumbDataPtr data;
        bool isUseDeco = false;
    };

    static constexpr std::size_t CacheNum = 20;

    // How a worker slot renders one request; by default its creator's full picture.
    using Renderer =
        std::function<Engine::Task<ThumbnailCreator::TexturePtr>(ThumbnailCreator& creator, const QueueData& entry)>;

    // ArgumentOutOfRangeException for fewer than one worker.
    ThumbTextureFactory(std::string id, bool isSelf, int parallelCount);
    ThumbTextureFactory(std::string id, bool isSelf, int parallelCount, Renderer renderer);
    ~ThumbTextureFactory();
    ThumbTextureFactory(const ThumbTextureFactory&) = delete;
    ThumbTextureFactory& operator=(const ThumbTextureFactory&) = delete;

    // A stream of the request's picture (once) and its completion; it completes without a value
    // when no picture was made or the request was cancelled before it started. A cached picture
    // of the same id and decoration flag comes at once. Empty after Dispose. ArgumentException for
    // an empty id.
    Engine::Rx::Observable<ThumbDataPtr> CreateTextureAsync(
        const std::string& id, std::vector<ThumbnailCreator::CreateParameter> avatarParams,
        ThumbnailCreator::CreateRoomParameter roomParam, std::vector<Coord::ClientEquippedItem> decoItems,
        Engine::CancellationToken cancellation = {},
        std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes = std::nullopt);

    // Renders one post image's picture into its thumbnail property; null on cancellation.
    Engine::Task<void> CreateTextureAsync(const std::string& postId, std::shared_ptr<Post::PostThumbInfo> thumbInfo,
                                          bool useDeco, Engine::CancellationToken cancellation = {},
                                          std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes =
                                              std::nullopt);
    // The same, not awaited.
    void CreateTexture(const std::string& postId, std::shared_ptr<Post::PostThumbInfo> thumbInfo, bool useDeco,
                       Engine::CancellationToken cancellation = {},
                       std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes = std::nullopt);

    // A slot renders it, or the cache or the queue holds it (whatever its decoration flag).
    bool IsExist(const std::string& id) const;

    void Dispose();

    const std::string& Id() const;
    // One per worker slot: the id it renders, empty when free.
    const std::vector<std::string>& CurrentIds() const;
    const std::vector<std::shared_ptr<QueueData>>& Queue() const;
    // Oldest first.
    const std::vector<CacheData>& Caches() const;

    // Shared with the renderings in progress, which may end after the factory.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Tamsine
