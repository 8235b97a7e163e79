/*
 * Binds a comment record to a list cell, sizes the cell to its content and reports taps on it.
 * OnCreate wires the buttons once; UpdateData runs for each row, drops the former row's
 * subscriptions, binds the new record and ends in LayOut. Votes go out as requests, while the
 * icons and count follow the record's reactive values. Subscriptions therefore live in two groups,
 * one for the cell's life and one for the bound row. The reply cell reuses all of this for its own
 * record type.
 */
#include "app/ui/comment/CommentThreadTopItem.h"

#include <algorithm>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "app/utility/text/StringUtility.h"
#include "app/utility/text/TextExtension.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/platform/Browser.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::Comment {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

// The rows of the cell, y down from its top.
constexpr float BodyTopOfCommentRow = 108;
constexpr float BodyGapOfCommentRow = 12;
constexpr float FooterHeightOfCommentRow = 56;
constexpr float BottomPaddingOfCommentRow = 16;
constexpr float LineHeightOfCommentRow = 44;

// Accepts null and calls SetActive only when the state really changes.
void ShowOfCommentRow(Engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void ShowOfCommentRow(Engine::Component* component, bool shown) {
    if (component) ShowOfCommentRow(component->gameObject(), shown);
}

}  // namespace

std::string CommentCellText::DateText(Engine::DateTime date) {
    const Engine::DateTime now = TimeUtility::UtcNow();
    // A date ahead of the clock (a skewed server) reads as just now.
    if (date.ToUniversalTime() > now.ToUniversalTime()) date = now;
    // The local calendar day decides, not the elapsed time: at 00:05 a comment from 23:59 already
    // shows its date, though it is six minutes old.
    if (TimeUtility::IsSameLocalDay(date, now)) return TimeExtension::ToHowLongAgoString(date);
    return TimeExtension::FormatDateTime(date);
}

void CommentCellText::SetCutName(Brivel::UI::NativeText* text, const std::string& name, int maxWidth) {
    if (!text) return;
    // The full name goes in first because the cut works on the text already set; a maxWidth of 0
    // or less leaves it uncut.
    text->SetText(name);
    if (maxWidth > 0) TextExtension::DecreaseTextWithinWidth(text, static_cast<float>(maxWidth), "...");
}

// The caller must keep the returned handle and dispose it when the cell takes another row, or an
// earlier load could still act on the reused image. A null image gives an empty handle.
Engine::Disposable CommentCellText::LoadUserPicture(UI::ExRawImage* image, const std::string& url,
                                                    std::shared_ptr<Engine::Texture> fallback) {
    if (!image) return {};
    Engine::ObjectRef<UI::ExRawImage> target(image);
    return image->SetUrlObservable(url, false).Subscribe([target, fallback](Engine::Rx::Unit) {
        UI::ExRawImage* shown = target.Get();
        // Only an image still in its loading state when the signal comes gets the fallback; one
        // that has left that state keeps its texture.
        if (!shown || !shown->IsLoadingTexture()) return;
        shown->SetTexture(fallback);
        // The loading state switched the image off.
        shown->SetEnabled(true);
        shown->SetDefaultSize(1);
        if (UI::ExImage* loading = shown->LoadingChild()) loading->gameObject()->SetActive(false);
    });
}

bool CommentCellText::IsGifAddress(const std::string& url) { return Engine::Platform::Browser::IsWebAddress(url); }

CommentThreadTopItem::CommentThreadTopItem() = default;
CommentThreadTopItem::~CommentThreadTopItem() = default;

RowKind CommentThreadTopItem::DataType() const { return RowKind::Of<Data>(); }

void CommentThreadTopItem::OnCreate() {
    gameObject()->SetActive(true);
    // The buttons are wired once per cell; wiring them again would send each tap twice.
    if (created) return;
    created = true;
    // Every tap reads the row bound at that moment.
    auto idOf = [this]() { return currentData ? currentData->commentId : std::string(); };
    // The first tap passes and further ones are dropped for VoteThrottleSeconds, so quick taps do
    // not send a run of votes.
    lifetime.Add(UI::OnClickAsObservable(goodButton.Get())
                     .ThrottleFirst(VoteThrottleSeconds)
                     .Subscribe([this](Engine::Rx::Unit) {
                         // Sends the wanted state, the opposite of the current one: a row already
                         // marked good sends false. The row is not changed here; the icons move
                         // when isGood does.
                         if (auto row = currentData) goodSubject.OnNext({row->commentId, !row->isGood.Value()});
                     }));
    lifetime.Add(UI::OnClickAsObservable(badButton.Get())
                     .ThrottleFirst(VoteThrottleSeconds)
                     .Subscribe([this](Engine::Rx::Unit) {
                         if (auto row = currentData) badSubject.OnNext({row->commentId, !row->isBad.Value()});
                     }));
    lifetime.Add(UI::OnClickAsObservable(optionButton.Get()).Subscribe([this, idOf](Engine::Rx::Unit) {
        if (currentData) openOptionSubject.OnNext(idOf());
    }));
    for (const auto& button : replyButtons)
        lifetime.Add(UI::OnClickAsObservable(button.Get()).Subscribe([this, idOf](Engine::Rx::Unit) {
            if (currentData) openReplySubject.OnNext(idOf());
        }));
    lifetime.Add(UI::OnClickAsObservable(commentUserIconButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        // An empty id opens no profile.
        if (auto row = currentData; row && !row->commentUserMid.empty()) openProfileSubject.OnNext(row->commentUserMid);
    }));
    lifetime.Add(UI::OnClickAsObservable(postUserIconButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (auto row = currentData; row && !row->postUserMid.empty()) openProfileSubject.OnNext(row->postUserMid);
    }));
}

Engine::Task<void> CommentThreadTopItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Must come first: the former row's values could otherwise still repaint this cell. Clear
    // rather than Dispose, as the group is filled again for the next row.
    disposable.Clear();
    currentData = std::dynamic_pointer_cast<Data>(data);
    // With null or another record type the cell keeps its old look, but its taps send nothing.
    if (currentData) Bind(*currentData);
    co_return;
}

void CommentThreadTopItem::Bind(const Data& row) {
    // Cells are reused, so each optional part is set both ways; a part only ever switched on would
    // stay visible for the next row.
    ShowOfCommentRow(ownerGoodIconRoot.Get(), row.isPostUserGood);
    if (row.isPostUserGood) disposable.Add(CommentCellText::LoadUserPicture(postUserThumb.Get(), row.postUserThumbUrl, defaultThumb));

    // These listeners hang on the record, which may outlive the cell, so they must be dropped on
    // rebinding and on destruction.
    disposable.Add(row.isGood.Subscribe([this](bool on) {
        ShowOfCommentRow(goodOnIcon.Get(), on);
        ShowOfCommentRow(goodOffIcon.Get(), !on);
    }));
    disposable.Add(row.isBad.Subscribe([this](bool on) {
        ShowOfCommentRow(badOnIcon.Get(), on);
        ShowOfCommentRow(badOffIcon.Get(), !on);
    }));
    disposable.Add(row.goodCount.Subscribe([this](std::int64_t count) {
        if (goodCountText) goodCountText->SetText(StringUtility::ConvertLargeNumberToMinimumString(count, false));
    }));

    disposable.Add(CommentCellText::LoadUserPicture(userIcon.Get(), row.userIconUrl, defaultThumb));

    if (row.isPostOwner) {
        ShowOfCommentRow(userNameText.Get(), false);
        ShowOfCommentRow(ownerUserNameRoot.Get(), true);
        CommentCellText::SetCutName(ownerUserNameText.Get(), row.userName, ownerUserNameMaxWidth);
    } else {
        ShowOfCommentRow(userNameText.Get(), true);
        CommentCellText::SetCutName(userNameText.Get(), row.userName, userNameMaxWidth);
        ShowOfCommentRow(ownerUserNameRoot.Get(), false);
    }

    if (loginStatusItem) loginStatusItem->Set(row.loginStatus);
    ShowOfCommentRow(fanOfSelfIcon.Get(), row.fanOnSelf);
    ShowOfCommentRow(fanOfPostOwnerIcon.Get(), row.fanOfPostOwner);

    // Without emphasis the tint has alpha 0, which makes the background invisible.
    if (baseImage)
        baseImage->SetColor(row.isEmphasize ? baseAttentionImageColor.Color() : Engine::Color(1, 1, 1, 0));

    if (commentDateText) commentDateText->SetText(CommentCellText::DateText(row.commentDate));
    ShowOfCommentRow(postOriginalIcon.Get(), row.isOriginOwner);

    AnimatedImage* gif = gifImage.Get();
    // The GIF's parent is its frame; LayOut reads the frame's active state to choose the body
    // height, so it has to be switched before that call.
    Engine::Transform* gifParent = gif ? gif->transform()->parent() : nullptr;
    if (row.gifUrl.empty()) {
        ShowOfCommentRow(commentText.Get(), true);
        if (commentText) commentText->SetText(row.comment);
        // Removes the GIF a former row may have left in this cell.
        if (gif) gif->Clear();
        if (gifParent) ShowOfCommentRow(gifParent->gameObject(), false);
    } else {
        ShowOfCommentRow(commentText.Get(), false);
        if (gifParent) ShowOfCommentRow(gifParent->gameObject(), true);
        if (gif) {
            // Other users' addresses: only web addresses reach the loader, and through its caps
            // for posted GIFs.
            gif->fromOtherUsers = true;
            // A refused address clears the image but leaves the frame shown, so the row still
            // takes the GIF's height and shows no text.
            if (CommentCellText::IsGifAddress(row.gifUrl))
                gif->Load(row.gifUrl, false, false, false, gifMaxSize, GetAwaitCancellationToken());
            else
                gif->Clear();
        }
    }
    // Last, since the height depends on the text and the frame set above.
    LayOut();
}

// Stacks top margin, body, gap, footer and bottom padding. A one-line text of height 44 puts the
// footer at 108 + 44 + 12 = 164 and makes the row 164 + 56 + 16 = 236; a text of height 130 gives
// 250 and 322.
void CommentThreadTopItem::LayOut() {
    float body = LineHeightOfCommentRow;
    AnimatedImage* gif = gifImage.Get();
    Engine::Transform* gifParent = gif ? gif->transform()->parent() : nullptr;
    if (gifParent && gifParent->gameObject()->activeSelf()) {
        body = gifMaxSize;
    } else if (Brivel::UI::NativeText* text = commentText.Get()) {
        // Never below one line, so an empty comment keeps the height of a single-line row.
        body = std::max(LineHeightOfCommentRow, text->preferredHeight());
        if (Engine::RectTransform* rect = text->rectTransform())
            rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, body);
    }
    const float footerTop = BodyTopOfCommentRow + body + BodyGapOfCommentRow;
    // Offsets are counted downwards while the anchored y grows upwards, hence the minus sign; x is
    // kept.
    if (Engine::RectTransform* footer = footerRoot.Get()) footer->SetAnchoredPosition({footer->anchoredPosition().x, -footerTop});
    rowHeight = footerTop + FooterHeightOfCommentRow + BottomPaddingOfCommentRow;
    if (Engine::RectTransform* rect = RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, rowHeight);
    ForceRebuild();
}

// Binding never touches these objects, so one call holds for every row the cell shows later.
void CommentThreadTopItem::HideReplyButton() {
    ShowOfCommentRow(replyIcon.Get(), false);
    for (const auto& button : replyButtons) ShowOfCommentRow(button.Get(), false);
}

void CommentThreadTopItem::OnDestroy() {
    // Both groups hold callbacks into this cell and must end before the base teardown.
    disposable.Dispose();
    lifetime.Dispose();
    AsyncListCellView::OnDestroy();
}

RowKind CommentThreadReplyItem::DataType() const { return RowKind::Of<Data>(); }

void CommentThreadReplyItem::OnCreate() {
    CommentThreadTopItem::OnCreate();
    // Hides only the icon; the reply buttons wired by the base stay active unless HideReplyButton
    // is called.
    if (replyIcon) replyIcon->SetActive(false);
}

Engine::Task<void> CommentThreadReplyItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Only reply records are this cell's rows.
    auto reply = std::dynamic_pointer_cast<Data>(data);
    // A plain comment record becomes null here and so clears the binding. The base casts again to
    // its own record type, so the reply record must derive from that type to be bound.
    auto binding = CommentThreadTopItem::UpdateData(reply);
    co_await binding;
}

}  // namespace Tamsine::Comment
