/*
 * Declares the view component of one post and its contract with the code around it. The template
 * builder fills the public references, callers push data in through the setup and update methods,
 * and what the user does leaves through observables. The subjects behind those observables are
 * private, so others can listen while the cell alone emits. Subscriptions are spread over several
 * disposables, so one group can be dropped on a rebind while the rest live on. The references mean
 * nothing until the template has been built.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "app/post/PostInfo.h"
#include "app/post/UiEvent.h"
#include "app/post/cell/PostOneRoomItem.h"
#include "app/post/cell/PostRenderItem.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/scroll/UniAxialCellScroller.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Animator;
class CanvasGroup;
class GameObject;
class LayoutElement;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::ClientUser {
class IReadOnlyProfileBasicModel;
}

namespace Tamsine::UI {

// Named here just behind references and pointers, so these classes can change without recompiling
// all users of this header; code that calls into them must include their own headers.
class ExButton;
class ExTmpText;
class FollowButton;
class IPostSideMenuItem;
class IPostTagGroup;
class PostDecoCanvas;
class PostHashtagMultiLineGroup;
class PostHashtagSingleLineGroup;
class PostPager;
class PostSideMenuItem;
class PostTagGroup;
class UserInfoItem;

// One post of the vertical post viewer: the owner row, the pictures in a horizontal pager with
// dots and a counter, the collab labels, the folded and the scrolling caption with its hashtags,
// the shop block, the side menu and the like effect. It shows and emits; it calls no server. Cells
// are pooled and rebound; the caption is rebuilt only when the bound post changes. Main thread.
class PostRelationGroupItem : public Engine::MonoBehaviour {
public:
    using UiEventData = std::pair<Post::UiEvent, std::int32_t>;

    // Key under which RegisterTemplate stores BuildTemplate. Loading by this path finds nothing
    // until that registration has run.
    static constexpr const char* TemplatePath = "UI/Post/PostRelationGroupItem";
    static constexpr float FadeSeconds = 0.3f;
    static constexpr float ShopTitleWidth = 620;
    // Captions come from other users: past these the rest is left out.
    static constexpr int MaxCaptionCodePoints = 1000;
    static constexpr std::size_t MaxCaptionTags = 30;
    // Counted in code points, not bytes: a kana takes three bytes in UTF-8, so a tag at this limit
    // can fill 300 bytes of a string.
    static constexpr int MaxTagCodePoints = 100;
    static constexpr const char* DeletedOriginText = "投稿は削除されました";
    static constexpr const char* ShopTermPrefix = "販売期間 :  ";
    // The template names both the clip and the animator state with this, so the effect is played
    // by the same constant and a rename stays in one place.
    static constexpr const char* LikeEffectState = "EffHeart";

    // Set by the template.
    Engine::ObjectRef<UniAxialCellScroller> horizontalScroller;
    Engine::ObjectRef<PostPager> pager;
    Engine::ObjectRef<ExTmpText> pagingText;
    Engine::ObjectRef<Engine::CanvasGroup> headerCanvasGroup;
    Engine::ObjectRef<Engine::CanvasGroup> footerCanvasGroup;
    Engine::ObjectRef<Engine::GameObject> rentalPostIcon;
    Engine::ObjectRef<Engine::Transform> roomRoot;
    // BuildTemplate loads this but makes no picture cell from it, because the number of pictures
    // depends on the post.
    Engine::Template<PostOneRoomItem> oneRoomTemplate;
    Engine::ObjectRef<Engine::GameObject> userInfoRoot;
    Engine::ObjectRef<UserInfoItem> ownerUserInfoItem;
    Engine::ObjectRef<FollowButton> followOwnerButton;
    Engine::ObjectRef<ExButton> ownerProfileButton;
    Engine::ObjectRef<Engine::GameObject> collaborationInfoRoot;
    Engine::ObjectRef<Brivel::UI::NativeText> avatarNameText;
    Engine::ObjectRef<Engine::GameObject> mashupLabelRoot;
    Engine::ObjectRef<ExButton> mashupLabelObject;
    Engine::ObjectRef<Engine::GameObject> mixLabelRoot;
    Engine::ObjectRef<ExButton> mixLabelObject;
    Engine::ObjectRef<Brivel::UI::NativeText> mixAvatarNameText;
    Engine::ObjectRef<Engine::GameObject> foldCaptionRoot;
    Engine::ObjectRef<Brivel::UI::NativeText> foldCaptionBodyText;
    // This limit and scrollCaptionMaxHeight are 0 until the template sets them, so code that lays
    // out captions must not run on a bare component.
    float foldCaptionBodyMaxHeight = 0;
    Engine::ObjectRef<PostHashtagSingleLineGroup> foldCaptionHashtagGroup;
    // A list, so more than one button may open the caption; the template adds a single one.
    std::vector<Engine::ObjectRef<ExButton>> readMoreFoldCaptionButtons;
    Engine::ObjectRef<Engine::GameObject> scrollCaptionRoot;
    Engine::ObjectRef<Engine::LayoutElement> scrollCaptionLayoutElement;
    Engine::ObjectRef<Engine::RectTransform> scrollCaptionContentRectTransform;
    float scrollCaptionMaxHeight = 0;
    Engine::ObjectRef<ExButton> scrollCaptionCurtainButton;
    Engine::ObjectRef<Brivel::UI::NativeText> scrollCaptionBodyText;
    Engine::ObjectRef<PostHashtagMultiLineGroup> scrollCaptionHashtagGroup;
    Engine::ObjectRef<Engine::GameObject> shopInfoRoot;
    Engine::ObjectRef<Brivel::UI::NativeText> shopTitleText;
    Engine::ObjectRef<ExTmpText> shopTermText;
    Engine::ObjectRef<ExButton> gotoShopButton;
    // Also the parent of gachaWInfoRoot, rateBonusBadge and rentalBadge. Clearing the per-post
    // badges must spare these three: removing all children would destroy parts that the template
    // builds just once.
    Engine::ObjectRef<Engine::Transform> shopBadgeRoot;
    Engine::ObjectRef<ShopBadgeItem> rateBonusBadge;
    Engine::ObjectRef<Engine::GameObject> rentalBadge;
    Engine::Template<ShopBadgeItem> shopBadgeItemTemplate;
    Engine::ObjectRef<Engine::GameObject> gachaWInfoRoot;
    Engine::ObjectRef<Engine::GameObject> reputationBadgeRoot;
    Engine::ObjectRef<Engine::GameObject> shopWishIcon;
    Engine::ObjectRef<ShopBadgeItem> headerDiscountBadge;
    Engine::ObjectRef<Engine::GameObject> headerShopBadge;
    Engine::ObjectRef<Engine::Animator> likeEffectAnim;
    Engine::ObjectRef<ExTmpText> likeEffectCountText;
    Engine::ObjectRef<Engine::RectTransform> likeTutorialPosRect;
    // The template's own side menu and tag strip, wired through the two setters below.
    Engine::ObjectRef<PostSideMenuItem> sideMenuItem;
    Engine::ObjectRef<PostTagGroup> postTagGroup;

    // The side menu and the tag strip; without them their calls are skipped.
    void SetSideMenuItem(std::weak_ptr<IPostSideMenuItem> sideMenuItem);
    // Both setters are first called while the template is being built, before Awake has run, so
    // they must not rely on anything that Awake prepares.
    void SetPostTagGroup(std::weak_ptr<IPostTagGroup> postTagGroup);

    void Setup(std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isForceUiDisable);
    void SetupHorizontal(Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> selectIndex, std::int32_t maxCount);
    // Binds a post (null keeps the old content); CurrentPostId changes after the binding.
    void UpdateInfo(const std::shared_ptr<Post::PostInfo>& postInfo);
    // Takes loose values instead of a PostInfo, so a post can be shown before one exists; an empty
    // optional marks a part the caller does not supply.
    void UpdateInfoForPreview(std::optional<PostRenderItem::AvatarTex> avatarTex,
                              std::optional<PostRenderItem::ThumbTex> thumbTex,
                              std::optional<std::vector<Coord::ClientEquippedItem>> decoItems,
                              std::optional<Engine::Rx::ReadOnlyReactiveProperty<Engine::Color>> footerColor,
                              Post::PostInfo::PostType postType,
                              const ClientUser::IReadOnlyProfileBasicModel* ownerInfo,
                              const std::vector<std::string>& avatarNames,
                              const std::vector<std::string>& originalAvatarNames, bool isMulti, bool isRental);
    // Shows "+N" over the like button when the count grew; not awaited.
    void PlayLikeEffectIfIncrease(std::int64_t prevLikeCount, std::int64_t currentLikeCount);
    // ArgumentOutOfRangeException for an index without a picture cell.
    PostDecoCanvas* GetDecoCanvas(std::int32_t index) const;

    Engine::RectTransform* LikeTutorialPosRect() const { return likeTutorialPosRect.Get(); }
    // Hands out the cell's own list, not a copy: a later change to the list shows through this
    // reference and can invalidate iterators into it.
    const std::vector<Engine::ObjectRef<PostOneRoomItem>>& RoomItems() const { return roomItems_; }
    // A read-only view: callers can follow the fold state but cannot set it.
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsCaptionFolded() const { return isCaptionFolded_; }
    Engine::Rx::Observable<UiEventData> UiEventObservable() const { return uiEventSubject_.AsObservable(); }
    Engine::Rx::Observable<std::string> OnTapTagObservable() const { return onTapTagSubject_.AsObservable(); }
    Engine::Rx::Observable<bool> TouchObservable() const { return touchSubject_.AsObservable(); }
    Engine::Rx::Observable<std::pair<std::string, std::string>> OnFollowObservable() const {
        return onFollowSubject_.AsObservable();
    }
    Engine::Rx::Observable<std::string> GotoShopObservable() const { return gotoShopSubject_.AsObservable(); }
    UniAxialCellScroller* GetScroller() const { return horizontalScroller.Get(); }

    std::string CurrentPostId;

    // The short forms of user texts the cell shows.
    static std::string CaptionBodyOf(const std::string& body);
    static std::vector<std::string> CaptionTagsOf(const std::vector<std::string>& names);
    // Both times are in milliseconds, hence 64 bits: a signed 32-bit count would run out after
    // about 24.9 days.
    static std::string ShopTermOf(std::int64_t startMillis, std::int64_t endMillis);
    static std::string LikeCountTextOf(std::int64_t increase);

    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateUI(const std::shared_ptr<Post::PostInfo>& postInfo);
    void BindRoomItems(const Post::PostInfo::ThumbInfos& thumbInfos);
    PostOneRoomItem* MakeRoomItem(std::int32_t index, bool forwardTouches);
    void DestroyShopBadges();
    void BindOwner(const Post::PostInfo& postInfo);
    void BindAvatarNames(const std::shared_ptr<Post::PostInfo>& postInfo);
    void BindCaption(const Post::PostInfo& postInfo);
    void BindShop(const pb::PostShopInfo& shopInfo);
    void ShowFoldState(bool folded);
    Engine::Task<void> PlayLikeEffectAsync();
    // Gives a plain pointer that does not keep the item alive. Use it at once and ask again next
    // time instead of storing it.
    IPostTagGroup* TagGroup() const;
    IPostSideMenuItem* SideMenu() const;

    std::vector<Engine::ObjectRef<PostOneRoomItem>> roomItems_;
    // Starts as true to match the template, which leaves the scrolling caption and its curtain
    // switched off. Change one start state and the other must follow.
    Engine::Rx::ReactiveProperty<bool> isCaptionFolded_{true};
    Engine::Rx::Subject<UiEventData> uiEventSubject_;
    Engine::Rx::Subject<std::string> onTapTagSubject_;
    Engine::Rx::Subject<bool> touchSubject_;
    Engine::Rx::Subject<std::pair<std::string, std::string>> onFollowSubject_;
    Engine::Rx::Subject<std::string> gotoShopSubject_;
    Engine::Rx::Subject<std::int32_t> pageChangeSubject_;
    // Declared after the subjects on purpose of order: C++ destroys members in reverse, so this
    // and the disposables below go before the subjects they may refer to.
    Engine::CompositeDisposable disposable_;
    Engine::CompositeDisposable horizontalDisposable_;
    Engine::CompositeDisposable footerDisposable_;
    // The cell's own wiring, for its whole life.
    Engine::CompositeDisposable lifetime_;
    // Separate for the menu and the tag strip, so replacing one through its setter can drop the
    // old wiring without touching the other's.
    Engine::CompositeDisposable sideMenuWiring_;
    Engine::CompositeDisposable tagGroupWiring_;
    // The avatar names of the page shown.
    Engine::CompositeDisposable nameDisposable_;
    // Held weakly: the cell does not own the menu, which can disappear between two calls, so it
    // has to be locked for each use.
    std::weak_ptr<IPostSideMenuItem> sideMenuItem_;
    std::weak_ptr<IPostTagGroup> postTagGroup_;
    // Shared ownership keeps the bound post alive even after the caller lets go of it.
    std::shared_ptr<Post::PostInfo> boundPost_;
    Engine::Sequence fadeSequence_;
    // The sequence is a plain member and exists before any fade, so this flag tells a default one
    // from one that was really made.
    bool hasFadeSequence_ = false;
    // No laid-out height equals -1, so the first height compared with it counts as a change, even
    // a height of 0.
    float lastCaptionContentHeight_ = -1;
};

}  // namespace Tamsine::UI
