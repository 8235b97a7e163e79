/*
 * Fills one row with an item tile or the empty-slot graphic and slides it in or out. Setup decides
 * what the row shows and whether its drag handle is there; Animation then moves animationRoot by
 * one row height, with an optional fade. The one stored sequence ties the animation methods
 * together: starting, stopping and destroying go through StopAnimation, so two slides do not run
 * on the same row.
 */
#include "app/ui/coord/CoordEquipListItem.h"

#include <utility>

#include "app/asset/AssetHelper.h"
#include "app/ui/scroll/SwiperButton.h"
#include "app/ui/scroll/SwiperItem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI {

CoordEquipListItem::CoordEquipListItem() = default;
CoordEquipListItem::~CoordEquipListItem() = default;

void CoordEquipListItem::Setup(const std::string& id, pb::ItemCategory category, ItemShow showFlag,
                               DeleteHandler onDelete, bool isLock) {
    // The id and the lock are applied before the empty check, so an empty slot can be locked too
    // and ItemId then gives "".
    itemId = id;
    if (swiperItem) swiperItem->isLock = isLock;
    if (button) button->gameObject()->SetActive(!isLock);
    if (id.empty()) {
        if (none) none->SetActive(true);
        if (itemRoot) itemRoot->gameObject()->SetActive(false);
        return;
    }
    if (none) none->SetActive(false);
    if (!itemRoot || !itemPrefab) return;
    itemRoot->gameObject()->SetActive(true);
    Item* item = itemPrefab.Instantiate(itemRoot.Get());
    tile = Engine::ObjectRef<Item>(item);
    item->Setup(id, category, pb::ItemRarity_Enum_NONE, {}, Tamsine::Size::X90, Tamsine::IconSize::S);
    // For a skin the tile also takes a colour, looked up from the item id.
    if (category == pb::SKIN) item->SetColor(AssetHelper::GetColorId(id));
    // Without a delete handler the tile's functions stay untouched.
    if (onDelete) item->SetFunctions(nullptr, {}, std::move(onDelete));
    item->SetOptions(showFlag);
    item->transform()->SetLocalPosition({0, 0, 0});
}

void CoordEquipListItem::Animation(AnimType type) {
    if (type == AnimType::None || !animationRoot) return;
    StopAnimation();
    Engine::RectTransform* root = animationRoot.Get();
    const Engine::Vector3 at = root->localPosition();
    // The distance is the row's own height, not that of animationRoot. With a resting y of 0 and a
    // height of 100, Normal and FadeIn start at 100 and end at 0, while FadeOut runs from 0 to
    // -100.
    const float h = Height();
    sequence = Engine::Tweens::Sequence();
    switch (type) {
        case AnimType::Normal:
        case AnimType::FadeIn:
            root->SetLocalPosition({at.x, at.y + h, at.z});
            sequence.Append(Engine::DOLocalMove(root, at, Duration));
            // The fade is joined, so it runs beside the move and ends with it; without a canvas
            // group the row only slides.
            if (type == AnimType::FadeIn && canvasGroup) {
                canvasGroup->SetAlpha(0);
                sequence.Join(Engine::DOFade(canvasGroup.Get(), 1, Duration));
            }
            break;
        case AnimType::FadeOut: {
            sequence.Append(Engine::DOLocalMove(root, {at.x, at.y - h, at.z}, Duration));
            if (canvasGroup) {
                canvasGroup->SetAlpha(1);
                sequence.Join(Engine::DOFade(canvasGroup.Get(), 0, Duration));
            }
            // The callback holds an object reference instead of this, and checks it, because the
            // row may already be gone when the sequence completes.
            Engine::ObjectRef<Engine::GameObject> self(gameObject());
            sequence.OnComplete([self] {
                if (self) Engine::Object::Destroy(self.Get());
            });
            break;
        }
        case AnimType::None:
            break;
    }
    // Ties the sequence to the row's object, so it does not outlive it.
    sequence.SetLink(gameObject());
}

void CoordEquipListItem::StopAnimation() {
    if (sequence) sequence.Kill();
    // A fresh handle makes IsAnimating false at once.
    sequence = Engine::Sequence();
}

// The cast needs the row to sit on a RectTransform, as it is not checked.
float CoordEquipListItem::Width() const { return static_cast<Engine::RectTransform*>(transform())->rect().width(); }
float CoordEquipListItem::Height() const { return static_cast<Engine::RectTransform*>(transform())->rect().height(); }

bool CoordEquipListItem::IsLocked() const { return swiperItem && swiperItem->isLock; }

bool CoordEquipListItem::IsAnimating() const { return sequence && sequence.IsActive(); }

void CoordEquipListItem::OnDestroy() { StopAnimation(); }

}  // namespace Tamsine::UI
