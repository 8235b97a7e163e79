/*
 * Joins a native text field, a remaining-characters counter and the header's back button while the
 * caption editor is open. An edit in the field goes into commentInputRp, whose subscription
 * updates the counter. Done emits the field's text and leaves closing to others, while back closes
 * without emitting. TypeText, PressDone and PressBack drive the same handlers from code.
 */
#include "app/ui/coord/CoordCaptionBodyEditView.h"

#include <string>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/MessageReceiver.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI {

namespace {

// A button that is missing or hidden, itself or through a parent, is not pressed, just as a finger
// could not reach it.
void PressOfCaptionEditor(ExButton* button) {
    if (button && button->gameObject()->activeInHierarchy()) CoordViewBase::PressAsFinger(button);
}

}  // namespace

void CoordCaptionBodyEditView::SetDefaultComment(const std::string& text) {
    Record("SetDefaultComment", text);
    defaultComment = text;
    // Not an edit: the counter keeps what it shows until the field reports a change.
    if (auto* field = commentInput.Get()) field->SetText(text);
}

Engine::Task<void> CoordCaptionBodyEditView::OnOpen() {
    openSubscriptions.Clear();
    // The callbacks hold this reference and check it, so one that runs after the view is gone does
    // nothing.
    Engine::ObjectRef<CoordCaptionBodyEditView> self(this);

    if (CommonHeader* bar = header.Get()) {
        bar->SetupOption(CommonHeader::OptionType::Minimum);
        bar->SetText(Title, "");
        openSubscriptions.Add(bar->BackObservable().Subscribe([self](Engine::Rx::Unit) {
            if (CoordCaptionBodyEditView* view = self.Get()) view->Close(false);
        }));
    }

    if (auto* field = commentInput.Get()) {
        Engine::ObjectRef<Brivel::Input::NativeEditText> fieldRef(field);
        const auto created = field->onCreated().AddListener([fieldRef] {
            if (auto* still = fieldRef.Get()) still->Focus();
        });
        const auto changed = field->onTextChanged().AddListener([self](const std::string& text) {
            if (CoordCaptionBodyEditView* view = self.Get()) view->commentInputRp.SetValue(text);
        });
        // These listeners are removed by token, so the removal is wrapped as a disposable and ends
        // with the other subscriptions. The field may be destroyed first, hence the check.
        openSubscriptions.Add(Engine::Disposable::Create([fieldRef, created, changed] {
            auto* still = fieldRef.Get();
            if (!still) return;
            still->onCreated().RemoveListener(created);
            still->onTextChanged().RemoveListener(changed);
        }));
        // A field made before the editor opened has reported already.
        if (field->IsNativeUiCreated()) field->Focus();
    }

    if (ExButton* done = doneButton.Get())
        openSubscriptions.Add(OnClickAsObservable(done).Subscribe([self](Engine::Rx::Unit) {
            // Reads the field itself, because commentInputRp has no text until a first edit; Done
            // on an untouched default comment still emits that comment.
            if (CoordCaptionBodyEditView* view = self.Get()) view->commentEditedSubject.OnNext(view->FieldText());
        }));

    ShowRemain(maxCommentCount);
    openSubscriptions.Add(commentInputRp.Subscribe([self](const std::optional<std::string>& text) {
        CoordCaptionBodyEditView* view = self.Get();
        if (!view || !text) return;
        // Counts UTF-16 units, so many emoji cost two. With a maximum of 20 and 23 units typed,
        // the counter shows -3.
        view->ShowRemain(static_cast<std::int32_t>(static_cast<std::int64_t>(view->maxCommentCount) -
                                                   Engine::Length16(*text)));
    }));
    return CoordViewBase::OnOpen();
}

void CoordCaptionBodyEditView::ShowRemain(std::int32_t remain) {
    // Having exactly 0 left already counts as the limit. The flag is set before the counter check,
    // so it is right even without a counter.
    limitColorShown = remain <= 0;
    ExTmpText* counter = remainCommentCountText.Get();
    if (!counter) return;
    counter->SetText(std::to_string(remain));
    counter->SetColor((limitColorShown ? limitCountTextColor : defaultCountTextColor).Color());
}

void CoordCaptionBodyEditView::TypeText(const std::string& text) {
    auto* field = commentInput.Get();
    if (!field || !field->IsNativeUiCreated()) return;
    // A limit of 0 or less means no limit; otherwise the text is cut as the field would restrict
    // typing.
    const std::int32_t limit = field->CharacterLimit();
    const std::string kept = limit > 0 ? Engine::CutAt16(text, limit) : text;
    field->SetText(kept);
    // Setting the text alone does not count as an edit; this message reports it to the field's
    // object.
    Engine::SendMessage(field->gameObject(), "OnTextEdited", kept, Engine::SendMessageOptions::DontRequireReceiver);
}

void CoordCaptionBodyEditView::PressDone() { PressOfCaptionEditor(doneButton.Get()); }

void CoordCaptionBodyEditView::PressBack() {
    CommonHeader* bar = header.Get();
    PressOfCaptionEditor(bar ? bar->backButton.Get() : nullptr);
}

std::string CoordCaptionBodyEditView::FieldText() const {
    const auto* field = commentInput.Get();
    return field ? field->Text() : std::string();
}

std::string CoordCaptionBodyEditView::RemainText() const {
    const ExTmpText* counter = remainCommentCountText.Get();
    return counter ? counter->text() : std::string();
}

void CoordCaptionBodyEditView::OnDestroy() {
    // Detaches the field's listeners and the button handlers before the stream completes, so none
    // of them emits after its end.
    openSubscriptions.Dispose();
    commentEditedSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

}  // namespace Tamsine::UI
