#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Tutorial {

// Something a tutorial overlay places on an element of another screen: it shows while that
// element is shown and sits on its pivot, once or on every frame.
class BaseTutorialObject : public Engine::MonoBehaviour {
public:
    // Places this object's anchored position on the anchor's pivot plus `offset` (units of this
    // object's parent) and makes it show and hide with the anchor; with `follow` it is placed again
    // every frame. What an earlier call set up ends first. Without an anchor nothing else happens.
    // Placement, showing and following end when the anchor or this object is destroyed.
    void SetPositionToRectTransform(Engine::RectTransform* anchor, Engine::Vector2 offset, bool follow);

    // The anchor this object follows every frame; null when it follows none.
    Engine::RectTransform* FollowedAnchor() const { return followed.Get(); }
    // The name of the template it was built from (as the overlay's field names it).
    const std::string& TemplateName() const { return templateName; }
    void SetTemplateName(std::string name) { templateName = std::move(name); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

    // Ended by a new placement and by the destroy.
    Engine::CompositeDisposable disposables;

private:
    void LookUp();
    // Sets the anchored position from the anchor's pivot; leaves it when the point misses the plane.
    void Place(const Engine::RectTransform* anchor);

    bool lookedUp = false;
    Engine::ObjectRef<Engine::RectTransform> rectTransform;
    Engine::ObjectRef<Engine::RectTransform> parentRectTransform;
    Engine::ObjectRef<Engine::Camera> viewCamera;
    Engine::ObjectRef<Engine::RectTransform> followed;
    Engine::Vector2 followOffset;
    std::string templateName;
};

}  // namespace Tamsine::UI::Tutorial
