/*
 * Pins an object to an element that may sit under another parent, by taking the element's pivot to
 * screen space and back into this object's parent. A placement call sets the position once and
 * subscribes to the anchor's visibility; with follow, LateUpdate repeats the placement.
 */
#include "app/ui/tutorial/BaseTutorialObject.h"

#include "engine/scene/ActiveStateTrigger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ViewCamera.h"

namespace Tamsine::UI::Tutorial {

void BaseTutorialObject::SetPositionToRectTransform(Engine::RectTransform* anchor, Engine::Vector2 offset,
                                                    bool follow) {
    // Ending the old anchor comes before the null check, so a call without an anchor also serves
    // to cancel following.
    disposables.Clear();
    followed = {};
    followOffset = offset;
    if (!anchor || !gameObject()) return;
    Engine::GameObject* anchorObject = anchor->gameObject();
    // Sets the starting visibility; the subscription below handles later changes. It watches the
    // anchor's object, since this one is itself hidden along with it.
    gameObject()->SetActive(anchorObject->activeInHierarchy());

    Engine::ObjectRef<BaseTutorialObject> self(this);
    Engine::ObjectRef<Engine::RectTransform> anchorRef(anchor);
    Engine::ActiveInHierarchyChangedAsObservable(anchorObject)
        .Subscribe([self, anchorRef, follow](bool shown) {
            BaseTutorialObject* object = self.Get();
            if (!object || !object->gameObject()) return;
            object->gameObject()->SetActive(shown);
            // Shown again after a hidden stretch: on the anchor from the first frame it shows.
            if (shown && follow)
                if (Engine::RectTransform* at = anchorRef.Get()) object->Place(at);
        })
        .AddTo(disposables);

    Place(anchor);
    if (follow) followed = anchor;
}

void BaseTutorialObject::LateUpdate() {
    // Running late in the frame lets the anchor finish moving in Update first, so this object does
    // not trail it by a frame.
    if (Engine::RectTransform* anchor = followed.Get()) Place(anchor);
}

void BaseTutorialObject::OnDestroy() {
    followed = {};
    disposables.Dispose();
}

void BaseTutorialObject::LookUp() {
    if (lookedUp) return;
    // The lookup runs once, even if it finds nothing, so the object must be under its final parent
    // before the first placement.
    lookedUp = true;
    rectTransform = dynamic_cast<Engine::RectTransform*>(transform());
    if (Engine::RectTransform* own = rectTransform.Get())
        parentRectTransform = dynamic_cast<Engine::RectTransform*>(own->parent());
    viewCamera = Engine::ViewCameraOf(transform());
}

void BaseTutorialObject::Place(const Engine::RectTransform* anchor) {
    LookUp();
    Engine::RectTransform* own = rectTransform.Get();
    Engine::RectTransform* parent = parentRectTransform.Get();
    if (!own || !parent || !anchor) return;
    // The screen point is the common ground between the two hierarchies. If it lands at (120, -40)
    // in the parent and the offset is (0, 30), the anchored position becomes (120, -10).
    const Engine::Vector2 screen = Engine::PivotToScreenPoint(anchor);
    Engine::Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screen, viewCamera.Get(), local))
        return;
    own->SetAnchoredPosition(local + followOffset);
}

}  // namespace Tamsine::UI::Tutorial
