/*
 * Shows the own profile for editing and reports which part the user wants to change. Setup binds
 * the name, id, comment, link count, picture and id date to their widgets and fills the avatar
 * list, whose cells fetch their data through the view. Taps leave as click streams, with those on
 * the id button held back until the id may be changed. A repeated Setup replaces the bindings,
 * while cells and their subscriptions stay.
 */
#include "app/ui/profile/ProfileEditView.h"

#include <algorithm>
#include <utility>

#include "app/ui/avatar/AvatarProfileListItem.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Format.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "framework/ui/RectTransformExtension.h"

namespace Tamsine::UI::Profile {

namespace {

// Without a button the stream stays silent instead of failing, so a template may leave a button
// out.
Engine::Rx::Observable<Engine::Rx::Unit> ClicksOfEditMenu(const Engine::ObjectRef<ExButton>& button) {
    ExButton* shown = button.Get();
    return shown ? OnClickAsObservable(shown) : Engine::Rx::Never<Engine::Rx::Unit>();
}

void SetTextOfEditMenu(const Engine::ObjectRef<ExTmpText>& text, const std::string& value) {
    if (ExTmpText* shown = text.Get()) shown->SetText(value);
}

}  // namespace

ProfileEditView::ProfileEditView() = default;
ProfileEditView::~ProfileEditView() = default;

Engine::Task<void> ProfileEditView::OnOpen() {
    // The sample only serves as a pattern for the list, so it must not show up as an entry.
    if (Avatar::AvatarProfileListItem* sample = itemPrefab.Get()) sample->gameObject()->SetActive(false);
    return AbstractSubLayer::OnOpen();
}

void ProfileEditView::Setup(Engine::Rx::ReadOnlyReactiveProperty<ProfileThumbValue> thumbRp,
                            Engine::Rx::ReadOnlyReactiveProperty<std::string> nameRp,
                            Engine::Rx::ReadOnlyReactiveProperty<std::string> idRp,
                            Engine::Rx::ReadOnlyReactiveProperty<Engine::DateTime> idAvailableTimeRp,
                            Engine::Rx::ReadOnlyReactiveProperty<std::string> commentRp,
                            Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> linkCountRp,
                            Avatar::AvatarInfoSource source, std::int32_t sourceCount) {
    // A second set-up replaces the first one's bindings.
    setupDisposables.Clear();
    // Set before SetupAvatarList, because cells created there ask the view for this source.
    getSource = std::move(source);
    // The properties can outlive the view, so each handler looks it up again and does nothing once
    // it is gone.
    const Engine::ObjectRef<ProfileEditView> self(this);
    setupDisposables.Add(nameRp.Subscribe([self](const std::string& name) {
        if (ProfileEditView* view = self.Get()) SetTextOfEditMenu(view->nameText, name);
    }));
    setupDisposables.Add(idRp.Subscribe([self](const std::string& id) {
        if (ProfileEditView* view = self.Get()) SetTextOfEditMenu(view->idText, id);
    }));
    SetupAvatarList(sourceCount);
    setupDisposables.Add(commentRp.Subscribe([self](const std::string& comment) {
        if (ProfileEditView* view = self.Get()) view->SetComment(comment);
    }));
    setupDisposables.Add(linkCountRp.Subscribe([self](std::int32_t count) {
        if (ProfileEditView* view = self.Get()) SetTextOfEditMenu(view->linkCountText, Engine::Format("{0}", count));
    }));
    setupDisposables.Add(thumbRp.Subscribe([self](const ProfileThumbValue& thumb) {
        ProfileEditView* view = self.Get();
        ExRawImage* image = view ? view->thumbImage.Get() : nullptr;
        // The load handle belongs to the view, so successive pictures go through the same one and
        // OnDestroy can end a load still under way.
        if (image) ShowProfileThumb(*image, view->thumbLoad, thumb, view->defaultThumb);
    }));
    setupDisposables.Add(idAvailableTimeRp.Subscribe([self](Engine::DateTime availableTime) {
        ProfileEditView* view = self.Get();
        if (!view) return;
        // Stored as well as shown, because canEditId compares it with the clock on each tap.
        view->idAvailableTime = availableTime;
        SetTextOfEditMenu(view->idCautionText, CautionTextOf(availableTime, TimeUtility::UtcNow()));
    }));
}

void ProfileEditView::SetComment(const std::string& comment) {
    ExTmpText* text = commentText.Get();
    if (!text) return;
    // The text must be in place before the rebuild, which measures it. If the parent is not a
    // RectTransform the cast gives null and the rebuild is skipped.
    text->SetText(comment);
    // The box grows with the text; the rows below it move down.
    if (auto* parent = dynamic_cast<Engine::RectTransform*>(text->transform()->parent()))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}

void ProfileEditView::SetupAvatarList(std::int32_t sourceCount) {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Avatar::AvatarProfileListItem* sample = itemPrefab.Get();
    // Without the scroll group or the sample the list is left out, and the rest of Setup carries
    // on.
    if (!group || !sample) return;
    group->SetupElements(sourceCount, sample->RectTransform(),
                         [this]() -> Brivel::UI::IListItem* { return CreateAvatarItem(); });
}

// Serves as the scroll group's factory. It returns null when there is no content to hold the cell
// or no template to make it from.
Avatar::AvatarProfileListItem* ProfileEditView::CreateAvatarItem() {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content || itemSource.IsEmpty()) return nullptr;
    Avatar::AvatarProfileListItem* item = itemSource.Instantiate(content);
    if (!item) return nullptr;
    item->gameObject()->SetActive(true);
    // Through the view, so a later set-up's source reaches cells made before it.
    const Engine::ObjectRef<ProfileEditView> self(this);
    item->Initialize([self](int index) -> std::shared_ptr<AvatarInfo> {
        ProfileEditView* view = self.Get();
        // Yields null when the view is gone or no source has been set.
        return view && view->getSource ? view->getSource(index) : nullptr;
    });
    // The handler captures a subject of its own and not the view, so it needs no check that the
    // view still exists.
    const Engine::Rx::Subject<std::int64_t> to = selectSubject;
    // Kept apart from setupDisposables: a second Setup clears those, and cells made earlier would
    // stop reporting their selection.
    itemDisposables.Add(item->SelectObservable().Subscribe([to](std::int64_t avatarId) { to.OnNext(avatarId); }));
    return item;
}

Engine::Rx::Observable<Engine::Rx::Unit> ProfileEditView::OnClickThumbEditObs() const { return ClicksOfEditMenu(thumbEditButton); }
Engine::Rx::Observable<Engine::Rx::Unit> ProfileEditView::OnClickThumbImageEditObs() const {
    return ClicksOfEditMenu(thumbImageButton);
}
Engine::Rx::Observable<Engine::Rx::Unit> ProfileEditView::OnClickNameEditObs() const { return ClicksOfEditMenu(nameEditButton); }
Engine::Rx::Observable<Engine::Rx::Unit> ProfileEditView::OnClickCommentEditObs() const {
    return ClicksOfEditMenu(commentEditButton);
}
Engine::Rx::Observable<Engine::Rx::Unit> ProfileEditView::OnClickLinkEditObs() const { return ClicksOfEditMenu(editLinkButton); }

Engine::Rx::Observable<Engine::Rx::Unit> ProfileEditView::OnClickIdEditObs() const {
    // The reference needs a non-const pointer, but the view is only read through it.
    const Engine::ObjectRef<ProfileEditView> self(const_cast<ProfileEditView*>(this));
    // The date is checked at each tap and not when the stream is requested, so the button starts
    // to work once the time passes, even with the screen open.
    return ClicksOfEditMenu(idEditButton).Where([self](Engine::Rx::Unit) {
        const ProfileEditView* view = self.Get();
        return view && view->canEditId();
    });
}

bool ProfileEditView::canEditId() const { return idAvailableTime < TimeUtility::UtcNow(); }

std::string ProfileEditView::CautionTextOf(Engine::DateTime availableTime, Engine::DateTime now) {
    // Uses the same strict comparison as canEditId, so text and button agree at the boundary: if
    // the id becomes available at 10:00:00, then at exactly 10:00:00 it is still locked and the
    // date is still shown. The date is converted to local time only for display; the comparison
    // stays in UTC.
    if (availableTime < now) return IdCautionText;
    return std::string(IdCautionText) + Engine::Format(IdNextDateText, availableTime.ToLocalTime());
}

void ProfileEditView::OnDestroy() {
    // Bindings, cell subscriptions and the picture load end first, so nothing reaches the view
    // while the selection stream completes.
    setupDisposables.Dispose();
    itemDisposables.Dispose();
    thumbLoad.Dispose();
    selectSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
