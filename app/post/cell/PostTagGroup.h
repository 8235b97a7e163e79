#pragma once

#include <cstdint>
#include <string>

#include "app/post/PostInfo.h"
#include "app/post/UiEvent.h"
#include "app/post/cell/IPostCellParts.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/fanclub_enum.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::UI {

class AutoScroller;
class ExButton;
class ExTmpText;

// The strip of labels under a post: the origin poster, the post's mash-up and mix counts, trend,
// new arrival, related, following and fan. It scrolls sideways by itself when wider than the
// screen; each label press ends as a UI event. Main thread.
class PostTagGroup : public Engine::MonoBehaviour, public IPostTagGroup {
public:
    static constexpr const char* TemplatePath = "UI/Post/PostTagGroup";
    static constexpr const char* OriginUserFormat = "オリジナル投稿者：{0}";
    static constexpr const char* DeletedOriginText = "ポストは削除されました";
    static constexpr const char* MashupCountFormat = "switch：{0}";
    static constexpr const char* MixCountFormat = "mix：{0}";

    // Set by the template.
    Engine::ObjectRef<Brivel::UI::NativeText> parentPostUserName;
    Engine::ObjectRef<Engine::GameObject> parentPostUserMixIcon;
    Engine::ObjectRef<Engine::GameObject> parentPostUserMashupIcon;
    Engine::ObjectRef<ExButton> parentPostUserProfileButton;
    Engine::ObjectRef<ExButton> openNewArrivalButton;
    Engine::ObjectRef<ExButton> openTrendButton;
    Engine::ObjectRef<ExButton> openRelationButton;
    Engine::ObjectRef<ExButton> openFollowButton;
    Engine::ObjectRef<ExButton> openFanListButton;
    Engine::ObjectRef<ExButton> openMashUpListButton;
    Engine::ObjectRef<ExTmpText> mashUpListButtonText;
    Engine::ObjectRef<ExButton> openMixListButton;
    Engine::ObjectRef<ExTmpText> mixListButtonText;
    Engine::ObjectRef<AutoScroller> autoScroller;

    Engine::Rx::Observable<Post::UiEvent> UiEventObservable() const override { return uiEventSubject_.AsObservable(); }
    void SetShown(bool shown) override;
    void Setup(const Post::PostInfo& postInfo) override;
    void UpdateMashupCount(std::int32_t count);
    void UpdateMixCount(std::int32_t count);
    void OnChangeFollow(bool isFollowing, bool isSelf) override;
    void OnChangeFan(pb::FanclubJoinStatus::Enum status, bool isSelf) override;
    void SetupForPreview() override;

    // What the origin poster label says for a collab post.
    static std::string OriginLabelOf(const Post::PostInfo& postInfo);

    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RestartScroll();

    Engine::Rx::Subject<Post::UiEvent> uiEventSubject_;
    Engine::CompositeDisposable disposable_;
};

}  // namespace Tamsine::UI
