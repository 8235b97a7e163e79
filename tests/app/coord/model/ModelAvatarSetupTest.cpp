/*
 * Exercises how a Model sets up the user's own avatars: where each one stands, its head tilt and
 * face, which items it wears, which avatars are shown, and where it lands in the UI. Every test
 * first puts avatars, owned items or a draft into the shared site, then opens a Model on it, and
 * where bodies are needed runs the asynchronous creation to its end. The order matters, because a
 * Model is built from what the site holds at that moment. Expected values are read back through
 * the Model or from the avatar bodies it made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/itemshop/DetailModelData.h"
#include "app/post/PostThumbInfo.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/app/avatar/RigContentFixture.h"
#include "tests/app/coord/model/ModelTestSite.h"

namespace ModelAvatarSetupTesting {

using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::Define;
using Tamsine::Coord::Model;
using Tamsine::SaveData::AvatarMoverUnit;
using Tamsine::SaveData::CoordItemDraftData;
using Tamsine::SaveData::PostTempDraftData;

constexpr const char* Dress1 = "C00001-A-001-dress01";
constexpr const char* Dress2 = "C00001-A-001-dress02";
constexpr const char* Dress3 = "C00001-A-003-dress03";
constexpr const char* Hair1 = "C00001-A-001-hair01";
constexpr const char* Hair2 = "C00001-A-001-hair02";
constexpr const char* Ribbon1 = "C00001-A-001-ribbon01";
constexpr const char* Skin = "C00001-A-001-skinc";

// The generated catalogue behind the rig, an item master of its rows, the user's avatars 41 and
// 42 and owned items: three dresses (dress02 the newest), two hairs and a ribbon.
class ModelAvatarSetupTest : public RigContentTesting::RigContentFixture {
protected:
    void SetUp() override {
        RigContentFixture::SetUp();
        // The whole catalogue becomes known to the master here. Being known is not being owned:
        // tests that need a known but unowned item add its id to the master and leave it out of
        // Own.
        for (const auto& row : source.items()->All()) site.master.Add(row->ItemId(), row->Category(), false);
        // Each entry is an item id, the count owned and a number that grows with newness, so with
        // 10, 30 and 20 the second dress is the newest. Tests that expect a replacement dress
        // depend on these numbers.
        site.Own({{Dress1, 1, 10}, {Dress2, 1, 30}, {Dress3, 1, 20}, {Hair1, 1, 5}, {Hair2, 1, 6}, {Ribbon1, 1, 1},
                  {Skin, 1, 1}});
        root = Engine::GameObject::Create("avatars");
    }
    // Tears down in the reverse order of use: the model goes first, while the root its avatars
    // were created under and the rig still exist.
    void TearDown() override {
        model.reset();
        Engine::Object::DestroyImmediate(root);
        RigContentFixture::TearDown();
    }
    // Builds a fresh model from the present state of the site and drops the one before it, so
    // pointers and references taken from an earlier model are dead after this call. Change the
    // site first and call this afterwards. The old model lives until the new one has been built.
    Model& Open(const ModelTesting::ModelSite::Mode& mode = {}) {
        model = site.Build(mode);
        return *model;
    }
    // Needs Open first. The task advances while the session is pumped, so the result is read after
    // the wait. The wait is checked with EXPECT because the fatal ASSERT macros cannot be used in
    // a function that returns a value. A false result does not mean that nothing was built: a
    // replaced dress also gives false.
    bool Create() {
        auto task = model->CreateMyAvatarAsync(root->transform());
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Saves the draft for page 0, the page the position tests ask about. Either list may be left
    // empty, which lets a test store outfits without placements or placements without outfits.
    void StoreDraft(std::vector<CoordItemDraftData> entries, std::vector<AvatarMoverUnit> units = {}) {
        PostTempDraftData draft;
        draft.PostIndex = 0;
        draft.CoordItemDraftDataList = std::move(entries);
        draft.AvatarMoverUnitList = std::move(units);
        site.db->PostTempDraftAccessor().Save(draft);
    }
    static CoordItemDraftData Entry(std::int64_t avatarId, bool shown, std::vector<std::string> items) {
        CoordItemDraftData entry;
        entry.AvatarId = avatarId;
        entry.IsShow = shown;
        entry.AvatarItemIdList = std::move(items);
        return entry;
    }
    // The index is the avatar's place in the drawing order, from which the model derives the
    // offset. The head rotation is stored in the unit the model returns, unlike the hundredths of
    // the user's avatar info.
    static AvatarMoverUnit Unit(std::int64_t avatarId, std::int32_t index, float x, float headRotate = 0) {
        AvatarMoverUnit unit;
        unit.AvatarId = avatarId;
        unit.AvatarIndex = index;
        unit.AvatarPos = {x, 0, 0};
        unit.AvatarHeadRotate = headRotate;
        return unit;
    }
    // Gives an empty list for an unknown avatar and for one without a body, as well as for one
    // that wears nothing. A test that expects an item to be absent should therefore first make
    // sure that the avatar exists.
    std::vector<std::string> Worn(std::int64_t avatarId) const {
        std::vector<std::string> ids;
        const auto data = model->Avatar().GetAvatar(avatarId);
        if (data && data->Avatar())
            for (const auto& item : data->Avatar()->AttachItemList()) ids.push_back(item->ItemId());
        return ids;
    }
    static bool Has(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    ModelTesting::ModelSite site;
    std::unique_ptr<Model> model;
    // Parent of all avatars a test creates. A plain pointer, made in SetUp and destroyed by hand
    // in TearDown.
    Engine::GameObject* root = nullptr;
};

// The draft holds an order index and no offset. With three units the offsets step down by 2000
// from 4000, so index 0 gives 4000, index 1 gives 2000 and index 2 gives 0, while x is taken as
// stored.
TEST_F(ModelAvatarSetupTest, StoredPlacementsTakeTheirDrawOffsetFromTheOrder) {
    StoreDraft({}, {Unit(41, 0, 10), Unit(42, 1, 20), Unit(43, 2, 30)});
    Open();
    for (const auto& [id, offset, x] : {std::tuple{41, 4000, 10.0f}, {42, 2000, 20.0f}, {43, 0, 30.0f}}) {
        const auto position = model->GetActualAvatarPosition(0, id);
        ASSERT_TRUE(position) << id;
        EXPECT_EQ(position->Offset, offset) << id;
        EXPECT_FLOAT_EQ(position->X, x) << id;
    }
    // An avatar without a stored unit and a page without a draft both give an empty result, not a
    // position at zero.
    EXPECT_FALSE(model->GetActualAvatarPosition(0, 44));
    EXPECT_FALSE(model->GetActualAvatarPosition(3, 41));
}

// Indexes of two billion either way fit in 32 bits, but their product with the step of 2000 does
// not. The result has to stay at an end of the range: the far negative index gives the largest
// offset and the far positive one gives 0.
TEST_F(ModelAvatarSetupTest, AStoredOrderIndexOutOfRangeGivesASlotOffset) {
    StoreDraft({}, {Unit(41, -2000000000, 0), Unit(42, 2000000000, 0)});
    Open();
    EXPECT_EQ(model->GetActualAvatarPosition(0, 41)->Offset, ClientAvatarPosition::MaxOffset);
    EXPECT_EQ(model->GetActualAvatarPosition(0, 42)->Offset, 0);
}

TEST_F(ModelAvatarSetupTest, TheStartHeadTiltComesFromTheDraftElseTheStoredAvatar) {
    google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> infos;
    pb::UserAvatarInfo* info = infos.Add();
    info->set_avatar_id(41);
    // The user's avatar info counts in hundredths, so 750 is read as 7.5.
    info->mutable_avatar_position()->set_head_rotate(750);
    site.avatars = Tamsine::ClientUser::ClientUserAvatarModel(infos, {});
    Open();
    EXPECT_FLOAT_EQ(model->GetInitHeadRotation(41), 7.5f);
    EXPECT_FLOAT_EQ(model->GetInitHeadRotation(99), 0);

    // Avatar 41 still has its 750 from above, so getting -12.5 shows that the draft wins and that
    // its value is not divided by 100.
    StoreDraft({}, {Unit(41, 0, 0, -12.5f)});
    Open();
    EXPECT_FLOAT_EQ(model->GetInitHeadRotation(41), -12.5f);
}

// Each face record feeds the part of the parameter that belongs to its category. The eye offset is
// packed as scale, vertical position and distance, hence 2, -3, 4. The nose has no record and
// stays 0.
TEST_F(ModelAvatarSetupTest, TheStartFaceComesFromTheDraftsFaceRecords) {
    site.SetAvatars({{41, {Dress1}}});
    CoordItemDraftData entry = Entry(41, true, {Dress1});
    Tamsine::SaveData::FaceCacheDraftData eye;
    eye.Category = pb::EYE;
    eye.Scale = 2;
    eye.PositionY = -3;
    eye.EyeDistance = 4;
    eye.EyeColorTint = 5;
    Tamsine::SaveData::FaceCacheDraftData brow;
    brow.Category = pb::EYEBROW;
    brow.PositionY = 6;
    brow.IsEyeblowOnHair = true;
    Tamsine::SaveData::FaceCacheDraftData face;
    face.Category = pb::FACELINE;
    // The head scale travels in the face line's record, not in one of its own.
    face.HeadScale = -7;
    entry.FaceCacheDraftDataList = {eye, brow, face};
    StoreDraft({entry});
    Open();
    const auto param = model->GetInitFaceParam(41);
    EXPECT_EQ(param.EyeOffset, (std::array<std::int32_t, 3>{2, -3, 4}));
    EXPECT_EQ(param.EyeColorTint, 5);
    EXPECT_EQ(param.EyebrowOffset, 6);
    EXPECT_TRUE(param.IsEyebrowOnHair);
    EXPECT_EQ(param.HeadScale, -7);
    EXPECT_EQ(param.NoseOffset, 0);
    // An avatar that wears nothing stored starts with the default face.
    site.SetAvatars({{41, {}}});
    // The draft with its face records is still stored, but the empty outfit of the user's avatar
    // outweighs it.
    Open();
    EXPECT_EQ(model->GetInitFaceParam(41), Tamsine::Coord::FaceParam::DefaultFaceParam());
}

TEST_F(ModelAvatarSetupTest, StartItemsFollowTheDraftTheStoredOutfitOrTheTrial) {
    site.SetAvatars({{41, {Dress1, Hair1}}, {42, {Dress3}}});
    // Avatar 41's draft holds a dress no longer owned, an unowned ribbon and an unknown id; 42
    // has no draft entry.
    site.master.Add("C00001-A-002-dress99", pb::DRESS);
    site.master.Add("C00001-A-009-ribbon99", pb::HAIR_ACC);
    // Four ids with four outcomes. The unowned dress is replaced by the newest owned one and
    // reported as failed, the owned hair stays, the unowned ribbon is dropped without a report,
    // and so is the id the master does not know.
    StoreDraft({Entry(41, true, {"C00001-A-002-dress99", Hair2, "C00001-A-009-ribbon99", "no-such-item"})});
    Open();
    const auto fromDraft = model->GetInitFashionItemIdList(41);
    EXPECT_EQ(fromDraft.attachable, (std::vector<std::string>{Dress2, Hair2}));
    EXPECT_EQ(fromDraft.failed, (std::vector<std::string>{"C00001-A-002-dress99"}));
    // A draft exists for the page but has no entry for 42, so this avatar falls back to its stored
    // outfit.
    const auto stored = model->GetInitFashionItemIdList(42);
    EXPECT_EQ(stored.attachable, (std::vector<std::string>{Dress3}));
    EXPECT_TRUE(stored.failed.empty());

    auto shop = std::make_shared<Tamsine::InitialTrial::ShopDetailDisplayModel>();
    auto thumb = std::make_shared<Tamsine::Post::PostThumbInfo>();
    const auto item = [](const char* id, pb::ItemCategory category) {
        ClientEquippedItem entry;
        entry.Id = id;
        entry.Category = category;
        return entry;
    };
    // The two avatar lists carry different outfits so that the result tells which one was used.
    // Dress3 with Hair2 can come from the origin list alone.
    thumb->postThumbAvatarInfos.emplace_back(std::vector{item(Dress1, pb::DRESS)}, ClientAvatarPosition(), 9, "nine");
    thumb->originPostThumbAvatarInfos.emplace_back(std::vector{item(Dress3, pb::DRESS), item(Hair2, pb::HAIR)},
                                                   ClientAvatarPosition(), 3, "three");
    shop->modelList.push_back({thumb});
    ModelTesting::ModelSite::Mode trialMode;
    trialMode.initShopData = shop;
    Open(trialMode);
    // Avatar 41 still has both a draft entry and a stored outfit, so this also shows that the
    // trial outranks them.
    const auto trial = model->GetInitFashionItemIdList(41);
    EXPECT_EQ(trial.attachable, (std::vector<std::string>{Dress3, Hair2}));
    EXPECT_TRUE(trial.failed.empty());
}

TEST_F(ModelAvatarSetupTest, TwoAvatarsWithoutDraftAreBuiltAndOnlyTheDefaultIsShown) {
    site.SetAvatars({{41, {Dress1, Hair1}}, {42, {Dress3, Hair2}}});
    Open();
    // Set between opening and creating, since creation decides which avatar is shown. Without a
    // draft to say so, the other avatar is built but stays hidden.
    model->SetDefaultAvatarId(42);
    EXPECT_TRUE(Create());
    ASSERT_EQ(model->Avatar().MyAvatars().size(), 2u);
    EXPECT_FALSE(model->Avatar().GetAvatar(41)->IsShow);
    EXPECT_TRUE(model->Avatar().GetAvatar(42)->IsShow);
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->AvatarId, 42);
    EXPECT_TRUE(Has(Worn(41), Dress1));
    EXPECT_TRUE(Has(Worn(42), Hair2));
}

// Creation returns false because an item of the draft had to be replaced, yet the avatar is
// complete: it wears the newest owned dress and keeps the hair of the draft.
TEST_F(ModelAvatarSetupTest, ALostDraftDressIsReplacedAndFailsTheSetUp) {
    site.SetAvatars({{41, {Dress1}}});
    site.master.Add("C00001-A-002-dress99", pb::DRESS);
    StoreDraft({Entry(41, true, {"C00001-A-002-dress99", Hair1})});
    Open();
    EXPECT_FALSE(Create());
    EXPECT_TRUE(Has(Worn(41), Dress2));
    EXPECT_TRUE(Has(Worn(41), Hair1));
}

// Counterpart of the lost dress: an accessory is not a required category, so it is neither
// replaced nor counted as a failure.
TEST_F(ModelAvatarSetupTest, ALostAccessoryIsSimplyMissing) {
    site.SetAvatars({{41, {Dress1}}});
    site.master.Add("C00001-A-009-ribbon99", pb::HAIR_ACC);
    StoreDraft({Entry(41, true, {Dress1, Hair1, "C00001-A-009-ribbon99"})});
    Open();
    EXPECT_TRUE(Create());
    EXPECT_TRUE(Has(Worn(41), Dress1));
}

// The stored outfit has no dress at all, so nothing was lost and creation succeeds, unlike with a
// lost draft dress. The filled-in dress is the one with the highest number in SetUp, 30.
TEST_F(ModelAvatarSetupTest, AMissingRequiredCategoryGetsTheNewestOwnedItemAsAnUndoStep) {
    site.SetAvatars({{41, {Hair1}}});
    Open();
    EXPECT_TRUE(Create());
    EXPECT_TRUE(Has(Worn(41), Dress2));
    EXPECT_GE(model->HistoryModel().Count(), 1);
}

// Nothing in the stored outfit is a face line. The default one is added next to the other items
// and displaces neither of them.
TEST_F(ModelAvatarSetupTest, AnAvatarWithoutFaceLineGetsTheDefaultOne) {
    site.SetAvatars({{41, {Dress1, Hair1}}});
    Open();
    EXPECT_TRUE(Create());
    const auto worn = Worn(41);
    EXPECT_TRUE(Has(worn, std::string(Define::DefaultFacelineId)));
    EXPECT_TRUE(Has(worn, Dress1));
    EXPECT_TRUE(Has(worn, Hair1));
}

TEST_F(ModelAvatarSetupTest, TheStartSkinFramesItsListEntryWithoutAnUndoStep) {
    const std::string skin3 = "C00001-A-003-skinc";
    site.Own({{Dress1, 1, 10}, {Hair1, 1, 5}, {Skin, 1, 1}, {skin3, 1, 2}});
    // Every call opens a new model, so each count starts afresh. Comparing two runs that differ
    // just in the skin cancels out the steps that other default items may add.
    const auto steps = [&](std::vector<std::string> outfit) {
        site.SetAvatars({{41, outfit}});
        Open();
        EXPECT_TRUE(Create());
        return model->HistoryModel().Count();
    };
    const auto without = steps({Dress1, Hair1});
    // This run has to come last: the checks below look at the model it leaves open, where the
    // third skin is worn.
    const auto with = steps({Dress1, Hair1, skin3});
    EXPECT_EQ(with, without) << "the skin is no undo step";
    EXPECT_EQ(model->Avatar().GetAvatar(41)->SkinItemId(), skin3);
    ASSERT_NE(model->FindOwnedItem(skin3), nullptr);
    EXPECT_TRUE(model->FindOwnedItem(skin3)->HasOptions(Tamsine::ItemShow::SelectFrame));
    ASSERT_NE(model->FindOwnedItem(Skin), nullptr);
    EXPECT_FALSE(model->FindOwnedItem(Skin)->HasOptions(Tamsine::ItemShow::SelectFrame));
}

TEST_F(ModelAvatarSetupTest, ARequiredCategoryWithNothingOwnedStaysEmpty) {
    site.SetAvatars({{41, {Hair1}}});
    // A count of 0 makes the dresses unowned, which leaves the required category without a
    // candidate. Creation still succeeds.
    site.Own({{Dress1, 0, 10}, {Dress2, 0, 30}, {Dress3, 0, 20}});
    Open();
    EXPECT_TRUE(Create());
    // Guards the check for a missing dress, because Worn would also be empty if the avatar did not
    // exist.
    ASSERT_TRUE(model->Avatar().GetAvatar(41));
    const auto worn = Worn(41);
    EXPECT_TRUE(Has(worn, Hair1));
    EXPECT_FALSE(std::any_of(worn.begin(), worn.end(), [](const std::string& id) { return id.find("dress") != std::string::npos; }));
}

TEST_F(ModelAvatarSetupTest, DraftEntriesAllHiddenShowNoAvatar) {
    site.SetAvatars({{41, {Dress1}}, {42, {Dress3}}});
    StoreDraft({Entry(41, false, {Dress1}), Entry(42, false, {Dress3})});
    Open();
    EXPECT_TRUE(Create());
    EXPECT_EQ(model->Avatar().MyAvatarShowCount(), 0);
    // Even with no avatar shown there is a current one, here the second of the two.
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->AvatarId, 42);
}

TEST_F(ModelAvatarSetupTest, AUserWithoutStoredAvatarsGetsNoAvatar) {
    site.SetAvatars({});
    Open();
    EXPECT_TRUE(Create());
    // No avatars is a valid start and not a failure. The last outfit can still be asked for and
    // begins with the owned skin.
    EXPECT_TRUE(model->Avatar().MyAvatars().empty());
    EXPECT_EQ(model->GetLastCoord(0, true, true).front(), Skin);
}

TEST_F(ModelAvatarSetupTest, TheStartPlacementHappensOnceOutsideAMashUp) {
    site.SetAvatars({{41, {Dress1}}, {42, {Dress3}}});
    Open();
    ASSERT_TRUE(Create());
    Tamsine::Avatar* body = model->Avatar().GetAvatar(41)->Avatar();
    // Moved away on purpose, so that landing at 0 proves the call placed the body.
    body->SetPosition(50, 60, 0);
    EXPECT_TRUE(model->TrySetInitialMyAvatarPosition());
    EXPECT_FLOAT_EQ(body->GetPosition().x, 0);
    EXPECT_FLOAT_EQ(body->GetScale(), 1);
    body->SetPosition(50, 60, 0);
    // The second call reports false and touches nothing, which keeps a position chosen after the
    // start from being reset.
    EXPECT_FALSE(model->TrySetInitialMyAvatarPosition());
    EXPECT_FLOAT_EQ(body->GetPosition().x, 50);
}

TEST_F(ModelAvatarSetupTest, AMashUpPlacesEveryAvatarOfMineAtTheSourcesFirstAvatarEachTime) {
    site.SetAvatars({{41, {Dress1}}, {42, {Dress3}}});
    Open();
    Define::CoordSceneParam param;
    param.info = std::make_shared<Tamsine::Post::PostThumbInfo>();
    ClientAvatarPosition first;
    first.X = 120;
    first.Y = -40;
    first.Scale = 0.8f;
    param.info->postThumbAvatarInfos.emplace_back(std::vector<ClientEquippedItem>{}, first, 7, "seven");
    // The source is loaded before creation and stays with the model, so every placement call below
    // can read it.
    model->LoadMashUp(param);
    ASSERT_TRUE(Create());
    // Two rounds, because in a mash-up the placement repeats, where it otherwise happens once.
    // Both avatars go to the same spot, x 120 at scale 0.8.
    for (int call = 0; call < 2; ++call) {
        EXPECT_TRUE(model->TrySetInitialMyAvatarPosition());
        for (std::int64_t id : {41, 42}) {
            Tamsine::Avatar* body = model->Avatar().GetAvatar(id)->Avatar();
            EXPECT_FLOAT_EQ(body->GetPosition().x, 120) << id;
            EXPECT_FLOAT_EQ(body->GetScale(), 0.8f) << id;
            // Moves the body off the target again, otherwise the second round could pass on the
            // position left by the first.
            body->SetPosition(0, 0, 0);
        }
    }
    // A source without avatars: the default placement, where its parent stands, at scale 1.
    model->mashupInfo->info->postThumbAvatarInfos.clear();
    Tamsine::Avatar* body = model->Avatar().GetAvatar(41)->Avatar();
    body->SetPosition(3, 4, 0);
    EXPECT_TRUE(model->TrySetInitialMyAvatarPosition());
    EXPECT_FLOAT_EQ(body->GetLocalPosition().x, 0);
    EXPECT_FLOAT_EQ(body->GetLocalPosition().y, 0);
    EXPECT_FLOAT_EQ(body->GetScale(), 1);
}

// The camera sees 20 x 10 world units around the origin; the render area is 600 x 300.
TEST_F(ModelAvatarSetupTest, AnAvatarsUiPositionIsItsViewportPointInTheRenderArea) {
    site.SetAvatars({{41, {Dress1}}});
    Open();
    ASSERT_TRUE(Create());
    Engine::GameObject* eye = Engine::GameObject::Create("post camera");
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Engine::Camera>();
    // The target is twice as wide as high, which gives the camera its view of 20 by 10 units.
    camera->SetTargetTexture(Engine::RenderTexture::Create(200, 100));
    Tamsine::Avatar* body = model->Avatar().GetAvatar(41)->Avatar();
    struct Case {
        float x, y, scale;
        Engine::Vector3 want;
    };
    // Each y is written as viewport part plus a lift of 150 times the scale. For (-5, 2.5) at
    // scale 0.5 the viewport point is (0.25, 0.75). Measured from the centre, x is -0.25 * 600 =
    // -150 and y is 0.25 * 300 = 75, and the lift adds another 75.
    for (const Case& c : {Case{0, 0, 1, {0, 150, 0}}, Case{10, -5, 2, {300, -150 + 300, 0}}, Case{-5, 2.5f, 0.5f, {-150, 75 + 75, 0}}}) {
        body->SetPosition(c.x, c.y, 0);
        body->SetScale(c.scale);
        const Engine::Vector3 at = Model::GetAvatarUIPos(*body, *camera, 600, 300, 200, 300);
        EXPECT_NEAR(at.x, c.want.x, 1e-3f) << c.x;
        EXPECT_NEAR(at.y, c.want.y, 1e-3f) << c.y;
        EXPECT_EQ(at.z, 0) << c.x;
    }
    // The camera object is not a child of root, so TearDown would not remove it.
    Engine::Object::DestroyImmediate(eye);
}

}  // namespace ModelAvatarSetupTesting
