#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/comment/CommentRowData.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class GameObject;
class Image;
class Texture;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine {
class AnimatedImage;
}

namespace Tamsine::UI {
class ExButton;
class ExRawImage;
class ExTmpText;
class LoginStatusItem;
}  // namespace Tamsine::UI

namespace Tamsine::Comment {

// Texts and steps the comment cells share.
struct CommentCellText {
    // The date of a row: how long ago while it falls on the local day of the server clock ("5分前",
    // "3時間前"; a date ahead of the clock counts as just now), else local "yyyy/M/d HH:mm".
    static std::string DateText(Engine::DateTime date);
    // The name in the text, shortened with "..." to maxWidth when that is above 0.
    static void SetCutName(Brivel::UI::NativeText* text, const std::string& name, int maxWidth);
    // Loads the picture; when the load ends without one, the image shows `fallback` at its layout
    // size. The returned subscription ends the load.
    static Engine::Disposable LoadUserPicture(UI::ExRawImage* image, const std::string& url,
                                              std::shared_ptr<Engine::Texture> fallback);
    // Whether a GIF address may be fetched at all: an absolute http or https address.
    static bool IsGifAddress(const std::string& url);
};

// One comment of a thread list: its writer, date, text or GIF, the marks, the good and bad votes,
// the option button and the reply buttons. It changes no data: taps leave as streams and the
// marks follow the row's fields once the model has accepted a vote.
class CommentThreadTopItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = CommentThreadTopItemData;
    static constexpr const char* TemplatePath = "UI/Comment/CommentThreadTopItem";
    // Taps on the same vote button closer together than this count once.
    static constexpr double VoteThrottleSeconds = 0.2;

    // Set by the template.
    Engine::ObjectRef<Engine::Image> baseImage;
    Engine::ObjectRef<UI::ExRawImage> userIcon;
    Engine::ObjectRef<UI::ExButton> commentUserIconButton;
    std::shared_ptr<Engine::Texture> defaultThumb;
    Engine::ObjectRef<UI::LoginStatusItem> loginStatusItem;
    Engine::ObjectRef<Brivel::UI::NativeText> userNameText;
    int userNameMaxWidth = 280;
    Engine::ObjectRef<Engine::GameObject> ownerUserNameRoot;
    Engine::ObjectRef<Brivel::UI::NativeText> ownerUserNameText;
    int ownerUserNameMaxWidth = 280;
    Engine::ObjectRef<Engine::GameObject> fanOfSelfIcon;
    Engine::ObjectRef<Engine::GameObject> fanOfPostOwnerIcon;
    Engine::ObjectRef<Engine::GameObject> postOriginalIcon;
    Engine::ObjectRef<UI::ExTmpText> commentDateText;
    Engine::ObjectRef<UI::ExButton> optionButton;
    Engine::ObjectRef<Brivel::UI::NativeText> commentText;
    // The GIF player; its parent object is what shows or hides. gifMaxSize is the square it fits in.
    Engine::ObjectRef<AnimatedImage> gifImage;
    float gifMaxSize = 240;
    Engine::ObjectRef<Engine::GameObject> replyIcon;
    std::vector<Engine::ObjectRef<UI::ExButton>> replyButtons;
    Engine::ObjectRef<Engine::GameObject> ownerGoodIconRoot;
    Engine::ObjectRef<UI::ExRawImage> postUserThumb;
    Engine::ObjectRef<UI::ExButton> postUserIconButton;
    Engine::ObjectRef<UI::ExButton> goodButton;
    Engine::ObjectRef<Engine::GameObject> goodOnIcon;
    Engine::ObjectRef<Engine::GameObject> goodOffIcon;
    Engine::ObjectRef<UI::ExTmpText> goodCountText;
    Engine::ObjectRef<UI::ExButton> badButton;
    Engine::ObjectRef<Engine::GameObject> badOnIcon;
    Engine::ObjectRef<Engine::GameObject> badOffIcon;
    PaletteColorProperty baseAttentionImageColor;
    // The rows below the body: their tops follow the body's height.
    Engine::ObjectRef<Engine::RectTransform> footerRoot;

    CommentThreadTopItem();
    ~CommentThreadTopItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // (comment id, wanted state) per accepted tap.
    Engine::Rx::Observable<std::pair<std::string, bool>> GoodObs() const { return goodSubject; }
    Engine::Rx::Observable<std::pair<std::string, bool>> BadObs() const { return badSubject; }
    Engine::Rx::Observable<std::string> OpenOptionObs() const { return openOptionSubject; }
    // Fed by every reply button.
    Engine::Rx::Observable<std::string> OpenReplyObs() const { return openReplySubject; }
    // The writer's mid, or the post owner's from the owner's picture; never empty.
    Engine::Rx::Observable<std::string> OpenProfile() const { return openProfileSubject; }

    // Replies have no replies: the reply screen hides the reply icon and buttons.
    void HideReplyButton();

    const std::shared_ptr<Data>& CurrentData() const { return currentData; }
    float RowHeight() const { return rowHeight; }

protected:
    void OnDestroy() override;

private:
    void Bind(const Data& row);
    void LayOut();

    Engine::Rx::Subject<std::pair<std::string, bool>> goodSubject;
    Engine::Rx::Subject<std::pair<std::string, bool>> badSubject;
    Engine::Rx::Subject<std::string> openOptionSubject;
    Engine::Rx::Subject<std::string> openReplySubject;
    Engine::Rx::Subject<std::string> openProfileSubject;
    std::shared_ptr<Data> currentData;
    // The binding's subscriptions, renewed by each UpdateData.
    Engine::CompositeDisposable disposable;
    // The cell's own taps, for its whole life.
    Engine::CompositeDisposable lifetime;
    bool created = false;
    float rowHeight = 0;
};

// One reply: a comment row without the reply icon.
class CommentThreadReplyItem : public CommentThreadTopItem {
public:
    using Data = CommentThreadReplyItemData;
    static constexpr const char* TemplatePath = "UI/Comment/CommentThreadReplyItem";

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;
};

}  // namespace Tamsine::Comment
