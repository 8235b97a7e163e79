#pragma once

#include <memory>
#include <string>

#include "app/comment/CommentRowData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class GameObject;
class RectTransform;
class Texture;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::UI {
class ExButton;
class ExRawImage;
class ExTmpText;
class LoginStatusItem;
class PostHashtagMultiLineGroup;
class PostHashtagSingleLineGroup;
}  // namespace Tamsine::UI

namespace Tamsine::Comment {

// The post's caption at the top of its thread list: the owner, the date, the caption and its
// hashtags, shown whole or folded to a few lines with a read-more button. The fold state is the
// row's, so a recycled cell shows what the user left.
class CommentCaptionItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = CommentCaptionItemData;
    static constexpr const char* TemplatePath = "UI/Comment/CommentCaptionItem";

    // Set by the template.
    Engine::ObjectRef<UI::ExRawImage> userIcon;
    Engine::ObjectRef<UI::ExButton> commentUserIconButton;
    std::shared_ptr<Engine::Texture> defaultThumb;
    Engine::ObjectRef<Brivel::UI::NativeText> userNameText;
    int userNameMaxWidth = 280;
    Engine::ObjectRef<UI::LoginStatusItem> loginStatusItem;
    Engine::ObjectRef<UI::ExTmpText> captionDateText;
    Engine::ObjectRef<Engine::GameObject> foldCaptionRoot;
    Engine::ObjectRef<Brivel::UI::NativeText> foldCaptionBodyText;
    float foldCaptionBodyMaxHeight = 0;
    Engine::ObjectRef<UI::PostHashtagSingleLineGroup> foldCaptionHashtagGroup;
    Engine::ObjectRef<UI::ExButton> readMoreFoldCaptionButton;
    Engine::ObjectRef<Engine::GameObject> unfoldCaptionRoot;
    Engine::ObjectRef<Brivel::UI::NativeText> unfoldCaptionBodyText;
    Engine::ObjectRef<UI::PostHashtagMultiLineGroup> unfoldCaptionHashtagGroup;
    Engine::ObjectRef<Engine::GameObject> foldUnfoldCaptionButtonRoot;
    Engine::ObjectRef<UI::ExButton> foldUnfoldCaptionButton;

    CommentCaptionItem();
    ~CommentCaptionItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The caption owner's mid on a picture tap, never empty.
    Engine::Rx::Observable<std::string> OpenProfile() const { return openProfileSubject; }
    // The name of a tag tapped in either hashtag group.
    Engine::Rx::Observable<std::string> OnTapTagObs() const { return onTapTagSubject; }
    // The user folded the caption back with the fold button.
    Engine::Rx::Observable<Engine::Rx::Unit> UnFoldCaptionObs() const { return unFoldCaptionSubject; }

    const std::shared_ptr<Data>& CurrentData() const { return currentData; }
    // Whether the folded caption leaves something out: its body was cut or its tag line stops
    // before the last tag.
    bool IsDecreased() const;

protected:
    void OnDestroy() override;

private:
    void ApplyFold(bool folded);
    void RefreshFolded();
    void LayOut();

    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<std::string> onTapTagSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> unFoldCaptionSubject;
    std::shared_ptr<Data> currentData;
    Engine::CompositeDisposable disposable;
    Engine::CompositeDisposable lifetime;
    bool created = false;
    bool tagsCut = false;
};

}  // namespace Tamsine::Comment
