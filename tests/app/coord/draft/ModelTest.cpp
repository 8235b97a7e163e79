/*
 * Exercises the draft Model against a real local database from the fixture, checking both what the
 * model returns and what the stores hold afterwards. Drafts start as a working copy, ordinary
 * pages in Temp() or a rental copy per shop in Rental(), and SavePostDraft or SaveRentalPostDraft
 * turns that copy into a saved draft and writes its id back into it. That id decides whether the
 * next save inserts or updates, so the helpers rewrite the working copy whenever a new draft is
 * wanted. The helpers also move the fixture's clock forward after a save, which the newest-first
 * checks depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/draft/Model.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/docdb/DocDbException.h"
#include "tests/app/savedata/DraftStoreFixture.h"

namespace Tamsine::Coord::Draft::ModelTesting {
namespace {

using namespace SaveData::DraftTesting;
using Engine::DateTime;
using Engine::DateTimeKind;
using SaveData::AtelierDraftData;
using SaveData::PostDraftData;
using SaveData::PostTempDraftData;
using UI::NewPostType;

// The two thumbnails differ only in the last byte, so a comparison shows which save a stored draft
// or a row took its picture from.
const Model::Thumbnail Thumb = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1};
const Model::Thumbnail OtherThumb = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 2};

// The local database's draft stores, except that writes of saved drafts fail while `failing` is
// set, the way a full disk fails them.
class FailingSavedDraftStore final : public SaveData::ICoordDraftAccessor {
public:
    // Members initialize in declaration order, db, mapper, then saved, so both things the factory
    // uses exist before it can run. The factory captures this, so the object has to stay where it
    // was built.
    explicit FailingSavedDraftStore(SaveData::LocalDbAccessor& db)
        : db(db), mapper(SaveData::LocalDbAccessor::Mapper()), saved([this] {
              // Inside the lambda a plain db would name the constructor parameter, which is not
              // captured; this->db reaches the member. The collection is the real one underneath,
              // so drafts written here are visible through the fixture's Saved() too.
              return SaveData::TypedCollection<PostDraftData>(this->db.PostDraftAccessor().getCollection().Untyped(),
                                                              mapper);
          }) {
        // Every saved draft carries its kind, so every write of one goes through here.
        mapper.RegisterType<NewPostType>(
            [this](const NewPostType& type) {
                // The flag is read on each write rather than at construction, so a test can switch
                // the failure on and off on one store. Only serializing throws; reading saved
                // drafts keeps working while it is set.
                if (failing) throw Brivel::DocDb::DatabaseException("database or disk is full", 13);
                // Hands over to the standard mapper instead of this one, which would call this
                // same converter again without end. The stored form also stays the one the
                // ordinary accessor reads.
                return SaveData::LocalDbAccessor::Mapper().Serialize(type);
            },
            [](const nlohmann::ordered_json& json) {
                return SaveData::LocalDbAccessor::Mapper().Deserialize<NewPostType>(json);
            });
    }

    // Working copies go straight to the real database, so a failing save can still read its pages.
    SaveData::PostTempDraftAccessor& PostTempDraftAccessor() override { return db.PostTempDraftAccessor(); }
    SaveData::RentalPostTempDraftAccessor& RentalPostTempDraftAccessor() override {
        return db.RentalPostTempDraftAccessor();
    }
    SaveData::PostDraftAccessor& PostDraftAccessor() override { return saved; }

    bool failing = false;

private:
    // Not owned: the database has to outlive this store.
    SaveData::LocalDbAccessor& db;
    SaveData::DocumentMapper mapper;
    SaveData::PostDraftAccessor saved;
};

// The kind of post a working copy is.
struct Kind {
    // The defaults describe a plain one-page avatar post, which is what SaveNew() without
    // arguments saves.
    NewPostType type = NewPostType::Avatar;
    bool isMashUp = false;
    bool isMix = false;
    std::int32_t pages = 1;
};

class DraftModelTest : public DraftStoreFixture {
protected:
    void SetUp() override {
        DraftStoreFixture::SetUp();
        // Comes after the base SetUp because the model takes the fixture's database pointer.
        model = std::make_unique<Model>(db.get());
    }
    void TearDown() override {
        // The model was given a raw pointer to the database, so it goes before the fixture tears
        // its part down.
        model.reset();
        DraftStoreFixture::TearDown();
    }

    // The working copy of a new post of that kind, one page per picture.
    void WriteWorkingCopy(const Kind& kind, const std::string& item = "item") {
        // Clearing first drops pages left from a longer copy and the draft id they carried.
        // Without it the next save would update the earlier draft instead of making a new one.
        Temp().ClearAll();
        for (std::int32_t page = 0; page < kind.pages; ++page) {
            // The item name carries the page number, so page 2 of the default copy wears "item-2"
            // and the page order can be checked later.
            PostTempDraftData draft = Picture(page, {item + "-" + std::to_string(page)});
            draft.CurrentType = kind.type;
            draft.IsMashUp = kind.isMashUp;
            draft.IsMix = kind.isMix;
            if (kind.isMashUp || kind.isMix) draft.CollabPostId = "source-post";
            Temp().Save(draft);
        }
    }
    // A new post saved through the model as the scene saves it; a minute passes.
    std::int32_t SaveNew(const Kind& kind = {}, const Model::Thumbnail& thumb = Thumb) {
        WriteWorkingCopy(kind);
        const auto saved = model->SavePostDraft(thumb);
        EXPECT_TRUE(saved);
        // The gap gives consecutive drafts different update times, so which one is newest or
        // oldest is never a tie.
        clock.AdvanceRealTime(60);
        // The EXPECT above does not stop the test, so a failed save still needs a value here; 0 is
        // also the draft id of a working copy that was never saved.
        return saved ? saved->Id : 0;
    }
    // The shop's rental working copy: "rent-1" worn by avatar 1 and put in the room.
    void WriteRentalCopy(const std::string& shop) {
        // Only "rent-1" is in the map of rented items; "own-1" and "own-chair" are the player's
        // own and sit beside it in the same lists.
        Rental().SavePostInfo({Item(1, {"rent-1", "own-1"})}, Room({"rent-1", "own-chair"}), shop, {{"rent-1", 1}});
    }
    std::int32_t SaveRental(const std::string& shop, DateTime endTime) {
        WriteRentalCopy(shop);
        const auto saved = model->SaveRentalPostDraft(shop, Thumb, endTime);
        EXPECT_TRUE(saved);
        clock.AdvanceRealTime(60);
        return saved ? saved->Id : 0;
    }

    // Ids in the order of the list on screen, as opposed to StoredIds, which asks the store. A
    // test that compares the two checks that list and database agree.
    std::vector<std::int32_t> RowIds() const {
        std::vector<std::int32_t> ids;
        for (const auto& row : model->ListData()) ids.push_back(row->draftId);
        return ids;
    }
    std::vector<std::int32_t> StoredIds() {
        std::vector<std::int32_t> ids;
        for (const auto& draft : Saved().GetAll()) ids.push_back(draft.Id);
        return ids;
    }

    static DateTime Utc(int y, int mo, int d, int h, int mi, int s) { return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc); }
    // UpdateServerTime expects server time, so the UTC value is converted first.
    static void SetServerClock(DateTime utc) { TimeUtility::UpdateServerTime(TimeUtility::UtcDateTimeToServerTime(utc)); }

    std::unique_ptr<Model> model;
};

TEST_F(DraftModelTest, ThreeDraftsListNewestFirstWithTheFlagsOfTheirKind) {
    // Saved oldest first, so the list is expected in the reverse order: rental, mash-up,
    // multi-page mix.
    const std::int32_t multiMix = SaveNew({NewPostType::Multi, false, true, 2});
    const std::int32_t mashUp = SaveNew({NewPostType::Avatar, true, false, 1}, OtherThumb);
    const std::int32_t rental = SaveRental("shop-1", Utc(2030, 1, 1, 0, 0, 0));

    EXPECT_EQ(model->GetDraftCount(), 3);
    EXPECT_EQ(Model::DraftMaxCount, 12);
    Model::Rows& rows = model->LoadListData();
    EXPECT_EQ(&rows, &model->ListData());
    ASSERT_EQ(RowIds(), (std::vector<std::int32_t>{rental, mashUp, multiMix}));

    struct Expected {
        bool isMashUp, isMix, isMultiple, isRental;
        Model::Thumbnail thumb;
    };
    // In list order, newest first, to match rows[0] to rows[2].
    const Expected expected[] = {{false, false, false, true, Thumb},
                                 {true, false, false, false, OtherThumb},
                                 {false, true, true, false, Thumb}};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const DraftListItemModel& row = *rows[index];
        EXPECT_EQ(row.isMashUp, expected[index].isMashUp);
        EXPECT_EQ(row.isMix, expected[index].isMix);
        EXPECT_EQ(row.isMultiple, expected[index].isMultiple);
        EXPECT_EQ(row.isRental, expected[index].isRental);
        EXPECT_EQ(row.postThumbBin, expected[index].thumb);
        EXPECT_EQ(row.updatedAt, Saved().FindDraft(row.draftId)->UpdatedAt);
        // The stored update time is read back as local time, not as UTC.
        EXPECT_EQ(row.updatedAt.Kind(), DateTimeKind::Local);
    }
    // SaveNew moved the clock 60 seconds between the multi-page mix in rows[2] and the mash-up in
    // rows[1].
    EXPECT_EQ(rows[1]->updatedAt - rows[2]->updatedAt, Engine::TimeSpan::FromMinutes(1));

    // Opening the screen again refills the same collection rather than adding to it.
    int resets = 0;
    // Subscribed after the first load, so the count covers the second load alone: one reset, then
    // three rows again rather than six.
    auto subscription = rows.ObserveReset().Subscribe([&](Engine::Rx::Unit) { ++resets; });
    EXPECT_EQ(&model->LoadListData(), &rows);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(rows.Count(), 3);
}

TEST_F(DraftModelTest, ANewSaveAtTwelveEvictsTheOldestAndASecondSaveUpdatesIt) {
    std::vector<std::int32_t> ids;
    // Each round rewrites the working copy without a draft id, so this makes twelve separate
    // drafts and fills the limit. ids.front() is the oldest.
    for (int n = 0; n < 12; ++n) ids.push_back(SaveNew());
    EXPECT_EQ(model->GetDraftCount(), 12);

    WriteWorkingCopy({}, "thirteenth");
    EXPECT_FALSE(model->HasPostDraftId());
    const auto first = model->SavePostDraft(Thumb);
    ASSERT_TRUE(first);
    // Twelve stored plus one new minus the evicted oldest leaves twelve.
    EXPECT_EQ(model->GetDraftCount(), 12);
    EXPECT_FALSE(Saved().FindDraft(ids.front()));
    EXPECT_EQ(StoredIds().front(), first->Id);
    // The id went into every working page, so the next save finds it.
    EXPECT_TRUE(model->HasPostDraftId());
    EXPECT_EQ(Temp().GetAll().front().DraftId, first->Id);

    clock.AdvanceRealTime(60);
    // The working copy now carries the id of the first save, so this one overwrites that draft.
    // ids[1] has become the oldest and would be the one lost if an update made room as an insert
    // does.
    const auto second = model->SavePostDraft(OtherThumb);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Id, first->Id);
    EXPECT_EQ(model->GetDraftCount(), 12);
    EXPECT_TRUE(Saved().FindDraft(ids[1])) << "an update evicts nothing";
    EXPECT_EQ(Saved().FindDraft(first->Id)->ThumbnailBin, OtherThumb);
}

TEST_F(DraftModelTest, ARentalDraftIsSavedOncePerShopAndUpdatedAfterwards) {
    WriteRentalCopy("shop-1");
    EXPECT_FALSE(model->HasRentalPostDraftId("shop-1"));
    EXPECT_FALSE(model->HasRentalPostDraftId("no-such-shop"));
    // A shop without a rental working copy has nothing to save, so the result is empty and no
    // draft appears.
    EXPECT_FALSE(model->SaveRentalPostDraft("no-such-shop", Thumb, Utc(2030, 1, 1, 0, 0, 0)));
    EXPECT_EQ(model->GetDraftCount(), 0);

    const auto end = Utc(2030, 1, 1, 0, 0, 0);
    const auto first = model->SaveRentalPostDraft("shop-1", Thumb, end);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->RentalShopId, "shop-1");
    // The end time goes in as UTC and is kept as local time, so comparisons need the converted
    // value.
    EXPECT_EQ(first->RentalExpireDate, end.ToLocalTime());
    EXPECT_TRUE(model->HasRentalPostDraftId("shop-1"));
    // Rental and ordinary working copies keep their draft ids apart; saving one does not mark the
    // other as saved.
    EXPECT_FALSE(model->HasPostDraftId());

    // The rental copy is not rewritten between the saves, so its id leads back to the same draft,
    // and the end date is replaced along with the thumbnail.
    const auto second = model->SaveRentalPostDraft("shop-1", OtherThumb, end.AddDays(1));
    EXPECT_EQ(second->Id, first->Id);
    EXPECT_EQ(model->GetDraftCount(), 1);
    EXPECT_EQ(Saved().FindDraft(first->Id)->RentalExpireDate, end.AddDays(1).ToLocalTime());
}

TEST_F(DraftModelTest, ASaveThatFailsToWriteAtTheLimitLosesNoDraft) {
    std::vector<std::int32_t> ids;
    for (int n = 0; n < 12; ++n) ids.push_back(SaveNew());
    // Built on the fixture's own database, so the fixture's model and accessors see whatever this
    // store writes or fails to write. It is declared before the model that points to it and so
    // outlives it.
    FailingSavedDraftStore failingStore(*db);
    Model failing(&failingStore);
    model->LoadListData();

    WriteWorkingCopy({}, "thirteenth");
    failingStore.failing = true;
    // The store's exception does not reach the caller; a failed write shows up as an empty result.
    EXPECT_FALSE(failing.SavePostDraft(Thumb));
    EXPECT_EQ(model->GetDraftCount(), 12);
    EXPECT_TRUE(Saved().FindDraft(ids.front())) << "the oldest draft went before the new one was written";
    // The id must stay 0 after the failure. If the pages already pointed to a draft that was never
    // written, the retry would not start as a clean new save.
    EXPECT_EQ(Temp().GetAll().front().DraftId, 0);
    EXPECT_EQ(model->ListData().Count(), 12);

    // Once the store writes again the same save goes through and the oldest makes room.
    failingStore.failing = false;
    // The working copy is not rewritten here: the failed attempt left it fit to be saved again.
    const auto saved = failing.SavePostDraft(Thumb);
    ASSERT_TRUE(saved);
    EXPECT_EQ(model->GetDraftCount(), 12);
    EXPECT_FALSE(Saved().FindDraft(ids.front()));
    EXPECT_EQ(Temp().GetAll().front().DraftId, saved->Id);
}

TEST_F(DraftModelTest, ApplyingADraftMakesItTheWorkingCopyOfItsKind) {
    const std::int32_t multi = SaveNew({NewPostType::Multi, false, false, 3});
    const std::int32_t rental = SaveRental("shop-1", Utc(2030, 1, 1, 0, 0, 0));
    // An unsaved two-page copy that both kinds of apply have to get rid of.
    WriteWorkingCopy({NewPostType::Avatar, false, false, 2}, "unsaved");

    // A rental draft leaves no ordinary working copy behind.
    const auto appliedRental = model->ApplyDraftToTempDraft(rental);
    ASSERT_TRUE(appliedRental);
    EXPECT_EQ(appliedRental->Id, rental);
    EXPECT_FALSE(Temp().HasData());
    const auto rentalCopy = Rental().GetOrDefault("shop-1");
    ASSERT_TRUE(rentalCopy);
    EXPECT_EQ(rentalCopy->DraftId, rental);
    EXPECT_EQ(rentalCopy->CoordItemDraftDataList.at(0).AvatarItemIdList,
              (std::vector<std::string>{"rent-1", "own-1"}));
    EXPECT_TRUE(model->HasRentalPostDraftId("shop-1"));

    // An ordinary one replaces the working copy page by page.
    const auto stored = Saved().FindDraft(multi);
    // This overload takes a draft that was already read and hands the same one back; the one above
    // looks it up by id.
    EXPECT_EQ(model->ApplyDraftToTempDraft(stored), stored);
    const auto pages = Temp().GetAll();
    // Three pages, as the draft has, and none left over from a copy applied or written earlier.
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages) EXPECT_EQ(page.DraftId, multi);
    EXPECT_EQ(pages[2].CoordItemDraftDataList.at(0).AvatarItemIdList, (std::vector<std::string>{"item-2"}));
    EXPECT_TRUE(model->HasPostDraftId());

    // Nothing to apply changes nothing.
    EXPECT_FALSE(model->ApplyDraftToTempDraft(std::optional<PostDraftData>{}));
    EXPECT_FALSE(model->ApplyDraftToTempDraft(9999));
    EXPECT_EQ(Temp().GetAll(), pages);
}

TEST_F(DraftModelTest, DeletedDraftsLeaveTheStoreAndTheirRowsTheList) {
    std::vector<std::int32_t> ids;
    for (int n = 0; n < 5; ++n) ids.push_back(SaveNew());
    Model::Rows& rows = model->LoadListData();
    std::vector<std::int32_t> removed;
    auto subscription = rows.ObserveRemove().Subscribe(
        [&](const Engine::Rx::CollectionRemoveEvent<Model::Row>& event) { removed.push_back(event.Value->draftId); });

    model->DeleteDraft(ids[2]);
    EXPECT_EQ(removed, (std::vector<std::int32_t>{ids[2]}));
    EXPECT_FALSE(Saved().FindDraft(ids[2]));

    // An id that is not there changes nothing.
    model->DeleteDraft(9999);
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_EQ(model->GetDraftCount(), 4);

    // Rows go by identity: a row of an earlier load is not the list's row of the same draft.
    const Model::Row newest = rows[0];
    const Model::Row oldest = rows[3];
    const Model::Row lookalike = std::make_shared<DraftListItemModel>(*rows[1]);
    const Model::Row picked[] = {newest, oldest, lookalike, nullptr};
    // The copied row deletes draft ids[3] from the store by its id, yet its list row stays because
    // the pointer differs. That is why the list still shows ids[3] and ids[1] while the store
    // holds only ids[1]. The null entry is skipped.
    model->DeleteDrafts(picked);
    EXPECT_EQ(removed, (std::vector<std::int32_t>{ids[2], ids[4], ids[0]}));
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{ids[3], ids[1]}));
    EXPECT_EQ(StoredIds(), (std::vector<std::int32_t>{ids[1]}));

    // The list's own rows may be handed in while the list shrinks.
    for (int n = 0; n < 3; ++n) SaveNew();
    // Reloading drops the leftover row of ids[3] and gives four rows: ids[1] and the three new
    // drafts.
    model->LoadListData();
    model->DeleteDrafts(rows.Items());
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(model->GetDraftCount(), 0);
}

TEST_F(DraftModelTest, ExpiredRentalDraftsGoOnTheServerClockAndNoOtherDraftDoes) {
    // The device clock is years ahead; the server's time is what counts.
    clock.SetWallTicks(Utc(2040, 1, 1, 0, 0, 0).Ticks());
    const DateTime now = Utc(2026, 3, 1, 12, 0, 0);
    // An hour early, so "minute-ago" and "at-now" have not yet ended when they are saved and run
    // out only when the clock is set again below.
    SetServerClock(now.AddHours(-1));
    const std::int32_t dayAgo = SaveRental("day-ago", now.AddDays(-1));
    const std::int32_t ordinary = SaveNew();
    const std::int32_t minuteAgo = SaveRental("minute-ago", now.AddMinutes(-1));
    // The boundary case: a rental that ends exactly now is not expired yet, only one that ended
    // earlier is.
    const std::int32_t atNow = SaveRental("at-now", now);
    // The minimum date stands for no end, so although it lies before any current time this draft
    // must stay.
    const std::int32_t noEnd = SaveRental("no-end", DateTime::MinValue);
    const std::int32_t later = SaveRental("later", now.AddDays(7));
    // The saves moved time on by six minutes, so the clock is set once more to make the boundary
    // exact.
    SetServerClock(now);
    ASSERT_EQ(TimeUtility::UtcNow(), now);

    Model::Rows& rows = model->LoadListData();
    std::vector<std::int32_t> removed;
    auto subscription = rows.ObserveRemove().Subscribe(
        [&](const Engine::Rx::CollectionRemoveEvent<Model::Row>& event) { removed.push_back(event.Value->draftId); });
    EXPECT_TRUE(model->HasAnyRentalExpiredDraft());
    model->DeleteRentalExpiredDrafts();

    // The order of removal is not part of the check, so the ids are sorted; the draft saved
    // earlier has the lower id.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::int32_t>{dayAgo, minuteAgo}));
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{later, noEnd, atNow, ordinary}));
    EXPECT_EQ(StoredIds(), RowIds());
    EXPECT_FALSE(model->HasAnyRentalExpiredDraft());
    // With nothing expired left, a second run removes nothing.
    model->DeleteRentalExpiredDrafts();
    EXPECT_EQ(model->GetDraftCount(), 4);
}

// Adds a stored rental draft with two pictures and several rented items, more than the one-picture
// rental working copy of the base class offers.
class RentedItemsTest : public DraftModelTest {
protected:
    // A rental draft of two pictures: "rent-a" worn twice by avatar 1, by avatar 2 and in both
    // rooms; "rent-b" and "rent-c" rented too.
    std::int32_t StoreRentalDraft() {
        PostDraftData draft;
        draft.RentalShopId = "shop-1";
        draft.UseRentalShopItemIdAndAvatarIdDict = {{"rent-a", 1}, {"rent-b", 2}, {"rent-c", 1}};
        AtelierDraftData first;
        first.CoordItemDraftDataList = {Item(1, {"rent-a", "own", "rent-a", "rent-c"}), Item(2, {"rent-b", "rent-a"})};
        first.CoordRoomDraftData = Room({"rent-a", "rent-c", "chair"});
        AtelierDraftData second;
        second.PostIndex = 1;
        second.CoordItemDraftDataList = {Item(1, {"rent-a"})};
        second.CoordRoomDraftData = Room({"rent-a"});
        draft.AtelierDraftDataList = {first, second};
        // Inserted straight into the collection, past the model and the working copies. Insert
        // fills in the id that is returned.
        Saved().getCollection().Insert(draft);
        return draft.Id;
    }
};

TEST_F(RentedItemsTest, ItemsNoLongerRentableLeaveACopyOfTheFirstPictureOnly) {
    const std::int32_t id = StoreRentalDraft();
    const auto before = Saved().FindDraft(id);
    // Ids compare exactly: another letter case is another item.
    const std::vector<std::string> rentable = {"rent-b", "rent-c", "RENT-A"};

    std::optional<PostDraftData> updated;
    // "rent-a" is the only rented item missing from the list, so its map entry goes and true
    // reports a change. "RENT-A" does not save it.
    EXPECT_TRUE(model->RemoveRentedItemsFromRentalPostDraft(id, rentable, updated));
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->UseRentalShopItemIdAndAvatarIdDict,
              (std::map<std::string, std::int64_t>{{"rent-b", 2}, {"rent-c", 1}}));
    // One occurrence is taken out per list: avatar 1 goes from rent-a, own, rent-a, rent-c to own,
    // rent-a, rent-c. Avatar 2 loses the item as well, although the map ties it to avatar 1, and
    // so does the room.
    const auto& first = updated->AtelierDraftDataList.at(0);
    EXPECT_EQ(first.CoordItemDraftDataList.at(0).AvatarItemIdList,
              (std::vector<std::string>{"own", "rent-a", "rent-c"}));
    EXPECT_EQ(first.CoordItemDraftDataList.at(1).AvatarItemIdList, (std::vector<std::string>{"rent-b"}));
    EXPECT_EQ(first.CoordRoomDraftData->RoomItemIdList, (std::vector<std::string>{"rent-c", "chair"}));
    // The second picture still wears "rent-a" and has it in its room.
    EXPECT_EQ(updated->AtelierDraftDataList.at(1), before->AtelierDraftDataList.at(1));
    EXPECT_EQ(Saved().FindDraft(id), before) << "only the copy changes";
}

TEST_F(RentedItemsTest, NothingToRemoveStillHandsOutTheDraftWhenThereIsOne) {
    const std::int32_t rental = StoreRentalDraft();
    const std::int32_t ordinary = SaveNew();
    struct Case {
        const char* name;
        std::int32_t draftId;
        std::vector<std::string> rentable;
        bool handedOut;
    };
    // The first case also shows that neither the order of the rentable ids nor an extra one
    // matters.
    const Case cases[] = {
        {"every rented item still rentable", rental, {"rent-c", "rent-a", "rent-b", "other"}, true},
        {"a draft without rented items", ordinary, {}, true},
        {"no such draft", 9999, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Saved().FindDraft(c.draftId);
        // Starts out filled with the rental draft, so the other two cases show that the old value
        // is replaced, or emptied when no such draft exists.
        std::optional<PostDraftData> updated = Saved().FindDraft(rental);
        EXPECT_FALSE(model->RemoveRentedItemsFromRentalPostDraft(c.draftId, c.rentable, updated));
        EXPECT_EQ(updated.has_value(), c.handedOut);
        EXPECT_EQ(updated, before);
        EXPECT_EQ(Saved().FindDraft(c.draftId), before);
    }
}

TEST_F(DraftModelTest, WithoutStoresThereAreNoDraftsAndNothingIsWritten) {
    WriteWorkingCopy({});
    WriteRentalCopy("shop-1");
    // A draft and working copies do exist, so the empty results below come from the model having
    // no stores and not from an empty database.
    const std::int32_t id = SaveNew();
    const auto stored = Saved().FindDraft(id);

    Model none(nullptr);
    EXPECT_EQ(none.LoadListData().Count(), 0);
    EXPECT_EQ(none.GetDraftCount(), 0);
    EXPECT_FALSE(none.HasPostDraftId());
    EXPECT_FALSE(none.HasRentalPostDraftId("shop-1"));
    EXPECT_FALSE(none.SavePostDraft(Thumb));
    EXPECT_FALSE(none.SaveRentalPostDraft("shop-1", Thumb, Utc(2030, 1, 1, 0, 0, 0)));
    EXPECT_FALSE(none.ApplyDraftToTempDraft(stored));
    EXPECT_FALSE(none.ApplyDraftToTempDraft(id));
    std::optional<PostDraftData> updated = stored;
    EXPECT_FALSE(none.RemoveRentedItemsFromRentalPostDraft(id, {}, updated));
    // The output is emptied even though a valid draft was passed in.
    EXPECT_FALSE(updated);
    none.DeleteDraft(id);
    none.DeleteDrafts({});
    EXPECT_FALSE(none.HasAnyRentalExpiredDraft());
    none.DeleteRentalExpiredDrafts();
    // Asked through the model that has stores: the draft outlived the delete calls above.
    EXPECT_EQ(model->GetDraftCount(), 1);
    none.Dispose();
}

TEST_F(DraftModelTest, DisposeEndsTheRowStreamsAndLeavesTheStoresAlone) {
    const std::int32_t id = SaveNew();
    Model::Rows& rows = model->LoadListData();
    int completed = 0;
    auto removals = rows.ObserveRemove().Subscribe([](const auto&) {}, [&] { ++completed; });
    auto counts = rows.ObserveCountChanged().Subscribe([](int) {}, [&] { ++completed; });

    model->Dispose();
    // A second Dispose does nothing more: the two streams complete once each, which makes 2.
    model->Dispose();
    EXPECT_EQ(completed, 2);

    WriteWorkingCopy({}, "after");
    // After Dispose the model acts as if it had no stores: saving gives an empty result, deleting
    // leaves the draft in place and loading yields an empty list.
    EXPECT_FALSE(model->SavePostDraft(Thumb));
    model->DeleteDraft(id);
    model->DeleteRentalExpiredDrafts();
    EXPECT_EQ(model->LoadListData().Count(), 0);
    EXPECT_EQ(StoredIds(), (std::vector<std::int32_t>{id}));
    EXPECT_EQ(Temp().GetAll().front().DraftId, 0);
}

TEST_F(DraftModelTest, AnObserverThatReloadsOrDisposesMidLoadLeavesNoDuplicates) {
    for (int n = 0; n < 3; ++n) SaveNew();
    Model::Rows& rows = model->ListData();
    bool reloaded = false;
    auto reload = rows.ObserveAdd().Subscribe([&](const auto&) {
        if (reloaded) return;
        // Set before the nested load, whose own add events come back into this handler and would
        // otherwise recurse.
        reloaded = true;
        model->LoadListData();
    });
    model->LoadListData();
    // The nested load has filled the list with three rows by the time the outer one resumes. The
    // outer one has to stop there, or its remaining drafts would appear twice.
    EXPECT_EQ(RowIds(), StoredIds());
    reload.Dispose();

    auto dispose = rows.ObserveAdd().Subscribe([&](const auto&) { model->Dispose(); });
    model->LoadListData();
    // The observer disposes the model on the first row added, so the load ends there and that
    // single row stays.
    EXPECT_EQ(rows.Count(), 1);
}

TEST_F(DraftModelTest, StoredDraftsThatDoNotReadCountAsAbsent) {
    const std::int32_t good = SaveNew();
    const std::int32_t stale = SaveNew();
    auto collection = Saved().getCollection();
    // A draft another build stored badly: a flag that is no flag.
    auto bad = collection.Untyped().InsertText(R"({"UpdatedAt":1767225600000,"IsMix":"yes"})");
    const auto badId = static_cast<std::int32_t>(std::get<std::int64_t>(bad));

    // Three drafts are stored but the unreadable one gets no row.
    EXPECT_EQ(model->LoadListData().Count(), 2);
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{stale, good}));
    EXPECT_EQ(model->GetDraftCount(), 3) << "the limit counts every stored draft";
    WriteWorkingCopy({}, "kept");
    const auto working = Temp().GetAll();
    EXPECT_FALSE(model->ApplyDraftToTempDraft(badId));
    EXPECT_EQ(Temp().GetAll(), working);
    std::optional<PostDraftData> updated;
    EXPECT_FALSE(model->RemoveRentedItemsFromRentalPostDraft(badId, {}, updated));
    EXPECT_FALSE(updated);

    // Working copies saved as that draft before it stopped reading are saved as new ones.
    WriteWorkingCopy({NewPostType::Multi, false, false, 2}, "resaved");
    // Puts the unreadable draft's id on both pages, so the save finds an id but no draft that can
    // be read behind it.
    Temp().ApplyDraftId(badId);
    const auto resaved = model->SavePostDraft(Thumb);
    ASSERT_TRUE(resaved);
    // The save must take a new id and write it to both pages, leaving the unreadable draft as it
    // is.
    EXPECT_NE(resaved->Id, badId);
    EXPECT_EQ(resaved->AtelierDraftDataList.size(), 2u);
    for (const auto& page : Temp().GetAll()) EXPECT_EQ(page.DraftId, resaved->Id);
    WriteRentalCopy("shop-1");
    Rental().ApplyDraftId(badId, "shop-1");
    const auto rentalResaved = model->SaveRentalPostDraft("shop-1", Thumb, Utc(2030, 1, 1, 0, 0, 0));
    ASSERT_TRUE(rentalResaved);
    EXPECT_NE(rentalResaved->Id, badId);
    EXPECT_EQ(Rental().GetOrDefault("shop-1")->DraftId, rentalResaved->Id);
    // Two good drafts, the unreadable one and the two saved again make five.
    EXPECT_EQ(model->GetDraftCount(), 5);

    // Deleting goes by id, so a draft that cannot be read can still be removed.
    model->DeleteDraft(badId);
    EXPECT_EQ(model->GetDraftCount(), 4);
}

}  // namespace
}  // namespace Tamsine::Coord::Draft::ModelTesting
