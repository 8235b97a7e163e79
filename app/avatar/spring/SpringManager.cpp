/*
 * Steps the spring bones of the enabled managers from one callback in the Animation phase.
 * Managers enlist when enabled and leave when disabled, while bones and managers that are not yet
 * prepared wait in two lists, which are worked off at the start of a run before a manager steps. A
 * manager's step then hands each bone that is due the sum of the force providers' pushes and the
 * frame's duration. An exception from one component is logged and the others carry on.
 */
#include "app/avatar/spring/SpringManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

namespace {

// Enabled managers in the order they were enabled; one removed during a run leaves a hole closed
// when the run ends. The lists keep their capacity, so a steady frame allocates nothing.
class SpringStepOfManagers {
public:
    static SpringStepOfManagers& Instance() {
        // Leaked on purpose: managers may be destroyed while statics are torn down.
        static auto* run = new SpringStepOfManagers;
        return *run;
    }

    void Add(SpringManager* manager) { managers_.push_back(manager); }
    void Remove(SpringManager* manager) {
        // Erasing here would shift the later managers under the index loop in Run, which would
        // skip one and then read past the end; a null keeps the positions.
        if (running_)
            std::replace(managers_.begin(), managers_.end(), manager, static_cast<SpringManager*>(nullptr));
        else
            std::erase(managers_, manager);
    }
    void AwaitBone(SpringBone* bone) { pendingBones_.emplace_back(bone); }
    void AwaitManager(SpringManager* manager) { pendingManagers_.emplace_back(manager); }
    void Forget(SpringBone* bone) {
        // Left alone during a run, when PrepareWaiting may be walking this list by index. Outside
        // a run, handles whose bone is already gone are dropped as well.
        if (!running_) std::erase_if(pendingBones_, [bone](const auto& ref) { return ref.Get() == bone || !ref; });
    }

    void Run(float t) {
        // A hook that calls Run from inside a run gets nothing: a nested run would close the holes
        // while the outer loop still counts on its positions.
        if (running_) return;
        running_ = true;
        PrepareWaiting();
        // Managers enabled by a hook during the run wait for the next frame.
        const std::size_t count = managers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Read afresh from the vector each time, since an Add in an earlier step may have
            // moved its storage and a Remove may have nulled this entry.
            SpringManager* manager = managers_[i];
            if (!manager || !manager->isActiveAndEnabled()) continue;
            try {
                manager->Step(t);
            } catch (...) {
                Engine::Debug::LogException(std::current_exception(), manager);
            }
        }
        running_ = false;
        std::erase(managers_, nullptr);
    }

private:
    // The callback captures `this`, which stays valid because the one instance is never freed.
    SpringStepOfManagers()
        : update_(Engine::PlayerLoop::Register(
              Engine::FramePhase::Animation, [this] { Run(Engine::Time::deltaTime()); }, SpringManager::RunOrder,
              Engine::PlayerLoopLifetime::Process)) {}

    void PrepareWaiting() {
        if (pendingBones_.empty() && pendingManagers_.empty()) return;
        // Preparing looks the scene up, which may wake nothing but may throw: each on its own.
        for (std::size_t i = 0; i < pendingManagers_.size(); ++i)
            if (SpringManager* manager = pendingManagers_[i].Get(); manager && !manager->IsPrepared()) PrepareOne(*manager);
        // The size is read again on each pass, so a bone queued while another bone prepares is
        // still reached. A bone queued twice is prepared once, because the second entry finds it
        // prepared.
        for (std::size_t i = 0; i < pendingBones_.size(); ++i)
            if (SpringBone* bone = pendingBones_[i].Get(); bone && !bone->IsPrepared()) PrepareOne(*bone);
        pendingManagers_.clear();
        pendingBones_.clear();
    }

    template <class T>
    static void PrepareOne(T& component) {
        try {
            component.Prepare();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception(), &component);
        }
    }

    std::vector<SpringManager*> managers_;
    std::vector<Engine::ObjectRef<SpringBone>> pendingBones_;
    std::vector<Engine::ObjectRef<SpringManager>> pendingManagers_;
    bool running_ = false;
    Engine::PlayerLoopRegistration update_;
};

}  // namespace

void SpringManagerRun::Add(SpringManager* manager) { SpringStepOfManagers::Instance().Add(manager); }
void SpringManagerRun::Remove(SpringManager* manager) { SpringStepOfManagers::Instance().Remove(manager); }
void SpringManagerRun::AwaitPreparation(SpringBone* bone) { SpringStepOfManagers::Instance().AwaitBone(bone); }
void SpringManagerRun::AwaitPreparation(SpringManager* manager) { SpringStepOfManagers::Instance().AwaitManager(manager); }
void SpringManagerRun::Forget(SpringBone* bone) { SpringStepOfManagers::Instance().Forget(bone); }
void SpringManagerRun::Run(float t) { SpringStepOfManagers::Instance().Run(t); }

void SpringManager::Awake() {
    for (const std::string& path : springBonePaths) {
        // A path that leads nowhere still adds an empty handle, so positions in springBones match
        // those in the path list when springBones starts out empty.
        Engine::Transform* node = Engine::DataNodePath::Resolve(transform(), path);
        springBones.emplace_back(node ? node->gameObject()->GetComponent<SpringBone>() : nullptr);
    }
    springBonePaths.clear();
}

void SpringManager::OnEnable() {
    if (!prepared_) SpringManagerRun::AwaitPreparation(this);
    SpringManagerRun::Add(this);
}

void SpringManager::OnDisable() { SpringManagerRun::Remove(this); }

void SpringManager::Prepare() {
    // Set before the lookup, so a lookup that throws is not queued again at the next enable.
    prepared_ = true;
    forceProviders.clear();
    for (ForceProvider* provider : FindComponentsOfType<ForceProvider>()) forceProviders.emplace_back(provider);
}

void SpringManager::ResetBoneParams() {
    for (const auto& ref : springBones)
        if (SpringBone* bone = ref.Get()) bone->ResetParams();
}

Engine::Vector3 SpringManager::getForcesVector(const SpringBone& bone) const {
    Engine::Vector3 sum = Engine::Vector3::zero();
    // Peek i belongs to provider i, so both lists need the same length. The peeks are mutable
    // because this const method refreshes them.
    if (providerPeeks_.size() != forceProviders.size()) providerPeeks_.resize(forceProviders.size());
    // By index, within both lengths, should a provider change the list while it is asked.
    for (std::size_t i = 0; i < forceProviders.size() && i < providerPeeks_.size(); ++i)
        if (const ForceProvider* provider = providerPeeks_[i].Get(forceProviders[i]);
            provider && provider->isActiveAndEnabled())
            sum += provider->GetForceOnBone(bone);
    return sum;
}

void SpringManager::Step(float t) {
    // At a ratio of 0 the step ends before a single handle is resolved.
    if (dynamicRatio == 0) return;
    if (bonePeeks_.size() != springBones.size()) bonePeeks_.resize(springBones.size());
    for (std::size_t i = 0; i < springBones.size() && i < bonePeeks_.size(); ++i) {
        SpringBone* bone = bonePeeks_[i].Get(springBones[i]);
        // The ratio has to be strictly above the bone's threshold: with the default 0.01, a ratio
        // of 0.01 leaves the bone still and 0.02 moves it. Written as a negated `>`, the test also
        // skips the bone when either number is NaN.
        if (!bone || !(dynamicRatio > bone->threshold)) continue;
        bone->UpdateSpring(getForcesVector(*bone), t);
    }
}

}  // namespace Tamsine
