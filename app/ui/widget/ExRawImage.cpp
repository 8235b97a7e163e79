/*
 * Shows a texture fetched by address and puts a loading child in its place while there is none.
 * SetUrlAsync subscribes to SetUrlObservable, whose subscription runs SetObservable; that either
 * finishes at once or starts the shared loader, whose result reaches OnLoaded. Each load has its
 * own cancellation token, which a later load or the image's destruction cancels, so a late result
 * is recognised and dropped. The loader and the loading picture are static state shared by all
 * instances.
 */
#include "app/ui/widget/ExRawImage.h"

#include <cmath>
#include <exception>
#include <utility>

#include "app/asset/ITextureLoader.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Utf16.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/asset/RawImageLoader.h"

namespace Tamsine::UI {
namespace {

struct ExRawImageStatics {
    std::shared_ptr<Engine::Sprite> loadTexture;
    ITextureLoader* textureLoader = nullptr;
    ExRawImage::LoadDelegate loader;
    ExRawImage::CompressDelegate compress;
};

ExRawImageStatics& RawImageStatics() {
    static ExRawImageStatics statics;
    return statics;
}

}  // namespace

// The delegates keep the bare pointer, so the texture loader must outlive every load and cache
// clean-up made through them. A null one leaves both delegates empty.
void ExRawImage::SetLoadMethod(std::shared_ptr<Engine::Sprite> loadTexture, ITextureLoader* textureLoader) {
    LoadDelegate loader;
    CompressDelegate compress;
    if (textureLoader) {
        loader = [textureLoader](const std::string& url, Engine::CancellationToken ct) {
            return textureLoader->RawImage().LoadAsync(url, ct);
        };
        compress = [textureLoader](float seconds) { textureLoader->RawImage().Compress(seconds); };
    }
    SetLoadMethod(std::move(loadTexture), std::move(loader), std::move(compress));
    // Set last, because the other overload resets this pointer to null.
    RawImageStatics().textureLoader = textureLoader;
}

void ExRawImage::SetLoadMethod(std::shared_ptr<Engine::Sprite> loadTexture, LoadDelegate loader,
                               CompressDelegate compress) {
    auto& statics = RawImageStatics();
    statics.loadTexture = std::move(loadTexture);
    statics.textureLoader = nullptr;
    statics.loader = std::move(loader);
    statics.compress = std::move(compress);
}

const std::shared_ptr<Engine::Sprite>& ExRawImage::LoadTexture() { return RawImageStatics().loadTexture; }
ITextureLoader* ExRawImage::TextureLoader() { return RawImageStatics().textureLoader; }

void ExRawImage::CompressCache(float bufferSeconds) {
    if (const auto& compress = RawImageStatics().compress) compress(bufferSeconds);
}

ExRawImage::ExRawImage() = default;

ExRawImage::~ExRawImage() {
    if (cts_) cts_->Dispose();
}

ExImage* ExRawImage::LoadingChild() const { return loading_.Get(); }

bool ExRawImage::IsLoadingTexture() const { return loading_.Get() != nullptr; }

Engine::Rx::Observable<Engine::Rx::Unit> ExRawImage::SetUrlObservable(const std::string& url, bool setNativeSize,
                                                                     Engine::CancellationToken ct) {
    // The observable may be subscribed after the image is gone; the reference then yields null and
    // the sequence completes without a value.
    Engine::ObjectRef<ExRawImage> self(this);
    return Engine::Rx::Create<Engine::Rx::Unit>(
        [self, url, setNativeSize, ct](const Engine::Rx::Observer<Engine::Rx::Unit>& observer) -> Engine::Disposable {
            ExRawImage* image = self.Get();
            if (!image) {
                observer.OnCompleted();
                return {};
            }
            return image->SetObservable(url, setNativeSize, ct, observer);
        });
}

void ExRawImage::SetUrlAsync(const std::string& url, bool setNativeSize, Engine::CancellationToken ct) {
    urlSubscription_.SetDisposable(SetUrlObservable(url, setNativeSize, ct).Subscribe());
}

Engine::Disposable ExRawImage::SetObservable(const std::string& url, bool setNativeSize, Engine::CancellationToken ct,
                                             const Engine::Rx::Observer<Engine::Rx::Unit>& observer) {
    // Holds copies and no pointer to the image, so it can still run to its end if an observer
    // destroys the image on the value or the completion.
    auto finish = [observer, bufferSeconds = static_cast<float>(cacheBufferSeconds)] {
        observer.OnNext(Engine::Rx::Unit{});
        observer.OnCompleted();
        CompressCache(bufferSeconds);
    };
    if (url.empty()) {
        CancelLoad();
        ShowLoading();
        finish();
        return {};
    }
    // Case is ignored, so "A.png" and "a.PNG" count as the same address. Requiring a texture lets
    // an address that failed, or was cleared by an empty one, be loaded again.
    if (texture() && Engine::ToLowerInvariant(url) == Engine::ToLowerInvariant(currentUrl_)) {
        finish();
        return {};
    }

    currentUrl_ = url;
    ShowLoading();
    CancelLoad();
    // Linked, so that the caller's token and the image's destruction each end the load, besides
    // CancelLoad.
    cts_ = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({ct, GetCancellationTokenOnDestroy()}));
    const Engine::CancellationToken token = cts_->Token();

    const auto& loader = RawImageStatics().loader;
    // With no loader installed the load counts as handled: the observer gets its value and the
    // image stays in the loading state.
    if (!loader) {
        finish();
        return {};
    }
    Engine::ObjectRef<ExRawImage> self(this);
    // Shared by the copies of deliver in the three callbacks below, so only the first call counts.
    // Without it the completion that follows a picture would deliver null and put the image back
    // into the loading state.
    auto handled = std::make_shared<bool>(false);
    auto deliver = [self, token, handled, setNativeSize, observer, finish](std::shared_ptr<Engine::Texture2D> picture) {
        if (*handled) return;
        *handled = true;
        ExRawImage* image = self.Get();
        // The token is this load's own copy, not the one now in cts_, so a superseded load sees
        // its cancellation even after a newer one has started.
        if (!image || token.IsCancellationRequested()) {
            observer.OnCompleted();
            return;
        }
        image->OnLoaded(std::move(picture), setNativeSize);
        finish();
    };
    // An error, or a completion without a picture, is delivered as null: the loading state returns
    // and the observer still gets a value.
    return loader(url, token).Subscribe(
        [deliver](const std::shared_ptr<Engine::Texture2D>& picture) { deliver(picture); },
        [deliver](const std::exception_ptr&) { deliver(nullptr); }, [deliver] { deliver(nullptr); });
}

// The child is removed and the image enabled for either outcome; on null, ShowLoading then
// disables the image again and builds a new child.
void ExRawImage::OnLoaded(std::shared_ptr<Engine::Texture2D> picture, bool setNativeSize) {
    DestroyLoadingChild(loading_);
    SetEnabled(true);
    if (picture) {
        SetTexture(std::move(picture));
        defaultRect_.Apply(*this, setNativeSize, 1);
    } else {
        ShowLoading();
    }
}

void ExRawImage::CancelLoad() {
    if (cts_ && !cts_->IsCancellationRequested()) cts_->Cancel();
}

void ExRawImage::ShowLoading() {
    defaultRect_.Record(*rectTransform());
    SetTexture(nullptr);
    // Without a texture the raw image would draw a plain rectangle over the parent.
    SetEnabled(false);
    const auto& loadIcon = LoadTexture();
    // Without a loading picture no child is made and the image just stays disabled.
    if (!loadIcon) return;
    ExImage* child = loading_.Get();
    if (!child) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(ExImage::LoadingChildName, transform());
        go->transform()->SetLocalPosition({0, 0, 0});
        go->transform()->SetLocalScale({1, 1, 1});
        child = go->AddComponent<ExImage>();
        child->SetRaycastTarget(false);
        loading_ = child;
    }
    child->gameObject()->SetActive(true);
    child->SetEnabled(true);
    child->SetSprite(loadIcon);
    // Must follow SetSprite, since the native size comes from the sprite.
    child->SetNativeSize();
    child->SetColor(Engine::Color::white());
}

void ExRawImage::SetDefaultSize(float displayRatio) {
    defaultRect_.Record(*rectTransform());
    defaultRect_.Apply(*this, false, displayRatio);
}

void ExRawImage::OnDestroy() {
    // Cancelling comes first so that the loader has given up its reference to the texture before
    // the cache is cleaned.
    CancelLoad();
    urlSubscription_.Dispose();
    CompressCache(static_cast<float>(cacheBufferSeconds));
    Engine::RawImage::OnDestroy();
}

}  // namespace Tamsine::UI
