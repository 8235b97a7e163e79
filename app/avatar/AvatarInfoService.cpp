/*
 * Turns avatars, or plain lists of worn items, into records with rendered pictures. Both kinds of
 * list end in one loader that starts a coroutine per avatar and gathers the results in order; an
 * avatar without items skips rendering and gets a share of a common empty picture. The own-avatar
 * route puts a cache in front of that loader. The coroutines hold the shared state and not the
 * service, so they can finish after the service is destroyed, and the own-avatar route looks at
 * the disposed flag again after its wait.
 */
#include "app/avatar/AvatarInfoService.h"

#include <exception>
#include <optional>
#include <span>
#include <utility>

#include "app/avatar/ThumbnailCreator.h"
#include "app/user/AvatarData.h"
#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Texture2D.h"

namespace Tamsine {

namespace {

// Destroys the empty picture when its last holder lets go of it.
struct EmptyPictureOfInfoService {
    std::shared_ptr<Engine::Texture2D> texture;
    ~EmptyPictureOfInfoService() {
        if (texture && texture->IsAlive()) Engine::Object::Destroy(texture.get());
    }
};

constexpr Engine::Color ThumbBackgroundOfInfoService{1, 1, 1, 0};

void DisposeAllOfInfoService(const AvatarInfoService::Records& records) {
    for (const auto& record : records)
        if (record) record->Dispose();
}

}  // namespace

struct AvatarInfoService::State {
    std::string id;
    const ClientUser::IReadOnlyClientUserAvatarModel& userAvatarModel;
    Engine::CancellationTokenSource cts;
    // No value means not loaded yet; a model without avatars leaves an empty list here, which
    // counts as loaded.
    std::optional<Records> myAvatarInfosCache;
    // Records a later own-avatar load replaced: a screen may still show them.
    Records replacedRecords;
    std::shared_ptr<EmptyPictureOfInfoService> emptyTextureCache;
    RenderPicture renderPicture;
    bool disposed = false;

    State(std::string id, const ClientUser::IReadOnlyClientUserAvatarModel& model, RenderPicture render)
        : id(std::move(id)), userAvatarModel(model), renderPicture(std::move(render)) {}

    // The service's share of the empty picture, made again when it was destroyed.
    std::shared_ptr<EmptyPictureOfInfoService> EmptyPicture() {
        if (!emptyTextureCache || !emptyTextureCache->texture || !emptyTextureCache->texture->IsAlive()) {
            auto picture = std::make_shared<EmptyPictureOfInfoService>();
            picture->texture = Engine::Texture2D::Create(EmptyTextureSize, EmptyTextureSize);
            picture->texture->Apply();
            // Only the service's share is swapped; records made earlier keep the old holder
            // through their own share.
            emptyTextureCache = std::move(picture);
        }
        return emptyTextureCache;
    }

    // The holder goes into the record as a shared_ptr<void>, which still runs the holder's
    // destructor when the last share is dropped, so AvatarInfo needs no knowledge of that type.
    std::shared_ptr<AvatarInfo> EmptyRecord(std::int64_t avatarId, Engine::Rx::ReadOnlyReactiveProperty<std::string> name) {
        std::shared_ptr<EmptyPictureOfInfoService> picture = EmptyPicture();
        return std::make_shared<AvatarInfo>(avatarId, picture->texture, picture, std::move(name));
    }
};

namespace {

using StatePtrOfInfoService = std::shared_ptr<AvatarInfoService::State>;

// Both pictures of one avatar; the creator is disposed on every way out.
Engine::Task<ThumbnailCreator::TexturePtr> RenderPngOfInfoService(ThumbnailCreator& creator,
                                                                  const ThumbnailCreator::CreateParameter& parameter,
                                                                  ThumbnailCreator::ThumbnailType thumbType,
                                                                  Engine::CancellationToken token) {
    // Not a coroutine itself: it passes on the creator's task, and the references must stay valid
    // until that task ends. RenderOneOfInfoService sees to this by keeping both objects in its own
    // frame.
    return creator.CreateSingleThumbnailTextureAsync(parameter, thumbType, ThumbnailCreator::ImageType::Png,
                                                     ThumbBackgroundOfInfoService, token);
}

// Parameters are taken by value since the coroutine may go on after the caller's statement has
// ended. The two pictures are drawn one after the other with one creator, which is disposed once,
// after the try block, for success and failure alike.
Engine::Task<std::shared_ptr<AvatarInfo>> RenderOneOfInfoService(AvatarInfoService::RenderPicture render,
                                                                   std::int64_t avatarId,
                                                                   ThumbnailCreator::CreateParameter parameter,
                                                                   Engine::Rx::ReadOnlyReactiveProperty<std::string> name,
                                                                   Engine::CancellationToken token) {
    ThumbnailCreator creator(true);
    ThumbnailCreator::TexturePtr thumb;
    ThumbnailCreator::TexturePtr head;
    std::exception_ptr failure;
    try {
        Engine::Task<ThumbnailCreator::TexturePtr> whole =
            render(creator, parameter, ThumbnailCreator::ThumbnailType::Avatar, token);
        thumb = co_await whole;
        // Cancellation between the two pictures is no error here: the record is returned with the
        // whole picture and a null head.
        if (!token.IsCancellationRequested()) {
            Engine::Task<ThumbnailCreator::TexturePtr> face =
                render(creator, parameter, ThumbnailCreator::ThumbnailType::Head, token);
            head = co_await face;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    creator.Dispose();
    // No record owns the pictures yet, so a failure in the second rendering has to destroy the
    // first picture here.
    if (failure) {
        if (thumb) Engine::Object::Destroy(thumb.get());
        if (head) Engine::Object::Destroy(head.get());
        std::rethrow_exception(failure);
    }
    co_return std::make_shared<AvatarInfo>(avatarId, std::move(thumb), std::move(head), std::move(name));
}

Engine::Task<std::shared_ptr<AvatarInfo>> LoadOneOfInfoService(StatePtrOfInfoService state,
                                                                 std::shared_ptr<const ClientUser::IReadOnlyAvatarData> avatar,
                                                                 Engine::CancellationToken token) {
    if (!avatar) throw Engine::ArgumentNullException("avatars");
    if (avatar->FashionInfo().EquippedItems().Count() == 0) co_return state->EmptyRecord(avatar->AvatarId(), avatar->Name());
    auto parameter = ThumbnailCreator::CreateParameter::CreateFromAvatarData(*avatar);
    Engine::Task<std::shared_ptr<AvatarInfo>> rendering =
        RenderOneOfInfoService(state->renderPicture, avatar->AvatarId(), std::move(parameter), avatar->Name(), token);
    co_return co_await rendering;
}

Engine::Task<std::shared_ptr<AvatarInfo>> LoadOneOfInfoService(StatePtrOfInfoService state, AvatarInfoLoadParam param,
                                                                 Engine::CancellationToken token) {
    Engine::Rx::ReadOnlyReactiveProperty<std::string> name =
        param.nameRp ? *param.nameRp : Engine::Rx::ReadOnlyReactiveProperty<std::string>();
    if (param.equippedItems.empty()) co_return state->EmptyRecord(param.avatarId, std::move(name));
    // The span points into param, which lives in this coroutine's frame until the rendering has
    // ended.
    auto parameter = ThumbnailCreator::CreateParameter::CreateFromProtoEquippedItems(
        std::span<const pb::EquippedItem>(param.equippedItems));
    Engine::Task<std::shared_ptr<AvatarInfo>> rendering =
        RenderOneOfInfoService(state->renderPicture, param.avatarId, std::move(parameter), std::move(name), token);
    co_return co_await rendering;
}

// Waits for every task (all started already) in order; on a failure disposes the records made
// and rethrows the first error.
Engine::Task<AvatarInfoService::Records> GatherOfInfoService(std::vector<Engine::Task<std::shared_ptr<AvatarInfo>>> tasks) {
    AvatarInfoService::Records records;
    records.reserve(tasks.size());
    std::exception_ptr failure;
    for (auto& task : tasks) {
        try {
            records.push_back(co_await task);
        } catch (...) {
            // The loop goes on after an error so that no started task is left unawaited. With
            // three tasks of which the second fails, records holds the first and third, both are
            // disposed, and the second's error is rethrown; later errors are dropped.
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) {
        DisposeAllOfInfoService(records);
        std::rethrow_exception(failure);
    }
    co_return records;
}

template <class Source>
Engine::Task<AvatarInfoService::Records> LoadListOfInfoService(StatePtrOfInfoService state, std::vector<Source> sources,
                                                                 Engine::CancellationToken cancellation) {
    if (state->disposed) throw Engine::ObjectDisposedException("AvatarInfoService");
    // The linked source stops the renderings when either the service or the caller cancels. It is
    // a local of this frame and so lives until the gathering is over.
    Engine::CancellationTokenSource linked =
        Engine::CancellationTokenSource::CreateLinkedTokenSource({state->cts.Token(), cancellation});
    const Engine::CancellationToken token = linked.Token();
    std::vector<Engine::Task<std::shared_ptr<AvatarInfo>>> tasks;
    tasks.reserve(sources.size());
    for (auto& source : sources) tasks.push_back(LoadOneOfInfoService(state, std::move(source), token));
    Engine::Task<AvatarInfoService::Records> gathering = GatherOfInfoService(std::move(tasks));
    co_return co_await gathering;
}

Engine::Task<AvatarInfoService::Records> LoadMineOfInfoService(StatePtrOfInfoService state,
                                                                 Engine::CancellationToken cancellation) {
    if (state->disposed) throw Engine::ObjectDisposedException("AvatarInfoService");
    // The list is copied but the records are shared, so a caller that disposed one would dispose
    // the cached one too.
    if (state->myAvatarInfosCache) co_return *state->myAvatarInfosCache;
    AvatarInfoService::AvatarList avatars;
    const auto collection = state->userAvatarModel.Avatars();
    // The avatars are collected before the first wait, so adding or removing one in the model
    // during rendering does not alter this load's list.
    for (int i = 0; i < collection.Count(); ++i) avatars.push_back(collection[i]);
    Engine::Task<AvatarInfoService::Records> loading = LoadListOfInfoService(state, std::move(avatars), cancellation);
    AvatarInfoService::Records records = co_await loading;
    if (state->disposed) {
        // Nobody owns them any more.
        DisposeAllOfInfoService(records);
        throw Engine::OperationCanceledException();
    }
    // A caller that gave up keeps what was rendered, but those records may lack pictures: they
    // are not cached for the next caller, and live on until the service goes.
    if (cancellation.IsCancellationRequested()) {
        for (const auto& record : records) state->replacedRecords.push_back(record);
        co_return records;
    }
    // A load that started earlier may have filled the cache meanwhile: its records stay alive
    // (they may be on screen) until the service goes.
    if (state->myAvatarInfosCache)
        for (auto& record : *state->myAvatarInfosCache) state->replacedRecords.push_back(std::move(record));
    // Two loads started before the cache was filled both render. If A ends first and B second, A's
    // records have moved to replacedRecords and B's become the cache.
    state->myAvatarInfosCache = records;
    co_return records;
}

}  // namespace

AvatarInfoService::AvatarInfoService(std::string id, const ClientUser::IReadOnlyClientUserAvatarModel& userAvatarModel,
                                     RenderPicture renderPicture)
    : state(std::make_shared<State>(std::move(id), userAvatarModel,
                                    renderPicture ? std::move(renderPicture) : RenderPicture(&RenderPngOfInfoService))) {}

AvatarInfoService::~AvatarInfoService() { Dispose(); }

const std::string& AvatarInfoService::Id() const { return state->id; }

Engine::Task<AvatarInfoService::Records> AvatarInfoService::LoadMyAvatarInfos(Engine::CancellationToken cancellation) {
    // The task gets its own pointer to the state and never touches this object.
    return LoadMineOfInfoService(state, std::move(cancellation));
}

Engine::Task<AvatarInfoService::Records> AvatarInfoService::LoadAvatarInfos(AvatarList avatars,
                                                                          Engine::CancellationToken cancellation) {
    return LoadListOfInfoService(state, std::move(avatars), std::move(cancellation));
}

Engine::Task<AvatarInfoService::Records> AvatarInfoService::LoadAvatarInfos(std::vector<AvatarInfoLoadParam> customAvatarInfos,
                                                                          Engine::CancellationToken cancellation) {
    return LoadListOfInfoService(state, std::move(customAvatarInfos), std::move(cancellation));
}

void AvatarInfoService::Dispose() {
    if (state->disposed) return;
    // Set before the cancel, so that an own-avatar load resuming during Cancel or later finds the
    // flag and disposes its records itself.
    state->disposed = true;
    if (!state->cts.IsCancellationRequested()) state->cts.Cancel();
    if (state->myAvatarInfosCache) DisposeAllOfInfoService(*state->myAvatarInfosCache);
    state->myAvatarInfosCache.reset();
    DisposeAllOfInfoService(state->replacedRecords);
    state->replacedRecords.clear();
    // Records handed out by LoadAvatarInfos hold shares of their own, so the empty picture can
    // stay alive past this point.
    state->emptyTextureCache.reset();
}

// Looks at the service's share alone: null before the first avatar without items and again after
// Dispose, even while a record still holds the picture.
std::shared_ptr<Engine::Texture2D> AvatarInfoService::EmptyTexture() const {
    return state->emptyTextureCache ? state->emptyTextureCache->texture : nullptr;
}

const AvatarInfoService::Records& AvatarInfoService::MyAvatarInfosCache() const {
    // The static list gives the reference something to bind to without a cache. A reference to the
    // cache itself ends with Dispose, and a later own-avatar load can change what it shows.
    static const Records none;
    return state->myAvatarInfosCache ? *state->myAvatarInfosCache : none;
}

}  // namespace Tamsine
