#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Image;
}

namespace Tamsine::UI {

// The band under a post picture, tinted with the colour sampled from the picture's bottom edge.
class PostFooterView : public Engine::MonoBehaviour {
public:
    static constexpr float ColorSeconds = 0.2f;

    Engine::ObjectRef<Engine::Image> bgImg;
    Engine::ObjectRef<Engine::Image> gradImg;

    // Tweens both images to the colour from where they are now; a running tween stops first.
    void UpdateFooterColor(Engine::Color color);
    void Setup();
    Engine::CompositeDisposable& Disposable() { return disposable_; }

protected:
    void OnDestroy() override;

private:
    void KillSequence();

    Engine::CompositeDisposable disposable_;
    Engine::Sequence sequence_;
    bool hasSequence_ = false;
};

// An effect object the layout may switch on.
class PostLikeEffect : public Engine::MonoBehaviour {
public:
    Engine::ObjectRef<Engine::GameObject> likeEff;

    void Setup();
    void Play();
};

}  // namespace Tamsine::UI
