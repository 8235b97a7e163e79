/*
 * Fills one list cell with a post's caption and lets the user switch it between a shortened and a
 * full form. UpdateData binds a row; from then on the row's isFoldCaption value drives ApplyFold,
 * which shows one of two roots, has LayOut recompute the heights and ends in ReloadSelf. The fold
 * buttons change no view directly: they write isFoldCaption. Subscriptions made once in OnCreate
 * live in lifetime, while those of the bound row live in disposable, which is emptied at the next
 * bind.
 */
#include "app/ui/comment/CommentCaptionItem.h"

#include <algorithm>

#include "app/post/cell/PostHashtagMultiLineGroup.h"
#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "app/ui/comment/CommentThreadTopItem.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/TextExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::Comment {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

// y down from the top of the cell.
constexpr float CaptionTopOfCaptionRow = 116;
// A folded one-line caption is 40 + 8 + 40 = 88 high, which makes the cell 116 + 88 + 16 = 220.
constexpr float GapOfCaptionRow = 8;
constexpr float LineOfCaptionRow = 40;
constexpr float MinBodyOfCaptionRow = 40;
constexpr float BottomOfCaptionRow = 16;

// Null is skipped, and SetActive is called only on a real change, so binding again does not toggle
// objects already in the right state.
void ShowOfCaptionRow(Engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void ShowOfCaptionRow(Engine::Component* component, bool shown) {
    if (component) ShowOfCaptionRow(component->gameObject(), shown);
}

Engine::RectTransform* RectOfCaptionRow(Engine::Component* component) {
    return component ? dynamic_cast<Engine::RectTransform*>(component->transform()) : nullptr;
}

Engine::RectTransform* RectOfCaptionRow(Engine::GameObject* go) {
    return go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr;
}

// Takes y as a distance down and negates it, because anchored positions grow upwards: 48 becomes
// -48. The x set by the template is kept.
void PlaceOfCaptionRow(Engine::RectTransform* rect, float y) {
    if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, -y});
}

// The text's measured height, at least one line; the rectangle takes it.
float BodyOfCaptionRow(Brivel::UI::NativeText* text) {
    // Without a text the body counts as 0 high, so the tags move up to just the gap.
    if (!text) return 0;
    const float height = std::max(MinBodyOfCaptionRow, text->preferredHeight());
    if (Engine::RectTransform* rect = text->rectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    return height;
}

}  // namespace

CommentCaptionItem::CommentCaptionItem() = default;
CommentCaptionItem::~CommentCaptionItem() = default;

RowKind CommentCaptionItem::DataType() const { return RowKind::Of<Data>(); }

void CommentCaptionItem::OnCreate() {
    gameObject()->SetActive(true);
    // The subscriptions below may be made only once; a second set would report each tap twice.
    if (created) return;
    created = true;
    auto forwardTag = [this](const std::string& tag) { onTapTagSubject.OnNext(tag); };
    if (foldCaptionHashtagGroup) lifetime.Add(foldCaptionHashtagGroup->OnTapHashtagObservable().Subscribe(forwardTag));
    if (unfoldCaptionHashtagGroup) lifetime.Add(unfoldCaptionHashtagGroup->OnTapHashtagObservable().Subscribe(forwardTag));
    lifetime.Add(UI::OnClickAsObservable(readMoreFoldCaptionButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The local copy of the pointer keeps the row alive even if a reaction to SetValue rebinds
        // the cell.
        if (auto row = currentData) row->isFoldCaption.SetValue(false);
    }));
    lifetime.Add(UI::OnClickAsObservable(foldUnfoldCaptionButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        auto row = currentData;
        if (!row) return;
        // The state is written before the event, so whoever listens to UnFoldCaptionObs finds the
        // row already folded.
        row->isFoldCaption.SetValue(true);
        unFoldCaptionSubject.OnNext(Engine::Rx::Unit{});
    }));
    lifetime.Add(UI::OnClickAsObservable(commentUserIconButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (auto row = currentData; row && !row->captionUserMid.empty()) openProfileSubject.OnNext(row->captionUserMid);
    }));
}

Engine::Task<void> CommentCaptionItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Drops the previous row's fold subscription and picture load first; otherwise a change in the
    // old row would lay out this cell.
    disposable.Clear();
    // Null or data of another type leaves currentData null, which turns the fold and profile taps
    // into no-ops.
    currentData = std::dynamic_pointer_cast<Data>(data);
    auto row = currentData;
    if (!row) co_return;

    disposable.Add(CommentCellText::LoadUserPicture(userIcon.Get(), row->userIconUrl, defaultThumb));
    CommentCellText::SetCutName(userNameText.Get(), row->userName, userNameMaxWidth);
    if (loginStatusItem) loginStatusItem->Set(row->loginStatus);
    if (captionDateText) captionDateText->SetText(CommentCellText::DateText(row->captionDate));

    ShowOfCaptionRow(foldCaptionRoot.Get(), true);
    ShowOfCaptionRow(unfoldCaptionRoot.Get(), true);
    // The full caption is laid out before the fold state is applied, so that both heights are
    // known whichever shows.
    if (unfoldCaptionBodyText) unfoldCaptionBodyText->SetText(row->captionBody);
    if (unfoldCaptionHashtagGroup) unfoldCaptionHashtagGroup->SetHashtags(row->captionTags);
    RefreshFolded();
    disposable.Add(row->isFoldCaption.Subscribe([this](bool folded) { ApplyFold(folded); }));
}

// Rebuilds the folded view from the row's full data, not from what it shows now, so repeated calls
// never shorten an already shortened text. It also renews tagsCut, on which IsDecreased depends.
void CommentCaptionItem::RefreshFolded() {
    auto row = currentData;
    if (!row) return;
    if (Brivel::UI::NativeText* text = foldCaptionBodyText.Get()) {
        text->SetText(row->captionBody);
        if (foldCaptionBodyMaxHeight > 0)
            TextExtension::DecreaseTextWithinHeight(text, foldCaptionBodyMaxHeight, "...");
    }
    tagsCut = false;
    if (foldCaptionHashtagGroup) {
        const auto reached = foldCaptionHashtagGroup->SetHashtags(row->captionTags, 0, 0);
        // With five tags and three reached, 3 < 5 marks the line as cut; with no tags, 0 < 0 does
        // not.
        tagsCut = reached.first < static_cast<std::int32_t>(row->captionTags.size());
    }
    ShowOfCaptionRow(readMoreFoldCaptionButton.Get(), IsDecreased());
}

// Compares the shortened text with the row's, so RefreshFolded must have run for this row. The
// answer stays valid while the folded root is hidden.
bool CommentCaptionItem::IsDecreased() const {
    auto row = currentData;
    if (!row) return false;
    const bool bodyCut = foldCaptionBodyText && foldCaptionBodyText->text() != row->captionBody;
    return bodyCut || tagsCut;
}

void CommentCaptionItem::ApplyFold(bool folded) {
    ShowOfCaptionRow(foldCaptionRoot.Get(), folded);
    ShowOfCaptionRow(unfoldCaptionRoot.Get(), !folded);
    // Runs after the folded root is shown again, so the text is cut and measured on an active
    // object.
    if (folded) RefreshFolded();
    auto row = currentData;
    // The fold button only where folding hides something a user can get back: tags.
    ShowOfCaptionRow(foldUnfoldCaptionButtonRoot.Get(), !folded && row && !row->captionTags.empty() && IsDecreased());
    // The button's visibility has to be settled before this, since LayOut reserves room for it
    // only when it is active.
    LayOut();
    ReloadSelf();
}

void CommentCaptionItem::LayOut() {
    auto row = currentData;
    float height = 0;
    // The folded root wins if both are active. Read-more and the tags share one line here, so its
    // height is added once.
    if (foldCaptionRoot && foldCaptionRoot->activeSelf()) {
        const float body = BodyOfCaptionRow(foldCaptionBodyText.Get());
        PlaceOfCaptionRow(RectOfCaptionRow(foldCaptionHashtagGroup.Get()), body + GapOfCaptionRow);
        PlaceOfCaptionRow(RectOfCaptionRow(readMoreFoldCaptionButton.Get()), body + GapOfCaptionRow);
        height = body + GapOfCaptionRow + LineOfCaptionRow;
        if (Engine::RectTransform* rect = RectOfCaptionRow(foldCaptionRoot.Get()))
            rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    } else if (unfoldCaptionRoot && unfoldCaptionRoot->activeSelf()) {
        const float body = BodyOfCaptionRow(unfoldCaptionBodyText.Get());
        float y = body + GapOfCaptionRow;
        if (Engine::RectTransform* tags = RectOfCaptionRow(unfoldCaptionHashtagGroup.Get())) {
            PlaceOfCaptionRow(tags, y);
            // The tag group's height depends on how its lines wrap, so the layout is forced before
            // the height is read.
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(tags);
            const float lines = tags->rect().height();
            // An empty tag group adds neither height nor gap. With a 40 body, 40 of tags and the
            // fold button, y runs 48, 96, 144.
            if (lines > 0) y += lines + GapOfCaptionRow;
        }
        if (foldUnfoldCaptionButtonRoot && foldUnfoldCaptionButtonRoot->activeSelf()) {
            PlaceOfCaptionRow(RectOfCaptionRow(foldUnfoldCaptionButtonRoot.Get()), y);
            y += LineOfCaptionRow + GapOfCaptionRow;
        }
        height = y;
        if (Engine::RectTransform* rect = RectOfCaptionRow(unfoldCaptionRoot.Get()))
            rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    }
    if (Engine::RectTransform* rect = RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                        CaptionTopOfCaptionRow + height + BottomOfCaptionRow);
    ForceRebuild();
}

void CommentCaptionItem::OnDestroy() {
    disposable.Dispose();
    lifetime.Dispose();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::Comment
