/*
 * Turns button taps and calls from the screen into edit-target, operation-mode and tab changes,
 * and keeps the rows for avatars and decorations. Awake wires the buttons to the same public
 * methods that code can call, so both ways lead through one path: the views change first, then the
 * subjects or reactive properties tell subscribers. Avatar rows live in a map by id, decoration
 * rows in a vector in order of registration, both as object references that are checked at each
 * use. Setup clears the avatar rows and stores the cancel callback, so it comes before rows are
 * added for a session.
 */
#include "app/ui/coord/CoordConfirmMode.h"

#include <cstddef>
#include <utility>

#include "app/coord/Define.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirmModeItems.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Tamsine::UI {

namespace {

// A reference that is unset or whose object is destroyed is passed over, so callers need no check
// of their own.
void ShowOfMode(const Engine::ObjectRef<Engine::GameObject>& object, bool show) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(show);
}

// Out of its list at once, so counts and indices read right in the same frame; gone at the frame's end.
void DropOfMode(Engine::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    go->transform()->SetParent(nullptr, false);
    Engine::Object::Destroy(go);
}

// The `true` takes in labels on inactive objects too, so a tab hidden at this moment already has
// the right color when it is shown.
void TintTabOfMode(ExButton* tab, Engine::Color color) {
    if (!tab) return;
    for (ExTmpText* label : tab->gameObject()->GetComponentsInChildren<ExTmpText>(true)) label->SetColor(color);
}

}  // namespace

CoordConfirmMode::CoordConfirmMode() = default;
CoordConfirmMode::~CoordConfirmMode() = default;

// The listener holds an object reference, not `this`, and looks the panel up at each click, so a
// click after the panel's destruction does nothing. Each call adds another listener: wiring a
// button twice would run its action twice, and a toggle would undo itself.
void CoordConfirmMode::Wire(ExButton* button, std::function<void(CoordConfirmMode&)> action) {
    if (!button) return;
    Engine::ObjectRef<CoordConfirmMode> self(this);
    button->onClick().AddListener([self, action = std::move(action)] {
        if (CoordConfirmMode* panel = self.Get()) action(*panel);
    });
}

void CoordConfirmMode::Awake() {
    Wire(layerModeBtn.Get(), [](CoordConfirmMode& p) {
        // This tap also closes the edit-target list, so the two pop-ups do not stay open together.
        // The subject below fires on every tap, whether it opened or closed the frame.
        ShowOfMode(p.editSelectFrame, false);
        if (Engine::GameObject* frame = p.layerModeFrame.Get()) frame->SetActive(!frame->activeSelf());
        p.layerModeBtnSubject.OnNext({});
    });
    Wire(layerDefaultModeBtn.Get(), [](CoordConfirmMode& p) { p.OnLayerModeChange(false); });
    Wire(layerCustomModeBtn.Get(), [](CoordConfirmMode& p) { p.OnLayerModeChange(true); });
    Wire(editSelectBtn.Get(), [](CoordConfirmMode& p) {
        if (Engine::GameObject* frame = p.editSelectFrame.Get()) frame->SetActive(!frame->activeSelf());
    });
    Wire(editAllBtn.Get(), [](CoordConfirmMode& p) { p.OnSelectMode(Coord::DecoMode::AvatarAndDeco); });
    Wire(editAvatarBtn.Get(), [](CoordConfirmMode& p) { p.OnSelectMode(Coord::DecoMode::Avatar); });
    Wire(editDecoBtn.Get(), [](CoordConfirmMode& p) { p.OnSelectMode(Coord::DecoMode::Deco); });
    Wire(layerCustomCategoryDeco.Get(), [](CoordConfirmMode& p) { p.OnCustomModeChange(true); });
    Wire(layerCustomCategoryAvatar.Get(), [](CoordConfirmMode& p) { p.OnCustomModeChange(false); });
    Wire(layerCustomOpenBtn.Get(), [](CoordConfirmMode& p) { p.OnCustomWindowChangeView(); });
    Wire(layerCustomCloseBtn.Get(), [](CoordConfirmMode& p) { p.OnCustomWindowChangeView(); });
    Wire(selectCanceller.Get(), [](CoordConfirmMode& p) { p.OnCancelSelection(); });
    // The starting views must match the starting values of the properties: layer operation off, so
    // no window and no button to reopen it, and the decoration tab chosen. OnCustomModeChange
    // returns early for the tab already chosen, so it could not set this first state.
    ShowOfMode(layerCustomWindow, false);
    if (ExButton* open = layerCustomOpenBtn.Get()) open->gameObject()->SetActive(false);
    ShowOfMode(layerCustomDecoList, true);
    ShowOfMode(layerCustomAvatarList, false);
    TintTabOfMode(layerCustomCategoryDeco.Get(), activeColor.Color());
    TintTabOfMode(layerCustomCategoryAvatar.Get(), inactiveColor.Color());
}

// Ends the avatar rows' tap subscriptions, which belong to the panel; those of decoration rows
// belong to each row.
void CoordConfirmMode::OnDestroy() {
    lifetime.Dispose();
    if (selectorSlide) selectorSlide.Kill();
}

// A plain subject does not replay: a late subscriber learns the current target from DecoMode(),
// not from here.
Engine::Rx::Observable<Coord::DecoMode> CoordConfirmMode::SelectModeObservable() const { return selectModeSubject; }
Engine::Rx::Observable<bool> CoordConfirmMode::LayerModeChangeObservable() const { return layerMode; }
Engine::Rx::Observable<bool> CoordConfirmMode::SelectDecoAvatarTabObservable() const { return selectDecoAvatarTab; }
Engine::Rx::Observable<Engine::Rx::Unit> CoordConfirmMode::LayerModeBtnObservable() const {
    return layerModeBtnSubject;
}
bool CoordConfirmMode::IsLayerMode() const { return layerMode.Value(); }
bool CoordConfirmMode::IsDecoTab() const { return selectDecoAvatarTab.Value(); }

// Counts the children of the list's parent, not `decoItemList`. Dropped rows are unparented at
// once, so the count is right straight after a removal.
std::int32_t CoordConfirmMode::DecoListCount() const {
    Engine::Transform* parent = decoListParent.Get();
    return parent ? static_cast<std::int32_t>(parent->childCount()) : 0;
}

// In a mashup the decoration-only header replaces the two tabs, so its being visible settles the
// answer whatever the tab property holds. The hierarchy check also gives false when the window
// itself is on but a parent is hidden.
bool CoordConfirmMode::IsCustomDecoList() const {
    Engine::GameObject* window = layerCustomWindow.Get();
    if (!window || !window->activeInHierarchy()) return false;
    Engine::GameObject* decoOnly = layerCustomDecoOnlyCategory.Get();
    return (decoOnly && decoOnly->activeInHierarchy()) || selectDecoAvatarTab.Value();
}

Coord::DecoMode CoordConfirmMode::DecoMode() const { return decoMode; }
void CoordConfirmMode::SetDecoMode(Coord::DecoMode mode) { decoMode = mode; }

// Decoration rows and the operation mode stay as they are; ClearDeco and OnLayerModeChange handle
// those. The last call notifies subscribers of the edit target, so it comes after the new flag,
// callback and headers are in place.
void CoordConfirmMode::Setup(bool mashup, std::function<void(bool)> onCancel) {
    isMashup = mashup;
    onSelectCancel = std::move(onCancel);
    ShowOfMode(editSelectRoot, !isMashup);
    ShowOfMode(editSelectFrame, false);
    for (auto& [id, row] : avatarItemDic)
        if (CoordConfirmAvatarItem* item = row.Get()) DropOfMode(item->gameObject());
    avatarItemDic.clear();
    ShowOfMode(layerCustomDecoOnlyCategory, isMashup);
    ShowOfMode(layerCustomDecoAvatarCategory, !isMashup);
    OnSelectMode(Coord::DecoMode::AvatarAndDeco);
}

// For an avatar that already has a row, `onTapAvatar` and `dragger` are ignored: the row keeps the
// callback and frame from its first add. To change them, call OnRemoveAvatar first. Either way the
// avatar ends up first in the list and as the one selected row.
void CoordConfirmMode::AddAvatarItem(std::int64_t avatarId, bool isMyAvatar,
                                     std::function<void(std::int64_t)> onTapAvatar, Dragger* dragger) {
    CoordConfirmAvatarItem* row = AvatarItem(avatarId);
    // One row per avatar: a second add of the same id brings the row it has to the top.
    if (!row) {
        if (!avatarItemPrefab || !avatarItemParent) return;
        row = avatarItemPrefab.Instantiate(avatarItemParent.Get());
        row->Setup(dragger);
        Engine::ObjectRef<CoordConfirmMode> self(this);
        Engine::ObjectRef<Dragger> frame(dragger);
        // On a tap the callback runs first, then the frame becomes current, then the rows' marks
        // change. The frame and the panel are each looked up just before use, as the callback may
        // have destroyed them.
        row->SelectObservable()
            .Subscribe([self, frame, avatarId, onTapAvatar = std::move(onTapAvatar)](Engine::Rx::Unit) {
                if (onTapAvatar) onTapAvatar(avatarId);
                if (Dragger* d = frame.Get()) d->ChangeCurrent(d, false);
                if (CoordConfirmMode* panel = self.Get()) panel->OnSelectAvatar(avatarId);
            })
            .AddTo(lifetime);
        avatarItemDic[avatarId] = Engine::ObjectRef<CoordConfirmAvatarItem>(row);
    }
    row->SetMixIcon(!isMyAvatar);
    row->gameObject()->SetActive(true);
    row->transform()->SetAsFirstSibling();
    OnSelectAvatar(avatarId);
}

// Gives null both for an unknown id and for an entry whose row has been destroyed, so callers need
// one check only.
CoordConfirmAvatarItem* CoordConfirmMode::AvatarItem(std::int64_t avatarId) const {
    auto found = avatarItemDic.find(avatarId);
    return found == avatarItemDic.end() ? nullptr : found->second.Get();
}

void CoordConfirmMode::SetAvatarIcon(std::int64_t avatarId, std::shared_ptr<Engine::Texture2D> avatarIcon) {
    if (!avatarIcon) return;
    if (CoordConfirmAvatarItem* row = AvatarItem(avatarId)) row->SetIcon(std::move(avatarIcon));
}

// Marks the matching row and clears the mark on the others; an id without a row therefore clears
// them all.
void CoordConfirmMode::OnSelectAvatar(std::int64_t selectAvatarId) {
    for (auto& [id, row] : avatarItemDic)
        if (CoordConfirmAvatarItem* item = row.Get()) item->OnSelect(id == selectAvatarId);
}

void CoordConfirmMode::OnRemoveAvatar(std::int64_t avatarId) {
    auto found = avatarItemDic.find(avatarId);
    if (found == avatarItemDic.end()) return;
    if (CoordConfirmAvatarItem* row = found->second.Get()) DropOfMode(row->gameObject());
    avatarItemDic.erase(found);
}

// Moves the row among its siblings only; the map is ordered by id and does not reflect the order
// on screen.
void CoordConfirmMode::ChangeAvatarSibling(std::int64_t avatarId, std::int32_t index) {
    if (CoordConfirmAvatarItem* row = AvatarItem(avatarId)) row->transform()->SetSiblingIndex(index);
}

bool CoordConfirmMode::IsAvatarLocked(std::int64_t avatarId) const {
    CoordConfirmAvatarItem* row = AvatarItem(avatarId);
    return row && row->IsLocked();
}

// The children are collected before any is dropped, since dropping unparents and shifts the rest.
// With rows A, B and C, dropping index 0 in the first loop would move B to 0, and index 1 would
// then be C, leaving B behind.
void CoordConfirmMode::ClearDeco() {
    if (Engine::Transform* parent = decoListParent.Get()) {
        std::vector<Engine::GameObject*> children;
        for (std::size_t i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
        for (Engine::GameObject* child : children) DropOfMode(child);
    }
    ShowOfMode(decoListNone, true);
    decoItemList.clear();
}

// Each new row goes to the top while `decoItemList` grows at its end: registering A, B, C gives
// the list A, B, C but the sibling order C, B, A. Ids are not compared with existing rows, and
// FindDecoItem and RemoveDeco act on the first match in registration order.
void CoordConfirmMode::RegisterDeco(const Coord::DecoItem& deco, CoordConfirmDecoItem::RecordLookup lookup,
                                    std::function<void(const std::string&)> onTap,
                                    std::function<void(const std::string&)> onLock) {
    if (!decoListItem || !decoListParent) return;
    CoordConfirmDecoItem* row = decoListItem.Instantiate(decoListParent.Get());
    row->Setup(deco, std::move(lookup));
    row->gameObject()->SetActive(true);
    const Engine::ObjectRef<CoordConfirmDecoItem> self(row);
    row->SelectObservable()
        .Subscribe([self, onTap = std::move(onTap)](Engine::Rx::Unit) {
            const CoordConfirmDecoItem* tapped = self.Get();
            if (!tapped || !tapped->CurrentItem() || !onTap) return;
            // Id() returns a reference into the row. The copy keeps the id valid if the callback
            // removes that row.
            const std::string id = tapped->Id();
            onTap(id);
        })
        .AddTo(row->Lifetime());
    row->LockObservable()
        .Subscribe([onLock = std::move(onLock)](const std::string& id) {
            if (onLock) onLock(id);
        })
        .AddTo(row->Lifetime());
    row->transform()->SetAsFirstSibling();
    decoItemList.emplace_back(row);
    ShowOfMode(decoListNone, false);
}

CoordConfirmDecoItem* CoordConfirmMode::FindDecoItem(const std::string& id) const {
    for (const auto& row : decoItemList)
        if (CoordConfirmDecoItem* item = row.Get(); item && item->Id() == id) return item;
    return nullptr;
}

// Destroyed rows are pruned first, since their leftover references would otherwise count as
// entries and keep the empty notice hidden.
void CoordConfirmMode::ShowDecoNoneIfEmpty() {
    std::erase_if(decoItemList, [](const Engine::ObjectRef<CoordConfirmDecoItem>& row) { return !row.Get(); });
    ShowOfMode(decoListNone, decoItemList.empty());
}

void CoordConfirmMode::RemoveDeco(const std::string& id) {
    for (auto it = decoItemList.begin(); it != decoItemList.end(); ++it) {
        CoordConfirmDecoItem* item = it->Get();
        if (!item || item->Id() != id) continue;
        // Erasing invalidates `it`, so the loop must end here. `item` was fetched before and stays
        // usable, because the destruction comes later than this call.
        decoItemList.erase(it);
        DropOfMode(item->gameObject());
        break;
    }
    ShowDecoNoneIfEmpty();
}

void CoordConfirmMode::OnSelectDeco(const std::string& id) {
    for (const auto& row : decoItemList)
        if (CoordConfirmDecoItem* item = row.Get()) item->OnSelect(item->Id() == id);
}

void CoordConfirmMode::UpdateDecoText(const std::string& id, const std::string& value) {
    if (CoordConfirmDecoItem* row = FindDecoItem(id)) row->UpdateText(value);
}

// While the flag is set, OnCancelSelection returns before it does anything, so a background tap
// does not even close the pop-ups.
void CoordConfirmMode::SetCancellerLock(bool flag) { isCancellerLocked = flag; }
bool CoordConfirmMode::IsCancellerLocked() const { return isCancellerLocked; }

void CoordConfirmMode::OnLayerModeChange(bool isLayerEditMode) {
    ShowOfMode(layerModeFrame, false);
    // Choosing the mode already active closes the pop-up and does no more: no reset of the edit
    // target and no notification.
    if (layerMode.Value() == isLayerEditMode) return;
    // Runs before `layerMode` changes, so subscribers to the edit target still read the old value
    // from IsLayerMode() during this call.
    OnSelectMode(Coord::DecoMode::AvatarAndDeco);
    if (ExButton* button = editSelectBtn.Get()) button->gameObject()->SetActive(!isLayerEditMode);
    ShowOfMode(layerDefaultModeCheck, !isLayerEditMode);
    ShowOfMode(layerCustomModeCheck, isLayerEditMode);
    ShowOfMode(layerCustomWindow, isLayerEditMode);
    // Hidden in both directions: on entering, the window is already open, and on leaving, there is
    // nothing to reopen.
    if (ExButton* open = layerCustomOpenBtn.Get()) open->gameObject()->SetActive(false);
    Dragger::SetIsFixSibling(isLayerEditMode);
    if (ExTmpText* label = layerModeLabel.Get()) label->SetText(isLayerEditMode ? LayerLabel : SimpleLabel);
    // Subscribers are told only after the window, buttons and dragger setting have changed, so
    // they see the panel in its new state.
    layerMode.SetValue(isLayerEditMode);
    // The screen re-applies its tab rule to what it just listed.
    if (isLayerEditMode) selectDecoAvatarTab.SetValueAndForceNotify(selectDecoAvatarTab.Value());
}

void CoordConfirmMode::CloseModeWindow() {
    ShowOfMode(editSelectFrame, false);
    ShowOfMode(layerModeFrame, false);
}

// Enabling does not bring back the edit-target control in a mashup: with `enable` true and
// `isMashup` true it stays hidden. The custom window keeps its own open or closed state, as only
// its root is switched.
void CoordConfirmMode::EnableUI(bool enable) {
    ShowOfMode(editSelectRoot, enable && !isMashup);
    ShowOfMode(layerModeRoot, enable);
    if (Engine::RectTransform* root = layerCustomRoot.Get()) root->gameObject()->SetActive(enable);
}

void CoordConfirmMode::OnSelectMode(Coord::DecoMode mode) {
    decoMode = mode;
    CloseModeWindow();
    // An enum value past the end of the sprite list leaves the icon as it was: with three sprites,
    // 0 to 2 set it and 3 does not. The mode is still stored and notified.
    const auto index = static_cast<std::size_t>(mode);
    if (Engine::Image* icon = editSelectIcon.Get(); icon && index < editSelectIconList.size())
        icon->SetSprite(editSelectIconList[index]);
    selectModeSubject.OnNext(mode);
}

void CoordConfirmMode::OnCustomModeChange(bool isDeco) {
    if (selectDecoAvatarTab.Value() == isDeco) return;
    TintTabOfMode(layerCustomCategoryDeco.Get(), isDeco ? activeColor.Color() : inactiveColor.Color());
    TintTabOfMode(layerCustomCategoryAvatar.Get(), isDeco ? inactiveColor.Color() : activeColor.Color());
    ExButton* chosen = isDeco ? layerCustomCategoryDeco.Get() : layerCustomCategoryAvatar.Get();
    if (Engine::Transform* selector = layerCustomCategorySelector.Get(); selector && chosen) {
        // Ends a slide still running from an earlier tap, so two tweens do not pull the selector
        // to different tabs. Only x is replaced in the target, which keeps the selector's own
        // height and depth.
        if (selectorSlide) selectorSlide.Kill();
        Engine::Vector3 to = selector->localPosition();
        to.x = chosen->transform()->localPosition().x;
        selectorSlide = Engine::DOLocalMove(selector, to, Coord::Define::DurationTime);
        selectorSlide.SetLink(selector->gameObject());
    }
    ShowOfMode(layerCustomDecoList, isDeco);
    ShowOfMode(layerCustomAvatarList, !isDeco);
    // Last, so that subscribers find the chosen list already visible.
    selectDecoAvatarTab.SetValue(isDeco);
}

void CoordConfirmMode::OnCustomWindowChangeView() {
    Engine::GameObject* window = layerCustomWindow.Get();
    if (!window) return;
    const bool show = !window->activeSelf();
    window->SetActive(show);
    // Window and reopen button keep opposite states. Layer operation starts with the window on and
    // the button off; closing turns them to off and on, and opening turns them back.
    if (ExButton* open = layerCustomOpenBtn.Get()) open->gameObject()->SetActive(!open->gameObject()->activeSelf());
    if (show)
        if (SwiperScrollRect* list = decoSwiperScroll.Get()) list->UpdateData();
}

void CoordConfirmMode::OnCancelSelection() {
    if (isCancellerLocked) return;
    CloseModeWindow();
    for (const auto& row : decoItemList)
        if (CoordConfirmDecoItem* item = row.Get()) item->OnSelect(false);
    // The callback gets the tab, true for decorations, and runs in layer operation only. The rows'
    // marks are cleared before it, so a row it selects stays marked.
    if (layerMode.Value() && onSelectCancel) onSelectCancel(selectDecoAvatarTab.Value());
    // With a finger still on an element, that element stays current; releasing it here would cut
    // off a running drag.
    if (Dragger::ActiveTouchCount() > 0) return;
    Dragger* current = Dragger::Current();
    if (!current) return;
    // The element's touch has ended: a tap on the background is no tap on the element.
    current->OnReleased(true);
    // Hides the frame and a balloon's text field, and leaves no current element.
    Dragger::ReleaseCurrent(nullptr);
}

SwiperScrollRect* CoordConfirmMode::AvatarSwiperScroll() const { return avatarSwiperScroll.Get(); }
SwiperScrollRect* CoordConfirmMode::DecoSwiperScroll() const { return decoSwiperScroll.Get(); }

}  // namespace Tamsine::UI
