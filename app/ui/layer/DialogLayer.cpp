/*
 * Fills a dialog through chained calls and reports a single answer through buttonSubject. A press
 * goes from the button's listener to OnButton, which emits the index and starts the close; OnClose
 * emits -1 when no press came first. Both paths share isButtonSelected, which keeps a second
 * answer from going out.
 */
#include "app/ui/layer/DialogLayer.h"

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::UI {

DialogLayer& DialogLayer::AddTitle(const std::string& text) {
    if (isButtonCreated) Brivel::R7Debug::LogWarning(std::string("ボタン追加後にAddTitleを呼ぶとボタンがリセットされます"), this);
    Clear();
    if (auto* label = title.Get()) label->SetText(text);
    return *this;
}

DialogLayer& DialogLayer::AddBody(const std::string& text) {
    if (isButtonCreated) Brivel::R7Debug::LogWarning(std::string("ボタン追加後にAddBodyを呼ぶとボタンがリセットされます"), this);
    Clear();
    ChangeBody(text);
    return *this;
}

void DialogLayer::ChangeBody(const std::string& text) {
    if (auto* label = message.Get()) label->SetText(text);
}

// buttonIndex is left alone here: after buttons 0 and 1 and a Clear, the next button reports 2, so
// one number never stands for two buttons of the same dialog.
void DialogLayer::Clear() {
    isButtonCreated = false;
    if (Engine::RectTransform* root = contentRoot.Get())
        for (Engine::Transform* child : root->children()) Engine::Object::Destroy(child->gameObject());
}

DialogLayer& DialogLayer::AddButton(DialogButtonType type, const std::string& label) {
    return AddButton(type == DialogButtonType::Positive, label);
}

DialogLayer& DialogLayer::AddPositiveButton(const std::string& label) { return AddButton(true, label); }

DialogLayer& DialogLayer::AddNegativeButton(const std::string& label) { return AddButton(false, label); }

DialogLayer& DialogLayer::SetupTwoButton(const std::string& okText, const std::string& ngText) {
    AddButton(true, okText);
    return AddButton(false, ngText);
}

DialogLayer& DialogLayer::SetupTwoButtonReverseColor(const std::string& okText, const std::string& ngText) {
    AddButton(false, okText);
    return AddButton(true, ngText);
}

DialogLayer& DialogLayer::AddButton(bool positiveColour, const std::string& label) {
    // The counter starts at -1, so the first button gets 0. It advances even when there is no
    // template to copy.
    const std::int32_t index = ++buttonIndex;
    isButtonCreated = true;
    if (buttonTemplate.IsEmpty()) return *this;
    ExButton* button = buttonTemplate.Instantiate(contentRoot ? contentRoot.Get() : transform());
    button->gameObject()->SetActive(true);
    // The listener holds a reference that goes empty with the dialog, so a late click finds null
    // and does nothing.
    Engine::ObjectRef<DialogLayer> self(this);
    button->onClick().AddListener([self, index] {
        if (DialogLayer* dialog = self.Get()) dialog->OnButton(index);
    });
    // A button without a label keeps the template's look.
    if (auto* text = button->GetComponentInChildren<Engine::Text>(true)) {
        text->SetText(label);
        text->SetColor(positiveColour ? positiveColor.Color() : negativeColor.Color());
    }
    return *this;
}

void DialogLayer::OnButton(std::int32_t index) {
    // One answer per dialog: presses after the first, or once it is closing, report nothing.
    if (isButtonSelected || Closed() || State() == ViewState::Close) return;
    // A subscriber may destroy the dialog while it hears the answer.
    std::shared_ptr<Engine::Object> keep = shared_from_this();
    // Set before the answer goes out: a press or a close made by a subscriber then adds no second
    // answer.
    isButtonSelected = true;
    if (!buttonSubject.IsDisposed()) buttonSubject.OnNext(index);
    // The subscriber may have closed the dialog itself, so the state is read again.
    if (!Closed() && State() != ViewState::Close) Close(false);
}

Engine::Task<void> DialogLayer::OnClose(bool force) {
    if (!isButtonSelected) {
        isButtonSelected = true;
        if (!buttonSubject.IsDisposed()) buttonSubject.OnNext(-1);
    }
    return AbstractSubLayer::OnClose(force);
}

void DialogLayer::OnDestroy() {
    // Late subscribers learn the end at once.
    buttonSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
