/*
 * Checks that a draft written through the model is the draft read back, both from its placement
 * cache and from the local database. Most tests store pages, build a model, change something
 * through it and then compare the model's answer with the document in the store. Placements get
 * the closest look, since they are held twice and both copies must be renumbered together when
 * pages are deleted, duplicated or moved. The rest cover who owns the document (page, rental shop
 * or trial), damaged or excessive stored data, saved drafts and the posting options.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/coord/model/CoordUtils.h"
#include "app/post/PostThumbInfo.h"
#include "app/savedata/draft/ICoordSettingAccessor.h"
#include "tests/app/coord/model/ModelDraftFixture.h"

namespace ModelDraftTesting {

using Tamsine::Coord::PublishOption;
using Tamsine::UI::NewPostType;

class ModelDraftTest : public ModelDraftFixture {
protected:
    // Four stored pages whose placements tell them apart by x: page i holds one unit at x = 10 i.
    void StoreFourPages() {
        // The four pages read 0, 10, 20 and 30, so a number found at an index tells which original
        // page now sits there.
        for (std::int32_t page = 0; page < 4; ++page) StorePage(page, {Unit(41, 10.0f * page)});
    }
    // Reads through the model, which answers from its cache or falls back to the store. A page
    // without a document gives an empty list here, the same as a page without units.
    std::vector<float> CacheXs(std::int32_t index) { return Xs(model->GetMoverTempDraftData(index)); }
};

TEST_F(ModelDraftTest, SavingTheOutfitCreatesThePageAndKeepsItAcrossARebuild) {
    Build();
    EXPECT_FALSE(model->HasTempDraft());
    AddMine(41, 5, {"C00001-A-001-dress01", "C00001-A-001-hair01"});
    model->Avatar().GetAvatar(41)->SetSkin("C00001-A-003-skinc");
    // Writes other than the outfit's find no document and make none.
    model->SaveMoverTempDraftData();
    model->SaveCaptionBodyTempDraftData("lost");
    EXPECT_FALSE(model->HasTempDraft());

    // The outfit save has to come first: it makes the document that the placement, caption and
    // filter saves then fill in.
    model->SavePostTempDraftData();
    model->SaveMoverTempDraftData();
    model->SaveCaptionBodyTempDraftData("kept");
    model->FilterModel().SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    model->SavePostFilterTempDraftData();

    // The new model starts with nothing in memory, so the expectations below can be met only from
    // the database.
    Build();
    EXPECT_TRUE(model->HasTempDraft());
    const auto entries = model->GetTempDraftCoordItemDrafts();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].AvatarId, 41);
    EXPECT_TRUE(entries[0].IsShow);
    // The skin was set with SetSkin and not attached as an item, yet it is stored in the same id
    // list, after the two worn items.
    EXPECT_EQ(entries[0].AvatarItemIdList,
              (std::vector<std::string>{"C00001-A-001-dress01", "C00001-A-001-hair01", "C00001-A-003-skinc"}));
    EXPECT_EQ(Xs(model->GetMoverTempDraftData(0)), (std::vector<float>{5}));
    EXPECT_EQ(model->GetCaptionTempDraftData().first, "kept");
    EXPECT_EQ(model->GetPostFilterTempDraftData().first.BlurType(), pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    EXPECT_EQ(model->FilterModel().SelectedBlurType().Value(), pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    const auto stored = db->PostTempDraftAccessor().GetOrDefault(0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->CurrentType, NewPostType::Avatar);
    EXPECT_EQ(stored->CollabPostId.value_or(""), "");
    EXPECT_FALSE(stored->IsMix);
}

TEST_F(ModelDraftTest, PagesMoveTheirPlacementCacheWithThem) {
    StoreFourPages();
    Build();
    model->MultiCoordModel().Init();
    // This loop also fills the cache for the four pages. The steps below therefore test moving
    // entries that exist, not reading them afresh.
    for (std::int32_t page = 0; page < 4; ++page) EXPECT_EQ(CacheXs(page), (std::vector<float>{10.0f * page}));

    // Removing page 1 from 0, 10, 20, 30 leaves 0, 20, 30: the later pages each move down by one
    // and index 3 becomes free.
    model->DeleteTempDraft(1);
    EXPECT_EQ(model->MultiCoordModel().DraftModels().size(), 3u);
    EXPECT_EQ(CacheXs(0), (std::vector<float>{0}));
    EXPECT_EQ(CacheXs(1), (std::vector<float>{20}));
    EXPECT_EQ(CacheXs(2), (std::vector<float>{30}));
    // The stored pages were renumbered alike.
    EXPECT_EQ(Xs(db->PostTempDraftAccessor().GetOrDefault(1)->AvatarMoverUnitList), (std::vector<float>{20}));
    EXPECT_FALSE(db->PostTempDraftAccessor().GetOrDefault(3));

    // The copy goes directly behind its source, so 0, 20, 30 becomes 0, 0, 20, 30.
    model->DuplicateTempDraft(0);
    EXPECT_EQ(CacheXs(0), (std::vector<float>{0}));
    EXPECT_EQ(CacheXs(1), (std::vector<float>{0}));
    EXPECT_EQ(CacheXs(2), (std::vector<float>{20}));
    EXPECT_EQ(CacheXs(3), (std::vector<float>{30}));

    // Moving page 2 to place 3 turns 0, 0, 20, 30 into 0, 0, 30, 20.
    model->MoveTempDraft(2, 3);
    EXPECT_EQ(CacheXs(2), (std::vector<float>{30}));
    EXPECT_EQ(CacheXs(3), (std::vector<float>{20}));
    // With four pages the last valid target is 3. The largest int32 is tried as well, because
    // computing the place behind it would overflow. Both calls must throw before touching
    // anything, which the last check confirms for the cache.
    EXPECT_THROW(model->MoveTempDraft(3, 4), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(model->DuplicateTempDraft(std::numeric_limits<std::int32_t>::max()), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(CacheXs(3), (std::vector<float>{20}));
}

TEST_F(ModelDraftTest, PagesNeverReadBeforeAreTakenFromTheStore) {
    StorePage(0, {Unit(41, 1)});
    StorePage(1, {Unit(41, 2)});
    Build();
    model->MultiCoordModel().Init();
    // No placement was read during this visit: the cache is empty.
    model->DuplicateTempDraft(0);
    EXPECT_EQ(CacheXs(0), (std::vector<float>{1}));
    EXPECT_EQ(CacheXs(1), (std::vector<float>{1}));
    EXPECT_EQ(CacheXs(2), (std::vector<float>{2}));

    Build();
    model->MultiCoordModel().Init();
    // The store now holds 1, 1, 2, and this fresh model has read none of it. Moving page 1 to
    // place 2 gives 1, 2, 1.
    model->MoveTempDraft(1, 2);
    EXPECT_EQ(CacheXs(1), (std::vector<float>{2}));
    EXPECT_EQ(CacheXs(2), (std::vector<float>{1}));
}

TEST_F(ModelDraftTest, APageTheStoreDoesNotHoldHasNoPlacements) {
    // Stored indexes 0 and 2: the page list's second page has no document.
    StorePage(0, {Unit(41, 1)});
    StorePage(2, {Unit(41, 3)});
    Build();
    model->MultiCoordModel().Init();
    // The list has two entries because two documents exist, but an entry looks up its document by
    // position. Position 1 finds nothing, since the second document is stored under index 2.
    ASSERT_EQ(model->MultiCoordModel().DraftModels().size(), 2u);
    ASSERT_FALSE(model->MultiCoordModel().DraftModels()[1].PostTempDraftData);
    // The move used to look up a cache entry that was never made.
    model->MoveTempDraft(0, 1);
    EXPECT_EQ(CacheXs(1), (std::vector<float>{1}));
}

TEST_F(ModelDraftTest, ACacheEntryAtTheLastIndexIsDroppedWhenPagesShiftUp) {
    const std::int32_t last = std::numeric_limits<std::int32_t>::max();
    StorePage(0, {Unit(41, 1)});
    StorePage(last, {Unit(41, 9)});
    Build();
    model->MultiCoordModel().Init();
    // The read matters for more than its value: it puts an entry into the cache under the largest
    // int32.
    EXPECT_EQ(CacheXs(last), (std::vector<float>{9}));
    // Duplicating page 0 shifts later cache entries up by one. The key at the largest int32 has no
    // successor, so its entry is dropped instead of wrapping round to a negative index.
    model->DuplicateTempDraft(0);
    EXPECT_EQ(CacheXs(1), (std::vector<float>{1}));
    EXPECT_EQ(model->GetMoverTempDraftData(last), std::nullopt);
}

TEST_F(ModelDraftTest, PlacementsGoThroughTheCache) {
    StorePage(0, {});
    Build();
    AddMine(41, 7);
    // An empty stored list is cached empty, read again later, and still empty.
    EXPECT_EQ(model->GetMoverTempDraftData(0), std::vector<AvatarMoverUnit>{});
    EXPECT_EQ(model->GetMoverTempDraftData(0), std::vector<AvatarMoverUnit>{});
    // No document at index 5 gives nullopt, which callers can tell from the empty list of a page
    // that exists without placements.
    EXPECT_EQ(model->GetMoverTempDraftData(5), std::nullopt);

    // A head turn before any placement: a unit of zero position and scale.
    model->Avatar().GetAvatar(41)->Avatar()->SetHeadRotateZ(15);
    // The avatar stands at x = 7, but the head save does not take that position. It adds a unit
    // holding the head angle alone, and the zeros show that the body was not saved.
    model->SaveHeadRotateTempDraftData();
    auto stored = db->PostTempDraftAccessor().GetOrDefault(0)->AvatarMoverUnitList;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].AvatarPos, Engine::Vector3(0, 0, 0));
    EXPECT_EQ(stored[0].AvatarScale, 0);
    EXPECT_NEAR(stored[0].AvatarHeadRotate, 15, 1e-3);

    // While a publish runs the body placement is neither cached nor stored; the head still is.
    model->isSavingPost = true;
    model->SaveMoverTempDraftData();
    EXPECT_EQ(Xs(model->GetMoverTempDraftData(0)), (std::vector<float>{0}));
    model->Avatar().GetAvatar(41)->Avatar()->SetHeadRotateZ(-20);
    model->SaveHeadRotateTempDraftData();
    EXPECT_NEAR(db->PostTempDraftAccessor().GetOrDefault(0)->AvatarMoverUnitList[0].AvatarHeadRotate, -20, 1e-3);
    model->isSavingPost = false;
    // The unit made by the head save counts as existing data even with zero position and scale, so
    // this conditional save writes nothing. The unconditional one after it stores 7.
    model->SaveMoverTempDraftDataIfNoTransformData();
    EXPECT_EQ(Xs(db->PostTempDraftAccessor().GetOrDefault(0)->AvatarMoverUnitList), (std::vector<float>{0}));
    model->SaveMoverTempDraftData();
    stored = db->PostTempDraftAccessor().GetOrDefault(0)->AvatarMoverUnitList;
    EXPECT_EQ(Xs(stored), (std::vector<float>{7}));
    EXPECT_EQ(stored[0].AvatarScale, 1);
    EXPECT_NEAR(stored[0].AvatarHeadRotate, -20, 1e-3);

    // Removing the last unit leaves an empty list, not nullopt, because the page itself remains.
    model->RemoveMoverTempDraftData(0, 41);
    EXPECT_EQ(model->GetMoverTempDraftData(0), std::vector<AvatarMoverUnit>{});
    model->DeleteTempDraftAll();
    EXPECT_FALSE(model->HasTempDraft());
}

TEST_F(ModelDraftTest, PlacementsAreWrittenIfNoneAreStoredOrCachedYet) {
    StorePage(0, {});
    Build();
    AddMine(41, 3);
    model->SaveMoverTempDraftDataIfNoData();
    EXPECT_EQ(Xs(db->PostTempDraftAccessor().GetOrDefault(0)->AvatarMoverUnitList), (std::vector<float>{3}));
    // Something is stored and cached now: neither form writes the new place.
    model->Avatar().GetAvatar(41)->Avatar()->SetPosition(8, 10, 0);
    model->SaveMoverTempDraftDataIfNoData();
    model->SaveMoverTempDraftDataIfNoTransformData();
    EXPECT_EQ(Xs(db->PostTempDraftAccessor().GetOrDefault(0)->AvatarMoverUnitList), (std::vector<float>{3}));
    // A second avatar of mine being dressed has no unit yet.
    AddMine(42, 6);
    // With 42 current there is an avatar without a unit, so the conditional save now goes ahead.
    // It writes both avatars, which also brings 41 up to date: 3 becomes 8, and 42 is added at 6.
    model->Avatar().ChangeAvatar(42, false);
    model->SaveMoverTempDraftDataIfNoTransformData();
    EXPECT_EQ(Xs(db->PostTempDraftAccessor().GetOrDefault(0)->AvatarMoverUnitList), (std::vector<float>{8, 6}));
}

TEST_F(ModelDraftTest, TheInitialTrialKeepsOnlyTheCaptionInMemory) {
    StorePage(0, {Unit(41, 1)});
    Build({"", true});
    AddMine(41, 3);
    // Page 0 is in the store, but a trial does not look at it, so the visit starts without a draft
    // and with an empty caption.
    EXPECT_FALSE(model->HasTempDraft());
    EXPECT_TRUE(model->GetTempDraftCoordItemDrafts().empty());
    EXPECT_EQ(model->GetCaptionTempDraftData(), (std::pair<std::string, std::vector<std::string>>{"", {}}));
    model->SaveCaptionBodyTempDraftData("body");
    model->SaveCaptionTagsTempDraftData({"a", "b"});
    EXPECT_EQ(model->GetCaptionTempDraftData(),
              (std::pair<std::string, std::vector<std::string>>{"body", {"a", "b"}}));
    model->SavePostTempDraftData();
    model->SaveMoverTempDraftData();
    EXPECT_EQ(model->GetMoverTempDraftData(0)->size(), 1u);
    EXPECT_EQ(model->GetDecoTempDraftData(0), std::nullopt);
    // The stored page is as it was.
    const auto stored = db->PostTempDraftAccessor().GetOrDefault(0);
    // Had the saves above reached the page, it would now hold x = 3 and an outfit entry. It still
    // has x = 1 and no outfit.
    EXPECT_EQ(Xs(stored->AvatarMoverUnitList), (std::vector<float>{1}));
    EXPECT_TRUE(stored->CoordItemDraftDataList.empty());
}

TEST_F(ModelDraftTest, ARentalVisitUsesTheShopsDocumentWhateverThePage) {
    StorePage(2, {Unit(41, 1)});
    Build({"shop-9"});
    AddMine(41, 4, {"C00001-A-001-dress01"});
    model->SetCurrentPostIndex(2);
    // A page document exists at the current index 2, but in a rental visit the question is about
    // the shop's document, which has not been made yet.
    EXPECT_FALSE(model->HasTempDraft());
    model->SavePostTempDraftData();
    const auto shop = db->RentalPostTempDraftAccessor().GetOrDefault("shop-9");
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->CoordItemDraftDataList.size(), 1u);
    EXPECT_EQ(shop->CoordItemDraftDataList[0].AvatarItemIdList, (std::vector<std::string>{"C00001-A-001-dress01"}));
    model->DecoModel().Add({Tamsine::Coord::CoordUtils::GetDecoItem({})});
    // Indexes 2 and 0 give the same single decoration, since the shop has one document and the
    // index plays no part in finding it.
    EXPECT_EQ(model->GetDecoTempDraftData(2)->size(), 1u);
    EXPECT_EQ(model->GetDecoTempDraftData(0)->size(), 1u);
    // The page document is not the shop's.
    EXPECT_TRUE(db->PostTempDraftAccessor().GetOrDefault(2)->DecoDraftDataList.empty());
    model->SaveMoverTempDraftData();
    EXPECT_EQ(Xs(db->RentalPostTempDraftAccessor().GetOrDefault("shop-9")->AvatarMoverUnitList),
              (std::vector<float>{4}));
    // Deleting everything is limited to the shop's document; the user's own page 2 must outlive a
    // rental visit.
    model->DeleteTempDraftAll();
    EXPECT_FALSE(db->RentalPostTempDraftAccessor().GetOrDefault("shop-9"));
    EXPECT_TRUE(db->PostTempDraftAccessor().GetOrDefault(2));
}

TEST_F(ModelDraftTest, AMixIsStoredWithItsSourceAndSeveralPicturesStayMulti) {
    struct Case {
        const char* name;
        NewPostType menu;
        bool mashup;
        NewPostType stored;
    };
    const Case cases[] = {{"mix", NewPostType::Avatar, false, NewPostType::None},
                          {"mash-up", NewPostType::Avatar, true, NewPostType::None},
                          {"several pictures", NewPostType::Multi, false, NewPostType::Multi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database. Without this, the page saved by one case would be found by
        // the model of the next.
        db->PostTempDraftAccessor().ClearAll();
        Build();
        Tamsine::Coord::Define::CoordSceneParam source;
        source.postId = "post-77";
        (c.mashup ? model->mashupInfo : model->mixInfo) = source;
        model->SetDefaultMenuType(c.menu);
        model->SavePostTempDraftData();
        const auto stored = db->PostTempDraftAccessor().GetOrDefault(0);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->IsMix, !c.mashup);
        EXPECT_EQ(stored->IsMashUp, c.mashup);
        EXPECT_EQ(stored->CollabPostId, "post-77");
        // A mix or mash-up begun from the avatar menu is stored as None, while Multi is stored as
        // it is. CurrentPostType is None in each case, so the stored Multi comes from the chosen
        // menu.
        EXPECT_EQ(stored->CurrentType, c.stored);
        EXPECT_EQ(model->CurrentPostType(), NewPostType::None);
    }
}

TEST_F(ModelDraftTest, ACaptionReachesEveryPageAndAFilterOnlyTheCurrentOne) {
    StorePage(0, {});
    StorePage(1, {});
    StorePage(2, {});
    Build();
    model->MultiCoordModel().Init();
    model->SetDefaultMenuType(NewPostType::Multi);
    // The current page is the middle one, so a write that spreads shows on both sides of it and a
    // write that does not shows on neither.
    model->SetCurrentPostIndex(1);
    model->SaveCaptionBodyTempDraftData("all");
    model->SaveCaptionTagsTempDraftData({"t"});
    model->FilterModel().SetSelectedFilterId("F-2");
    model->SavePostFilterTempDraftData();
    for (std::int32_t page = 0; page < 3; ++page) {
        const auto stored = db->PostTempDraftAccessor().GetOrDefault(page);
        EXPECT_EQ(stored->CaptionDraftData->Body, "all");
        EXPECT_EQ(stored->CaptionDraftData->Tags, (std::vector<std::string>{"t"}));
        const bool filtered = stored->CoordRoomDraftData && stored->CoordRoomDraftData->PostFilterOptionData;
        EXPECT_EQ(filtered, page == 1) << page;
    }
    EXPECT_EQ(model->GetPostFilterTempDraftData().second.FilterId(), "F-2");
    // The filter is read for the current page: going from page 1 to page 0 turns F-2 into an empty
    // id.
    model->SetCurrentPostIndex(0);
    EXPECT_EQ(model->GetPostFilterTempDraftData().second.FilterId(), "");
}

TEST_F(ModelDraftTest, StoredOutfitsAreReadAsOutsideInput) {
    PostTempDraftData draft;
    Tamsine::SaveData::CoordItemDraftData entry;
    entry.AvatarId = 41;
    // The list holds 74 ids. The unknown and the empty one are dropped, leaving 72, and the limit
    // cuts that to 64: dress, hair and 62 ribbons. Repeats are not removed.
    entry.AvatarItemIdList = {"C00001-A-001-dress01", "no-such-item", "", "C00001-A-001-hair01"};
    for (int i = 0; i < 70; ++i) entry.AvatarItemIdList.push_back("C00001-A-001-ribbon01");
    Tamsine::SaveData::FaceCacheDraftData face;
    face.Category = pb::EYE;
    face.PositionY = 3;
    entry.FaceCacheDraftDataList = {face};
    draft.CoordItemDraftDataList = {entry};
    db->PostTempDraftAccessor().Save(draft);
    Build();
    const auto entries = model->GetTempDraftCoordItemDrafts();
    ASSERT_EQ(entries.size(), 1u);
    const auto& ids = entries[0].AvatarItemIdList;
    ASSERT_EQ(ids.size(), 64u);
    EXPECT_EQ(ids[0], "C00001-A-001-dress01");
    EXPECT_EQ(ids[1], "C00001-A-001-hair01");
    EXPECT_EQ(ids[63], "C00001-A-001-ribbon01");
    // The stored face entry answers only when category, index and avatar agree; the three lookups
    // after this one change a single key each and find nothing.
    EXPECT_EQ(model->GetDraftFacePartPositionData(pb::EYE, 0, 41)->PositionY, 3);
    EXPECT_EQ(model->GetDraftFacePartPositionData(pb::LIP, 0, 41), std::nullopt);
    EXPECT_EQ(model->GetDraftFacePartPositionData(pb::EYE, 0, 42), std::nullopt);
    EXPECT_EQ(model->GetDraftFacePartPositionData(pb::EYE, 1, 41), std::nullopt);
}

TEST_F(ModelDraftTest, ADocumentThatDoesNotReadIsTakenAsAbsent) {
    StorePage(1, {Unit(41, 1)});
    // Valid JSON of the wrong shape, as a damaged or foreign write leaves it.
    auto collection = db->PostTempDraftAccessor().getCollection();
    collection.Untyped().SetKeyType(Brivel::DocDb::KeyType::Int);
    collection.Untyped().InsertText(R"({"PostIndex":"zero","AvatarMoverUnitList":7})");
    // Page 1 is well formed, yet looking it up throws while the damaged document is in the
    // collection. The accessor reports the damage and the model has to cope with it.
    EXPECT_THROW(db->PostTempDraftAccessor().GetOrDefault(1), Engine::SerializationException);

    Build();
    EXPECT_FALSE(model->HasTempDraft());
    EXPECT_EQ(model->PreparingDeco(), 0);
    model->MultiCoordModel().Init();
    EXPECT_EQ(Xs(model->GetMoverTempDraftData(1)), (std::vector<float>{1}));
    model->SavePostTempDraftData();
    EXPECT_TRUE(model->HasTempDraft());
    // The two documents are page 1 and the newly saved page 0, so the damaged one is no longer
    // counted.
    EXPECT_EQ(db->PostTempDraftAccessor().Count(), 2);
}

TEST_F(ModelDraftTest, DeletingTheCurrentDraftNeedsASavedDraft) {
    Build();
    model->SavePostTempDraftData();
    // The working pages are copied into the saved drafts, a separate collection with ids of its
    // own.
    auto saved = db->PostDraftAccessor().UpdatePostDrafts(db->PostTempDraftAccessor().GetAll(), {});
    ASSERT_TRUE(saved);
    EXPECT_EQ(db->PostDraftAccessor().GetCollectionCount(), 1);
    // The working copy does not carry the saved draft's id yet: nothing is deleted.
    model->DeleteCurrentDraft();
    EXPECT_EQ(db->PostDraftAccessor().GetCollectionCount(), 1);
    // This id links the working copy to its saved draft. With it in place the saved draft is
    // deleted, and the working copy stays.
    db->PostTempDraftAccessor().ApplyDraftId(saved->Id);
    model->DeleteCurrentDraft();
    EXPECT_EQ(db->PostDraftAccessor().GetCollectionCount(), 0);
    EXPECT_TRUE(model->HasTempDraft());
}

TEST_F(ModelDraftTest, PostOptionsKeepTheSwitchOptionWhileTwoOfMineAreShown) {
    Build();
    auto& store = db->CoordPostSettingAccessor();
    Tamsine::SaveData::CoordPostSettingAccessor::PostSettingData options;
    options.Save = true;
    options.SwitchOption = PublishOption::Follower;
    options.PairOption = PublishOption::Mutual;
    // With no avatar in the picture yet, the switch option is taken as given. This Follower is the
    // value that must hold out below.
    model->SetPostSetting(options);
    EXPECT_EQ(store.Get().SwitchOption, PublishOption::Follower);

    AddMine(41, 0);
    AddMine(42, 1);
    // Two shown avatars of the user make the model ignore the new Disable and keep Follower, both
    // in memory and in the store. The pair option set in the same call does change.
    options.SwitchOption = PublishOption::Disable;
    options.PairOption = PublishOption::FanClub;
    model->SetPostSetting(options);
    EXPECT_EQ(model->PostSetting().SwitchOption, PublishOption::Follower);
    EXPECT_EQ(model->PostSetting().PairOption, PublishOption::FanClub);
    EXPECT_EQ(store.Get().SwitchOption, PublishOption::Follower);
    EXPECT_EQ(store.Get().PairOption, PublishOption::FanClub);

    // Without Save the chosen options last for this model only: it still answers FanClub, while
    // the store reads All and records that saving is off.
    options.Save = false;
    model->SetPostSetting(options);
    EXPECT_EQ(model->PostSetting().PairOption, PublishOption::FanClub);
    EXPECT_EQ(store.Get().PairOption, PublishOption::All);
    EXPECT_FALSE(store.Get().Save);
    model->SaveApplyCoordSetting(false);
    EXPECT_FALSE(store.Get().ApplyCoord);
}

}  // namespace ModelDraftTesting
