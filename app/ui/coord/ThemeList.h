#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::Coord {
class ThemeInfo;
}

namespace Tamsine::UI {

class CoordListItemData;

// The item list grouped by theme: per theme a name row, then its rental-shop items and its owned
// items in rows of up to five tiles, fashion rows before room rows, with a label over each part
// when a theme has both.
class ThemeList : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Coord/ThemeList";
    // Rows beyond this many are left out.
    static constexpr std::size_t MaxRows = 5000;

    // Set by the template.
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    std::vector<Brivel::AsyncScrollListView::AsyncScrollListView::CellTemplate> prefabs;

    ThemeList();
    ~ThemeList() override;

    // (item id, is a rental-shop item) of a tapped tile.
    Engine::Rx::Observable<std::pair<std::string, bool>> SelectObs() const { return selectSubject; }
    // The first shown row, whenever the shown range changes.
    Engine::Rx::Observable<std::int32_t> IndexObs() const { return indexSubject; }
    // The item ids of a tile row each time a cell shows it.
    Engine::Rx::Observable<std::vector<std::string>> OnViewItemObs() const { return onViewItemSubject; }

    void Open(const std::vector<Coord::ThemeInfo>& themeInfoList);
    // Keeps the scroll position; nothing before the first Open.
    void Reload(const std::vector<Coord::ThemeInfo>& themeInfoList);
    void ToIndex(std::int32_t targetIndex);

    // The rows as built.
    const std::optional<Brivel::AsyncScrollListView::AsyncScrollListView::Collection>& DisplayData() const {
        return displayData;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Record = Brivel::AsyncScrollListView::AsyncScrollListView::Record;

    std::vector<Record> BuildRows(const std::vector<Coord::ThemeInfo>& themeInfoList);
    void AddTileRows(std::vector<Record>& rows, const std::vector<std::shared_ptr<CoordListItemData>>& items);
    bool Full(const std::vector<Record>& rows) const { return rows.size() >= MaxRows; }

    std::uint64_t index = 0;
    // While Reload swaps the rows: the ranges the list passes through say nothing.
    bool rebuilding = false;
    std::optional<Brivel::AsyncScrollListView::AsyncScrollListView::Collection> displayData;
    Engine::CompositeDisposable rowDisposables;
    Engine::CompositeDisposable disposables;
    Engine::Rx::Subject<std::pair<std::string, bool>> selectSubject;
    Engine::Rx::Subject<std::int32_t> indexSubject;
    Engine::Rx::Subject<std::vector<std::string>> onViewItemSubject;
};

}  // namespace Tamsine::UI
