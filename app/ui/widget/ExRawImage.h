#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/widget/ImageRect.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/ui/RawImage.h"

namespace Engine {
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Tamsine {
class ITextureLoader;
}

namespace Tamsine::UI {

class ExImage;

// The app's raw image widget: a texture by web address through the one URL loader start-up
// installs, with a child "loading" showing the loading picture while there is no texture (a load
// runs, failed, or had no address). The loader keeps the texture referenced until the next load on
// this image, the caller's cancellation or the image's destruction. Main thread.
class ExRawImage : public Engine::RawImage {
public:
    // One texture (null: nothing usable), then completion; the texture stays referenced until the
    // token is cancelled.
    using LoadDelegate =
        std::function<Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>>(const std::string& url, Engine::CancellationToken)>;
    // Drops cached textures unreferenced for more than the seconds given.
    using CompressDelegate = std::function<void(float bufferSeconds)>;

    static void SetLoadMethod(std::shared_ptr<Engine::Sprite> loadTexture, ITextureLoader* textureLoader);
    // The same with any loader of that shape (the probe's, a test's).
    static void SetLoadMethod(std::shared_ptr<Engine::Sprite> loadTexture, LoadDelegate loader, CompressDelegate compress);
    static const std::shared_ptr<Engine::Sprite>& LoadTexture();
    static ITextureLoader* TextureLoader();

    ExRawImage();
    ~ExRawImage() override;

    // Seconds an unreferenced downloaded texture may stay cached.
    std::int32_t cacheBufferSeconds = 3;

    // One value once the load is handled (shown, or back in the loading state); nothing happens
    // until it is subscribed. A load superseded by a newer one completes without a value.
    Engine::Rx::Observable<Engine::Rx::Unit> SetUrlObservable(const std::string& url, bool setNativeSize,
                                                             Engine::CancellationToken ct = {});
    // The same, subscribed for the image's lifetime.
    void SetUrlAsync(const std::string& url, bool setNativeSize, Engine::CancellationToken ct = {});
    bool IsLoadingTexture() const;
    // Restores the rectangle recorded at the first load, then applies the display ratio.
    void SetDefaultSize(float displayRatio);

    const std::string& currentUrl() const { return currentUrl_; }
    // The loading child; null while a texture is shown.
    ExImage* LoadingChild() const;

protected:
    void OnDestroy() override;

private:
    Engine::Disposable SetObservable(const std::string& url, bool setNativeSize, Engine::CancellationToken ct,
                                     const Engine::Rx::Observer<Engine::Rx::Unit>& observer);
    void OnLoaded(std::shared_ptr<Engine::Texture2D> texture, bool setNativeSize);
    void CancelLoad();
    void ShowLoading();
    static void CompressCache(float bufferSeconds);

    std::string currentUrl_;
    ImageRect defaultRect_;
    Engine::ObjectRef<ExImage> loading_;
    std::unique_ptr<Engine::CancellationTokenSource> cts_;
    Engine::SerialDisposable urlSubscription_;
};

}  // namespace Tamsine::UI
