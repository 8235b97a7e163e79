/*
 * Writes the owner's condition and the host into the dialog and switches two pairs of parts: the
 * action button or its following look, and the fan-club button or its requested look. SetUp keeps
 * one subscription, to the fan status, and each change runs ChangeFanStatus. The follow side has
 * no subscription, so the caller reports a follow through ChangeFollowStatus, which uses the
 * isFollowed that SetUp stored. OnOpen hides the host row, which stays hidden until a SetUp with a
 * host.
 */
#include "app/ui/collab/CollabInfoDialog.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

namespace {

void SetShownInInfo(Engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

void SetShownInInfo(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) { SetShownInInfo(part.Get(), shown); }

// Switches the component's game object. A reference to a GameObject also fits this template, but
// the non-template overload above wins.
template <class Component>
void SetShownInInfo(const Engine::ObjectRef<Component>& part, bool shown) {
    if (Component* component = part.Get()) component->gameObject()->SetActive(shown);
}

void SetTextInInfo(const Engine::ObjectRef<ExTmpText>& target, const std::string& value) {
    if (ExTmpText* text = target.Get()) text->SetText(value);
}

}  // namespace

CollabInfoDialog::CollabInfoDialog() = default;
CollabInfoDialog::~CollabInfoDialog() = default;

void CollabInfoDialog::SetUp(const std::string& titleText, const std::string& bodyText, const std::string& conditionText,
                             const std::string& actionLabel, bool showButton, bool isFollowing, bool followed,
                             bool withFanClub, FanStatus fanStatus, const std::string& hostThumbUrl, HostInfo hostInfo,
                             std::vector<std::string> hostAvatarNames) {
    // A second set-up replaces the fan status binding of the first.
    disposables.Clear();
    SetTextInInfo(title, titleText);
    SetTextInInfo(text, bodyText);
    SetTextInInfo(subText, conditionText);
    SetTextInInfo(buttonLabel, actionLabel);
    // An empty condition hides its line.
    SetShownInInfo(subText, !conditionText.empty());

    isFollowed = followed;
    // Stored before the fan status is applied, because ChangeFanStatus reads it now and on each
    // later change.
    showFanClub = withFanClub;
    // With showButton false both are hidden; with it true, isFollowing picks exactly one.
    SetShownInInfo(button, showButton && !isFollowing);
    SetShownInInfo(followingButton, showButton && isFollowing);

    if (fanStatus) {
        // Applied at once, so the buttons are right even if the status never changes.
        ChangeFanStatus(fanStatus->Value());
        Engine::ObjectRef<CollabInfoDialog> self(this);
        fanStatus->Subscribe([self](pb::FanclubJoinStatus::Enum status) {
            if (CollabInfoDialog* dialog = self.Get()) dialog->ChangeFanStatus(status);
        }).AddTo(disposables);
    } else {
        // No status is treated like NONE: the join button shows if the fan club is offered at all.
        ChangeFanStatus(pb::FanclubJoinStatus::NONE);
    }

    SetShownInInfo(followertatus, isFollowed && !isFollowing);
    SetShownInInfo(followingStatus, isFollowing && !isFollowed);
    SetShownInInfo(friendStatus, isFollowing && isFollowed);
    // Hidden whatever fanStatus says.
    SetShownInInfo(fanJoinedStatus, false);

    // Without a host the picture and row are left as they are.
    if (!hostInfo) return;
    if (ExRawImage* image = hostThumb.Get()) image->SetUrlAsync(hostThumbUrl, false);
    if (UserInfoItem* row = hostInfoItem.Get()) {
        row->gameObject()->SetActive(true);
        const auto& basic = hostInfo->Basic();
        const ClientUser::ProfileThumb thumb = basic.ThumbUrl().Value();
        row->Set(basic.Name().Value(), UserInfoItem::Thumb{thumb.first, std::shared_ptr<Engine::Texture>(thumb.second)}, basic.LoginStatus().Value(),
                 hostAvatarNames, false);
    }
}

// Any status but PENDING gives the join button; with showFanClub false neither part shows.
void CollabInfoDialog::ChangeFanStatus(pb::FanclubJoinStatus::Enum status) {
    const bool pending = status == pb::FanclubJoinStatus::PENDING;
    SetShownInInfo(fanClubButton, showFanClub && !pending);
    SetShownInInfo(fanRequestedButton, showFanClub && pending);
}

void CollabInfoDialog::ChangeFollowStatus() {
    SetShownInInfo(button, false);
    SetShownInInfo(followingButton, true);
    SetShownInInfo(followertatus, false);
    // For a host who already follows the user, the follower mark gives way to the mutual one;
    // otherwise the plain following mark appears.
    SetShownInInfo(isFollowed ? friendStatus : followingStatus, true);
}

Engine::Rx::Observable<Engine::Rx::Unit> CollabInfoDialog::ButtonObs() const { return OnClickAsObservable(button.Get()); }

Engine::Rx::Observable<Engine::Rx::Unit> CollabInfoDialog::FanClubButtonObs() const {
    return OnClickAsObservable(fanClubButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> CollabInfoDialog::HostPostButtonObs() const {
    return OnClickAsObservable(hostPostButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> CollabInfoDialog::HostProfileButtonObs() const {
    return OnClickAsObservable(hostProfileButton.Get());
}

Engine::Task<void> CollabInfoDialog::OnOpen() {
    SetShownInInfo(hostInfoItem, false);
    return AbstractSubLayer::OnOpen();
}

void CollabInfoDialog::OnDestroy() {
    disposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
