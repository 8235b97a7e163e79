#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/post/PostInfo.h"
#include "app/post/UiEvent.h"
#include "app/post/cell/IPostCellParts.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Tween.h"
#include "proto/post_enum.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine {
class IToggleModel;
}

namespace Tamsine::UI {

class ExButton;
class ExToggle;
class ExTmpText;

// The column of buttons beside a post: like with its count, mash-up, mix, comment with its count,
// favourite and option. Which buttons show follows the post's kind, its owner and its collab
// options; every press ends as a UI event. Main thread.
class PostSideMenuItem : public Engine::MonoBehaviour, public IPostSideMenuItem {
public:
    enum class OptionType : std::int32_t {
        None = 0,
        Switch = 2,
        SwitchLimit = 4,
        Pair = 8,
        PairLimit = 16,
        Border = 32,
        Like = 64,
        Comment = 128,
        Favorite = 256,
        Option = 512,
    };

    static constexpr const char* TemplatePath = "UI/Post/PostSideMenuItem";
    // A second like or favourite press within this many seconds of game time is dropped.
    static constexpr double PressThrottleSeconds = 0.3;

    // Set by the template.
    Engine::ObjectRef<ExButton> likeButton;
    Engine::ObjectRef<ExToggle> likeToggle;
    Engine::ObjectRef<Engine::Transform> likeIconRootTrans;
    Engine::ObjectRef<ExButton> likeCountButton;
    Engine::ObjectRef<ExTmpText> likeCountText;
    Engine::ObjectRef<ExButton> mashupButton;
    Engine::ObjectRef<ExButton> mashupLimitButton;
    Engine::ObjectRef<ExButton> mixButton;
    Engine::ObjectRef<ExButton> mixLimitButton;
    Engine::ObjectRef<ExButton> optionButton;
    Engine::ObjectRef<ExButton> commentButton;
    Engine::ObjectRef<ExTmpText> commentCountText;
    Engine::ObjectRef<ExButton> favoriteChangeButton;
    Engine::ObjectRef<ExToggle> favoriteToggle;
    Engine::ObjectRef<Engine::GameObject> border;
    float likeAnimExpansionTime = 0.5f;
    float likeAnimReductionTime = 0.3f;
    float likeAnimExpansionOvershoot = 7;
    float likeAnimReductionOvershoot = 10;

    Engine::Rx::Observable<Post::UiEvent> UiEventObservable() const override { return uiEventSubject_.AsObservable(); }

    void Setup(const Post::PostInfo& postInfo) override;
    void Setup(bool isSelf, bool isShop, bool isMulti, pb::MixMashUpPublishOption::Enum switchOption,
               pb::MixMashUpPublishOption::Enum pairOption, Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> likeCount,
               std::shared_ptr<IToggleModel> likeModel, Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCount,
               std::shared_ptr<IToggleModel> favoriteModel, Post::PostInfo::UserInfo ownerInfo);
    void Setup(OptionType optionType, Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> likeCount,
               std::shared_ptr<IToggleModel> likeModel, Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCount,
               std::shared_ptr<IToggleModel> favoriteModel);
    // Replaces the collab buttons and the separator by what the owner lets the user do; nothing
    // for the user's own post.
    void SetSideMenuOption(bool isSelf, pb::MixMashUpPublishOption::Enum switchOption,
                           pb::MixMashUpPublishOption::Enum pairOption, const ClientUser::IReadOnlyClientUserModel* ownerInfo);
    void SetOption(OptionType optionType);
    void SetupPreview(Post::PostInfo::PostType postType, bool isMulti) override;
    void PlayLikeAnimation();

    OptionType CurrentOption() const { return currentOption_; }
    // A count from the server as the menu shows it: short form, below zero as 0.
    static std::string CountTextOf(std::int64_t count);

    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopLikeTweens();

    OptionType currentOption_ = OptionType::None;
    Engine::Rx::Subject<Post::UiEvent> uiEventSubject_;
    Engine::Tween expansionTween_;
    Engine::Tween reductionTween_;
    // The bound post's subscriptions.
    Engine::CompositeDisposable disposable_;
    // The buttons' wiring, for the menu's whole life.
    Engine::CompositeDisposable lifetime_;
    // Kept by the preview, which has no post to hold it.
    std::shared_ptr<IToggleModel> previewToggle_;
};

constexpr PostSideMenuItem::OptionType operator|(PostSideMenuItem::OptionType a, PostSideMenuItem::OptionType b) {
    return static_cast<PostSideMenuItem::OptionType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr PostSideMenuItem::OptionType operator&(PostSideMenuItem::OptionType a, PostSideMenuItem::OptionType b) {
    return static_cast<PostSideMenuItem::OptionType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr PostSideMenuItem::OptionType operator~(PostSideMenuItem::OptionType a) {
    return static_cast<PostSideMenuItem::OptionType>(~static_cast<std::int32_t>(a));
}
constexpr bool HasFlag(PostSideMenuItem::OptionType value, PostSideMenuItem::OptionType flag) {
    return (value & flag) == flag && flag != PostSideMenuItem::OptionType::None;
}

}  // namespace Tamsine::UI
