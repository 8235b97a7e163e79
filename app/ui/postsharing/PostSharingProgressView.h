#pragma once

#include <memory>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tween/Tween.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI {

class ExButton;
class ExImage;

// The export progress dialog: a bar and a cancel button. Used by sharing and by the bulk save.
class PostSharingProgressView final : public AbstractSubLayer {
public:
    static constexpr float BarSeconds = 0.1f;

    // Set by the template.
    Engine::ObjectRef<ExImage> barImage;
    Engine::ObjectRef<Engine::RectTransform> barFrame;
    Engine::ObjectRef<ExButton> cancelButton;

    PostSharingProgressView();
    ~PostSharingProgressView() override;

    // The back key and the cancel button.
    Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const;
    // Animates the bar from fraction prev to fraction curr.
    void UpdateProgress(float prev, float curr);
    // The bar's width now, in canvas units (tests and the probe read it).
    float BarWidth() const;
    // Each fraction UpdateProgress sends the bar to, when it is sent (the probe prints them).
    Engine::Rx::Observable<float> ProgressObs() const { return progressSubject; }
    Engine::Vector2 MaxGaugeSize() const { return maxGaugeSize; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    void SetBar(float fraction);

    Engine::CompositeDisposable openDisposables;
    Engine::Vector2 maxGaugeSize;
    Engine::Tween sequence;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::Rx::Subject<float> progressSubject;
};

}  // namespace Tamsine::UI
