/*
 * Flattens themes into one list of rows (names, labels and tile groups) and feeds them to a scroll
 * list. Awake connects the cells and the shown range to the subjects; Open and Reload both get
 * their rows from BuildRows, Open starting at the top and Reload editing the shown collection.
 * Subscriptions tied to rows live in rowDisposables and end with each rebuild, while those tied to
 * the list and its cells last until OnDestroy.
 */
#include "app/ui/coord/ThemeList.h"

#include <algorithm>

#include "app/coord/Define.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/coord/model/ThemeInfo.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/ui/coord/ThemeListItems.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::ScrollPos;

}  // namespace

ThemeList::ThemeList() = default;
ThemeList::~ThemeList() = default;

void ThemeList::Awake() {
    if (!scrollListView) return;
    for (const auto& prefab : prefabs) scrollListView->RegisterPrefab(prefab);
    Engine::Rx::Subject<std::pair<std::string, bool>> select = selectSubject;
    // Cells are hooked up when they are created, not when they are bound to a row. Name and label
    // cells have no tiles to select and fail the cast.
    disposables.Add(scrollListView->OnCreateObs().Subscribe([this, select](AsyncListCellView* cell) {
        if (auto* group = dynamic_cast<ThemeItemGroup*>(cell))
            disposables.Add(group->SelectObservable().Subscribe(
                [select](const ThemeItemGroup::Selection& selection) mutable { select.OnNext(selection); }));
    }));
    disposables.Add(scrollListView->CurrentDisplayIndexRp().Subscribe(
        [this](const Brivel::AsyncScrollListView::AsyncScrollListView::DisplayIndex& range) {
            // A range left over from rows that are gone says nothing about the rows now.
            const int count = displayData ? displayData->Count() : 0;
            if (rebuilding || range.first < 0 || range.first >= count) return;
            indexSubject.OnNext(range.first);
        }));
}

void ThemeList::OnDestroy() {
    rowDisposables.Dispose();
    disposables.Dispose();
    selectSubject.OnCompleted();
    indexSubject.OnCompleted();
    onViewItemSubject.OnCompleted();
}

// Cuts the items into rows of at most step tiles: with a step of 5, 12 items give rows of 5, 5 and
// 2. The items must not be null; BuildRows has filtered them.
void ThemeList::AddTileRows(std::vector<Record>& rows, const std::vector<std::shared_ptr<CoordListItemData>>& items) {
    const std::size_t step = Coord::Define::MaxThemeItemNum;
    for (std::size_t at = 0; at < items.size() && !Full(rows); at += step) {
        std::vector<std::shared_ptr<CoordListItemData>> group(items.begin() + static_cast<std::ptrdiff_t>(at),
                                                              items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), at + step)));
        // The ids are collected before the group is moved into the row, which leaves it empty.
        std::vector<std::string> ids;
        for (const auto& item : group) ids.push_back(item->ItemId());
        auto row = std::make_shared<ThemeItemGroup::Data>(++index, std::move(group));
        Engine::Rx::Subject<std::vector<std::string>> viewed = onViewItemSubject;
        rowDisposables.Add(row->OnDisplayObs().Subscribe([viewed, ids](Engine::Rx::Unit) mutable { viewed.OnNext(ids); }));
        rows.push_back(std::move(row));
    }
}

// A theme with 7 rental fashion items, 1 rental room item and 2 owned fashion items gives seven
// rows: name, label, 5 tiles, 2 tiles, 1 tile, label, 2 tiles. An item of neither kind gets no
// tile.
std::vector<ThemeList::Record> ThemeList::BuildRows(const std::vector<Coord::ThemeInfo>& themeInfoList) {
    // Rows of the former build stop reporting views from here on.
    rowDisposables.Clear();
    index = 0;
    std::vector<Record> rows;
    for (const Coord::ThemeInfo& theme : themeInfoList) {
        if (Full(rows)) break;
        rows.push_back(std::make_shared<ThemeNameItem::Data>(++index, theme.ThemeName));
        std::vector<std::shared_ptr<CoordListItemData>> rental, owned;
        for (const auto& item : theme.ItemList) {
            if (!item) continue;
            (item->IsRentalShopItem() ? rental : owned).push_back(item);
        }
        const auto byKind = [](const std::vector<std::shared_ptr<CoordListItemData>>& items, bool (*kind)(pb::ItemCategory)) {
            std::vector<std::shared_ptr<CoordListItemData>> picked;
            for (const auto& item : items)
                if (kind(item->Category())) picked.push_back(item);
            return picked;
        };
        if (!rental.empty() && !Full(rows)) {
            rows.push_back(std::make_shared<ThemeItemOwnerLabelItem::Data>(++index, true));
            AddTileRows(rows, byKind(rental, &ItemTypeExtension::IsFashionType));
            AddTileRows(rows, byKind(rental, &ItemTypeExtension::IsRoomType));
        }
        if (!owned.empty() && !Full(rows)) {
            // The owned part is labelled only to set it apart from a rental part above it.
            if (!rental.empty()) rows.push_back(std::make_shared<ThemeItemOwnerLabelItem::Data>(++index, false));
            AddTileRows(rows, byKind(owned, &ItemTypeExtension::IsFashionType));
            AddTileRows(rows, byKind(owned, &ItemTypeExtension::IsRoomType));
        }
    }
    // The Full checks above already stop at the limit; this holds it if a row is ever added
    // without one.
    if (rows.size() > MaxRows) rows.resize(MaxRows);
    return rows;
}

// The rows are stored even without a list view, so DisplayData works either way.
void ThemeList::Open(const std::vector<Coord::ThemeInfo>& themeInfoList) {
    std::vector<Record> rows = BuildRows(themeInfoList);
    displayData = Brivel::AsyncScrollListView::AsyncScrollListView::Collection(std::move(rows));
    if (scrollListView) scrollListView->ReloadAllData(displayData, ScrollPos::Top);
}

// The rows are replaced in place, so the list keeps its scroll position and rebinds only the
// rows it shows; a longer or shorter list grows or shrinks at its end. The list lays out once at
// the end, and only the range it then shows is reported.
void ThemeList::Reload(const std::vector<Coord::ThemeInfo>& themeInfoList) {
    // After an Open that gave no rows this does nothing either; such a list needs Open again.
    if (!displayData || displayData->Count() == 0) return;
    std::vector<Record> rows = BuildRows(themeInfoList);
    Brivel::AsyncScrollListView::AsyncScrollListView::Collection& shown = *displayData;
    const int count = static_cast<int>(rows.size());
    Brivel::AsyncScrollListView::ListScope scope;
    if (scrollListView) scope = scrollListView->IgnoreDisplayUpdateScope(true);
    // Going from 8 rows to 6 removes rows 7 and 6 and then sets 0 to 5; going from 6 to 8 sets 0
    // to 5 and adds two.
    rebuilding = true;
    while (shown.Count() > count) shown.RemoveAt(shown.Count() - 1);
    for (int i = 0; i < count; ++i) {
        if (i < shown.Count())
            shown.Set(i, rows[static_cast<std::size_t>(i)]);
        else
            shown.Add(rows[static_cast<std::size_t>(i)]);
    }
    // Lowered before the scope ends, because ending it brings the layout whose range is to be
    // reported; the other way round the handler in Awake would drop it.
    rebuilding = false;
    scope.Dispose();
}

// Counts rows, so names and labels are included; it is not a theme number.
void ThemeList::ToIndex(std::int32_t targetIndex) {
    if (scrollListView) scrollListView->ToIndex(targetIndex);
}

}  // namespace Tamsine::UI
