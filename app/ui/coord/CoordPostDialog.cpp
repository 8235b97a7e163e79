/*
 * Runs the dialog in which a coordinate is posted: it shows settings, thumbnails, caption and
 * tags, and passes button taps on as events. OnOpen connects the buttons to subjects, and the
 * Setup and Set methods fill the parts. Methods that show or hide a section, or change the tags,
 * finish with LayoutSections, which wraps the tag chips, sizes their section and stacks the
 * visible sections from the top. Subscriptions are kept in two groups, one for the opening and one
 * for the current chips, so chips can be replaced without touching the buttons. The last methods
 * press controls and report what is visible.
 */
#include "app/ui/coord/CoordPostDialog.h"

#include <algorithm>
#include <cmath>

#include "app/coord/Define.h"
#include "app/coord/PublishOptionExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/TextExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

// Asks for activeInHierarchy, so a part that is switched on inside a hidden parent counts as not
// shown. The layout code uses activeSelf instead, and so still works while the dialog itself is
// inactive. A missing part also counts as not shown.
template <class T>
bool ShownOfPostDialog(const Engine::ObjectRef<T>& part) {
    if (!part) return false;
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        return part->activeInHierarchy();
    } else {
        return part->gameObject()->activeInHierarchy();
    }
}

// The type test is made at compile time, because a GameObject is switched directly while a
// component has to go through its owner.
template <class T>
void ShowOfPostDialog(const Engine::ObjectRef<T>& part, bool show) {
    if (!part) return;
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        part->SetActive(show);
    } else {
        part->gameObject()->SetActive(show);
    }
}

// Places a child by its top-left corner, measured from the parent's top-left, y downwards.
void PlaceOfPostDialog(Engine::RectTransform* rect, float x, float y) {
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({x, -y});
}

}  // namespace

// ---- CoordPostDialogTagItem

void CoordPostDialogTagItem::SetTagName(const std::string& name) {
    // Text is set first, then shortened, then measured, so the chip fits what is really displayed.
    // The chip must have its final width before LayoutTags runs, as that reads the width to break
    // rows.
    Brivel::UI::NativeText* text = tagNameText.Get();
    if (!text) return;
    text->SetText("#" + name);
    // A maximum of zero or less means no limit, in which case the text keeps its preferred width.
    if (maxTagNameWidth > 0) TextExtension::DecreaseTextWithinWidth(text, maxTagNameWidth, Suffix);
    const float textWidth = std::min(text->preferredWidth(), maxTagNameWidth > 0 ? maxTagNameWidth : text->preferredWidth());
    auto* textRect = static_cast<Engine::RectTransform*>(text->transform());
    textRect->SetSizeDelta({textWidth, Height});
    PlaceOfPostDialog(textRect, SidePadding, 0);
    auto* rect = static_cast<Engine::RectTransform*>(transform());
    // With a padding of 20, a text of 100 and a close area of 40, the chip would be 160 wide.
    rect->SetSizeDelta({SidePadding + textWidth + CloseWidth, Height});
}

Engine::Rx::Observable<Engine::Rx::Unit> CoordPostDialogTagItem::CloseButtonObservable() const {
    return OnClickAsObservable(closeButton.Get());
}

// Returns the displayed form, with the leading # and any shortening, not the name given to
// SetTagName.
std::string CoordPostDialogTagItem::Text() const { return tagNameText ? tagNameText->text() : std::string(); }

float CoordPostDialogTagItem::Width() const {
    return static_cast<const Engine::RectTransform*>(transform())->rect().width();
}

// ---- CoordPostDialog

CoordPostDialog::CoordPostDialog() = default;
// The destructor itself ends no subscriptions; OnDestroy does that.
CoordPostDialog::~CoordPostDialog() = default;

Engine::Task<void> CoordPostDialog::OnOpen() {
    // Opening again starts from an empty group, so one tap does not fire a subject twice.
    openSubscriptions.Clear();
    // Each opening hides the avatar option, so ShowAvatarSaveOption has an effect only when called
    // after this point.
    ShowOfPostDialog(avatarSaveOptionRoot, false);
    Engine::ObjectRef<CoordPostDialog> self(this);
    if (CommonHeader* bar = header.Get())
        openSubscriptions.Add(bar->BackObservable().Subscribe([self](const Engine::Rx::Unit&) {
            if (CoordPostDialog* view = self.Get(); view && !view->Closed()) view->Close(false);
        }));
    // The handler keeps a weak-style reference and a plain pointer to a subject that is a member
    // of this dialog. It must ask self first, because the pointer is valid only as long as the
    // dialog exists.
    const auto forward = [this, self](const Engine::ObjectRef<ExButton>& button, Engine::Rx::Subject<Engine::Rx::Unit>& to) {
        Engine::Rx::Subject<Engine::Rx::Unit>* target = &to;
        openSubscriptions.Add(OnClickAsObservable(button.Get()).Subscribe([self, target](const Engine::Rx::Unit&) {
            if (self.Get()) target->OnNext({});
        }));
    };
    forward(addCaptionTagButton, addCaptionTagSubject);
    forward(editCaptionBodyButton, editCaptionBodySubject);
    forward(changeButton, changeSubject);
    forward(okButton, okSubject);
    forward(draftButton, draftSubject);
    // The row is centred on the dialog for a single picture.
    if (Engine::HorizontalLayoutGroup* row = thumbnailLayoutGroup.Get()) {
        const float dialogWidth = static_cast<Engine::RectTransform*>(transform())->rect().width();
        // Equal padding on both sides: a dialog 750 wide with an item 301 wide gives 224.5,
        // floored to 224. An item wider than the dialog would give a negative value, which becomes
        // 0.
        const int side = std::max(0, static_cast<int>(std::floor((dialogWidth - thumbnailItemWidth) / 2)));
        Engine::RectOffset padding = row->padding();
        padding.left = side;
        padding.right = side;
        row->SetPadding(padding);
    }
    // Needed here because hiding the avatar option changes which sections take up room.
    LayoutSections();
    return CoordViewBase::OnOpen();
}

void CoordPostDialog::OnDestroy() {
    // Ends both groups before the base class cleans up, so no handler is called for a dialog being
    // taken down.
    openSubscriptions.Dispose();
    tagSubscriptions.Dispose();
    CoordViewBase::OnDestroy();
}

void CoordPostDialog::Setup(const PostSettingData& setting, bool isRental, bool isCollab, bool isTwin, bool isMulti,
                            bool showDraftButton, std::function<bool()> isCampaign) {
    // The callback may be empty, which counts as no campaign. It is asked once, and the same
    // answer goes to the record and the badge.
    const bool campaign = isCampaign && isCampaign();
    Record("Setup", isRental, isCollab, isTwin, isMulti, showDraftButton, campaign);
    if (CommonHeader* bar = header.Get()) bar->SetText("コーデを投稿", "");
    ShowOfPostDialog(collabOptionRoot, !isCollab);
    using Coord::PublishOption;
    using Coord::PublishOptionExtension;
    const std::string_view none = PublishOptionExtension::ToName(PublishOption::Disable, false);
    // A twin or multi post shows the switch option as disabled whatever the setting says, while
    // the pair label below is overruled by multi alone. Only the labels are affected; the setting
    // is left as it is.
    if (ExTmpText* label = switchStatus.Get())
        label->SetText(std::string(isTwin || isMulti ? none
                                                     : PublishOptionExtension::ToName(setting.SwitchOption,
                                                                                      setting.SwitchWithFan)));
    if (ExTmpText* label = pairStatus.Get())
        label->SetText(std::string(isMulti ? none : PublishOptionExtension::ToName(setting.PairOption, setting.PairWithFan)));
    ShowOfPostDialog(changeButton, !isMulti);
    ShowOfPostDialog(rentalLabel, isRental);
    if (ExToggle* toggle = avatarSaveToggle.Get()) toggle->SetIsOnWithoutNotifyPlayEffect(setting.ApplyCoord);
    ShowOfPostDialog(tagCampaignBadge, campaign);
    ShowOfPostDialog(draftButton, showDraftButton);
    // Alone, the post button takes the middle.
    if (ExButton* ok = okButton.Get()) {
        auto* rect = static_cast<Engine::RectTransform*>(ok->transform());
        Engine::Vector2 at = rect->anchoredPosition();
        // Only x is changed, so the button keeps its height in the dialog whether or not the draft
        // button is beside it.
        at.x = showDraftButton ? okOffsetWithDraft : 0;
        rect->SetAnchoredPosition(at);
    }
    LayoutSections();
}

void CoordPostDialog::ShowAvatarSaveOption() {
    Record("ShowAvatarSaveOption");
    ShowOfPostDialog(avatarSaveOptionRoot, true);
    // LayoutSections skips inactive sections, so the option must be switched on before the layout
    // runs.
    LayoutSections();
}

void CoordPostDialog::SetThumbnail(const std::vector<std::shared_ptr<Engine::Texture>>& textures) {
    Record("SetThumbnail", static_cast<std::int32_t>(textures.size()));
    // Old cells are hidden before they are destroyed, and the list is emptied even if no new cells
    // can be made. ThumbnailCount therefore never includes cells from an earlier call.
    for (const auto& cell : thumbnailCells)
        if (ExRawImage* image = cell.Get()) {
            image->gameObject()->SetActive(false);
            Engine::Object::Destroy(image->gameObject());
        }
    thumbnailCells.clear();
    if (thumbnailItemPrefab.IsEmpty() || !thumbnailRoot) return;
    for (const auto& texture : textures) {
        ExRawImage* cell = thumbnailItemPrefab.Instantiate(thumbnailRoot.Get());
        cell->gameObject()->SetActive(true);
        cell->SetTexture(texture);
        thumbnailCells.emplace_back(cell);
    }
    // The new cells are arranged at once instead of waiting for a later layout pass.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(thumbnailRoot.Get());
}

void CoordPostDialog::SetCaptionBody(const std::string& text) {
    Record("SetCaptionBody", text);
    Brivel::UI::NativeText* body = captionBodyText.Get();
    if (!body) return;
    // The outermost of the layout groups around the text, each directly in the next.
    Engine::LayoutGroup* outer = nullptr;
    // Climbs from the text's parent and stops at the first ancestor without a layout group.
    // Rebuilding from the outermost group lets a change in text height reach all the nested ones.
    // The text needs at least one such group around it; with none, the method returns before
    // changing anything.
    for (Engine::Transform* at = body->transform()->parent(); at; at = at->parent()) {
        auto* group = at->gameObject()->GetComponent<Engine::LayoutGroup>();
        if (!group) break;
        outer = group;
    }
    if (!outer) return;
    body->SetText(text);
    // The placeholder is switched before the rebuild, so the layout already counts or ignores it.
    ShowOfPostDialog(noCaptionBodyObject, text.empty());
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform*>(outer->transform()));
    body->UpdateSize();
}

void CoordPostDialog::SetCaptionTag(const std::vector<std::string>& tags) {
    Record("SetCaptionTag", static_cast<std::int32_t>(tags.size()));
    // Subscriptions to the old chips end before those chips are destroyed.
    tagSubscriptions.Clear();
    for (const auto& item : tagItems)
        if (CoordPostDialogTagItem* chip = item.Get()) {
            chip->gameObject()->SetActive(false);
            Engine::Object::Destroy(chip->gameObject());
        }
    tagItems.clear();
    if (!captionTagItemPrefab.IsEmpty() && captionTagRoot) {
        Engine::ObjectRef<CoordPostDialog> self(this);
        for (const std::string& name : tags) {
            CoordPostDialogTagItem* chip = captionTagItemPrefab.Instantiate(captionTagRoot.Get());
            chip->gameObject()->SetActive(true);
            chip->SetTagName(name);
            // The handler captures its own copy of the full name, so the delete event carries the
            // original tag even when the chip shows a shortened one.
            tagSubscriptions.Add(chip->CloseButtonObservable().Subscribe([self, name](const Engine::Rx::Unit&) {
                if (CoordPostDialog* view = self.Get()) view->deleteCaptionTagSubject.OnNext(name);
            }));
            tagItems.emplace_back(chip);
        }
    }
    // Counts the tags passed in, not the chips made. If the limit were 3, two tags would leave the
    // add button enabled, and three would disable it and show the caution in place of the add
    // label.
    const bool room = tags.size() < static_cast<std::size_t>(Coord::Define::MaxCaptionTagNum);
    if (ExButton* add = addCaptionTagButton.Get()) add->SetInteractable(room);
    ShowOfPostDialog(captionTagCautionObject, !room);
    ShowOfPostDialog(addTagLabelObject, room);
    if (addTagLabelObject) addTagLabelObject->transform()->SetAsLastSibling();
    LayoutSections();
}

// Fills rows from left to right and then sets the root's height to the rows used. In a width of
// 600 with spacing 10, chips of 280, 250 and 120, all 50 high, put two in the first row; the third
// would reach 670, so it starts a row at y 60. The height becomes 110.
void CoordPostDialog::LayoutTags() {
    Engine::RectTransform* root = captionTagRoot.Get();
    if (!root) return;
    const float width = root->rect().width();
    float x = 0, y = 0, rowHeight = 0;
    const auto put = [&](Engine::RectTransform* rect) {
        const Engine::Vector2 size = rect->rect().size();
        // The x > 0 test keeps an item wider than the whole row at the start of its row, instead
        // of breaking again and leaving an empty row above it.
        if (x > 0 && x + size.x > width) {
            x = 0;
            y += rowHeight + tagSpacing;
            rowHeight = 0;
        }
        PlaceOfPostDialog(rect, x, y);
        x += size.x + tagSpacing;
        rowHeight = std::max(rowHeight, size.y);
    };
    for (const auto& item : tagItems)
        if (CoordPostDialogTagItem* chip = item.Get()) put(static_cast<Engine::RectTransform*>(chip->transform()));
    // The add label is placed last and flows like a chip, so it follows the final tag or moves to
    // a new row. When hidden it takes no room.
    if (addTagLabelObject && addTagLabelObject->activeSelf()) put(static_cast<Engine::RectTransform*>(addTagLabelObject->transform()));
    root->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, y + rowHeight);
}

void CoordPostDialog::LayoutSections() {
    // Tags go first, because the section height below is taken from the root height that
    // LayoutTags has just set.
    LayoutTags();
    // The tag section grows with its rows, and with the caution under them when shown.
    if (Engine::RectTransform* section = tagSection.Get(); section && captionTagRoot) {
        // With a top of 60, rows of 110 and spacing 10, the caution starts 180 down. A caution
        // height of 40 then makes the section 230, against 190 without it.
        float height = tagSectionTop + captionTagRoot->rect().height() + tagSpacing;
        if (captionTagCautionObject && captionTagCautionObject->activeSelf()) {
            auto* caution = static_cast<Engine::RectTransform*>(captionTagCautionObject->transform());
            Engine::Vector2 at = caution->anchoredPosition();
            at.y = -height;
            caution->SetAnchoredPosition(at);
            height += tagCautionHeight;
        }
        section->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height + tagSpacing);
    }
    float y = 0;
    // Sections stack in list order, and y counts downwards while anchored positions are negative.
    // Heights of 100 and 80 with a hidden section between them land at 0 and -100 and give a
    // content height of 180. The tag section has to be sized before this loop, which reads the
    // heights.
    for (const auto& part : sections) {
        Engine::RectTransform* section = part.Get();
        if (!section || !section->gameObject()->activeSelf()) continue;
        Engine::Vector2 at = section->anchoredPosition();
        at.y = -y;
        section->SetAnchoredPosition(at);
        y += section->rect().height();
    }
    if (Engine::RectTransform* content = bodyContent.Get())
        content->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, y);
}

// ---- the finger

void CoordPostDialog::PressOk() { CoordViewBase::PressAsFinger(okButton.Get()); }
// Without a header, null is passed on as the button.
void CoordPostDialog::PressBack() { CoordViewBase::PressAsFinger(header ? header->backButton.Get() : nullptr); }
void CoordPostDialog::PressEditCaption() { CoordViewBase::PressAsFinger(editCaptionBodyButton.Get()); }
void CoordPostDialog::PressAddTag() { CoordViewBase::PressAsFinger(addCaptionTagButton.Get()); }

// The index follows the order of the tags last given to SetCaptionTag; one past the end is
// ignored.
void CoordPostDialog::PressDeleteTag(std::size_t index) {
    if (index >= tagItems.size()) return;
    if (CoordPostDialogTagItem* chip = tagItems[index].Get()) CoordViewBase::PressAsFinger(chip->closeButton.Get());
}

void CoordPostDialog::PressChange() { CoordViewBase::PressAsFinger(changeButton.Get()); }
void CoordPostDialog::PressDraft() { CoordViewBase::PressAsFinger(draftButton.Get()); }

// Goes through SetIsOn, unlike Setup, which uses the variant without notification.
void CoordPostDialog::SetAvatarSaveToggle(bool on) {
    if (ExToggle* toggle = avatarSaveToggle.Get()) toggle->SetIsOn(on);
}

// Reads the toggle alone and gives false when there is none. Whether the option is visible plays
// no part, so callers that care should also ask IsAvatarSaveShown.
bool CoordPostDialog::ShouldSaveAvatar() const {
    const ExToggle* toggle = avatarSaveToggle.Get();
    return toggle && toggle->isOn();
}

// ---- what it shows

std::string CoordPostDialog::CaptionText() const { return captionBodyText ? captionBodyText->text() : std::string(); }
bool CoordPostDialog::IsNoCaptionShown() const { return ShownOfPostDialog(noCaptionBodyObject); }

std::vector<std::string> CoordPostDialog::TagTexts() const {
    std::vector<std::string> texts;
    for (const auto& item : tagItems)
        if (const CoordPostDialogTagItem* chip = item.Get()) texts.push_back(chip->Text());
    return texts;
}

// All three must hold: the button exists, it can be pressed, and it is visible along with its
// parents.
bool CoordPostDialog::IsAddTagEnabled() const {
    const ExButton* add = addCaptionTagButton.Get();
    return add && add->IsInteractable() && add->gameObject()->activeInHierarchy();
}

bool CoordPostDialog::IsTagCautionShown() const { return ShownOfPostDialog(captionTagCautionObject); }
bool CoordPostDialog::IsCollabOptionShown() const { return ShownOfPostDialog(collabOptionRoot); }
std::string CoordPostDialog::SwitchLabel() const { return switchStatus ? switchStatus->text() : std::string(); }
std::string CoordPostDialog::PairLabel() const { return pairStatus ? pairStatus->text() : std::string(); }
bool CoordPostDialog::IsChangeShown() const { return ShownOfPostDialog(changeButton); }
bool CoordPostDialog::IsAvatarSaveShown() const { return ShownOfPostDialog(avatarSaveOptionRoot); }
bool CoordPostDialog::IsDraftShown() const { return ShownOfPostDialog(draftButton); }
bool CoordPostDialog::IsRentalLabelShown() const { return ShownOfPostDialog(rentalLabel); }
bool CoordPostDialog::IsCampaignBadgeShown() const { return ShownOfPostDialog(tagCampaignBadge); }
std::size_t CoordPostDialog::ThumbnailCount() const {
    std::size_t count = 0;
    // Each comparison adds 1 or 0, so cells whose object is gone are not counted.
    for (const auto& cell : thumbnailCells) count += cell.Get() != nullptr;
    return count;
}

}  // namespace Tamsine::UI
