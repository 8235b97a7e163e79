/*
 * Builds a list of cells from a model and keeps one of them marked. Setup replaces the cells and
 * subscribes to their taps; a tap and SetSelect both end in OnSelectItem, which moves the mark,
 * and only the tap is reported. The thumbnail setters work on existing cells, so they come after
 * Setup.
 */
#include "app/ui/coord/CoordFilterContent.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI {

void CoordFilterContent::Setup(const Coord::Filter::CoordFilterContentModel& model) {
    // Old subscriptions go before the old cells, so a cell on its way out cannot select anything.
    cellSubscriptions.Clear();
    for (const auto& cell : filterItems)
        if (cell) Engine::Object::Destroy(cell->gameObject());
    filterItems.clear();
    if (CoordFilterItem* sample = itemPrefab.Get()) sample->gameObject()->SetActive(false);

    Engine::Transform* parent = contentRoot ? contentRoot.Get() : transform();
    for (const auto& entry : model.ItemDataList()) {
        CoordFilterItem* cell = itemSource.Instantiate(parent);
        if (!cell) continue;
        cell->Setup(entry.id, entry.name);
        cell->gameObject()->SetActive(true);
        Engine::ObjectRef<CoordFilterItem> ref(cell);
        cellSubscriptions.Add(cell->SelectObs().Subscribe([this, ref](Engine::Rx::Unit) {
            if (CoordFilterItem* tapped = ref.Get()) OnSelectItem(*tapped, true);
        }));
        filterItems.push_back(ref);
    }
    // No cell is marked after a rebuild, so a selection must be set again.
    for (const auto& cell : filterItems)
        if (cell) cell->SetOn(false);
}

void CoordFilterContent::SetupThumbById(const std::function<std::string(const std::string&)>& convert) {
    for (const auto& cell : filterItems) {
        if (!cell) continue;
        // Without a convert function the cell's own id is used.
        cell->SetIconById(convert ? convert(cell->FilterId()) : cell->FilterId());
    }
}

void CoordFilterContent::SetupThumb(const std::vector<std::pair<std::string, std::shared_ptr<Engine::Sprite>>>& thumbs) {
    // Ids without a cell are skipped; if an id comes twice, the later sprite stays.
    for (const auto& [id, sprite] : thumbs)
        if (CoordFilterItem* cell = Find(id)) cell->SetIcon(sprite);
}

void CoordFilterContent::SetSelect(const std::string& id) {
    if (CoordFilterItem* cell = Find(id)) OnSelectItem(*cell, false);
}

CoordFilterItem* CoordFilterContent::Find(const std::string& id) const {
    for (const auto& cell : filterItems)
        if (cell && cell->FilterId() == id) return cell.Get();
    return nullptr;
}

// The tap callbacks capture this, so they must end with the list.
void CoordFilterContent::OnDestroy() { cellSubscriptions.Dispose(); }

void CoordFilterContent::OnSelectItem(CoordFilterItem& cell, bool report) {
    // Clearing every mark first leaves exactly one, even when the marked cell is tapped again.
    for (const auto& each : filterItems)
        if (each) each->SetOn(false);
    cell.SetOn(true);
    // Copied first: a listener may set the list up again, destroying the cell.
    const std::string id = cell.FilterId();
    if (report) selectSubject.OnNext(id);
}

}  // namespace Tamsine::UI
