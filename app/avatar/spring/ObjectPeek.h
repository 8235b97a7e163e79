#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace Tamsine {

// Reads an ObjectRef as its Get() does, for a step that reads the same handles every frame:
// Get() takes and drops a strong reference, two atomic operations, each time. The peek keeps the
// object the handle named when last seen and only checks that the handle still names it (the same
// owner) and that it still lives; a handle set to another object is looked up again.
template <class T>
class ObjectPeek {
public:
    T* Get(const Engine::ObjectRef<T>& ref) {
        const std::weak_ptr<T>& handle = ref.Weak();
        if (handle.owner_before(seen_) || seen_.owner_before(handle)) {
            seen_ = handle;
            object_ = handle.lock().get();
        }
        // Not expired: the owner still holds the object, so the pointer is good.
        if (!object_ || handle.expired()) return nullptr;
        return object_->IsAlive() ? object_ : nullptr;
    }

private:
    std::weak_ptr<T> seen_;
    T* object_ = nullptr;
};

}  // namespace Tamsine
