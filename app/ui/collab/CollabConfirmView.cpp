/*
 * Fills the confirmation sheet and turns its taps into streams. Setup writes the title,
 * explanation, host row and relation marks, and watches the host's follow flag through
 * disposables. OnOpen wires the list and start buttons into tapHandlers, and their taps leave
 * through the two subjects together with isMix. The two sets of subscriptions are separate, so a
 * new Setup drops the old host's watch without silencing the buttons.
 */
#include "app/ui/collab/CollabConfirmView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

namespace {

void SetShownInConfirm(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

// A flag the host does not carry counts as false, so an unknown relation shows no mark.
bool ValueOrFalse(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& flag) {
    return flag && flag->Value();
}

Engine::Rx::Observable<Engine::Rx::Unit> ClicksOf(const Engine::ObjectRef<ExButton>& button) {
    return OnClickAsObservable(button.Get());
}

}  // namespace

CollabConfirmView::CollabConfirmView() = default;
CollabConfirmView::~CollabConfirmView() = default;

void CollabConfirmView::Setup(Post::UiEvent uiEvent, const std::string& hostThumbUrl, HostInfo hostInfo,
                              std::vector<std::string> hostAvatarNames) {
    // Otherwise a later change of the previous host would redraw the marks with that host's
    // relation.
    disposables.Clear();
    isMix = uiEvent == Post::UiEvent::Mix;
    if (ExTmpText* text = title.Get()) text->SetText(uiEvent == Post::UiEvent::Mashup ? MashupTitle : MixTitle);
    SetShownInConfirm(mixExplain, isMix);
    SetShownInConfirm(mashupExplain, !isMix);

    if (!hostInfo) {
        // No row or marks of a host shown before.
        if (UserInfoItem* row = hostInfoItem.Get()) row->gameObject()->SetActive(false);
        for (const auto* mark : {&followerStatus, &followingStatus, &friendStatus, &fanJoinedStatus})
            SetShownInConfirm(*mark, false);
        // With no host there is nothing to watch, so the marks stay hidden until the next Setup.
        return;
    }

    if (ExRawImage* image = hostThumb.Get()) image->SetUrlAsync(hostThumbUrl, false);
    if (UserInfoItem* row = hostInfoItem.Get()) {
        row->gameObject()->SetActive(true);
        const auto& basic = hostInfo->Basic();
        const ClientUser::ProfileThumb thumb = basic.ThumbUrl().Value();
        // The row gets the values as they are now; of the host's data, only the follow flag is
        // watched below.
        row->Set(basic.Name().Value(), UserInfoItem::Thumb{thumb.first, std::shared_ptr<Engine::Texture>(thumb.second)}, basic.LoginStatus().Value(),
                 hostAvatarNames, false);
    }

    // Drawn directly first, because a host without a follow flag gets no subscription and would
    // otherwise keep the former marks.
    ShowRelation(*hostInfo);
    if (auto following = hostInfo->Follow().IsFollowing()) {
        Engine::ObjectRef<CollabConfirmView> self(this);
        // The emitted bool is ignored, since ShowRelation reads the host again. Capturing hostInfo
        // keeps the model alive as long as the subscription.
        following->Subscribe([self, hostInfo](bool) {
            if (CollabConfirmView* view = self.Get()) view->ShowRelation(*hostInfo);
        }).AddTo(disposables);
    }
}

// At most one follow mark shows: following without being followed gives followingStatus alone,
// both give friendStatus alone, neither gives none. The fan mark is independent and needs JOINED.
void CollabConfirmView::ShowRelation(const ClientUser::IReadOnlyClientUserModel& host) {
    const bool following = ValueOrFalse(host.Follow().IsFollowing());
    const bool followed = ValueOrFalse(host.Follow().IsFollowed());
    const auto fanStatus = host.Basic().FanOfTargetStatus();
    const bool fan = fanStatus && fanStatus->Value() == pb::FanclubJoinStatus::JOINED;
    SetShownInConfirm(followerStatus, followed && !following);
    SetShownInConfirm(followingStatus, following && !followed);
    SetShownInConfirm(friendStatus, following && followed);
    SetShownInConfirm(fanJoinedStatus, fan);
}

void CollabConfirmView::SetCampaignObjectActive(bool active) { SetShownInConfirm(campaignObject, active); }

Engine::Rx::Observable<Engine::Rx::Unit> CollabConfirmView::HostPostButtonObs() const { return ClicksOf(hostPostButton); }

Engine::Rx::Observable<Engine::Rx::Unit> CollabConfirmView::HostProfileButtonObs() const {
    return ClicksOf(hostProfileButton);
}

Engine::Task<void> CollabConfirmView::OnOpen() {
    // Without this a second opening would emit each tap twice.
    tapHandlers.Clear();
    Engine::ObjectRef<CollabConfirmView> self(this);
    ClicksOf(listBtn)
        .Subscribe([self](Engine::Rx::Unit) {
            // isMix is read at the tap, so a Setup made after the opening counts.
            if (CollabConfirmView* view = self.Get()) view->listSubject.OnNext(view->isMix);
        })
        .AddTo(tapHandlers);
    const std::pair<const Engine::ObjectRef<ExButton>*, NewPostType> starts[] = {
        {&avatarBtn, NewPostType::Avatar}, {&choiceBtn, NewPostType::Choice}, {&historyBtn, NewPostType::History}};
    for (const auto& [button, type] : starts) {
        ClicksOf(*button)
            .Subscribe([self, type](Engine::Rx::Unit) {
                if (CollabConfirmView* view = self.Get()) view->collabSubject.OnNext({view->isMix, type});
            })
            .AddTo(tapHandlers);
    }
    return AbstractSubLayer::OnOpen();
}

void CollabConfirmView::OnDestroy() {
    disposables.Dispose();
    tapHandlers.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
