/*
 * Shows a post's collaborations by shifting the inherited grid one entry along and filling a
 * header for the entry left out. SetupProfile decides which header parts are visible and connects
 * them to the original and its owner; taps leave through the subjects. What belongs to one
 * original sits in cts, for its picture load, and in disposables, for its subscriptions. Both are
 * replaced on each SetupProfile and ended when the view is destroyed.
 */
#include "app/ui/post/PostMixListView.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "app/post/PublishOptionExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "engine/core/Format.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

namespace {

using PostType = Post::PostInfo::PostType;

// Takes references to game objects as well as to components, for which the component's game object
// is switched. Parts the template left empty are skipped.
template <class T>
void ShowMixPart(const Engine::ObjectRef<T>& part, bool shown) {
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
    } else {
        if (T* component = part.Get()) component->gameObject()->SetActive(shown);
    }
}

// The grid leaves out the list's first entry, the original.
std::int32_t MixGridCountOf(std::int32_t sourceCount) { return sourceCount > 0 ? sourceCount - 1 : 0; }

// One permission button: its look and the one tap listener that tells whether the action is allowed.
void SetOnePermissionButton(const Engine::ObjectRef<ExButton>& button, const Engine::ObjectRef<Engine::GameObject>& iconOn,
                         const Engine::ObjectRef<Engine::GameObject>& iconOff, bool allowed,
                         Engine::Rx::Subject<bool> subject) {
    ShowMixPart(iconOn, allowed);
    ShowMixPart(iconOff, !allowed);
    ExButton* tap = button.Get();
    if (!tap) return;
    // SetPermissionButtons runs again when the follow state changes. Without this, one tap would
    // emit once for every earlier run, with outdated answers.
    tap->onClick().RemoveAllListeners();
    // A tap is reported when the action is not allowed too, with false, so subscribers can react
    // to both cases.
    tap->onClick().AddListener([subject, allowed] { subject.OnNext(allowed); });
}

// The owner row of the original; the row's thumbnail binding ends with `into`.
void ShowOriginalOwner(UserInfoItem& row, const ClientUser::IReadOnlyProfileBasicModel& owner, Engine::CompositeDisposable& into) {
    auto thumb = owner.ThumbUrl()
                     .Select([](const ClientUser::ProfileThumb& value) {
                         return UserInfoItem::Thumb{value.first, std::shared_ptr<Engine::Texture>(value.second)};
                     })
                     .ToReadOnlyReactiveProperty();
    // SetupProfile disposes this set before it shows another original, so the previous owner's
    // picture stops feeding the row.
    into.Add(Engine::Disposable::Create([thumb] { thumb.Dispose(); }));
    row.Set(owner.Name(), owner.Mid(), thumb, owner.LoginStatus(), owner.FanOfSelf(), false);
}

}  // namespace

PostMixListView::PostMixListView() = default;
PostMixListView::~PostMixListView() = default;

void PostMixListView::Setup(std::int32_t sourceCount, GetSource source, bool emphasizeSelf) {
    // Grid index 0 is source index 1: a source of 5 gives 4 cells, 0 to 3, which read entries 1 to
    // 4.
    PostThumbListView::Setup(
        MixGridCountOf(sourceCount),
        [source = std::move(source)](std::int32_t index) -> std::shared_ptr<Post::PostInfo> {
            // INT32_MAX is refused because adding 1 to it would overflow, which is undefined for
            // signed integers.
            if (!source || index < 0 || index == INT32_MAX) return nullptr;
            return source(index + 1);
        },
        emphasizeSelf);
}

// Expects the source's count with the original included, as Setup does. Both 0 and 1 therefore
// mean an empty grid and bring up the empty notice.
void PostMixListView::UpdateCount(std::int32_t sourceCount) { PostThumbListView::UpdateCount(MixGridCountOf(sourceCount)); }

void PostMixListView::SetPostCount(std::int32_t count) {
    // The number is shown as given, without taking off the original; a negative one shows as 0.
    if (ExTmpText* text = postCountText.Get()) text->SetText(Engine::Format(PostCountFormat, std::max(count, 0)));
}

void PostMixListView::SetupProfile(const std::string& thumbUrl, std::shared_ptr<Post::PostInfo> originalPostInfo,
                                   PostType postType) {
    // The previous original's picture must not arrive over the new one. A cancelled source stays
    // cancelled, so the next load needs a fresh one.
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
    cts = std::make_shared<Engine::CancellationTokenSource>();
    // Ends the previous original's subscriptions; if they stayed, a follow tap would also be sent
    // for the earlier owner.
    if (disposables) disposables->Dispose();
    disposables = std::make_shared<Engine::CompositeDisposable>();

    // With no original, or a deleted one, the notice takes the place of the owner area and no load
    // or subscription is started.
    if (!originalPostInfo || originalPostInfo->postType == PostType::DeletedPost) {
        ShowMixPart(userRootObj, false);
        ShowMixPart(deletedObj, true);
        return;
    }
    ShowMixPart(userRootObj, true);
    ShowMixPart(deletedObj, false);
    if (ExRawImage* picture = mainThumb.Get()) picture->SetUrlAsync(thumbUrl, false, cts->Token());

    const Post::PostInfo::UserInfo owner = originalPostInfo->ownerUserInfo;
    if (owner && userInfoItem) ShowOriginalOwner(*userInfoItem, owner->Basic(), *disposables);
    // On the user's own post there is nobody to follow and no button to offer, so this returns
    // before any of them is connected.
    if (owner && owner->Basic().IsSelf()) {
        ShowMixPart(mixBtn, false);
        ShowMixPart(mashupBtn, false);
        ShowMixPart(followBtn, false);
        return;
    }
    // At most one of the two buttons shows, chosen by the kind of list; for other post types both
    // are hidden.
    ShowMixPart(mixBtn, postType == PostType::Mix);
    ShowMixPart(mashupBtn, postType == PostType::Mashup);

    const auto isFollowing = owner ? owner->Follow().IsFollowing() : std::nullopt;
    if (FollowButton* follow = followBtn.Get(); follow && owner) {
        follow->Set(isFollowing, owner->Follow().IsFollowed());
        // The mid is fixed now, but the name is read at the moment of the tap, so a name changed
        // in between is sent in its new form.
        const std::string mid = owner->Basic().Mid();
        const auto name = owner->Basic().Name();
        auto subject = followSubject;
        disposables->Add(follow->OnClickObservable().Subscribe([subject, mid, name](const Engine::Rx::Unit&) {
            subject.OnNext({mid, name.Value()});
        }));
    }
    // Without an owner there is nobody to follow.
    ShowMixPart(followBtn, owner != nullptr);

    // Set directly as well, because the subscription below exists only when there is a follow
    // state to watch.
    SetPermissionButtons(postType, *originalPostInfo);
    if (isFollowing) {
        const Engine::ObjectRef<PostMixListView> self(this);
        // Held weakly so that the subscription does not keep the post alive; once the post is
        // gone, a follow change has no effect here.
        const std::weak_ptr<Post::PostInfo> weakOriginal = originalPostInfo;
        // Most permissions hang on following the owner.
        disposables->Add(isFollowing->Subscribe([self, weakOriginal, postType](bool) {
            PostMixListView* view = self.Get();
            const std::shared_ptr<Post::PostInfo> original = weakOriginal.lock();
            if (view && original) view->SetPermissionButtons(postType, *original);
        }));
    }
}

void PostMixListView::SetPermissionButtons(PostType postType, const Post::PostInfo& original) {
    const ClientUser::IReadOnlyClientUserModel* owner = original.ownerUserInfo.get();
    // The list must be of the matching kind and the original's option must permit it. In a mix
    // list canMashup is false whatever mashupOption says. The owner may be null and is passed on
    // as such.
    const bool canMix = postType == PostType::Mix && Post::PublishOptionExtension::CanRelation(original.mixOption, owner);
    SetOnePermissionButton(mixBtn, mixIconOn, mixIconOff, canMix, mixBtnSubject);
    const bool canMashup =
        postType == PostType::Mashup && Post::PublishOptionExtension::CanRelation(original.mashupOption, owner);
    SetOnePermissionButton(mashupBtn, mashupIconOn, mashupIconOff, canMashup, mashupBtnSubject);
}

Engine::Rx::Observable<Engine::Rx::Unit> PostMixListView::OpenProfileObservable() const {
    // Uses the button referenced at the time of the call, so the template has to be in place
    // before anyone subscribes.
    return OnClickAsObservable(profileBtn.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> PostMixListView::OpenPostObservable() const {
    return OnClickAsObservable(thumbBtn.Get());
}

Engine::Task<void> PostMixListView::OnOpen() {
    // Hides the header parts until SetupProfile picks a state. SetupProfile has to come after
    // this, or its choice would be hidden again.
    ShowMixPart(userRootObj, false);
    ShowMixPart(deletedObj, false);
    ShowMixPart(followBtn, false);
    ShowMixPart(mixBtn, false);
    ShowMixPart(mashupBtn, false);
    return PostThumbListView::OnOpen();
}

Engine::Task<void> PostMixListView::OnClose(bool force) {
    // Closing ends just the picture load; the header's subscriptions last until the next
    // SetupProfile or OnDestroy.
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
    cts.reset();
    return AbstractSubLayer::OnClose(force);
}

void PostMixListView::OnDestroy() {
    // Works with or without an earlier OnClose, which leaves cts null.
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
    cts.reset();
    if (disposables) disposables->Dispose();
    PostThumbListView::OnDestroy();
}

}  // namespace Tamsine::UI
