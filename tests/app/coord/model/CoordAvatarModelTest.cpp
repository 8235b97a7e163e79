/*
 * Checks that the avatar model keeps its list, drawing order, current avatar, face offsets and
 * skin choice consistent. A shared fixture builds real bodies, adds them under numeric ids and
 * prints the order as short strings, so one comparison covers visibility, index and drawing
 * offset. The tests call RefreshIndex after adding or reordering and before comparing the order,
 * whereas the result of ShowAvatar is compared directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "engine/scene/GameObject.h"
#include "tests/app/avatar/RigContentFixture.h"

namespace CoordAvatarModelTesting {

using Tamsine::Avatar;
using Tamsine::Coord::CoordAvatarModel;
using Tamsine::UI::CoordListItemData;
using Tamsine::ItemShow;

// Bare bodies from the generated catalogue, registered by the tests.
class CoordAvatarModelTest : public RigContentTesting::RigContentFixture {
protected:
    // Creation is asynchronous, so the clock is pumped until the task completes. EXPECT is used
    // because the fatal ASSERT macros return without a value and would not compile in a function
    // that returns a pointer.
    Avatar* Body() {
        auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, true, false);
        EXPECT_TRUE(clock.PumpUntil([&] { return create.IsCompleted(); }));
        Avatar* avatar = create.Result();
        EXPECT_NE(avatar, nullptr);
        return avatar;
    }
    void Add(std::int64_t id, bool mine, bool show) { model.AddAvatar(id, Body(), mine, "a" + std::to_string(id), show); }

    // "id:index/offset" of every entry in the order of adding; '-' marks a hidden one.
    std::vector<std::string> Order() const {
        std::vector<std::string> order;
        for (const auto& data : model.Avatars())
            order.push_back(std::to_string(data->AvatarId) + (data->IsShow ? ":" : "-") + std::to_string(data->Index) +
                            "/" + std::to_string(data->Avatar()->SortingOrderOffset()));
        return order;
    }

    // Declared before the model because members are constructed in declaration order and the model
    // is built from this list. The item objects are shared, so the flags the model changes can be
    // read back here.
    std::vector<std::shared_ptr<CoordListItemData>> items{
        std::make_shared<CoordListItemData>("C00001-A-001-skinc", pb::SKIN, ItemShow::SelectFrame),
        std::make_shared<CoordListItemData>("C00001-A-005-skinc", pb::SKIN, ItemShow::Count),
        std::make_shared<CoordListItemData>("C00001-A-007-skinc", pb::SKIN, ItemShow::SelectFrame | ItemShow::Count),
        std::make_shared<CoordListItemData>("dress", pb::DRESS, ItemShow::SelectFrame)};
    CoordAvatarModel model{items};
};

TEST_F(CoordAvatarModelTest, AddingKeepsThePlaceOfAnIdAndShowsOtherAvatars) {
    Add(1, true, true);
    Add(2, false, false);  // not mine: shown whatever was asked
    Add(3, true, false);
    EXPECT_EQ(model.AvatarShowCount(), 2);
    EXPECT_EQ(model.ShowOtherAvatars().size(), 1u);
    EXPECT_EQ(model.HideMyAvatars().size(), 1u);
    // Adding one of mine makes it current even when it is hidden: 3 came last with show false.
    EXPECT_EQ(model.CurrentMyAvatarData()->AvatarId, 3);
    EXPECT_EQ(model.CurrentOtherAvatarData()->AvatarId, 2);
    EXPECT_EQ(model.AddAvatar(4, nullptr, true, "none", true), nullptr);

    Avatar* again = Body();
    // Adding id 1 again replaces body, name and show flag in place and makes it current. With 1
    // and 3 both hidden, the last shown avatar is 2.
    model.AddAvatar(1, again, true, "renamed", false);
    ASSERT_EQ(model.Avatars().size(), 3u);
    EXPECT_EQ(model.Avatars()[0]->AvatarId, 1);
    EXPECT_EQ(model.Avatars()[0]->AvatarName, "renamed");
    EXPECT_EQ(model.Avatars()[0]->Avatar(), again);
    EXPECT_EQ(model.CurrentMyAvatarData()->AvatarId, 1);
    EXPECT_EQ(model.GetOpponent()->AvatarId, 3);
    EXPECT_EQ(model.LastShowAvatar()->AvatarId, 2);
}

TEST_F(CoordAvatarModelTest, ShowingRenumbersAndSetsDrawingOffsets) {
    Add(1, true, true);
    Add(2, true, true);
    model.RefreshIndex();
    // Offsets grow by 2000 towards the front and the last shown avatar gets 0, so index 0 has 2000
    // with two shown and 4000 with three.
    EXPECT_EQ(Order(), (std::vector<std::string>{"1:0/2000", "2:1/0"}));
    model.ShowAvatar(1, false);
    // Hiding 1 sets its index to -1 and closes the gap: 2 moves from index 1 to 0 and, as the
    // single shown avatar, has offset 0.
    EXPECT_EQ(Order(), (std::vector<std::string>{"1--1/-2000", "2:0/0"}));
    EXPECT_FALSE(model.GetAvatar(1)->Avatar()->SafeActiveSelf());
    // A hidden avatar coming back goes to the front: it was first in the sorted order (-1).
    model.ShowAvatar(1, true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"1:0/2000", "2:1/0"}));
    EXPECT_EQ(model.GetReverseIndex(99), -1);
    model.ShowAvatar(99, false);
    EXPECT_EQ(Order(), (std::vector<std::string>{"1:0/2000", "2:1/0"}));
}

TEST_F(CoordAvatarModelTest, ReorderingMovesTheOthersBack) {
    for (std::int64_t id : {1, 2, 3}) Add(id, true, true);
    model.RefreshIndex();
    model.MoveAvatarToFront(3);
    model.RefreshIndex();
    EXPECT_EQ(Order(), (std::vector<std::string>{"1:1/2000", "2:2/0", "3:0/4000"}));
    // The arguments are indices, not ids: 0 and 2 hold ids 3 and 2 here, so 2 comes to the front
    // and 3 goes last.
    model.SwapAvatarOrder(0, 2);
    model.SwapAvatarOrder(1, 7);  // no entry at 7: nothing
    model.SwapAvatarOrder(1, 1);
    model.RefreshIndex();
    EXPECT_EQ(Order(), (std::vector<std::string>{"1:1/2000", "2:0/4000", "3:2/0"}));
    model.MoveAvatarToFront(2);  // already in front
    model.MoveAvatarToFront(42);
    EXPECT_EQ(model.GetAvatarByIndex(0)->AvatarId, 2);
}

TEST_F(CoordAvatarModelTest, AGapInFrontDoesNotStopMovingToTheFront) {
    Add(1, true, true);
    Add(2, true, true);
    model.RefreshIndex();
    // An order with a hole in it, as a caller may leave before renumbering.
    model.GetAvatar(1)->Index = 5;
    model.GetAvatar(2)->Index = 3;
    // No entry has index 0 at this point, so the move must not depend on finding one there. Id 1
    // goes from 5 to ahead of 2, and renumbering closes the hole.
    model.MoveAvatarToFront(1);
    model.RefreshIndex();
    EXPECT_EQ(model.GetAvatar(1)->Index, 0);
    EXPECT_EQ(model.GetAvatar(2)->Index, 1);
}

TEST_F(CoordAvatarModelTest, ChangingTheAvatarOfMineSwapsShowFlags) {
    Add(1, true, true);
    Add(2, true, false);
    Add(3, true, true);
    // Adding left 3 current, so 1 is made current first; the next change starts from it.
    model.ChangeAvatar(1, false);
    model.RefreshIndex();
    // From a shown avatar to a hidden one: the previous goes out, the new comes in.
    model.ChangeAvatar(2, true);
    EXPECT_FALSE(model.GetAvatar(1)->IsShow);
    EXPECT_TRUE(model.GetAvatar(2)->IsShow);
    EXPECT_EQ(model.CurrentMyAvatarData()->AvatarId, 2);
    // Between two shown avatars both stay.
    model.ChangeAvatar(3, true);
    EXPECT_TRUE(model.GetAvatar(2)->IsShow);
    EXPECT_TRUE(model.GetAvatar(3)->IsShow);
    model.ChangeAvatar(77, true);
    EXPECT_EQ(model.CurrentMyAvatarData()->AvatarId, 3);
}

TEST_F(CoordAvatarModelTest, ChangeCurrentAvatarShowsTheOtherOneAloneInFront) {
    Add(1, true, true);
    // With a single avatar of mine there is none to change to, so the call returns false and 1
    // stays current.
    EXPECT_FALSE(model.ChangeCurrentAvatar());
    EXPECT_EQ(model.CurrentMyAvatarData()->AvatarId, 1);

    Add(9, false, true);
    Add(2, true, true);
    model.ChangeAvatar(1, false);
    model.RefreshIndex();
    // Moves avatar 2 away from the default place, so that the zero position and the scale of 1
    // checked below prove a reset.
    model.SetAvatarPosition(2, 3, 4, 0, 0, 10, 20, 2);
    ASSERT_TRUE(model.ChangeCurrentAvatar());
    EXPECT_EQ(model.CurrentMyAvatarData()->AvatarId, 2);
    EXPECT_EQ(model.GetAvatar(2)->Index, 0);
    // Only its body is drawn, at the default place; the show flags stay for the finish screen.
    EXPECT_TRUE(model.GetAvatar(2)->Avatar()->SafeActiveSelf());
    EXPECT_FALSE(model.GetAvatar(1)->Avatar()->SafeActiveSelf());
    EXPECT_FALSE(model.GetAvatar(9)->Avatar()->SafeActiveSelf());
    EXPECT_TRUE(model.GetAvatar(1)->IsShow);
    EXPECT_TRUE(model.GetAvatar(9)->IsShow);
    EXPECT_EQ(model.GetAvatar(2)->Avatar()->GetLocalPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(model.GetAvatar(2)->Avatar()->GetScale(), 1.0f);
}

TEST_F(CoordAvatarModelTest, FaceOffsetsAreTruncatedTowardZero) {
    Add(1, true, true);
    struct Case {
        float position;
        std::int32_t step;
    };
    // Rounding would turn 2.9 into 3, and flooring would turn -2.9 into -3. The value -1e20 does
    // not fit in 32 bits, and converting such a float directly is undefined in C++, so the model
    // has to handle the range itself to give the minimum.
    for (const Case& c : {Case{2.9f, 2}, Case{-2.9f, -2}, Case{0.5f, 0}, Case{-1e20f, std::numeric_limits<std::int32_t>::min()}}) {
        model.SetCurrentMyAvatarFacePartsOffset(pb::NOSE, c.position);
        EXPECT_EQ(model.CurrentMyAvatar()->GetFaceParam().NoseOffset, c.step) << c.position;
    }
    model.SetCurrentMyAvatarFacePartsOffset(pb::NOSE, 3);
    EXPECT_TRUE(model.IsCurrentMyAvatarFaceParamChanged(pb::NOSE));
    EXPECT_FALSE(model.IsCurrentMyAvatarFaceParamChanged(pb::LIP));
    EXPECT_FALSE(model.IsCurrentMyAvatarFaceParamChanged(pb::DRESS));
    EXPECT_EQ(model.GetCurrentMyAvatarFacePartsOffset(pb::HAIR), (std::array<std::int32_t, 3>{0, 0, 0}));
}

TEST_F(CoordAvatarModelTest, BodyColourChangeIsOneUndoStep) {
    Add(1, true, true);
    EXPECT_FALSE(model.SetCurrentMyAvatarBodyColor(""));
    EXPECT_TRUE(items[0]->HasOptions(ItemShow::SelectFrame));

    const auto step = model.SetCurrentMyAvatarBodyColor("C00001-A-005-skinc");
    ASSERT_TRUE(step);
    using Entry = Tamsine::Coord::CoordHistoryData;
    // The newly framed skin comes first, then the two that lost their frame, in list order, so a
    // single step records the whole exchange.
    EXPECT_EQ(step->HistoryList(), (std::vector<Entry>{{true, "C00001-A-005-skinc", false},
                                                       {false, "C00001-A-001-skinc", false},
                                                       {false, "C00001-A-007-skinc", false}}));
    EXPECT_FALSE(items[0]->HasOptions(ItemShow::SelectFrame));
    // Count survives the change: 005 gains the frame beside it, and 007 loses the frame but keeps
    // it.
    EXPECT_TRUE(items[1]->HasOptions(ItemShow::SelectFrame | ItemShow::Count));
    EXPECT_TRUE(items[2]->HasOptions(ItemShow::Count));
    // Only skin items lose their frame.
    EXPECT_TRUE(items[3]->HasOptions(ItemShow::SelectFrame));
    EXPECT_EQ(model.CurrentMyAvatarData()->SkinItemId(), "C00001-A-005-skinc");
    EXPECT_EQ(model.CurrentMyAvatar()->SkinNo(), 5);
}

}  // namespace CoordAvatarModelTesting
