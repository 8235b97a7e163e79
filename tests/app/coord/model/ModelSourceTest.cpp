/*
 * Checks what a model answers once it is opened on another user's post, and which list items it
 * marks as worn by the user's other avatar. For a source post, Picture and Param shape a param
 * that goes to LoadMix or LoadMashUp, and the result is read back through the model's accessors.
 * For the marks, outfits are either stored on the site or put on avatar bodies through WearOn
 * before SetOpponentItem runs. Stored drafts, owned items and avatars are set before Build, so a
 * test that changes them builds a new model.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/post/PostThumbInfo.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "tests/app/avatar/RigContentFixture.h"
#include "tests/app/coord/model/ModelTestSite.h"

namespace ModelSourceTesting {

using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::Define;
using Tamsine::Coord::EditMode;
using Tamsine::Coord::Model;
using Tamsine::Post::PostThumbAvatarInfo;
using Tamsine::Post::PostThumbInfo;

ClientEquippedItem Item(const std::string& id, pb::ItemCategory category) {
    ClientEquippedItem item;
    item.Id = id;
    item.Category = category;
    return item;
}

ClientAvatarPosition At(float x, float y, float scale) {
    ClientAvatarPosition position;
    position.X = x;
    position.Y = y;
    position.Scale = scale;
    return position;
}

// A source picture with two avatars (7 and 8), a room of a space and a top, back blur and the
// filter "F00001-S-001-filter01".
class ModelSourceTest : public ::testing::Test {
protected:
    // The rows have to be in the master before a source is loaded, since the model drops items
    // whose id it does not find there. The first model is built only to reach DeleteTempDraftAll.
    void SetUp() override {
        site.master.Add("C00001-A-001-dress01", pb::DRESS);
        site.master.Add("C00001-A-001-hair01", pb::HAIR);
        site.master.Add("R00001-S-001-space01", pb::SPACE);
        site.master.Add("R00001-S-001-top01", pb::TOP);
        model = site.Build();
        // The stores outlive one test.
        model->DeleteTempDraftAll();
        // Built again because a model takes its filter and blur from the working draft at
        // construction. The first one may have read a draft that is now deleted.
        model = site.Build();
    }
    void TearDown() override {
        // Leaves no draft to the next test. The pointer is null when SetUp failed before a model
        // was built, and TearDown runs even then.
        if (model) model->DeleteTempDraftAll();
    }
    // Makes a new picture on each call, so a test can change its own without touching another's.
    // The two placements differ in every value, which shows a mix-up of avatars at once. The
    // filter id has no row in the master.
    std::shared_ptr<PostThumbInfo> Picture() const {
        auto info = std::make_shared<PostThumbInfo>();
        info->postThumbAvatarInfos.emplace_back(std::vector{Item("C00001-A-001-dress01", pb::DRESS)}, At(100, -50, 1.5f),
                                                7, "seven");
        info->postThumbAvatarInfos.emplace_back(std::vector{Item("C00001-A-001-hair01", pb::HAIR)}, At(-100, 0, 1), 8,
                                                "eight");
        info->roomItems = {Item("R00001-S-001-space01", pb::SPACE), Item("R00001-S-001-top01", pb::TOP)};
        info->blurOptionData = Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
        info->filterOptionData = Tamsine::Coord::PostFilterOptionData("F00001-S-001-filter01");
        return info;
    }
    // Start avatar 42 is deliberately not the current avatar, 41, so a test can tell the param's
    // choice from the fallback. Copies of the param share one picture through the info pointer.
    Define::CoordSceneParam Param(bool isFromDraft = false) const {
        Define::CoordSceneParam param;
        param.info = Picture();
        param.postId = "post-1";
        param.postType = Tamsine::UI::NewPostType::Room;
        param.startEditMode = EditMode::Deco;
        param.avatarId = 42;
        param.isFromDraft = isFromDraft;
        return param;
    }
    // Pairs blur and filter so that one comparison covers both and a half-applied choice fails.
    std::pair<pb::BlurOption_BlurTypeEnum, std::string> Selected() const {
        return {model->FilterModel().SelectedBlurType().Value(), model->FilterModel().SelectedFilterId().Value()};
    }

    // Declared before the model, hence destroyed after it: the model is built over the site's
    // database, master and inventory.
    ModelTesting::ModelSite site;
    std::unique_ptr<Model> model;
};

// The menu, edit mode and avatar come from the param itself, the blur and filter from the picture
// inside it. An answer of 41 would mean that the param's avatar was ignored.
TEST_F(ModelSourceTest, AMixTakesOverTheStartMenuAvatarAndTheSourcePicturesFilter) {
    model->LoadMix(Param());
    EXPECT_TRUE(model->IsMix());
    EXPECT_FALSE(model->IsSolo());
    EXPECT_EQ(model->DefaultMenuType(), Tamsine::UI::NewPostType::Room);
    EXPECT_EQ(model->StartEditMode(), EditMode::Deco);
    EXPECT_EQ(model->DefaultAvatarId(), 42);
    EXPECT_EQ(Selected(), std::pair(pb::BlurOption_BlurTypeEnum_BACK_BLUR, std::string("F00001-S-001-filter01")));
}

// Zero means that the param names no avatar. The model then falls back to 41, although the user
// also has 42.
TEST_F(ModelSourceTest, StartAvatarZeroIsTheUsersCurrentAvatar) {
    auto param = Param();
    param.avatarId = 0;
    model->LoadMashUp(param);
    EXPECT_EQ(model->DefaultAvatarId(), 41);
}

// Reopened from the working draft a mix keeps the user's own filter; a mash-up never does.
TEST_F(ModelSourceTest, TheFilterOfAReopenedSourceFollowsItsKind) {
    // The first three fields set up the case, the last two are the expected selection. With
    // draftHasFilter false the loop stores no draft at all.
    struct Case {
        bool mix;
        bool fromDraft;
        bool draftHasFilter;
        pb::BlurOption_BlurTypeEnum blur;
        std::string filter;
    };
    // Draft and source differ in both blur and filter, so the result tells which one was read. The
    // first row expects the draft's FRONT_BLUR and filter02. The second has the same draft stored
    // but is not opened from it, so the source's BACK_BLUR and filter01 win.
    const std::vector<Case> cases{
        {true, true, true, pb::BlurOption_BlurTypeEnum_FRONT_BLUR, "F00001-S-002-filter02"},
        {true, false, true, pb::BlurOption_BlurTypeEnum_BACK_BLUR, "F00001-S-001-filter01"},
        // A draft without filter entry means no filter and no blur, not the source's.
        {true, true, false, pb::BlurOption_BlurTypeEnum_NONE, ""},
        {false, true, true, pb::BlurOption_BlurTypeEnum_BACK_BLUR, "F00001-S-001-filter01"},
    };
    for (const Case& c : cases) {
        // Cleared through the model of the round before, ahead of any saving. Otherwise the third
        // case, which needs an empty store, would still find the draft saved by the second.
        model->DeleteTempDraftAll();
        if (c.draftHasFilter) {
            Tamsine::SaveData::PostTempDraftData draft;
            draft.PostIndex = 0;
            site.db->PostTempDraftAccessor().Save(draft);
            site.db->PostTempDraftAccessor().SaveFilterOption(
                Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_FRONT_BLUR),
                Tamsine::Coord::PostFilterOptionData("F00001-S-002-filter02"), 0);
        }
        // Has to follow the saving above, because the stored choices are read while the model is
        // built.
        model = site.Build();
        if (c.mix) model->LoadMix(Param(c.fromDraft));
        else model->LoadMashUp(Param(c.fromDraft));
        // The flags run together in the failure message: the third case reads truetruefalse.
        EXPECT_EQ(Selected(), std::pair(c.blur, c.filter)) << c.mix << c.fromDraft << c.draftHasFilter;
    }
}

// Before a source is loaded the room is null and a placement is empty. Afterwards avatar 7 answers
// with its own values, while 9, which is not in the picture, stays empty.
TEST_F(ModelSourceTest, SourceAvatarPlacementsAndRoomAreAnsweredFromTheSource) {
    EXPECT_EQ(model->GetCollaboratorRoomItems(), nullptr);
    EXPECT_FALSE(model->MixHostAvatarPosition(7));
    model->LoadMix(Param());
    const auto seven = model->MixHostAvatarPosition(7);
    ASSERT_TRUE(seven);
    EXPECT_FLOAT_EQ(seven->X, 100);
    EXPECT_FLOAT_EQ(seven->Y, -50);
    EXPECT_FLOAT_EQ(seven->Scale, 1.5f);
    EXPECT_FALSE(model->MixHostAvatarPosition(9));
    const auto* room = model->GetCollaboratorRoomItems();
    // A fatal check, as the pointer is dereferenced next. The size check after it protects the
    // index 1 in the same way.
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->size(), 2u);
    EXPECT_EQ((*room)[1].Id, "R00001-S-001-top01");
}

// Avatar 7 is in this picture too, yet its placement is answered only for a mix. The room is
// available for both kinds.
TEST_F(ModelSourceTest, AMashUpAnswersItsRoomButNoHostPlacement) {
    model->LoadMashUp(Param());
    EXPECT_FALSE(model->MixHostAvatarPosition(7));
    ASSERT_NE(model->GetCollaboratorRoomItems(), nullptr);
    EXPECT_EQ(model->GetCollaboratorRoomItems()->size(), 2u);
}

// Another user's post may carry anything: unknown ids, too many avatars and items, wild numbers.
TEST_F(ModelSourceTest, AHostileSourceIsCutToWhatAPictureHolds) {
    // The reference below reaches into the shared picture, so each edit changes the object that
    // LoadMix receives.
    auto param = Param();
    auto& avatars = param.info->postThumbAvatarInfos;
    std::vector<ClientEquippedItem> many;
    // With the unknown id put in front this makes 101 entries. The unknown one is dropped and the
    // 100 dresses are cut to 64, so the first entry kept is a dress.
    for (int i = 0; i < 100; ++i) many.push_back(Item("C00001-A-001-dress01", pb::DRESS));
    many.insert(many.begin(), Item("no-such-item", pb::DRESS));
    avatars[0].fashionItems = many;
    // Each value is clamped by itself: X from 1e9 to 10000, Y from -1e9 to -10000, and the scale
    // from 1e6 to 100 at most.
    avatars[0].clientAvatarPosition = At(1e9f, -1e9f, 1e6f);
    // A clamp by comparison alone would let NaN through, so it is expected to become 0. Y goes
    // from 20000 to 10000, and scale 0 is raised to at least 0.01, which keeps the avatar from
    // vanishing.
    avatars[1].clientAvatarPosition = At(std::numeric_limits<float>::quiet_NaN(), 20000, 0);
    // Ids 9 to 14 add six avatars to the two already there. Of these eight the model keeps four.
    for (std::int64_t id = 9; id < 15; ++id) avatars.emplace_back(std::vector<ClientEquippedItem>{}, At(0, 0, 1), id, "x");
    param.info->originPostThumbAvatarInfos.emplace_back(std::vector<ClientEquippedItem>{}, At(0, 0, 1), 99, "origin");
    param.info->roomItems.insert(param.info->roomItems.begin(), Item("R-unknown", pb::SPACE));
    // Points to the same picture, not to a copy, so the last two checks would notice a cut made in
    // place.
    const auto original = param.info;
    model->LoadMix(param);

    const auto& kept = model->MixPostThumbAvatarInfos();
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_TRUE(model->MixOriginPostThumbAvatarInfos().empty());
    ASSERT_EQ(kept[0].fashionItems.size(), 64u);
    EXPECT_EQ(kept[0].fashionItems.front().Id, "C00001-A-001-dress01");
    EXPECT_FLOAT_EQ(kept[0].clientAvatarPosition.X, 10000);
    EXPECT_FLOAT_EQ(kept[0].clientAvatarPosition.Y, -10000);
    EXPECT_LE(kept[0].clientAvatarPosition.Scale, 100);
    EXPECT_FLOAT_EQ(kept[1].clientAvatarPosition.X, 0);
    EXPECT_FLOAT_EQ(kept[1].clientAvatarPosition.Y, 10000);
    EXPECT_GE(kept[1].clientAvatarPosition.Scale, 0.01f);
    ASSERT_EQ(model->GetCollaboratorRoomItems()->size(), 2u);
    EXPECT_EQ(model->GetCollaboratorRoomItems()->front().Id, "R00001-S-001-space01");
    // The picture the feed handed over is left as it came.
    EXPECT_EQ(original->postThumbAvatarInfos.size(), 8u);
    // Two items from Picture and the unknown one inserted in front. The model's own list has only
    // the two known ones.
    EXPECT_EQ(original->roomItems.size(), 3u);
}

// The param still makes the model a mix, but without a picture there is nothing to take over. The
// accessors answer null or empty and the filter stays at its defaults instead of failing.
TEST_F(ModelSourceTest, ASourceWithoutPictureAnswersNothing) {
    auto param = Param();
    param.info.reset();
    model->LoadMix(param);
    EXPECT_EQ(model->GetCollaboratorRoomItems(), nullptr);
    EXPECT_FALSE(model->MixHostAvatarPosition(7));
    EXPECT_EQ(Selected(), std::pair(pb::BlurOption_BlurTypeEnum_NONE, std::string()));
}

// Outside the picture the other avatar's stored outfit is marked; a single avatar marks nothing.
TEST_F(ModelSourceTest, TheOtherAvatarsStoredItemsAreMarked) {
    // Both items are owned, so both have an entry in the owned list that could carry the mark.
    // Avatar 41 wears the hair and 42 the dress.
    site.Own({{"C00001-A-001-dress01", 1, 1}, {"C00001-A-001-hair01", 1, 1}});
    site.SetAvatars({{41, {"C00001-A-001-hair01"}}, {42, {"C00001-A-001-dress01"}}});
    model = site.Build();
    // An item missing from the list counts as unmarked, so a false result alone does not prove
    // that the item is listed.
    const auto marked = [&](const char* id) {
        const auto item = model->FindOwnedItem(id);
        return item && item->HasOptions(Tamsine::ItemShow::AvatarIcon);
    };
    model->SetOpponentItem();
    // No avatar of mine in the picture yet: the user's current avatar (41) is the one dressed.
    EXPECT_TRUE(marked("C00001-A-001-dress01"));
    // Worn by 41 itself, the avatar being dressed, so it is not the other avatar's item.
    EXPECT_FALSE(marked("C00001-A-001-hair01"));

    site.SetAvatars({{41, {"C00001-A-001-hair01"}}});
    model = site.Build();
    // Sets a mark by hand, so the check below proves that SetOpponentItem removes old marks and
    // does not merely add none.
    model->FindOwnedItem("C00001-A-001-dress01")->AddOptions(Tamsine::ItemShow::AvatarIcon);
    model->SetOpponentItem();
    EXPECT_FALSE(marked("C00001-A-001-dress01"));
    EXPECT_FALSE(marked("C00001-A-001-hair01"));
}

// The user's avatars 41 (being dressed) and 42 (hidden) in the picture, in a rental visit whose
// shop lends the hat; the catalogue's rows behind the master.
class ModelOpponentMarkTest : public RigContentTesting::RigContentFixture {
protected:
    // The hat is both owned and lent by the shop, so it has an entry in each list and the tests
    // can tell which copy is marked. The second hair is only owned.
    static constexpr const char* Hat = "C00001-A-001-hat01";
    static constexpr const char* Hair2 = "C00001-A-001-hair02";

    // The base fixture is set up first because its source supplies the rows copied into the
    // master. Ownership and the shop's item are in place before the model is built, and the bodies
    // are added last.
    void SetUp() override {
        RigContentFixture::SetUp();
        for (const auto& row : source.items()->All()) site.master.Add(row->ItemId(), row->Category(), false);
        site.Own({{Hat, 1, 1}, {Hair2, 1, 1}});
        model = site.Build({"shop", {{Hat, false}}, nullptr});
        model->Avatar().AddAvatar(42, Body(), true, "Mio", false);
        model->Avatar().AddAvatar(41, Body(), true, "Rin", true);
    }
    // Without this reset the model would live until the fixture object is destroyed, after the
    // base fixture has been torn down beneath its avatars.
    void TearDown() override {
        model.reset();
        RigContentFixture::TearDown();
    }
    // Creation is asynchronous, so the clock is pumped until it completes and only then is the
    // result read. The check is not fatal because gtest's fatal ones cannot be used in a function
    // that returns a value.
    Tamsine::Avatar* Body() {
        auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, true, false);
        EXPECT_TRUE(clock.PumpUntil([&] { return create.IsCompleted(); }));
        return create.Result();
    }
    // Switches to the avatar, attaches the item and then restores the same end state for either
    // one: 41 being dressed, 42 hidden. The rental flag chooses between the shop's copy and the
    // owned one.
    void WearOn(std::int64_t avatarId, const char* id, bool rental) {
        model->Avatar().ChangeAvatar(avatarId, false);
        auto task = model->AttachItem(id, rental, true);
        // Waits before switching back, as the attaching may take several frames and belongs to the
        // avatar selected when it began.
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); })) << id;
        model->Avatar().ChangeAvatar(41, false);
        model->Avatar().ShowAvatar(42, false);
    }
    static bool Marked(const Model::ItemDataPtr& item) {
        return item && item->HasOptions(Tamsine::ItemShow::AvatarIcon);
    }

    ModelTesting::ModelSite site;
    std::unique_ptr<Model> model;
};

// Avatar 42 wears the rented hat and the owned hair. The mark therefore goes to the hat's rental
// entry and the hair's owned entry, while the owned hat stays plain despite its equal id.
TEST_F(ModelOpponentMarkTest, TheHiddenOtherAvatarsItemsAreMarkedInTheListOfTheirCopy) {
    WearOn(42, Hat, true);
    WearOn(42, Hair2, false);
    model->SetOpponentItem();
    EXPECT_TRUE(Marked(model->FindRentalItem(Hat)));
    EXPECT_FALSE(Marked(model->FindOwnedItem(Hat)));
    EXPECT_TRUE(Marked(model->FindOwnedItem(Hair2)));

    // The hat rented by the avatar being dressed instead: the owned copy carries the mark.
    model = site.Build({"shop", {{Hat, false}}, nullptr});
    // Avatars in the picture belong to the model, so the new one needs both added again.
    model->Avatar().AddAvatar(42, Body(), true, "Mio", false);
    model->Avatar().AddAvatar(41, Body(), true, "Rin", true);
    // Both avatars now wear the same hat id from different copies. Only 42's owned copy counts,
    // since 41 is the avatar being dressed.
    WearOn(42, Hat, false);
    WearOn(41, Hat, true);
    model->SetOpponentItem();
    EXPECT_TRUE(Marked(model->FindOwnedItem(Hat)));
    EXPECT_FALSE(Marked(model->FindRentalItem(Hat)));
}

}  // namespace ModelSourceTesting
