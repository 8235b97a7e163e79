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
};

}  // namespace Tamsine::UI
