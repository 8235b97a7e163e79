#pragma once

#include <cstdint>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Brivel::Input {
class NativeEditText;
}

namespace Tamsine::UI {
class DoneButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// The self-introduction dialog: a counter of the characters left, done open for any change
// (emptying included); pressing it emits the text and the opener closes the dialog.
class ProfileCommentEditView : public AbstractSubLayer {
public:
    static constexpr const char* RemainCountFormat = "{0}";

    // Set by the template.
    Engine::ObjectRef<Brivel::Input::NativeEditText> commentInput;
    Engine::ObjectRef<ExTmpText> remainCommentCountText;
    Engine::ObjectRef<DoneButton> doneButton;
    int maxCommentCount = 320;

    ProfileCommentEditView();
    ~ProfileCommentEditView() override;

    Engine::Rx::Observable<std::string> CommentEditedObs() const { return commentEditedSubject; }
    void ShowEditText(bool isShow);
    // Remembers the text and puts it into the field.
    void SetDefaultComment(const std::string& comment);

    Engine::Rx::ReadOnlyReactiveProperty<std::string> CommentInputRp() const { return commentInputRp; }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void OnCommentChanged(const std::string& text);
    void SetRemainCount(std::int64_t remain);

    std::string defaultComment;
    Engine::Rx::ReactiveProperty<std::string> commentInputRp{std::string()};
    Engine::Rx::Subject<std::string> commentEditedSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Profile
