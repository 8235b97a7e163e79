#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

// Base of every engine object: scene objects, components, textures. Objects live in shared
// ownership (the scene graph or an asset cache owns them); others hold ObjectRef handles that read
// as missing once the object is destroyed. Destroying ends an object's life in the engine but not
// its memory while someone still holds it, so a coroutine of a destroyed component finds its object
// missing instead of freed memory.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Non-zero, unique across all objects of the process, never reused.
    std::int32_t GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Destroy has been asked for (it runs at the end of this frame) or is running now.
    bool IsBeingDestroyed() const { return destroyState_ != DestroyState::Alive; }
    bool IsDestroyed() const { return destroyState_ == DestroyState::Destroyed; }
    // Not destroyed yet: a scheduled destroy, and the object's own destroy hooks while they run,
    // still see it alive. What a game-engine reference compares as "not null".
    bool IsAlive() const { return destroyState_ != DestroyState::Destroyed; }

    // Ends the object at the end of the current frame (after `delaySeconds` of game time when
    // positive). Null, already destroyed or already scheduled objects are ignored.
    static void Destroy(Object* object, float delaySeconds = 0);
    // Ends the object now.
    static void DestroyImmediate(Object* object);
    // Runs the destroys scheduled so far; the frame loop calls it at the end of each frame.
    static void ProcessPendingDestroys();

protected:
    // Does the kind-specific work of ending the object (detach, release, run hooks). Called once.
    virtual void OnDestroyObject() {}
    // Whether a destroy may go ahead now; a refusing object stays alive (and says why).
    virtual bool CanDestroy() const { return true; }

private:
    enum class DestroyState : std::uint8_t { Alive, Scheduled, Destroying, Destroyed };
    void RunDestroy();

    std::int32_t instanceId_;
    std::string name_;
    DestroyState destroyState_ = DestroyState::Alive;
};

// A handle to an engine object that reads as missing (false, null) once the object is destroyed,
// like a game-engine reference compared with null.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    // The object must be owned by a shared_ptr (engine factories create them so); else the handle
    // reads as missing.
    ObjectRef(T* object) {
        if (object) ptr_ = std::shared_ptr<T>(object->weak_from_this().lock(), object);
    }
    ObjectRef(const std::shared_ptr<T>& object) : ptr_(object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    ObjectRef(const ObjectRef<U>& other) : ptr_(other.Weak()) {}

    // The object while it is alive, else null.
    T* Get() const {
        auto p = ptr_.lock();
        return p && p->IsAlive() ? p.get() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const;  // throws NullReferenceException when missing
    T& operator*() const { return *operator->(); }

    const std::weak_ptr<T>& Weak() const { return ptr_; }
    std::shared_ptr<T> Lock() const { return Get() ? ptr_.lock() : nullptr; }
    void Reset() { ptr_.reset(); }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const ObjectRef& a, std::nullptr_t) { return !a; }
    friend bool operator==(const ObjectRef& a, const T* b) { return a.Get() == b; }

private:
    std::weak_ptr<T> ptr_;
};

[[noreturn]] void ThrowMissingObject();

template <class T>
T* ObjectRef<T>::operator->() const {
    T* p = Get();
    if (!p) ThrowMissingObject();
    return p;
}

}  // namespace Engine
