#include <memory>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "app/ui/DialogLayer.h"
#include "app/ui/TopToastLayer.h"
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

Engine::GameObject* BuildScreenOfTest(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Screen", parent);
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(go->transform()));
    go->AddComponent<Screen>();
    return go;
}

class FacadeTest : public UiKitTest::UiKitFixture {
protected:
    FacadeTest() { Engine::Templates::Register(Path(SubLayerType::Setting), &BuildScreenOfTest); }
    ~FacadeTest() override { Engine::Templates::Unregister(Path(SubLayerType::Setting)); }
    static const std::string& Path(SubLayerType kind) { return Tamsine::SubLayerTypeExtension::ToResourcePath(kind); }
    std::vector<Screen*> All(LayerType layer) {
        std::vector<Screen*> all;
        for (Screen* screen : layers->handler().Get<Screen>(layer, SubLayerType::Setting)) all.push_back(screen);
        return all;
    }
};

TEST_F(FacadeTest, TheThreeOpeningRulesForAKindThatIsOpen) {
    Screen* first = Keep(Await(layers->AddAsync<Screen>(LayerType::Middle, SubLayerType::Setting)));
    ASSERT_NE(first, nullptr);
    Keep(Await(layers->AddDialog(LayerType::Middle)));

    // Reused and moved on top, at once.
    Engine::Task<Screen*> again = layers->AddAsync<Screen>(LayerType::Middle, SubLayerType::Setting);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), first);
    Engine::RectTransform* middle = layers->GetContentTransform(LayerType::Middle);
    EXPECT_EQ(middle->GetChild(middle->childCount() - 1), first->transform());

    EXPECT_EQ(Await(layers->AddFirstAsync<Screen>(LayerType::Middle, SubLayerType::Setting)), nullptr);
    EXPECT_EQ(All(LayerType::Middle).size(), 1u);

    Screen* second = Keep(Await(layers->AddOverlappingAsync<Screen>(LayerType::Middle, SubLayerType::Setting)));
    EXPECT_NE(second, first);
    EXPECT_THAT(All(LayerType::Middle), ElementsAre(second, first));
}

TEST_F(FacadeTest, AClosedScreenCountsAsNotOpen) {
    Screen* first = Keep(Await(layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting)));
    Await(layers->RemoveAsync(LayerType::Back, {SubLayerType::Setting}));
    EXPECT_TRUE(first->Closed());
    Screen* next = Keep(Await(layers->AddFirstAsync<Screen>(LayerType::Back, SubLayerType::Setting)));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
}

TEST_F(FacadeTest, TwoOpensBeforeTheTemplateHasLoadedGiveTheSameScreen) {
    Engine::Task<Screen*> a = layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting);
    Engine::Task<Screen*> b = layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting);
    EXPECT_FALSE(a.IsCompleted());
    Screen* first = Keep(Await(std::move(a)));
    EXPECT_EQ(Await(std::move(b)), first);
    EXPECT_EQ(All(LayerType::Back).size(), 1u);
}

TEST_F(FacadeTest, AContainerForceClosesItsScreensAndOneGoneMeanwhileClosesTheNewScreen) {
    auto container = std::make_shared<Engine::CompositeDisposable>();
    Screen* held = Keep(Await(layers->AddFirstAsync<Screen>(LayerType::Back, SubLayerType::Setting, container)));
    ASSERT_NE(held, nullptr);
    container->Dispose();
    EXPECT_TRUE(held->Closed());

    auto shortLived = std::make_shared<Engine::CompositeDisposable>();
    Engine::Task<Screen*> opening =
        layers->AddFirstAsync<Screen>(LayerType::Back, SubLayerType::Setting, shortLived);
    shortLived.reset();
    Screen* orphan = Keep(Await(std::move(opening)));
    ASSERT_NE(orphan, nullptr);
    EXPECT_TRUE(orphan->Closed());
    EXPECT_FALSE(layers->Exists(LayerType::Back, SubLayerType::Setting));
}

TEST_F(FacadeTest, AKindWithoutTemplateIsLoggedAndTheOpenFails) {
    Engine::Testing::LogCapture logs;
    Engine::Task<OtherScreen*> opening = layers->AddAsync<OtherScreen>(LayerType::Front, SubLayerType::StampView);
    clock.AdvanceFrames(2);
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_TRUE(opening.IsFaulted());
    opening.Exception();
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "StampView : not found resource."));
    EXPECT_FALSE(layers->Exists(SubLayerType::StampView));
}

TEST_F(FacadeTest, ExistsOfAKindSearchesTheOrdinaryLayers) {
    EXPECT_THAT(layers->LayerTypes(),
                ElementsAre(LayerType::Back, LayerType::Middle, LayerType::Front, LayerType::Curtain, LayerType::System));
    EXPECT_FALSE(layers->Exists(SubLayerType::Setting));
    Keep(Await(layers->AddAsync<Screen>(LayerType::System, SubLayerType::Setting)));
    EXPECT_TRUE(layers->Exists(SubLayerType::Setting));
}

// ---- construction

TEST_F(FacadeTest, OverlayLayersGetTheirSortingOrdersAndNoDebugLayerOutsideDevelop) {
    const std::vector<std::pair<LayerType, int>> expected{
        {LayerType::Back, 10}, {LayerType::Middle, 15}, {LayerType::Front, 20}, {LayerType::Curtain, 25}, {LayerType::System, 30}};
    for (const auto& [layer, order] : expected) {
        Engine::RectTransform* canvas = layers->GetCanvasTransform(layer);
        ASSERT_NE(canvas, nullptr) << Engine::Enums::ToString(layer);
        EXPECT_EQ(canvas->GetComponent<Engine::Canvas>()->sortingOrder(), order);
    }
    EXPECT_EQ(layers->GetCanvasTransform(LayerType::Debug), nullptr);
    EXPECT_EQ(layers->GetCanvasTransform(LayerType::Scene), nullptr);
    EXPECT_EQ(layers->CanvasCamera(), nullptr);
    EXPECT_EQ(layers->RealCanvasSize(), Engine::Vector2(750, 1334));
}

TEST_F(FacadeTest, CameraModeHangsTheLayersInFrontOfOneUiCamera) {
    layers->Dispose();
    layers.reset();
    const auto camera = Tamsine::UIConfiguration::FromJson(R"({"renderMode": "ScreenSpaceCamera"})");
    layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), camera, true);
    Engine::Camera* ui = layers->CanvasCamera();
    ASSERT_NE(ui, nullptr);
    EXPECT_FLOAT_EQ(ui->farClipPlane(), 700);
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
    EXPECT_TRUE(layers->OnBack());
    EXPECT_FALSE(dialog->Closed());
    layers->SetIgnoreBack(false);
    EXPECT_TRUE(layers->OnBack());
    clock.AdvanceSeconds(0.2);
    EXPECT_TRUE(dialog->Closed());
    EXPECT_FALSE(back->Closed());
    EXPECT_TRUE(layers->OnBack());
    EXPECT_TRUE(back->Closed());
    EXPECT_FALSE(layers->OnBack());
}

}  // namespace
}  // namespace LayerHandlerTest

namespace LayerHandlerTest {
namespace {

// ---- the facade going first

TEST_F(FacadeTest, OpensAndToastsStillWaitingWhenTheFacadeGoesEndWithoutTouchingIt) {
    Engine::Task<Screen*> opening = layers->AddAsync<Screen>(LayerType::Back, SubLayerType::Setting);
    layers->AddTopToast("a", 5.0f).Forget();
    Engine::Task<Tamsine::UI::TopToastLayer*> waiting = layers->AddTopToast("b", 5.0f);
    Engine::Disposable loading = layers->LoadingScope();
    layers->Dispose();
    layers.reset();
    EXPECT_TRUE(waiting.IsCanceled());
    clock.AdvanceFrames(3);
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_EQ(opening.Result(), nullptr);
    loading.Dispose();
}

}  // namespace
}  // namespace LayerHandlerTest

namespace LayerHandlerTest {
namespace {

struct CurtainColourCase {
    const char* name;
    Engine::Color given;
    Engine::Color shown;
};

class CurtainColourTest : public FacadeTest, public ::testing::WithParamInterface<CurtainColourCase> {};

TEST_P(CurtainColourTest, OnlyTheAllZeroColourMeansTheDefaultCurtain) {
    Keep(Await(layers->AddOverlappingAsync<Tamsine::UI::DialogLayer>(LayerType::Front, SubLayerType::Dialog,
                                                                      GetParam().given)));
    clock.AdvanceSeconds(0.3);
    std::vector<Brivel::UI::Fader*> curtains = canvasRoot->GetComponentsInChildren<Brivel::UI::Fader>();
    ASSERT_EQ(curtains.size(), 1u);
    const Engine::Color shown = curtains[0]->Image()->color();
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
    auto raycasting = [this](LayerType layer) {
        return layers->GetCanvasTransform(layer)->GetComponent<Engine::GraphicRaycaster>()->enabled();
    };
    Engine::Disposable outer = layers->HitDisableScope({LayerType::Front, LayerType::System});
    Engine::Disposable inner = layers->HitDisableScope({LayerType::Front});
    EXPECT_FALSE(raycasting(LayerType::Front));
    EXPECT_FALSE(raycasting(LayerType::System));
    EXPECT_TRUE(raycasting(LayerType::Back));
    outer.Dispose();
    EXPECT_FALSE(raycasting(LayerType::Front));
    EXPECT_TRUE(raycasting(LayerType::System));
    inner.Dispose();
    inner.Dispose();
    EXPECT_TRUE(raycasting(LayerType::Front));
}

}  // namespace
}  // namespace LayerHandlerTest
