#include "app/avatar/ThumbTextureFactory.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/post/PostAtelier.h"
#include "app/post/PostThumbInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/TimeOperators.h"

namespace Tamsine {

ThumbData::ThumbData(std::shared_ptr<Engine::Texture2D> texture)
    : texture_(std::move(texture)), useCount_(std::make_shared<std::int32_t>(0)) {}

Engine::Disposable ThumbData::Scope() {
    ++*useCount_;
    // The count outlives the data when a view keeps its scope longer than the cache keeps the entry.
    return Engine::Disposable::Create([count = useCount_] { --*count; });
}

void ThumbData::DestroyTexture() {
    if (texture_) Engine::Object::Destroy(texture_.get());
    texture_.reset();
}

struct ThumbTextureFactory::State {
    std::string id;
    bool isSelf = false;
    Renderer renderer;
    std::vector<std::unique_ptr<ThumbnailCreator>> creators;
    std::vector<std::string> currentIds;
    std::vector<CacheData> caches;
    std::vector<std::shared_ptr<QueueData>> queue;
    Engine::CancellationTokenSource allCts;
    Engine::CompositeDisposable disposables;
    bool disposed = false;
};

namespace {

// A requester that can never cancel keeps the rendering for good.
void AddRequesterInFactory(const std::shared_ptr<ThumbTextureFactory::QueueData>& entry,
                           Engine::CancellationToken token) {
    // A caller asking again with its token adds nothing: the list stays as long as its callers.
    for (const auto& requester : entry->requesterTokens)
        if (requester == token) return;
    entry->requesterTokens.push_back(token);
    if (!token.CanBeCanceled()) return;
    std::weak_ptr<ThumbTextureFactory::QueueData> weak = entry;
    entry->requesterRegistrations.push_back(token.Register([weak] {
        const auto held = weak.lock();
        if (!held || held->requestersGone.IsCancellationRequested()) return;
        for (const auto& requester : held->requesterTokens)
            if (!requester.IsCancellationRequested()) return;
        held->requestersGone.Cancel();
    }));
}

void CompleteQuietlyInFactory(const Engine::Rx::Subject<ThumbTextureFactory::ThumbDataPtr>& subject) {
    try {
        subject.OnCompleted();
    } catch (...) {
        // A subscriber's error must not stop the queue.
    }
}

void CompressInFactory(std::vector<ThumbTextureFactory::CacheData>& caches) {
    if (caches.size() <= ThumbTextureFactory::CacheNum) return;
    bool removed = false;
    // From the newest back; pictures on screen stay, so the cache may stay above its size.
    for (std::size_t i = caches.size(); i-- > 0 && caches.size() > ThumbTextureFactory::CacheNum;) {
        if (caches[i].data && caches[i].data->IsUsed()) continue;
        if (caches[i].data) caches[i].data->DestroyTexture();
        caches.erase(caches.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed) {
        Engine::Task<void> unloading = Engine::Assets::UnloadUnusedAssetsAsync();
        unloading.Forget();
    }
}

Engine::Task<ThumbnailCreator::TexturePtr> RenderFullPictureInFactory(ThumbnailCreator& creator,
                                                                      const ThumbTextureFactory::QueueData& entry) {
    return creator.CreateBodyWithRoomThumbnailTextureAsync(entry.avatarParams, entry.roomParam, entry.decoItems,
                                                           entry.ct, entry.targetDecoItemTypes);
}

// Renders one entry in its slot. The state is shared so that a factory disposed meanwhile is
// never touched after it is gone; an error ends the stream, frees the slot and is raised again
// for the unobserved-error hook.
Engine::Task<void> RunSlotInFactory(std::shared_ptr<ThumbTextureFactory::State> state, std::size_t slot,
                                    std::shared_ptr<ThumbTextureFactory::QueueData> entry) {
    ThumbnailCreator::TexturePtr texture;
    std::exception_ptr error;
    try {
        Engine::Task<ThumbnailCreator::TexturePtr> rendering = state->renderer(*state->creators[slot], *entry);
        texture = co_await rendering;
    } catch (const Engine::OperationCanceledException&) {
        texture.reset();
    } catch (...) {
        error = std::current_exception();
    }

    ThumbTextureFactory::ThumbDataPtr data;
    if (texture && !state->disposed) {
        data = std::make_shared<ThumbData>(std::move(texture));
        state->caches.push_back({entry->id, data, !entry->decoItems.empty()});
    } else if (texture) {
        Engine::Object::Destroy(texture.get());
    }
    // Free the slot before the subscribers run: one that throws must not keep it busy.
    if (slot < state->currentIds.size()) state->currentIds[slot].clear();
    try {
        if (data) entry->Subject.OnNext(data);
        entry->Subject.OnCompleted();
    } catch (...) {
        if (!error) error = std::current_exception();
        CompleteQuietlyInFactory(entry->Subject);
    }
    if (error) std::rethrow_exception(error);
}

void StepInFactory(const std::shared_ptr<ThumbTextureFactory::State>& state) {
    if (state->disposed || state->queue.empty()) return;
    const auto free = std::find_if(state->currentIds.begin(), state->currentIds.end(),
                                   [](const std::string& id) { return id.empty(); });
    if (free == state->currentIds.end()) return;
    const auto slot = static_cast<std::size_t>(free - state->currentIds.begin());
    while (!state->queue.empty()) {
        auto entry = state->queue.front();
        state->queue.erase(state->queue.begin());
        if (entry->ct.IsCancellationRequested()) {
            CompleteQuietlyInFactory(entry->Subject);
            continue;
        }
        state->currentIds[slot] = entry->id;
        Engine::Task<void> running = RunSlotInFactory(state, slot, std::move(entry));
        running.Forget();
        return;
    }
}

}  // namespace

ThumbTextureFactory::ThumbTextureFactory(std::string id, bool isSelf, int parallelCount)
    : ThumbTextureFactory(std::move(id), isSelf, parallelCount, RenderFullPictureInFactory) {}

ThumbTextureFactory::ThumbTextureFactory(std::string id, bool isSelf, int parallelCount, Renderer renderer)
    : state_(std::make_shared<State>()) {
    if (parallelCount < 1)
        throw Engine::ArgumentOutOfRangeException("A factory needs at least one worker.", "parallelCount");
    state_->id = std::move(id);
    state_->isSelf = isSelf;
    state_->renderer = renderer ? std::move(renderer) : Renderer(RenderFullPictureInFactory);
    for (int i = 0; i < parallelCount; ++i) {
        state_->creators.push_back(std::make_unique<ThumbnailCreator>(isSelf));
        state_->currentIds.emplace_back();
    }
    std::weak_ptr<State> weak = state_;
    state_->disposables.Add(Engine::Rx::EveryUpdate().Subscribe([weak](std::int64_t) {
        if (const auto state = weak.lock()) StepInFactory(state);
    }));
}

ThumbTextureFactory::~ThumbTextureFactory() { Dispose(); }

namespace {

// The state is held for the whole call: a subscriber of a cancelled entry completed below may
// destroy the factory.
Engine::Rx::Observable<ThumbTextureFactory::ThumbDataPtr> RequestInFactory(
    const std::shared_ptr<ThumbTextureFactory::State> keep, const std::string& id,
    std::vector<ThumbnailCreator::CreateParameter> avatarParams, ThumbnailCreator::CreateRoomParameter roomParam,
    std::vector<Coord::ClientEquippedItem> decoItems, Engine::CancellationToken cancellation,
    std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes) {
    using ThumbDataPtr = ThumbTextureFactory::ThumbDataPtr;
    using QueueData = ThumbTextureFactory::QueueData;
    // An empty id would leave its slot looking free while it renders.
    if (id.empty()) throw Engine::ArgumentException("A picture request needs an id.", "id");
    auto& state = *keep;
    if (state.disposed) return Engine::Rx::Empty<ThumbDataPtr>();
    CompressInFactory(state.caches);

    const bool useDeco = !decoItems.empty();
    for (const auto& cache : state.caches)
        if (cache.id == id && cache.isUseDeco == useDeco) return Engine::Rx::Return(cache.data);

    // Joined only with the same decoration flag, as the cache answers: a request without
    // decorations never gets a picture drawn with them.
    const auto pending = std::find_if(state.queue.begin(), state.queue.end(), [&](const auto& entry) {
        return entry->id == id && entry->decoItems.empty() != useDeco;
    });
    if (pending != state.queue.end()) {
        if (!(*pending)->ct.IsCancellationRequested()) {
            AddRequesterInFactory(*pending, cancellation);
            return (*pending)->Subject;
        }
        const auto cancelled = *pending;
        state.queue.erase(pending);
        CompleteQuietlyInFactory(cancelled->Subject);
        if (state.disposed) return Engine::Rx::Empty<ThumbDataPtr>();
    }

    auto entry = std::make_shared<QueueData>();
    entry->id = id;
    entry->avatarParams = std::move(avatarParams);
    entry->roomParam = std::move(roomParam);
    entry->decoItems = std::move(decoItems);
    entry->targetDecoItemTypes = std::move(targetDecoItemTypes);
    entry->linkedSource =
        Engine::CancellationTokenSource::CreateLinkedTokenSource({entry->requestersGone.Token(), state.allCts.Token()});
    entry->ct = entry->linkedSource.Token();
    AddRequesterInFactory(entry, cancellation);
    state.queue.push_back(entry);
    return entry->Subject;
}

bool IsExistInFactory(const ThumbTextureFactory::State& state, const std::string& id) {
    if (id.empty()) return false;
    if (std::find(state.currentIds.begin(), state.currentIds.end(), id) != state.currentIds.end()) return true;
    for (const auto& cache : state.caches)
        if (cache.id == id) return true;
    for (const auto& entry : state.queue)
        if (entry->id == id) return true;
    return false;
}

}  // namespace

Engine::Rx::Observable<ThumbTextureFactory::ThumbDataPtr> ThumbTextureFactory::CreateTextureAsync(
    const std::string& id, std::vector<ThumbnailCreator::CreateParameter> avatarParams,
    ThumbnailCreator::CreateRoomParameter roomParam, std::vector<Coord::ClientEquippedItem> decoItems,
    Engine::CancellationToken cancellation, std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes) {
    return RequestInFactory(state_, id, std::move(avatarParams), std::move(roomParam), std::move(decoItems),
                            cancellation, std::move(targetDecoItemTypes));
}

Engine::Task<void> ThumbTextureFactory::CreateTextureAsync(
    const std::string& postId, std::shared_ptr<Post::PostThumbInfo> thumbInfo, bool useDeco,
    Engine::CancellationToken cancellation, std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes) {
    if (!thumbInfo) co_return;
    // Held for the whole call: a listener of the image's property may destroy this factory.
    const auto keep = state_;
    const std::string id = postId + "_" + thumbInfo->thumbId;
    auto& source = thumbInfo->tokenSource;
    // A picture nobody renders any more drops the rendering it waited for.
    if (!IsExistInFactory(*keep, id) && source && !source->IsCancellationRequested()) source->Cancel();
    if (!source || source->IsCancellationRequested())
        source = std::make_shared<Engine::CancellationTokenSource>(
            Engine::CancellationTokenSource::CreateLinkedTokenSource({cancellation}));
    const auto imageSource = source;
    thumbInfo->thumbTex.SetValue(nullptr);

    std::vector<ThumbnailCreator::CreateParameter> avatarParams;
    for (const auto* avatar : thumbInfo->GetAvatarParams())
        avatarParams.emplace_back(avatar->fashionItems, avatar->clientAvatarPosition);
    const auto room = thumbInfo->GetRoomParam();
    ThumbnailCreator::CreateRoomParameter roomParam(room.ItemIds, room.PostBlurOptionData, room.PostFilterOptionData,
                                                    room.HideRoomLayerTypes);
    auto stream = RequestInFactory(keep, id, std::move(avatarParams), std::move(roomParam),
                                     useDeco ? thumbInfo->decoItems : std::vector<Coord::ClientEquippedItem>{},
                                     imageSource->Token(), std::move(targetDecoItemTypes));
    // Only the image is touched after this: the factory may be gone by then.
    ThumbDataPtr result;
    try {
        Engine::Task<ThumbDataPtr> last = stream.ToTask(imageSource->Token());
        result = co_await last;
    } catch (const Engine::OperationCanceledException&) {
        result.reset();
    } catch (const Engine::InvalidOperationException&) {
        // The stream ended without a picture.
        result.reset();
    }
    thumbInfo->thumbTex.SetValue(result);
}

void ThumbTextureFactory::CreateTexture(const std::string& postId, std::shared_ptr<Post::PostThumbInfo> thumbInfo,
                                        bool useDeco, Engine::CancellationToken cancellation,
                                        std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes) {
    Engine::Task<void> creating =
        CreateTextureAsync(postId, std::move(thumbInfo), useDeco, cancellation, std::move(targetDecoItemTypes));
    creating.Forget();
}

bool ThumbTextureFactory::IsExist(const std::string& id) const { return IsExistInFactory(*state_, id); }

void ThumbTextureFactory::Dispose() {
    // A subscriber told below may destroy this factory.
    const auto keep = state_;
    auto& state = *keep;
    if (state.disposed) return;
    state.disposed = true;
    // Running renderings end without a picture; their streams complete.
    state.allCts.Cancel();
    state.disposables.Dispose();
    for (const auto& creator : state.creators) creator->Dispose();
    // Requests still waiting end without a picture, as cancelled ones do, so no caller waits on.
    auto waiting = std::exchange(state.queue, {});
    for (auto& cache : state.caches)
        if (cache.data) cache.data->DestroyTexture();
    state.caches.clear();
    for (const auto& entry : waiting) CompleteQuietlyInFactory(entry->Subject);
}

const std::string& ThumbTextureFactory::Id() const { return state_->id; }
const std::vector<std::string>& ThumbTextureFactory::CurrentIds() const { return state_->currentIds; }
const std::vector<std::shared_ptr<ThumbTextureFactory::QueueData>>& ThumbTextureFactory::Queue() const {
    return state_->queue;
}
const std::vector<ThumbTextureFactory::CacheData>& ThumbTextureFactory::Caches() const { return state_->caches; }

}  // namespace Tamsine
