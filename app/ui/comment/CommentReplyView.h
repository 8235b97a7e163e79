#pragma once

#include "app/ui/comment/CommentView.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::Comment {

// The reply screen ("UI/Comment/CommentReplyView", CommentReplyView 16): one comment and its
// replies, with back and close buttons. The back key does what the back button does and leaves
// closing to the presenter.
class CommentReplyView : public CommentView {
public:
    // Set by the template.
    Engine::ObjectRef<UI::ExButton> backButton;
    Engine::ObjectRef<UI::ExButton> closeButton;

    CommentReplyView();
    ~CommentReplyView() override;

    // The back button or the back key.
    Engine::Rx::Observable<Engine::Rx::Unit> BackObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> CloseObs() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
};

}  // namespace Tamsine::Comment
