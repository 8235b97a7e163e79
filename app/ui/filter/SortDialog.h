#pragma once

#include <array>
#include <string>

#include "app/filter/FilterDefine.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/filter/FilterMaps.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Filter {

// The sort order of an item list: a key with its direction, one ascending and one descending
// switch per key, and an optional switch that keeps the choice as the default. The template puts
// the eight direction switches in one group, so at most one is on. The caller reads Result when
// confirm is tapped and closes the dialog.
class SortDialog : public AbstractSubLayer {
public:
    using SortType = Tamsine::Filter::FilterDefine::SortType;
    using Sort = Tamsine::Filter::FilterDefine::Sort;
    // Element 0 ascending, element 1 descending.
    using TogglePair = std::array<Engine::ObjectRef<ExToggle>, 2>;

    struct SortResult {
        SortMap sort;
        bool isSave = false;
    };

    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    TogglePair acquisitionToggles;
    TogglePair releaseToggles;
    TogglePair possessionsToggles;
    TogglePair lastUseToggles;
    Engine::ObjectRef<ExToggle> saveToggle;
    Engine::ObjectRef<ExButton> confirmButton;
    Engine::ObjectRef<Engine::GameObject> possessionsParent;
    Engine::ObjectRef<Engine::GameObject> lastUseParent;
    Engine::ObjectRef<Engine::GameObject> saveParent;

    // Shows the first entry of `defaultSort` that has a direction (acquisition time unsorted
    // without one) and the rows asked for; a key whose row is hidden gets no direction shown.
    // Switches not set here keep their template state.
    void Setup(const std::string& title, const SortMap& defaultSort, bool showPossessions, bool showLastUse,
               bool useSaveToggle, bool defaultIsSave);
    // The four keys in order, each Asc, Desc or None by its switches (hidden rows read alike), and
    // the save switch while its row is shown.
    SortResult Result() const;
    Engine::Rx::Observable<Engine::Rx::Unit> ConfirmObservable() const;

    // The switch pair of a key.
    const TogglePair& Toggles(SortType type) const;

private:
    static void SetPair(const TogglePair& pair, Sort sort);
    static Sort ReadPair(const TogglePair& pair);
};

}  // namespace Tamsine::UI::Filter
