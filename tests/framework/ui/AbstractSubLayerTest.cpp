/*
 * Follows a sub-layer of a layer stack from its opening to its destruction, including early,
 * repeated, forced and failing closes. Gates hold the open and close hooks until a test releases
 * them, so the states in between can be read; the object itself is destroyed only when the clock
 * advances. Closing is watched through the sub-layer's own stream and through the stack's add and
 * remove streams. The last group of tests registers a recording text with the native text service
 * and checks when opening, covering and closing show or hide it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayerTestScene.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/INativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tests/support/LogCapture.h"

namespace LayerTest {
namespace {

using ::testing::ElementsAre;

// Adds a record of one sub-layer's closing stream to the shared stack fixture; the tests call
// WatchClosing before they close anything.
class AbstractSubLayerTest : public LayerStackFixture {
protected:
    // Records the closing stream of `probe` into `closing`.
    void WatchClosing(Probe* probe) {
        // The subscription is kept in the fixture, so it lasts beyond this call and records until
        // the test ends.
        subscription = probe->ClosingObservable().Subscribe([this](bool value) { closing.push_back(value); });
    }
    std::vector<bool> closing;
    Disposable subscription;
};

TEST_F(AbstractSubLayerTest, LifeStatesRunFromOpeningToDestroyed) {
    // Each gate keeps its hook waiting until SetResult is called, which lets the test stop in the
    // Open and Close states.
    auto openGate = std::make_shared<TaskCompletionSource<>>();
    auto closeGate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig config;
    config.name = "screen";
    config.openGate = openGate;
    config.closeGate = closeGate;
    Probe* screen = Open(TestLayer::Back, Kind::Home, config);
    EXPECT_EQ(screen->state(), ViewState::Open);
    EXPECT_TRUE(screen->ShowPlaying());
    EXPECT_EQ(screen->GetId(), screen->gameObject()->GetInstanceID());

    // Releasing the gate continues the opening at once, so the new state can be read on the next
    // line without stepping a frame.
    openGate->SetResult();
    EXPECT_EQ(screen->state(), ViewState::Opened);
    EXPECT_FALSE(screen->ShowPlaying());
    EXPECT_FALSE(screen->Closed());

    screen->Close(false);
    EXPECT_EQ(screen->state(), ViewState::Close);
    EXPECT_TRUE(screen->ShowPlaying());
    closeGate->SetResult();
    EXPECT_EQ(screen->state(), ViewState::Closed);
    EXPECT_TRUE(screen->Closed());

    // This handle turns false with the destruction of the object, even though its memory is still
    // held by the pointer below.
    ObjectRef<Probe> handle(screen);
    const std::shared_ptr<Object> keep = screen->weak_from_this().lock();  // the memory outlives the destroy
    const int id = screen->GetId();
    clock.Advance();
    EXPECT_FALSE(handle);
    // The state and the id stay readable after the destruction; the id is the one the object had
    // while alive.
    EXPECT_EQ(screen->state(), ViewState::Destroyed);
    EXPECT_EQ(screen->GetId(), id);
}

// A back press during the opening animation closes the screen while it still opens. A close that
// ends first ends the opening quietly; one still running when the opening ends passes the state
// through Opened. Either way the add stream never announces what the remove stream took.
struct EarlyCloseCase {
    const char* name;
    // Decides whether the close hook is given a gate; without one the close ends within the back
    // press itself.
    bool closeWaits;
    // The state right after the open gate is released, while a waiting close is still held back.
    ViewState whenTheOpeningEnds;
};

class EarlyCloseTest : public AbstractSubLayerTest, public ::testing::WithParamInterface<EarlyCloseCase> {};

// With CloseEndsFirst the state goes from Open to Closed and stays there when the open gate is
// released. With CloseStillRunning it goes from Open to Close, then to Opened when the opening
// ends, and to Closed once the close gate is released.
TEST_P(EarlyCloseTest, TheAddStreamNeverFollowsTheRemoveStream) {
    const auto& c = GetParam();
    std::vector<std::string> notices;
    Disposable added = stack->AddObservable().Subscribe([&](Kind kind) { notices.push_back("add " + Enums::ToString(kind)); });
    Disposable removed =
        stack->RemoveObservable().Subscribe([&](Kind kind) { notices.push_back("remove " + Enums::ToString(kind)); });
    auto openGate = std::make_shared<TaskCompletionSource<>>();
    auto closeGate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig config;
    config.name = "screen";
    config.openGate = openGate;
    if (c.closeWaits) config.closeGate = closeGate;
    Probe* screen = Open(TestLayer::Back, Kind::Home, config);

    EXPECT_TRUE(stack->OnBack());
    EXPECT_EQ(screen->state(), c.closeWaits ? ViewState::Close : ViewState::Closed);
    openGate->SetResult();
    EXPECT_EQ(screen->state(), c.whenTheOpeningEnds);
    // In the row without a waiting close nobody awaits this gate, so releasing it changes nothing.
    closeGate->SetResult();
    EXPECT_EQ(screen->state(), ViewState::Closed);
    EXPECT_TRUE(screen->Closed());
    clock.Advance();
    EXPECT_EQ(screen->state(), ViewState::Destroyed);

    // The removal is the only notice: an opening that ends after the close began isn't announced
    // as an addition.
    EXPECT_THAT(notices, ElementsAre("remove Home"));
    // The refresh belongs to the end of the opening, so it is skipped when the close has already
    // ended and runs once when the close is still waiting.
    EXPECT_EQ(screen->refreshes, c.closeWaits ? 1 : 0);
    // Both lambdas refer to the local list, while the stack belongs to the fixture and outlives
    // it, so the subscriptions have to end here.
    added.Dispose();
    removed.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlyCloseTest,
                         ::testing::Values(EarlyCloseCase{"CloseEndsFirst", false, ViewState::Closed},
                                           EarlyCloseCase{"CloseStillRunning", true, ViewState::Opened}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AbstractSubLayerTest, ASecondCloseCompletesAtOnceAndTheClosingStreamRunsOnce) {
    auto gate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig config;
    config.name = "dialog";
    config.closeGate = gate;
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, config);
    WatchClosing(dialog);

    Task<void> first = dialog->CloseWait(false);
    Task<void> second = dialog->CloseWait(false);
    EXPECT_FALSE(first.IsCompleted());
    // The second task does not wait for the first close, so its completion doesn't mean that the
    // sub-layer is closed.
    EXPECT_TRUE(second.IsCompletedSuccessfully());

    gate->SetResult();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    // The hook recorded one call, so the second request never reached it.
    EXPECT_EQ(dialog->closeForces.size(), 1u);
    // The stream gives true when the closing starts and false when it ends.
    EXPECT_THAT(closing, ElementsAre(true, false));
}

TEST_F(AbstractSubLayerTest, AForcedCloseHandsForceToTheHookAndStillRunsTheClosingStream) {
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, "dialog");
    WatchClosing(dialog);
    dialog->Close(true);
    EXPECT_EQ(dialog->closeForces, std::vector<bool>{true});
    EXPECT_THAT(closing, ElementsAre(true, false));
}

TEST_F(AbstractSubLayerTest, AFailingCloseHookIsLoggedAndTheClosingStreamStillEnds) {
    Testing::LogCapture capture;
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    ProbeConfig config;
    config.name = "dialog";
    config.failClose = true;
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, config);
    WatchClosing(dialog);
    // The dialog covers the home screen, which is inactive as a result; the end of the test checks
    // that this is undone.
    EXPECT_FALSE(home->gameObject()->activeSelf());

    Task<void> removal = dialog->CloseWait(false);
    // The hook's exception does not reach the caller: the task succeeds and the failure shows up
    // only as a warning.
    EXPECT_TRUE(removal.IsCompletedSuccessfully());
    EXPECT_THAT(closing, ElementsAre(true, false));
    EXPECT_TRUE(capture.Contains(LogType::Warning, "OnClose of 'dialog' failed: close failed"));
    EXPECT_EQ(dialog->state(), ViewState::Closed);
    // The clock has not advanced yet, so the object is marked for destruction but still
    // accessible.
    EXPECT_TRUE(dialog->gameObject()->IsBeingDestroyed());
    // The stack's re-sort after the closing ran: what the dialog covered shows again.
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_EQ(home->lastIndex, 0);
    EXPECT_FALSE(home->lastHideText);
}

TEST_F(AbstractSubLayerTest, AFailingOpenHookIsLoggedAndTheSubLayerStillEndsOpened) {
    Testing::LogCapture capture;
    ProbeConfig config;
    config.name = "screen";
    config.failOpen = true;
    Probe* screen = Open(TestLayer::Back, Kind::Home, config);
    EXPECT_EQ(screen->state(), ViewState::Opened);
    // A failed opening skips the refresh, yet the state moves on to Opened, so the screen doesn't
    // stay stuck in Open.
    EXPECT_EQ(screen->refreshes, 0);
    // An open failure is logged as an exception, unlike a close failure, which is logged as a
    // warning.
    EXPECT_EQ(capture.Count(LogType::Exception), 1u);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "open failed"));
}

TEST_F(AbstractSubLayerTest, HookErrorsOfNoticesAndTouchesAreWarningsOfTheSubLayer) {
    Testing::LogCapture capture;
    // Hits are switched off before the screen is added, so the layer's setting is handed to the
    // new screen and its failing hook runs during the opening.
    stack->SetLayerHitEnable(TestLayer::Back, false);
    ProbeConfig config;
    config.name = "screen";
    config.failHitEnable = true;
    Probe* screen = Open(TestLayer::Back, Kind::Home, config);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "SetHitEnable of 'screen' failed: hit failed"));
    EXPECT_EQ(screen->state(), ViewState::Opened);
}

TEST_F(AbstractSubLayerTest, TheCanvasGroupIsGoneOnceClosed) {
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, "dialog");
    dialog->SetAlpha(0.25f);
    dialog->SetInteractable(false);
    EXPECT_FLOAT_EQ(dialog->Alpha(), 0.25f);
    EXPECT_FALSE(dialog->Interactable());
    dialog->SetInteractable(true);
    EXPECT_TRUE(dialog->Interactable());

    dialog->Close(false);
    // After the close the accessors no longer reach a canvas group: reads give false and zero, and
    // the two writes below are ignored.
    EXPECT_EQ(dialog->group(), nullptr);
    EXPECT_FALSE(dialog->Interactable());
    EXPECT_EQ(dialog->Alpha(), 0.0f);
    dialog->SetAlpha(1);
    dialog->SetInteractable(true);
    // The component is read from the object directly, and it still has the 0.25 set before the
    // close, which proves that SetAlpha(1) did not reach it.
    EXPECT_FLOAT_EQ(dialog->GetComponent<CanvasGroup>()->alpha(), 0.25f);
}

TEST_F(AbstractSubLayerTest, ClosingASubLayerNoStackAddedIsAnError) {
    // The template is instantiated by hand, so this probe has a parent transform but belongs to no
    // stack.
    Probe* loose = ProbeTemplate({}).Instantiate(root()->transform());
    Task<void> close = loose->CloseWait(false);
    // The error is delivered through the task, so it surfaces when the result is read and not at
    // the CloseWait call. The state stays None because the closing never began.
    EXPECT_THROW(close.Result(), InvalidOperationException);
    EXPECT_EQ(loose->state(), ViewState::None);
    // Moves and expansions without a stack do nothing.
    loose->MoveFront();
    loose->SafeAreaExpansion(loose->transform(), Brivel::UI::ExpansionDirection::All);
}

// ---- native texts of the sub-layer's group

// A text registered with the native text service that records the visibility its group gives it.
class GroupText : public MonoBehaviour, public Brivel::UI::INativeText {
public:
    // Holds every value passed to SetDisplayEnable in order, repeats included, so a test can see
    // how often the group was updated and not just its latest visibility.
    std::vector<bool> shown;

    Object& AsObject() override { return *this; }
    std::int32_t Id() override { return transform()->GetInstanceID(); }
    std::string Hash() override { return ""; }
    Brivel::UI::NativeTextRenderType renderType() const override { return {}; }
    const std::string& text() const override { return text_; }
    std::int32_t jpegQuality() const override { return 8; }
    std::int32_t fontSize() const override { return 20; }
    float preferredWidth() const override { return 0; }
    float preferredHeight() const override { return 0; }
    RectTransform* rectTransform() const override { return static_cast<RectTransform*>(transform()); }
    // The text never reports a change of its content or layout, which leaves its visibility as the
    // only thing these tests observe.
    bool IsTextDirty() override { return false; }
    void MarkTextDirty() override {}
    void ResetChange() override {}
    void SetDisplayEnable(bool enable) override { shown.push_back(enable); }
    bool IsLayoutDirty() override { return false; }
    std::string GetLayoutJson() override { return "{}"; }
    std::string GetTextJson(const std::string&, bool) override { return "{}"; }
    void UpdateTexture(const std::shared_ptr<Brivel::UI::TextureCache>&) override {}
    bool EqualTexture(const Brivel::UI::TextureCache&) const override { return false; }

private:
    std::string text_ = "text";
};

class SubLayerNativeTextTest : public AbstractSubLayerTest {
protected:
    SubLayerNativeTextTest() : plugin(std::make_shared<Platform::RecordingNativeTextPlugin>()) {
        // The recording plugin is registered before Init, so it is in place when the service
        // starts.
        registration = plugin->Register();
        Brivel::UI::NativeTextService::Init({750, 1334});
    }
    // The service is static, so it is disposed here to leave nothing for the next test. This body
    // runs before the registration and the plugin are destroyed as members.
    ~SubLayerNativeTextTest() override { Brivel::UI::NativeTextService::Dispose(); }

    GroupText* TextOf(Probe* probe) {
        auto* text = GameObject::CreateUI("text", probe->transform())->AddComponent<GroupText>();
        // The sub-layer's id serves as the group id, which ties the text to the visibility of that
        // sub-layer.
        Brivel::UI::NativeTextService::AddText(*text, probe->GetId());
        // Drops whatever was recorded during registration, so a test sees only the updates that
        // follow.
        text->shown.clear();
        return text;
    }

    std::shared_ptr<Platform::RecordingNativeTextPlugin> plugin;
    // Declared after the plugin and therefore destroyed before it.
    Platform::AndroidClassRegistration registration;
};

TEST_F(SubLayerNativeTextTest, TextsStayHiddenUntilTheOpeningEndsAndWhileASubLayerAboveHidesThem) {
    auto gate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig config;
    config.name = "screen";
    config.openGate = gate;
    Probe* screen = Open(TestLayer::Back, Kind::Home, config);
    GroupText* text = TextOf(screen);

    Open(TestLayer::Front, Kind::Toast, "toast", false);
    // The toast's arrival updates the group while the screen is still opening, and the answer is
    // false.
    EXPECT_THAT(text->shown, ElementsAre(false));  // not opened yet

    gate->SetResult();
    // The end of the opening updates the group again; the answer stays false, now because of the
    // toast above.
    EXPECT_THAT(text->shown, ElementsAre(false, false));  // the toast above hides it

    // The task is not awaited, yet the next line already expects the result, so the removal has to
    // update the text within this call.
    stack->Remove(false, TestLayer::Front, {Kind::Toast}).Forget();
    EXPECT_THAT(text->shown, ElementsAre(false, false, true));
}

TEST_F(SubLayerNativeTextTest, ASubLayerThatKeepsTextsBelowVisibleLeavesThemShown) {
    Probe* screen = Open(TestLayer::Back, Kind::Home, "screen");
    GroupText* text = TextOf(screen);
    ProbeConfig keep;
    keep.name = "overlay";
    // This flag makes the difference from the previous test: the overlay also lies above the
    // opened screen, but the group is updated with true.
    keep.notHideNativeText = true;
    keep.isParts = true;
    Open(TestLayer::Front, Kind::Toast, keep);
    EXPECT_THAT(text->shown, ElementsAre(true));
}

TEST_F(SubLayerNativeTextTest, ClosingHidesTheGroupAndUnregistersItsTexts) {
    Probe* screen = Open(TestLayer::Back, Kind::Home, "screen");
    GroupText* text = TextOf(screen);
    // The id is read before the close, so the lookup afterwards doesn't depend on the text's
    // transform.
    const int textId = text->Id();
    ASSERT_TRUE(Brivel::UI::NativeTextService::IsRegistered(textId));

    screen->Close(false);
    // Closing hides the text once and also removes its registration, both before a frame has
    // passed.
    EXPECT_THAT(text->shown, ElementsAre(false));
    EXPECT_FALSE(Brivel::UI::NativeTextService::IsRegistered(textId));
}

}  // namespace
}  // namespace LayerTest
