#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/parts/Item.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tween/Sequence.h"
#include "item_enum.pb.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine {
class SwiperButton;
class SwiperItem;
}  // namespace Tamsine

namespace Tamsine::UI {

// How a row of the worn-item column comes into place.
enum class AnimType : std::int32_t { None = 0, Normal = 1, FadeIn = 2, FadeOut = 3 };
ENGINE_ENUM(AnimType, None, Normal, FadeIn, FadeOut)

// One row of the worn-item column: an item tile or the empty-slot graphic, with a drag handle
// while the row can be reordered.
class CoordEquipListItem : public Engine::MonoBehaviour {
public:
    using DeleteHandler = std::function<void(const std::string& itemId)>;

    static constexpr float Duration = 0.2f;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> animationRoot;
    Engine::ObjectRef<Engine::CanvasGroup> canvasGroup;
    Engine::ObjectRef<Engine::Transform> itemRoot;
    Engine::Template<Item> itemPrefab;
    Engine::ObjectRef<Engine::GameObject> none;
    Engine::ObjectRef<SwiperButton> button;
    Engine::ObjectRef<SwiperItem> swiperItem;

    CoordEquipListItem();
    ~CoordEquipListItem() override;

    // An empty id makes the row an empty slot.
    void Setup(const std::string& itemId, pb::ItemCategory category, ItemShow showFlag, DeleteHandler onDelete,
               bool isLock);
    // FadeOut destroys the row when it has run.
    void Animation(AnimType type);
    // Stops the running animation where it is.
    void StopAnimation();

    float Width() const;
    float Height() const;

    // "" for an empty slot.
    const std::string& ItemId() const { return itemId; }
    Item* Tile() const { return tile.Get(); }
    bool IsLocked() const;
    bool IsAnimating() const;

protected:
    void OnDestroy() override;

private:
    Engine::Sequence sequence;
    Engine::ObjectRef<Item> tile;
    std::string itemId;
};

}  // namespace Tamsine::UI
