/*
 * Builds the tile, marks, stage and cover of a draw result item in code, fills them from an item
 * record and passes taps on as that record. A Build call makes the root first, then the stage with
 * its parts, then the cover, and leaves object references on the component for the later Setup
 * calls. The single-item and group overloads of Setup end in the one that takes a UserItemChange,
 * which stores the record a tap later reads. The twin variant keeps the first half itself and
 * gives the second to a child item, whose taps it forwards into its own stream. Playback goes
 * through the invoker on the root to the animator beside it.
 */
#include "app/ui/popup/GachaResultItem.h"

#include <string>
#include <utility>

#include "app/asset/AssetHelper.h"
#include "app/asset/IconSize.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/popup/GachaResultItemAnimator.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/utility/animation/AnimationEventInvoker.h"
#include "app/utility/animation/AnimatorExtension.h"
#include "engine/animation/Animator.h"
#include "engine/animation/RuntimeAnimatorController.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/text/TextGenerationSettings.h"

namespace Tamsine::UI {

namespace {

constexpr Engine::Color NewOfResultItem{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color WishOfResultItem{0.95f, 0.4f, 0.55f, 1};
constexpr Engine::Color CoverOfResultItem{0.36f, 0.32f, 0.52f, 1};
constexpr Engine::Color CoverInkOfResultItem{0.85f, 0.8f, 1.0f, 0.35f};
constexpr Engine::Color WhiteOfResultItem{1, 1, 1, 1};
// The gap between the halves of a twin item.
constexpr float TwinGapOfResultItem = 12;

// The enum's numeric value is used directly as the edge length. A zero or negative value would
// give an empty tile, so X180's value stands in for it.
float EdgeOfResultItem(Tamsine::Size size) {
    const auto edge = static_cast<float>(static_cast<std::int32_t>(size));
    return edge > 0 ? edge : static_cast<float>(static_cast<std::int32_t>(Tamsine::Size::X180));
}

// A small coloured mark with its word on the tile's corner, hidden until an item shows it.
Engine::GameObject* MarkOfResultItem(const char* name, Engine::Transform* parent, float edge, bool right,
                                     Engine::Color color, const char* word) {
    // All measures scale with the edge. For an edge of 200 the mark is 84 wide and 34 high, a
    // right-hand mark starts at x = 200 - 84 - 4 = 112, and the word's font size is 21 after
    // truncation.
    const float width = edge * 0.42f, height = edge * 0.17f;
    Engine::GameObject* mark = TemplatePlacement::PlaceTopLeft(name, parent, right ? edge - width - 4 : 4, 4, width, height);
    TemplatePlacement::Panel(mark, color, false);
    TemplatePlacement::FillText(mark, static_cast<int>(height * 0.62f), WhiteOfResultItem, Engine::TextAnchor::MiddleCenter,
                                word);
    mark->SetActive(false);
    return mark;
}

// The tile and its two marks of one half, placed at x on the parent.
void PartsOfResultItem(GachaResultItem& item, Engine::Transform* parent, float x, float edge) {
    Engine::GameObject* half = TemplatePlacement::PlaceTopLeft("half", parent, x, 0, edge, edge);
    // Registration comes before the load, because the load below looks the tile up by its template
    // path.
    PartsTemplates::Register();
    Item* tile = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item")).Instantiate(half->transform());
    // Without a tile itemThumb stays unset. Setup then skips the tile but still stores the record
    // and switches the marks.
    if (tile) {
        tile->gameObject()->SetName("itemThumb");
        auto* rect = TemplatePlacement::RectOf(tile->gameObject());
        // With both anchors on the same point the size delta is the tile's full size, so the tile
        // fills the half whatever size its template had.
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({edge, edge});
        item.itemThumb = Engine::ObjectRef<Item>(tile);
    }
    item.newBadge = Engine::ObjectRef<Engine::GameObject>(
        MarkOfResultItem("newBadge", half->transform(), edge, false, NewOfResultItem, "NEW"));
    item.wishObj = Engine::ObjectRef<Engine::GameObject>(
        MarkOfResultItem("wishObj", half->transform(), edge, true, WishOfResultItem, "ほしい"));
}

// The card over a multi-draw item until it opens; it lets taps through.
void CoverOfResultItemOn(Engine::Transform* parent) {
    // The name has to be CoverNode, since the clips find the cover by that path under the
    // animator's root. It is a child of the root and not of the stage, so the stage's scaling does
    // not move it.
    Engine::GameObject* cover = TemplatePlacement::Stretched(GachaResultItemAnimator::CoverNode, parent);
    TemplatePlacement::Panel(cover, CoverOfResultItem, false);
    Engine::GameObject* inner = TemplatePlacement::Stretched("frame", cover->transform());
    auto* rect = TemplatePlacement::RectOf(inner);
    // The inner frame is inset by 10 on all four sides: the minimum corner moves in by +10 and the
    // maximum corner by -10.
    rect->SetOffsetMin({10, 10});
    rect->SetOffsetMax({-10, -10});
    TemplatePlacement::Panel(inner, CoverInkOfResultItem, false);
    // Starts hidden; from here on the clips switch it through their curves on the active flag.
    cover->SetActive(false);
}

// The root of an item with its animator and invoker; the stage and cover go under it.
template <class T>
T* RootOfResultItem(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                    std::shared_ptr<Engine::RuntimeAnimatorController> controller) {
    Engine::GameObject* root = TemplatePlacement::Centered(name, parent, size);
    auto* item = root->AddComponent<T>();
    auto* animator = root->AddComponent<Engine::Animator>();
    // With a null argument each item gets a controller of its own, with view events on. Callers
    // that want a shared or silent one must pass it in.
    animator->SetRuntimeAnimatorController(controller ? std::move(controller) : GachaResultItemAnimator::CreateController());
    item->animationEventInvoker = Engine::ObjectRef<Tamsine::AnimationEventInvoker>(root->AddComponent<Tamsine::AnimationEventInvoker>());
    return item;
}

// The clips scale this node by its name, so whatever should grow in with the item has to be placed
// under it.
Engine::Transform* StageOfResultItem(Engine::GameObject* root) {
    return TemplatePlacement::Stretched(GachaResultItemAnimator::StageNode, root->transform())->transform();
}

}  // namespace

GachaResultItem::GachaResultItem() = default;
GachaResultItem::~GachaResultItem() = default;

// Safe to repeat on the same item: the record, the tile and both marks are written anew on each
// call, so nothing of the previous item stays visible.
void GachaResultItem::Setup(const UserItemChange& item, Tamsine::Size size, bool isWish, bool forceIsNew) {
    itemData = item;
    if (Item* tile = itemThumb.Get()) {
        const UserItemData::MasterData& master = item.Master;
        // A missing master row falls back to an empty id, no category and rarity NONE. The record
        // is still stored, so a tap on such a tile does emit it; only an empty group leaves
        // nothing to emit.
        const std::string id = master ? master->ItemId() : std::string();
        const pb::ItemCategory category = master ? master->Category() : pb::ITEM_CATEGORY_NONE;
        const Engine::ObjectRef<GachaResultItem> self(this);
        // Reads the record at tap time: a blank tile (no record) emits nothing. The tile keeps its
        // button only while it has a handler, so there always is one.
        tile->Setup(
            id, category, master ? master->Rarity() : pb::ItemRarity::NONE,
            [self](const std::string&) {
                // The item is looked up again on each tap, so a tap that comes after it is gone
                // does nothing.
                GachaResultItem* shown = self.Get();
                if (shown && shown->itemData) shown->EmitClick(*shown->itemData);
            },
            size, Tamsine::IconSize::L);
        if (master && category == pb::SKIN) tile->SetColor(AssetHelper::GetColorId(id));
    }
    if (Engine::GameObject* badge = newBadge.Get()) badge->SetActive(item.IsNew || forceIsNew);
    if (Engine::GameObject* wish = wishObj.Get()) wish->SetActive(isWish);
}

void GachaResultItem::Setup(const UserItemData& item, Tamsine::Size size, bool isWish, bool forceIsNew) {
    UserItemChange change;
    change.Master = item.Master;
    // The current count is read out once; later changes to the inventory record do not reach the
    // shown item until the next Setup.
    change.Count = item.Count.Value();
    change.AcquisitionTime = item.AcquisitionTime;
    change.LastUseTime = item.LastUseTime;
    change.IsNew = item.IsNew;
    Setup(change, size, isWish, forceIsNew);
}

void GachaResultItem::Setup(const UserItemDataGroup& group, Tamsine::Size size, const IsWishFunc& isWishFunc) {
    if (group.Items().empty()) {
        Setup(UserItemChange{}, size, false, false);
        // Has to follow the Setup above, which has just stored the blank record. Without the reset
        // a tap would emit an empty item and ItemData would report one.
        itemData.reset();
        return;
    }
    const UserItemChange& first = group.Items().front();
    // The function is tested before the call, as calling an empty std::function throws. The master
    // row is tested before its id is read.
    const bool wished = isWishFunc && first.Master && isWishFunc(first.Master->ItemId());
    Setup(first, size, wished, false);
}

void GachaResultItem::Show() {
    if (Engine::GameObject* go = gameObject()) go->SetActive(true);
}

void GachaResultItem::Hide() {
    if (Engine::GameObject* go = gameObject()) go->SetActive(false);
}

Tamsine::AnimationEventInvoker* GachaResultItem::AnimationEventInvoker() const { return animationEventInvoker.Get(); }

Engine::Task<void> GachaResultItem::PlayAnimation(const std::string& stateName, Engine::CancellationToken token) {
    Tamsine::AnimationEventInvoker* invoker = animationEventInvoker.Get();
    // Without an invoker a null animator is passed on, so the call still returns a task the caller
    // can await.
    return AnimatorExtension::PlayAsync(invoker ? invoker->Animator() : nullptr, stateName, 1.0f, 0, 0.0f, 1.0f,
                                        std::move(token));
}

void GachaResultItem::PlayAnimationEvent(const std::function<void(Tamsine::AnimationEventInvoker&)>& action) {
    Tamsine::AnimationEventInvoker* invoker = animationEventInvoker.Get();
    if (action && invoker) action(*invoker);
}

void GachaResultItem::EmitClick(const UserItemChange& item) {
    // A tap can arrive after the subject has been disposed; it is dropped then.
    if (!clickSubject.IsDisposed()) clickSubject.OnNext(item);
}

void GachaResultItem::OnDestroy() {
    clickSubject.OnCompleted();
    Engine::MonoBehaviour::OnDestroy();
}

GachaResultItem* GachaResultItem::Build(Engine::Transform* parent, Tamsine::Size size,
                                        std::shared_ptr<Engine::RuntimeAnimatorController> controller) {
    const float edge = EdgeOfResultItem(size);
    auto* item = RootOfResultItem<GachaResultItem>("GachaResultItem", parent, {edge, edge}, std::move(controller));
    Engine::Transform* stage = StageOfResultItem(item->gameObject());
    PartsOfResultItem(*item, stage, 0, edge);
    // Built after the stage so that it comes later among the root's children and is drawn over the
    // tile.
    CoverOfResultItemOn(item->transform());
    return item;
}

GachaResultItemW::GachaResultItemW() = default;
GachaResultItemW::~GachaResultItemW() = default;

// The base call fills the first half and, for an empty group, clears it; the rest deals with the
// second half only.
void GachaResultItemW::Setup(const UserItemDataGroup& group, Tamsine::Size size, const IsWishFunc& isWishFunc) {
    GachaResultItem::Setup(group, size, isWishFunc);
    // The old subscription is dropped before any early return. Kept, it would make a second Setup
    // emit one tap on the right half twice.
    childForwarding.Dispose();
    GachaResultItem* child = childGachaResultItem.Get();
    if (!child) return;
    // Guards the access to index 1 below. A hidden child is shown again by the next group with two
    // items.
    if (!group.IsMulti()) {
        child->Hide();
        return;
    }
    const UserItemChange& second = group.Items()[1];
    const bool wished = isWishFunc && second.Master && isWishFunc(second.Master->ItemId());
    child->Show();
    child->Setup(second, size, wished, false);
    const Engine::ObjectRef<GachaResultItemW> self(this);
    // A tap on the right half runs from the child's tile to the child's OnClick, through this
    // subscription, and out of the twin's OnClick with the second item's record. Listeners
    // therefore subscribe to the twin alone.
    childForwarding = child->OnClick().Subscribe([self](const UserItemChange& tapped) {
        if (GachaResultItemW* twin = self.Get()) twin->EmitClick(tapped);
    });
}

void GachaResultItemW::OnDestroy() {
    // Forwarding stops before the base class completes the stream it feeds.
    childForwarding.Dispose();
    GachaResultItem::OnDestroy();
}

GachaResultItemW* GachaResultItemW::Build(Engine::Transform* parent, Tamsine::Size size,
                                          std::shared_ptr<Engine::RuntimeAnimatorController> controller) {
    const float edge = EdgeOfResultItem(size);
    // For an edge of 200 the root is 2 * 200 + 12 = 412 wide, and the child starts at x = 212.
    const float width = 2 * edge + TwinGapOfResultItem;
    auto* item = RootOfResultItem<GachaResultItemW>("GachaResultItemW", parent, {width, edge}, std::move(controller));
    Engine::Transform* stage = StageOfResultItem(item->gameObject());
    PartsOfResultItem(*item, stage, 0, edge);
    // The second half: an item of its own on the same stage, played by this item's animator.
    Engine::GameObject* childRoot = TemplatePlacement::PlaceTopLeft("childGachaResultItem", stage, edge + TwinGapOfResultItem,
                                                                    0, edge, edge);
    auto* child = childRoot->AddComponent<GachaResultItem>();
    // The x is 0 because childRoot already carries the offset. The child gets no invoker, so
    // PlayAnimation on it has no animator to play; animations are started on the twin.
    PartsOfResultItem(*child, childRoot->transform(), 0, edge);
    item->childGachaResultItem = Engine::ObjectRef<GachaResultItem>(child);
    CoverOfResultItemOn(item->transform());
    return item;
}

}  // namespace Tamsine::UI
