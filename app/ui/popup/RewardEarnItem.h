#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class ExImage;
class ExTmpText;

// One row of the reward animation: the item's small thumbnail and "+count", sliding in from the
// right and fading.
class RewardEarnItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    // Where the row starts, to the right of its place.
    float FirstAnchorPosX = 400;
    // The vertical end of the row's hide movement.
    float LastAnchorPosX = 60;
    Engine::ObjectRef<Engine::CanvasGroup> canvasGroup;
    Engine::ObjectRef<ExImage> thumbImage;
    Engine::ObjectRef<ExTmpText> countText;

    void Setup(pb::ItemCategory itemCategory, const std::string& itemId, std::int32_t count);

    Engine::RectTransform* RootRect() const;
    Engine::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }
};

}  // namespace Tamsine::UI
