/*
 * Routes the taps of two buttons into OnSort, which repaints the marks and then emits the
 * direction; the subscriptions live from Awake to OnDestroy.
 */
#include "app/ui/control/SortSelector.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void SortSelector::Awake() {
    disposables.Add(OnClickAsObservable(ascButton.Get()).Subscribe([this](Engine::Rx::Unit) { OnSort(Sort::Asc); }));
    disposables.Add(OnClickAsObservable(descButton.Get()).Subscribe([this](Engine::Rx::Unit) { OnSort(Sort::Desc); }));
}

void SortSelector::OnDestroy() { disposables.Dispose(); }

void SortSelector::OnSort(Sort sort) {
    // The marks change before the emission, so a subscriber already finds the switch in its new
    // look.
    if (ascOn) ascOn->SetActive(sort == Sort::Asc);
    if (ascOff) ascOff->SetActive(sort != Sort::Asc);
    if (descOn) descOn->SetActive(sort == Sort::Desc);
    if (descOff) descOff->SetActive(sort != Sort::Desc);
    sortSubject.OnNext(sort);
}

}  // namespace Tamsine::UI
