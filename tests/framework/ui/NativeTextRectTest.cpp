/*
 * Checks when clipping rectangles register with the service, on which ticks they report their
 * layout and in what order the records reach the plug-in. MakeClipRect only builds a rectangle;
 * Create, the first frame or a text that names it as parent brings it into use, and from then on
 * Update polls it for changes. LayoutsPerTick runs the ticks and reduces each batch to pairs of id
 * and type, where 0 is a text, 1 a mask and 2 a clip.
 */
#include "framework/ui/NativeTextRect.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "NativeTextComponentFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"

namespace {

using Brivel::UI::NativeText;
using Brivel::UI::NativeTextRect;
using Brivel::UI::NativeTextService;
using Brivel::UI::RectType;

class NativeTextRectTest : public NativeTextTest::ComponentFixture {
protected:
    // Leaves the rectangle uncreated, so that a test decides how that happens. Without a parent it
    // goes directly under the canvas.
    NativeTextRect* MakeClipRect(const char* name, RectType type, Engine::Vector2 position = {100, 200},
                                 Engine::Transform* parent = nullptr) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent ? parent : canvas->transform());
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        rect->SetSizeDelta({400, 300});
        rect->SetAnchoredPosition(position);
        auto* clip = go->AddComponent<NativeTextRect>();
        clip->type = type;
        return clip;
    }

    // The (id, type) pairs of the layout records of each tick's batch; an empty list for a tick
    // that sent nothing.
    std::vector<std::vector<std::pair<int, int>>> LayoutsPerTick(int ticks) {
        std::vector<std::vector<std::pair<int, int>>> result;
        for (int i = 0; i < ticks; ++i) {
            // A tick without changes makes no call, and LastBatch would then return the batch of
            // an earlier tick. Comparing the counts tells the two cases apart.
            std::size_t before = plugin->Updates().size();
            NativeTextService::Update();
            std::vector<std::pair<int, int>> layouts;
            if (plugin->Updates().size() > before) {
                for (const auto& text : LastBatch().layout) {
                    auto record = nlohmann::json::parse(text);
                    layouts.emplace_back(record["id"].get<int>(), record["type"].get<int>());
                }
            }
            result.push_back(layouts);
        }
        return result;
    }
};

TEST_F(NativeTextRectTest, AStillRectangleAwayFromTheOriginIsReportedOnExactlyTheFirstTwoTicks) {
    NativeTextRect* mask = MakeClipRect("mask", RectType::Mask);
    mask->Create();
    int id = mask->Id();
    using Ticks = std::vector<std::vector<std::pair<int, int>>>;
    // Nothing moves during the four ticks: the layout is sent twice and then the rectangle falls
    // silent.
    EXPECT_EQ(LayoutsPerTick(4), (Ticks{{{id, 1}}, {{id, 1}}, {}, {}}));
    auto record = plugin->LatestLayoutRecord(id, 1);
    // Stops the test here if there is no record, since the lines below dereference it.
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["fit"], false);
    EXPECT_EQ((*record)["w"], 400);
    EXPECT_EQ((*record)["h"], 300);
}

TEST_F(NativeTextRectTest, EveryMoveIsReportedOnTwoConsecutiveTicks) {
    NativeTextRect* clip = MakeClipRect("clip", RectType::Clip);
    clip->Create();
    // Uses up the two reports that follow creation, so the ones counted below can only come from
    // the move.
    LayoutsPerTick(3);
    // The target is the zero position, so a move to the origin has to count as a change like any
    // other.
    static_cast<Engine::RectTransform*>(clip->transform())->SetAnchoredPosition({0, 0});
    int id = clip->Id();
    using Ticks = std::vector<std::vector<std::pair<int, int>>>;
    EXPECT_EQ(LayoutsPerTick(3), (Ticks{{{id, 2}}, {{id, 2}}, {}}));
}

TEST_F(NativeTextRectTest, BeforeCreateItIsNeitherRegisteredNorDirty) {
    NativeTextRect* mask = MakeClipRect("mask", RectType::Mask);
    // A rectangle not yet created owes no report, although its position has never been sent.
    EXPECT_FALSE(mask->IsDirty());
    NativeTextService::Update();
    EXPECT_TRUE(plugin->Updates().empty());
    clock.Advance();  // Start creates it
    EXPECT_TRUE(mask->initialized());
    EXPECT_TRUE(mask->IsDirty());
}

TEST_F(NativeTextRectTest, ATextCreatesItsRectanglesOutsideInAndNamesItsParent) {
    NativeTextRect* outer = MakeClipRect("outer", RectType::Mask);
    NativeTextRect* inner = MakeClipRect("inner", RectType::Mask, {0, 0}, outer->transform());
    // The parent is named by hand; nesting the transforms alone is not what this test relies on
    // for parentId.
    inner->parentRect = outer;
    NativeTextRect* clip = MakeClipRect("clip", RectType::Clip, {0, 0}, inner->transform());
    NativeText* text = MakeNativeText("text", NativeText::RenderType::RealTime, {100, 40}, clip->transform());
    text->parentRect = inner;
    // Neither mask is created by hand. Filling the text follows its parentRect to inner and from
    // there to outer.
    text->SetText("切り抜き");
    // The clip is not on the text's parentRect chain, so it needs a Create of its own.
    clip->Create();
    EXPECT_TRUE(outer->initialized());
    EXPECT_TRUE(inner->initialized());

    auto ticks = LayoutsPerTick(1);
    // Masks (enclosing ones first), then texts, then clips.
    using Layouts = std::vector<std::pair<int, int>>;
    // In this order a record's parentId refers to a rectangle already listed: outer before inner,
    // inner before the text.
    EXPECT_EQ(ticks[0], (Layouts{{outer->Id(), 1}, {inner->Id(), 1}, {text->Id(), 0}, {clip->Id(), 2}}));
    EXPECT_EQ((*plugin->LatestLayoutRecord(inner->Id(), 1))["parentId"], outer->Id());
    EXPECT_EQ((*plugin->LatestLayoutRecord(text->Id(), 0))["parentId"], inner->Id());
    EXPECT_EQ((*plugin->LatestLayoutRecord(outer->Id(), 1))["parentId"], 0);
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextRectTest, RectanglesCreatedBeforeTheServiceRegisterOutsideInOnTheFirstFrameAfter) {
    // Takes the service down so that the rectangles are created while there is nothing to register
    // with.
    NativeTextService::Dispose();
    NativeTextRect* outer = MakeClipRect("outer", RectType::Mask);
    NativeTextRect* inner = MakeClipRect("inner", RectType::Mask, {0, 0}, outer->transform());
    inner->parentRect = outer;
    // The inner one updates first: its parent must still come first.
    inner->transform()->SetParent(canvas->transform(), true);
    inner->transform()->SetAsFirstSibling();
    NativeText* text = MakeNativeText("text", NativeText::RenderType::RealTime, {100, 40}, inner->transform());
    text->parentRect = inner;
    text->SetText("早い切り抜き");
    // Creation does not wait for the service; only registration is put off.
    EXPECT_TRUE(outer->initialized());
    Init();
    // The frame after Init is when the waiting rectangles and the text register, so it must pass
    // before the tick.
    clock.Advance();
    auto ticks = LayoutsPerTick(1);
    using Layouts = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ticks[0], (Layouts{{outer->Id(), 1}, {inner->Id(), 1}, {text->Id(), 0}}));
    EXPECT_EQ((*plugin->LatestLayoutRecord(text->Id(), 0))["parentId"], inner->Id());
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextRectTest, ATemplateSetAreaIsWhatItClipsAndRegistersUnder) {
    Engine::GameObject* area = Engine::GameObject::CreateUI("area", canvas->transform());
    auto* areaRect = static_cast<Engine::RectTransform*>(area->transform());
    areaRect->SetSizeDelta({120, 80});
    NativeTextRect* mask = MakeClipRect("mask", RectType::Mask);
    // Set before Create, so that the rectangle registers under the area's id and not its own.
    mask->SetRectTransform(areaRect);
    mask->Create();
    EXPECT_EQ(mask->Id(), areaRect->GetInstanceID());
    NativeTextService::Update();
    auto record = plugin->LatestLayoutRecord(areaRect->GetInstanceID(), 1);
    ASSERT_TRUE(record);
    // The mask's own object is 400 wide, so 120 shows that the area is what gets measured.
    EXPECT_EQ((*record)["w"], 120);
}

TEST_F(NativeTextRectTest, DestroyingARectangleQueuesItsRemovalWithItsType) {
    NativeTextRect* clip = MakeClipRect("clip", RectType::Clip);
    clip->Create();
    NativeTextService::Update();
    // Read while the rectangle is alive; the removal record must still carry it after the object
    // is gone.
    int id = clip->Id();
    Engine::Object::Destroy(clip->gameObject());
    clock.Advance();
    NativeTextService::Update();
    EXPECT_EQ(LastBatch().remove, std::vector<std::string>{"{\"id\":" + std::to_string(id) + ",\"type\":2}"});
    // Only one of the two reports due after creation was sent, and destruction cancels the second.
    EXPECT_TRUE(LastBatch().layout.empty());
}

TEST_F(NativeTextRectTest, RectanglesThatNameEachOtherAsParentsStillCreateOnce) {
    NativeTextRect* a = MakeClipRect("a", RectType::Mask);
    NativeTextRect* b = MakeClipRect("b", RectType::Mask);
    a->parentRect = b;
    b->parentRect = a;
    // Creating a leads to b, and b leads back to a. The walk must end there, with each rectangle
    // registered once and so two records below.
    a->Create();
    EXPECT_TRUE(b->initialized());
    auto ticks = LayoutsPerTick(1);
    EXPECT_EQ(ticks[0].size(), 2u);
}

}  // namespace
