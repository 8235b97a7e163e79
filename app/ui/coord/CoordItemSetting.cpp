/*
 * Builds the switch rows of the item reset panel and passes what the user does on as streams.
 * OnOpen connects the three buttons, while Setup makes the rows and hands them a pointer to
 * changeSubject, so a switch change goes from its row straight to the subscribers. Clear works
 * through the same switches and is therefore reported the same way. Rows may vanish while they are
 * in use, so lookups go through object references and skip rows that are being destroyed.
 * OnDestroy cuts the buttons off before it completes the streams.
 */
#include "app/ui/coord/CoordItemSetting.h"

#include <algorithm>
#include <cstdint>

#include "app/coord/Define.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"

namespace Tamsine::UI {

CoordItemSetting::CoordItemSetting() = default;
CoordItemSetting::~CoordItemSetting() = default;

Engine::Task<void> CoordItemSetting::OnOpen() {
    if (CoordItemSettingListItem* sample = itemPrefab.Get()) sample->gameObject()->SetActive(false);
    // Drops the subscriptions of an earlier opening; otherwise a button would report twice per
    // press after a second one. Clear leaves the container usable, while Dispose in OnDestroy ends
    // it.
    wiring.Clear();
    wiring.Add(OnClickAsObservable(clearButton.Get()).Subscribe([this](const Engine::Rx::Unit&) { Clear(); }));
    wiring.Add(OnClickAsObservable(resetButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        resetSubject.OnNext({});
    }));
    wiring.Add(OnClickAsObservable(backButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        backSubject.OnNext({});
    }));
    // The buttons are connected before the base class's opening is awaited, so they do not depend
    // on when it finishes.
    auto opening = CoordViewBase::OnOpen();
    co_await opening;
}

// The back key is already gated by the app's button lock; pressing the back button as a test does
// would clear that lock.
void CoordItemSetting::OnBack(BackReason) { backSubject.OnNext({}); }

// The listeners capture `this`, so they go first. Then the streams complete, which tells
// subscribers that nothing more will come, and the base class cleans up last.
void CoordItemSetting::OnDestroy() {
    wiring.Dispose();
    changeSubject.OnCompleted();
    resetSubject.OnCompleted();
    backSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

void CoordItemSetting::Setup(const std::vector<Setting>& settings, bool isSolo) {
    Record("Setup", static_cast<std::int32_t>(settings.size()), isSolo);
    // A second set-up replaces the rows rather than adding to them.
    for (const auto& row : settingItemList)
        if (CoordItemSettingListItem* old = row.Get()) {
            // Hidden at once, since a destroyed object can linger for a while; Clear and RowOf
            // check IsBeingDestroyed for the same reason.
            old->gameObject()->SetActive(false);
            Engine::Object::Destroy(old->gameObject());
        }
    settingItemList.clear();

    Engine::Transform* parent = itemParent.Get();
    if (Engine::GameObject* title = avatarTitle.Get()) title->transform()->SetAsFirstSibling();
    if (Engine::GameObject* title = sceneTitle.Get()) title->SetActive(isSolo);
    // Without a parent or a row source the panel has no rows, but the titles are already set.
    if (!parent || !itemSource) return;

    // Avatar rows under the avatar title, then the room title, then the room rows (solo only).
    std::vector<CoordItemSettingListItem*> avatarRows;
    std::vector<CoordItemSettingListItem*> roomRows;
    for (const auto& [category, isOn] : settings) {
        const bool room = ItemTypeExtension::IsRoomType(category);
        if (room && !isSolo) continue;
        CoordItemSettingListItem* row = itemSource.Instantiate(parent);
        row->gameObject()->SetActive(true);
        // The row keeps this address, so the subject has to outlive it. Setting up a row does not
        // report its starting value.
        row->Setup(category, isOn, &changeSubject);
        (room ? roomRows : avatarRows).push_back(row);
        settingItemList.emplace_back(row);
    }
    // With the avatar title at 0 and two avatar rows, the rows get 1 and 2, the room title 3 and
    // the room rows 4 onwards. Old rows that still linger are pushed behind them.
    int place = avatarTitle ? 1 : 0;
    for (CoordItemSettingListItem* row : avatarRows) row->transform()->SetSiblingIndex(place++);
    if (Engine::GameObject* title = sceneTitle.Get()) title->transform()->SetSiblingIndex(place++);
    for (CoordItemSettingListItem* row : roomRows) row->transform()->SetSiblingIndex(place++);
    if (Engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
}

void CoordItemSetting::Clear() {
    // A listener may rebuild or close the panel: work from a copy and skip rows gone meanwhile.
    const std::vector<Engine::ObjectRef<CoordItemSettingListItem>> rows = settingItemList;
    for (const auto& ref : rows) {
        CoordItemSettingListItem* row = ref.Get();
        if (!row || row->gameObject()->IsBeingDestroyed()) continue;
        const auto& table = Coord::Define::DefaultResetItem;
        const auto entry = std::find_if(table.begin(), table.end(),
                                        [&](const auto& pair) { return pair.first == row->Category(); });
        // A category without an entry in the table keeps its switch as it is.
        if (entry != table.end()) row->SetToggle(entry->second);
    }
}

void CoordItemSetting::PressClear() { CoordViewBase::PressAsFinger(clearButton.Get()); }
void CoordItemSetting::PressReset() { CoordViewBase::PressAsFinger(resetButton.Get()); }
void CoordItemSetting::PressBack() { CoordViewBase::PressAsFinger(backButton.Get()); }

bool CoordItemSetting::PressSwitch(pb::ItemCategory category, bool isOn) {
    CoordItemSettingListItem* row = RowOf(category);
    const ExToggle* toggle = row ? row->toggle.Get() : nullptr;
    if (!toggle || !toggle->gameObject()->activeInHierarchy() || !toggle->IsInteractable()) return false;
    // No tap is made when the switch already stands as wanted, and the call then returns true.
    if (row->IsOn() != isOn) row->PressToggle();
    // A tap inside the switches' lock time is lost, as a finger's would be.
    return row->IsOn() == isOn;
}

void CoordItemSetting::ScrollTo(float normalizedY) {
    if (Engine::ScrollRect* scroll = scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(std::clamp(normalizedY, 0.0f, 1.0f));
}

bool CoordItemSetting::IsSceneTitleShown() const {
    const Engine::GameObject* title = sceneTitle.Get();
    return title && title->activeSelf();
}

// With a category listed twice, the first row made for it is returned.
CoordItemSettingListItem* CoordItemSetting::RowOf(pb::ItemCategory category) const {
    for (const auto& ref : settingItemList)
        if (CoordItemSettingListItem* row = ref.Get(); row && !row->gameObject()->IsBeingDestroyed() &&
                                                           row->Category() == category)
            return row;
    return nullptr;
}

}  // namespace Tamsine::UI
