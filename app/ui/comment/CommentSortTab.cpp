/*
 * Keeps one sort choice marked and announces its order. A click on a toggle reaches OnToggle,
 * which clears all marks, sets the clicked one and sends the order of the toggle now found
 * checked. The marks themselves are the state: no separate selected index is kept.
 */
#include "app/ui/comment/CommentSortTab.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Comment {

Engine::Rx::Observable<CommentSortToggle*> CommentSortToggle::ClickObs() {
    // Held as a reference so that a click arriving after the toggle is destroyed is dropped.
    Engine::ObjectRef<CommentSortToggle> self(this);
    return UI::OnClickAsObservable(button.Get())
        .Where([self](const Engine::Rx::Unit&) { return static_cast<bool>(self.Get()); })
        .Select([self](const Engine::Rx::Unit&) { return self.Get(); });
}

void CommentSortToggle::SetCheck(bool isChecked) {
    for (const auto& object : checkObjectList)
        if (Engine::GameObject* go = object.Get()) go->SetActive(isChecked);
}

bool CommentSortToggle::IsChecked() const {
    // A toggle without mark objects can never count as checked.
    if (checkObjectList.empty()) return false;
    Engine::GameObject* first = checkObjectList.front().Get();
    return first && first->activeSelf();
}

void CommentSortTab::Setup() {
    if (isSetupCalled) return;
    isSetupCalled = true;
    SetAllTogglesOff();
    for (const auto& toggle : toggles)
        if (CommentSortToggle* item = toggle.Get())
            subscriptions.Add(item->ClickObs().Subscribe([this](CommentSortToggle* clicked) { OnToggle(clicked); }));
    // Sends the first order from inside Setup, so listeners of SelectTypeObs should subscribe
    // before calling it.
    if (!toggles.empty()) OnToggle(toggles.front().Get());
}

void CommentSortTab::OnToggle(CommentSortToggle* toggle) {
    SetAllTogglesOff();
    if (toggle) toggle->SetCheck(true);
    // Reads the marks back instead of trusting the argument: a null toggle, or one with no mark
    // objects, leaves nothing checked and sends nothing.
    for (const auto& item : toggles) {
        CommentSortToggle* checked = item.Get();
        if (checked && checked->IsChecked()) {
            selectTypeSubject.OnNext(checked->SelectType());
            return;
        }
    }
}

void CommentSortTab::SetAllTogglesOff() {
    for (const auto& toggle : toggles)
        if (CommentSortToggle* item = toggle.Get()) item->SetCheck(false);
}

void CommentSortTab::OnDestroy() {
    subscriptions.Dispose();
    MonoBehaviour::OnDestroy();
}

}  // namespace Tamsine::Comment
