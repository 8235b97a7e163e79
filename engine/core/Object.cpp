/*
 * Gives engine objects their ids and takes them from alive to destroyed. Destroy marks an object
 * and queues it with a due time; ProcessPendingDestroys later takes the due entries and passes
 * them to RunDestroy, where DestroyImmediate also ends. The queue holds shared references, so a
 * scheduled object's memory outlasts its owner's release. It has no lock, hence the main thread
 * checks.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

std::atomic<std::int32_t> lastInstanceId{0};

std::int32_t NextInstanceId() {
    // Atomic, so objects built on different threads get distinct ids; incrementing first makes the
    // first id 1.
    std::int32_t id = ++lastInstanceId;
    if (id <= 0) {
        // 2^31 objects in one process: ids would repeat, which handles and caches rely on never doing.
        std::abort();
    }
    return id;
}

struct PendingDestroy {
    std::shared_ptr<Object> object;
    double dueGameTime;
};

class DestroyQueue {
public:
    DestroyQueue()
        : endOfFrame_(PlayerLoop::Register(FramePhase::EndOfFrame, [] { Object::ProcessPendingDestroys(); },
                                           1000, PlayerLoopLifetime::Process)),
          shutdown_(Application::OnShutdown([this] { Clear(); }, 100)) {}

    void Add(std::shared_ptr<Object> object, double due) { pending_.push_back({std::move(object), due}); }

    // Objects destroyed meanwhile (by hooks of earlier ones) wait for the next pass.
    std::vector<std::shared_ptr<Object>> TakeDue(double now) {
        std::vector<std::shared_ptr<Object>> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pending_) {
            if (p.dueGameTime <= now)
                due.push_back(std::move(p.object));
            else
                later.push_back(std::move(p));
        }
        pending_ = std::move(later);
        return due;
    }

private:
    // Hooks may schedule more objects during a round, hence the repeats; the cap keeps hooks that
    // go on scheduling from blocking shutdown forever.
    void Clear() {
        // Shutdown destroys everything scheduled, due or not.
        for (int round = 0; round < 100 && !pending_.empty(); ++round)
            for (auto& object : TakeDue(1e300)) Object::DestroyImmediate(object.get());
    }

    // Declared first so that it is destroyed last, after the registrations whose callbacks use it.
    std::vector<PendingDestroy> pending_;
    PlayerLoopRegistration endOfFrame_;
    PlayerLoopRegistration shutdown_;
};

DestroyQueue& PendingDestroys() {
    static DestroyQueue queue;
    return queue;
}

}  // namespace

Object::Object() : instanceId_(NextInstanceId()) {}
Object::Object(std::string name) : instanceId_(NextInstanceId()), name_(std::move(name)) {}
Object::~Object() = default;

void Object::Destroy(Object* object, float delaySeconds) {
    ENGINE_ASSERT_MAIN_THREAD("Object::Destroy");
    // The first schedule stands, even if a later call asks for a shorter delay.
    if (!object || object->destroyState_ != DestroyState::Alive) return;
    auto keep = object->weak_from_this().lock();
    if (!keep) {
        // Not owned by a handle-aware owner: nothing can observe a delay, so end it now.
        object->RunDestroy();
        return;
    }
    object->destroyState_ = DestroyState::Scheduled;
    PendingDestroys().Add(std::move(keep), Time::timeAsDouble() + (delaySeconds > 0 ? delaySeconds : 0));
}

void Object::DestroyImmediate(Object* object) {
    ENGINE_ASSERT_MAIN_THREAD("Object::DestroyImmediate");
    // A scheduled object passes this test; once destroyed here, its queue entry later does
    // nothing.
    if (!object || object->IsDestroyed()) return;
    auto keep = object->weak_from_this().lock();  // hooks may drop the owner's reference
    object->RunDestroy();
}

void Object::ProcessPendingDestroys() {
    for (auto& object : PendingDestroys().TakeDue(Time::timeAsDouble())) object->RunDestroy();
}

void Object::RunDestroy() {
    if (destroyState_ == DestroyState::Destroying || destroyState_ == DestroyState::Destroyed) return;
    if (!CanDestroy()) {
        // Clears Scheduled, so that a later Destroy is not ignored.
        destroyState_ = DestroyState::Alive;
        return;
    }
    // Set before the hook, so a nested destroy of this object returns at once.
    destroyState_ = DestroyState::Destroying;
    try {
        OnDestroyObject();
    } catch (const std::exception& e) {
        Debug::LogException(e, this);
    } catch (...) {
        Debug::LogException(std::current_exception(), this);
    }
    // Reached even after an exception. Until here handles still resolve, so the hook can use the
    // object through them.
    destroyState_ = DestroyState::Destroyed;
}

void ThrowMissingObject() {
    throw NullReferenceException("The object has been destroyed but you are still trying to access it.");
}

}  // namespace Engine
