#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class RawImage;
class RectTransform;
class Sprite;
class Texture2D;
}

namespace Tamsine {

class GifData;
class IGifLoader;

// Plays an animated GIF in the raw image of its object: asks the app's GIF loader for the frames of
// a GIF address, shows the loading indicator meanwhile, sizes the widget, shows the verified mark
// as the address's "is_verified" says, and advances the frames every frame by their delays. The
// post picture renderer drives it by hand instead (PauseScope, Restart, UpdateFrame). Main thread.
class AnimatedImage : public Engine::MonoBehaviour {
public:
    struct FrameData {
        std::shared_ptr<Engine::Texture2D> Texture;
        // Seconds from the start at which this frame ends.
        float EndTime = 0;
    };

    // The GIF comes from another user's post: it loads through the loader's posted-GIF check.
    bool fromOtherUsers = false;

    // Set once at start-up: the GIF source, and the loading indicator's template.
    static void SetLoader(IGifLoader* loader);

    // The verified mark (may be none).
    void SetOfficialMark(Engine::GameObject* mark) { officialMark_ = mark; }
    Engine::GameObject* officialMark() const { return officialMark_.Get(); }

    // Starts LoadAsync without waiting for it.
    void Load(std::string url, bool isNativeSize, bool isDownSample, bool useOfficalMark, float maxSize,
              Engine::CancellationToken ct = {});
    // Shows the GIF at url: at the texture's size, or fitted into a square of maxSize; the
    // down-sampled file when isDownSample; the verified mark as the address says when
    // useOfficalMark. Completes when the frames are on screen, when the loader had no GIF (the
    // widget stays hidden, the indicator shown) or when the load is cancelled (by ct, Clear, a new
    // load or destruction); a cancellation never raises.
    Engine::Task<void> LoadAsync(std::string url, bool isNativeSize, bool isDownSample, bool useOfficalMark,
                                 float maxSize, Engine::CancellationToken ct = {});

    // Advances the play position (wrapping at Length) and shows the frame it falls in.
    void UpdateFrame(float elapsedTime);
    // Back to the first frame.
    void Restart();
    // No automatic playback until the returned disposable is disposed (pauses do not nest).
    Engine::Disposable PauseScope();
    // A sprite over the whole first frame, pivot at the bottom left; null without frames.
    std::shared_ptr<Engine::Sprite> GetSprite() const;
    // Stops and empties the component; a pending load ends.
    void Clear();

    // Fires when a load has put its frames on screen.
    Engine::Rx::Observable<Engine::Rx::Unit> OnLoaded() const { return onLoaded_.AsObservable(); }

    const std::vector<FrameData>& frames() const { return frames_; }
    // The EndTime of the last frame, 0 without frames.
    float Length() const { return frames_.empty() ? 0.0f : frames_.back().EndTime; }
    float time() const { return time_; }
    const std::string& url() const { return url_; }
    bool isPaused() const { return *paused_; }
    // The loading indicator shown now, or null.
    Engine::GameObject* loading() const { return loading_.Get(); }
    // The index of the frame shown, -1 when none.
    int CurrentFrameIndex() const { return currentFrame_; }

    Engine::RawImage* Image();
    Engine::RectTransform* ImageRect();

protected:
    void OnDestroy() override;

private:
    void LoadRaw(const std::shared_ptr<GifData>& gif, bool isNativeSize, float maxSize);
    void LateInit(bool isNativeSize, float maxSize);
    void AdjustAspect(float maxSize);
    void Show(int index);

    Engine::ObjectRef<Engine::GameObject> officialMark_;
    Engine::Rx::Subject<Engine::Rx::Unit> onLoaded_;
    std::vector<FrameData> frames_;
    std::string url_;
    float time_ = 0;
    int currentFrame_ = -1;
    Engine::ObjectRef<Engine::RawImage> image_;
    std::shared_ptr<bool> paused_ = std::make_shared<bool>(false);
    Engine::ObjectRef<Engine::GameObject> loading_;
    Engine::CompositeDisposable disposable_;
};

}  // namespace Tamsine
