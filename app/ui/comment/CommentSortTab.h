#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/comment.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::Comment {

// One choice of the sort tab: its order and the objects that mark it selected.
class CommentSortToggle : public Engine::MonoBehaviour {
public:
    // Set by the template.
    pb::SORT_TYPE sortType = pb::SORT_TYPE::NONE;
    std::vector<Engine::ObjectRef<Engine::GameObject>> checkObjectList;
    Engine::ObjectRef<UI::ExButton> button;

    // The toggle itself on each click.
    Engine::Rx::Observable<CommentSortToggle*> ClickObs();
    // Shows or hides every object of checkObjectList.
    void SetCheck(bool isChecked);
    // Whether the first object of checkObjectList is shown.
    bool IsChecked() const;
    pb::SORT_TYPE SelectType() const { return sortType; }
};

// The order of a thread list: one toggle marked at a time; each click announces its order, also
// the click on the toggle already marked.
class CommentSortTab : public Engine::MonoBehaviour {
public:
    // Set by the template, in layout order.
    std::vector<Engine::ObjectRef<CommentSortToggle>> toggles;

    Engine::Rx::Observable<pb::SORT_TYPE> SelectTypeObs() const { return selectTypeSubject; }
    // Once per tab: unmarks all, listens to every toggle, then selects the first.
    void Setup();
    void OnToggle(CommentSortToggle* toggle);
    void SetAllTogglesOff();

protected:
    void OnDestroy() override;

private:
    Engine::Rx::Subject<pb::SORT_TYPE> selectTypeSubject;
    Engine::CompositeDisposable subscriptions;
    bool isSetupCalled = false;
};

}  // namespace Tamsine::Comment
