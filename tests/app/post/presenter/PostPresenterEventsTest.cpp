/*
 * Feeds UI events and pinches to a post viewer presenter and checks what it publishes on its
 * output streams. Record subscribes to the streams and turns each event into one text line in
 * `seen`; a test then triggers something and compares the lines that Take hands back. Recording
 * begins after the viewer is open, so the lines come from the test's own actions. The later tests
 * are about lifetime: the presenter is cleared, disposed or destroyed while an opening is pending
 * or from inside its own callbacks, and the views left behind must be closed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "PostPresenterFixture.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/user/ProfileBasicModel.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/scene/Template.h"
#include "framework/ui/RectTransformExtension.h"

namespace PostPresenterTesting {
namespace {

using Tamsine::Input::PinchEventData;
using Tamsine::Input::PinchStatus;
using Tamsine::LayerType;
using Tamsine::SubLayerType;

// A stand-in for the sharing screen, at its place on the Back layer.
class SharingScreen : public Tamsine::AbstractSubLayer {};

Engine::GameObject* BuildSharingScreen(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Sharing", parent);
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(go->transform()));
    go->AddComponent<SharingScreen>();
    return go;
}

class PostPresenterEventsTest : public PostPresenterFixture {
protected:
    void SetUp() override {
        PostPresenterFixture::SetUp();
        // The builder is registered under the path the sub layer type maps to, so adding
        // PostSharingView to a layer yields the small screen above.
        Engine::Templates::Register(SharingPath(), &BuildSharingScreen);
    }
    void TearDown() override {
        // The subscriptions end before the base class destroys the presenter, so nothing published
        // during teardown is recorded.
        streams.Dispose();
        PostPresenterFixture::TearDown();
        // Unregistered last, after the base has disposed the layers that may still hold a screen
        // built from it.
        Engine::Templates::Unregister(SharingPath());
    }
    static const std::string& SharingPath() {
        return Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::PostSharingView);
    }

    // Every output stream of the presenter, as "stream payload" lines.
    void Record() {
        auto& p = *presenter;
        // Each subscription moves into `streams`, so one Dispose ends them together.
        auto add = [this](Engine::Disposable d) { streams.Add(std::move(d)); };
        using Unit = Engine::Rx::Unit;
        // The number is the picture index: with post 1 on its second picture the line reads
        // "sharing n1 1".
        add(p.OpenPostSharingObservable().Subscribe(
            [this](const auto& e) { seen.push_back("sharing " + e.first->postId + " " + std::to_string(e.second)); }));
        add(p.LikePostObservable().Subscribe([this](const auto& post) { seen.push_back("like " + post->postId); }));
        add(p.MyHomeEventObservable().Subscribe(
            [this](Tamsine::Home::UiEvent e) { seen.push_back("home " + std::to_string(static_cast<int>(e))); }));
        add(p.OpenProfileObservable().Subscribe([this](const std::string& mid) { seen.push_back("profile " + mid); }));
        add(p.OpenLikeListObservable().Subscribe(
            [this](const auto& e) { seen.push_back("likeList " + e.first + " " + std::to_string(e.second)); }));
        add(p.OpenCommentObservable().Subscribe([this](const auto& post) { seen.push_back("comment " + post->postId); }));
        add(p.OpenMixListObservable().Subscribe([this](const auto& e) {
            seen.push_back("mixList " + e.first + " " + std::to_string(static_cast<int>(e.second)));
        }));
        // A missing owner is written as "-" so the line can be built without dereferencing it.
        add(p.OpenPresentObservable().Subscribe([this](const auto& e) {
            seen.push_back(std::string("present ") + (e.owner ? e.owner->Mid() : "-") + " " +
                           std::to_string(e.maySend) + " " + std::to_string(e.isJoinedFan));
        }));
        add(p.OpenTrendListObservable().Subscribe([this](Unit) { seen.push_back("trend"); }));
        add(p.OpenRelationListObservable().Subscribe([this](Unit) { seen.push_back("relation"); }));
        add(p.OpenFollowListObservable().Subscribe([this](Unit) { seen.push_back("followList"); }));
        add(p.OpenNewArrivalListObservable().Subscribe([this](Unit) { seen.push_back("newArrival"); }));
        add(p.OnTapHashTagObservable().Subscribe([this](const std::string& tag) { seen.push_back("tag " + tag); }));
        add(p.SortChangeObservable().Subscribe([this](std::int32_t i) { seen.push_back("sort " + std::to_string(i)); }));
    }
    // Swapping empties `seen` in the same step, so the next call returns just what was published
    // since. An empty result is therefore proof that the last action published nothing.
    Ids Take() {
        Ids taken;
        taken.swap(seen);
        return taken;
    }
    void Pinch(PinchStatus status, float delta) { presenter->OnPinch(PinchEventData(status, {0, 0}, delta)); }

    // Declared before `streams`, so it is destroyed after the subscriptions that write to it.
    Ids seen;
    Engine::CompositeDisposable streams;
};

// The events run one after another on the same open viewer, with the post index fixed at 1, so
// post n1 is expected even though the viewer shows n0. The empty expectations matter as much as
// the others: Favorite, OpenGuestProfile, None and the undefined value 999 must publish nothing.
TEST_F(PostPresenterEventsTest, EachPostEventReachesItsStreamWithTheListsPostAtTheEventsIndex) {
    OpenOn(3, 10);
    Record();
    const std::string mid = "other";
    using Home = Tamsine::Home::UiEvent;
    const auto home = [](Home e) { return "home " + std::to_string(static_cast<int>(e)); };
    struct Case {
        UiEvent event;
        Ids expected;
    } cases[] = {
        {UiEvent::Share, {home(Home::Share)}},
        {UiEvent::Inventory, {home(Home::Inventory)}},
        {UiEvent::EditProfile, {home(Home::OpenSelfProfile)}},
        {UiEvent::OpenFanList, {"home 240"}},
        {UiEvent::OpenOwnerProfile, {"profile " + mid}},
        {UiEvent::OpenGuestProfile, {}},
        {UiEvent::OpenLikeList, {"likeList n1 0"}},
        {UiEvent::OpenOriginPostCollabList,
         {"mixList " + list->GetPostInfo(1)->originPostId + " " +
          std::to_string(static_cast<int>(list->GetPostInfo(1)->postType))}},
        {UiEvent::OpenSelfMashUpList, {"mixList n1 3"}},
        {UiEvent::OpenSelfMixList, {"mixList n1 2"}},
        {UiEvent::Comment, {"comment n1"}},
        {UiEvent::Favorite, {}},
        {UiEvent::OpenTrendList, {"trend"}},
        {UiEvent::OpenRelationUser, {"relation"}},
        {UiEvent::OpenFollowList, {"followList"}},
        {UiEvent::OpenPresent, {"present " + mid + " 0 0"}},
        {UiEvent::OpenNewArrivalList, {"newArrival"}},
        {UiEvent::TapPost, {"sharing n1 0"}},
        {UiEvent::Like, {"like n1"}},
        {UiEvent::None, {}},
        {static_cast<UiEvent>(999), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        // The last value is the post's index in the list. Take empties the record after each case,
        // so a line published by the wrong case cannot slip into the next one.
        presenter->InvokeUiEvent({c.event, 0, 1});
        EXPECT_EQ(Take(), c.expected);
    }
    // The home events need no post; the post events need one in the list.
    for (std::int32_t index : {-1, 3, INT32_MAX, INT32_MIN}) {
        // Three posts make 0 to 2 valid. The values are the nearest misses on both sides, -1 and
        // 3, and the two extremes, where index arithmetic could overflow.
        SCOPED_TRACE(index);
        presenter->InvokeUiEvent({UiEvent::Share, 0, index});
        presenter->InvokeUiEvent({UiEvent::Like, 0, index});
        presenter->InvokeUiEvent({UiEvent::Comment, 0, index});
        presenter->InvokeUiEvent({UiEvent::TapPost, 0, index});
        // Four events go in and one line comes out: Share needs no post, while Like, Comment and
        // TapPost are dropped for an index outside the list.
        EXPECT_EQ(Take(), (Ids{home(Home::Share)}));
    }
}

TEST_F(PostPresenterEventsTest, LikingFlipsTheToggleBothWaysWithATapEachAndWithoutAToggleDoesNothing) {
    OpenOn(3, 10);
    Record();
    const auto post = list->GetPostInfo(1);
    ASSERT_NE(post->likeModel, nullptr);
    // The checks are relative to the starting state, so they hold whether the seeded post begins
    // liked or not.
    const bool before = post->likeModel->IsOn().Value();
    const auto taps = Vibrations();
    presenter->InvokeUiEvent({UiEvent::Like, 0, 1});
    // Read straight after the event with no frame in between, so the toggle has to flip within the
    // call.
    EXPECT_EQ(post->likeModel->IsOn().Value(), !before);
    presenter->InvokeUiEvent({UiEvent::Like, 0, 1});
    EXPECT_EQ(post->likeModel->IsOn().Value(), before);
    EXPECT_EQ(Take(), (Ids{"like n1", "like n1"}));
    EXPECT_EQ(Vibrations(), taps + 2);

    // The post is shared with the list, so removing its model here is what the presenter sees. A
    // Like must then stop before both the vibration and the published line.
    post->likeModel = nullptr;
    presenter->InvokeUiEvent({UiEvent::Like, 0, 1});
    EXPECT_EQ(Take(), Ids{});
    EXPECT_EQ(Vibrations(), taps + 2);

    // Favourite: a tap and the toggle, nothing published.
    const bool favorite = post->favoriteModel->IsOn().Value();
    presenter->InvokeUiEvent({UiEvent::Favorite, 0, 1});
    // The favourite is read after Settle, unlike the like above, so this pins its final state and
    // not the moment it changes.
    Settle();
    EXPECT_EQ(post->favoriteModel->IsOn().Value(), !favorite);
    EXPECT_EQ(Vibrations(), taps + 3);
    EXPECT_EQ(Take(), Ids{});
}

TEST_F(PostPresenterEventsTest, ASpreadingPinchOnATouchedPostOpensSharingOncePerGesture) {
    OpenOn(3, 10, 3);
    Swipe(Page);
    // Sideways, a travel of -Page leads from picture 0 to picture 1. Together with the vertical
    // swipe this gives post 1, picture 1, so both numbers in the expected line differ from their
    // starting values.
    Swipe(-Page, true);
    ASSERT_EQ(CurrentIndices(), (Index{1, 1}));
    Record();
    // One pinch event with the touch state set just before it. A positive delta means the fingers
    // spread, and `opens` says whether this very step must publish.
    struct Step {
        bool touching;
        PinchStatus status;
        float delta;
        bool opens;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"spread on a touched post, once",
         {{true, PinchStatus::Begin, 0, false},
          {true, PinchStatus::Running, 4, true},
          {true, PinchStatus::Running, 6, false},
          {true, PinchStatus::End, 0, false}}},
        {"a new gesture opens it again",
         {{true, PinchStatus::Begin, 0, false}, {true, PinchStatus::Running, 3, true}}},
        {"after Abort only a new Begin allows it",
         {{true, PinchStatus::Begin, 0, false},
          {true, PinchStatus::Running, 3, true},
          {true, PinchStatus::Abort, 0, false},
          {true, PinchStatus::Running, 3, false},
          {true, PinchStatus::Begin, 0, false},
          {true, PinchStatus::Running, 3, true}}},
        {"closing fingers",
         {{true, PinchStatus::Begin, 0, false}, {true, PinchStatus::Running, -5, false}, {true, PinchStatus::Running, 0, false}}},
        {"no finger on the post",
         {{false, PinchStatus::Begin, 0, false}, {false, PinchStatus::Running, 5, false}}},
        {"a spreading Begin itself opens it", {{true, PinchStatus::Begin, 5, true}}},
    };
    // The cases share one presenter, so each has to leave the gesture state ready for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int i = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(i++);
            presenter->Touch(s.touching);
            Pinch(s.status, s.delta);
            // Checking after each step pins when sharing opens, not just that it does. In the
            // first case the deltas 0, 4, 6, 0 give one line at the 4 and none at the 6, because
            // the gesture has already been used.
            EXPECT_EQ(Take(), s.opens ? Ids{"sharing n1 1"} : Ids{});
        }
        // Ends a gesture that a case left running, such as the second one, which stops after its
        // Running step.
        Pinch(PinchStatus::End, 0);
    }
}

TEST_F(PostPresenterEventsTest, TheSharingScreenOnTheBackLayerBlocksTapsAndPinchesAndAReopenedViewerComesToTheFront) {
    OpenOn(3, 10);
    Record();
    auto* sharing = Run(layers->AddAsync<SharingScreen>(LayerType::Back, SubLayerType::PostSharingView));
    ASSERT_NE(sharing, nullptr);
    presenter->InvokeUiEvent({UiEvent::TapPost, 0, 0});
    // A touch and a spreading pinch would open sharing in the test above, so here the screen on
    // the Back layer is what holds it back.
    presenter->Touch(true);
    Pinch(PinchStatus::Begin, 0);
    Pinch(PinchStatus::Running, 5);
    EXPECT_EQ(Take(), Ids{});

    // Opening again puts the viewer over the sharing screen.
    Engine::RectTransform* back = layers->GetContentTransform(LayerType::Back);
    // The last child is drawn on top. This confirms that the sharing screen starts in front, so
    // the check after reopening shows a real change of order.
    ASSERT_EQ(back->GetChild(back->childCount() - 1), sharing->transform());
    EXPECT_EQ(Open(), View());
    EXPECT_EQ(back->GetChild(back->childCount() - 1), View()->transform());

    Run(layers->RemoveAsync(LayerType::Back, {SubLayerType::PostSharingView}));
    clock.AdvanceFrames(2);
    // With the screen removed the same tap gets through again, now for post 0 on picture 0.
    presenter->InvokeUiEvent({UiEvent::TapPost, 0, 0});
    EXPECT_EQ(Take(), (Ids{"sharing n0 0"}));
}

TEST_F(PostPresenterEventsTest, ClearWhileOpeningLeavesNoViewerAndTheClearedPresenterOpensAgain) {
    SeedFeed(3, 10);
    MakePresenter();
    auto opening = presenter->OpenListAsync(false, false);
    // One frame lets the opening get under way, so Clear interrupts it halfway and not before it
    // starts.
    clock.Advance();
    presenter->Clear();
    // Run fails if the task does not finish, so a cleared opening must still complete and not
    // hang.
    Run(std::move(opening));
    clock.AdvanceFrames(4);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(Current(), -1);
    EXPECT_TRUE(presenter->thumbRequests.empty()) << "a cleared opening binds nothing";
    for (auto* view : canvasRoot->GetComponentsInChildren<PostView>()) EXPECT_TRUE(view->Closed());

    // The same presenter is used again. One swipe leading to index 1 shows that the second opening
    // began at 0 and not at a leftover position.
    ASSERT_NE(Open(), nullptr);
    Swipe(Page);
    EXPECT_EQ(Current(), 1);
    presenter->Clear();
    clock.AdvanceFrames(2);
    EXPECT_EQ(View(), nullptr);
    // Calls on a closed presenter are harmless.
    presenter->SwipeLock(true);
    presenter->ResetScrollPos(true);
    presenter->SetupHeader(false, "t", "", std::nullopt, {});
    presenter->ReSetupPostView();
    EXPECT_EQ(presenter->CurrentPostItemObservable(), std::nullopt);
    EXPECT_EQ(presenter->ViewGameObject(), nullptr);
}

TEST_F(PostPresenterEventsTest, DisposeAndDestructionWithWorkPendingEndQuietly) {
    OpenOn(4, 10);
    // A reload on its way to the server, a second opening waiting for its frames.
    Swipe(-Page * 1.2f);
    auto reopening = presenter->OpenListAsync(false, true);
    presenter->Dispose();
    // The presenter is disposed but still exists here, so the pending opening and the server's
    // answer come back to an object that must ignore them. It is destroyed after that, and more
    // frames follow to catch late callbacks.
    clock.AdvanceFrames(3);
    EXPECT_EQ(View(), nullptr);
    Settle();
    clock.AdvanceFrames(3);
    presenter.reset();
    clock.AdvanceFrames(3);
    // The task is held by the test, so it can be asked for its state after the presenter is gone,
    // and it must have completed.
    EXPECT_TRUE(reopening.IsCompleted());
    for (auto* view : canvasRoot->GetComponentsInChildren<PostView>()) EXPECT_TRUE(view->Closed());
}

TEST_F(PostPresenterEventsTest, ThePresenterMayBeDestroyedInsideItsOwnStreams) {
    OpenOn(3, 10);
    // The subscriber destroys the presenter while InvokeUiEvent is still running on it, so after
    // publishing, the call has to return without touching its own members.
    auto subscription = presenter->LikePostObservable().Subscribe([this](const auto&) { presenter.reset(); });
    presenter->InvokeUiEvent({UiEvent::Like, 0, 0});
    EXPECT_EQ(presenter, nullptr);
    clock.AdvanceFrames(3);
    // The stream's source no longer exists, and disposing the subscription must still work.
    subscription.Dispose();
}

TEST_F(PostPresenterEventsTest, TheOpeningsActionMayClearOrDestroyThePresenter) {
    SeedFeed(3, 10);
    MakePresenter();
    // The action runs as part of the opening, so Clear is called from inside the very operation it
    // cancels. No picture may be requested afterwards.
    Run(presenter->OpenListAsync(false, false, [this](PostView*) { presenter->Clear(); }));
    clock.AdvanceFrames(4);
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(presenter->thumbRequests.empty());

    // The task is kept in a local because the action destroys the presenter, and Open in the
    // fixture reads the presenter once the task is done.
    auto opening = presenter->OpenListAsync(false, false, [this](PostView*) { presenter.reset(); });
    Run(std::move(opening));
    clock.AdvanceFrames(4);
    EXPECT_EQ(presenter, nullptr);
    // The views are searched from the canvas root, since View would go through the presenter,
    // which is null by now.
    for (auto* view : canvasRoot->GetComponentsInChildren<PostView>()) EXPECT_TRUE(view->Closed());
}

}  // namespace
}  // namespace PostPresenterTesting
