#pragma once

#include <memory>
#include <tuple>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"

namespace Brivel::UI {

// Fades the colour of the image on its own object over a time, one step per frame, and can destroy
// the object when the fade ends. The layer stack's curtain. Each Run supersedes the fade before it,
// which stops where it is; destroying the component stops the fade under way.
class Fader : public Engine::MonoBehaviour {
public:
    using RequiredComponents = std::tuple<Engine::RectTransform, Engine::Image>;

    Fader();
    ~Fader() override;

    // The image and rectangle on this object, looked up on first use.
    Engine::Image* Image();
    Engine::RectTransform* RectTransform();

    // From the image's present colour to `endColor`.
    void Run(Engine::Color endColor, float fadeDuration, bool destroy);
    // From `start` to `end` over `duration` seconds of game time. The first step (colour `start`,
    // or `end` at once for a fade that has nothing to do) runs inside the call.
    void Run(Engine::Color start, Engine::Color end, float duration, bool destroy);

private:
    Engine::Task<void> FadeRoutine(Engine::Color start, Engine::Color end, float duration, bool destroy,
                                   double startTime, Engine::CancellationToken token);
    void Finish(Engine::Color end, bool destroy);

    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource;
    Engine::ObjectRef<Engine::Image> imageCache;
    Engine::ObjectRef<Engine::RectTransform> rectCache;
};

}  // namespace Brivel::UI
