/*
 * Checks how face options travel between the avatar in memory, the model's setters, stores and
 * resets, and the face entries of the working draft. The fixture saves a draft with item entries
 * for avatars 41 and 42, builds the model on it and makes 41 current. The tests then change an
 * avatar, directly or through the model, and compare the avatar with what Stored reads back from
 * page 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/room/Room.h"
#include "tests/app/coord/model/ModelDraftFixture.h"

namespace ModelFaceTesting {

using ModelDraftTesting::ModelDraftFixture;
using Tamsine::SaveData::FaceCacheDraftData;

// Avatars 41 (current) and 42 of mine in the picture, with item entries in page 0's working draft.
class ModelFaceTest : public ModelDraftFixture {
protected:
    void SetUp() override {
        ModelDraftFixture::SetUp();
        Tamsine::SaveData::PostTempDraftData draft;
        for (std::int64_t id : {41, 42}) {
            Tamsine::SaveData::CoordItemDraftData entry;
            entry.AvatarId = id;
            draft.CoordItemDraftDataList.push_back(entry);
        }
        // Saved before Build, so the model starts on a database that already holds both item
        // entries.
        db->PostTempDraftAccessor().Save(draft);
        Build();
        first = AddMine(41, 0);
        second = AddMine(42, 3);
        // The lookup by id needs AddMine to have run first.
        model->Avatar().SetCurrentAvatar(model->Avatar().GetAvatar(41));
    }
    FaceCacheDraftData Stored(pb::ItemCategory category, std::int64_t avatarId = 41) const {
        // A missing entry reads as a default record, so an expected 0 does not by itself prove
        // that anything was written.
        return model->GetDraftFacePartPositionData(category, 0, avatarId).value_or(FaceCacheDraftData{});
    }

    Tamsine::Avatar* first = nullptr;
    Tamsine::Avatar* second = nullptr;
};

TEST_F(ModelFaceTest, AFacePartHeightIsAppliedAndStoredAsAWholeStep) {
    struct Case {
        pb::ItemCategory category;
        Tamsine::AvatarDef::CustomFacePartsType part;
        float position;
        std::int32_t step;
    };
    using Part = Tamsine::AvatarDef::CustomFacePartsType;
    // The fraction is cut off toward zero: 2.9 gives 2, -2.9 gives -2 and -0.5 gives 0. Flooring
    // would give -3 and -1 for the negative ones, rounding to the nearest step would give 3 and -3
    // for the first two.
    for (const Case& c : {Case{pb::EYE, Part::EYE, 2.9f, 2}, Case{pb::EYEBROW, Part::EYEBROW, -2.9f, -2},
                          Case{pb::NOSE, Part::NOSE, 5.0f, 5}, Case{pb::LIP, Part::LIP, -0.5f, 0}}) {
        model->SetFacePartsOffset(c.category, c.position);
        // Element 1 of the offset is the height; the avatar and the draft must agree on the same
        // whole step.
        EXPECT_EQ(first->GetFacePartsOffset(c.part)[1], c.step) << c.category;
        EXPECT_EQ(Stored(c.category).PositionY, c.step) << c.category;
    }
    // Only the current avatar's entry changes.
    EXPECT_EQ(Stored(pb::EYE, 42).PositionY, 0);
}

TEST_F(ModelFaceTest, EachStoreWritesItsFieldUnderItsCategory) {
    struct Case {
        const char* name;
        std::function<void()> store;
        pb::ItemCategory category;
        std::function<std::int32_t(const FaceCacheDraftData&)> field;
        std::int32_t expected;
    };
    // The expected values differ from each other and none is 0, so neither a store into the wrong
    // field nor the default record of Stored can pass.
    const std::vector<Case> cases{
        {"eye scale", [&] { model->SaveMyAvatarEyeScale(3); }, pb::EYE, [](const auto& f) { return f.Scale; }, 3},
        {"eye distance", [&] { model->SaveMyAvatarEyeDistance(-4); }, pb::EYE,
         [](const auto& f) { return f.EyeDistance; }, -4},
        {"tint", [&] { model->SaveMyAvatarEyeColorTint(6); }, pb::EYE, [](const auto& f) { return f.EyeColorTint; }, 6},
        {"brightness", [&] { model->SaveMyAvatarBrightness(-2); }, pb::HAIR,
         [](const auto& f) { return f.Brightness; }, -2},
        {"head scale", [&] { model->SaveMyAvatarHeadScale(7); }, pb::FACELINE, [](const auto& f) { return f.HeadScale; }, 7},
        {"on hair", [&] { model->SaveEyebrowOnHair(true); }, pb::EYEBROW,
         [](const auto& f) { return f.IsEyeblowOnHair ? 1 : 0; }, 1},
    };
    for (const Case& c : cases) {
        // The cases share one avatar and one draft, and the three eye stores write into the same
        // EYE entry. Each field is read right after its own store.
        c.store();
        EXPECT_EQ(c.field(Stored(c.category)), c.expected) << c.name;
    }
    // The eyebrow store also changes the avatar, while the head scale of 7 went to the draft
    // alone.
    EXPECT_TRUE(first->IsEyebrowOnHair());
    // The plain stores leave the avatar as the caller set it.
    EXPECT_EQ(first->HeadScale(), 0);
}

TEST_F(ModelFaceTest, ResetPutsOneOptionBackAndIgnoresOtherCategories) {
    // Every option starts away from its default and is stored, so a reset that skips the avatar or
    // the draft shows up below.
    first->SetCustomHairBrightness(3);
    first->SetCustomEyeScale(2);
    first->SetCustomEyePositionY(4);
    first->SetCustomEyeDistance(5);
    first->SetCustomEyebrowPositionY(-3);
    first->SetEyebrowOnHair(true);
    first->SetCustomNosePositionY(2);
    first->SetCustomLipPositionY(1);
    first->SetHeadRotateZ(7.5f);
    first->SetCustomHeadScale(6);
    first->SetCustomColorTint(8);
    model->SaveMyAvatarFaceOptionAll();
    const Tamsine::Coord::FaceParam before = first->GetFaceParam();
    // Neither DRESS nor the raw value 211 names a face option, so both calls must leave the
    // parameters as they were.
    model->ResetFaceOption(pb::DRESS);
    model->ResetFaceOption(static_cast<pb::ItemCategory>(211));
    EXPECT_EQ(first->GetFaceParam(), before);

    // The loop relies on the face option categories being consecutive enum values; an option
    // numbered outside this range would not be reset here.
    for (int sub = pb::HAIR_BRIGHTNESS; sub <= pb::EYE_COLOR_TINT; ++sub)
        model->ResetFaceOption(static_cast<pb::ItemCategory>(sub));
    EXPECT_EQ(first->GetFaceParam(), Tamsine::Coord::FaceParam::DefaultFaceParam());
    EXPECT_EQ(first->GetHeadRotateZ(), 0);
    for (pb::ItemCategory category : {pb::HAIR, pb::EYE, pb::EYEBROW, pb::NOSE, pb::LIP, pb::FACELINE}) {
        // Whole records are compared, so the category has to be filled in while all other fields
        // keep their defaults.
        FaceCacheDraftData zero;
        zero.Category = category;
        EXPECT_EQ(Stored(category), zero) << category;
    }
}

TEST_F(ModelFaceTest, StoringEveryOptionKeepsTheCurrentAvatar) {
    // Avatar 42 is edited while 41 is current. Storing everything must write both avatars' values,
    // each under its own id: the -6 for 42's nose must not appear in 41's entry, which stays 0.
    second->SetCustomEyeScale(4);
    second->SetCustomNosePositionY(-6);
    second->SetCustomHeadScale(2);
    first->SetCustomLipPositionY(3);
    model->SaveMyAvatarFaceOptionAll();
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->AvatarId, 41);
    EXPECT_EQ(Stored(pb::EYE, 42).Scale, 4);
    EXPECT_EQ(Stored(pb::NOSE, 42).PositionY, -6);
    EXPECT_EQ(Stored(pb::FACELINE, 42).HeadScale, 2);
    EXPECT_EQ(Stored(pb::LIP, 41).PositionY, 3);
    EXPECT_EQ(Stored(pb::NOSE, 41).PositionY, 0);
}

TEST_F(ModelFaceTest, WithoutWorkingDraftsNothingIsStored) {
    Mode trial;
    trial.trial = true;
    // This replaces the model from SetUp, so avatar 41 has to be added and made current again, and
    // it is read through the model instead of first.
    Build(trial);
    AddMine(41, 0);
    model->Avatar().SetCurrentAvatar(model->Avatar().GetAvatar(41));
    model->SetFacePartsOffset(pb::EYE, 3);
    model->SaveMyAvatarFaceOptionAll();
    EXPECT_EQ(model->Avatar().CurrentMyAvatar()->GetFacePartsOffset(Tamsine::AvatarDef::CustomFacePartsType::EYE)[1], 3);
    // Entry 0 is avatar 41's from SetUp. It is still there with an empty face list, although the
    // avatar itself took the height of 3.
    EXPECT_EQ(db->PostTempDraftAccessor().GetOrDefault(0)->CoordItemDraftDataList[0].FaceCacheDraftDataList.size(), 0u);
}

}  // namespace ModelFaceTesting
