#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/model/filter/CoordFilterContentModel.h"
#include "app/ui/coord/CoordFilterItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"

namespace Engine {
class Sprite;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

// One thumbnail list of the filter panel: a cell per entry of a content model, one selected at a
// time; a tap selects the cell and reports its id.
class CoordFilterContent final : public Engine::MonoBehaviour {
public:
    // Set by the template. `itemPrefab` is the hidden sample cell; `itemSource` makes the cells.
    Engine::ObjectRef<Engine::Transform> contentRoot;
    Engine::ObjectRef<CoordFilterItem> itemPrefab;
    Engine::Template<CoordFilterItem> itemSource;

    void Setup(const Coord::Filter::CoordFilterContentModel& model);
    // Every cell's icon by its id as `convert` turns it.
    void SetupThumbById(const std::function<std::string(const std::string&)>& convert);
    void SetupThumb(const std::vector<std::pair<std::string, std::shared_ptr<Engine::Sprite>>>& thumbs);
    // Selects the first cell with that id without reporting; an unknown id changes nothing.
    void SetSelect(const std::string& id);
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }

    const std::vector<Engine::ObjectRef<CoordFilterItem>>& Items() const { return filterItems; }
    // The first cell with that id, or null.
    CoordFilterItem* Find(const std::string& id) const;

protected:
    void OnDestroy() override;

private:
    void OnSelectItem(CoordFilterItem& cell, bool report);

    std::vector<Engine::ObjectRef<CoordFilterItem>> filterItems;
    Engine::CompositeDisposable cellSubscriptions;
    Engine::Rx::Subject<std::string> selectSubject;
};

}  // namespace Tamsine::UI
