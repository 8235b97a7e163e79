#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/tween/TweenCore.h"

namespace Engine::Detail {
namespace {

// After the task system has abandoned pending awaits (order 0), so dropping the tweens' completion
// sources resumes nobody.
constexpr int shutdownOrder = 50;

bool SameObject(const ObjectRef<Object>& ref, const Object& object) {
    const std::weak_ptr<Object>& weak = ref.Weak();
    const std::weak_ptr<const Object> other = object.weak_from_this();
    return !weak.owner_before(other) && !other.owner_before(weak) && !other.expired();
}

}  // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager()
    : update_(PlayerLoop::Register(FramePhase::Animation, [this] { Update(); }, 0, PlayerLoopLifetime::Process)),
      shutdown_(Application::OnShutdown([this] { Shutdown(); }, shutdownOrder)) {
    tweens_.reserve(256);
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    ENGINE_ASSERT_MAIN_THREAD("Tweens");
    tweens_.push_back(std::move(tween));
}

void TweenManager::Update() {
    const auto [gameDelta, unscaledDelta] = frameDelta_.Next();

    // Tweens made during this run start next frame.
    for (std::size_t i = 0, count = tweens_.size(); i < count; ++i) {
        TweenCore* tween = tweens_[i].get();  // the list keeps it alive until Compact
        if (tween->nested || !tween->alive) continue;
        try {
            tween->Update(gameDelta, unscaledDelta);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& tween) {
        if (tween->nested) return true;  // its sequence owns it now
        if (tween->alive) return false;
        tween->ReleaseCallbacks();
        return true;
    });
}

int TweenManager::KillTarget(const Object& target, bool complete) {
    int killed = 0;
    for (std::size_t i = 0, count = tweens_.size(); i < count; ++i) {
        TweenCore* tween = tweens_[i].get();
        if (tween->nested || !tween->alive || !tween->hasTarget || !SameObject(tween->target, target)) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    for (std::size_t i = 0, count = tweens_.size(); i < count; ++i) {
        TweenCore* tween = tweens_[i].get();
        if (tween->nested || !tween->alive) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& tween) {
        return tween->alive && !tween->nested;
    }));
}

void TweenManager::Shutdown() {
    // Nothing of a tween runs at shutdown: no callbacks, and its awaits end as every pending await does.
    auto tweens = std::move(tweens_);
    tweens_.clear();
    for (auto& tween : tweens) tween->Abandon();
    frameDelta_.Reset();
}

}  // namespace Engine::Detail
