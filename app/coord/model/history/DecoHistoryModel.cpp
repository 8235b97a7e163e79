/*
 * Repoints the stored undo steps when a decoration's scene object has been rebuilt, so that a
 * later undo reaches the new object and not the old one.
 */
#include "app/coord/model/history/DecoHistoryModel.h"

#include "app/ui/deco/Dragger.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Coord {

void DecoHistoryModel::ReplaceSceneObject(const std::string& newId,
                                          const Engine::ObjectRef<Engine::GameObject>& oldObject,
                                          const Engine::ObjectRef<Engine::GameObject>& newObject) {
    // Compared by owner: the old object is usually destroyed by now. A handle that never held an
    // object matches nothing.
    const auto& oldTarget = oldObject.Weak();
    const std::weak_ptr<Engine::GameObject> empty;
    // An empty handle is equivalent only to other empty handles, so being ordered before or after
    // one proves that an object was once held.
    const bool hasTarget = oldTarget.owner_before(empty) || empty.owner_before(oldTarget);
    const auto same = [&](const Engine::ObjectRef<Engine::GameObject>& object) {
        const auto& weak = object.Weak();
        return !weak.owner_before(oldTarget) && !oldTarget.owner_before(weak);
    };
    // Avatar entries have no scene object; without this test an empty old handle would match and
    // overwrite them all.
    if (hasTarget)
        for (auto& step : history)
            for (auto& entry : step)
                if (same(entry.SceneObject)) {
                    entry.Id = newId;
                    entry.SceneObject = newObject;
                }
    if (Engine::GameObject* object = newObject.Get())
        if (auto* dragger = object->GetComponent<Dragger>()) dragger->SetId(newId);
}

}  // namespace Tamsine::Coord
