/*
 * Opens layers through the fixture's `layers` stack and checks how they report, close and count.
 * The choice screen is built in code by a template registered under the CoordResetDialog path, so
 * the registration must come before a test opens that sublayer. OpenChoice then subscribes to the
 * screen's selections and feeds `selected` and `completed`, which the tests read after clicks,
 * back keys and clock steps. The indicator tests work on the Curtain layer instead and depend on
 * frames passing, because a count of zero is acted on later.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/ConnectingLayer.h"
#include "app/ui/layer/EmptyLayer.h"
#include "app/ui/layer/FadeLayer.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"

namespace SystemLayersTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::TransitionType;
using Tamsine::UI::ConnectingLayer;
using Tamsine::UI::EmptyLayer;
using ::testing::ElementsAre;

// A choice screen with three buttons that close it, the back key reporting 9.
Engine::GameObject* BuildChoiceOfTest(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Choice", parent);
    auto* choice = go->AddComponent<EmptyLayer>();
    choice->closeClicked = true;
    choice->closeIndex = 9;
    // The fade gives the opening a length: tests step 0.2 s past it before they expect a press to
    // close the screen.
    choice->inTransitionType = TransitionType::Fade;
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* button = Engine::GameObject::CreateUI("button", go->transform());
        button->AddComponent<Engine::Image>();
        // The order of insertion is the index that a press reports, so buttons[1] gives 1.
        choice->buttons.emplace_back(button->AddComponent<Tamsine::UI::ExButton>());
    }
    return go;
}

class SystemLayerTest : public UiKitTest::UiKitFixture {
protected:
    SystemLayerTest() { Engine::Templates::Register(Path(), &BuildChoiceOfTest); }
    // Registration goes through static calls, so it is undone here with the same path; otherwise
    // the builder would stay in place for later tests.
    ~SystemLayerTest() override { Engine::Templates::Unregister(Path()); }
    static const std::string& Path() {
        return Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordResetDialog);
    }
    EmptyLayer* OpenChoice() {
        EmptyLayer* choice =
            Keep(Await(layers->AddAsync<EmptyLayer>(LayerType::Middle, SubLayerType::CoordResetDialog)));
        // Subscribed once the layer exists but before any input, so no selection is missed. The
        // handlers write to the fixture's own members.
        subscription = choice->SelectObservable().Subscribe([this](std::int32_t index) { selected.push_back(index); },
                                                            [this] { completed = true; });
        return choice;
    }

    std::vector<std::int32_t> selected;
    bool completed = false;
    Engine::Disposable subscription;
};

TEST_F(SystemLayerTest, APressReportsTheButtonsIndexAndClosesTheChoice) {
    EmptyLayer* choice = OpenChoice();
    clock.AdvanceSeconds(0.2);
    UiKitTest::Click(choice->buttons[1].Get());
    EXPECT_THAT(selected, ElementsAre(1));
    EXPECT_TRUE(choice->Closed());
    EXPECT_TRUE(completed);
}

TEST_F(SystemLayerTest, TheBackKeyReportsTheCloseIndexAndClosesOnlyOnceTheOpeningHasEnded) {
    EmptyLayer* choice = OpenChoice();
    EXPECT_TRUE(layers->OnBack());
    // The early back key still emits 9 and is taken as handled, but the close is refused while the
    // screen opens. The second one emits 9 again, hence two entries.
    EXPECT_THAT(selected, ElementsAre(9));
    EXPECT_FALSE(choice->Closed());
    clock.AdvanceSeconds(0.2);
    EXPECT_TRUE(layers->OnBack());
    EXPECT_THAT(selected, ElementsAre(9, 9));
    EXPECT_TRUE(choice->Closed());
    EXPECT_TRUE(completed);
}

TEST_F(SystemLayerTest, TheSplashIsAChoiceScreenOnTheSystemLayer) {
    EmptyLayer* splash = Keep(Await(layers->AddAsync<EmptyLayer>(LayerType::System, SubLayerType::Splash)));
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(layers->Exists(SubLayerType::Splash));
    // The three-button builder is registered for CoordResetDialog only, so the splash has none of
    // its buttons.
    EXPECT_TRUE(splash->buttons.empty());
    Await(layers->RemoveAsync(LayerType::System, {SubLayerType::Splash}));
    EXPECT_FALSE(layers->Exists(SubLayerType::Splash));
}

TEST_F(SystemLayerTest, TheIndicatorsOwnCountClosesItAFrameAfterItReachedZeroUnlessRaisedAgain) {
    auto* indicator = Keep(Await(layers->AddAsync<ConnectingLayer>(LayerType::Curtain, SubLayerType::Connecting)));
    indicator->Add();
    indicator->Remove();
    // The count goes 1, 0, 1 within one frame, so the check that comes a frame later finds 1 and
    // leaves the layer open.
    indicator->Add();
    clock.AdvanceFrames(2);
    EXPECT_FALSE(indicator->Closed());
    indicator->Remove();
    indicator->Remove();  // never below 0
    clock.AdvanceFrames(2);
    EXPECT_TRUE(indicator->Closed());
}

TEST_F(SystemLayerTest, HidingTheIndicatorKeepsItOpen) {
    Await(layers->OpenLoadingAsync());
    auto* indicator = layers->GetFirst<ConnectingLayer>(LayerType::Curtain, SubLayerType::Connecting);
    ASSERT_NE(indicator, nullptr);
    indicator->Hide(true);
    // Hide switches only the panel, while the layer itself stays in the stack and still counts as
    // loading.
    EXPECT_FALSE(indicator->panel->activeSelf());
    EXPECT_TRUE(layers->ExistLoading());
    indicator->Hide(false);
    EXPECT_TRUE(indicator->panel->activeSelf());
}

}  // namespace
}  // namespace SystemLayersTest

namespace SystemLayersTest {
namespace {

TEST_F(SystemLayerTest, TwoIndicatorsOnOneLayerDoNotFightForTheTop) {
    Keep(Await(layers->AddOverlappingAsync<ConnectingLayer>(LayerType::Curtain, SubLayerType::Connecting)));
    Keep(Await(layers->AddOverlappingAsync<ConnectingLayer>(LayerType::Curtain, SubLayerType::Connecting)));
    Keep(Await(layers->AddCurtainAsync()));
    // Two indicators of the same type and the curtain make three children; neither of the
    // overlapping adds replaces or blocks the other.
    EXPECT_EQ(layers->GetContentTransform(LayerType::Curtain)->childCount(), 3u);
}

}  // namespace
}  // namespace SystemLayersTest
