/*
 * Lets a component read its name, tag and transform through its GameObject, and runs the end of
 * its life. The destroy token and stream are made on first request, so a component nobody watches
 * carries neither; NotifyDestroyed fires whichever exist, once, and later requests get an already
 * finished one.
 */
#include "engine/scene/Component.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : Object::name(); }

void Component::SetName(std::string name) {
    if (gameObject_)
        gameObject_->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

void Component::SetTag(std::string tag) {
    if (gameObject_) gameObject_->SetTag(std::move(tag));
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

CancellationToken Component::GetCancellationTokenOnDestroy() const {
    if (!destroyCancellation_) {
        destroyCancellation_ = std::make_unique<CancellationTokenSource>();
        if (destroyNotified_) destroyCancellation_->Cancel();
    }
    return destroyCancellation_->Token();
}

Rx::Observable<Rx::Unit> Component::OnDestroyAsObservable() const {
    if (!destroyed_) {
        destroyed_.emplace();
        if (destroyNotified_) {
            destroyed_->OnNext(Rx::Unit{});
            destroyed_->OnCompleted();
        }
    }
    return destroyed_->AsObservable();
}

void Component::NotifyDestroyed() {
    if (destroyNotified_) return;
    // Set before the callbacks run, so a callback that first asks for the token or stream now gets
    // a finished one, and a nested call returns at once.
    destroyNotified_ = true;
    try {
        if (destroyCancellation_) destroyCancellation_->Cancel();
    } catch (...) {
        Debug::LogException(std::current_exception(), this);
    }
    // Guarded apart from the token, so a throwing cancellation callback does not keep the stream
    // from ending.
    try {
        if (destroyed_) {
            destroyed_->OnNext(Rx::Unit{});
            destroyed_->OnCompleted();
        }
    } catch (...) {
        Debug::LogException(std::current_exception(), this);
    }
}

void Component::OnDestroyObject() {
    GameObject* go = gameObject_;
    if (!go) {
        NotifyDestroyed();
        return;
    }
    // RemoveComponent may drop the owner's last reference; this one keeps the object alive until
    // gameObject_ is cleared below.
    auto keep = weak_from_this().lock();
    Detail::Lifecycle::Destroying(this);
    NotifyDestroyed();
    // Inside the GameObject's own destroy, it releases all of its components at the end.
    if (!go->tearingDown_) go->RemoveComponent(this);
    gameObject_ = nullptr;
}

}  // namespace Engine
