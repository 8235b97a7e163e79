/*
 * Puts a reward row into its starting state, moved sideways and fully transparent, with its count
 * written and its picture loading.
 */
#include "app/ui/popup/RewardEarnItem.h"

#include "app/asset/IconSize.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

namespace Tamsine::UI {

Engine::RectTransform* RewardEarnItem::RootRect() const { return static_cast<Engine::RectTransform*>(transform()); }

void RewardEarnItem::Setup(pb::ItemCategory itemCategory, const std::string& itemId, std::int32_t count) {
    Engine::RectTransform* rect = RootRect();
    // Only x is replaced; the row keeps its current y.
    rect->SetAnchoredPosition({FirstAnchorPosX, rect->anchoredPosition().y});
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (thumbImage) {
        Engine::Task<void> loading = thumbImage->SetIconAsync(itemCategory, IconSize::S, itemId, false);
        // Nobody waits for the icon, so the row can appear before its picture.
        loading.Forget();
    }
    if (countText) countText->SetText("+" + std::to_string(count));
}

}  // namespace Tamsine::UI
