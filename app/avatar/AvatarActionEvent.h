#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEventTarget.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Tamsine {

class Avatar;

// The receiver of the avatar's body-clip events, on the avatar node: it attaches and removes
// extra objects on bones, turns the avatar and pauses or resumes its spring bones. Clips reach it
// through the engine's event delivery by the names of EventNames(); each name is bound to its
// operation in a fixed table, never looked up any other way. Main thread.
class AvatarActionEvent final : public Engine::MonoBehaviour, public Engine::AnimationEventTarget {
public:
    using LoadObject = std::function<Engine::Rx::Observable<Engine::Template<Engine::GameObject>>(const std::string&)>;

    // Objects at this index or above survive DelObject(0).
    static constexpr std::int32_t ResidentThreshold = 100;
    // Attached objects come only from the built-in templates under this folder, at indexes
    // 1..MaxIndex, at most MaxObjects at a time.
    static constexpr std::string_view AttachPathPrefix = "Avatar/Attach/";
    static constexpr std::int32_t MaxIndex = 999;
    static constexpr std::size_t MaxObjects = 100;

    // One event handled, as the clip gave it: the parameter as text, "" for those without one.
    struct Action {
        std::string functionName;
        std::string parameter;
    };

    AvatarActionEvent();
    ~AvatarActionEvent() override;

    // The function names clips call, in the table's order.
    static std::span<const std::string_view> EventNames();

    void Init(Avatar* avatar, LoadObject loadObject);

    // "INDEX@BONE@TEMPLATE"; anything else is ignored.
    void AddObject(const std::string& param);
    void AddObject(std::int32_t index, std::string_view addBone, std::string_view objectName);
    // 0 removes every object below ResidentThreshold; another index the object there.
    void DelObject(std::int32_t index);
    void DelObjectAll();
    // "left_down" or "right_down"; other texts are ignored.
    void Direction(const std::string& param);
    void FlipDirectionLR();
    void PauseSpring();
    void ResumeSpring();
    // Events the clips carry that this avatar does nothing with.
    void FlipDirectionDU() {}
    void PlaySE(const std::string&) {}
    void PlaySystemSE(const std::string&) {}
    void PlayVoice(const std::string&) {}

    // The live attached objects by index.
    std::map<std::int32_t, Engine::GameObject*> Objects() const;
    Avatar* GetAvatar() const;
    // Template loads started and not yet finished (finished ones are forgotten at the next load).
    std::size_t PendingLoadCount() const;

    // Each clip event this receiver handled, after handling it.
    Engine::Rx::Observable<Action> ActionObservable() const { return actionSubject_.AsObservable(); }

protected:
    void OnDestroy() override;

private:
    void Handle(const Engine::AnimationEvent& event);
    void Attach(std::int32_t index, const std::string& objectName, const Engine::ObjectRef<Engine::Transform>& bone,
                const Engine::Template<Engine::GameObject>& objectTemplate);
    std::size_t LiveObjectCount() const;
    void DisposeLoads();

    Engine::ObjectRef<Avatar> avatar_;
    std::map<std::int32_t, Engine::ObjectRef<Engine::GameObject>> objectList_;
    LoadObject loadObject_;
    // Template loads still running; finished ones are dropped at the next load.
    struct PendingLoad {
        std::shared_ptr<bool> finished;
        Engine::Disposable subscription;
    };
    std::vector<PendingLoad> loads_;
    Engine::Rx::Subject<Action> actionSubject_;
};

}  // namespace Tamsine
