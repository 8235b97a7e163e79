#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/ExactFrameDelta.h"
#include "engine/core/PlayerLoop.h"

namespace Engine {
class Object;
}

namespace Engine::Detail {

class TweenCore;

// Runs every top-level tween once per frame in the Animation phase. Tweens killed meanwhile stay
// in the list, inert, until the end of the next run, so killing from any callback is safe.
class TweenManager {
public:
    static TweenManager& Instance();

    void Add(std::shared_ptr<TweenCore> tween);
    int KillTarget(const Object& target, bool complete);
    int KillAll(bool complete);
    int ActiveCount() const;

private:
    TweenManager();
    void Update();
    void Compact();
    void Shutdown();

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    ExactFrameDelta frameDelta_;
    PlayerLoopRegistration update_;
    PlayerLoopRegistration shutdown_;
};

}  // namespace Engine::Detail
