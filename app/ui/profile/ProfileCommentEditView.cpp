/*
 * Runs the profile comment editor: typed text goes from the field into commentInputRp, and
 * OnCommentChanged derives the Done button's state and the remaining count from it. Pressing Done
 * emits the text through commentEditedSubject. The subscriptions made in OnOpen are held in
 * disposables until OnDestroy.
 */
#include "app/ui/profile/ProfileCommentEditView.h"

#include "app/ui/control/DoneButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Format.h"
#include "engine/core/Utf16.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Profile {

ProfileCommentEditView::ProfileCommentEditView() = default;
ProfileCommentEditView::~ProfileCommentEditView() = default;

void ProfileCommentEditView::ShowEditText(bool isShow) {
    auto* field = commentInput.Get();
    if (!field) return;
    if (isShow)
        field->Show();
    else
        field->Hide();
}

void ProfileCommentEditView::SetDefaultComment(const std::string& comment) {
    // Stored before the field and the property change, since either may trigger OnCommentChanged,
    // which compares against it.
    defaultComment = comment;
    if (auto* field = commentInput.Get()) field->SetText(comment);
    commentInputRp.SetValue(comment);
    // The same text may now be the default.
    OnCommentChanged(commentInputRp.Value());
}

void ProfileCommentEditView::SetRemainCount(std::int64_t remain) {
    if (auto* text = remainCommentCountText.Get()) text->SetText(Engine::Format(RemainCountFormat, remain));
}

void ProfileCommentEditView::OnCommentChanged(const std::string& text) {
    if (auto* done = doneButton.Get()) done->SetInteractable(text != defaultComment);
    // Wider than int: a template's limit near the int range minus a long text must not wrap.
    SetRemainCount(static_cast<std::int64_t>(maxCommentCount) - Engine::Length16(text));
}

Engine::Task<void> ProfileCommentEditView::OnOpen() {
    if (auto* field = commentInput.Get()) {
        const auto id = field->onTextChanged().AddListener([this](const std::string& text) { commentInputRp.SetValue(text); });
        Engine::ObjectRef<Brivel::Input::NativeEditText> fieldRef = commentInput;
        // Holds a reference and resolves it on disposal, because the field may be gone by then.
        disposables.Add(Engine::Disposable::Create([fieldRef, id] {
            if (auto* live = fieldRef.Get()) live->onTextChanged().RemoveListener(id);
        }));
    }
    if (auto* done = doneButton.Get())
        disposables.Add(done->OnClickObs().Subscribe([this](const Engine::Rx::Unit&) {
            // Reads the field itself at the moment of the click; the property serves only when
            // there is no field.
            auto* field = commentInput.Get();
            commentEditedSubject.OnNext(field ? field->Text() : commentInputRp.Value());
        }));
    // Shows the full limit, as for an empty comment, until OnCommentChanged replaces it.
    SetRemainCount(maxCommentCount);
    disposables.Add(commentInputRp.Subscribe([this](const std::string& text) { OnCommentChanged(text); }));
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> ProfileCommentEditView::OnClose(bool force) {
    ShowEditText(false);
    return AbstractSubLayer::OnClose(force);
}

void ProfileCommentEditView::OnDestroy() {
    // Detaches the listeners that capture this view before its subject completes and the base
    // class tears down.
    disposables.Dispose();
    commentEditedSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
