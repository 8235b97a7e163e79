/*
 * Runs the layer facade through opening, reusing, overlapping and closing screens, and through its
 * canvases, touch masks, back key and template caches. FacadeTest registers a builder for the
 * Setting kind, so the tests open real Screen objects through the normal loading path. An open
 * gives a task, which a test either awaits or inspects first to see what was done before the clock
 * moved. Tests that need other settings dispose the fixture's facade before they build a new one
 * under the same canvas root. The builder registry is shared between tests, so whatever a fixture
 * registers it also takes out again.
 */
#include <memory>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Selectable.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "framework/ui/Fader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/core/RectTransformExtension.h"
#include "tests/support/LogCapture.h"

namespace LayerHandlerTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using ::testing::ElementsAre;

// A full-screen app screen.
class Screen : public Tamsine::AbstractSubLayer {};
// Another screen class registered at a second kind's path.
class OtherScreen : public Tamsine::AbstractSubLayer {};

// Serves as the builder for Setting and for the kinds of the cache tests, so a screen's class says
// nothing about its kind here. The static_cast is unchecked and relies on CreateUI giving the
// object a RectTransform.
Engine::GameObject* BuildScreenOfTest(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Screen", parent);
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(go->transform()));
    go->AddComponent<Screen>();
    return go;
}

class FacadeTest : public UiKitTest::UiKitFixture {
protected:
    // The base fixture is complete before this body runs, and no test body has started yet, so the
    // builder is in place for the first open.
    FacadeTest() { Engine::Templates::Register(Path(SubLayerType::Setting), &BuildScreenOfTest); }
    ~FacadeTest() override { Engine::Templates::Unregister(Path(SubLayerType::Setting)); }
    static const std::string& Path(SubLayerType kind) { return Tamsine::SubLayerTypeExtension::ToResourcePath(kind); }
    // Copies the handler's sequence into a vector so that size and order can both be compared. The
    // order is the handler's own, newest first: after first and then second are opened, it gives
    // {second, first}.
    std::vector<Screen*> All(LayerType layer) {
        std::vector<Screen*> all;
        for (Screen* screen : layers->handler().Get<Screen>(layer, SubLayerType::Setting)) all.push_back(screen);
        return all;
    }
};

TEST_F(FacadeTest, TheThreeOpeningRulesForAKindThatIsOpen) {
    Screen* first = Keep(Await(layers->AddAsync<Screen>(LayerType::Middle, SubLayerType::Setting)));
    ASSERT_NE(first, nullptr);
    // The dialog goes in above the first screen. Without it the screen would already be the last
    // child, and the check for the move to the top would pass even if nothing moved.
    Keep(Await(layers->AddDialog(LayerType::Middle)));

    // Reused and moved on top, at once.
    Engine::Task<Screen*> again = layers->AddAsync<Screen>(LayerType::Middle, SubLayerType::Setting);
    // Looked at before any await or clock step, so the reuse has to happen inside the call itself.
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), first);
    Engine::RectTransform* middle = layers->GetContentTransform(LayerType::Middle);
    EXPECT_EQ(middle->GetChild(middle->childCount() - 1), first->transform());

    // AddFirstAsync refuses a kind that is already open: the result is null and the layer still
    // holds one screen.
    EXPECT_EQ(Await(layers->AddFirstAsync<Screen>(LayerType::Middle, SubLayerType::Setting)), nullptr);
    EXPECT_EQ(All(LayerType::Middle).size(), 1u);

    // AddOverlappingAsync is the variant that ignores the open screen, so the layer now holds two
    // of the same kind.
    Screen* second = Keep(Await(layers->AddOverlappingAsync<Screen>(LayerType::Middle, SubLayerType::Setting)));
    EXPECT_NE(second, first);
    EXPECT_THAT(All(LayerType::Middle), ElementsAre(second, first));
}

TEST_F(FacadeTest, AClosedScreenCountsAsNotOpen) {
    Screen* first = Keep(Await(layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting)));
    Await(layers->RemoveAsync(LayerType::Back, {SubLayerType::Setting}));
    EXPECT_TRUE(first->Closed());
    // AddFirstAsync is the strictest probe here. It would give null if the closed screen still
    // counted as open, so a non-null result shows that the kind is free again.
    Screen* next = Keep(Await(layers->AddFirstAsync<Screen>(LayerType::Back, SubLayerType::Setting)));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
}

TEST_F(FacadeTest, TwoOpensBeforeTheTemplateHasLoadedGiveTheSameScreen) {
    Engine::Task<Screen*> a = layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting);
    Engine::Task<Screen*> b = layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting);
    // Proves that both calls were made while the load was still pending. Had the first finished
    // already, this would only repeat the plain reuse case.
    EXPECT_FALSE(a.IsCompleted());
    Screen* first = Keep(Await(std::move(a)));
    EXPECT_EQ(Await(std::move(b)), first);
    // Equal pointers alone would not rule out a second screen left in the layer, so the count is
    // checked too.
    EXPECT_EQ(All(LayerType::Back).size(), 1u);
}

TEST_F(FacadeTest, AContainerForceClosesItsScreensAndOneGoneMeanwhileClosesTheNewScreen) {
    auto container = std::make_shared<Engine::CompositeDisposable>();
    Screen* held = Keep(Await(layers->AddFirstAsync<Screen>(LayerType::Back, SubLayerType::Setting, container)));
    ASSERT_NE(held, nullptr);
    // No clock step lies between Dispose and the check, so the screen has to close inside the
    // call, without waiting for a fade or a frame.
    container->Dispose();
    EXPECT_TRUE(held->Closed());

    auto shortLived = std::make_shared<Engine::CompositeDisposable>();
    Engine::Task<Screen*> opening =
        layers->AddFirstAsync<Screen>(LayerType::Back, SubLayerType::Setting, shortLived);
    // Drops the test's only reference while the template is still loading. The pending open must
    // not keep the container alive, or the new screen would stay open with nobody left to close
    // it.
    shortLived.reset();
    Screen* orphan = Keep(Await(std::move(opening)));
    // The caller still gets the screen and not null, but it is closed already, so code that awaits
    // such an open has to check Closed() as well.
    ASSERT_NE(orphan, nullptr);
    EXPECT_TRUE(orphan->Closed());
    EXPECT_FALSE(layers->Exists(LayerType::Back, SubLayerType::Setting));
}

TEST_F(FacadeTest, AContainerKeepsNothingOfAScreenThatIsGone) {
    auto container = std::make_shared<Engine::CompositeDisposable>();
    for (int i = 0; i < 3; ++i) {
        Screen* screen = Await(layers->AddFirstAsync<Screen>(LayerType::Back, SubLayerType::Setting, container));
        ASSERT_NE(screen, nullptr);
        // One entry in each round. If entries of destroyed screens stayed behind, the second round
        // would read 2 and the third 3.
        EXPECT_EQ(container->Count(), 1u);
        Engine::Object::Destroy(screen->gameObject());
        // The screen is destroyed directly and not closed through the facade, so the container has
        // to learn of it from the object's end. Two frames give that time to happen.
        clock.AdvanceFrames(2);
        EXPECT_EQ(container->Count(), 0u);
    }
    // The three screens no longer exist, so this must find nothing to close.
    container->Dispose();
}

TEST_F(FacadeTest, AKindWithoutTemplateIsLoggedAndTheOpenFails) {
    Engine::Testing::LogCapture logs;
    // FacadeTest registers a builder for Setting alone, so StampView has none. The failure arrives
    // through the task and not as an exception from the call.
    Engine::Task<OtherScreen*> opening = layers->AddAsync<OtherScreen>(LayerType::Front, SubLayerType::StampView);
    clock.AdvanceFrames(2);
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_TRUE(opening.IsFaulted());
    opening.Exception();
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "StampView : not found resource."));
    EXPECT_FALSE(layers->Exists(SubLayerType::StampView));
}

TEST_F(FacadeTest, ExistsOfAKindSearchesTheOrdinaryLayers) {
    // These five are what a lookup without a layer walks through, in this order. Debug and Scene
    // are not among them.
    EXPECT_THAT(layers->LayerTypes(),
                ElementsAre(LayerType::Back, LayerType::Middle, LayerType::Front, LayerType::Curtain, LayerType::System));
    EXPECT_FALSE(layers->Exists(SubLayerType::Setting));
    // System is the last of the five, so the lookup has to pass four empty layers before it finds
    // the screen.
    Keep(Await(layers->AddAsync<Screen>(LayerType::System, SubLayerType::Setting)));
    EXPECT_TRUE(layers->Exists(SubLayerType::Setting));
}

// ---- construction

TEST_F(FacadeTest, OverlayLayersGetTheirSortingOrdersAndNoDebugLayerOutsideDevelop) {
    // Sorting orders rise by 5 from Back at 10 to System at 30, and a canvas with a higher order
    // is drawn over the lower ones.
    const std::vector<std::pair<LayerType, int>> expected{
        {LayerType::Back, 10}, {LayerType::Middle, 15}, {LayerType::Front, 20}, {LayerType::Curtain, 25}, {LayerType::System, 30}};
    for (const auto& [layer, order] : expected) {
        Engine::RectTransform* canvas = layers->GetCanvasTransform(layer);
        ASSERT_NE(canvas, nullptr) << Engine::Enums::ToString(layer);
        EXPECT_EQ(canvas->GetComponent<Engine::Canvas>()->sortingOrder(), order);
    }
    // Asking for a layer that was not built gives null and does not throw, so callers have to
    // check the result.
    EXPECT_EQ(layers->GetCanvasTransform(LayerType::Debug), nullptr);
    EXPECT_EQ(layers->GetCanvasTransform(LayerType::Scene), nullptr);
    EXPECT_EQ(layers->CanvasCamera(), nullptr);
    EXPECT_EQ(layers->RealCanvasSize(), Engine::Vector2(750, 1334));
}

TEST_F(FacadeTest, CameraModeHangsTheLayersInFrontOfOneUiCamera) {
    // The old facade goes completely before the new one is built, so only one set of canvases
    // hangs under canvasRoot.
    layers->Dispose();
    layers.reset();
    const auto camera = Tamsine::UIConfiguration::FromJson(R"({"renderMode": "ScreenSpaceCamera"})");
    layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), camera, true);
    Engine::Camera* ui = layers->CanvasCamera();
    ASSERT_NE(ui, nullptr);
    // The furthest canvas, Back at 600, has to lie nearer than this plane, since a camera draws
    // nothing beyond it.
    EXPECT_FLOAT_EQ(ui->farClipPlane(), 700);
    // Here depth does the work of the sorting order: a smaller distance is nearer to the camera
    // and so on top. Steps of 100 run from Back at 600 to Debug at 100, and Debug exists because
    // the facade is built with true as its last argument.
    const std::vector<std::pair<LayerType, float>> distances{{LayerType::Back, 600},    {LayerType::Middle, 500},
                                                             {LayerType::Front, 400},   {LayerType::Curtain, 300},
                                                             {LayerType::System, 200},  {LayerType::Debug, 100}};
    for (const auto& [layer, distance] : distances) {
        auto* canvas = layers->GetCanvasTransform(layer)->GetComponent<Engine::Canvas>();
        EXPECT_FLOAT_EQ(canvas->planeDistance(), distance) << Engine::Enums::ToString(layer);
        EXPECT_EQ(canvas->worldCamera(), ui);
    }
}

TEST_F(FacadeTest, WorldSpaceIsNotSupported) {
    const auto world = Tamsine::UIConfiguration::FromJson(R"({"renderMode": "WorldSpace"})");
    // A root of its own keeps the failed construction away from the canvases of the fixture's
    // facade. The constructor throws, so no handler exists afterwards and no destructor of it
    // runs.
    Engine::GameObject* root = Engine::GameObject::CreateUI("OtherRoot");
    EXPECT_THROW(Tamsine::LayerHandler(root->transform(), world, false), Engine::NotSupportedException);
}

// ---- back key

TEST_F(FacadeTest, TheBackKeyGoesToTheTopmostScreenUnlessIgnored) {
    Screen* back = Keep(Await(layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting)));
    auto* dialog = Keep(Await(layers->AddDialog(LayerType::System)));
    // The dialog takes the key only once it has faded in, and is gone once it has faded out.
    clock.AdvanceSeconds(0.2);
    layers->SetIgnoreBack(true);
    // An ignored key still counts as handled: OnBack gives true although nothing closes, so the
    // caller does not go on to its own back action.
    EXPECT_TRUE(layers->OnBack());
    EXPECT_FALSE(dialog->Closed());
    layers->SetIgnoreBack(false);
    EXPECT_TRUE(layers->OnBack());
    // The dialog closes with a fade, so Closed() is read only after the clock has moved. The plain
    // screen below needs no such step.
    clock.AdvanceSeconds(0.2);
    EXPECT_TRUE(dialog->Closed());
    EXPECT_FALSE(back->Closed());
    EXPECT_TRUE(layers->OnBack());
    EXPECT_TRUE(back->Closed());
    // With no screen left to take the key OnBack gives false, which tells the caller that the key
    // is still unhandled.
    EXPECT_FALSE(layers->OnBack());
}

}  // namespace
}  // namespace LayerHandlerTest

namespace LayerHandlerTest {
namespace {

// ---- the facade going first

TEST_F(FacadeTest, OpensAndToastsStillWaitingWhenTheFacadeGoesEndWithoutTouchingIt) {
    // Three kinds of work are left pending on purpose: an open whose template is loading, a toast
    // behind another one, and a loading scope held by the caller.
    Engine::Task<Screen*> opening = layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting);
    layers->AddTopToast("a", 5.0f).Forget();
    Engine::Task<Tamsine::UI::TopToastLayer*> waiting = layers->AddTopToast("b", 5.0f);
    Engine::Disposable loading = layers->LoadingScope();
    layers->Dispose();
    layers.reset();
    // Checked before the clock moves, so the cancellation has to come from the facade's own end
    // and not from a later frame.
    EXPECT_TRUE(waiting.IsCanceled());
    // The template load finishes in these frames, when the facade no longer exists. The open has
    // to notice that and end with null, neither faulting nor reaching for the layer.
    clock.AdvanceFrames(3);
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_EQ(opening.Result(), nullptr);
    // The scope outlives the facade it came from, so its Dispose must not use it.
    loading.Dispose();
}

}  // namespace
}  // namespace LayerHandlerTest

namespace LayerHandlerTest {
namespace {

// One row of the curtain test: the colour handed to the dialog and the colour its curtain should
// then have. The name becomes the end of the test's name.
struct CurtainColourCase {
    const char* name;
    Engine::Color given;
    Engine::Color shown;
};

// FacadeTest already brings in the test base class, so only the parameter interface is added.
// TestWithParam would bring in a second copy of that base.
class CurtainColourTest : public FacadeTest, public ::testing::WithParamInterface<CurtainColourCase> {};

// A colour of four zeros stands for "none given" and turns into black at half opacity. Any other
// value is used as it is: black at 0.01 stays at 0.01, and white with alpha 0 stays invisible. A
// caller who wants a clear curtain therefore has to pass something other than four zeros.
TEST_P(CurtainColourTest, OnlyTheAllZeroColourMeansTheDefaultCurtain) {
    Keep(Await(layers->AddOverlappingAsync<Tamsine::UI::DialogLayer>(LayerType::Front, SubLayerType::Dialog,
                                                                      GetParam().given)));
    // Lets the fade-in end first, since the alpha read during it would not be the final one.
    clock.AdvanceSeconds(0.3);
    std::vector<Brivel::UI::Fader*> curtains = canvasRoot->GetComponentsInChildren<Brivel::UI::Fader>();
    ASSERT_EQ(curtains.size(), 1u);
    const Engine::Color shown = curtains[0]->Image()->color();
    // Red stands for all three channels, because red, green and blue are equal in each case. A
    // case with a tinted colour would need green and blue compared too.
    EXPECT_FLOAT_EQ(shown.r, GetParam().shown.r);
    EXPECT_FLOAT_EQ(shown.a, GetParam().shown.a);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurtainColourTest,
    ::testing::Values(CurtainColourCase{"AllZero", {0, 0, 0, 0}, {0, 0, 0, 0.5f}},
                      CurtainColourCase{"AlmostClear", {0, 0, 0, 0.01f}, {0, 0, 0, 0.01f}},
                      CurtainColourCase{"WhiteClear", {1, 1, 1, 0}, {1, 1, 1, 0}}),
    [](const ::testing::TestParamInfo<CurtainColourCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace LayerHandlerTest

namespace LayerHandlerTest {
namespace {

TEST_F(FacadeTest, AHitDisableScopeMasksItsLayersUntilDisposedAndScopesCount) {
    // The raycaster is what lets a canvas take touches, so its enabled flag shows whether the
    // layer is masked.
    auto raycasting = [this](LayerType layer) {
        return layers->GetCanvasTransform(layer)->GetComponent<Engine::GraphicRaycaster>()->enabled();
    };
    // After both scopes Front is masked twice and System once. Disposing the outer one leaves
    // Front at 1, still masked, and brings System to 0, so only System takes touches again.
    Engine::Disposable outer = layers->HitDisableScope({LayerType::Front, LayerType::System});
    Engine::Disposable inner = layers->HitDisableScope({LayerType::Front});
    EXPECT_FALSE(raycasting(LayerType::Front));
    EXPECT_FALSE(raycasting(LayerType::System));
    EXPECT_TRUE(raycasting(LayerType::Back));
    outer.Dispose();
    EXPECT_FALSE(raycasting(LayerType::Front));
    EXPECT_TRUE(raycasting(LayerType::System));
    inner.Dispose();
    // A repeated Dispose on the same scope must do nothing, as it may not take away a count that
    // belongs to another scope.
    inner.Dispose();
    EXPECT_TRUE(raycasting(LayerType::Front));
}

}  // namespace
}  // namespace LayerHandlerTest

namespace LayerHandlerTest {
namespace {

// ---- template caching

// Every kind from the table, in declaration order, that this fixture can give a screen template.
std::vector<SubLayerType> KindsOfCacheTest() {
    // Eleven kinds, one more than the ten that stay cached, so loading them in this order pushes
    // out just the first. With ten nothing would be dropped, and with twelve the second would go
    // too; either breaks the cache test.
    return {SubLayerType::ProfileView,  SubLayerType::ProfileEditView, SubLayerType::ProfileOptionView,
            SubLayerType::PostView,     SubLayerType::PostThumbView,   SubLayerType::PresentView,
            SubLayerType::ShopThumbListView, SubLayerType::StampView,   SubLayerType::TicketOwnedListView,
            SubLayerType::TradeTopView, SubLayerType::UserListView};
}

class TemplateCacheTest : public FacadeTest {
protected:
    // Also runs when a test has stopped early at a failed assertion, so no builder leaks into
    // later tests. After UnregisterAll it meets paths that are already gone, which Unregister has
    // to accept.
    ~TemplateCacheTest() override {
        for (SubLayerType kind : KindsOfCacheTest()) Engine::Templates::Unregister(Path(kind));
        Engine::Templates::Unregister(Path(SubLayerType::Title));
    }
    void RegisterAll() {
        for (SubLayerType kind : KindsOfCacheTest()) Engine::Templates::Register(Path(kind), &BuildScreenOfTest);
        Engine::Templates::Register(Path(SubLayerType::Title), &BuildScreenOfTest);
    }
    void UnregisterAll() {
        for (SubLayerType kind : KindsOfCacheTest()) Engine::Templates::Unregister(Path(kind));
        Engine::Templates::Unregister(Path(SubLayerType::Title));
    }
    // Opens and closes a screen of the kind; whether it opened inside the call, from the cache.
    bool OpenFromCache(SubLayerType kind) {
        // The overlapping variant is used because AddAsync would hand back a screen that is
        // already open, and that would look like a cache hit.
        Engine::Task<Screen*> opening = layers->AddOverlappingAsync<Screen>(LayerType::Back, kind);
        // Must be read before the await, after which the task would be complete in either case.
        const bool cached = opening.IsCompleted();
        Screen* screen = Await(std::move(opening));
        // Closing the screen at once leaves the cache as the only thing that can speed up the next
        // open of this kind.
        if (screen) layers->ForceRemove(LayerType::Back, {kind});
        return cached && screen;
    }
};

TEST_F(TemplateCacheTest, FixedKindsStayAndTenOtherKindsAreKeptAtATime) {
    // make_unique builds the new facade before the assignment destroys the old one. Without this
    // Dispose both would have their layers under canvasRoot for a while.
    layers->Dispose();
    layers = std::make_unique<Tamsine::LayerHandler>(
        canvasRoot->transform(), Tamsine::UIConfiguration::FromJson(R"({"fixedSubLayers": ["Title"]})"), false);
    RegisterAll();
    EXPECT_FALSE(OpenFromCache(SubLayerType::Title));
    // Each kind is opened for the first time, so none may come from a cache. The eleventh,
    // UserListView, fills the cache beyond ten and pushes out ProfileView.
    for (SubLayerType kind : KindsOfCacheTest()) EXPECT_FALSE(OpenFromCache(kind)) << Engine::Enums::ToString(kind);
    EXPECT_FALSE(layers->Exists(SubLayerType::ProfileView));

    // From here on only the caches can give a template.
    UnregisterAll();
    // Title was loaded before the other eleven and would have been the first to go if it shared
    // their cache. It is still there because it is listed as fixed.
    EXPECT_TRUE(OpenFromCache(SubLayerType::Title));
    const std::vector<SubLayerType> kinds = KindsOfCacheTest();
    // Starts at 1 because kinds[0] is the one that was dropped. These opens are all hits, so they
    // load nothing new and push out nothing further.
    for (std::size_t i = 1; i < kinds.size(); ++i)
        EXPECT_TRUE(OpenFromCache(kinds[i])) << Engine::Enums::ToString(kinds[i]);
    Engine::Testing::LogCapture logs;
    // With its template dropped and its builder gone, ProfileView now fails just like a kind that
    // never had a template.
    Engine::Task<Screen*> dropped = layers->AddAsync<Screen>(LayerType::Back, kinds[0]);
    clock.AdvanceFrames(2);
    EXPECT_TRUE(dropped.IsFaulted());
    dropped.Exception();
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "ProfileView : not found resource."));
}

TEST_F(FacadeTest, ADevelopFacadeAddsTheDebugCacheAfterTheOrdinaryOnes) {
    EXPECT_EQ(layers->repository().RepositoryCount(), 2u);
    layers->Dispose();
    layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, true);
    EXPECT_EQ(layers->repository().RepositoryCount(), 3u);
    EXPECT_NE(layers->repository().GetRepository(SubLayerType::DebugLoginView), nullptr);
}

// ---- lookups over the layers

TEST_F(FacadeTest, KindLookupsSearchBackToSystemInOrderAndNeverTheDebugLayer) {
    layers->Dispose();
    layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, true);
    // Opened first and left open, so the two lookups that follow would find it if they went
    // through the Debug layer.
    Screen* debug = Keep(Await(layers->AddAsync<Screen>(LayerType::Debug, SubLayerType::Setting)));
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(layers->Exists(SubLayerType::Setting));
    EXPECT_EQ(layers->GetFirst<Screen>(SubLayerType::Setting), nullptr);

    Screen* system = Keep(Await(layers->AddAsync<Screen>(LayerType::System, SubLayerType::Setting)));
    Screen* lower = Keep(Await(layers->AddAsync<Screen>(LayerType::Middle, SubLayerType::Setting)));
    Screen* upper = Keep(Await(layers->AddOverlappingAsync<Screen>(LayerType::Middle, SubLayerType::Setting)));
    // The System screen was opened earlier, yet Middle comes first in the search. Within Middle
    // the newest screen wins, so the answer is upper and neither lower nor system.
    EXPECT_EQ(layers->GetFirst<Screen>(SubLayerType::Setting), upper);
    EXPECT_THAT(layers->GetAll<Screen>(LayerType::Middle, SubLayerType::Setting), ElementsAre(upper, lower));
    // Both screens have to be closed when the call returns, as no clock step follows. Middle is
    // then empty of the kind, and the next lookup goes on to System.
    layers->ForceRemove(LayerType::Middle, {SubLayerType::Setting, SubLayerType::Setting});
    EXPECT_TRUE(upper->Closed());
    EXPECT_TRUE(lower->Closed());
    EXPECT_EQ(layers->GetFirst<Screen>(SubLayerType::Setting), system);
}

// ---- the scene layer

TEST_F(FacadeTest, TheSceneLayerIsAWorldCanvasPlacedAsAskedAndOutsideTheOrdinaryLayers) {
    Engine::Testing::LogCapture logs;
    // The scene layer has no canvas until AddSceneLayer is called. An open before that does not
    // throw at the call; its task faults, and the exception comes out when the result is read.
    Engine::Task<Screen*> early = layers->AddAsync<Screen>(LayerType::Scene, SubLayerType::Setting);
    clock.AdvanceFrames(2);
    ASSERT_TRUE(early.IsFaulted());
    EXPECT_THROW(early.Result(), Engine::NullReferenceException);

    Engine::GameObject* world = Engine::GameObject::Create("World");
    Engine::GameObject* eye = Engine::GameObject::Create("Eye");
    auto* camera = eye->AddComponent<Engine::Camera>();
    Engine::Canvas* canvas = layers->AddSceneLayer(world, camera, 5, 120, {300, 200}, {0.5f, 0.25f}, {1, 2, 3});
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::WorldSpace);
    EXPECT_EQ(canvas->worldCamera(), camera);
    EXPECT_EQ(canvas->sortingOrder(), 5);
    Engine::RectTransform* rect = layers->GetCanvasTransform(LayerType::Scene);
    EXPECT_EQ(rect->parent(), world->transform());
    EXPECT_EQ(rect->sizeDelta(), Engine::Vector2(300, 200));
    // The scale is given as two numbers, and the missing z becomes 0, not 1.
    EXPECT_EQ(rect->localScale(), Engine::Vector3(0.5f, 0.25f, 0));
    EXPECT_EQ(rect->position(), Engine::Vector3(1, 2, 3));

    Screen* onScene = Keep(Await(layers->AddAsync<Screen>(LayerType::Scene, SubLayerType::Setting)));
    ASSERT_NE(onScene, nullptr);
    // The screen is open, but Scene is outside the five ordinary layers, so a lookup by kind alone
    // does not see it. Callers have to name the layer.
    EXPECT_FALSE(layers->Exists(SubLayerType::Setting));
    layers->RemoveSceneLayer();
    // Only after these frames is the removal checked: the screen is closed and the canvas lookup
    // gives null again, as it did before the layer was added.
    clock.AdvanceFrames(2);
    EXPECT_TRUE(onScene->Closed());
    EXPECT_EQ(layers->GetCanvasTransform(LayerType::Scene), nullptr);
}

// ---- showing and hiding the screen layers

TEST_F(FacadeTest, HidingTheLayersTakesBackMiddleAndFrontSparingTheKindsGiven) {
    Screen* back = Keep(Await(layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting)));
    Screen* system = Keep(Await(layers->AddAsync<Screen>(LayerType::System, SubLayerType::Setting)));
    auto* dialog = Keep(Await(layers->AddDialog(LayerType::Front)));
    // The switch acts on each screen's own object and not on the canvas, which is how the dialog
    // can stay visible in Front while other kinds are hidden. System is not part of the switch at
    // all.
    layers->SetActiveLayer(false, {SubLayerType::Dialog});
    EXPECT_FALSE(back->gameObject()->activeSelf());
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_TRUE(system->gameObject()->activeSelf());
    layers->SetActiveLayer(true, {});
    EXPECT_TRUE(back->gameObject()->activeSelf());
}

// ---- touch masks

TEST_F(FacadeTest, ResettingAMaskLetsTheLayerTakeTouchesAgainWhateverItsCount) {
    auto raycasting = [this](LayerType layer) {
        return layers->GetCanvasTransform(layer)->GetComponent<Engine::GraphicRaycaster>()->enabled();
    };
    Engine::Disposable a = layers->HitDisableScope({LayerType::Front, LayerType::Back});
    Engine::Disposable b = layers->HitDisableScope({LayerType::Front, LayerType::Back});
    // Both layers stand at a count of 2. The reset takes Front straight to 0 and leaves Back at 2,
    // so only Front takes touches.
    layers->ResetLayerHitEnable(LayerType::Front);
    EXPECT_TRUE(raycasting(LayerType::Front));
    EXPECT_FALSE(raycasting(LayerType::Back));
    // The scope that outlives a reset cannot push the count below zero.
    a.Dispose();
    // Scope a has just been disposed with Front already at 0. Had that made it -1, this single
    // mask would only bring it back to 0 and the layer would still take touches, which the next
    // check would catch.
    layers->SetLayerHitEnable(false, LayerType::Front);
    EXPECT_FALSE(raycasting(LayerType::Front));
    // Without an argument every masked layer is reset, including Back, which scope b still holds
    // at 1.
    layers->ResetLayerHitEnable();
    EXPECT_TRUE(raycasting(LayerType::Front));
    EXPECT_TRUE(raycasting(LayerType::Back));
    b.Dispose();
    EXPECT_TRUE(raycasting(LayerType::Back));
}

// ---- the curtain's button

TEST_F(FacadeTest, TheCurtainButtonNeitherScalesNorChangesColourWhenTapped) {
    Keep(Await(layers->AddDialog(LayerType::Front)));
    std::vector<Brivel::UI::Fader*> curtains = canvasRoot->GetComponentsInChildren<Brivel::UI::Fader>();
    ASSERT_EQ(curtains.size(), 1u);
    // The curtain's fader and its button sit on the same object. Both kinds of tap feedback are
    // checked, the button's own animation and the colour transition it gets from Selectable.
    auto* button = curtains[0]->GetComponent<Tamsine::UI::ExButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->useAnimation);
    EXPECT_EQ(button->transition(), Engine::Selectable::Transition::None);
}

}  // namespace
}  // namespace LayerHandlerTest
