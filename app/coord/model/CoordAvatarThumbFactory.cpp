#include "app/coord/model/CoordAvatarThumbFactory.h"

#include <map>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Texture2D.h"

namespace Tamsine::Coord {

namespace {

using TexturePtr = CoordAvatarThumbFactory::TexturePtr;

void DestroyTexture(const TexturePtr& texture) {
    if (texture) Engine::Object::Destroy(texture.get());
}

// Empties the property, destroying what it held.
void Empty(Engine::Rx::ReactiveProperty<TexturePtr>& property) {
    const TexturePtr old = property.Value();
    property.SetValue(nullptr);
    DestroyTexture(old);
}

// Sets the property, destroying what it held before.
void Replace(Engine::Rx::ReactiveProperty<TexturePtr>& property, const TexturePtr& texture) {
    const TexturePtr old = property.Value();
    property.SetValue(texture);
    if (old != texture) DestroyTexture(old);
}

}  // namespace

struct CoordAvatarThumbFactory::State {
    struct CacheEntry {
        Engine::Rx::ReactiveProperty<TexturePtr> texture;
        std::size_t hash = 0;
    };

    std::int64_t currentAvatarId = 0;
    Engine::Rx::ReactiveProperty<TexturePtr> targetTextureRp;
    std::map<std::int64_t, CacheEntry> avatarTexDic;
    // Shared with the render it cancels, which compares it to tell whether it was superseded.
    std::shared_ptr<Engine::CancellationTokenSource> cts = std::make_shared<Engine::CancellationTokenSource>();
    Engine::CancellationTokenSource cacheCts;
    bool disposed = false;
};

CoordAvatarThumbFactory::CoordAvatarThumbFactory() : state_(std::make_shared<State>()) {}

CoordAvatarThumbFactory::~CoordAvatarThumbFactory() { Dispose(); }

CoordAvatarThumbFactory::TextureProperty CoordAvatarThumbFactory::TargetTextureRp() const {
    return state_->targetTextureRp;
}

Engine::Task<TexturePtr> CoordAvatarThumbFactory::RenderHeadAsync(
    std::vector<ThumbnailCreator::CreateParameter> parameters, Engine::CancellationToken token) {
    const auto creator = std::make_shared<ThumbnailCreator>(true);
    TexturePtr texture;
    try {
        Engine::Task<std::optional<ThumbnailCreator::Bytes>> rendering =
            creator->CreateThumbnailAsync(std::move(parameters), ThumbnailCreator::ThumbnailType::Head,
                                          ThumbnailCreator::ImageType::Jpg, Engine::Color(1, 1, 1, 1), token);
        const std::optional<ThumbnailCreator::Bytes> bytes = co_await rendering;
        if (bytes && !token.IsCancellationRequested()) {
            const ThumbnailCreator::ThumbnailConfig& config =
                ThumbnailCreator::ConfigOf(ThumbnailCreator::ThumbnailType::Head);
            texture = Engine::Texture2D::Create(config.Width, config.Height);
            if (!texture->LoadImage(*bytes)) {
                DestroyTexture(texture);
                texture = nullptr;
                Engine::Debug::LogWarning("An avatar icon could not be decoded.");
            }
        }
    } catch (const Engine::OperationCanceledException&) {
        texture = nullptr;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("An avatar icon could not be rendered: ") + error.what());
        texture = nullptr;
    }
    creator->Dispose();
    co_return texture;
}

Engine::Task<void> CoordAvatarThumbFactory::CreateTargetTextureAsync(
    std::int64_t avatarId, std::vector<ThumbnailCreator::CreateParameter> parameters,
    Engine::CancellationToken cancellationToken) {
    // Held for the call: an observer may destroy the factory.
    const std::shared_ptr<State> keep = state_;
    State& state = *keep;
    if (state.disposed || avatarId == state.currentAvatarId) return Engine::Tasks::CompletedTask();
    state.currentAvatarId = avatarId;
    if (!state.cts->IsCancellationRequested()) state.cts->Cancel();
    Empty(state.targetTextureRp);
    if (state.disposed) return Engine::Tasks::CompletedTask();
    state.cts = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({cancellationToken}));
    return RenderTargetAsync(keep, std::move(parameters), state.cts);
}

Engine::Task<void> CoordAvatarThumbFactory::RenderTargetAsync(
    std::shared_ptr<State> state, std::vector<ThumbnailCreator::CreateParameter> parameters,
    std::shared_ptr<Engine::CancellationTokenSource> source) {
    Engine::Task<TexturePtr> rendering = RenderHeadAsync(std::move(parameters), source->Token());
    const TexturePtr texture = co_await rendering;
    // Superseded by a newer target (or the factory's end) meanwhile: the icon is not shown.
    if (source->IsCancellationRequested() || state->disposed || state->cts != source || !texture) {
        DestroyTexture(texture);
        co_return;
    }
    Replace(state->targetTextureRp, texture);
}

CoordAvatarThumbFactory::TextureProperty CoordAvatarThumbFactory::GetAvatarTexture(
    std::int64_t avatarId, const ThumbnailCreator::CreateParameter& parameter) {
    // Held for the call: an observer may destroy the factory.
    const std::shared_ptr<State> keep = state_;
    State& state = *keep;
    const std::size_t hash = parameter.GetHashCode();
    auto found = state.avatarTexDic.find(avatarId);
    if (found != state.avatarTexDic.end() && found->second.hash == hash) return found->second.texture;
    if (found == state.avatarTexDic.end()) found = state.avatarTexDic.emplace(avatarId, State::CacheEntry{}).first;
    found->second.hash = hash;
    // A handle of its own: an observer told of the emptying may clear the cache.
    Engine::Rx::ReactiveProperty<TexturePtr> property = found->second.texture;
    const Engine::CancellationToken token = state.cacheCts.Token();
    Empty(property);
    if (!state.disposed) RenderCachedAsync(keep, property, parameter, token).Forget();
    return property;
}

Engine::Task<void> CoordAvatarThumbFactory::RenderCachedAsync(std::shared_ptr<State> state,
                                                              Engine::Rx::ReactiveProperty<TexturePtr> property,
                                                              ThumbnailCreator::CreateParameter parameter,
                                                              Engine::CancellationToken token) {
    Engine::Task<TexturePtr> rendering = RenderHeadAsync({std::move(parameter)}, token);
    const TexturePtr texture = co_await rendering;
    if (!texture) co_return;
    // Dropped from the cache meanwhile (cleared or disposed): nobody is served this icon.
    if (token.IsCancellationRequested() || state->disposed) {
        DestroyTexture(texture);
        co_return;
    }
    Replace(property, texture);
}

void CoordAvatarThumbFactory::ClearCachedTexture() {
    // Held for the call: an observer may destroy the factory.
    const std::shared_ptr<State> keep = state_;
    State& state = *keep;
    state.cacheCts.Cancel();
    // Taken out first: an observer told of an emptying may ask for icons again.
    std::map<std::int64_t, State::CacheEntry> dropped = std::move(state.avatarTexDic);
    state.avatarTexDic.clear();
    for (auto& [avatarId, entry] : dropped) Empty(entry.texture);
    // From now on cancelling the target render cancels the cached renders too.
    state.cacheCts = Engine::CancellationTokenSource::CreateLinkedTokenSource({state.cts->Token()});
}

void CoordAvatarThumbFactory::Dispose() {
    // Held for the call: an observer may destroy the factory.
    const std::shared_ptr<State> keep = state_;
    State& state = *keep;
    if (!state.cts->IsCancellationRequested()) state.cts->Cancel();
    Empty(state.targetTextureRp);
    ClearCachedTexture();
    state.disposed = true;
}

}  // namespace Tamsine::Coord
