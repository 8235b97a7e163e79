#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/ui/coord/CoordEquipListItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tween/Sequence.h"
#include "item_enum.pb.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace Engine

namespace Tamsine {
class SwiperScrollRect;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The column left of the picture listing what the avatar wears (or the room holds) in the current
// category: empty slots on top, then the newest item down to the oldest. Rows can be deleted and
// dragged into a new drawing order; the hide button slides the column out of the way.
class CoordListLeftSideMenu : public Engine::MonoBehaviour {
public:
    using DeleteHandler = CoordEquipListItem::DeleteHandler;
    using SiblingChange = std::pair<std::int32_t, std::int32_t>;

    // Built by CoordListPartsTemplates.
    static constexpr const char* TemplatePath = "UI/Coord/CoordListLeftSideMenu";
    static constexpr const char* RowTemplatePath = "UI/Coord/CoordEquipListItem";
    static constexpr float RowSize = 120;
    static constexpr float RowSpacing = 8;
    static constexpr float RowPadding = 8;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> leftArea;
    Engine::ObjectRef<Engine::RectTransform> categoryLabel;
    Engine::ObjectRef<ExTmpText> categoryText;
    Engine::ObjectRef<SwiperScrollRect> equipListScrollRect;
    Engine::Template<CoordEquipListItem> coordEquipListItemPrefab;
    Engine::ObjectRef<Engine::GameObject> nonePrefab;
    Engine::ObjectRef<ExButton> hideBtn;
    Engine::ObjectRef<Engine::RectTransform> hideIcon;

    CoordListLeftSideMenu();
    ~CoordListLeftSideMenu() override;

    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() const { return uiEventSubject; }
    Engine::Rx::Observable<SiblingChange> ChangeSiblingIndexObs() const;
    Engine::Rx::Observable<bool> IsSwipeProcessing() const;

    // `itemIds` oldest first, as the outfit model keeps them.
    void SetItemList(const std::vector<std::string>& itemIds, pb::ItemCategory category, bool isAnimation,
                     const std::string& forceInAnimateId, DeleteHandler onDelete);
    // The place in the old list of the id the new list pushed out, or -1.
    std::int32_t GetOutItemIndex(const std::vector<std::string>& newItemIds) const;
    // The item ids at two sibling places of the rows, or nothing when either is an empty slot.
    std::optional<std::pair<std::string, std::string>> GetChangeItemIdPair(std::int32_t before,
                                                                           std::int32_t after) const;
    void ChangeItemListOrder(const std::string& itemId1, const std::string& itemId2);
    void SetCategoryLabel(bool isShow);
    void SetCategoryText(const std::string& text);
    void SetEnable(bool enable);
    void SetAnchoredPositionY(float y);

    // What the column holds now.
    const std::vector<std::string>& ItemList() const { return itemList; }
    std::vector<CoordEquipListItem*> Rows() const;
    // The pushed-out rows still fading.
    std::vector<CoordEquipListItem*> LeavingRows() const;
    bool IsHidden() const;
    float DefaultLeftAreaPosX() const { return defaultLeftAreaPosX; }
    float DefaultCategoryLabelPosX() const { return defaultCategoryLabelPosX; }
    bool IsSliding() const { return sequence && sequence.IsActive(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnHide();
    Engine::RectTransform* Content() const;
    float LabelExcess() const;
    void PushOut(std::int32_t maxCount);
    void ClearRows();
    void SetScrollHeight(std::int32_t rowCount);

    Engine::Rx::Subject<Coord::UiEvent> uiEventSubject;
    float defaultLeftAreaPosX = 0;
    float defaultCategoryLabelPosX = 0;
    Engine::Sequence sequence;
    std::vector<std::string> itemList;
    std::vector<Engine::ObjectRef<CoordEquipListItem>> leaving;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
