/*
 * Binds a post, or the loose parts of a preview, to one reusable cell and turns taps in it into
 * events on the cell's subjects. Awake makes the wiring that lasts as long as the cell. UpdateInfo
 * drops what belonged to the post before, follows the new post's pictures and lets UpdateUI reset
 * the cell and call the Bind methods, whose subscriptions go into footerDisposable_. Page changes
 * come in through SetupHorizontal and reach the avatar names by way of pageChangeSubject_.
 * CurrentPostId remembers which post the caption was last laid out for.
 */
#include "app/post/cell/PostRelationGroupItem.h"

#include <algorithm>
#include <utility>

#include "app/post/cell/IPostCellParts.h"
#include "app/post/cell/PostHashtagMultiLineGroup.h"
#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "app/post/cell/PostOneRoomItem.h"
#include "app/post/cell/PostPager.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/scroll/UniAxialCellScroller.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/utility/animation/AnimatorExtension.h"
#include "app/utility/text/StringUtility.h"
#include "app/utility/text/TextExtension.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/animation/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/core/Utf16.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UITweens.h"
#include "framework/ui/NativeText.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::UI {
namespace {

// The margin taken off both ends of the range below, so that a time zone offset of less than a day
// cannot push an accepted time out of it.
constexpr std::int64_t DayMillis = 86'400'000LL;
// Sale times the date type holds in every time zone.
constexpr std::int64_t MinShownMillis = -62'135'596'800'000LL + DayMillis;
constexpr std::int64_t MaxShownMillis = 253'402'300'799'999LL - DayMillis;

// An unset or destroyed reference is skipped, so callers can pass optional parts of the cell
// without a check.
void SetShown(const Engine::ObjectRef<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the component's whole game object, and with it everything below that object.
template <class T>
void SetShown(const Engine::ObjectRef<T>& component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        // Tests the text so far, not the position, so empty names at the front add no separator:
        // {"", "A", "B"} gives "A, B".
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    return joined;
}

// The first `max` code points.
std::string CutCodePoints(const std::string& text, int max) {
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes are not counted, so a cut falls just before a lead byte and
        // never splits a character. For "añb" and max 2 the count reaches 2 at byte 3, and the
        // first three bytes, "añ", are returned.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == max) return text.substr(0, i);
    }
    return text;
}

// Shows the avatars' names joined, rebuilt whenever one of them changes.
void FollowNames(Brivel::UI::NativeText* text, const std::vector<Post::PostThumbAvatarInfo>& avatars,
                 Engine::CompositeDisposable& into) {
    if (!text) return;
    std::vector<Engine::Rx::ReadOnlyReactiveProperty<std::string>> names;
    for (const auto& avatar : avatars) names.emplace_back(avatar.avatarName);
    Engine::ObjectRef<Brivel::UI::NativeText> target(text);
    // The changed value is ignored and all names are read again, since the text is one joined
    // string. The text is held by reference and tested, as a name may change after it is gone.
    auto redraw = [target, names](const std::string&) {
        if (!target) return;
        std::vector<std::string> current;
        for (const auto& name : names) current.push_back(name.Value());
        target->SetText(JoinNames(current));
    };
    redraw({});
    // A reactive property sends its current value on subscribing. That one is skipped because the
    // call above has already drawn it.
    for (const auto& name : names) into.Add(name.Skip(1).Subscribe(redraw));
}

// The owner row of a profile; the row's thumbnail binding ends with `into`.
void ShowOwner(UserInfoItem& row, const ClientUser::IReadOnlyProfileBasicModel& owner, Engine::CompositeDisposable& into) {
    // The row wants its own thumbnail type, so the owner's pair is converted in a derived
    // property. That property keeps following the owner until it is disposed, which is why it is
    // handed to `into`.
    auto thumb = owner.ThumbUrl()
                     .Select([](const ClientUser::ProfileThumb& value) {
                         return UserInfoItem::Thumb{value.first, std::shared_ptr<Engine::Texture>(value.second)};
                     })
                     .ToReadOnlyReactiveProperty();
    into.Add(Engine::Disposable::Create([thumb] { thumb.Dispose(); }));
    row.Set(owner.Name(), owner.Mid(), thumb, owner.LoginStatus(), owner.FanOfSelf(), false);
}

}  // namespace

std::string PostRelationGroupItem::CaptionBodyOf(const std::string& body) { return CutCodePoints(body, MaxCaptionCodePoints); }

std::vector<std::string> PostRelationGroupItem::CaptionTagsOf(const std::vector<std::string>& names) {
    std::vector<std::string> tags;
    // Both limits apply: tags past MaxCaptionTags are dropped, and each one kept is cut to
    // MaxTagCodePoints.
    for (std::size_t i = 0; i < names.size() && i < MaxCaptionTags; ++i)
        tags.push_back(CutCodePoints(names[i], MaxTagCodePoints));
    return tags;
}

// A time outside the shown range becomes an empty string, while the prefix and the dash stay. An
// end of 0 means no end and gives "<prefix><start> - "; a start of 0 is formatted like any other
// time.
std::string PostRelationGroupItem::ShopTermOf(std::int64_t startMillis, std::int64_t endMillis) {
    auto shown = [](std::int64_t millis) -> std::string {
        if (millis < MinShownMillis || millis > MaxShownMillis) return {};
        return TimeExtension::FormatDateTime(TimeUtility::ServerTimeToUtcDateTime(millis));
    };
    return std::string(ShopTermPrefix) + shown(startMillis) + " - " + (endMillis == 0 ? std::string() : shown(endMillis));
}

std::string PostRelationGroupItem::LikeCountTextOf(std::int64_t increase) {
    // The size tag closes right after the plus sign, so the number keeps the text's normal size.
    return "<size=-4>+</size>" + StringUtility::ConvertLargeNumberToMinimumString(increase, false);
}

// These subscriptions go into lifetime_, which binding another post does not clear, so they must
// not capture anything that belongs to a single post.
void PostRelationGroupItem::Awake() {
    SetShown(likeEffectAnim, false);
    // Makes the handler for one event. These buttons belong to the cell as a whole, so the picture
    // index sent is 0.
    auto emit = [this](Post::UiEvent event) {
        return [this, event](const Engine::Rx::Unit&) { uiEventSubject_.OnNext({event, 0}); };
    };
    lifetime_.Add(OnClickAsObservable(ownerProfileButton.Get()).Subscribe(emit(Post::UiEvent::OpenOwnerProfile)));
    lifetime_.Add(OnClickAsObservable(mashupLabelObject.Get()).Subscribe(emit(Post::UiEvent::OpenOriginPostCollabList)));
    lifetime_.Add(OnClickAsObservable(mixLabelObject.Get()).Subscribe(emit(Post::UiEvent::OpenOriginPostCollabList)));
    auto forwardTag = [this](const std::string& name) { onTapTagSubject_.OnNext(name); };
    if (foldCaptionHashtagGroup) lifetime_.Add(foldCaptionHashtagGroup->OnTapHashtagObservable().Subscribe(forwardTag));
    if (scrollCaptionHashtagGroup) lifetime_.Add(scrollCaptionHashtagGroup->OnTapHashtagObservable().Subscribe(forwardTag));
    // The buttons only change the fold state. The subscription made in BindCaption reacts to it
    // and switches the views.
    for (const auto& button : readMoreFoldCaptionButtons)
        lifetime_.Add(OnClickAsObservable(button.Get()).Subscribe([this](const Engine::Rx::Unit&) { isCaptionFolded_.SetValue(false); }));
    lifetime_.Add(OnClickAsObservable(scrollCaptionCurtainButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        isCaptionFolded_.SetValue(true);
    }));
    // The content's height is polled every frame and the layout is touched only when it differs
    // from the last one seen. The scroll area grows with its content up to the maximum: with a
    // maximum of 300, content of 120 gives 120 and content of 500 gives 300.
    lifetime_.Add(Engine::Rx::EveryUpdate().Subscribe([this](std::int64_t) {
        if (!scrollCaptionContentRectTransform) return;
        const float height = scrollCaptionContentRectTransform->rect().height();
        if (height == lastCaptionContentHeight_) return;
        lastCaptionContentHeight_ = height;
        if (scrollCaptionLayoutElement) scrollCaptionLayoutElement->SetPreferredHeight(std::min(scrollCaptionMaxHeight, height));
    }));
}

// The old wiring goes first, so a replaced menu can no longer send events through this cell. The
// menu is held weakly and its lifetime stays with its owner; an empty pointer just leaves the cell
// without a menu.
void PostRelationGroupItem::SetSideMenuItem(std::weak_ptr<IPostSideMenuItem> sideMenuItem) {
    sideMenuWiring_.Clear();
    sideMenuItem_ = std::move(sideMenuItem);
    if (IPostSideMenuItem* menu = SideMenu())
        sideMenuWiring_.Add(menu->UiEventObservable().Subscribe([this](Post::UiEvent event) { uiEventSubject_.OnNext({event, 0}); }));
}

// Replaces the tag strip under the same rules as the side menu.
void PostRelationGroupItem::SetPostTagGroup(std::weak_ptr<IPostTagGroup> postTagGroup) {
    tagGroupWiring_.Clear();
    postTagGroup_ = std::move(postTagGroup);
    if (IPostTagGroup* tags = TagGroup())
        tagGroupWiring_.Add(tags->UiEventObservable().Subscribe([this](Post::UiEvent event) { uiEventSubject_.OnNext({event, 0}); }));
}

// Null when none was set or its owner has released it. The result does not share ownership, so
// callers ask again at each use and test it.
IPostTagGroup* PostRelationGroupItem::TagGroup() const { return postTagGroup_.lock().get(); }
IPostSideMenuItem* PostRelationGroupItem::SideMenu() const { return sideMenuItem_.lock().get(); }

// Prepares the cell for use and, if given a flag, lets it fade the header and footer out and in.
// It touches disposable_ only, so the bindings of a post are left alone.
void PostRelationGroupItem::Setup(std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isForceUiDisable) {
    SetShown(gachaWInfoRoot, false);
    SetShown(reputationBadgeRoot, false);
    disposable_.Clear();
    if (hasFadeSequence_) fadeSequence_.Kill();
    hasFadeSequence_ = false;
    if (!isForceUiDisable) return;
    disposable_.Add(isForceUiDisable->Subscribe([this](bool hide) {
        // Touches are switched at once while the alpha takes FadeSeconds, so a header or footer
        // that is fading out no longer takes them.
        for (const auto& group : {headerCanvasGroup, footerCanvasGroup})
            if (group) group->SetBlocksRaycasts(!hide);
        // A fade still running is ended first, or two sequences would drive the same alpha when
        // the flag flips quickly.
        if (hasFadeSequence_) fadeSequence_.Kill();
        fadeSequence_ = Engine::Tweens::Sequence();
        hasFadeSequence_ = true;
        for (const auto& group : {headerCanvasGroup, footerCanvasGroup})
            if (group) fadeSequence_.Join(Engine::DOFade(group.Get(), hide ? 0.0f : 1.0f, FadeSeconds));
        fadeSequence_.SetLink(this);
        fadeSequence_.Play();
    }));
    // Ties the running fade to disposable_, so clearing that ends the fade along with the
    // subscription that started it.
    disposable_.Add(Engine::Disposable::Create([this] {
        if (hasFadeSequence_) fadeSequence_.Kill();
        hasFadeSequence_ = false;
    }));
}

// Follows the selected page. Calling it again replaces the earlier subscription, so only the
// latest index property and page count are used.
void PostRelationGroupItem::SetupHorizontal(Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> selectIndex,
                                            std::int32_t maxCount) {
    horizontalDisposable_.Clear();
    horizontalDisposable_.Add(selectIndex.Subscribe([this, maxCount](std::int32_t x) {
        if (pager) pager->UpdateSelect(x, false);
        // Pages are counted from 1 in the text: index 0 of 5 shows "1/5". The index is widened
        // first, so adding 1 cannot overflow.
        if (pagingText)
            pagingText->SetText(std::to_string(static_cast<std::int64_t>(x) + 1) + "/" + std::to_string(maxCount));
        // Makes the subscription in BindAvatarNames show the names for this page.
        pageChangeSubject_.OnNext(x);
    }));
}

// Callers check oneRoomTemplate and roomRoot beforehand. Items are kept and reused from post to
// post, so their wiring goes into lifetime_; the captured index is the item's place in roomItems_
// and so must not change. Whether touches are passed on is settled here, once per item.
PostOneRoomItem* PostRelationGroupItem::MakeRoomItem(std::int32_t index, bool forwardTouches) {
    PostOneRoomItem* item = oneRoomTemplate.Instantiate(roomRoot.Get());
    item->gameObject()->SetActive(true);
    roomItems_.emplace_back(item);
    lifetime_.Add(item->UiEventObservable().Subscribe([this, index](Post::UiEvent event) { uiEventSubject_.OnNext({event, index}); }));
    lifetime_.Add(item->OnTapTagObservable().Subscribe([this](const std::string& name) { onTapTagSubject_.OnNext(name); }));
    if (forwardTouches) lifetime_.Add(item->TouchObservable().Subscribe([this](bool touch) { touchSubject_.OnNext(touch); }));
    return item;
}

void PostRelationGroupItem::BindRoomItems(const Post::PostInfo::ThumbInfos& thumbInfos) {
    for (std::size_t i = 0; i < thumbInfos.size(); ++i) {
        // A null entry is passed over, and an item that already exists at that index is left as it
        // is.
        if (!thumbInfos[i]) continue;
        // Items are added until index i exists, so that an item's index equals its picture's. With
        // no items yet and pictures {null, P}, items 0 and 1 are made and only item 1 is set up.
        while (roomItems_.size() <= i) {
            if (!oneRoomTemplate || !roomRoot) return;
            MakeRoomItem(static_cast<std::int32_t>(roomItems_.size()), true);
        }
        if (PostOneRoomItem* item = roomItems_[i].Get()) item->Setup(thumbInfos[i]);
    }
}

// Everything bound to the previous post is dropped before the new one is looked at. A null post
// therefore ends the old subscriptions and hides the like effect, but the rest of the cell is not
// redrawn.
void PostRelationGroupItem::UpdateInfo(const std::shared_ptr<Post::PostInfo>& postInfo) {
    footerDisposable_.Clear();
    nameDisposable_.Clear();
    SetShown(likeEffectAnim, false);
    if (!postInfo) return;
    // The picture list is followed rather than read once, so a list published later is bound as
    // well.
    footerDisposable_.Add(postInfo->thumbInfos.Subscribe([this](const Post::PostInfo::ThumbInfos& infos) { BindRoomItems(infos); }));
    UpdateUI(postInfo);
    // Set only after UpdateUI: BindCaption compares this with the new id to decide whether to lay
    // the caption out, and setting it earlier would make every post look already laid out.
    CurrentPostId = postInfo->postId;
}

void PostRelationGroupItem::DestroyShopBadges() {
    if (!shopBadgeRoot) return;
    // The children are collected first, so the loop that destroys them does not depend on a child
    // list that may change under it.
    std::vector<Engine::GameObject*> children;
    for (std::size_t i = 0; i < shopBadgeRoot->childCount(); ++i) children.push_back(shopBadgeRoot->GetChild(i)->gameObject());
    for (Engine::GameObject* object : children) {
        // The fixed parts of the row are recognised by identity and kept, because BindShop shows
        // and hides them instead of making new ones.
        if (gachaWInfoRoot && object == gachaWInfoRoot.Get()) continue;
        if (rateBonusBadge && object == rateBonusBadge->gameObject()) continue;
        if (!object->GetComponent<ShopBadgeItem>()) continue;
        // Hidden first, so the old badge is out of sight even if its destruction takes effect
        // later.
        object->SetActive(false);
        Engine::Object::Destroy(object);
    }
}

// Resets the shared parts before testing for null, so that a null post also clears the badges and
// paging of the one before. The Bind methods then show only what this post has.
void PostRelationGroupItem::UpdateUI(const std::shared_ptr<Post::PostInfo>& postInfo) {
    DestroyShopBadges();
    SetShown(gachaWInfoRoot, false);
    SetShown(reputationBadgeRoot, false);
    SetShown(shopWishIcon, false);
    SetShown(headerShopBadge, false);
    SetShown(headerDiscountBadge, false);
    SetShown(scrollCaptionCurtainButton, false);
    // Has to be done here because a post without a caption never reaches ShowFoldState, and an
    // unfolded caption on the post before may have left the strip hidden.
    if (IPostTagGroup* tags = TagGroup()) tags->SetShown(true);
    // Set before BindCaption subscribes, so each post starts folded.
    isCaptionFolded_.SetValue(true);

    const std::int32_t thumbCount = postInfo ? postInfo->thumbCount : 0;
    if (pager) {
        pager->Setup(thumbCount);
        pager->gameObject()->SetActive(thumbCount > 1);
    }
    // The parent is switched, so whatever surrounds the page text goes with it. A single picture
    // needs neither dots nor a page number.
    if (pagingText && pagingText->transform()->parent())
        pagingText->transform()->parent()->gameObject()->SetActive(thumbCount > 1);
    SetShown(rentalPostIcon, postInfo && postInfo->isRentalPost);
    if (!postInfo) return;

    // Every post, an owner or not: a pooled cell must not keep the labels of the post before.
    if (IPostTagGroup* tags = TagGroup()) tags->Setup(*postInfo);
    const bool hasOwner = static_cast<bool>(postInfo->ownerUserInfo);
    SetShown(userInfoRoot, hasOwner);
    if (hasOwner) {
        BindOwner(*postInfo);
        BindAvatarNames(postInfo);
        BindCaption(*postInfo);
    } else {
        SetShown(collaborationInfoRoot, false);
        SetShown(foldCaptionRoot, false);
        SetShown(scrollCaptionRoot, false);
    }

    const bool hasShop = postInfo->shopInfo.has_value();
    SetShown(shopInfoRoot, hasShop);
    SetShown(gotoShopButton, hasShop);
    SetShown(headerShopBadge, hasShop);
    if (hasShop) BindShop(*postInfo->shopInfo);

    if (IPostSideMenuItem* menu = SideMenu()) menu->Setup(*postInfo);
}

// Needs a post with an owner, which UpdateUI checks. The owner's follow and fan states are
// followed until footerDisposable_ is cleared.
void PostRelationGroupItem::BindOwner(const Post::PostInfo& postInfo) {
    const auto& owner = *postInfo.ownerUserInfo;
    const ClientUser::IReadOnlyProfileBasicModel& basic = owner.Basic();
    const bool isSelf = postInfo.IsSelfPost();
    IPostTagGroup* tags = TagGroup();
    if (ownerUserInfoItem) ShowOwner(*ownerUserInfoItem, basic, footerDisposable_);
    SetShown(followOwnerButton, !isSelf);

    const auto fanStatus = basic.FanOfTargetStatus();
    if (fanStatus && tags) {
        std::weak_ptr<IPostTagGroup> weakTags = postTagGroup_;
        // Captures the strip weakly instead of the pointer above, as the status may change after
        // the strip is gone.
        footerDisposable_.Add(fanStatus->Subscribe([weakTags, isSelf](pb::FanclubJoinStatus::Enum status) {
            if (auto strip = weakTags.lock()) strip->OnChangeFan(status, isSelf);
        }));
    }
    const auto isFollowing = owner.Follow().IsFollowing();
    const auto isFollowed = owner.Follow().IsFollowed();
    if (isFollowing && isFollowed) {
        footerDisposable_.Add(isFollowing->Subscribe([this, fanStatus, isSelf](bool following) {
            if (IPostTagGroup* strip = TagGroup()) strip->OnChangeFollow(following, isSelf);
            // The follow button is offered only for someone else's post whose owner is neither
            // followed nor joined as a fan. The fan status is read each time the follow state
            // arrives.
            const bool joinedFan = fanStatus && fanStatus->Value() == pb::FanclubJoinStatus::JOINED;
            SetShown(followOwnerButton, !isSelf && !joinedFan && !following);
        }));
        if (followOwnerButton) {
            followOwnerButton->Set(*isFollowing, *isFollowed);
            const std::string mid = basic.Mid();
            // The name is kept as a property and read at the click, so the event carries the name
            // as it is then, not as it was when the post was bound.
            auto name = basic.Name();
            footerDisposable_.Add(followOwnerButton->OnClickObservable().Subscribe([this, mid, name](const Engine::Rx::Unit&) {
                onFollowSubject_.OnNext({mid, name.Value()});
            }));
        }
    }

    const bool isCollab = postInfo.postType == Post::PostInfo::PostType::Mix || postInfo.postType == Post::PostInfo::PostType::Mashup;
    SetShown(collaborationInfoRoot, isCollab);
    if (isCollab) {
        SetShown(mashupLabelRoot, postInfo.postType == Post::PostInfo::PostType::Mashup);
        SetShown(mixLabelRoot, postInfo.postType == Post::PostInfo::PostType::Mix);
    }
}

// Shows the names for the current page, with a second line for the origin post of a Mix.
void PostRelationGroupItem::BindAvatarNames(const std::shared_ptr<Post::PostInfo>& postInfo) {
    // The post is held weakly, so this subscription does not keep it alive.
    std::weak_ptr<Post::PostInfo> weakPost = postInfo;
    // The subject holds no current value, so StartWith(0) fills in the first page's names without
    // waiting for a page change.
    footerDisposable_.Add(pageChangeSubject_.AsObservable().StartWith(0).Subscribe([this, weakPost](std::int32_t p) {
        // Stops following the names of the page before; otherwise a late change to one of them
        // would overwrite this page's text.
        nameDisposable_.Clear();
        if (avatarNameText) avatarNameText->SetText("");
        if (mixAvatarNameText) mixAvatarNameText->SetText("");
        auto post = weakPost.lock();
        if (!post) return;
        const auto& pictures = post->thumbInfos.Value();
        std::shared_ptr<Post::PostThumbInfo> picture;
        if (p >= 0 && static_cast<std::size_t>(p) < pictures.size()) picture = pictures[static_cast<std::size_t>(p)];
        if (picture) FollowNames(avatarNameText.Get(), picture->postThumbAvatarInfos, nameDisposable_);
        if (post->postType != Post::PostInfo::PostType::Mix) return;
        // Does not depend on the picture, so the notice for a deleted origin also appears on a
        // page whose picture is missing.
        if (post->noOriginPostReason == pb::NoPostReasonType::DELETED) {
            if (mixAvatarNameText) mixAvatarNameText->SetText(DeletedOriginText);
        } else if (picture) {
            FollowNames(mixAvatarNameText.Get(), picture->originPostThumbAvatarInfos, nameDisposable_);
        }
    }));
    // The per-page subscriptions sit in their own container, and this makes clearing the footer
    // end them too.
    footerDisposable_.Add(Engine::Disposable::Create([this] { nameDisposable_.Clear(); }));
}

// Fills both forms of the caption, the folded one cut to fit and the scrolling one with the whole
// limited text, then lets the fold state choose between them. With neither body nor tags both stay
// hidden.
void PostRelationGroupItem::BindCaption(const Post::PostInfo& postInfo) {
    const bool exists = !postInfo.captionBody.empty() || !postInfo.captionTagNames.empty();
    SetShown(foldCaptionRoot, exists);
    SetShown(scrollCaptionRoot, exists);
    if (!exists) return;
    // Measuring and cutting text is done only when the post changes. Binding the same post again
    // keeps the texts and the read-more buttons as they were.
    if (CurrentPostId != postInfo.postId) {
        const std::string body = CaptionBodyOf(postInfo.captionBody);
        const std::vector<std::string> tags = CaptionTagsOf(postInfo.captionTagNames);
        // Both roots are already shown and the footer is laid out now, so the measuring below
        // works with current sizes.
        if (footerCanvasGroup)
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform*>(footerCanvasGroup->transform()));
        bool bodyCut = false;
        if (foldCaptionBodyText) {
            foldCaptionBodyText->SetText(body);
            // A maximum of zero or less means no height limit.
            if (foldCaptionBodyMaxHeight > 0)
                TextExtension::DecreaseTextWithinHeight(foldCaptionBodyText.Get(), foldCaptionBodyMaxHeight, "...");
            // A cut shows as a difference from the text that was set. The code point limit was
            // applied before, so a body shortened by that alone does not count as cut here.
            bodyCut = foldCaptionBodyText->text() != body;
        }
        bool allTagsFit = true;
        if (foldCaptionHashtagGroup) {
            const auto reached = foldCaptionHashtagGroup->SetHashtags(tags, 0, 0);
            allTagsFit = reached.first >= static_cast<std::int32_t>(tags.size());
        }
        // Offered when either the body or the tags did not fit, as the full text is then only in
        // the scrolling form.
        for (const auto& button : readMoreFoldCaptionButtons) SetShown(button, !allTagsFit || bodyCut);
        if (scrollCaptionBodyText) scrollCaptionBodyText->SetText(body);
        if (scrollCaptionHashtagGroup) scrollCaptionHashtagGroup->SetHashtags(tags);
    }
    // Made for the same post as well, since UpdateInfo has cleared the earlier one. It runs at
    // once with the current state, which hides the scrolling root shown above.
    footerDisposable_.Add(isCaptionFolded_.Subscribe([this](bool folded) { ShowFoldState(folded); }));
}

// Shows exactly one of the two caption forms. The tag strip goes with the folded one, and the
// curtain that folds the caption again goes with the scrolling one.
void PostRelationGroupItem::ShowFoldState(bool folded) {
    SetShown(foldCaptionRoot, folded);
    if (IPostTagGroup* tags = TagGroup()) tags->SetShown(folded);
    SetShown(scrollCaptionRoot, !folded);
    SetShown(scrollCaptionCurtainButton, !folded);
}

void PostRelationGroupItem::BindShop(const pb::PostShopInfo& shopInfo) {
    if (shopTermText) shopTermText->SetText(ShopTermOf(shopInfo.start_time(), shopInfo.end_time()));
    if (shopTitleText) {
        shopTitleText->SetText(shopInfo.shop_name());
        TextExtension::DecreaseTextWithinWidth(shopTitleText.Get(), ShopTitleWidth, "...");
    }
    // Copied, because the click handler outlives the reference passed in.
    const std::string shopId = shopInfo.shop_id();
    footerDisposable_.Add(OnClickAsObservable(gotoShopButton.Get()).Subscribe([this, shopId](const Engine::Rx::Unit&) {
        gotoShopSubject_.OnNext(shopId);
    }));
    // The fixed badges are set or hidden before the list is read, so one left by an earlier shop
    // does not stay on when this shop lacks it.
    SetShown(gachaWInfoRoot, shopInfo.is_gacha_w());
    SetShown(reputationBadgeRoot, shopInfo.is_reprint());
    SetShown(shopBadgeRoot, false);
    SetShown(rateBonusBadge, false);
    SetShown(rentalBadge, false);
    if (shopInfo.is_gacha_w()) SetShown(shopBadgeRoot, true);
    for (const pb::ShopBadge& badge : shopInfo.badge_list()) {
        switch (badge.badge_type()) {
        case pb::SPIN_BONUS_UP:
            SetShown(shopBadgeRoot, true);
            SetShown(rateBonusBadge, true);
            if (rateBonusBadge) rateBonusBadge->Set(badge, false, false);
            break;
        case pb::ENABLE_RENTAL:
            SetShown(rentalBadge, true);
            break;
        // Both kinds share one header badge, so if the list has several of them the last one is
        // shown.
        case pb::FIRST_DISCOUNT:
        case pb::DISCOUNT:
            SetShown(headerDiscountBadge, true);
            if (headerDiscountBadge) headerDiscountBadge->Set(badge, false, true);
            break;
        default:
            // Any other badge gets an item of its own, which DestroyShopBadges removes at the next
            // bind.
            if (shopBadgeItemTemplate && shopBadgeRoot) {
                ShopBadgeItem* item = shopBadgeItemTemplate.Instantiate(shopBadgeRoot.Get());
                item->gameObject()->SetActive(true);
                item->Set(badge, false, false);
            }
            break;
        }
    }
    SetShown(shopWishIcon, shopInfo.contains_wished_item());
}

// Fills the cell from separate values where there is no post. Parts that need one, such as the
// caption, the shop and the follow button, are hidden, and the names are written once and not
// followed.
void PostRelationGroupItem::UpdateInfoForPreview(
    std::optional<PostRenderItem::AvatarTex> avatarTex, std::optional<PostRenderItem::ThumbTex> thumbTex,
    std::optional<std::vector<Coord::ClientEquippedItem>> decoItems,
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<Engine::Color>> footerColor, Post::PostInfo::PostType postType,
    const ClientUser::IReadOnlyProfileBasicModel* ownerInfo, const std::vector<std::string>& avatarNames,
    const std::vector<std::string>& originalAvatarNames, bool isMulti, bool isRental) {
    // Also ends the fold subscription of the post before, so nothing brings its caption back after
    // it is hidden below.
    footerDisposable_.Clear();
    nameDisposable_.Clear();
    SetShown(likeEffectAnim, false);
    // No longer the id of the post shown before, so when that post is bound again its caption is
    // laid out anew.
    CurrentPostId = Engine::Guid::Empty.ToString();
    // A preview has one picture, so one item is enough. An item made here does not pass touches
    // on.
    if (roomItems_.empty() && oneRoomTemplate && roomRoot) MakeRoomItem(0, false);
    if (!roomItems_.empty() && roomItems_[0])
        roomItems_[0]->Setup(std::move(avatarTex), std::move(thumbTex), std::move(decoItems), std::move(footerColor));

    DestroyShopBadges();
    if (pager) {
        pager->Setup(1);
        pager->gameObject()->SetActive(false);
    }
    if (pagingText && pagingText->transform()->parent()) pagingText->transform()->parent()->gameObject()->SetActive(false);
    if (IPostTagGroup* tags = TagGroup()) {
        tags->SetShown(true);
        tags->SetupForPreview();
    }
    SetShown(rentalPostIcon, isRental);
    // Without an owner the row would keep the one bound before.
    SetShown(userInfoRoot, ownerInfo != nullptr);
    if (ownerUserInfoItem && ownerInfo) ShowOwner(*ownerUserInfoItem, *ownerInfo, footerDisposable_);
    SetShown(followOwnerButton, false);

    const bool isCollab = postType == Post::PostInfo::PostType::Mix || postType == Post::PostInfo::PostType::Mashup;
    SetShown(collaborationInfoRoot, isCollab);
    if (isCollab) {
        // The rows too: a post bound before may have hidden the other kind's.
        SetShown(mashupLabelRoot, postType == Post::PostInfo::PostType::Mashup);
        SetShown(mixLabelRoot, postType == Post::PostInfo::PostType::Mix);
        // UpdateUI switches only the rows around these labels; here the labels are switched as
        // well.
        SetShown(mashupLabelObject, postType == Post::PostInfo::PostType::Mashup);
        SetShown(mixLabelObject, postType == Post::PostInfo::PostType::Mix);
    }
    if (avatarNameText) avatarNameText->SetText(JoinNames(avatarNames));
    if (mixAvatarNameText)
        mixAvatarNameText->SetText(postType == Post::PostInfo::PostType::Mix ? JoinNames(originalAvatarNames) : "");

    SetShown(foldCaptionRoot, false);
    SetShown(scrollCaptionRoot, false);
    SetShown(scrollCaptionCurtainButton, false);
    SetShown(shopInfoRoot, false);
    SetShown(gotoShopButton, false);
    SetShown(headerShopBadge, false);
    SetShown(headerDiscountBadge, false);
    SetShown(shopWishIcon, false);
    if (IPostSideMenuItem* menu = SideMenu()) menu->SetupPreview(postType, isMulti);
}

void PostRelationGroupItem::PlayLikeEffectIfIncrease(std::int64_t prevLikeCount, std::int64_t currentLikeCount) {
    // Equal or lower counts show nothing. Going from 10 to 13 shows an increase of 3.
    if (prevLikeCount >= currentLikeCount) return;
    // The difference of two counts at the ends of their range does not fit: it shows as the largest.
    std::int64_t increase = 0;
    if (__builtin_sub_overflow(currentLikeCount, prevLikeCount, &increase)) increase = INT64_MAX;
    if (likeEffectCountText) likeEffectCountText->SetText(LikeCountTextOf(increase));
    // Not awaited: the effect plays on by itself and hides its object at the end.
    PlayLikeEffectAsync().Forget();
}

Engine::Task<void> PostRelationGroupItem::PlayLikeEffectAsync() {
    if (!likeEffectAnim) co_return;
    // Kept as a reference that can be tested, because the animator may be destroyed while the
    // coroutine waits.
    Engine::ObjectRef<Engine::Animator> animator(likeEffectAnim.Get());
    animator->gameObject()->SetActive(true);
    // Cancelled when the cell is destroyed. The coroutine then leaves without touching the
    // animator again, whether the cancellation arrives as an exception or is seen in the check
    // after the wait.
    const Engine::CancellationToken token = GetCancellationTokenOnDestroy();
    try {
        co_await AnimatorExtension::PlayAsync(animator.Get(), LikeEffectState, 1.0f, 0, 0.0f, 1.0f, token);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (token.IsCancellationRequested()) co_return;
    if (animator) animator->gameObject()->SetActive(false);
}

// An index outside the items, or one whose item is gone, throws instead of returning null.
PostDecoCanvas* PostRelationGroupItem::GetDecoCanvas(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= roomItems_.size() || !roomItems_[static_cast<std::size_t>(index)])
        throw Engine::ArgumentOutOfRangeException("index");
    return roomItems_[static_cast<std::size_t>(index)]->DecoCanvas();
}

void PostRelationGroupItem::OnDestroy() {
    disposable_.Dispose();
    horizontalDisposable_.Dispose();
    // Comes before nameDisposable_, because a disposable held in the footer clears nameDisposable_
    // when it is disposed.
    footerDisposable_.Dispose();
    nameDisposable_.Dispose();
    lifetime_.Dispose();
    sideMenuWiring_.Dispose();
    tagGroupWiring_.Dispose();
    if (hasFadeSequence_) fadeSequence_.Kill();
    hasFadeSequence_ = false;
}

}  // namespace Tamsine::UI
