/*
 * Checks how a coord model builds and edits its room: the backdrop it starts with, layers and
 * their limit, places that position avatars, rentals, music and the skin's effect on the post
 * type. A test prepares the site first where it needs a stored room or a draft, since Open builds
 * the model and the room from it. Attach records undo steps here, so tests read the newest step
 * and undo it to compare the room before and after. The owned item's frame mark is checked beside
 * the room list, because the two must change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/audio/AudioPlayer.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/coord/model/TemplateSlots.h"
#include "app/room/Room.h"
#include "app/room/RoomItemObject.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/app/avatar/RigContentFixture.h"
#include "tests/app/coord/model/ModelTestSite.h"

namespace ModelRoomTesting {

using Tamsine::ItemShow;
using Tamsine::Coord::CoordHistoryData;
using Tamsine::Coord::Model;

// These are plain character pointers, and adding one to a literal such as "+" does not compile.
// That is why the expected steps wrap them in std::string.
constexpr const char* Space1 = "R00001-S-001-space01";
constexpr const char* Space2 = "R00001-S-002-space02";
constexpr const char* Top1 = "R00001-S-001-top01";
constexpr const char* Top2 = "R00001-S-001-top02";
constexpr const char* Top3 = "R00001-S-003-top03";
constexpr const char* Top4 = "R00001-S-004-top04";
constexpr const char* Bottom1 = "R00001-S-001-bottom01";
constexpr const char* Music1 = "R00001-S-001-music01";
constexpr const char* Place1 = "R00001-S-001-place01";
constexpr const char* Couple1 = "R00001-S-001-couple01";
constexpr const char* Triple1 = "R00001-S-001-triple01";
constexpr const char* Skin1 = "C00001-A-001-skinc";
constexpr const char* Skin2 = "C00001-A-002-skinc";

// Clips arrive only as room items' sound assets here.
class NoClips final : public Tamsine::Audio::IAudioClipRepository<Tamsine::Audio::AudioGroup> {
public:
    // Delivers a null asset and completes, which is no error, so a player can be built on it
    // without real clips.
    Engine::Rx::Observable<std::shared_ptr<Tamsine::BgmAsset>> LoadBgmAsync(const std::string&,
                                                                                  const std::string&) override {
        return Engine::Rx::Return(std::shared_ptr<Tamsine::BgmAsset>());
    }
    Engine::Rx::Observable<std::shared_ptr<Engine::AudioClip>> LoadAsync(Tamsine::Audio::AudioGroup, const std::string&,
                                                                         const std::string&) override {
        return Engine::Rx::Return(std::shared_ptr<Engine::AudioClip>());
    }
};

// The generated catalogue behind the rigs, the user's avatars 41 (current) and 42 in the
// picture, an item master of the catalogue's rows, and the room built through the model.
class ModelRoomTest : public RigContentTesting::RigContentFixture {
protected:
    void SetUp() override {
        RigContentFixture::SetUp();
        for (const auto& row : source.items()->All())
            site.master.Add(row->ItemId(), row->Category(), row->IsInitItem());
        site.master.Add("T00086-S-001-space", pb::SPACE);
        // The third figure decides which is newest: Space1 at 5 comes before Space2 at 4. Triple1
        // is left out on purpose of no test's frame check, and the template test still expects it
        // to be offered without being owned.
        site.Own({{Top1, 1, 1}, {Top2, 1, 2}, {Top3, 1, 3}, {Top4, 1, 4}, {Bottom1, 1, 1}, {Space1, 1, 5},
                  {Space2, 1, 4}, {"T00086-S-001-space", 1, 99}, {Music1, 1, 1}, {Couple1, 1, 1}, {Place1, 1, 1},
                  {Skin1, 1, 1}, {Skin2, 1, 2}});
    }
    void TearDown() override {
        // The order matters: the model was given a plain pointer to the player, so it goes before
        // the player, and the player goes before the object that carries its audio sources.
        model.reset();
        player.reset();
        if (roomRoot) Engine::Object::DestroyImmediate(roomRoot);
        if (audioRoot) Engine::Object::DestroyImmediate(audioRoot);
        RigContentFixture::TearDown();
    }

    Tamsine::Avatar* Body() {
        auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, true, false);
        EXPECT_TRUE(clock.PumpUntil([&] { return create.IsCompleted(); }));
        return create.Result();
    }
    // Avatars 41 (current) and, with `second`, 42, both shown, then the room.
    void Open(bool second = false, bool withAudio = false) {
        // Tests that attach music ask for audio. The mode takes only a pointer, and the fixture
        // keeps ownership of the player.
        ModelTesting::ModelSite::Mode mode;
        if (withAudio) {
            audioRoot = Engine::GameObject::Create("AudioPlayer");
            player = std::make_unique<Tamsine::Audio::AudioPlayer>(audioRoot, Engine::AudioMixer::Load("AudioMixer"),
                                                                   std::make_shared<NoClips>(), 1, 1, 1);
            mode.audioPlayer = player.get();
        }
        model = site.Build(mode);
        model->Avatar().AddAvatar(41, Body(), true, "Rin", true);
        if (second) model->Avatar().AddAvatar(42, Body(), true, "Mio", true);
        model->Avatar().SetCurrentAvatar(model->Avatar().GetAvatar(41));
        roomRoot = Engine::GameObject::Create("room");
        auto create = model->CreateRoomAsync(roomRoot->transform());
        ASSERT_TRUE(session->RunUntil([&] { return create.IsCompleted(); }));
        ASSERT_NE(create.Result(), nullptr);
    }
    // The last argument is false, so each successful attach is an undo step. A null result means
    // the item could not be attached, and the caller has to check it.
    Tamsine::RoomItemObject* Attach(const std::string& id, bool rental = false) {
        auto task = model->AttachRoomItem(id, rental, false);
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); })) << id;
        return task.Result();
    }
    void Undo() {
        auto task = model->ApplyHistory(true);
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
    }
    std::vector<std::string> RoomIds() const {
        std::vector<std::string> ids;
        for (const auto& item : model->Room()->RoomItems()) ids.push_back(item.ItemId());
        return ids;
    }
    // The entries of the newest step as "+id" (attach) and "-id" (detach).
    std::vector<std::string> LastStep() {
        // Prev followed by Next leaves the cursor where it was, so Undo still works on the same
        // step. Rental copies are not marked in this version of the list.
        auto step = model->HistoryModel().Prev();
        std::vector<std::string> entries;
        if (step)
            for (const CoordHistoryData& entry : step->HistoryList())
                entries.push_back((entry.isAttach ? "+" : "-") + entry.itemId);
        model->HistoryModel().Next();
        return entries;
    }
    // Looks up the owned item and uses it without a null check, so it may be asked only about ids
    // the user owns.
    bool Framed(const std::string& id) const { return model->FindOwnedItem(id)->HasOptions(ItemShow::SelectFrame); }
    Engine::Vector3 Where(std::int64_t avatarId) const {
        return model->Avatar().GetAvatar(avatarId)->Avatar()->GetPosition();
    }

    ModelTesting::ModelSite site;
    std::unique_ptr<Model> model;
    // Declared after the model, so plain member destruction would end the player first. TearDown
    // therefore resets both by hand, the model before the player.
    std::unique_ptr<Tamsine::Audio::AudioPlayer> player;
    Engine::GameObject* roomRoot = nullptr;
    Engine::GameObject* audioRoot = nullptr;
};

TEST_F(ModelRoomTest, ARoomWithoutBackdropGetsTheNewestOwnedOneWithoutAnUndoStep) {
    // Neither a stored room nor a draft is prepared, so the model has to choose a backdrop itself.
    Open();
    // The excluded backdrop is newer but never chosen.
    EXPECT_EQ(RoomIds(), std::vector<std::string>{Space1});
    EXPECT_TRUE(Framed(Space1));
    EXPECT_EQ(model->HistoryModel().Count(), 0);
    EXPECT_EQ(model->CurrentPostType(), Tamsine::UI::NewPostType::Room);
}

TEST_F(ModelRoomTest, TheStoredRoomIsBuiltWithItsLayersListedOldestFirst) {
    // Has to be set before Open, which builds the model from the site. The lambda is called on the
    // spot and only serves to fill the list.
    site.avatars = Tamsine::ClientUser::ClientUserAvatarModel({}, [] {
        std::vector<pb::EquippedItem> items;
        for (const char* id : {Space2, Top2, Top1, "no-such-row", Bottom1}) {
            items.emplace_back();
            items.back().set_id(id);
        }
        return items;
    }());
    Open();
    // The id without a row drops out and the others keep their order. The stored room brings its
    // own backdrop, so the newer Space1 is not added and stays unframed below.
    EXPECT_EQ(RoomIds(), (std::vector<std::string>{Space2, Top2, Top1, Bottom1}));
    // Each layer category has its own list, in the order of the room, so the bottom does not
    // appear among the tops.
    EXPECT_EQ(model->LayeringList().at(pb::TOP), (std::vector<std::string>{Top2, Top1}));
    EXPECT_EQ(model->LayeringList().at(pb::BOTTOM), std::vector<std::string>{Bottom1});
    EXPECT_TRUE(Framed(Top2));
    EXPECT_FALSE(Framed(Space1));
}

TEST_F(ModelRoomTest, TheWorkingDraftsRoomComesBeforeTheStoredOne) {
    // A different backdrop from the draft's, so that the result shows which of the two rooms was
    // used.
    site.avatars = Tamsine::ClientUser::ClientUserAvatarModel({}, [] {
        std::vector<pb::EquippedItem> items(1);
        items[0].set_id(Space1);
        return items;
    }());
    Tamsine::SaveData::PostTempDraftData draft;
    Tamsine::SaveData::CoordRoomDraftData stored;
    stored.RoomItemIdList = std::vector<std::string>{Top3, "no-such-row", Space2};
    draft.CoordRoomDraftData = stored;
    site.db->PostTempDraftAccessor().Save(draft);
    Open();
    // The draft's room replaces the stored one as a whole: Space1 is not merged in. The unknown id
    // is skipped here too.
    EXPECT_EQ(RoomIds(), (std::vector<std::string>{Top3, Space2}));
    EXPECT_EQ(model->LayeringList().at(pb::TOP), std::vector<std::string>{Top3});
}

TEST_F(ModelRoomTest, TheFourthTopDropsTheOldestAndTheStepUndoesBoth) {
    Open();
    for (const char* id : {Top1, Top2, Top3}) ASSERT_NE(Attach(id), nullptr);
    // Three tops are the limit. The fourth pushes out Top1, the one that has been there longest,
    // and both changes share one step.
    ASSERT_NE(Attach(Top4), nullptr);
    EXPECT_EQ(RoomIds(), (std::vector<std::string>{Space1, Top2, Top3, Top4}));
    EXPECT_EQ(model->LayeringList().at(pb::TOP), (std::vector<std::string>{Top2, Top3, Top4}));
    EXPECT_FALSE(Framed(Top1));
    EXPECT_EQ(LastStep(), (std::vector<std::string>{"+" + std::string(Top4), "-" + std::string(Top1)}));

    Undo();
    // Undo takes Top4 out and puts Top1 back, but at the end of the list. It was the oldest layer
    // and now counts as the newest.
    EXPECT_EQ(RoomIds(), (std::vector<std::string>{Space1, Top2, Top3, Top1}));
    EXPECT_TRUE(Framed(Top1));
    EXPECT_FALSE(Framed(Top4));
    EXPECT_EQ(model->LayeringList().at(pb::TOP).size(), 3u);
}

TEST_F(ModelRoomTest, ASecondBackdropReplacesTheFirstUndoably) {
    Open();
    // A room has one backdrop, so attaching another swaps it, and the swap is one step with both
    // entries.
    ASSERT_NE(Attach(Space2), nullptr);
    EXPECT_EQ(RoomIds(), std::vector<std::string>{Space2});
    EXPECT_EQ(LastStep(), (std::vector<std::string>{"+" + std::string(Space2), "-" + std::string(Space1)}));
    EXPECT_FALSE(Framed(Space1));
    Undo();
    EXPECT_EQ(RoomIds(), std::vector<std::string>{Space1});
}

TEST_F(ModelRoomTest, AnItemThatCannotBeMadeLeavesTheRoomAsItWas) {
    Open();
    site.master.Add("R00001-S-009-space09", pb::SPACE);  // a row without content
    // The master knows this id, but there is nothing to build the object from. The current
    // backdrop must stay and no step may be recorded, although a successful attach would have
    // replaced it.
    EXPECT_EQ(Attach("R00001-S-009-space09"), nullptr);
    EXPECT_EQ(Attach(std::string(Tamsine::Coord::Define::DefaultFacelineId)), nullptr);  // not a room item
    EXPECT_EQ(RoomIds(), std::vector<std::string>{Space1});
    EXPECT_EQ(model->HistoryModel().Count(), 0);
}

TEST_F(ModelRoomTest, ACouplePlacePutsBothAvatarsOnItsSlotsInEitherOrder) {
    Open(true);
    // Collects the pairs of x positions seen over the seeds. Two avatars on two slots allow only
    // (-3, 3) and (3, -3), so a size of 2 at the end proves that both orders occur.
    std::set<std::vector<float>> assignments;
    for (int seed = 1; seed <= 16; ++seed) {
        // The slots are dealt out with the engine's random numbers, so seeding before each attach
        // makes every round repeatable.
        Engine::Random::InitState(seed);
        Tamsine::RoomItemObject* place = Attach(Couple1);
        ASSERT_NE(place, nullptr);
        const float x41 = Where(41).x, x42 = Where(42).x;
        // Compared as sets, since either avatar may stand on either slot. If both landed on one
        // slot, the set would hold a single value and the check would fail.
        EXPECT_EQ(std::set<float>({x41, x42}), std::set<float>({-3.0f, 3.0f})) << seed;
        assignments.insert({x41, x42});
    }
    EXPECT_EQ(assignments.size(), 2u);
    // The same seed gives the same assignment.
    Engine::Random::InitState(5);
    Attach(Couple1);
    const float first = Where(41).x;
    Engine::Random::InitState(5);
    Attach(Couple1);
    EXPECT_EQ(Where(41).x, first);
    // Places are never kept in the room; their objects go at the end of the frame.
    EXPECT_EQ(RoomIds(), std::vector<std::string>{Space1});
    clock.Advance();
    // The one child left is the backdrop. Before the clock advances, the objects of the places may
    // still be counted.
    EXPECT_EQ(roomRoot->transform()->childCount(), 1u);
    EXPECT_EQ(model->CurrentPostType(), Tamsine::UI::NewPostType::Room);
}

TEST_F(ModelRoomTest, APlaceWithFewerSlotsThanAvatarsLeavesTheRestWhereTheyStand) {
    Open(true);
    // Moves both avatars off to x = 5 and y = 5, so one that was not placed can be recognised by
    // its untouched position.
    for (std::int64_t id : {41, 42}) model->Avatar().SetAvatarPosition(id, 5, 5, 0, 0, 0, 0, 2);
    Engine::Random::InitState(3);
    ASSERT_NE(Attach(Place1), nullptr);
    const Engine::Vector3 a = Where(41), b = Where(42);
    // The slot of this place is at x = 0, which tells who got it. The test accepts either avatar
    // but requires exactly one.
    const bool firstPlaced = a.x == 0;
    EXPECT_NE(firstPlaced, b.x == 0);
    const Engine::Vector3 rest = firstPlaced ? b : a;
    EXPECT_EQ(rest.x, 5);
    EXPECT_EQ(rest.y, 5);
}

// Needs no model or room: a bare object with the component is enough to read slots from.
TEST(TemplateSlotsTest, SlotTablesOfUnequalLengthAndHostileValuesAreCut) {
    Engine::GameObject* holder = Engine::GameObject::Create("place");
    auto* place = holder->AddComponent<Tamsine::RoomItemObject>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The tables have 3, 2 and 3 rows, and a slot needs one of each, so the shortest gives the
    // number of slots: 2. The third position and the third scale are ignored.
    place->position = {{1e9f, -1e9f, nan}, {1, 2, 3}, {4, 5, 6}};
    place->angle = {{0, 180, 1e7f}, {0, 0, 0}};
    place->scale = {0, 1e6f, 1};
    const auto slots = Tamsine::Coord::TemplateSlots::Read(*place);
    ASSERT_EQ(slots.size(), 2u);
    // Coordinates and angles are held within 10000 either way, and a value that is not a number
    // becomes 0.
    EXPECT_EQ(slots[0].position.x, 10000);
    EXPECT_EQ(slots[0].position.y, -10000);
    EXPECT_EQ(slots[0].position.z, 0);
    EXPECT_EQ(slots[0].angle.z, 10000);
    // The scale is held between 0.01 and 100: a 0 is raised to the lower end, and 1e6 is cut to
    // the upper.
    EXPECT_FLOAT_EQ(slots[0].scale, 0.01f);
    EXPECT_EQ(slots[1].scale, 100);
    EXPECT_EQ(slots[1].position.z, 3);
    // For a scale that is not a number the fallback is 1 and not 0. The table now has one row, so
    // only one slot is left.
    place->scale = {nan};
    ASSERT_EQ(Tamsine::Coord::TemplateSlots::Read(*place).size(), 1u);
    EXPECT_EQ(Tamsine::Coord::TemplateSlots::Read(*place)[0].scale, 1);
    // With one table empty there are no slots at all, however many rows the others have.
    place->scale.clear();
    EXPECT_TRUE(Tamsine::Coord::TemplateSlots::Read(*place).empty());
    Engine::Object::DestroyImmediate(holder);
}

TEST_F(ModelRoomTest, ARentedTopMapsToAvatarZeroAndLeavesTheOwnedMarksAlone) {
    Open();
    ASSERT_NE(Attach(Top1, true), nullptr);
    // The map goes from item id to the avatar that wears it. A room item has no wearer, so it is
    // entered under 0.
    EXPECT_EQ(model->UseRentalShopItemIdAndAvatarIdDict().at(Top1), 0);
    // The user owns a Top1 too, but the copy in the room is the rented one, so the owned item gets
    // no frame.
    EXPECT_FALSE(Framed(Top1));
    // The string_view selects the overload that takes an id; another one takes a category.
    model->DetachRoomItem(std::string_view(Top1));
    EXPECT_FALSE(model->UseRentalShopItemIdAndAvatarIdDict().contains(Top1));
    EXPECT_EQ(LastStep(), std::vector<std::string>{"-" + std::string(Top1)});
}

TEST_F(ModelRoomTest, OnlyLayersAreTakenOutById) {
    Open(false, true);
    for (const char* id : {Top1, Bottom1, Music1}) ASSERT_NE(Attach(id), nullptr);
    const auto steps = model->HistoryModel().Count();
    // A backdrop, a piece of music, a place and an unknown id: for each of them the call must
    // change neither the room nor the history.
    for (const char* id : {Space1, Music1, Couple1, "no-such-row"}) model->DetachRoomItem(std::string_view(id));
    EXPECT_EQ(RoomIds(), (std::vector<std::string>{Space1, Top1, Bottom1, Music1}));
    EXPECT_EQ(model->HistoryModel().Count(), steps);

    model->DetachRoomItem(std::string_view(Top1));
    EXPECT_EQ(RoomIds(), (std::vector<std::string>{Space1, Bottom1, Music1}));
    EXPECT_TRUE(model->LayeringList().at(pb::TOP).empty());
    EXPECT_FALSE(Framed(Top1));
    Undo();
    // As with the pushed-out layer, the top returns at the end of the list and not to its old
    // place after the backdrop.
    EXPECT_EQ(RoomIds(), (std::vector<std::string>{Space1, Bottom1, Music1, Top1}));
}

TEST_F(ModelRoomTest, TheRoomAsWireItemsAndItsReset) {
    Open(false, true);
    for (const char* id : {Top1, Top2, Music1}) ASSERT_NE(Attach(id), nullptr);
    const auto wire = model->GetRoomItems();
    ASSERT_EQ(wire.size(), 4u);
    const std::vector<std::pair<std::string, pb::ItemCategory>> expected{
        {Space1, pb::SPACE}, {Top1, pb::TOP}, {Top2, pb::TOP}, {Music1, pb::MUSIC}};
    // Compares the serialised bytes with an item that has only an id and a category. Any further
    // field set on the wire item would make them differ.
    for (std::size_t i = 0; i < wire.size(); ++i) {
        pb::EquippedItem bare;
        bare.set_id(expected[i].first);
        bare.set_category(expected[i].second);
        EXPECT_EQ(wire[i].SerializeAsString(), bare.SerializeAsString()) << i;
    }
    EXPECT_EQ(model->GetAttachRoomItemId(pb::TOP), (std::vector<std::string>{Top1, Top2}));
    // Taking out by category returns the newest layer first, the reverse of the order in which the
    // query above lists them.
    EXPECT_EQ(model->DetachRoomItem(pb::TOP), (std::vector<std::string>{Top2, Top1}));
    EXPECT_TRUE(model->LayeringList().at(pb::TOP).empty());

    ASSERT_NE(Attach(Bottom1), nullptr);
    const auto steps = model->HistoryModel().Count();
    // Clears the backdrop and the layers with their frames but keeps the music. It adds no undo
    // step, and no new backdrop is chosen in its place.
    model->ResetRoomItem();
    EXPECT_EQ(RoomIds(), std::vector<std::string>{Music1});
    EXPECT_TRUE(model->LayeringList().at(pb::BOTTOM).empty());
    EXPECT_FALSE(Framed(Space1));
    EXPECT_EQ(model->HistoryModel().Count(), steps);
}

TEST_F(ModelRoomTest, MusicLoopsAndFadesInOverOneSecond) {
    Open(false, true);
    // Finds a source that is playing a clip at practically full volume, so one that is still
    // fading does not count.
    const auto playing = [&]() -> Engine::AudioSource* {
        for (auto* source : audioRoot->GetComponents<Engine::AudioSource>())
            if (source->isPlaying() && source->clip() && source->volume() > 0.999f) return source;
        return nullptr;
    };
    ASSERT_NE(Attach(Music1), nullptr);
    // Searched for right after the attach, so the first piece is expected to be at full volume by
    // then.
    Engine::AudioSource* first = playing();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->loop());
    // A second piece replaces the first in the room; the first fades out over a second.
    ASSERT_NE(Attach(Music1), nullptr);
    EXPECT_EQ(model->GetAttachRoomItemId(pb::MUSIC).size(), 1u);
    // A little more than the one-second fade, so that the first source has certainly stopped.
    clock.AdvanceSeconds(1.1);
    EXPECT_FALSE(first->isPlaying());

    // The source that faded out comes back from silence, from the clip's start.
    ASSERT_NE(Attach(Music1), nullptr);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(first->loop());
    EXPECT_NEAR(first->time(), 0, 0.02f);
    clock.AdvanceSeconds(0.5);
    // Half a second into a one-second fade gives a volume of about 0.5. The further 0.6 seconds
    // pass the end of the fade, where it must stay at 1.
    EXPECT_NEAR(first->volume(), 0.5f, 0.05f);
    clock.AdvanceSeconds(0.6);
    EXPECT_NEAR(first->volume(), 1.0f, 0.02f);
}

TEST_F(ModelRoomTest, TemplatesFollowTheShownAvatars) {
    Open(true);
    model->Avatar().AddAvatar(43, Body(), false, "Ann", true);
    std::vector<std::string> ids;
    for (const auto& row : model->GetTemplate()) ids.push_back(row->ItemId());
    // Three avatars are shown, 41, 42 and 43, so only the place for three is offered.
    EXPECT_EQ(ids, std::vector<std::string>{Triple1});
    // Tries both sides of the range: first no avatar shown, then all three again plus two more,
    // which makes five. Both must throw and not return an empty list.
    for (const bool shown : {false, true}) {
        for (std::int64_t id : {41, 42, 43}) model->Avatar().ShowAvatar(id, shown);
        if (shown) {
            model->Avatar().AddAvatar(44, Body(), false, "Eve", true);
            model->Avatar().AddAvatar(45, Body(), false, "Uta", true);
        }
        EXPECT_THROW(model->GetTemplate(), Engine::ArgumentOutOfRangeException) << shown;
    }
}

// The skin colour's undo step sits on the item history beside the room steps.
TEST_F(ModelRoomTest, ASkinChosenOnARoomPostMakesItAnAvatarPostAndUndoes) {
    Open();
    // Gives the avatar a first skin without an undo step, so the later undo has a known skin to go
    // back to.
    model->SetBodyColor(Skin1, true, false);
    EXPECT_EQ(model->HistoryModel().Count(), 0);
    ASSERT_NE(Attach(Top1), nullptr);
    EXPECT_EQ(model->CurrentPostType(), Tamsine::UI::NewPostType::Room);
    model->SetBodyColor("", false, true);
    EXPECT_EQ(model->CurrentPostType(), Tamsine::UI::NewPostType::Room);
    EXPECT_EQ(model->HistoryModel().Count(), 1);

    model->SetBodyColor(Skin2, false, true);
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->SkinItemId(), Skin2);
    EXPECT_EQ(model->CurrentPostType(), Tamsine::UI::NewPostType::Avatar);
    EXPECT_EQ(model->CurrentEditMode(), Tamsine::Coord::EditMode::AvatarOrRoom);
    EXPECT_TRUE(Framed(Skin2));
    EXPECT_FALSE(Framed(Skin1));
    // The top and the second skin, one step each. The undo below takes back only the skin, and the
    // top stays in the room.
    ASSERT_EQ(model->HistoryModel().Count(), 2);
    Undo();
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->SkinItemId(), Skin1);
    EXPECT_TRUE(Framed(Skin1));
    EXPECT_EQ(RoomIds(), (std::vector<std::string>{Space1, Top1}));
}

}  // namespace ModelRoomTesting
