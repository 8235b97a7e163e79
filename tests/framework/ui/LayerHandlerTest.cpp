/*
 * Drives a layer stack through adding, covering, moving, removing and masking sub-layers and pins
 * the exact order of what they are told. Probes made by Open write their notices into log, and the
 * fixture's two subscriptions write "add:" and "remove:" entries into the same log, so one
 * comparison shows how view callbacks and published kinds interleave. Task sources used as open or
 * close gates hold a transition halfway until the test completes them. Destroyed objects leave the
 * hierarchy only when the test clock advances, so checks on children or the Destroyed state come
 * after a clock step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LayerTestScene.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/ui/NativeTextService.h"
#include "tests/support/LogCapture.h"

namespace LayerTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every published kind twice: in adds or removes for checks on the kinds alone, and in log
// for their place among the probes' own notices. Tests clear the log after their set-up, so that a
// comparison covers just the step under test.
class LayerHandlerTest : public LayerStackFixture {
protected:
    LayerHandlerTest() {
        addSubscription = stack->AddObservable().Subscribe([this](Kind kind) {
            adds.push_back(kind);
            log.push_back("add:" + Engine::Enums::ToString(kind));
        });
        removeSubscription = stack->RemoveObservable().Subscribe([this](Kind kind) {
            removes.push_back(kind);
            log.push_back("remove:" + Engine::Enums::ToString(kind));
        });
    }
    ~LayerHandlerTest() override {
        // Both callbacks capture this and write to members that are destroyed before the base
        // fixture is. They have to be detached first, or a kind published during the base teardown
        // would reach dead vectors. One test disposes both earlier itself, so a second Dispose
        // must do no harm.
        addSubscription.Dispose();
        removeSubscription.Dispose();
    }

    std::vector<Kind> adds;
    std::vector<Kind> removes;
    Disposable addSubscription;
    Disposable removeSubscription;
};

// ---- adding

TEST_F(LayerHandlerTest, AddBuildsOnTopAndPublishesOnceTheOpeningHasEndedAfterTheCoverageNotices) {
    // The gate keeps the opening pending, so Open returns a probe in state Open and not yet
    // Opened. By then the position notice and the open call have already happened, while the
    // coverage notice and the add publication have not.
    auto gate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig config;
    config.name = "home";
    config.openGate = gate;
    Probe* home = Open(TestLayer::Back, Kind::Home, config);

    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Key(), TestLayer::Back);
    EXPECT_EQ(home->SubKey(), Kind::Home);
    EXPECT_EQ(home->state(), ViewState::Open);
    EXPECT_THAT(log, ElementsAre("home:index 0", "home:open"));
    EXPECT_THAT(adds, IsEmpty());

    // Completing the gate runs the rest of the opening inside this call: no clock step lies
    // between it and the checks. The refresh count of 1 belongs to the opening itself.
    gate->SetResult();
    EXPECT_EQ(home->state(), ViewState::Opened);
    EXPECT_EQ(home->refreshes, 1);
    EXPECT_THAT(log, ElementsAre("home:index 0", "home:open", "home:opened", "home:uncovered", "add:Home"));
}

TEST_F(LayerHandlerTest, AddOfAKindAlreadyThereMovesItToTheTopWithoutCloningOrPublishing) {
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    Open(TestLayer::Back, Kind::Menu, "menu");
    log.clear();
    adds.clear();

    // The name "home2" never shows up in the children or the log, which proves that the template
    // was not cloned. The existing probe is returned instead, and it moves from index 1 to 0 while
    // menu goes from 0 to 1 and becomes covered.
    Probe* again = Open(TestLayer::Back, Kind::Home, "home2");

    EXPECT_EQ(again, home);
    EXPECT_THAT(Children(TestLayer::Back), ElementsAre("menu", "home"));
    EXPECT_THAT(log, ElementsAre("home:uncovered", "home:index 0", "menu:covered", "menu:index 1 hideText"));
    EXPECT_THAT(adds, IsEmpty());
}

TEST_F(LayerHandlerTest, OverlapPutsASecondOfTheKindOnTopAndLookupsAddressTheTopOne) {
    Probe* lower = Open(TestLayer::Middle, Kind::Dialog, "lower");
    // The last argument allows the overlap. Without it, a second Add of the same kind would return
    // the existing probe, as the test above shows.
    Probe* upper = Open(TestLayer::Middle, Kind::Dialog, "upper", true);

    ASSERT_NE(lower, upper);
    EXPECT_EQ(stack->GetFirst<Probe>(TestLayer::Middle, Kind::Dialog), upper);
    EXPECT_TRUE(stack->Exists(TestLayer::Middle, Kind::Dialog));
    std::vector<Probe*> all;
    // Get walks from the top down, so its first element is the one that GetFirst returns.
    for (Probe* p : stack->Get<Probe>(TestLayer::Middle, Kind::Dialog)) all.push_back(p);
    EXPECT_THAT(all, ElementsAre(upper, lower));

    // Naming a kind once removes one sub-layer of it, the topmost, and leaves the lower one open.
    // No close gate is set, so the closing ends within the call and the states can be checked
    // without waiting for the task.
    stack->Remove(false, TestLayer::Middle, {Kind::Dialog}).Forget();
    EXPECT_EQ(stack->GetFirst<Probe>(TestLayer::Middle, Kind::Dialog), lower);
    EXPECT_EQ(upper->state(), ViewState::Closed);
    EXPECT_EQ(lower->state(), ViewState::Opened);
}

TEST_F(LayerHandlerTest, AddWithoutTemplateIsRefusedAndChangesNothing) {
    EXPECT_THROW(stack->Add<Probe>(TestLayer::Back, Kind::Home, Template<Probe>(), false), ArgumentException);
    EXPECT_FALSE(stack->Exists(TestLayer::Back, Kind::Home));
    EXPECT_THAT(Children(TestLayer::Back), IsEmpty());
    // A false result means that nothing claimed the back key: the refused Add left neither a
    // listed sub-layer nor a busy state behind.
    EXPECT_TRUE(stack->OnBack() == false);
}

TEST_F(LayerHandlerTest, ALookupOfAnotherTypeIsAnInvalidCast) {
    // A valid sub-layer type that Probe does not derive from, so the lookup compiles and fails
    // only on the entry it finds. A kind with no entry gives null instead of an error, as the last
    // check shows.
    class Other : public Brivel::UI::AbstractSubLayer<TestLayer, Kind> {};
    Open(TestLayer::Back, Kind::Home, "home");
    EXPECT_THROW(stack->GetFirst<Other>(TestLayer::Back, Kind::Home), InvalidCastException);
    EXPECT_EQ(stack->GetFirst<Probe>(TestLayer::Back, Kind::Menu), nullptr);
}

// ---- coverage and position notices

TEST_F(LayerHandlerTest, AFullScreenSubLayerCoversEverythingBelowItAcrossLayersButAPartialOneDoesNot) {
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    Probe* menu = Open(TestLayer::Middle, Kind::Menu, "menu");
    ProbeConfig toast;
    toast.name = "toast";
    // A partial sub-layer lets what lies below it stay visible, so toast on the front layer does
    // not cover popup later on.
    toast.isParts = true;
    Probe* top = Open(TestLayer::Front, Kind::Toast, toast);
    log.clear();

    stack->MoveBack(TestLayer::Back, home);  // the bottom entry already: nothing happens
    EXPECT_THAT(log, IsEmpty());

    Probe* second = Open(TestLayer::Middle, Kind::Popup, "popup");
    // Position notices run from the front layer to the back one before the opening starts, and the
    // index restarts in each layer: popup 0 and menu 1 in Middle, home 0 in Back. Coverage notices
    // follow in the same top-down order once the opening has ended. Toast is partial, so popup
    // stays uncovered; popup is full-screen, so menu and home below it are covered and
    // deactivated. The add is published last.
    EXPECT_THAT(log, ElementsAre("toast:index 0", "popup:index 0 hideText", "menu:index 1 hideText",
                                 "home:index 0 hideText", "popup:open", "popup:opened", "toast:uncovered",
                                 "popup:uncovered", "menu:covered", "home:covered", "add:Popup"));
    EXPECT_FALSE(home->gameObject()->activeSelf());
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_TRUE(top->gameObject()->activeSelf());
}

TEST_F(LayerHandlerTest, CoverageNoticesWaitUntilTheLastOpeningHasEnded) {
    Open(TestLayer::Back, Kind::Home, "home");
    auto firstGate = std::make_shared<TaskCompletionSource<>>();
    auto secondGate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig a;
    a.name = "a";
    a.openGate = firstGate;
    ProbeConfig b;
    b.name = "b";
    b.openGate = secondGate;
    Open(TestLayer::Middle, Kind::Menu, a);
    Open(TestLayer::Front, Kind::Dialog, b);
    log.clear();

    // Menu's own opening is over, so its add is published, but b is still opening and the coverage
    // notices are held back for the whole stack.
    firstGate->SetResult();
    EXPECT_THAT(log, ElementsAre("a:opened", "add:Menu"));

    // With no opening left, a single pass from the top tells everyone: b is uncovered, and a and
    // home beneath it are covered. Only then does b's own add follow.
    secondGate->SetResult();
    EXPECT_THAT(log, ElementsAre("a:opened", "add:Menu", "b:opened", "b:uncovered", "a:covered", "home:covered",
                                 "add:Dialog"));
    EXPECT_THAT(adds, ElementsAre(Kind::Home, Kind::Menu, Kind::Dialog));
}

TEST_F(LayerHandlerTest, PositionNoticesCountFromTheTopOfEachLayerAndCarryTheHideTextFlagDownward) {
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    Probe* menu = Open(TestLayer::Back, Kind::Menu, "menu");
    ProbeConfig keep;
    keep.name = "overlay";
    keep.isParts = true;
    // Overlay leaves native texts below it visible, so the hide flag is still false when the count
    // reaches the next sub-layer down.
    keep.notHideNativeText = true;
    Probe* overlay = Open(TestLayer::Front, Kind::Toast, keep);

    // Overlay and menu are each on top of their own layer and get 0; home lies under menu in the
    // same layer and gets 1. The hide flag, unlike the index, carries on across layers.
    EXPECT_EQ(overlay->lastIndex, 0);
    EXPECT_EQ(menu->lastIndex, 0);
    EXPECT_EQ(home->lastIndex, 1);
    EXPECT_FALSE(menu->lastHideText);
    EXPECT_TRUE(home->lastHideText);  // the menu above it hides native texts

    // Dialog slips in between overlay and menu. Overlay hides nothing, so dialog keeps its texts,
    // but dialog hides those of menu although menu is in another layer and still has index 0
    // there.
    Probe* dialog = Open(TestLayer::Middle, Kind::Dialog, "dialog");
    EXPECT_FALSE(overlay->lastHideText);
    EXPECT_FALSE(dialog->lastHideText);
    EXPECT_TRUE(menu->lastHideText);
}

// ---- order of the children

TEST_F(LayerHandlerTest, ListedSubLayersComeFirstInListOrderAndOneStillClosingComesAfterThem) {
    Open(TestLayer::Back, Kind::Home, "home");
    auto gate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig closing;
    closing.name = "menu";
    closing.closeGate = gate;
    Probe* menu = Open(TestLayer::Back, Kind::Menu, closing);
    EXPECT_THAT(Children(TestLayer::Back), ElementsAre("home", "menu"));

    // The closing starts and menu leaves the list, but the gate keeps its object alive among the
    // children. Adding another sub-layer then puts the listed ones first, as home and other, and
    // pushes the closing one to the end.
    Task<void> removal = menu->CloseWait(false);
    Open(TestLayer::Back, Kind::Other, "other");
    EXPECT_THAT(Children(TestLayer::Back), ElementsAre("home", "other", "menu"));
    EXPECT_FALSE(removal.IsCompleted());

    gate->SetResult();
    EXPECT_TRUE(removal.IsCompletedSuccessfully());
    EXPECT_EQ(menu->state(), ViewState::Closed);
    // Closed is not yet destroyed: the object stays a child until the clock moves on.
    clock.Advance();
    EXPECT_THAT(Children(TestLayer::Back), ElementsAre("home", "other"));
}

TEST_F(LayerHandlerTest, MovesChangeTheListAndTheChildOrderOnlyWhenNeeded) {
    Probe* a = Open(TestLayer::Back, Kind::Home, "a");
    Probe* b = Open(TestLayer::Back, Kind::Menu, "b");
    Probe* c = Open(TestLayer::Back, Kind::Other, "c");
    log.clear();

    // c is already on top and a already at the bottom, so neither call may send a notice.
    c->MoveFront();
    a->MoveBack();
    EXPECT_THAT(log, IsEmpty());

    a->MoveFront();
    EXPECT_THAT(Children(TestLayer::Back), ElementsAre("b", "c", "a"));
    // From b, c, a this gives c, a, b. The MoveBack that follows finds c at the bottom already and
    // changes nothing. Counted from the top, b is 0, a is 1 and c is 2.
    b->MoveFront();
    c->MoveBack();
    EXPECT_THAT(Children(TestLayer::Back), ElementsAre("c", "a", "b"));
    EXPECT_EQ(b->lastIndex, 0);
    EXPECT_EQ(c->lastIndex, 2);

    // A sub-layer can be moved only within the layer that lists it; a is listed in Back, not in
    // Middle.
    EXPECT_THROW(stack->MoveFront(TestLayer::Middle, a), ArgumentException);
}

// ---- removals

TEST_F(LayerHandlerTest, ARemovalByKindsPublishesEachKindAtOnceBeforeTheClosingsAndWaitsForAll) {
    auto gate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig slow;
    slow.name = "menu";
    slow.closeGate = gate;
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    Probe* menu = Open(TestLayer::Back, Kind::Menu, slow);
    log.clear();

    // Kinds are handled in the order given, not in list order, and Dialog is skipped without an
    // error because none is open. Both kinds are published before the first close call. Home then
    // closes at once, while menu waits at its gate and keeps the returned task pending.
    Task<void> removal = stack->Remove(false, TestLayer::Back, {Kind::Menu, Kind::Dialog, Kind::Home});
    EXPECT_THAT(removes, ElementsAre(Kind::Menu, Kind::Home));
    EXPECT_THAT(log, ElementsAre("remove:Menu", "remove:Home", "menu:close", "home:close", "home:closed"));
    EXPECT_FALSE(removal.IsCompleted());
    // Home is gone from the lookups as soon as the removal starts, whether or not all the closings
    // have ended.
    EXPECT_FALSE(stack->Exists(TestLayer::Back, Kind::Home));
    // While the removal is running the stack claims the back key without acting on it; once the
    // gate is completed, OnBack returns false because nothing is left.
    EXPECT_TRUE(stack->OnBack());  // busy

    gate->SetResult();
    EXPECT_TRUE(removal.IsCompletedSuccessfully());
    EXPECT_EQ(home->state(), ViewState::Closed);
    EXPECT_EQ(menu->state(), ViewState::Closed);
    EXPECT_FALSE(stack->OnBack());
    clock.Advance();
    EXPECT_EQ(home->state(), ViewState::Destroyed);
    EXPECT_THAT(Children(TestLayer::Back), IsEmpty());
}

TEST_F(LayerHandlerTest, AnEmptyKindListCompletesAtOnceAndLeavesEverythingAlone) {
    ProbeConfig dialog;
    dialog.name = "dialog";
    dialog.useCurtain = true;
    Open(TestLayer::Front, Kind::Dialog, dialog);
    log.clear();

    // An empty list means no kinds, not all kinds; emptying a layer is the job of RemoveAll. The
    // curtain that dialog asked for must stay in place too.
    Task<void> removal = stack->Remove(true, TestLayer::Front, {});
    EXPECT_TRUE(removal.IsCompletedSuccessfully());
    EXPECT_THAT(log, IsEmpty());
    EXPECT_NE(stack->GetContentTransform(TestLayer::Front)->Find("curtain"), nullptr);
}

TEST_F(LayerHandlerTest, AFailingRemoveListenerIsLoggedAndTheRemovalStillFinishes) {
    Testing::LogCapture capture;
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    Open(TestLayer::Middle, Kind::Menu, "menu");
    EXPECT_FALSE(home->gameObject()->activeSelf());

    // A subscriber of the remove stream that throws leaves the removal to finish.
    auto failing = stack->RemoveObservable().Subscribe([](Kind) { throw std::runtime_error("listener failed"); });
    // The throw is caught and logged with the kind and the message, and the rest of the removal
    // goes on. Home being active again at index 0 shows that the coverage and position notices
    // were still sent after the failure.
    Task<void> removal = stack->Remove(false, TestLayer::Middle, {Kind::Menu});
    failing.Dispose();

    EXPECT_TRUE(removal.IsCompletedSuccessfully());
    EXPECT_TRUE(capture.Contains(LogType::Error, "[LayerHandler] the remove notice of Menu failed: listener failed"));
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_EQ(home->lastIndex, 0);
}

TEST_F(LayerHandlerTest, RemoveAllTakesEveryKindBottomFirst) {
    Open(TestLayer::Back, Kind::Home, "home");
    Open(TestLayer::Back, Kind::Menu, "menu");
    Open(TestLayer::Back, Kind::Home, "home2", true);

    // The list is home, menu, home2, so Home is published twice: there is one notice for each
    // sub-layer, not one for each kind.
    Task<void> removal = stack->RemoveAll(TestLayer::Back, false);
    EXPECT_TRUE(removal.IsCompletedSuccessfully());
    EXPECT_THAT(removes, ElementsAre(Kind::Home, Kind::Menu, Kind::Home));
    EXPECT_FALSE(stack->Exists(TestLayer::Back, Kind::Home));
}

TEST_F(LayerHandlerTest, AListedSubLayerDestroyedFromOutsideLeavesItsListAsARemovalWould) {
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    ProbeConfig partial;
    partial.name = "dialog";
    partial.useCurtain = true;
    // Dialog does not cover home, so only menu keeps home inactive, and home can come back as soon
    // as menu is gone.
    partial.isParts = true;
    partial.size = {300, 200};
    Probe* dialog = Open(TestLayer::Middle, Kind::Dialog, partial);
    ProbeConfig cover;
    cover.name = "menu";
    cover.useCurtain = true;
    Probe* menu = Open(TestLayer::Front, Kind::Menu, cover);
    EXPECT_FALSE(home->gameObject()->activeSelf());
    EXPECT_THAT(Children(TestLayer::Front), ElementsAre("curtain", "menu"));
    log.clear();

    // This bypasses the stack: no close call is made, and the object goes when the clock advances.
    // The stack then publishes the kind and sends fresh coverage and position notices. Home is
    // visible again behind the partial dialog but still gets the hide flag, since dialog hides
    // native texts. The curtain ends up directly before dialog.
    Object::Destroy(menu->gameObject());
    clock.Advance();
    EXPECT_FALSE(stack->Exists(TestLayer::Front, Kind::Menu));
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_THAT(log, ElementsAre("remove:Menu", "dialog:uncovered", "dialog:index 0", "home:uncovered", "home:index 0 hideText"));
    EXPECT_THAT(Children(TestLayer::Middle), ElementsAre("curtain", "dialog"));
    EXPECT_THAT(Children(TestLayer::Front), IsEmpty());

    // The back key now reaches what is left; its own destroy after the closing is no second removal.
    EXPECT_TRUE(stack->OnBack());
    clock.Advance();
    EXPECT_EQ(dialog->state(), ViewState::Destroyed);
    EXPECT_THAT(removes, ElementsAre(Kind::Menu, Kind::Dialog));
}

TEST_F(LayerHandlerTest, SubLayersTornDownWithTheirLayersAreAnnouncedGoneButNotReSorted) {
    ProbeConfig lower;
    lower.name = "lower";
    lower.useCurtain = true;
    Open(TestLayer::Middle, Kind::Dialog, lower);
    ProbeConfig upper = lower;
    upper.name = "upper";
    Open(TestLayer::Front, Kind::Dialog, upper);
    Open(TestLayer::Back, Kind::Home, "home");
    log.clear();

    // The whole hierarchy goes at once, taking the canvases and the curtain with it. Each of the
    // three sub-layers is still published as removed, but the log holds no index or coverage
    // entries, since no survivors remain to be told.
    Object::Destroy(root());
    clock.Advance();
    EXPECT_THAT(log, ElementsAre("remove:Home", "remove:Dialog", "remove:Dialog"));
    EXPECT_EQ(GameObject::Find("curtain"), nullptr);
    EXPECT_EQ(stack->GetContentTransform(TestLayer::Front), nullptr);
}

// ---- layers

TEST_F(LayerHandlerTest, ASortingOrderInUseIsRefusedBeforeAnythingIsBuiltOrRegistered) {
    try {
        // The key Extra is free, but order 15 belongs to Middle. The checks after the catch make
        // sure that the order is tested before a canvas is created or the key stored.
        stack->AddScreenSpaceOverlayLayer(TestLayer::Extra, 15, true);
        FAIL() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.Message(), "[LayerHandler] same sorting order already exists. order => 15, layer => Middle");
    }
    EXPECT_EQ(root()->transform()->Find("Extra"), nullptr);
    EXPECT_EQ(stack->GetContentTransform(TestLayer::Extra), nullptr);

    // The refused call left no safe-area registration behind either.
    Screen::SetSafeArea(Rect(0, 100, 750, 1134));
    Stack other(Vector2(750, 1334), root()->transform(), Color::clear());
    other.AddScreenSpaceOverlayLayer(TestLayer::Back, 10, false);
    // This call asks for the safe area and fails on the used order 10. Extra is then added without
    // the safe area, so a registration left from the failed call would show in the expansion
    // below.
    EXPECT_THROW(other.AddScreenSpaceOverlayLayer(TestLayer::Extra, 10, true), ArgumentException);
    other.AddScreenSpaceOverlayLayer(TestLayer::Extra, 11, false);
    auto* element = GameObject::CreateUI("element", other.GetContentTransform(TestLayer::Extra));
    auto* rect = static_cast<RectTransform*>(element->transform());
    other.SafeAreaExpansion(TestLayer::Extra, rect, Brivel::UI::ExpansionDirection::All);
    // The safe area leaves 100 units free at the bottom and at the top of the 1334 high screen.
    // The rect still reaches just 50 units each way from its anchor, so the expansion has not
    // widened it.
    EXPECT_EQ(rect->offsetMin(), Vector2(-50, -50));
    EXPECT_EQ(rect->offsetMax(), Vector2(50, 50));
}

TEST_F(LayerHandlerTest, CameraAndWorldLayersTakeTheirCameraOrderDistanceAndParent) {
    // The inset must be set before the layers are added, because the anchors are worked out at
    // that point. Setting the full screen again further down does not change them.
    Screen::SetSafeArea(Rect(0, 100, 750, 1134));
    Stack other(Vector2(750, 1334), root()->transform(), Color::clear());
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    Transform* worldRoot = GameObject::CreateUI("world")->transform();
    other.AddScreenSpaceCameraLayer(TestLayer::Back, camera, 10, 600, true);
    other.AddWorldSpaceLayer(TestLayer::Front, worldRoot, Vector2(100, 200), camera, 20, 5);
    Screen::SetSafeArea(Rect(0, 0, 750, 1334));

    RectTransform* cameraRoot = other.GetCanvasTransform(TestLayer::Back);
    auto* cameraCanvas = cameraRoot->GetComponent<Canvas>();
    EXPECT_EQ(cameraRoot->parent(), root()->transform());
    EXPECT_EQ(cameraCanvas->renderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(cameraCanvas->worldCamera(), camera);
    EXPECT_EQ(cameraCanvas->sortingOrder(), 10);
    EXPECT_EQ(cameraCanvas->planeDistance(), 600);
    EXPECT_EQ(cameraRoot->GetComponent<CanvasScaler>()->referenceResolution(), Vector2(750, 1334));
    // The area starts at y = 100 and is 1134 high, so it ends at 1234; both are divided by the
    // screen height of 1334. Its width is the full 750, which gives 0 and 1 on the x axis.
    EXPECT_EQ(other.GetContentTransform(TestLayer::Back)->anchorMin(), Vector2(0, 100.0f / 1334));
    EXPECT_EQ(other.GetContentTransform(TestLayer::Back)->anchorMax(), Vector2(1, 1234.0f / 1334));

    // A world-space layer hangs under its own root at its own resolution, and ignores the safe area.
    RectTransform* worldCanvasRoot = other.GetCanvasTransform(TestLayer::Front);
    auto* worldCanvas = worldCanvasRoot->GetComponent<Canvas>();
    EXPECT_EQ(worldCanvasRoot->parent(), worldRoot);
    EXPECT_EQ(worldCanvas->renderMode(), RenderMode::WorldSpace);
    EXPECT_EQ(worldCanvas->worldCamera(), camera);
    EXPECT_EQ(worldCanvas->sortingOrder(), 20);
    EXPECT_EQ(worldCanvas->planeDistance(), 5);
    EXPECT_EQ(worldCanvasRoot->GetComponent<CanvasScaler>()->referenceResolution(), Vector2(100, 200));
    EXPECT_EQ(other.GetContentTransform(TestLayer::Front)->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(other.GetContentTransform(TestLayer::Front)->anchorMax(), Vector2(1, 1));
}

TEST_F(LayerHandlerTest, ASecondLayerUnderTheSameKeyIsRefused) {
    try {
        // Order 40 is unused, so only the key can be the reason for the refusal. The layer already
        // there keeps its order of 20.
        stack->AddScreenSpaceOverlayLayer(TestLayer::Front, 40, false);
        FAIL() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.Message(), "[LayerHandler] same key already exists. key => Front");
    }
    EXPECT_EQ(stack->GetCanvasTransform(TestLayer::Front)->GetComponent<Canvas>()->sortingOrder(), 20);
}

TEST_F(LayerHandlerTest, AMissingLayerFailsTheLookupsThatNeedIt) {
    // A missing layer is met in three ways. The transform getters return null, operations on its
    // sub-layers or its active state throw, and RemoveLayer, UpdateLayerRenderType and
    // ResetLayerHitEnable do nothing. Callers depend on which is which, down to the exception
    // type.
    EXPECT_EQ(stack->GetContentTransform(TestLayer::Extra), nullptr);
    EXPECT_EQ(stack->GetCanvasTransform(TestLayer::Extra), nullptr);
    try {
        stack->Exists(TestLayer::Extra, Kind::Home);
        FAIL() << "no error";
    } catch (const NullReferenceException& e) {
        EXPECT_EQ(e.Message(), "[LayerHandler] not found Extra layer canvas.");
    }
    EXPECT_THROW(stack->Add<Probe>(TestLayer::Extra, Kind::Home, ProbeTemplate({}), false), NullReferenceException);
    EXPECT_THROW(stack->SetActiveLayer(false, TestLayer::Extra, {}), KeyNotFoundException);
    EXPECT_THROW(stack->IsActiveLayer(TestLayer::Extra), KeyNotFoundException);
    // Reading the result also brings out an error that is stored in the task and not thrown by the
    // call itself.
    EXPECT_THROW(stack->Remove(false, TestLayer::Extra, {Kind::Home}).Result(), NullReferenceException);
    EXPECT_TRUE(stack->RemoveLayer(TestLayer::Extra, false).IsCompletedSuccessfully());
    stack->UpdateLayerRenderType(TestLayer::Extra, RenderMode::WorldSpace);
    stack->ResetLayerHitEnable(TestLayer::Extra);
}

TEST_F(LayerHandlerTest, RemoveLayerClosesItsSubLayersAndFreesKeyAndOrder) {
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, "dialog");
    Task<void> removal = stack->RemoveLayer(TestLayer::Front, true);
    EXPECT_TRUE(removal.IsCompletedSuccessfully());
    // The flag given to RemoveLayer reaches the close call of each sub-layer, here exactly once.
    EXPECT_EQ(dialog->closeForces, std::vector<bool>{true});
    // The layer is unregistered at once, while its canvas object leaves the root only with the
    // clock step below.
    EXPECT_EQ(stack->GetContentTransform(TestLayer::Front), nullptr);
    EXPECT_FALSE(stack->OnBack());
    clock.Advance();
    EXPECT_EQ(root()->transform()->Find("Front"), nullptr);

    // Reusing both the key and order 20 would be refused if either were still registered.
    stack->AddScreenSpaceOverlayLayer(TestLayer::Front, 20, false);
    EXPECT_NE(root()->transform()->Find("Front"), nullptr);
    Open(TestLayer::Front, Kind::Dialog, "again");
    EXPECT_TRUE(stack->OnBack());
}

TEST_F(LayerHandlerTest, SetActiveLayerLeavesTheIgnoredKindsAndTheCanvasAlone) {
    Probe* home = Open(TestLayer::Back, Kind::Home, "home");
    ProbeConfig parts;
    parts.name = "menu";
    // Menu is partial so that it does not cover home. Otherwise home would be inactive already and
    // could not show that its kind was ignored.
    parts.isParts = true;
    Probe* menu = Open(TestLayer::Back, Kind::Menu, parts);

    stack->SetActiveLayer(false, TestLayer::Back, {Kind::Home});
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    // IsActiveLayer reports on the canvas, which SetActiveLayer does not switch; only the objects
    // of the sub-layers change.
    EXPECT_TRUE(stack->IsActiveLayer(TestLayer::Back));
}

TEST_F(LayerHandlerTest, RefreshReachesEverySubLayerAndItsErrorsStayWithTheSubLayer) {
    Testing::LogCapture capture;
    ProbeConfig failing;
    failing.name = "failing";
    failing.failRefresh = true;
    Probe* a = Open(TestLayer::Back, Kind::Home, failing);
    Probe* b = Open(TestLayer::Front, Kind::Dialog, "b");

    // Failing calls are counted too, and neither the opening nor this refresh is stopped by the
    // error. Each probe ends at 2, one from its opening and one from here, and the error turns
    // into a warning that names the sub-layer.
    stack->Refresh();
    EXPECT_EQ(a->refreshes, 1 + 1);  // the opening refreshed once already
    EXPECT_EQ(b->refreshes, 2);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "Refresh of 'failing' failed: refresh failed"));
}

// ---- touch masks

TEST_F(LayerHandlerTest, TouchMasksCountAndNeverGoBelowZero) {
    Probe* dialog = Open(TestLayer::Front, Kind::Dialog, "dialog");
    auto* raycaster = stack->GetCanvasTransform(TestLayer::Front)->GetComponent<GraphicRaycaster>();

    // Two disables take the count to 2. The first enable leaves 1 and touches stay off; the second
    // reaches 0 and turns both the raycaster and the sub-layer's group back on.
    stack->SetLayerHitEnable(TestLayer::Front, false);
    stack->SetLayerHitEnable(TestLayer::Front, false);
    EXPECT_FALSE(raycaster->enabled());
    EXPECT_FALSE(dialog->group()->blocksRaycasts());

    stack->SetLayerHitEnable(TestLayer::Front, true);
    EXPECT_FALSE(raycaster->enabled());
    stack->SetLayerHitEnable(TestLayer::Front, true);
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_TRUE(dialog->group()->blocksRaycasts());

    // An enable without a disable before it leaves the layer taking touches.
    stack->SetLayerHitEnable(TestLayer::Front, true);
    // The surplus enable stops at 0, so a single disable gives 1 and masks the layer. Had the
    // count dropped to -1, that disable would have reached just 0 and left touches on.
    EXPECT_TRUE(raycaster->enabled());
    stack->SetLayerHitEnable(TestLayer::Front, false);
    EXPECT_FALSE(raycaster->enabled());
}

TEST_F(LayerHandlerTest, ASubLayerAddedToAMaskedLayerStartsWithTouchesOffUntilTheMaskIsReset) {
    stack->SetLayerHitEnable(TestLayer::Middle, false);
    Probe* menu = Open(TestLayer::Middle, Kind::Menu, "menu");
    // The mask was set before the sub-layer existed, so the stack has to pass the state on while
    // adding it.
    EXPECT_FALSE(menu->lastHitEnable);
    EXPECT_FALSE(menu->group()->blocksRaycasts());

    // A reset drops the whole count in one step, with no need to match each disable.
    stack->ResetLayerHitEnable(TestLayer::Middle);
    EXPECT_TRUE(menu->group()->blocksRaycasts());
    EXPECT_TRUE(stack->GetCanvasTransform(TestLayer::Middle)->GetComponent<GraphicRaycaster>()->enabled());

    Probe* unmasked = Open(TestLayer::Back, Kind::Home, "home");
    // On an unmasked layer no hit notice is sent at all, neither when adding nor by a reset that
    // has nothing to clear.
    EXPECT_EQ(unmasked->hitEnables, 0);
    stack->ResetLayerHitEnable(TestLayer::Back);  // never masked
    EXPECT_EQ(unmasked->hitEnables, 0);
    EXPECT_THROW(stack->SetLayerHitEnable(TestLayer::Extra, false), NullReferenceException);
}

TEST_F(LayerHandlerTest, SubLayersThatOutliveTheirStackFindNoStack) {
    auto gate = std::make_shared<TaskCompletionSource<>>();
    ProbeConfig slow;
    slow.name = "closing";
    slow.closeGate = gate;
    Probe* closing = Open(TestLayer::Back, Kind::Menu, slow);
    Probe* listed = Open(TestLayer::Front, Kind::Dialog, "listed");
    // The closing is under way when the stack goes, so the sub-layer has to finish it without its
    // owner.
    Task<void> removal = closing->CloseWait(false);
    addSubscription.Dispose();
    removeSubscription.Dispose();

    stack.reset();
    gate->SetResult();
    EXPECT_TRUE(removal.IsCompletedSuccessfully());
    EXPECT_EQ(closing->state(), ViewState::Closed);
    // Once the stack is gone, a new CloseWait fails for both the closed sub-layer and the one that
    // was still listed. MoveFront, by contrast, has to return quietly.
    EXPECT_THROW(closing->CloseWait(false).Result(), InvalidOperationException);
    EXPECT_THROW(listed->CloseWait(false).Result(), InvalidOperationException);
    listed->MoveFront();
}

// ---- native text service

TEST_F(LayerHandlerTest, TheNativeTextServiceStartsThreeFramesLaterOnceAndEndsWithDispose) {
    auto plugin = std::make_shared<Platform::RecordingNativeTextPlugin>();
    // Keep the registration in a variable for the whole test, so that the service finds the
    // recording plugin when it starts.
    auto registration = plugin->Register();
    ASSERT_FALSE(Brivel::UI::NativeTextService::Initialized());

    // Repeated calls must not start the service again, either while the first start is pending or
    // after it has happened. Two frames are not enough and the third starts it. After the last
    // call three more frames pass, so that a second start would have shown up in the count of
    // "init".
    stack->InitializeNativeText(1);
    stack->InitializeNativeText(1);
    clock.AdvanceFrames(2);
    EXPECT_FALSE(Brivel::UI::NativeTextService::Initialized());
    clock.Advance();
    EXPECT_TRUE(Brivel::UI::NativeTextService::Initialized());
    stack->InitializeNativeText(1);
    clock.AdvanceFrames(3);

    EXPECT_EQ(plugin->CountOf("init"), 1u);
    // An argument of 0 is rejected even though the service is already running, so the range is
    // checked on repeated calls as well.
    EXPECT_THROW(stack->InitializeNativeText(0), ArgumentOutOfRangeException);

    stack->Dispose();
    EXPECT_FALSE(Brivel::UI::NativeTextService::Initialized());
    EXPECT_EQ(plugin->Calls().back().method, "destroy");
}

}  // namespace
}  // namespace LayerTest
