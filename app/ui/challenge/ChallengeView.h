#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/challenge/ChallengeTab.h"
#include "app/ui/challenge/EventLoginRewardContent.h"
#include "app/ui/challenge/LoopLoginRewardContent.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class Transform;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Tamsine::Challenge {
class EventLoginChallengeDisplayModel;
class LikeChallengeDisplayModel;
class LoopLoginChallengeDisplayModel;
class PostChallengeDisplayModel;
class ReactionChallengeDisplayModel;
}  // namespace Tamsine::Challenge

namespace Tamsine::UI {
class ExButton;
class LabelTabSelector;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Challenge {

class ChallengeTab;
class LikeRewardContent;
class PostRewardContent;
class ReactionRewardContent;

// The challenge screen ("UI/Challenge/ChallengeView"): the Post page with the like, post and
// reaction challenges and the Login page with one content per login challenge, behind a tab bar
// with a badge per tab. It shows what it is handed and passes the contents' taps on.
class ChallengeView : public AbstractSubLayer {
public:
    using TabType = Tamsine::Challenge::ChallengeTab;
    using LoopLoginModels = std::vector<std::shared_ptr<Tamsine::Challenge::LoopLoginChallengeDisplayModel>>;
    using EventLoginModels = std::vector<std::shared_ptr<Tamsine::Challenge::EventLoginChallengeDisplayModel>>;

    static constexpr const char* TemplatePath = "UI/Challenge/ChallengeView";
    static constexpr const char* LoopLoginNoteText = "全てクリアで翌日リセットされます";
    // The event container's top padding while it holds more than one content.
    static constexpr int EventLoginTopPadding = 32;

    // The tabs in bar order with their labels.
    static const std::map<TabType, std::string>& TabLabelDict();

    // Set by the template.
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<LabelTabSelector> tabSelector;
    Engine::ObjectRef<Engine::GameObject> postRoot;
    Engine::ObjectRef<Engine::GameObject> loginRoot;
    Engine::ObjectRef<LikeRewardContent> likeRewardContent;
    Engine::ObjectRef<PostRewardContent> postRewardContent;
    Engine::ObjectRef<ReactionRewardContent> reactionRewardContent;
    Engine::ObjectRef<Engine::Transform> loopLoginContentRoot;
    Engine::ObjectRef<Engine::Transform> eventLoginContentRoot;
    Engine::ObjectRef<Engine::VerticalLayoutGroup> eventLoginContentGroup;
    Engine::ObjectRef<Engine::Transform> eventLoginContentBottomRoot;
    Engine::Template<LoopLoginRewardContent> loopLoginRewardContentTemplate;
    Engine::Template<EventLoginRewardContent> eventLoginRewardContentTemplate;

    ChallengeView();
    ~ChallengeView() override;

    // Registers the screen's template and its parts unless registered.
    static void RegisterTemplates();

    Engine::Rx::ReadOnlyReactiveProperty<TabType> CurrentTabTypeRp() const { return currentTabTypeRp; }
    // Every content's reward ids; a new merge at each call.
    Engine::Rx::Observable<std::string> OnReceiveRewardObs() const;
    // Every content's reward item ids; a new merge at each call.
    Engine::Rx::Observable<std::string> OnOpenItemDetailObs() const;

    void SelectTab(TabType tabType);
    // A tab without a badge component is left alone.
    void SetClearTabBadge(TabType tabType, bool isClear, bool isNew);
    void HideContents();
    // Any model may be null; its content stays hidden. The page stays hidden while it fills.
    Engine::Task<void> SetupPostTabChallenge(std::shared_ptr<Tamsine::Challenge::LikeChallengeDisplayModel> like,
                                             std::shared_ptr<Tamsine::Challenge::PostChallengeDisplayModel> post,
                                             std::shared_ptr<Tamsine::Challenge::ReactionChallengeDisplayModel> reaction);
    // Replaces every login content, one per frame; completed events go below the running ones.
    Engine::Task<void> SetupLoginTabChallenge(LoopLoginModels loopLoginModels, EventLoginModels eventLoginModels);

    ChallengeTab* GetChallengeTab(TabType tabType) const;
    const std::vector<Engine::ObjectRef<LoopLoginRewardContent>>& LoopLoginRewardContents() const {
        return loopLoginRewardContents;
    }
    const std::vector<Engine::ObjectRef<EventLoginRewardContent>>& EventLoginRewardContents() const {
        return eventLoginRewardContents;
    }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Task<void> SetupLoopLoginChallenge(LoopLoginModels list, Engine::CancellationToken token);
    Engine::Task<void> SetupEventLoginChallenge(EventLoginModels list, Engine::CancellationToken token);
    // Passes a login content's taps into the screen's own streams while the content lives.
    template <class Content>
    void ForwardLoginContent(Content& content, Engine::CompositeDisposable& owner);
    void SetEventLoginTopPadding(int top);
    // A new fill of a page ends the one still running, so two loads never interleave their
    // contents; the token also ends with the screen.
    Engine::CancellationToken StartFill(Engine::CancellationTokenSource& fill);
    // Pages follow the tab, except while they fill.
    void ShowPages();

    Engine::Rx::ReactiveProperty<TabType> currentTabTypeRp{TabType::Post};
    Engine::CancellationTokenSource postFill;
    Engine::CancellationTokenSource loginFill;
    bool postFilling = false;
    bool loginFilling = false;
    std::map<TabType, Engine::ObjectRef<ChallengeTab>> challengeTabDict;
    std::vector<Engine::ObjectRef<LoopLoginRewardContent>> loopLoginRewardContents;
    std::vector<Engine::ObjectRef<EventLoginRewardContent>> eventLoginRewardContents;
    Engine::Rx::Subject<std::string> onReceiveEventLoginRewardSubject;
    Engine::Rx::Subject<std::string> onOpenItemDetailSubject;
    // The forwarding of the login contents, ended with them.
    Engine::CompositeDisposable loopLoginContentDisposables;
    Engine::CompositeDisposable eventLoginContentDisposables;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Challenge
