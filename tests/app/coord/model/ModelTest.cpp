/*
 * Builds a model in its different modes (solo, rental visit, the two trials, mix and mash-up) and
 * checks what each takes from the local database, the user's avatars and the source post. Drafts
 * and new-item ids are stored first and Build follows, because the model reads them at
 * construction. Source posts work the other way round: mixInfo and mashupInfo are assigned to a
 * finished model and take effect at the next question. The last test covers disposal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/model/Model.h"
#include "app/post/PostThumbInfo.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserProfileModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "tests/app/coord/model/TwoAvatarsOfMine.h"

namespace CoordModelTesting {

using Tamsine::Coord::EditMode;
using Tamsine::Coord::Model;
using Tamsine::UI::NewPostType;

// A user with two avatars, no server, and a local database in a temporary folder, on which a
// model is built in each mode.
class CoordModelTest : public testing::Test {
protected:
    // App version and time are process-wide state, so they are set to a known start before the
    // database is opened.
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("model-user");
        avatars = CoordModelTesting::TwoAvatarsOfMine();
    }
    void TearDown() override {
        // The database is closed first, while the temporary folder and the settings it was opened
        // under still exist.
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }

    // An empty Mode gives a solo model. A shop id makes a rental visit, and either pointer makes a
    // trial.
    struct Mode {
        std::string rentalShopId;
        std::shared_ptr<const Tamsine::InitialTrial::ShopDetailDisplayModel> initShopData;
        std::shared_ptr<const Tamsine::Coord::CoordSecondAvatarTutorialModel> secondAvatar;
    };
    // Without a user of its own a test gets the fixture's two avatars. The lent item R-1 is passed
    // in every mode, even with an empty shop id. Most services are null, so a test can only call
    // what works without them.
    std::unique_ptr<Model> Build(const Mode& mode = {}, Tamsine::ClientUser::ClientUserAvatarModel* user = nullptr) {
        return std::make_unique<Model>(nullptr, nullptr, nullptr, nullptr, &profile, nullptr, nullptr,
                                       user ? *user : avatars, inventory, nullptr, nullptr, nullptr, *db, nullptr,
                                       mode.rentalShopId, std::vector<Model::RentalShopItem>{{"R-1", false}},
                                       Engine::DateTime(), mode.initShopData, mode.secondAvatar);
    }
    // Saves one page of the working draft under the given index. With placed set it gets a single
    // default mover unit, enough for the model to report that avatars have initial positions.
    void StoreWorkingDraft(std::int32_t index, pb::BlurOption_BlurTypeEnum blur, const std::string& filter,
                           bool placed) {
        Tamsine::SaveData::PostTempDraftData draft;
        draft.PostIndex = index;
        draft.CoordRoomDraftData.emplace();
        draft.CoordRoomDraftData->PostBlurOptionData.emplace(blur);
        draft.CoordRoomDraftData->PostFilterOptionData.emplace(filter);
        if (placed) draft.AvatarMoverUnitList.push_back({});
        db->PostTempDraftAccessor().Save(draft);
    }

    // Declared ahead of the database and so destroyed after it, which keeps the temporary folder
    // in place for as long as the database is open.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    Tamsine::User::UserProfileModel profile;
    Tamsine::UserInventoryModel inventory{[] { return nullptr; }};
};

// The two pages differ in blur, filter and placement, so a model that read the wrong page would
// fail several checks. Only MultiCoordModel looks at both.
TEST_F(CoordModelTest, ASoloModelStartsFromItsWorkingDraft) {
    db->NewGetItemIdCache().Save("N-1");
    StoreWorkingDraft(0, pb::BlurOption_BlurTypeEnum_FRONT_BLUR, "F-7", true);
    StoreWorkingDraft(1, pb::BlurOption_BlurTypeEnum_BACK_BLUR, "F-8", false);
    auto model = Build();
    EXPECT_TRUE(model->IsSolo());
    EXPECT_TRUE(model->HasDraftAccessor());
    EXPECT_EQ(model->NewGetItemIds(), (std::set<std::string>{"N-1"}));
    // Page 0's choices, not page 1's.
    EXPECT_EQ(model->FilterModel().SelectedBlurType().Value(), pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    EXPECT_EQ(model->FilterModel().SelectedFilterId().Value(), "F-7");
    EXPECT_TRUE(model->SetInitialAvatarPosition);
    EXPECT_EQ(model->LastThemeSelectCategory(), pb::DRESS);
    EXPECT_EQ(model->CurrentPostType(), NewPostType::Avatar);
    EXPECT_EQ(model->TargetPostId(), "");

    // Avatar 0 makes no choice, so the default is the current avatar, 41, until SetDefaultAvatarId
    // names 42.
    model->SetDefaultMenu(NewPostType::Multi, EditMode::Deco, 0);
    EXPECT_EQ(model->DefaultMenuType(), NewPostType::Multi);
    EXPECT_EQ(model->StartEditMode(), EditMode::Deco);
    EXPECT_EQ(model->DefaultAvatarId(), 41);
    model->SetDefaultAvatarId(42);
    EXPECT_EQ(model->DefaultAvatarId(), 42);
    EXPECT_EQ(model->GetAvatarName(42), "Mio");
    // No avatar of the user has id 7, and the answer is an empty optional instead of an empty
    // name.
    EXPECT_EQ(model->GetAvatarName(7), std::nullopt);
    EXPECT_EQ(model->CurrentAvatarNameRp()->Value(), "Rin");
    EXPECT_EQ(model->UserAvatarCount(), 2);
    model->MultiCoordModel().Init();
    // One draft model for each stored page, available after Init.
    EXPECT_EQ(model->MultiCoordModel().DraftModels().size(), 2u);
}

TEST_F(CoordModelTest, WithoutDraftsOrAvatarsTheDefaultsHold) {
    // Declared before the model, so it outlives it.
    Tamsine::ClientUser::ClientUserAvatarModel nobody;
    auto model = Build({}, &nobody);
    EXPECT_EQ(model->FilterModel().SelectedBlurType().Value(), pb::BlurOption_BlurTypeEnum_NONE);
    EXPECT_EQ(model->FilterModel().SelectedFilterId().Value(), "");
    EXPECT_FALSE(model->SetInitialAvatarPosition);
    model->SetDefaultAvatarId(0);
    // There is no current avatar to fall back to, so zero stays zero.
    EXPECT_EQ(model->DefaultAvatarId(), 0);
    EXPECT_FALSE(model->CurrentAvatarNameRp());
    EXPECT_EQ(model->GetUserProfiles(), nullptr);
}

// The stored draft has a filter and a placement, both of which a solo model would pick up. A trial
// has to ignore them and also leave the draft in the database, so that the user's work survives
// it.
TEST_F(CoordModelTest, TrialsKeepNoDrafts) {
    StoreWorkingDraft(0, pb::BlurOption_BlurTypeEnum_FRONT_BLUR, "F-7", true);
    auto shop = std::make_shared<Tamsine::InitialTrial::ShopDetailDisplayModel>();
    auto second = std::make_shared<Tamsine::Coord::CoordSecondAvatarTutorialModel>(
        Tamsine::ThumbnailCreator::CreateRoomParameter(), 2);
    // The first mode is the trial with shop data, the second the one with a second avatar. Both
    // leave the shop id empty, so neither is a rental visit.
    for (const Mode& mode : {Mode{"", shop, nullptr}, Mode{"", nullptr, second}}) {
        auto model = Build(mode);
        EXPECT_FALSE(model->HasDraftAccessor());
        EXPECT_FALSE(model->SetInitialAvatarPosition);
        EXPECT_EQ(model->FilterModel().SelectedFilterId().Value(), "");
        // Would give one draft model for a solo visit, as page 0 is stored.
        model->MultiCoordModel().Init();
        EXPECT_TRUE(model->MultiCoordModel().DraftModels().empty());
    }
    // The stored working draft is left as it was.
    EXPECT_EQ(db->PostTempDraftAccessor().Count(), 1);
}

// Two drafts are stored with different blurs, the user's own with FRONT_BLUR and the shop's with
// BACK_BLUR. Getting BACK_BLUR shows that the visit reads the shop's one. The new-item id N-1 is
// in the cache but must not appear.
TEST_F(CoordModelTest, ARentalVisitUsesTheShopsOwnDraftAndNoNewMarks) {
    db->NewGetItemIdCache().Save("N-1");
    StoreWorkingDraft(0, pb::BlurOption_BlurTypeEnum_FRONT_BLUR, "F-7", true);
    Tamsine::SaveData::RentalPostTempDraftData rental;
    rental.ShopId = "shop-3";
    // The entry with avatar 0 is kept as well: the model hands back the whole map, not just items
    // with an avatar.
    rental.UseRentalShopItemIdAndAvatarIdDict = {{"R-1", 41}, {"R-2", 0}};
    rental.CoordRoomDraftData.emplace();
    rental.CoordRoomDraftData->PostBlurOptionData.emplace(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    db->RentalPostTempDraftAccessor().getCollection().Upsert(rental);

    auto model = Build({"shop-3", nullptr, nullptr});
    EXPECT_TRUE(model->NewGetItemIds().empty());
    EXPECT_EQ(model->UseRentalShopItemIdAndAvatarIdDict(),
              (std::map<std::string, std::int64_t>{{"R-1", 41}, {"R-2", 0}}));
    EXPECT_TRUE(model->IsUseRental());
    EXPECT_EQ(model->FilterModel().SelectedBlurType().Value(), pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    // The rental draft holds no placements.
    EXPECT_FALSE(model->SetInitialAvatarPosition);

    // A rental draft is bound to its shop id, so what was used in shop-3 does not count in shop-9.
    auto otherShop = Build({"shop-9", nullptr, nullptr});
    EXPECT_FALSE(otherShop->IsUseRental());
}

// Walks one model through three states: no source, a mash-up source, then both at once. The option
// of a kind whose source is not set throws instead of returning a default, so callers have to
// check the mode first.
TEST_F(CoordModelTest, SourcePostsSetTheMode) {
    auto model = Build();
    Tamsine::Coord::Define::CoordSceneParam mix;
    mix.postId = "P-mix";
    mix.targetMid = "U-1";
    mix.targetMixOption = pb::MixMashUpPublishOption::FOLLOWER;
    Tamsine::Coord::Define::CoordSceneParam mashup;
    mashup.postId = "P-mash";
    mashup.targetMashupOption = pb::MixMashUpPublishOption::FANCLUB;
    // The source's options are there only in its mode.
    EXPECT_THROW(model->TargetTargetMashupOption(), Engine::InvalidOperationException);
    model->mashupInfo = mashup;
    EXPECT_EQ(model->TargetTargetMashupOption(), pb::MixMashUpPublishOption::FANCLUB);
    // Setting the mash-up source does not open up the mix option.
    EXPECT_THROW(model->TargetTargetMixOption(), Engine::InvalidOperationException);
    EXPECT_TRUE(model->IsMashup());
    EXPECT_EQ(model->TargetPostId(), "P-mash");
    // The mash-up source stays set, so from here on both are present and the post id changes from
    // P-mash to P-mix.
    model->mixInfo = mix;
    EXPECT_FALSE(model->IsSolo());
    // The mix source wins when both are set.
    EXPECT_EQ(model->TargetPostId(), "P-mix");
    EXPECT_EQ(model->TargetMid(), "U-1");
    EXPECT_EQ(model->TargetTargetMixOption(), pb::MixMashUpPublishOption::FOLLOWER);
}

// Tells two situations apart: without a mix source the avatar lists throw, while a source that
// lacks its picture gives empty lists.
TEST_F(CoordModelTest, TheMixSourcesPictureGivesItsAvatarsAndItsRentalFlag) {
    auto model = Build();
    EXPECT_THROW(model->MixPostThumbAvatarInfos(), Engine::InvalidOperationException);
    EXPECT_THROW(model->MixOriginPostThumbAvatarInfos(), Engine::InvalidOperationException);
    Tamsine::Coord::Define::CoordSceneParam mix;
    mix.postId = "P-mix";
    model->mixInfo = mix;
    // A source without its picture: no avatars and nothing rental.
    EXPECT_TRUE(model->MixPostThumbAvatarInfos().empty());
    EXPECT_TRUE(model->MixOriginPostThumbAvatarInfos().empty());
    EXPECT_FALSE(model->IsUseRentalWithHost());

    auto picture = std::make_shared<Tamsine::Post::PostThumbInfo>();
    picture->postThumbAvatarInfos.emplace_back(std::vector<Tamsine::Coord::ClientEquippedItem>{},
                                               Tamsine::Coord::ClientAvatarPosition(), 11, "poster's");
    picture->originPostThumbAvatarInfos.emplace_back(std::vector<Tamsine::Coord::ClientEquippedItem>{},
                                                     Tamsine::Coord::ClientAvatarPosition(), 22, "origin's");
    // The model shares this picture object, which is why the rental flag set on it further down is
    // seen without assigning the source again.
    model->mixInfo->info = picture;
    ASSERT_EQ(model->MixPostThumbAvatarInfos().size(), 1u);
    EXPECT_EQ(model->MixPostThumbAvatarInfos()[0].avatarId, 11);
    // The source was assigned directly here. Loaded through LoadMix, the test in
    // ModelSourceTest.cpp expects this list to be empty.
    ASSERT_EQ(model->MixOriginPostThumbAvatarInfos().size(), 1u);
    EXPECT_EQ(model->MixOriginPostThumbAvatarInfos()[0].avatarId, 22);
    EXPECT_FALSE(model->IsUseRentalWithHost());
    picture->IsRentalPost = true;
    EXPECT_TRUE(model->IsUseRentalWithHost());

    // A rental mash-up source counts as well.
    model->mixInfo.reset();
    Tamsine::Coord::Define::CoordSceneParam mashup;
    mashup.info = std::make_shared<Tamsine::Post::PostThumbInfo>();
    model->mashupInfo = mashup;
    EXPECT_FALSE(model->IsUseRentalWithHost());
    // The model holds a copy of the param, but the copy points to the same picture, so the change
    // reaches it.
    mashup.info->IsRentalPost = true;
    EXPECT_TRUE(model->IsUseRentalWithHost());
}

// The factory is the model's own, so the reference may be used only until the model is destroyed.
// The token is fetched before Dispose to see that very token cancelled.
TEST_F(CoordModelTest, DisposingEndsTheIconFactoryOnce) {
    auto model = Build();
    Tamsine::Coord::CoordAvatarThumbFactory& factory = model->AvatarThumbFactory();
    const auto token = model->Token();
    model->Dispose();
    EXPECT_TRUE(token.IsCancellationRequested());
    // A disposed factory starts no render.
    EXPECT_TRUE(factory.CreateTargetTextureAsync(5, {}).IsCompleted());
    // A second Dispose and then the destructor meet a model that has already ended; both have to
    // pass without ending the factory again.
    model->Dispose();
    model.reset();
}

}  // namespace CoordModelTesting
