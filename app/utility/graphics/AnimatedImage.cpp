/*
 * Turns a GIF address into textures with running end times and plays them in a raw image.
 * LoadAsync clears the previous GIF, shows the indicator and subscribes to the shared loader; the
 * data then goes to LoadRaw, which fills the frame list, sizes the widget and subscribes
 * UpdateFrame to the engine's updates. The cancellation, the loader subscription, the GIF's scope
 * and the playback all sit in disposable_, so Clear or destruction ends them together. SetLoader
 * has to run before the first load, because the loader and the indicator template are shared by
 * the instances.
 */
#include "app/utility/graphics/AnimatedImage.h"

#include <cmath>

#include "app/asset/GifData.h"
#include "app/asset/GifLoader.h"
#include "app/utility/GiphyUtility.h"
#include "app/utility/graphics/LoadingIndicator.h"
#include "app/utility/text/UriExtention.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/RawImage.h"

namespace Tamsine {

namespace {

struct AnimatedImageShared {
    // Not owned: the loader must outlive the images that use it.
    IGifLoader* loader = nullptr;
    Engine::Template<Engine::GameObject> loadingTemplate;
};

AnimatedImageShared& AnimatedImageStatics() {
    static AnimatedImageShared shared;
    return shared;
}

// "true" or "false" in any case; anything else is false.
bool ParseVerifiedFlag(const std::optional<std::string>& value) {
    return value && Engine::ToLowerInvariant(*value) == "true";
}

}  // namespace

void AnimatedImage::SetLoader(IGifLoader* loader) {
    auto& shared = AnimatedImageStatics();
    shared.loader = loader;
    // Registers the builder under the path that the next line loads, so it has to come first.
    LoadingIndicator::RegisterTemplate();
    shared.loadingTemplate = Engine::Template<Engine::GameObject>::Load(LoadingIndicator::TemplatePath);
}

Engine::RawImage* AnimatedImage::Image() {
    if (!image_ && gameObject()) image_ = gameObject()->GetComponent<Engine::RawImage>();
    return image_.Get();
}

Engine::RectTransform* AnimatedImage::ImageRect() {
    return gameObject() ? dynamic_cast<Engine::RectTransform*>(transform()) : nullptr;
}

void AnimatedImage::Load(std::string url, bool isNativeSize, bool isDownSample, bool useOfficalMark, float maxSize,
                         Engine::CancellationToken ct) {
    LoadAsync(std::move(url), isNativeSize, isDownSample, useOfficalMark, maxSize, ct).Forget();
}

Engine::Task<void> AnimatedImage::LoadAsync(std::string url, bool isNativeSize, bool isDownSample,
                                            bool useOfficalMark, float maxSize, Engine::CancellationToken ct) {
    // Read from the address as given, before the down-sampled one replaces it.
    const bool verified = useOfficalMark && ParseVerifiedFlag(UriExtention::GetQuery(url, GiphyUtility::IsVerifiedKey).second);
    if (Engine::GameObject* mark = officialMark_.Get()) mark->SetActive(verified);

    if (isDownSample) url = GiphyUtility::GetDownSampledUrl(url);
    // The same GIF already on screen keeps playing. The comparison follows the down-sampling
    // because url_ holds the final address. A hidden image, as during a pending load, does not
    // count as shown, so the same address is then loaded again.
    if (url == url_ && Image() && Image()->enabled()) co_return;

    url_ = url;
    // Also cancels the load still pending, whose cancellation sits in disposable_.
    Clear();
    if (Engine::Trim(url).empty()) co_return;

    if (Engine::RawImage* image = Image()) image->SetEnabled(false);
    auto& shared = AnimatedImageStatics();
    // Clear leaves the indicator alone, so one left by an unfinished load is used again instead of
    // adding a second.
    if (!loading_ && shared.loadingTemplate) {
        Engine::GameObject* indicator = shared.loadingTemplate.Instantiate(transform());
        indicator->transform()->SetLocalPosition({0, 0, 0});
        indicator->transform()->SetLocalScale({1, 1, 1});
        loading_ = indicator;
    }

    // Cancelled by the caller's token or by the disposable added next, whichever comes first.
    auto source = std::make_shared<Engine::CancellationTokenSource>(Engine::CancellationTokenSource::CreateLinkedTokenSource({ct}));
    disposable_.Add(Engine::Disposable::Create([source] {
        if (!source->IsCancellationRequested()) source->Cancel();
    }));
    const Engine::CancellationToken token = source->Token();
    if (!shared.loader) co_return;

    // Done: the frames are on screen, or the loader had nothing to give.
    auto done = std::make_shared<bool>(false);
    GifLoader& gifs = shared.loader->Gif();
    // The callbacks and the wait share the done flag through a shared_ptr, so it stays valid
    // whichever of them ends last. The token check in the callback keeps a late result of a
    // cancelled load off the widget.
    Engine::Disposable subscription = (fromOtherUsers ? gifs.LoadPostedAsync(url) : gifs.LoadAsync(url)).Subscribe(
        [this, token, done, isNativeSize, maxSize](const std::shared_ptr<GifData>& data) {
            if (!data || token.IsCancellationRequested()) return;
            LoadRaw(data, isNativeSize, maxSize);
            *done = true;
            onLoaded_.OnNext(Engine::Rx::Unit{});
        },
        [done]() { *done = true; });
    disposable_.Add(subscription);
    auto stop = std::make_shared<Engine::CancellationTokenRegistration>(token.Register([subscription] { subscription.Dispose(); }));
    disposable_.Add(Engine::Disposable::Create([stop] { stop->Dispose(); }));

    // A named task: g++ 12 destroys the temporaries of a co_await expression twice.
    auto wait = Engine::Tasks::WaitUntil([done] { return *done; }, token);
    try {
        // Cancellation ends the wait by an exception, swallowed below. Nothing after this point
        // touches the component, which may already be destroyed.
        co_await wait;
    } catch (const Engine::OperationCanceledException&) {
    } catch (const Engine::ObjectDisposedException&) {
    }
}

// Converts delays into end times: 0.1, 0.2 and 0.1 s become 0.1, 0.3 and 0.4. A frame without a
// delay takes no time. The sum starts at 0, so this relies on Clear having emptied the frame list.
void AnimatedImage::LoadRaw(const std::shared_ptr<GifData>& gif, bool isNativeSize, float maxSize) {
    float sum = 0;
    for (std::size_t i = 0; i < gif->Frames.size(); ++i) {
        sum += i < gif->Delays.size() ? gif->Delays[i] : 0.0f;
        frames_.push_back({gif->Frames[i], sum});
    }
    disposable_.Add(gif->Scope());
    if (auto* loader = AnimatedImageStatics().loader) loader->Gif().Compress();

    Engine::RawImage* image = Image();
    const std::shared_ptr<Engine::Texture2D> first = frames_.empty() ? nullptr : frames_.front().Texture;
    if (image) {
        image->SetTexture(first);
        // A GIF without frames leaves the image hidden.
        image->SetEnabled(first != nullptr);
    }
    currentFrame_ = first ? 0 : -1;
    LateInit(isNativeSize, maxSize);

    // Tied to disposable_ and not to the load's token: cancelling the token after loading does not
    // stop playback, but Clear does.
    disposable_.Add(Engine::Rx::EveryUpdate().Subscribe([this, paused = paused_](std::int64_t) {
        if (!*paused) UpdateFrame(Engine::Time::deltaTime());
    }));
}

void AnimatedImage::LateInit(bool isNativeSize, float maxSize) {
    if (isNativeSize) {
        if (Engine::RawImage* image = Image()) image->SetNativeSize();
    } else {
        AdjustAspect(maxSize);
    }
    if (Engine::GameObject* indicator = loading_.Get()) Engine::Object::Destroy(indicator);
    // Forgotten so that the next load creates a new indicator.
    loading_.Reset();
}

void AnimatedImage::AdjustAspect(float maxSize) {
    if (maxSize <= 0 || frames_.empty() || !frames_.front().Texture) return;
    Engine::RectTransform* rect = ImageRect();
    if (!rect) return;
    const float w = static_cast<float>(frames_.front().Texture->width());
    const float h = static_cast<float>(frames_.front().Texture->height());
    // The longer side becomes maxSize and the other keeps the ratio: with maxSize 300, a 200 x 100
    // frame gives 300 x 150 and a 100 x 200 frame 150 x 300.
    if (h > w) rect->SetSizeDelta({w / h * maxSize, maxSize});
    else rect->SetSizeDelta({maxSize, h / w * maxSize});
}

// The index is not checked; callers must pass one that lies within the frame list.
void AnimatedImage::Show(int index) {
    currentFrame_ = index;
    if (Engine::RawImage* image = Image()) image->SetTexture(frames_[static_cast<std::size_t>(index)].Texture);
}

void AnimatedImage::UpdateFrame(float elapsedTime) {
    if (frames_.empty() || !Image()) return;
    const float length = Length();
    // Frames that take no time at all hold the first one.
    if (!(length > 0)) {
        time_ = 0;
        Show(0);
        return;
    }
    // Wraps at the end: with a length of 0.4, 0.35 + 0.15 = 0.5 becomes 0.1.
    time_ = std::fmod(time_ + elapsedTime, length);
    // fmod keeps the sign, so stepping back to -0.1 becomes 0.3.
    if (time_ < 0) time_ += length;
    // Catches NaN, and a tiny negative value that the addition rounded up to the full length.
    if (!(time_ >= 0 && time_ < length)) time_ = 0;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // The first frame ending at or after the position wins: with ends 0.1, 0.3 and 0.4,
        // position 0.2 shows index 1. The last end equals the length, so a frame is always found.
        if (frames_[i].EndTime >= time_) {
            Show(static_cast<int>(i));
            return;
        }
    }
}

void AnimatedImage::Restart() {
    time_ = 0;
    if (!frames_.empty() && Image()) Show(0);
}

// Stops only the automatic updates; UpdateFrame called by hand still advances.
Engine::Disposable AnimatedImage::PauseScope() {
    *paused_ = true;
    // Holds the shared flag and not the component, so it may be disposed after the component is
    // gone.
    return Engine::Disposable::Create([paused = paused_] { *paused = false; });
}

std::shared_ptr<Engine::Sprite> AnimatedImage::GetSprite() const {
    if (frames_.empty() || !frames_.front().Texture) return nullptr;
    const auto& texture = frames_.front().Texture;
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                        static_cast<float>(texture->height())),
                                  {0, 0});
}

void AnimatedImage::Clear() {
    // Goes first, so that the pending load and the playback have stopped before their frames are
    // removed.
    disposable_.Clear();
    frames_.clear();
    time_ = 0;
    currentFrame_ = -1;
    if (Engine::RawImage* image = Image()) {
        image->SetTexture(nullptr);
        image->SetEnabled(false);
    }
}

// The load and playback callbacks hold a raw pointer to this component, so they must end with it.
void AnimatedImage::OnDestroy() { disposable_.Dispose(); }

}  // namespace Tamsine
