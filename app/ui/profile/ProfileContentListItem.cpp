/*
 * Fills a profile's header card from a record and keeps its height fitted to what it shows.
 * OnCreate wires the buttons once, while each UpdateData drops the previous record's subscriptions
 * and follows the new record instead. First values arrive with isBinding set, so a binding ends in
 * a single Relayout; a later change of name, id or comment runs Relayout and then ReloadSelf.
 * Avatars come separately through UpdateAvatars, with subscriptions of their own that a new
 * binding leaves alone.
 */
#include "app/ui/profile/ProfileContentListItem.h"

#include <algorithm>

#include "app/avatar/AvatarInfo.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/profile/ProfileAvatarUiGroup.h"
#include "app/ui/profile/ProfileThumb.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringUtility.h"
#include "app/utility/text/TextExtension.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"

namespace Tamsine::UI::Profile {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

// Counts as the server sends them; a negative one means nothing and shows as none.
std::string CountTextOfCard(std::int32_t count) {
    return StringUtility::ConvertLargeNumberToMinimumString(std::max<std::int32_t>(count, 0), false);
}

// Does nothing when the template has no such text, so callers needn't check each reference.
void SetTextOfCard(const Engine::ObjectRef<ExTmpText>& text, const std::string& value) {
    if (ExTmpText* shown = text.Get()) shown->SetText(value);
}

// Moves a top-left placed part to `y` from the card's top, keeping its x, width and, unless
// given, height.
void PlaceInCard(Engine::GameObject* go, float y, float height = -1) {
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    Engine::Vector2 position = rect->anchoredPosition();
    // Callers count y downward while the anchored position grows upward, hence the sign: 120 below
    // the top becomes -120.
    position.y = -y;
    rect->SetAnchoredPosition(position);
    // Zero is a real height and collapses the part; only a negative one, the default, keeps the
    // present size.
    if (height >= 0) rect->SetSizeDelta({rect->sizeDelta().x, height});
}

}  // namespace

ProfileContentListItem::ProfileContentListItem() = default;
ProfileContentListItem::~ProfileContentListItem() = default;

RowKind ProfileContentListItem::DataType() const { return RowKind::Of<Data>(); }

void ProfileContentListItem::OnCreate() {
    gameObject()->SetActive(true);
    // Activation above happens on every call, the wiring below once; a second round would make
    // each tap report twice.
    if (created) return;
    created = true;
    if (ExButton* fold = commentFoldButton.Get()) {
        // Hidden until ApplyComment finds a comment that had to be cut.
        fold->gameObject()->SetActive(false);
        buttons.Add(OnClickAsObservable(fold).Subscribe([this](Engine::Rx::Unit) { ToggleFold(); }));
    }
    // Subscribing delivers the current value at once, so the button's label is set here without
    // waiting for a tap.
    buttons.Add(isCommentFolded.Subscribe(
        [this](bool folded) { SetTextOfCard(commentFoldButtonText, folded ? FoldedText : UnfoldedText); }));
    // The taps read the row bound at the time, so the wiring survives recycling.
    if (ExButton* button = followerListButton.Get())
        buttons.Add(OnClickAsObservable(button).Subscribe([this](Engine::Rx::Unit) {
            // The local copy keeps the record alive through the call, even if a listener gives the
            // cell another row meanwhile.
            if (auto row = currentData) followerListSubject.OnNext(row->userName.Value());
        }));
    if (ExButton* button = followingListButton.Get())
        buttons.Add(OnClickAsObservable(button).Subscribe([this](Engine::Rx::Unit) {
            if (auto row = currentData) followingListSubject.OnNext(row->userName.Value());
        }));
}

Engine::Task<void> ProfileContentListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Goes first, so that the previous record can no longer write into a card that now belongs to
    // another.
    bindDisposables.Clear();
    // Null data and a row of another type both give null here. The card then keeps its old texts,
    // but taps report nothing.
    currentData = std::dynamic_pointer_cast<Data>(data);
    const auto row = currentData;
    if (!row) co_return;
    if (LoginStatusItem* status = loginStatusItem.Get()) status->Set(row->loginStatus);
    SetTextOfCard(postCountText, CountTextOfCard(row->postCount));
    // The callbacks hold this reference rather than a bare pointer and check it on each call, as a
    // record can outlive the cell.
    const Engine::ObjectRef<ProfileContentListItem> self(this);
    // Every later change lays the card out again and has the list measure it.
    isBinding = true;
    const auto changed = [self] {
        ProfileContentListItem* cell = self.Get();
        if (!cell || cell->isBinding) return;
        cell->Relayout();
        cell->ReloadSelf();
    };
    // The two counts and the picture don't alter the card's height, so their callbacks leave out
    // changed().
    bindDisposables.Add(row->followerCount.Subscribe([self](std::int32_t count) {
        if (ProfileContentListItem* cell = self.Get()) SetTextOfCard(cell->followerCountText, CountTextOfCard(count));
    }));
    bindDisposables.Add(row->followingCount.Subscribe([self](std::int32_t count) {
        if (ProfileContentListItem* cell = self.Get()) SetTextOfCard(cell->followingCountText, CountTextOfCard(count));
    }));
    bindDisposables.Add(row->thumbRp.Subscribe([self](const ProfileThumbValue& thumb) {
        ProfileContentListItem* cell = self.Get();
        ExRawImage* image = cell ? cell->thumbImage.Get() : nullptr;
        if (image) ShowProfileThumb(*image, cell->thumbLoad, thumb, cell->defaultThumb);
    }));
    bindDisposables.Add(row->userName.Subscribe([self, changed](const std::string& name) {
        ProfileContentListItem* cell = self.Get();
        // hasName tells "nothing set yet" from an empty name. Without it an empty first name would
        // equal the initial currentName and the template's own text would stay.
        if (!cell || (cell->hasName && name == cell->currentName)) return;
        cell->SetName(name);
        changed();
    }));
    if (Engine::GameObject* icon = fanIcon.Get()) icon->SetActive(row->fanOfMySelf);
    bindDisposables.Add(row->playerId.Subscribe([self, changed](const std::string& id) {
        ProfileContentListItem* cell = self.Get();
        if (!cell || (cell->hasPlayerId && id == cell->currentPlayerId)) return;
        cell->SetPlayerId(id);
        changed();
    }));
    bindDisposables.Add(row->comment.Subscribe([self, changed](const std::string& comment) {
        ProfileContentListItem* cell = self.Get();
        // The same comment again leaves the text and the fold state alone, so an unfolded card
        // stays unfolded through a rebinding.
        if (!cell || comment == cell->currentComment) return;
        cell->ApplyComment(comment);
        changed();
    }));
    // Cleared only after the last subscription has delivered its first value; from here on
    // changed() takes effect.
    isBinding = false;
    Relayout();
    co_return;
}

void ProfileContentListItem::SetName(const std::string& name) {
    currentName = name;
    hasName = true;
    SetTextOfCard(userNameText, name);
}

void ProfileContentListItem::SetPlayerId(const std::string& id) {
    currentPlayerId = id;
    hasPlayerId = true;
    SetTextOfCard(userIdText, "@" + id);
}

void ProfileContentListItem::ApplyComment(const std::string& comment) {
    if (comment == currentComment) return;
    // Holds the full comment, since the text on screen may be the cut one; ToggleFold restores
    // from here.
    currentComment = comment;
    ExTmpText* text = commentText.Get();
    if (!text) return;
    text->SetText(comment);
    // Must come before the comparison below: a comment that fits is still equal to the text and
    // needs no button, a cut one differs and gets it.
    ShortenComment();
    if (ExButton* fold = commentFoldButton.Get())
        fold->gameObject()->SetActive(!comment.empty() && text->text() != comment);
    // A new comment starts folded, even if the previous one was open.
    isCommentFolded.SetValue(true);
}

void ProfileContentListItem::ShortenComment() {
    ExTmpText* text = commentText.Get();
    if (!text) return;
    TextExtension::DecreaseTextWithinHeight(text, maxCommentHeight, Ellipsis);
}

// Flips between the full and the cut comment. From folded, the full text goes in uncut and the
// state becomes false; the next tap puts it in again, cuts it and sets true. The state changes
// last, so whoever follows IsCommentFolded finds the card already at its new height.
void ProfileContentListItem::ToggleFold() {
    if (!currentData) return;
    ExTmpText* text = commentText.Get();
    if (!text) return;
    text->SetText(currentComment);
    const bool folded = isCommentFolded.Value();
    if (!folded) ShortenComment();
    Relayout();
    isCommentFolded.SetValue(!folded);
}

bool ProfileContentListItem::IsFoldButtonShown() const {
    const ExButton* fold = commentFoldButton.Get();
    return fold && fold->gameObject()->activeSelf();
}

void ProfileContentListItem::UpdateAvatars(const std::vector<std::shared_ptr<AvatarInfo>>& infos) {
    currentAvatarInfos = infos;
    // Ends the name subscriptions of the previous avatars before their slots are hidden or reused.
    avatarDisposables.Clear();
    for (const auto& group : avatarUiGroups)
        if (ProfileAvatarUiGroup* shown = group.Get()) shown->gameObject()->SetActive(false);
    ProfileAvatarUiGroup* chosen = nullptr;
    if (!infos.empty()) {
        for (const auto& group : avatarUiGroups) {
            ProfileAvatarUiGroup* candidate = group.Get();
            // The count must match exactly: three avatars with groups of one, two and four slots
            // choose none, and the whole row is hidden.
            if (candidate && candidate->Count() == static_cast<int>(infos.size())) {
                chosen = candidate;
                break;
            }
        }
    }
    if (chosen) {
        chosen->gameObject()->SetActive(true);
        for (std::size_t i = 0; i < infos.size(); ++i) {
            const auto& slot = chosen->avatarUiList[i];
            const std::shared_ptr<AvatarInfo>& info = infos[i];
            if (Engine::RawImage* image = slot.image.Get()) image->SetTexture(info ? info->thumbTex : nullptr);
            if (!info) continue;
            // Copied because the callback outlives this loop; it touches only the text, so it
            // needs no reference to the cell.
            const Engine::ObjectRef<ExTmpText> name = slot.nameText;
            avatarDisposables.Add(info->nameRp.Subscribe([name](const std::string& value) { SetTextOfCard(name, value); }));
        }
    }
    if (Engine::GameObject* root = avatarRoot.Get()) root->SetActive(chosen != nullptr);
    Relayout();
    // Without a bound row the card is only laid out; the list is asked to measure again once there
    // is one.
    if (currentData) ReloadSelf();
}

// Adds up the visible parts from commentTop down. With a top of 300, a comment of 145, a fold row
// of 40, avatars of 200 and a padding of 20 the card is 705 high; without button and avatars it is
// 465. Visibility is read from the objects, so switch them on or off before calling this.
void ProfileContentListItem::Relayout() {
    float y = commentTop;
    if (ExTmpText* text = commentText.Get()) {
        // An empty comment takes no room, whatever height the text component would prefer.
        const float height = text->text().empty() ? 0 : text->preferredHeight();
        PlaceInCard(text->gameObject(), y, height);
        y += height;
    }
    if (ExButton* fold = commentFoldButton.Get(); fold && fold->gameObject()->activeSelf()) {
        PlaceInCard(fold->gameObject(), y);
        y += foldRowHeight;
    }
    if (Engine::GameObject* root = avatarRoot.Get(); root && root->activeSelf()) {
        PlaceInCard(root, y);
        y += avatarRowHeight;
    }
    y += bottomPadding;
    if (Engine::RectTransform* rect = RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, y);
    ForceRebuild();
}

void ProfileContentListItem::OnDestroy() {
    // Subscriptions end before the subjects complete, so no record, avatar or button calls into a
    // card being taken down.
    bindDisposables.Dispose();
    avatarDisposables.Dispose();
    buttons.Dispose();
    thumbLoad.Dispose();
    currentData.reset();
    followerListSubject.OnCompleted();
    followingListSubject.OnCompleted();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
