#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace ExButtonTest {
namespace {

using Tamsine::UI::ExButton;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ButtonTest : public UiKitTest::UiKitFixture {
protected:
    ButtonTest() {
        ExButton::SetPlaySeMethod([this](const std::string& key, float delay) {
            sounds.push_back(key + "@" + std::to_string(static_cast<int>(delay)));
        });
    }
    ~ButtonTest() override { Engine::Time::SetTimeScale(1); }

    ExButton* Make(const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, canvasRoot->transform());
        go->AddComponent<Engine::Image>();
        auto* button = go->AddComponent<ExButton>();
        button->onClick().AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    std::vector<std::string> clicks;
    std::vector<std::string> sounds;
};

struct GapCase {
    const char* name;
    double gap;
    std::vector<std::string> delivered;
};

class ButtonGapTest : public ButtonTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(ButtonGapTest, AClickWithin300msOfAnyOtherIsDropped) {
    ExButton* a = Make("a");
    ExButton* b = Make("b");
    UiKitTest::Click(a);
    clock.AdvanceSeconds(GetParam().gap);
    UiKitTest::Click(b);
    EXPECT_EQ(clicks, GetParam().delivered);
    // A dropped click plays nothing either: one sound per delivered click.
    EXPECT_EQ(sounds.size(), GetParam().delivered.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonGapTest,
                         ::testing::Values(GapCase{"SameFrame", 0, {"a"}}, GapCase{"After200ms", 0.2, {"a"}},
                                           GapCase{"After350ms", 0.35, {"a", "b"}}),
                         [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, TheLockRunsOnRealTimeWhateverTheTimeScale) {
    ExButton* a = Make("a");
    Engine::Time::SetTimeScale(0);
    UiKitTest::Click(a);
    EXPECT_TRUE(ExButton::AnyProcess());
    clock.AdvanceSeconds(0.25);
    EXPECT_TRUE(ExButton::AnyProcess());
    clock.AdvanceSeconds(0.1);
    EXPECT_FALSE(ExButton::AnyProcess());
    UiKitTest::Click(a);
    EXPECT_THAT(clicks, ElementsAre("a", "a"));
}

TEST_F(ButtonTest, OverlappingLocksEachClearTheFlagAtTheirOwnEnd) {
    ExButton::AnyButtonAsync();
    clock.AdvanceSeconds(0.2);
    ExButton::AnyButtonAsync();
    clock.AdvanceSeconds(0.12);
    EXPECT_FALSE(ExButton::AnyProcess());
}

TEST_F(ButtonTest, ANonInteractableButtonDeliversNothingButStillTakesTheLock) {
    ExButton* off = Make("off");
    ExButton* on = Make("on");
    off->SetInteractable(false);
    UiKitTest::Click(off);
    EXPECT_THAT(clicks, IsEmpty());
    EXPECT_THAT(sounds, IsEmpty());
    EXPECT_TRUE(ExButton::AnyProcess());
    UiKitTest::Click(on);
    EXPECT_THAT(clicks, IsEmpty());
}

TEST_F(ButtonTest, TheTapSoundGoesThroughTheInstalledCallbackAndANullCallbackIsIgnored) {
    ExButton::SetPlaySeMethod(nullptr);
    UiKitTest::Click(Make("a"));
    // The silent kind's name is empty; the player ignores it.
    EXPECT_THAT(sounds, ElementsAre("@0"));
}

TEST_F(ButtonTest, OnlyTheLeftButtonClicks) {
    ExButton* a = Make("a");
    Engine::PointerEventData right;
    right.SetButton(Engine::PointerEventData::InputButton::Right);
    a->OnPointerClick(right);
    EXPECT_THAT(clicks, IsEmpty());
    EXPECT_FALSE(ExButton::AnyProcess());
}

}  // namespace
}  // namespace ExButtonTest
