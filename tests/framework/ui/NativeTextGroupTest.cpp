/*
 * Checks that a NativeTextGroup governs the visibility and lifetime of the texts below it in the
 * hierarchy. The tests place texts under the group's transform and never name the group to them,
 * so membership has to come from the parent chain. Visibility is then switched on the service by
 * group id, and an Update carries the result to the recording plug-in, where the tests read it
 * back.
 */
#include "framework/ui/NativeTextGroup.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NativeTextComponentFixture.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"

namespace {

using Brivel::UI::NativeText;
using Brivel::UI::NativeTextGroup;
using Brivel::UI::NativeTextService;
using RenderType = NativeText::RenderType;

class NativeTextGroupTest : public NativeTextTest::ComponentFixture {
protected:
    // The active state is set before the component is added, so the group component comes to life
    // on an object already in that state.
    NativeTextGroup* MakeGroup(const char* name, bool active = true) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, canvas->transform());
        go->SetActive(active);
        return go->AddComponent<NativeTextGroup>();
    }

    // Dereferences the latest record, so an earlier Update must have sent one for this text.
    bool Active(NativeText* text) { return (*plugin->LatestTextRecord(text->Id()))["active"].get<bool>(); }

    // Type 0 marks a text. The result is compared as a string, so key order and the lack of spaces
    // matter.
    static std::string Removal(int id) { return "{\"id\":" + std::to_string(id) + ",\"type\":0}"; }
};

TEST_F(NativeTextGroupTest, TextsOfAGroupAreShownHiddenAndShownAgainTogether) {
    NativeTextGroup* group = MakeGroup("group");
    NativeText* first = MakeNativeText("first", RenderType::RealTime, {200, 50}, group->transform());
    NativeText* second = MakeNativeText("second", RenderType::RealTime, {200, 50}, group->transform());
    NativeText* outside = MakeNativeText("outside", RenderType::RealTime);
    for (NativeText* text : {first, second, outside}) text->SetText("グループ");
    NativeTextService::Update();
    EXPECT_TRUE(Active(first) && Active(second) && Active(outside));

    NativeTextService::SetActiveGroup(group->GetId(), false);
    NativeTextService::Update();
    EXPECT_FALSE(Active(first));
    EXPECT_FALSE(Active(second));
    // All three texts were sent on the first tick, so a count of 2 shows that hiding made only the
    // group's members dirty again.
    EXPECT_EQ(LastBatch().text.size(), 2u) << "the text outside the group is not touched";

    NativeTextService::SetActiveGroup(group->GetId(), true);
    NativeTextService::Update();
    EXPECT_TRUE(Active(first) && Active(second));
}

TEST_F(NativeTextGroupTest, DestroyingTheGroupRemovesItsTextsAndForgetsItsVisibility) {
    NativeTextGroup* group = MakeGroup("group");
    NativeText* text = MakeNativeText("text", RenderType::RealTime, {200, 50}, group->transform());
    NativeText* outside = MakeNativeText("outside", RenderType::RealTime);
    text->SetText("消える");
    outside->SetText("残る");
    NativeTextService::Update();
    // Read now, because the text is destroyed together with its group and cannot be asked
    // afterwards.
    int id = text->Id();

    Engine::Object::Destroy(group->gameObject());
    // Destroy takes effect as the frame advances, so registration is checked only after this.
    clock.Advance();
    EXPECT_FALSE(NativeTextService::IsRegistered(id));
    EXPECT_TRUE(NativeTextService::IsRegistered(outside->Id()));
    NativeTextService::Update();
    const auto& removed = LastBatch().remove;
    // The text could be removed twice, once through the group and once through its own
    // destruction; the count makes sure the plug-in hears of it once.
    EXPECT_EQ(std::count(removed.begin(), removed.end(), Removal(id)), 1) << "one removal, however it went";

}

TEST_F(NativeTextGroupTest, AGroupHiddenBeforeItsTextsRegisterHidesThemAsTheyCome) {
    NativeTextGroup* group = MakeGroup("group");
    NativeTextService::SetActiveGroup(group->GetId(), false);
    NativeText* text = MakeNativeText("text", RenderType::RealTime, {200, 50}, group->transform());
    text->SetText("後から");
    // Checked before any Update: the remembered state is applied when the text registers, not on
    // the next tick.
    EXPECT_FALSE(text->DisplayEnable());
    NativeTextService::Update();
    EXPECT_FALSE(Active(text));
    EXPECT_TRUE(LastBatch().layout.empty()) << "a hidden text is not placed";
}

TEST_F(NativeTextGroupTest, ATextFilledWhileItsScreenIsInactiveStillJoinsItsGroup) {
    NativeTextGroup* group = MakeGroup("group");
    // With the group object inactive, the text below it is inactive in the hierarchy too, so
    // finding the group must not depend on active objects.
    group->gameObject()->SetActive(false);
    NativeText* text = MakeNativeText("text", RenderType::RealTime, {200, 50}, group->transform());
    text->SetText("準備中");
    NativeTextService::SetActiveGroup(group->GetId(), false);
    // The group id is the only link between the call and this text, so being hidden proves that
    // the text joined.
    EXPECT_FALSE(text->DisplayEnable());
}

}  // namespace
