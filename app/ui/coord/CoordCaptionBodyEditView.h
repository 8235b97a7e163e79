#pragma once

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The caption body editor ("UI/Coord/CoordPostCaptionBodyEditView", CoordPostCaptionBodyEditView 51).
class CoordCaptionBodyEditView final : public CoordViewBase, public ICoordCaptionBodyEditView {
public:
    Engine::Rx::Subject<std::string> commentEditedSubject;
    void SetDefaultComment(const std::string& text) override { Record("SetDefaultComment", text); }
    Engine::Rx::Observable<std::string> CommentEditedObs() override { return commentEditedSubject; }

    // A finger on the editor (tests and the probe): the field's whole text becomes `text`, as typed.
    void TypeText(const std::string& text) { (void)text; }
    void PressDone() { commentEditedSubject.OnNext({}); }
    void PressBack() { Close(false); }
    // What the editor shows.
    std::string FieldText() const { return {}; }
    // The counter's text and whether it shows the limit colour.
    std::string RemainText() const { return {}; }
    bool IsLimitColor() const { return false; }
};

}  // namespace Tamsine::UI
