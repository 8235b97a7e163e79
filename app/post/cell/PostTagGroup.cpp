/*
 * Decides which labels of the strip are visible for a post and turns label presses into events on
 * one subject. Awake wires the eight buttons once, and after that labels are shown or hidden by
 * activating their objects, so the subscriptions stay valid from post to post. Setup sets the
 * whole strip from a post, SetupForPreview empties it, and both finish by restarting the scroller.
 * The Update and OnChange methods change a single label between setups and leave the scroll
 * position alone.
 */
#include "app/post/cell/PostTagGroup.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/scroll/AutoScroller.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {
namespace {

// Takes a reference to a plain object or to a component on one; if constexpr keeps the
// gameObject() call out of the GameObject case. A reference the template left unset is skipped.
template <class T>
void ShowInStrip(const Engine::ObjectRef<T>& part, bool shown) {
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        if (part) part->SetActive(shown);
    } else {
        if (part) part->gameObject()->SetActive(shown);
    }
}

bool IsCollabPostOfStrip(Post::PostInfo::PostType type) {
    return type == Post::PostInfo::PostType::Mix || type == Post::PostInfo::PostType::Mashup;
}

}  // namespace

// A missing origin user gives an empty name, so the label then shows just the fixed prefix.
// Blocked and withdrawn origins are still named like a normal one, a deleted origin gets the fixed
// text, and other reasons give an empty label.
std::string PostTagGroup::OriginLabelOf(const Post::PostInfo& postInfo) {
    switch (postInfo.noOriginPostReason) {
    case pb::NoPostReasonType::NONE:
    case pb::NoPostReasonType::BLOCK:
    case pb::NoPostReasonType::WITHDRAW: {
        const std::string name = postInfo.originUserInfo ? postInfo.originUserInfo->Basic().Name().Value() : std::string();
        return Engine::Format(OriginUserFormat, name);
    }
    case pb::NoPostReasonType::DELETED:
        return DeletedOriginText;
    default:
        return {};
    }
}

void PostTagGroup::Awake() {
    // Builds one press handler per event. The handlers hold this, which is why OnDestroy has to
    // end the subscriptions.
    auto emit = [this](Post::UiEvent event) {
        return [this, event](const Engine::Rx::Unit&) { uiEventSubject_.OnNext(event); };
    };
    disposable_.Add(OnClickAsObservable(parentPostUserProfileButton.Get()).Subscribe(emit(Post::UiEvent::OpenOriginPostCollabList)));
    disposable_.Add(OnClickAsObservable(openMashUpListButton.Get()).Subscribe(emit(Post::UiEvent::OpenSelfMashUpList)));
    disposable_.Add(OnClickAsObservable(openMixListButton.Get()).Subscribe(emit(Post::UiEvent::OpenSelfMixList)));
    disposable_.Add(OnClickAsObservable(openTrendButton.Get()).Subscribe(emit(Post::UiEvent::OpenTrendList)));
    disposable_.Add(OnClickAsObservable(openNewArrivalButton.Get()).Subscribe(emit(Post::UiEvent::OpenNewArrivalList)));
    disposable_.Add(OnClickAsObservable(openRelationButton.Get()).Subscribe(emit(Post::UiEvent::OpenRelationUser)));
    disposable_.Add(OnClickAsObservable(openFollowButton.Get()).Subscribe(emit(Post::UiEvent::OpenFollowList)));
    disposable_.Add(OnClickAsObservable(openFanListButton.Get()).Subscribe(emit(Post::UiEvent::OpenFanList)));
}

void PostTagGroup::SetShown(bool shown) { gameObject()->SetActive(shown); }

void PostTagGroup::Setup(const Post::PostInfo& postInfo) {
    const auto& owner = postInfo.ownerUserInfo;
    ShowInStrip(openFollowButton, owner && !postInfo.IsSelfPost());
    // Without an owner, or with an owner that carries no fan status, the fan label is hidden.
    const auto fan = owner ? owner->Basic().FanOfTargetStatus() : std::nullopt;
    ShowInStrip(openFanListButton, fan && fan->Value() == pb::FanclubJoinStatus::JOINED);

    const bool isCollab = IsCollabPostOfStrip(postInfo.postType);
    ShowInStrip(parentPostUserProfileButton, isCollab);
    // For other posts the name and icons keep their old values, which stay unseen because they sit
    // inside the hidden button.
    if (isCollab) {
        if (parentPostUserName) parentPostUserName->SetText(OriginLabelOf(postInfo));
        ShowInStrip(parentPostUserMixIcon, postInfo.postType == Post::PostInfo::PostType::Mix);
        ShowInStrip(parentPostUserMashupIcon, postInfo.postType == Post::PostInfo::PostType::Mashup);
    }
    // labelType holds one value, so at most one of these three labels shows.
    ShowInStrip(openNewArrivalButton, postInfo.labelType == pb::PostLabelType::NEW);
    ShowInStrip(openTrendButton, postInfo.labelType == pb::PostLabelType::TREND);
    ShowInStrip(openRelationButton, postInfo.labelType == pb::PostLabelType::RELATED);
    UpdateMashupCount(postInfo.mashUpCount.Value());
    UpdateMixCount(postInfo.mixCount.Value());
    RestartScroll();
}

void PostTagGroup::UpdateMashupCount(std::int32_t count) {
    // A count of 0 or less hides the button. The text is written either way: 3 gives "switch：3" on
    // a visible button, 0 gives "switch：0" on a hidden one.
    ShowInStrip(openMashUpListButton, count > 0);
    if (mashUpListButtonText) mashUpListButtonText->SetText(Engine::Format(MashupCountFormat, count));
}

void PostTagGroup::UpdateMixCount(std::int32_t count) {
    ShowInStrip(openMixListButton, count > 0);
    if (mixListButtonText) mixListButtonText->SetText(Engine::Format(MixCountFormat, count));
}

void PostTagGroup::OnChangeFollow(bool isFollowing, bool isSelf) { ShowInStrip(openFollowButton, isFollowing && !isSelf); }

void PostTagGroup::OnChangeFan(pb::FanclubJoinStatus::Enum status, bool isSelf) {
    ShowInStrip(openFanListButton, status == pb::FanclubJoinStatus::JOINED && !isSelf);
}

// Needs no post: counts of 0 hide the two list buttons through the same path Setup uses.
void PostTagGroup::SetupForPreview() {
    ShowInStrip(openFollowButton, false);
    ShowInStrip(openFanListButton, false);
    ShowInStrip(parentPostUserProfileButton, false);
    ShowInStrip(openNewArrivalButton, false);
    ShowInStrip(openTrendButton, false);
    ShowInStrip(openRelationButton, false);
    UpdateMashupCount(0);
    UpdateMixCount(0);
    RestartScroll();
}

void PostTagGroup::RestartScroll() {
    if (autoScroller) autoScroller->Restart();
}

void PostTagGroup::OnDestroy() { disposable_.Dispose(); }

}  // namespace Tamsine::UI
