#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Brivel::Input {
class NativeEditText;
}

namespace Tamsine::UI {

class CommonHeader;
class ExButton;
class ExTmpText;

// The caption body editor ("UI/Coord/CoordPostCaptionBodyEditView", CoordPostCaptionBodyEditView 51):
// a header with its back button, the multi-line native field with the keyboard open, a counter of
// the 16-bit units still free (it may go below zero: the editor never blocks typing) and the done
// button, which reports the field's text. The back button closes it without reporting.
class CoordCaptionBodyEditView final : public CoordViewBase, public ICoordCaptionBodyEditView {
public:
    static constexpr const char* Title = "キャプション";
    static constexpr const char* DoneLabel = "完了";
    static constexpr std::int32_t DefaultMaxCommentCount = 320;

    // Set by the template.
    Engine::ObjectRef<Brivel::Input::NativeEditText> commentInput;
    Engine::ObjectRef<ExTmpText> remainCommentCountText;
    std::int32_t maxCommentCount = DefaultMaxCommentCount;
    PaletteColorProperty defaultCountTextColor;
    PaletteColorProperty limitCountTextColor;
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<ExButton> doneButton;

    void SetDefaultComment(const std::string& text) override;
    Engine::Rx::Observable<std::string> CommentEditedObs() override { return commentEditedSubject; }

    // Registers "UI/Coord/CoordPostCaptionBodyEditView" unless one is registered.
    static void RegisterTemplate();

    // ---- a finger on the editor (tests and the probe), driving the real field and buttons
    // The user's edit makes the field's whole text `text` (cut to the field's own limit as the
    // platform cuts), reported as the platform reports an edit.
    void TypeText(const std::string& text);
    void PressDone();
    void PressBack();
    // What the editor shows.
    std::string FieldText() const;
    const std::string& DefaultComment() const { return defaultComment; }
    // The counter's text and whether it shows the limit colour.
    std::string RemainText() const;
    bool IsLimitColor() const { return limitColorShown; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void ShowRemain(std::int32_t remain);

    Engine::Rx::ReactiveProperty<std::optional<std::string>> commentInputRp{std::nullopt};
    Engine::Rx::Subject<std::string> commentEditedSubject;
    std::string defaultComment;
    bool limitColorShown = false;
    Engine::CompositeDisposable openSubscriptions;
};

}  // namespace Tamsine::UI
