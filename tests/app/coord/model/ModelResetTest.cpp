/*
 * Drives a coord model through resets and recreations and checks what the current avatar wears,
 * what stands in the room and what the undo history holds. A test opens a model over the shared
 * site, dresses the avatar and the room without undo steps, runs the reset, then compares ordered
 * id lists and the newest step. The model's work is asynchronous, so the helpers pump the session
 * until the task completes. The site outlives each model, which lets a test open a second one over
 * the same stored data. Before opening again, a test must drop the model, destroy the room root
 * and clear its pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/room/Room.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/app/avatar/RigContentFixture.h"
#include "tests/app/coord/model/ModelTestSite.h"

namespace ModelResetTesting {

using Tamsine::Coord::CoordHistoryData;
using Tamsine::Coord::Model;
using Tamsine::Coord::RecreateItemInfo;
using ResetType = Tamsine::SaveData::Coord::CoordResetStateAccessor::ResetType;
using Strings = std::vector<std::string>;

const std::string Dress1 = "C00001-A-001-dress01";
const std::string Dress2 = "C00001-A-001-dress02";
const std::string Dress3 = "C00001-A-003-dress03";
const std::string Hair1 = "C00001-A-001-hair01";
const std::string Hair2 = "C00001-A-001-hair02";
// Not among the items SetUp gives the user, so the tests here wear it only as a rental copy.
const std::string Eye1 = "C00001-A-001-eye01";
const std::string Hat = "C00001-A-001-hat01";
const std::string Ribbon1 = "C00001-A-001-ribbon01";
const std::string Bag = "C00001-A-001-bag01";
// Not owned either, yet a recreation that checks the required items still puts it on.
const std::string Faceline = "C00003-A-001-faceline";
const std::string Skin1 = "C00001-A-001-skinc";
const std::string Skin2 = "C00001-A-002-skinc";
const std::string Space1 = "R00001-S-001-space01";
const std::string Space2 = "R00001-S-002-space02";
// One of the fixed first backdrops: newest of all, never the replacement.
const std::string FixedSpace = "T00086-S-001-space";
const std::string Top1 = "R00001-S-001-top01";
const std::string Top2 = "R00001-S-001-top02";
// Left out of the owned list, to show that a recreation puts a room item in whether or not the
// user has it.
const std::string Top3 = "R00001-S-003-top03";
const std::string Place1 = "R00001-S-001-place01";

// The generated catalogue behind the rigs; the user's avatar 41 (current, shown) and, when held,
// 42 in the picture; the room built through the model (its backdrop the newest owned, Space1).
class ModelResetTest : public RigContentTesting::RigContentFixture {
protected:
    void SetUp() override {
        RigContentFixture::SetUp();
        // Each catalogue row goes into the item master with its category and its initial-item
        // flag, which has to happen before Open builds a model on the site.
        for (const auto& row : source.items()->All())
            site.master.Add(row->ItemId(), row->Category(), row->IsInitItem());
        // In the owned list below, each entry gives the id, the number of copies and a figure
        // where the greater means newer. Dress2 at 30 beats Dress3 at 20 and Dress1 at 10, so
        // Dress3 is next in line whenever the single Dress2 is taken.
        site.master.Add(FixedSpace, pb::SPACE);
        // Dress2 is the newest dress, Hair2 the newest hair, Skin2 the newest skin.
        site.Own({{Dress1, 1, 10}, {Dress2, 1, 30}, {Dress3, 1, 20}, {Hair1, 1, 1}, {Hair2, 1, 2}, {Hat, 1, 1},
                  {Ribbon1, 1, 1}, {Bag, 1, 1}, {Skin1, 1, 1}, {Skin2, 1, 2}, {Top1, 1, 1}, {Top2, 1, 2},
                  {Space1, 1, 5}, {Space2, 1, 4}, {FixedSpace, 1, 99}, {Place1, 1, 1}});
    }
    // The model goes first, then the room root it built into, then the base fixture. The root is
    // null when a looping test has already destroyed its last one.
    void TearDown() override {
        model.reset();
        if (roomRoot) Engine::Object::DestroyImmediate(roomRoot);
        RigContentFixture::TearDown();
    }

    // Uses EXPECT and not ASSERT, because a fatal assertion can only return from a function
    // without a result.
    Tamsine::Avatar* Body() {
        auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, true, false);
        EXPECT_TRUE(clock.PumpUntil([&] { return create.IsCompleted(); }));
        return create.Result();
    }
    // The avatars are in place and 41 is current before the room is made. The model and roomRoot
    // are simply overwritten, so a test that opens twice must clean up the first pair itself.
    void Open(bool holdSecond = false, const ModelTesting::ModelSite::Mode& mode = {}) {
        model = site.Build(mode);
        if (holdSecond) model->Avatar().AddAvatar(42, Body(), true, "Mio", false);
        model->Avatar().AddAvatar(41, Body(), true, "Rin", true);
        model->Avatar().SetCurrentAvatar(model->Avatar().GetAvatar(41));
        roomRoot = Engine::GameObject::Create("room");
        auto create = model->CreateRoomAsync(roomRoot->transform());
        ASSERT_TRUE(session->RunUntil([&] { return create.IsCompleted(); }));
        ASSERT_NE(create.Result(), nullptr);
    }
    // Without undo steps: the history then holds only what the test does.
    void Wear(const std::string& id, bool rental = false) {
        // A fatal assertion in a helper ends only the helper. The test goes on, so the id is put
        // in the message to show which call failed.
        auto task = model->AttachItem(id, rental, true);
        ASSERT_TRUE(session->RunUntil([&] { return task.IsCompleted(); })) << id;
        ASSERT_TRUE(task.Result()) << id;
    }
    // AttachItem dresses the current avatar, so 42 is made current for the call and 41 restored
    // afterwards. Hiding 42 at the end keeps it out of the picture, but the copy it wears still
    // counts as taken. Needs Open(true), since otherwise there is no avatar 42.
    void WearOnSecond(const std::string& id) {
        model->Avatar().ChangeAvatar(42, false);
        Wear(id);
        model->Avatar().ChangeAvatar(41, false);
        model->Avatar().ShowAvatar(42, false);
    }
    void PutInRoom(const std::string& id, bool rental = false) {
        auto task = model->AttachRoomItem(id, rental, true);
        ASSERT_TRUE(session->RunUntil([&] { return task.IsCompleted(); })) << id;
        ASSERT_NE(task.Result(), nullptr) << id;
    }
    // With isDefault the reset follows the built-in table, without it the stored switches. With
    // ignoreHistory it leaves no undo step.
    void Reset(bool isDefault, bool ignoreHistory = false) {
        auto task = model->ResetItems(isDefault, ignoreHistory);
        ASSERT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
    }
    // Switches every category off, then the given ones on.
    void SwitchOnly(const std::vector<pb::ItemCategory>& on) {
        // Walking the table reaches each category that has a stored switch, as categories outside
        // it store nothing.
        for (const auto& [category, defaultOn] : Tamsine::Coord::Define::DefaultResetItem)
            model->SetCoordSetting(category, false);
        for (pb::ItemCategory category : on) model->SetCoordSetting(category, true);
    }
    // Returns the infos the model reports as not met, not the ones it put on.
    std::vector<RecreateItemInfo> Recreate(const Strings& ids, bool checkRequired) {
        std::vector<RecreateItemInfo> infos;
        for (const std::string& id : ids) infos.emplace_back(id, false);
        auto task = model->AttachRecreateItemList(infos, checkRequired);
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    void Undo() {
        auto task = model->ApplyHistory(true);
        ASSERT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
    }
    // The newest step as "+id" (attach) and "-id" (detach), "(r)" for a rental copy.
    Strings LastStep() {
        // Prev moves the history's cursor back and Next puts it forward again, so this only peeks
        // and a later Undo still takes back the same step. With nothing to step back to, it
        // returns before Next.
        auto step = model->HistoryModel().Prev();
        Strings entries;
        if (!step) return entries;
        for (const CoordHistoryData& entry : step->HistoryList())
            entries.push_back((entry.isAttach ? "+" : "-") + entry.itemId + (entry.isRental ? "(r)" : ""));
        model->HistoryModel().Next();
        return entries;
    }
    // Reads avatar 41 whichever avatar is current. The order is that of the attach list, and the
    // tests compare it too.
    Strings Worn() const {
        Strings ids;
        for (const auto& item : model->Avatar().GetAvatar(41)->Avatar()->AttachItemList())
            ids.push_back(item->ItemId());
        return ids;
    }
    Strings RoomIds() const {
        Strings ids;
        for (const auto& item : model->Room()->RoomItems()) ids.push_back(item.ItemId());
        return ids;
    }
    const std::string& Skin() const { return model->Avatar().GetAvatar(41)->SkinItemId(); }

    // Holds the owned items and the database across several Opens. It is declared before the
    // model, so it is also destroyed after it.
    ModelTesting::ModelSite site;
    std::unique_ptr<Model> model;
    // Not owned by a smart pointer: whoever destroys it must set it to null, or TearDown would
    // destroy it a second time.
    Engine::GameObject* roomRoot = nullptr;
};

TEST_F(ModelResetTest, TheSimpleResetTakesOffAccessoriesAndInASoloPostTheLayersInOneStep) {
    struct Case {
        const char* name;
        bool mix;
        bool ignoreHistory;
        Strings room;
        // The newest step once the reset is done. For the silent reset that is still the hair's
        // step from before.
        Strings step;
    };
    // The expected order is accessories as they were put on, then the layers of the room, all in
    // one step.
    const Strings soloStep{"-" + Hat, "-" + Ribbon1 + "(r)", "-" + Bag, "-" + Top1, "-" + Top2};
    for (const Case& c : {Case{"solo", false, false, {Space1}, soloStep},
                          Case{"mix", true, false, {Space1, Top1, Top2}, {"-" + Hat, "-" + Ribbon1 + "(r)", "-" + Bag}},
                          Case{"silent", false, true, {Space1}, {"+" + Hair1}}}) {
        SCOPED_TRACE(c.name);
        // The ribbon is also owned, so only the rental map and the "(r)" mark tell the rented copy
        // from the user's own.
        Open(false, {"shop", {{Ribbon1, false}}, nullptr});
        for (const std::string& id : {Dress1, Hat}) Wear(id);
        Wear(Ribbon1, true);
        Wear(Bag);
        for (const std::string& id : {Top1, Top2}) PutInRoom(id);
        // A step from before, which a silent reset must leave the last one.
        auto before = model->AttachItem(Hair1, false, false);
        ASSERT_TRUE(session->RunUntil([&] { return before.IsCompleted(); }));
        // Set only once the items are in place, so that the reset is the one call here that runs
        // as a mix. In a mix the layers stay in the room.
        if (c.mix) model->mixInfo = Tamsine::Coord::Define::CoordSceneParam{};

        Reset(true, c.ignoreHistory);
        EXPECT_EQ(Worn(), (Strings{Dress1, Hair1})) << "the dress and hair are off in the table";
        EXPECT_EQ(RoomIds(), c.room) << "the backdrop is off in the table";
        // The dressing above leaves no steps except the hair's. A reset with history makes two, a
        // silent one leaves one.
        EXPECT_EQ(model->HistoryModel().Count(), c.ignoreHistory ? 1 : 2);
        EXPECT_EQ(LastStep(), c.step);
        EXPECT_FALSE(model->IsUseRental()) << "the rental ribbon left the rental map";
        EXPECT_TRUE(model->GetCurrentAvatarAccessoryItems(pb::HAIR_ACC)->empty());

        if (!c.ignoreHistory && !c.mix) {
            // Undo puts everything back, the ribbon as the rental copy it was.
            Undo();
            // The hair went on last but now stands before the hat: undo adds the returned items at
            // the end of the list and does not restore their old places.
            EXPECT_EQ(Worn(), (Strings{Dress1, Hair1, Hat, Ribbon1, Bag}));
            EXPECT_EQ(RoomIds(), (Strings{Space1, Top1, Top2}));
            EXPECT_TRUE(model->GetIsRentalCurrentMyAvatar(Ribbon1));
        }
        model.reset();
        Engine::Object::DestroyImmediate(roomRoot);
        roomRoot = nullptr;
    }
}

// For each category switched on, the reset looks for the newest owned item that is free, puts it
// on and takes the old one off. The step lists what went on before what came off.
TEST_F(ModelResetTest, TheDetailedResetFollowsTheStoredSwitches) {
    struct Case {
        const char* name;
        std::vector<pb::ItemCategory> on;
        ModelTesting::ModelSite::Mode mode;
        std::function<void()> before;
        std::function<void()> after;
        Strings step;
    };
    // The lambdas capture by reference and use the model, so they may run only after Open has
    // built the one for their case.
    const std::vector<Case> cases{
        {"an older dress gives way to the newest, the eye size goes back to 0",
         {pb::DRESS, pb::EYE_SIZE},
         {},
         [&] {
             Wear(Dress1);
             Wear(Hat);
             // The size is checked after the reset but has no entry in the expected step, which
             // lists the dress swap alone.
             model->Avatar().CurrentMyAvatar()->SetCustomEyeScale(5);
         },
         [&] {
             // The hat now comes first, because Dress1 left the front of the list and Dress2
             // joined at its end.
             EXPECT_EQ(Worn(), (Strings{Hat, Dress2})) << "accessories switched off stay";
             const auto eye = model->Avatar().CurrentMyAvatar()->GetFacePartsOffset(
                 Tamsine::AvatarDef::CustomFacePartsType::EYE);
             EXPECT_EQ(eye[0], 0) << "the eye size";
         },
         {"+" + Dress2, "-" + Dress1}},
        {"the newest dress is taken off and put on again",
         {pb::DRESS},
         {},
         [&] { Wear(Dress2); },
         [&] { EXPECT_EQ(Worn(), Strings{Dress2}); },
         {"+" + Dress2, "-" + Dress2}},
        {"the skin makes an avatar post",
         {pb::SKIN},
         {},
         [&] {
             model->SetBodyColor(Skin1, true, false);
             // Made a room post beforehand, so that the check afterwards shows the reset itself
             // turned it into an avatar post.
             model->UpdatePostType(Tamsine::UI::NewPostType::Room);
         },
         [&] {
             EXPECT_EQ(Skin(), Skin2);
             EXPECT_EQ(model->CurrentPostType(), Tamsine::UI::NewPostType::Avatar);
         },
         {"+" + Skin2, "-" + Skin1}},
        {"the backdrop becomes the newest one outside the fixed ones",
         {pb::SPACE},
         {},
         [&] { PutInRoom(Space2); },
         [&] { EXPECT_EQ(RoomIds(), Strings{Space1}); },
         {"+" + Space1, "-" + Space2}},
        {"a rented backdrop leaves the rental map with the room",
         {pb::SPACE},
         {"shop", {{Space2, false}}, nullptr},
         [&] { PutInRoom(Space2, true); },
         [&] {
             // Space1 at 5 is newer than Space2 at 4. The fixed backdrop at 99 is newer than both
             // and is still passed over.
             EXPECT_EQ(RoomIds(), Strings{Space1});
             EXPECT_FALSE(model->IsUseRental());
         },
         {"+" + Space1, "-" + Space2 + "(r)"}},
        {"a rented eye with no eye owned stays on, and nothing removed is no step",
         {pb::EYE},
         {"shop", {{Eye1, false}}, nullptr},
         [&] { Wear(Eye1, true); },
         [&] {
             // With no owned eye to take its place, the rented one is kept. An empty step in the
             // table also means a history count of 0.
             EXPECT_EQ(Worn(), Strings{Eye1});
             EXPECT_TRUE(model->GetIsRentalCurrentMyAvatar(Eye1));
         },
         {}},
        {"a rented hair gives way to the owned copy when the newer hair is on the other avatar",
         {pb::HAIR},
         {"shop", {{Hair1, false}}, nullptr},
         [&] {
             // The only Hair2 is now on avatar 42, which leaves Hair1 as the newest free hair. The
             // worn Hair1 is rented, so the owned copy is still free, and the step holds the same
             // id twice, told apart by the "(r)".
             WearOnSecond(Hair2);
             Wear(Hair1, true);
         },
         [&] {
             EXPECT_EQ(Worn(), Strings{Hair1});
             EXPECT_FALSE(model->GetIsRentalCurrentMyAvatar(Hair1));
         },
         {"+" + Hair1, "-" + Hair1 + "(r)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(true, c.mode);
        c.before();
        // The switches are stored in the database and carry over from case to case, so each case
        // sets the whole table again.
        SwitchOnly(c.on);
        // Empties the history after the setup, so the count below is exactly the steps of the
        // reset: 1, or 0 when nothing changed.
        model->ClearHistory();
        Reset(false);
        c.after();
        EXPECT_EQ(LastStep(), c.step);
        EXPECT_EQ(model->HistoryModel().Count(), c.step.empty() ? 0 : 1);
        model.reset();
        Engine::Object::DestroyImmediate(roomRoot);
        roomRoot = nullptr;
    }
}

TEST_F(ModelResetTest, UndoingAResetPutsTheOldDressAndBackdropBack) {
    Open();
    Wear(Dress1);
    PutInRoom(Space2);
    SwitchOnly({pb::DRESS, pb::SPACE});
    Reset(false);
    EXPECT_EQ(Worn(), Strings{Dress2});
    EXPECT_EQ(RoomIds(), Strings{Space1});
    // One step covers both categories: the two new items first, then the two old ones, the
    // avatar's before the room's in each half. A single Undo therefore brings both back.
    EXPECT_EQ(LastStep(), (Strings{"+" + Dress2, "+" + Space1, "-" + Dress1, "-" + Space2}));
    Undo();
    EXPECT_EQ(Worn(), Strings{Dress1});
    EXPECT_EQ(RoomIds(), Strings{Space2});
}

TEST_F(ModelResetTest, SwitchesAndTheResetTypeAreStored) {
    Open();
    // Copies the table afresh on each call, so the copy edited further down does not disturb the
    // first comparison.
    const auto defaults = [] {
        return Model::ResetStatus(Tamsine::Coord::Define::DefaultResetItem.begin(),
                                  Tamsine::Coord::Define::DefaultResetItem.end());
    };
    EXPECT_EQ(model->GetCoordResetSettingStatus(), defaults());
    EXPECT_EQ(model->GetPrevCoordResetState().ResetType, ResetType::Simple);

    // Four calls but two stored rows: the dress and the hair accessory are in the table, music and
    // giphy are not.
    model->SetCoordSetting(pb::DRESS, true);
    model->SetCoordSetting(pb::HAIR_ACC, false);
    model->SetCoordSetting(pb::MUSIC, true);
    model->SetCoordSetting(pb::GIPHY, true);
    model->SaveCoordResetState(ResetType::Detail);
    EXPECT_EQ(site.db->CoordResetItemAccessor().GetAll().size(), 2u) << "categories outside the table store nothing";

    // Another visit reads them back, in the table's order.
    model.reset();
    Engine::Object::DestroyImmediate(roomRoot);
    roomRoot = nullptr;
    Open();
    // The positions 0 and 19 are those of the dress and the hair accessory in the table, so they
    // must move with any change to its order.
    Model::ResetStatus expected = defaults();
    expected[0].second = true;   // Dress
    expected[19].second = false;  // HairAcc
    EXPECT_EQ(model->GetCoordResetSettingStatus(), expected);
    EXPECT_EQ(model->GetPrevCoordResetState().ResetType, ResetType::Detail);

    // The simple reset ignores the switches: the hat goes, the dress stays.
    Wear(Dress1);
    Wear(Hat);
    Reset(true);
    EXPECT_EQ(Worn(), Strings{Dress1});
}

TEST_F(ModelResetTest, RecreatingReplacesALostDressAndDropsALostAccessory) {
    struct Case {
        // When set, the recreation also fills in required items the list leaves out: here the
        // newest hair and the faceline.
        bool checkRequired;
        Strings worn;
    };
    for (const Case& c : {Case{false, {Dress3, Ribbon1}}, Case{true, {Dress3, Ribbon1, Hair2, Faceline}}}) {
        SCOPED_TRACE(c.checkRequired);
        Open(true);
        // The only dress02 and hat are on the other avatar of mine.
        WearOnSecond(Dress2);
        WearOnSecond(Hat);
        PutInRoom(Top1);
        model->UpdatePostType(Tamsine::UI::NewPostType::Room);
        // Dress2 and the hat have no free copy. The dress is replaced by Dress3, the next newest,
        // and is still reported as failed; the hat is dropped without a report. The id without a
        // row is passed over silently.
        const auto failed = Recreate({Space1, Top1, Top3, Place1, Dress2, Hat, Ribbon1, "no-such-row", Skin2},
                                     c.checkRequired);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].itemId(), Dress2);
        EXPECT_EQ(Worn(), c.worn) << "the newest free dress instead, the hat left off";
        EXPECT_EQ(Skin(), Skin2);
        // Room items already there and places are skipped; the rest go in, owned or not.
        EXPECT_EQ(RoomIds(), (Strings{Space1, Top1, Top3}));
        // The post was set to a room post above, so the recreation itself made it an avatar post.
        EXPECT_EQ(model->CurrentPostType(), Tamsine::UI::NewPostType::Avatar);
        // Only the skin (and each required item) is an undo step.
        EXPECT_EQ(model->HistoryModel().Count(), c.checkRequired ? 3 : 1);
        model.reset();
        Engine::Object::DestroyImmediate(roomRoot);
        roomRoot = nullptr;
    }
}

TEST_F(ModelResetTest, RecreatingTwoCopiesTakesOnlyWhatIsFree) {
    // Raises Dress1 to two copies and leaves the other owned items as SetUp gave them.
    site.Own({{Dress1, 2, 10}});
    Open(true);
    WearOnSecond(Dress1);
    // Two copies owned, one on the other avatar: the first info fits, the second does not.
    const auto failed = Recreate({Dress1, Ribbon1, Ribbon1}, false);
    EXPECT_EQ(Worn(), (Strings{Dress1, Ribbon1}));
    EXPECT_TRUE(failed.empty()) << "a short accessory is not reported";
}

TEST_F(ModelResetTest, AModelGoneDuringAResetEndsIt) {
    Open();
    Wear(Dress1);
    SwitchOnly({pb::DRESS});
    // Only started here, not pumped, so the model is destroyed while the reset is still under way.
    // The task must complete all the same and not wait for a model that is gone.
    auto task = model->ResetItems(false, false);
    // Fetched while the model can still be asked. The body lives on after the model, and the last
    // check depends on that.
    Tamsine::Avatar* body = model->Avatar().GetAvatar(41)->Avatar();
    model.reset();
    ASSERT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
    // Empty means that the old dress is off as well: the reset stopped between taking off and
    // putting on.
    EXPECT_TRUE(body->AttachItemList().empty()) << "the newest dress never went on";
}

}  // namespace ModelResetTesting
