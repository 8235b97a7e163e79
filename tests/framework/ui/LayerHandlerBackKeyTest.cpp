/*
 * Exercises how a layer stack hands the back key to its sub-layers and how the curtain follows the
 * sub-layers that ask for one. Tests open probes on the stack's layers, then look at what the
 * probes recorded, at the shared log and at the order of children under each layer. The back key
 * is sent by calling OnBack directly, while curtain taps travel through an event system and
 * simulated input and need a frame for layout first. A closeGate holds a closing open until
 * SetResult, so the time in between can be checked as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LayerTestScene.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/core/Rect.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "framework/ui/Fader.h"
#include "tests/support/LogCapture.h"

namespace LayerTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The two share no colour channel, so a blend of them can be told from either one.
constexpr Color Red{1, 0, 0, 0.6f};
constexpr Color Blue{0, 0, 1, 0.4f};

void ExpectColor(Color actual, Color expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

class BackKeyTest : public LayerStackFixture {
public:
    // Passes an explicit curtain colour to the stack, and lends the fixture's log only to a config
    // that brings none.
    Probe* OpenWith(TestLayer layer, Kind kind, ProbeConfig config, Color curtainColor, bool overlap = false) {
        if (!config.log) config.log = &log;
        return Keep(stack->Add<Probe>(layer, kind, ProbeTemplate(config), overlap, curtainColor));
    }
    static ProbeConfig Named(const std::string& name) {
        ProbeConfig config;
        config.name = name;
        return config;
    }
    // Centred on a 750 x 1334 screen, 300 x 200 spans x 225 to 525 and y 567 to 767, which leaves
    // the corner that TapCurtain hits free.
    static ProbeConfig CurtainDialog(const std::string& name) {
        ProbeConfig config = Named(name);
        config.useCurtain = true;
        config.size = {300, 200};
        return config;
    }

    // The curtain as it stands now, or null.
    Brivel::UI::Fader* Curtain() const {
        // A curtain marked for destruction counts as gone here, although its object lives on until
        // a later frame.
        for (TestLayer layer : {TestLayer::Back, TestLayer::Middle, TestLayer::Front}) {
            Transform* found = stack->GetContentTransform(layer)->Find("curtain");
            if (found && !found->gameObject()->IsBeingDestroyed()) return found->GetComponent<Brivel::UI::Fader>();
        }
        // A curtain may also hang directly under the first layer's canvas, outside the content
        // area searched above.
        for (Transform* child : stack->GetCanvasTransform(TestLayer::Back)->children())
            if (child->name() == "curtain" && !child->gameObject()->IsBeingDestroyed())
                return child->GetComponent<Brivel::UI::Fader>();
        return nullptr;
    }
    // Unlike Curtain(), this includes curtains being destroyed and looks at the content areas
    // alone.
    int CurtainCount() const {
        int count = 0;
        for (TestLayer layer : {TestLayer::Back, TestLayer::Middle, TestLayer::Front})
            for (Transform* child : stack->GetContentTransform(layer)->children())
                if (child->name() == "curtain") ++count;
        return count;
    }
};

// ---- the back key

struct BackCase {
    const char* name;
    // Builds the scene; whatever that logs is cleared before the key is sent.
    std::function<void(BackKeyTest&, Stack&)> arrange;
    // What OnBack returns. True with an empty `heard` means the key was swallowed without reaching
    // a probe.
    bool consumed;
    std::vector<std::string> heard;
};

class BackTableTest : public BackKeyTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTableTest, OnBackOffersTheKeyTopDown) {
    const BackCase& c = GetParam();
    c.arrange(*this, *stack);
    log.clear();
    EXPECT_EQ(stack->OnBack(), c.consumed);
    std::vector<std::string> heard;
    // Handling the key can log covering and index changes too, so only the ":back" entries are
    // compared, in their order.
    for (const auto& entry : log)
        if (entry.find(":back") != std::string::npos) heard.push_back(entry);
    EXPECT_EQ(heard, c.heard);
}

// Through hands the key on to the next sub-layer below, on the same layer or a lower one; Block
// ends its way there, unheard.
ProbeConfig WithPolicy(const std::string& name, IgnoreBackReason policy) {
    ProbeConfig config;
    config.name = name;
    config.ignoreBackReason = policy;
    return config;
}

// OnBack returns false only where nobody stops the key: on an empty stack and when the sole
// sub-layer lets it through. An ignored key, a running removal and a blocking sub-layer all use it
// up.
const BackCase BackCases[] = {
    {"Empty", [](BackKeyTest&, Stack&) {}, false, {}},
    {"TopTakesIt",
     [](BackKeyTest& t, Stack&) {
         t.Open(TestLayer::Back, Kind::Home, "home");
         t.Open(TestLayer::Back, Kind::Menu, "menu");
     },
     true,
     {"menu:back"}},
    {"IgnoreFlag",
     [](BackKeyTest& t, Stack& s) {
         t.Open(TestLayer::Back, Kind::Home, "home");
         s.SetIgnoreBackKey(true);
     },
     true,
     {}},
    {"DuringARemoval",
     [](BackKeyTest& t, Stack&) {
         t.Open(TestLayer::Back, Kind::Home, "home");
         ProbeConfig slow;
         slow.name = "dialog";
         // This gate is never completed, so the dialog is still closing when the key arrives and
         // the home below must not hear it.
         slow.closeGate = std::make_shared<TaskCompletionSource<>>();
         t.Open(TestLayer::Front, Kind::Dialog, slow)->Close(false);
     },
     true,
     {}},
    {"ThroughOnItsOwnLayer",
     [](BackKeyTest& t, Stack&) {
         t.Open(TestLayer::Middle, Kind::Menu, "menu");
         t.Open(TestLayer::Middle, Kind::Toast, WithPolicy("toast", IgnoreBackReason::Through));
     },
     true,
     {"menu:back"}},
    {"ThroughToALowerLayer",
     [](BackKeyTest& t, Stack&) {
         t.Open(TestLayer::Back, Kind::Home, "home");
         t.Open(TestLayer::Front, Kind::Toast, WithPolicy("toast", IgnoreBackReason::Through));
         t.Open(TestLayer::Front, Kind::Popup, WithPolicy("popup", IgnoreBackReason::Through));
     },
     true,
     {"home:back"}},
    {"ThroughAllTheWay",
     [](BackKeyTest& t, Stack&) {
         t.Open(TestLayer::Back, Kind::Home, WithPolicy("home", IgnoreBackReason::Through));
     },
     false,
     {}},
    {"Block",
     [](BackKeyTest& t, Stack&) {
         t.Open(TestLayer::Back, Kind::Home, "home");
         t.Open(TestLayer::Front, Kind::Dialog, WithPolicy("dialog", IgnoreBackReason::Block));
     },
     true,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BackTableTest, ::testing::ValuesIn(BackCases),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return info.param.name; });

TEST_F(BackKeyTest, TheDefaultBackClosesTheTopSubLayerAndASecondPressWaitsForTheClosing) {
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    auto gate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig slow = Named("dialog");
    slow.closeGate = gate;
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, slow);

    EXPECT_TRUE(stack->OnBack());
    EXPECT_EQ(dialog->state(), ViewState::Close);
    // The second press is used up while the closing is pending; it neither reaches the home nor is
    // saved for later, as the single entry at the end shows.
    EXPECT_TRUE(stack->OnBack());
    EXPECT_TRUE(home->backs.empty());

    // Completing the gate finishes the closing within this call, with no clock step needed.
    gate->SetResult();
    EXPECT_EQ(dialog->state(), ViewState::Closed);
    EXPECT_TRUE(stack->OnBack());
    EXPECT_EQ(home->backs.size(), 1u);
}

TEST_F(BackKeyTest, AnOverrideBackSubscriberTakesTheKeyInsteadOfOnBack) {
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, "dialog");
    int overrides = 0;
    // The counter is captured by reference. While this subscription lives, OnBack on the dialog is
    // bypassed, so the dialog also stays open; disposing of it restores the normal path.
    auto subscription = dialog->OverrideBackObservable().Subscribe([&](Rx::Unit) { ++overrides; });

    EXPECT_TRUE(stack->OnBack());
    EXPECT_EQ(overrides, 1);
    EXPECT_TRUE(dialog->backs.empty());
    EXPECT_EQ(dialog->state(), ViewState::Opened);

    subscription.Dispose();
    EXPECT_TRUE(stack->OnBack());
    EXPECT_EQ(dialog->backs.size(), 1u);
}

TEST_F(BackKeyTest, AFailingBackHandlerIsLoggedAtTheStackCountsAsTakenAndTheStackReSorts) {
    Testing::LogCapture capture;
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    ProbeConfig failing = Named("dialog");
    failing.failBack = true;
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, failing);
    // Opening logs covering and index entries as well; without this the exact list below would not
    // match.
    log.clear();

    EXPECT_TRUE(stack->OnBack());
    EXPECT_TRUE(capture.Contains(LogType::Error, "[LayerHandler] the back key on 'dialog' failed: back failed"));
    EXPECT_TRUE(home->backs.empty());
    // What follows the back entry is the re-sort, which tells the dialog on the front layer before
    // the home on the back layer.
    EXPECT_THAT(log, ElementsAre("dialog:back", "dialog:uncovered", "dialog:index 0", "home:covered",
                                 "home:index 0 hideText"));
    EXPECT_EQ(dialog->state(), ViewState::Opened);
}

// ---- the curtain

TEST_F(BackKeyTest, TheCurtainStandsDirectlyBehindTheTopmostSubLayerThatAsksAndFadesIn) {
    Open(TestLayer::Back, Kind::Home, "home");
    Probe* dialog = OpenWith(TestLayer::Middle, Kind::Dialog, CurtainDialog("dialog"), Red);
    // Sits above the dialog without asking for a curtain, so the curtain belongs behind the dialog
    // and not simply behind the topmost sub-layer.
    ProbeConfig plain = Named("plain");
    plain.isParts = true;
    Open(TestLayer::Middle, Kind::Toast, plain);

    EXPECT_THAT(Children(TestLayer::Middle), ElementsAre("curtain", "dialog", "plain"));
    EXPECT_TRUE(dialog->HasCurtain());
    Brivel::UI::Fader* curtain = Curtain();
    ASSERT_NE(curtain, nullptr);
    EXPECT_TRUE(curtain->Image()->raycastTarget());
    // The fader sets the colour of this same image, so the button must not run a transition of its
    // own.
    EXPECT_EQ(curtain->GetComponent<Button>()->transition(), Selectable::Transition::None);
    ExpectColor(curtain->Image()->color(), Color::clear());

    // Half of Red's alpha of 0.6 is 0.3, so 0.05 s has to be about half the fade. The next step
    // brings the total to 0.15 s, past its end.
    clock.AdvanceSeconds(0.05);
    EXPECT_NEAR(curtain->Image()->color().a, Red.a * 0.5f, 0.06f);
    clock.AdvanceSeconds(0.1);
    ExpectColor(curtain->Image()->color(), Red);

    // Still standing where it was placed, over the whole canvas.
    auto corners = static_cast<RectTransform*>(curtain->transform())->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their differences are the full width and height.
    EXPECT_NEAR(corners[2].x - corners[0].x, 750, 1e-3);
    EXPECT_NEAR(corners[2].y - corners[0].y, 1334, 1e-3);
}

TEST_F(BackKeyTest, TheCurtainMovesUpBehindASecondOwnerAndBackAfterItsClosingHasEnded) {
    OpenWith(TestLayer::Middle, Kind::Dialog, CurtainDialog("lower"), Red);
    // Lets the first fade finish, so the move to the second owner starts from a settled Red.
    clock.AdvanceSeconds(0.2);
    auto gate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig upper = CurtainDialog("upper");
    upper.closeGate = gate;
    Probe* top = OpenWith(TestLayer::Front, Kind::Dialog, upper, Blue);

    EXPECT_THAT(Children(TestLayer::Front), ElementsAre("curtain", "upper"));
    EXPECT_THAT(Children(TestLayer::Middle), ElementsAre("lower"));
    clock.AdvanceSeconds(0.2);
    ExpectColor(Curtain()->Image()->color(), Blue);

    top->Close(false);
    // Longer than a whole fade: a curtain that had left at the start of the closing would already
    // show another colour or parent.
    clock.AdvanceSeconds(0.2);
    EXPECT_THAT(Children(TestLayer::Front), ElementsAre("curtain", "upper"));
    ExpectColor(Curtain()->Image()->color(), Blue);

    gate->SetResult();
    EXPECT_THAT(Children(TestLayer::Middle), ElementsAre("curtain", "lower"));
    // About halfway from Blue to Red both channels are near 0.5. A fade begun from clear would
    // have no blue in it, so this shows the curtain blending on from its current colour.
    clock.AdvanceSeconds(0.05);
    const Color midway = Curtain()->Image()->color();
    EXPECT_GT(midway.r, 0.1f);
    EXPECT_GT(midway.b, 0.1f);
    clock.AdvanceSeconds(0.1);
    ExpectColor(Curtain()->Image()->color(), Red);
    // The one curtain moved between the layers; no second one was left behind.
    EXPECT_EQ(CurtainCount(), 1);
}

TEST_F(BackKeyTest, RemovingTheLastOwnerFadesTheCurtainOutAndDestroysIt) {
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, CurtainDialog("dialog"));
    clock.AdvanceSeconds(0.2);
    ExpectColor(Curtain()->Image()->color(), DefaultCurtain);
    // Held separately, since Curtain() finds nothing once the object is gone, while this handle
    // can show when that happens.
    ObjectRef<GameObject> curtainObject(Curtain()->gameObject());

    dialog->Close(false);
    EXPECT_TRUE(curtainObject);
    // The owner is already closed here, but the curtain outlives it by its fade: present and paler
    // at 0.05 s, gone by 0.15 s.
    clock.AdvanceSeconds(0.05);
    ASSERT_TRUE(curtainObject);
    EXPECT_LT(curtainObject->GetComponent<Image>()->color().a, DefaultCurtain.a);
    clock.AdvanceSeconds(0.1);
    EXPECT_FALSE(curtainObject);
    EXPECT_EQ(CurtainCount(), 0);
}

TEST_F(BackKeyTest, AForcedCloseDestroysTheCurtainAtOnce) {
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, CurtainDialog("dialog"));
    ObjectRef<GameObject> curtainObject(Curtain()->gameObject());
    dialog->Close(true);
    EXPECT_EQ(dialog->closeForces, std::vector<bool>{true});
    // A forced close skips the fade. The object is marked within the call and disappears with the
    // next frame.
    EXPECT_TRUE(curtainObject->IsBeingDestroyed());
    clock.Advance();
    EXPECT_FALSE(curtainObject);

    // A new owner gets a new curtain.
    Open(TestLayer::Front, Kind::Dialog, CurtainDialog("again"));
    EXPECT_THAT(Children(TestLayer::Front), ElementsAre("curtain", "again"));
}

TEST_F(BackKeyTest, ACoveredOwnerTakesItsCurtainAlongWhenItIsHidden) {
    Probe* dialog = Open(TestLayer::Middle, Kind::Dialog, CurtainDialog("dialog"));
    // The same curtain is hidden and shown again rather than replaced, so this pointer serves for
    // both checks.
    Brivel::UI::Fader* curtain = Curtain();
    Probe* cover = Open(TestLayer::Front, Kind::Menu, Named("cover"));
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_FALSE(curtain->gameObject()->activeSelf());

    // With no gate the closing ends inside the call, so the dialog and its curtain are back
    // without a frame in between.
    cover->Close(false);
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_TRUE(curtain->gameObject()->activeSelf());
}

// ---- taps on the curtain, through the event system

class CurtainTapTest : public BackKeyTest {
protected:
    // The clock belongs to a base fixture and therefore exists before the simulator receives it.
    CurtainTapTest() : input(clock) {
        GameObject* system = GameObject::Create("EventSystem");
        system->AddComponent<EventSystem>();
        system->AddComponent<StandaloneInputModule>();
        eventSystem_ = system;
        // Gives the event system a frame before the first tap.
        clock.Advance();
    }
    // The event system stands outside the stack, so it is removed here, before the base fixtures
    // are torn down.
    ~CurtainTapTest() override { Object::DestroyImmediate(eventSystem_.Get()); }

    // Near the bottom-left corner: outside the centred dialogs, on the curtain. A frame first, so
    // what was just opened has been laid out and drawn.
    void TapCurtain() {
        clock.Advance();
        input.Tap({40, 40});
    }

    InputSimulator input;

private:
    ObjectRef<GameObject> eventSystem_;
};

TEST_F(CurtainTapTest, ATapOnTheCurtainClosesItsOwnerWithTheCurtainReason) {
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, CurtainDialog("dialog"));
    // Waits out the fade-in, so the tap meets a finished curtain.
    clock.AdvanceSeconds(0.2);

    TapCurtain();
    EXPECT_THAT(dialog->backs, ElementsAre(BackReason::Curtain));
    EXPECT_TRUE(dialog->Closed());
    EXPECT_TRUE(home->backs.empty());

    // With the curtain gone a tap there reaches nobody.
    clock.AdvanceSeconds(0.2);
    TapCurtain();
    EXPECT_TRUE(home->backs.empty());
}

TEST_F(CurtainTapTest, AnOwnerThatIgnoresCurtainTapsSwallowsThemButStillClosesOnTheBackKey) {
    ProbeConfig config = CurtainDialog("dialog");
    config.ignoreCurtainBack = true;
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, config);
    // Opened later but on a lower layer: the layer, not the order of opening, decides who is on
    // top.
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");

    TapCurtain();
    EXPECT_TRUE(dialog->backs.empty());
    EXPECT_TRUE(home->backs.empty());
    EXPECT_EQ(dialog->state(), ViewState::Opened);

    EXPECT_TRUE(stack->OnBack());
    // The single entry also confirms that the earlier tap left no record.
    EXPECT_THAT(dialog->backs, ElementsAre(BackReason::BackKey));
}

TEST_F(CurtainTapTest, ASubLayerAboveTheOwnerTakesTheTapFirst) {
    Probe* dialog = Open(TestLayer::Middle, Kind::Dialog, CurtainDialog("dialog"));
    ProbeConfig toast = Named("toast");
    toast.isParts = true;
    // A centred 200 x 80 toast does not reach the tapped corner. The tap lands on the dialog's
    // curtain, yet it is offered to the highest sub-layer first, just like the key.
    toast.size = {200, 80};
    Probe* top = Open(TestLayer::Front, Kind::Toast, toast);

    TapCurtain();
    EXPECT_THAT(top->backs, ElementsAre(BackReason::Curtain));
    EXPECT_TRUE(dialog->backs.empty());
    EXPECT_EQ(dialog->state(), ViewState::Opened);
}

TEST_F(CurtainTapTest, TapsDoNothingWhileTheStackIgnoresTheBackKey) {
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, CurtainDialog("dialog"));
    stack->SetIgnoreBackKey(true);
    TapCurtain();
    EXPECT_TRUE(dialog->backs.empty());
    // The ignored tap is dropped, not postponed: after this, one new tap produces exactly one
    // entry.
    stack->SetIgnoreBackKey(false);
    TapCurtain();
    EXPECT_THAT(dialog->backs, ElementsAre(BackReason::Curtain));
}

TEST_F(CurtainTapTest, AFailingCurtainTapIsLoggedAtTheStackAndNeverReachesTheEventSystem) {
    Testing::LogCapture capture;
    ProbeConfig config = CurtainDialog("dialog");
    config.failBack = true;
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, config);

    TapCurtain();
    // The probe records the reason even though its handler fails.
    EXPECT_THAT(dialog->backs, ElementsAre(BackReason::Curtain));
    EXPECT_TRUE(capture.Contains(LogType::Error, "[LayerHandler] the curtain tap on 'dialog' failed: back failed"));
    // One error and no exception entry: the failure is reported once, by the stack, and goes no
    // further.
    EXPECT_EQ(capture.Count(LogType::Exception), 0u);
    EXPECT_EQ(capture.Count(LogType::Error), 1u);
}

// On a phone with a notch, a safe-area layer's content area leaves bands at the top and bottom
// that screens do not lay out into; the curtain still covers them, and on a layer drawn through a
// camera it covers that layer at its own scale.
struct NotchedCase {
    const char* name;
    bool cameraLayer;
};

class NotchedCurtainTest : public CurtainTapTest, public ::testing::WithParamInterface<NotchedCase> {
protected:
    NotchedCurtainTest() {
        Screen::SetResolution(1125, 2436);
        // The area ends at 102 + 2202 = 2304, which leaves 2436 - 2304 = 132 pixels above it.
        Screen::SetSafeArea(Rect(0, 102, 1125, 2202));
        camera = GameObject::Create("ui camera")->AddComponent<Camera>();
        // A second stack beside the fixture's own, built after the screen has its notched shape.
        notched = std::make_unique<Stack>(Vector2(750, 1334), root()->transform(), DefaultCurtain);
        // The first layer, where the curtain is made, follows no safe area.
        notched->AddScreenSpaceOverlayLayer(TestLayer::Back, 30, false);
        notched->AddScreenSpaceOverlayLayer(TestLayer::Middle, 40, true);
        notched->AddScreenSpaceCameraLayer(TestLayer::Extra, camera, 50, 100, true);
    }
    ~NotchedCurtainTest() override {
        // The stack goes first, while the screen it was laid out for is still in place.
        notched.reset();
        Screen::SetResolution(750, 1334);
    }

    Camera* camera = nullptr;
    std::unique_ptr<Stack> notched;
};

TEST_P(NotchedCurtainTest, TheCurtainCoversTheWholeLayerAndCatchesTapsInTheInsets) {
    const TestLayer layer = GetParam().cameraLayer ? TestLayer::Extra : TestLayer::Middle;
    ProbeConfig config = CurtainDialog("dialog");
    config.log = &log;
    // Added by hand because the fixture's helpers open on its own stack; for the same reason the
    // log is set above.
    Probe* dialog = Keep(notched->Add<Probe>(layer, Kind::Dialog, ProbeTemplate(config), false));
    int taps = 0;
    // Counting through the override keeps the dialog open, so all three taps meet the same
    // curtain.
    Disposable tapped = dialog->OverrideBackObservable().Subscribe([&](Rx::Unit) { ++taps; });
    clock.AdvanceSeconds(0.2);

    Transform* placed = notched->GetContentTransform(layer)->Find("curtain");
    ASSERT_NE(placed, nullptr);
    const auto curtain = static_cast<RectTransform*>(placed)->GetWorldCorners();
    const auto canvas = notched->GetCanvasTransform(layer)->GetWorldCorners();
    // A canvas drawn through a camera can have any world size, so the tolerance scales with its
    // height: 1334 units would allow about 0.13.
    const float tolerance = 1e-4f * (canvas[2].y - canvas[0].y);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(curtain[i].x, canvas[i].x, tolerance);
        EXPECT_NEAR(curtain[i].y, canvas[i].y, tolerance);
        // Depth is compared too, so the curtain has to lie in the plane of its canvas.
        EXPECT_NEAR(curtain[i].z, canvas[i].z, tolerance);
    }

    // In the bottom inset (102 px), the top inset (132 px) and the middle, outside the dialog.
    for (Vector2 point : {Vector2(560, 40), Vector2(560, 2400), Vector2(40, 1218)}) {
        clock.Advance();
        input.Tap(point);
    }
    EXPECT_EQ(taps, 3);
    // The subscriber refers to the local `taps`, and the dialog outlives this function.
    tapped.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Layers, NotchedCurtainTest,
                         ::testing::Values(NotchedCase{"SafeAreaOverlay", false}, NotchedCase{"SafeAreaCamera", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace LayerTest
