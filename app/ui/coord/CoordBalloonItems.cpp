/*
 * Shows balloons in recycled row cells and passes a tapped sprite's name up from cell to row to
 * list, each level with its own subject. The row and list links are made once, since their
 * subjects last as long as the objects, while a cell's click link is renewed at each binding
 * because the name changes with the sprite. On destruction each level drops its subscriptions
 * before completing its own stream.
 */
#include "app/ui/coord/CoordBalloonItems.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using Brivel::AsyncScrollListView::ScrollPos;

void ShowOfBalloonParts(Engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}

}  // namespace

// Reads the object's own active flag, so the answer stays the same while a parent is hidden; a tab
// without an on look counts as off.
bool CoordBalloonTab::IsOn() const {
    const Engine::GameObject* on = onRoot.Get();
    return on && on->activeSelf();
}

void CoordBalloonTab::SetIsOn(bool on) {
    ShowOfBalloonParts(onRoot.Get(), on);
    ShowOfBalloonParts(offRoot.Get(), !on);
}

void CoordBalloonItem::UpdateData(std::shared_ptr<Engine::Sprite> sprite) {
    // Cleared before the null check, so a cell rebound without a sprite no longer emits its former
    // name.
    disposables.Clear();
    if (Engine::Image* picture = image.Get()) picture->SetSprite(sprite);
    if (!sprite) return;
    const std::string name = sprite->name();
    // The handler keeps copies of the subject and the name, so it does not reach through this cell
    // when a click comes.
    Engine::Rx::Subject<std::string> select = selectSubject;
    disposables.Add(OnClickAsObservable(button.Get()).Subscribe([select, name](const Engine::Rx::Unit&) mutable {
        select.OnNext(name);
    }));
}

Engine::Sprite* CoordBalloonItem::Shown() const {
    const Engine::Image* picture = image.Get();
    return picture ? picture->sprite().get() : nullptr;
}

void CoordBalloonItem::OnDestroy() {
    disposables.Dispose();
    selectSubject.OnCompleted();
}

RowKind CoordBalloonItemGroup::DataType() const { return RowKind::Of<Data>(); }

void CoordBalloonItemGroup::OnCreate() {
    gameObject()->SetActive(true);
    Engine::Rx::Subject<std::string> select = selectSubject;
    for (const auto& item : balloonItems)
        if (CoordBalloonItem* cell = item.Get())
            disposables.Add(cell->SelectObs().Subscribe([select](const std::string& key) mutable { select.OnNext(key); }));
}

// Switches all cells off, then turns on and binds as many as the row has: a row of two shown after
// a row of four leaves the last two cells hidden. Data of another type changes no cell, but the
// height is still set.
Engine::Task<void> CoordBalloonItemGroup::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    if (auto row = std::dynamic_pointer_cast<Data>(data)) {
        currentData = row;
        for (const auto& item : balloonItems)
            if (CoordBalloonItem* cell = item.Get()) cell->gameObject()->SetActive(false);
        for (std::size_t i = 0; i < row->BalloonDataList.size() && i < balloonItems.size(); ++i) {
            CoordBalloonItem* cell = balloonItems[i].Get();
            if (!cell) break;
            cell->gameObject()->SetActive(true);
            cell->UpdateData(row->BalloonDataList[i].Sprite);
        }
    }
    RectTransform()->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, RowHeight);
    ForceRebuild();
    co_return;
}

void CoordBalloonItemGroup::OnDestroy() {
    disposables.Dispose();
    selectSubject.OnCompleted();
}

void CoordBalloonScrollView::OnOpen() {
    // The picker calls this at every opening; a second subscription would send each tap up twice.
    if (listening) return;
    Brivel::AsyncScrollListView::AsyncScrollListView* list = scrollListView.Get();
    if (!list) return;
    // Set after the list is found, so a call made without a list leaves a later one free to
    // subscribe.
    listening = true;
    Engine::Rx::Subject<std::string> select = selectSubject;
    // A cell lives as long as the list, so its forwarding is owned here.
    disposables.Add(list->OnCreateObs().Subscribe([this, select](AsyncListCellView* cell) {
        if (auto* group = dynamic_cast<CoordBalloonItemGroup*>(cell))
            disposables.Add(
                group->SelectObs().Subscribe([select](const std::string& key) mutable { select.OnNext(key); }));
    }));
}

void CoordBalloonScrollView::LoadData(const Collection& rows) {
    if (Brivel::AsyncScrollListView::AsyncScrollListView* list = scrollListView.Get())
        list->ReloadAllData(rows, ScrollPos::Top);
}

// Cells of other types are left out. The pointers are borrowed from the list, so use them at once
// and do not keep them.
std::vector<CoordBalloonItemGroup*> CoordBalloonScrollView::ShownRows() const {
    std::vector<CoordBalloonItemGroup*> rows;
    if (const auto* list = scrollListView.Get())
        for (AsyncListCellView* cell : list->ActiveCells())
            if (auto* group = dynamic_cast<CoordBalloonItemGroup*>(cell)) rows.push_back(group);
    return rows;
}

void CoordBalloonScrollView::OnDestroy() {
    disposables.Dispose();
    selectSubject.OnCompleted();
}

}  // namespace Tamsine::UI
