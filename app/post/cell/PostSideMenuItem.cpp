/*
 * Turns presses on the button column into UI events and reactive post state into visible buttons,
 * counts and toggles. Awake wires the buttons once, while each Setup drops the previous post's
 * subscriptions and makes new ones. The Setup taking a PostInfo picks one of the other two: the
 * long one calls the short one first and then adds the collab buttons. currentOption_ is the
 * shared state: SetOption stores and applies a whole flag set, and SetSideMenuOption recomputes
 * only the collab part of it. A like that turns on while bound also plays a two-stage icon bounce.
 */
#include "app/post/cell/PostSideMenuItem.h"

#include <cmath>
#include <utility>

#include "app/post/PublishOptionExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/text/StringUtility.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::UI {
namespace {

using MenuOption = PostSideMenuItem::OptionType;

// Doubles as the mask for what SetSideMenuOption may replace. The bits are 2 + 4 + 8 + 16 + 32 =
// 62, so clearing them leaves Like and the higher flags alone.
constexpr MenuOption CollabOptionsOfMenu = MenuOption::Switch | MenuOption::SwitchLimit | MenuOption::Pair | MenuOption::PairLimit | MenuOption::Border;
constexpr MenuOption ShopOptionsOfMenu = MenuOption::Like | MenuOption::Comment;
constexpr MenuOption UserOptionsOfMenu = MenuOption::Like | MenuOption::Comment | MenuOption::Favorite | MenuOption::Option;
constexpr float LikeIconPeakOfMenu = 1.1f;

// A state no server stands behind, for a post that is not posted yet.
class LocalToggleOfMenu final : public IToggleModel {
public:
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsOn() const override { return state_; }
    void SetIsOn(bool isOn) override { state_.SetValue(isOn); }
    // Same write as SetIsOn, so subscribers of IsOn hear of this change too.
    void SetIsOnWithoutNotify(bool isOn) override { state_.SetValue(isOn); }

private:
    Engine::Rx::ReactiveProperty<bool> state_{false};
};

// A GameObject is switched directly, a component through the object it sits on, so the whole
// button disappears rather than one behaviour. Unset references are skipped.
template <class T>
void ShowInMenu(const Engine::ObjectRef<T>& part, bool shown) {
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        if (part) part->SetActive(shown);
    } else {
        if (part) part->gameObject()->SetActive(shown);
    }
}

// Back easing with a chosen overshoot, as the like icon's bounce wants it.
float OutBackOfMenu(float t, float overshoot) {
    // Runs from 0 at t = 0 to 1 at t = 1, passing 1 on the way. With overshoot 10 and t = 0.5, u
    // is -0.5 and the result 0.25 * (-5.5 + 10) + 1 = 2.125; going from 1.1 to 1 that is a scale
    // of about 0.89 before it settles.
    const float u = t - 1;
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

// Dips below 0 first, then passes 1 before ending there; both halves meet at 0.5. With overshoot
// 7, s is 10.675, so t = 0.25 gives about -0.60 and t = 0.75 about 1.60. Going from 1 to 1.1, the
// icon shrinks to about 0.94 and later swells to about 1.16.
float InOutBackOfMenu(float t, float overshoot) {
    const float s = overshoot * 1.525f;
    float u = t * 2;
    if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
    u -= 2;
    return 0.5f * (u * u * ((s + 1) * u + s) + 2);
}

// Records whose post is gone or unknown: they carry options, but nothing can be mixed from them.
bool OffersCollabOfMenu(Post::PostInfo::PostType type) {
    return type != Post::PostInfo::PostType::DeletedPost && type != Post::PostInfo::PostType::None;
}

}  // namespace

std::string PostSideMenuItem::CountTextOf(std::int64_t count) {
    return StringUtility::ConvertLargeNumberToMinimumString(count < 0 ? 0 : count, false);
}

void PostSideMenuItem::Awake() {
    // Builds one handler per event, with the event captured by value. The handlers hold a raw
    // this, which is why lifetime_ is disposed in OnDestroy.
    auto emit = [this](Post::UiEvent event) {
        return [this, event](const Engine::Rx::Unit&) { uiEventSubject_.OnNext(event); };
    };
    // ThrottleFirst passes the first press and drops the rest of the window: of presses at 0, 0.2
    // and 0.35 seconds, the first and third get through. Apart from like and favourite, the
    // buttons forward every press.
    lifetime_.Add(OnClickAsObservable(likeButton.Get())
                      .ThrottleFirst(PressThrottleSeconds)
                      .Subscribe(emit(Post::UiEvent::Like)));
    lifetime_.Add(OnClickAsObservable(favoriteChangeButton.Get())
                      .ThrottleFirst(PressThrottleSeconds)
                      .Subscribe(emit(Post::UiEvent::Favorite)));
    lifetime_.Add(OnClickAsObservable(likeCountButton.Get()).Subscribe(emit(Post::UiEvent::OpenLikeList)));
    lifetime_.Add(OnClickAsObservable(mashupButton.Get()).Subscribe(emit(Post::UiEvent::Mashup)));
    lifetime_.Add(OnClickAsObservable(mashupLimitButton.Get()).Subscribe(emit(Post::UiEvent::MashupLimit)));
    lifetime_.Add(OnClickAsObservable(mixButton.Get()).Subscribe(emit(Post::UiEvent::Mix)));
    lifetime_.Add(OnClickAsObservable(mixLimitButton.Get()).Subscribe(emit(Post::UiEvent::MixLimit)));
    lifetime_.Add(OnClickAsObservable(optionButton.Get()).Subscribe(emit(Post::UiEvent::Option)));
    lifetime_.Add(OnClickAsObservable(commentButton.Get()).Subscribe(emit(Post::UiEvent::Comment)));
}

void PostSideMenuItem::Setup(const Post::PostInfo& postInfo) {
    const bool isSelf = postInfo.IsSelfPost() || postInfo.IsSelfOriginPost();
    const bool isMulti = postInfo.thumbCount > 1;
    if (!OffersCollabOfMenu(postInfo.postType)) {
        // The short overload never adds collab flags, so these records show no mix, mash-up or
        // separator whatever their options say.
        Setup(postInfo.IsShopPost() ? ShopOptionsOfMenu : UserOptionsOfMenu, postInfo.likeCount, postInfo.likeModel, postInfo.commentCount,
              postInfo.favoriteModel);
        return;
    }
    Setup(isSelf, postInfo.IsShopPost(), isMulti, postInfo.mashupOption, postInfo.mixOption, postInfo.likeCount,
          postInfo.likeModel, postInfo.commentCount, postInfo.favoriteModel, postInfo.ownerUserInfo);
}

void PostSideMenuItem::Setup(bool isSelf, bool isShop, bool isMulti, pb::MixMashUpPublishOption::Enum switchOption,
                             pb::MixMashUpPublishOption::Enum pairOption,
                             Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> likeCount,
                             std::shared_ptr<IToggleModel> likeModel,
                             Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCount,
                             std::shared_ptr<IToggleModel> favoriteModel, Post::PostInfo::UserInfo ownerInfo) {
    Setup(isShop ? ShopOptionsOfMenu : UserOptionsOfMenu, std::move(likeCount), std::move(likeModel), std::move(commentCount),
          std::move(favoriteModel));
    // Has to follow the short Setup, which overwrites currentOption_ and clears disposable_; run
    // earlier, the collab flags would be lost at once. For the user's own post it returns without
    // adding any.
    SetSideMenuOption(isSelf, switchOption, pairOption, ownerInfo.get());
    // These posts keep the collab buttons as just computed; only the remaining ones go on to
    // follow the owner's state.
    if (isSelf || isShop || isMulti || !ownerInfo) return;

    // The owner's follow and fan state decide what a follower-only option allows.
    std::weak_ptr<const ClientUser::IReadOnlyClientUserModel> weakOwner = ownerInfo;
    auto refresh = [this, weakOwner, switchOption, pairOption] {
        // The subscriptions hold the owner weakly, so the menu does not prolong the model's life.
        // Once it is gone, a refresh does nothing and the buttons stay as they are.
        if (auto owner = weakOwner.lock()) SetSideMenuOption(false, switchOption, pairOption, owner.get());
    };
    const auto& follow = ownerInfo->Follow();
    // Skip(1) drops the value present at subscription, which the call above has already taken into
    // account. The fan status below is not skipped; an immediate value there merely recomputes the
    // same flags.
    if (auto followed = follow.IsFollowed()) disposable_.Add(followed->Skip(1).Subscribe([refresh](bool) { refresh(); }));
    if (auto following = follow.IsFollowing()) disposable_.Add(following->Skip(1).Subscribe([refresh](bool) { refresh(); }));
    if (auto fan = ownerInfo->Basic().FanOfTargetStatus())
        disposable_.Add(fan->Subscribe([refresh](pb::FanclubJoinStatus::Enum) { refresh(); }));
}

void PostSideMenuItem::Setup(OptionType optionType, Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> likeCount,
                             std::shared_ptr<IToggleModel> likeModel,
                             Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCount,
                             std::shared_ptr<IToggleModel> favoriteModel) {
    // Clear, not Dispose: a disposed composite would dispose whatever is added later, and the menu
    // could not be bound again.
    disposable_.Clear();
    SetOption(optionType);
    disposable_.Add(likeCount.Subscribe([this](std::int64_t count) {
        if (likeCountText) likeCountText->SetText(CountTextOf(count));
    }));
    disposable_.Add(commentCount.Subscribe([this](std::int64_t count) {
        if (commentCountText) commentCountText->SetText(CountTextOf(count));
    }));
    if (likeModel) {
        auto isOn = likeModel->IsOn();
        disposable_.Add(isOn.Subscribe([this](bool on) {
            // State flows from model to view here. Setting without notification keeps the toggle
            // from reporting this as a change made by the user.
            if (likeToggle) likeToggle->SetIsOnWithoutNotify(on);
        }));
        // Skipping the first value keeps an already liked post from bouncing when it is bound. The
        // sequence true, false, true plays the animation once, on the last value.
        disposable_.Add(isOn.Skip(1).Where([](bool on) { return on; }).Subscribe([this](bool) { PlayLikeAnimation(); }));
    }
    if (favoriteModel) {
        disposable_.Add(favoriteModel->IsOn().Subscribe([this](bool on) {
            if (favoriteToggle) favoriteToggle->SetIsOnWithoutNotify(on);
        }));
    }
}

void PostSideMenuItem::SetSideMenuOption(bool isSelf, pb::MixMashUpPublishOption::Enum switchOption,
                                         pb::MixMashUpPublishOption::Enum pairOption,
                                         const ClientUser::IReadOnlyClientUserModel* ownerInfo) {
    if (isSelf) return;
    // The pair option governs the mix buttons and the switch option the mash-up buttons.
    const bool mix = Post::PublishOptionExtension::CanRelation(pairOption, ownerInfo);
    const bool mashup = Post::PublishOptionExtension::CanRelation(switchOption, ownerInfo);
    // Starting from the current flags without the collab bits lets a button disappear when the
    // owner's state changes, while like, comment and the rest are kept.
    MenuOption option = currentOption_ & ~CollabOptionsOfMenu;
    if (mix) option = option | MenuOption::Pair;
    // Refused but not disabled gives the limit button; refused and disabled gives none. For a user
    // post (960) with mix allowed and mash-up refused but not disabled, the result is 960 + 8 + 4
    // + 32 = 1004.
    if (!mix && pairOption != pb::MixMashUpPublishOption::DISABLE) option = option | MenuOption::PairLimit;
    if (mashup) option = option | MenuOption::Switch;
    if (!mashup && switchOption != pb::MixMashUpPublishOption::DISABLE) option = option | MenuOption::SwitchLimit;
    if (switchOption != pb::MixMashUpPublishOption::DISABLE || pairOption != pb::MixMashUpPublishOption::DISABLE)
        option = option | MenuOption::Border;
    SetOption(option);
}

void PostSideMenuItem::SetOption(OptionType optionType) {
    currentOption_ = optionType;
    ShowInMenu(optionButton, HasFlag(optionType, MenuOption::Option));
    // The template nests likeButton under this toggle's object, so both vanish together.
    ShowInMenu(likeToggle, HasFlag(optionType, MenuOption::Like));
    ShowInMenu(mixButton, HasFlag(optionType, MenuOption::Pair));
    ShowInMenu(mixLimitButton, HasFlag(optionType, MenuOption::PairLimit));
    ShowInMenu(mashupButton, HasFlag(optionType, MenuOption::Switch));
    ShowInMenu(mashupLimitButton, HasFlag(optionType, MenuOption::SwitchLimit));
    ShowInMenu(commentButton, HasFlag(optionType, MenuOption::Comment));
    ShowInMenu(favoriteToggle, HasFlag(optionType, MenuOption::Favorite));
    ShowInMenu(favoriteChangeButton, HasFlag(optionType, MenuOption::Favorite));
    ShowInMenu(border, HasFlag(optionType, MenuOption::Border));
}

void PostSideMenuItem::SetupPreview(Post::PostInfo::PostType, bool isMulti) {
    previewToggle_ = std::make_shared<LocalToggleOfMenu>();
    Engine::Rx::ReactiveProperty<std::int64_t> zero{0};
    // With no owner, Setup returns before the follow and fan subscriptions, so the preview's
    // collab buttons are decided once.
    Setup(false, false, isMulti, pb::MixMashUpPublishOption::ALL, pb::MixMashUpPublishOption::ALL, zero, previewToggle_, zero,
          previewToggle_, nullptr);
}

void PostSideMenuItem::StopLikeTweens() {
    if (expansionTween_) expansionTween_.Kill();
    if (reductionTween_) reductionTween_.Kill();
    // Empty handles test false, so a later stop does not touch a tween already killed.
    expansionTween_ = {};
    reductionTween_ = {};
}

void PostSideMenuItem::PlayLikeAnimation() {
    StopLikeTweens();
    if (!likeIconRootTrans) return;
    Engine::ObjectRef<Engine::Transform> icon = likeIconRootTrans;
    // Shared by the getter and setter lambdas, which outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    auto scaleTo = [icon](float from, float to, float eased) {
        // An eased value outside 0 to 1 is not clamped; that is what carries the scale past its
        // target. The icon is tested on every step, as it may be gone by then.
        const float scale = from + (to - from) * eased;
        if (icon) icon->SetLocalScale({scale, scale, 1});
    };
    // Starting from the present scale avoids a jump when a new like interrupts a running bounce.
    const float start = icon->localScale().x;
    const float expansionOvershoot = likeAnimExpansionOvershoot;
    const float reductionOvershoot = likeAnimReductionOvershoot;
    const float reductionTime = likeAnimReductionTime;
    // The tween itself only counts linearly from 0 to 1, since the setter applies the back curve;
    // another ease here would bend the motion twice. SetLink ties it to this menu, whose pointer
    // the completion callback uses.
    expansionTween_ = Engine::Tweens::To(
                          [progress] { return *progress; },
                          [progress, scaleTo, start, expansionOvershoot](float t) {
                              *progress = t;
                              scaleTo(start, LikeIconPeakOfMenu, InOutBackOfMenu(t, expansionOvershoot));
                          },
                          1.0f, likeAnimExpansionTime)
                          .SetEase(Engine::Ease::Linear)
                          .SetLink(this)
                          .OnComplete([this, scaleTo, reductionOvershoot, reductionTime] {
                              auto back = std::make_shared<float>(0.0f);
                              // Begins where the expansion ended: the first curve finishes at 1,
                              // which is the peak scale, and this one starts at 0, which is the
                              // peak again. The handle is stored so that StopLikeTweens can reach
                              // this stage too.
                              reductionTween_ = Engine::Tweens::To(
                                                    [back] { return *back; },
                                                    [back, scaleTo, reductionOvershoot](float t) {
                                                        *back = t;
                                                        scaleTo(LikeIconPeakOfMenu, 1.0f, OutBackOfMenu(t, reductionOvershoot));
                                                    },
                                                    1.0f, reductionTime)
                                                    .SetEase(Engine::Ease::Linear)
                                                    .SetLink(this);
                          });
}

void PostSideMenuItem::OnDestroy() {
    disposable_.Dispose();
    lifetime_.Dispose();
    StopLikeTweens();
}

}  // namespace Tamsine::UI
