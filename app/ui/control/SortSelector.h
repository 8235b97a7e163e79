#pragma once

#include "app/filter/FilterDefine.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;

// An ascending / descending switch: each tap marks its direction and emits it, repeats included.
class SortSelector : public Engine::MonoBehaviour {
public:
    using Sort = Filter::FilterDefine::Sort;

    // Set by the template.
    Engine::ObjectRef<ExButton> ascButton;
    Engine::ObjectRef<Engine::GameObject> ascOn, ascOff;
    Engine::ObjectRef<ExButton> descButton;
    Engine::ObjectRef<Engine::GameObject> descOn, descOff;

    Engine::Rx::Observable<Sort> SortObservable() const { return sortSubject; }
    void OnSort(Sort sort);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<Sort> sortSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
