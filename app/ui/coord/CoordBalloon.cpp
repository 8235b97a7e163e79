/*
 * Takes the picker from opening to a single choice. Opening subscribes to the tab buttons, the
 * list's taps and the current tab, and a change of tab sets the tab looks and reloads the list
 * with that kind's balloons cut into rows. A tap climbs from cell to row to list and ends in
 * OnSelected, which emits the key and closes the picker. The chosen flag, reset on opening, lets
 * one key through per opening.
 */
#include "app/ui/coord/CoordBalloon.h"

#include <algorithm>
#include <vector>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/render/Sprite.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UI {

CoordBalloonTab* CoordBalloon::Tab(BalloonType type) const {
    switch (type) {
        case BalloonType::Simple:
            return simpleTab.Get();
        case BalloonType::Manga:
            return mangaTab.Get();
        case BalloonType::Accessory:
            return accessoryTab.Get();
    }
    return nullptr;
}

Engine::Task<void> CoordBalloon::OnOpen() {
    // Drops what an earlier opening subscribed; otherwise a tap after reopening would be handled
    // twice.
    disposables.Clear();
    chosen = false;
    for (BalloonType type : {BalloonType::Simple, BalloonType::Manga, BalloonType::Accessory})
        if (CoordBalloonTab* tab = Tab(type))
            disposables.Add(OnClickAsObservable(tab->Button()).Subscribe([this, type](const Engine::Rx::Unit&) {
                currentTabType.SetValue(type);
            }));
    if (CoordBalloonScrollView* list = balloonList.Get()) {
        list->OnOpen();
        disposables.Add(list->SelectObs().Subscribe([this](const std::string& key) { OnSelected(key); }));
    }
    // Set before the subscription below, so the tab left from an earlier opening is not loaded
    // first. Subscribing then delivers Simple, which lights its tab and loads its rows.
    currentTabType.SetValue(BalloonType::Simple);
    disposables.Add(currentTabType.Subscribe([this](const BalloonType& type) {
        for (BalloonType each : {BalloonType::Simple, BalloonType::Manga, BalloonType::Accessory})
            if (CoordBalloonTab* tab = Tab(each)) tab->SetIsOn(each == type);
        LoadBalloonData(type);
    }));
    return CoordViewBase::OnOpen();
}

// Cuts the kind's balloons into rows of four with ids from 1: ten balloons give rows 1, 2 and 3
// holding 4, 4 and 2. Without a sprite holder an empty collection is still loaded.
void CoordBalloon::LoadBalloonData(BalloonType type) {
    index = 0;
    std::vector<BalloonData> balloons;
    if (spriteHolder) balloons = spriteHolder->GetList(type);
    std::vector<Brivel::AsyncScrollListView::AsyncScrollListView::Record> rows;
    const std::size_t step = CoordBalloonItemGroup::MaxListCount;
    for (std::size_t at = 0; at < balloons.size(); at += step) {
        const auto first = balloons.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = balloons.begin() + static_cast<std::ptrdiff_t>(std::min(balloons.size(), at + step));
        rows.push_back(std::make_shared<CoordBalloonItemGroup::Data>(++index, std::vector<BalloonData>(first, last)));
    }
    // A fresh collection: the list lets go of the last tab's rows and binds these from the top.
    currentData = Collection(std::move(rows));
    if (CoordBalloonScrollView* list = balloonList.Get()) list->LoadData(currentData);
}

void CoordBalloon::OnSelected(const std::string& key) {
    // Taps that land while the picker closes choose nothing more.
    if (chosen || Closed()) return;
    // Set before the key goes out, so a tap made by a listener during OnNext stops at the check
    // above.
    chosen = true;
    // Whoever hears the key may close or destroy the picker before it closes itself.
    const auto alive = shared_from_this();
    selectedSubject.OnNext(key);
    if (!Closed()) Close(false);
}

void CoordBalloon::TapTab(BalloonType type) {
    if (CoordBalloonTab* tab = Tab(type))
        if (ExButton* button = tab->Button()) button->onClick().Invoke();
}

bool CoordBalloon::TapBalloon(std::string_view key) {
    const BalloonData* entry = spriteHolder ? spriteHolder->Get(key) : nullptr;
    CoordBalloonScrollView* list = balloonList.Get();
    if (!entry || !list) return false;
    // The tab must switch first: the search below reads currentData, which its subscription
    // refills with this kind's rows.
    TapTab(entry->Type);
    for (int row = 0; row < currentData.Count(); ++row) {
        const auto* data = dynamic_cast<const CoordBalloonItemGroup::Data*>(currentData[row].get());
        if (!data) continue;
        const auto& group = data->BalloonDataList;
        if (std::none_of(group.begin(), group.end(), [&](const BalloonData& b) { return b.Key == key; })) continue;
        if (list->scrollListView) list->scrollListView->ToIndex(row);
        break;
    }
    for (CoordBalloonItemGroup* group : list->ShownRows())
        for (const auto& item : group->balloonItems) {
            CoordBalloonItem* cell = item.Get();
            // Cells switched off in a short row can still hold the sprite of an earlier binding,
            // so an inactive cell is passed over even when its name matches.
            if (!cell || !cell->gameObject()->activeSelf() || !cell->Shown() || cell->Shown()->name() != key) continue;
            ExButton* button = cell->button.Get();
            if (!button) return false;
            button->onClick().Invoke();
            return true;
        }
    return false;
}

void CoordBalloon::OnDestroy() {
    disposables.Dispose();
    selectedSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

}  // namespace Tamsine::UI
