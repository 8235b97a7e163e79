/*
 * Runs the challenge screen: two tab pages, filled over several frames, and the ids their contents
 * send out. OnOpen connects the back button, the tab selector and the page switch; a new tab value
 * leads to ShowPages, which picks the visible page. Each tab's fill has its own cancellation
 * source and flag, and its page stays hidden until the fill is through. The view can be destroyed
 * during a wait, so after one it is reached only through a checked `self` reference.
 */
#include "app/ui/challenge/ChallengeView.h"

#include <utility>

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/ui/challenge/ChallengeTab.h"
#include "app/ui/challenge/EventLoginRewardContent.h"
#include "app/ui/challenge/LikeRewardContent.h"
#include "app/ui/challenge/LoopLoginRewardContent.h"
#include "app/ui/challenge/PostRewardContent.h"
#include "app/ui/challenge/ReactionRewardContent.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI::Challenge {

namespace {

template <class T>
void ShowOfChallengeView(const Engine::ObjectRef<T>& part, bool shown) {
    if (T* object = part.Get()) object->gameObject()->SetActive(shown);
}

void ShowObjectOfChallengeView(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

// Null records are passed over, and a model without records counts as complete. Complete, null,
// Complete gives true; Complete, Reward gives false, since that reward is still to be collected.
bool IsAllCompleteOfChallengeView(const Tamsine::Challenge::EventLoginChallengeDisplayModel& model) {
    for (const auto& info : model.RewardInfos())
        if (info && info->Status().Value() != pb::Status::Complete) return false;
    return true;
}

}  // namespace

ChallengeView::ChallengeView() = default;
ChallengeView::~ChallengeView() = default;

const std::map<ChallengeView::TabType, std::string>& ChallengeView::TabLabelDict() {
    // The map sorts by TabType, and OnOpen copies the labels in that order, so the enum's values
    // decide the tab order and not the order written here.
    static const std::map<TabType, std::string> labels{{TabType::Post, "コーデ"}, {TabType::Login, "ログイン"}};
    return labels;
}

// Merges the contents that are set at the time of the call. Login contents are created and
// destroyed by each fill, so they come in through a subject that outlives them; a subscriber made
// before a fill still hears the contents it creates.
Engine::Rx::Observable<std::string> ChallengeView::OnReceiveRewardObs() const {
    std::vector<Engine::Rx::Observable<std::string>> sources;
    if (const LikeRewardContent* content = likeRewardContent.Get()) sources.push_back(content->OnReceiveRewardObs());
    if (const PostRewardContent* content = postRewardContent.Get()) sources.push_back(content->OnReceiveRewardObs());
    if (const ReactionRewardContent* content = reactionRewardContent.Get())
        sources.push_back(content->OnReceiveRewardObs());
    sources.push_back(onReceiveEventLoginRewardSubject);
    return Engine::Rx::Merge(std::move(sources));
}

Engine::Rx::Observable<std::string> ChallengeView::OnOpenItemDetailObs() const {
    std::vector<Engine::Rx::Observable<std::string>> sources;
    if (const LikeRewardContent* content = likeRewardContent.Get()) sources.push_back(content->OnOpenItemDetailObs());
    if (const PostRewardContent* content = postRewardContent.Get()) sources.push_back(content->OnOpenItemDetailObs());
    if (const ReactionRewardContent* content = reactionRewardContent.Get())
        sources.push_back(content->OnOpenItemDetailObs());
    // Stands in for the login contents here too, fed by ForwardLoginContent.
    sources.push_back(onOpenItemDetailSubject);
    return Engine::Rx::Merge(std::move(sources));
}

void ChallengeView::SelectTab(TabType tabType) { currentTabTypeRp.SetValue(tabType); }

// Null until the tab selector has built that tab in OnOpen's callback.
ChallengeTab* ChallengeView::GetChallengeTab(TabType tabType) const {
    const auto found = challengeTabDict.find(tabType);
    return found == challengeTabDict.end() ? nullptr : found->second.Get();
}

// Has no effect before the tab exists, and nothing is kept for later, so call it once the tabs are
// built.
void ChallengeView::SetClearTabBadge(TabType tabType, bool isClear, bool isNew) {
    if (ChallengeTab* tab = GetChallengeTab(tabType)) tab->SetClearBadge(isClear, isNew);
}

// Leaves postRoot and loginRoot alone, as ShowPages governs those. The login roots are switched on
// again by the fills that use them.
void ChallengeView::HideContents() {
    ShowOfChallengeView(likeRewardContent, false);
    ShowOfChallengeView(postRewardContent, false);
    ShowOfChallengeView(reactionRewardContent, false);
    if (Engine::Transform* root = loopLoginContentRoot.Get()) root->gameObject()->SetActive(false);
    if (Engine::Transform* root = eventLoginContentRoot.Get()) root->gameObject()->SetActive(false);
    if (Engine::Transform* root = eventLoginContentBottomRoot.Get()) root->gameObject()->SetActive(false);
}

Engine::Task<void> ChallengeView::OnOpen() {
    const Engine::ObjectRef<ChallengeView> self(this);
    OnClickAsObservable(backButton.Get())
        .Subscribe([self](Engine::Rx::Unit) {
            if (ChallengeView* view = self.Get()) view->Close(false);
        })
        .AddTo(disposables);

    if (LabelTabSelector* tabs = tabSelector.Get()) {
        const std::vector<std::pair<TabType, std::string>> labels(TabLabelDict().begin(), TabLabelDict().end());
        // The selector's callback holds this copy and not the view, so it needs no check that the
        // view is alive. It relies on copies of the property sharing one value.
        Engine::Rx::ReactiveProperty<TabType> selected = currentTabTypeRp;
        tabs->Setup<TabType>(
            currentTabTypeRp, [selected](TabType tab) mutable { selected.SetValue(tab); }, labels,
            [self](TabType tab, TabItem* item) {
                ChallengeView* view = self.Get();
                ChallengeTab* badge = item ? item->gameObject()->GetComponent<ChallengeTab>() : nullptr;
                if (!view || !badge) return;
                badge->Setup(tab);
                // A new tab starts with both badges off, whatever its template shows.
                badge->SetClearBadge(false, false);
                view->challengeTabDict[tab] = Engine::ObjectRef<ChallengeTab>(badge);
            });
    }

    currentTabTypeRp
        .Subscribe([self](TabType) {
            if (ChallengeView* view = self.Get()) view->ShowPages();
        })
        .AddTo(disposables);

    HideContents();
    // Not a coroutine: everything above has run by the time the base class starts opening the
    // layer.
    return AbstractSubLayer::OnOpen();
}

// Cancels the tab's earlier fill before starting a new one, so two fills do not write to the same
// page. The new source is linked to the view's destruction, so its token fires in either case.
// Post and login pass separate sources and can fill side by side.
Engine::CancellationToken ChallengeView::StartFill(Engine::CancellationTokenSource& fill) {
    fill.Cancel();
    fill.Dispose();
    fill = Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()});
    return fill.Token();
}

// Has to run after every change of the tab or of a filling flag. With Login selected while
// loginFilling is set, both pages are hidden.
void ChallengeView::ShowPages() {
    const TabType tab = currentTabTypeRp.Value();
    ShowObjectOfChallengeView(postRoot, tab == TabType::Post && !postFilling);
    ShowObjectOfChallengeView(loginRoot, tab == TabType::Login && !loginFilling);
}

Engine::Task<void> ChallengeView::SetupPostTabChallenge(
    std::shared_ptr<Tamsine::Challenge::LikeChallengeDisplayModel> like,
    std::shared_ptr<Tamsine::Challenge::PostChallengeDisplayModel> post,
    std::shared_ptr<Tamsine::Challenge::ReactionChallengeDisplayModel> reaction) {
    const Engine::ObjectRef<ChallengeView> self(this);
    const Engine::CancellationToken token = StartFill(postFill);
    // Set before ShowPages, so a page that is on screen disappears before its contents change.
    postFilling = true;
    ShowPages();

    if (like)
        if (LikeRewardContent* content = likeRewardContent.Get()) content->Setup(like);
    // One content per frame spreads the cost of building the page. The models are held by value,
    // so they live through the waits.
    Engine::Task<void> first = Engine::Tasks::NextFrame(token);
    co_await first;
    if (!self) co_return;
    if (post)
        if (PostRewardContent* content = self->postRewardContent.Get()) content->Setup(post);
    Engine::Task<void> second = Engine::Tasks::NextFrame(token);
    co_await second;
    if (!self) co_return;
    if (reaction)
        if (ReactionRewardContent* content = self->reactionRewardContent.Get()) {
            // Awaited, unlike the two before it, so the page is not shown until this content has
            // finished setting up.
            Engine::Task<void> setup = content->Setup(reaction, token);
            co_await setup;
        }
    if (!self) co_return;
    self->postFilling = false;
    self->ShowPages();
}

Engine::Task<void> ChallengeView::SetupLoginTabChallenge(LoopLoginModels loopLoginModels,
                                                         EventLoginModels eventLoginModels) {
    const Engine::ObjectRef<ChallengeView> self(this);
    const Engine::CancellationToken token = StartFill(loginFill);
    loginFilling = true;
    ShowPages();

    // The loop contents are finished before the event ones begin; both run under one token, so a
    // new login fill cancels the pair.
    Engine::Task<void> loop = SetupLoopLoginChallenge(std::move(loopLoginModels), token);
    co_await loop;
    Engine::Task<void> between = Engine::Tasks::NextFrame(token);
    co_await between;
    if (!self) co_return;
    Engine::Task<void> events = self->SetupEventLoginChallenge(std::move(eventLoginModels), token);
    co_await events;
    if (!self) co_return;
    self->loginFilling = false;
    self->ShowPages();
}

// Passes a login content's two streams on to the view's subjects. The subscriptions belong to
// `owner`, which the next fill clears before it destroys the contents.
template <class Content>
void ChallengeView::ForwardLoginContent(Content& content, Engine::CompositeDisposable& owner) {
    const Engine::ObjectRef<ChallengeView> self(this);
    owner.Add(content.OnReceiveRewardObs().Subscribe([self](const std::string& rewardId) {
        if (ChallengeView* view = self.Get()) view->onReceiveEventLoginRewardSubject.OnNext(rewardId);
    }));
    owner.Add(content.OnOpenItemDetailObs().Subscribe([self](const std::string& itemId) {
        if (ChallengeView* view = self.Get()) view->onOpenItemDetailSubject.OnNext(itemId);
    }));
}

Engine::Task<void> ChallengeView::SetupLoopLoginChallenge(LoopLoginModels list, Engine::CancellationToken token) {
    const Engine::ObjectRef<ChallengeView> self(this);
    // Clear and not Dispose: a disposed CompositeDisposable would at once dispose whatever is
    // added to it later, and this one is used again for the new contents.
    loopLoginContentDisposables.Clear();
    for (const auto& content : loopLoginRewardContents)
        if (LoopLoginRewardContent* old = content.Get()) Engine::Object::Destroy(old->gameObject());
    loopLoginRewardContents.clear();
    Engine::Transform* root = loopLoginContentRoot.Get();
    if (root) root->gameObject()->SetActive(true);
    if (list.empty()) co_return;

    for (std::size_t i = 0; i < list.size(); ++i) {
        Engine::Task<void> wait = Engine::Tasks::NextFrame(token);
        co_await wait;
        // Fetched anew after each wait, as a pointer from before it may be dangling.
        ChallengeView* view = self.Get();
        if (!view || !view->loopLoginRewardContentTemplate) co_return;
        LoopLoginRewardContent* content = view->loopLoginRewardContentTemplate.Instantiate(view->loopLoginContentRoot.Get());
        const Engine::ObjectRef<LoopLoginRewardContent> made(content);
        // Listed at once, so a fill that is ended while this one sets up still clears it.
        view->loopLoginRewardContents.push_back(made);
        // Only the first content carries the note; the others get an empty string.
        Engine::Task<void> setup = content->Setup(list[i], i == 0 ? LoopLoginNoteText : "", token);
        co_await setup;
        view = self.Get();
        // Setup waits too, so the view and the content may each be gone by now. From here on the
        // content is used through `made`, not the raw pointer.
        if (!view || !made) co_return;
        view->ForwardLoginContent(*made, view->loopLoginContentDisposables);
        made->gameObject()->SetActive(true);
    }
}

Engine::Task<void> ChallengeView::SetupEventLoginChallenge(EventLoginModels list, Engine::CancellationToken token) {
    const Engine::ObjectRef<ChallengeView> self(this);
    eventLoginContentDisposables.Clear();
    for (const auto& content : eventLoginRewardContents)
        if (EventLoginRewardContent* old = content.Get()) Engine::Object::Destroy(old->gameObject());
    eventLoginRewardContents.clear();
    if (Engine::Transform* root = eventLoginContentRoot.Get()) root->gameObject()->SetActive(true);
    if (list.empty()) {
        // Takes back the padding an earlier, longer list may have left.
        SetEventLoginTopPadding(0);
        co_return;
    }
    if (Engine::Transform* bottom = eventLoginContentBottomRoot.Get()) bottom->gameObject()->SetActive(true);

    for (const auto& model : list) {
        Engine::Task<void> wait = Engine::Tasks::NextFrame(token);
        co_await wait;
        ChallengeView* view = self.Get();
        if (!view || !view->eventLoginRewardContentTemplate) co_return;
        // A null model counts as not completed and goes to the upper root. The choice is made
        // once, while building; a model completed later stays where it is until the next fill.
        const bool completed = model && IsAllCompleteOfChallengeView(*model);
        Engine::Transform* parent =
            completed ? view->eventLoginContentBottomRoot.Get() : view->eventLoginContentRoot.Get();
        EventLoginRewardContent* content = view->eventLoginRewardContentTemplate.Instantiate(parent);
        const Engine::ObjectRef<EventLoginRewardContent> made(content);
        // Listed at once, so a fill that is ended while this one sets up still clears it.
        view->eventLoginRewardContents.push_back(made);
        Engine::Task<void> setup = content->Setup(model, token);
        co_await setup;
        view = self.Get();
        if (!view || !made) co_return;
        view->ForwardLoginContent(*made, view->eventLoginContentDisposables);
        made->gameObject()->SetActive(true);
    }
    ChallengeView* view = self.Get();
    if (!view) co_return;
    const Engine::Transform* root = view->eventLoginContentRoot.Get();
    // Only direct children of the upper root count, so contents placed in the bottom root do not.
    // One child gives a padding of 0, two give EventLoginTopPadding.
    view->SetEventLoginTopPadding(root && root->childCount() > 1 ? EventLoginTopPadding : 0);
}

void ChallengeView::SetEventLoginTopPadding(int top) {
    Engine::VerticalLayoutGroup* group = eventLoginContentGroup.Get();
    if (!group) return;
    // Changes a copy and writes it back whole, so the other three sides keep their values.
    Engine::RectOffset padding = group->padding();
    padding.top = top;
    group->SetPadding(padding);
}

void ChallengeView::OnDestroy() {
    // The fills end now, not at their next frame.
    postFill.Cancel();
    postFill.Dispose();
    loginFill.Cancel();
    loginFill.Dispose();
    // Disposed for good here, so a subscription added after this point would end at once.
    loopLoginContentDisposables.Dispose();
    eventLoginContentDisposables.Dispose();
    disposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Challenge
