/*
 * Follows post drafts from the working stores, Temp() and Rental(), into the saved store and back
 * out through FindDraft and GetAll. A working draft is tied to its saved one by a draft id: a save
 * does not write it back, so a test calls ApplyDraftId after the first save when later saves
 * should update the same draft. Order, eviction and expiry depend on time, which the tests move by
 * hand through the shared clock. Together they pin the limit of twelve, the replacement of
 * pictures, the handling of deleted ids and unreadable documents, and rental expiry across a clock
 * change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TimeZoneInfo.h"
#include "tests/app/savedata/DraftStoreFixture.h"

namespace Tamsine::SaveData::SavedDraftStoreTesting {
namespace {

using namespace DraftTesting;
using Engine::DateTime;
using Engine::DateTimeKind;

// The two thumbnails differ in their last byte, enough to tell which save wrote the stored one.
const std::vector<std::uint8_t> Thumb = {0x89, 'P', 'N', 'G', 1};
const std::vector<std::uint8_t> OtherThumb = {0x89, 'P', 'N', 'G', 2};

class SavedDraftStoreTest : public DraftStoreFixture {
protected:
    // A new one-picture post saved as a draft, as the drafts model does it; a minute passes.
    std::int32_t SaveNewPost(const std::string& item) {
        // Clearing first leaves a single working draft without a draft id, which is what makes the
        // save create a new draft instead of updating the previous one.
        Temp().ClearAll();
        auto draft = Picture(0, {item});
        Temp().Save(draft);
        const auto saved = Saved().UpdatePostDrafts(Temp().GetAll(), Thumb);
        // Leaves the working draft linked to the saved one, so a caller can re-save it straight
        // from Temp().GetAll().
        Temp().ApplyDraftId(saved->Id);
        // Gives consecutive saves distinct UpdatedAt values; with equal ones the order the tests
        // check would not be determined by time.
        clock.AdvanceRealTime(60);
        return saved->Id;
    }

    // Does no sorting of its own: the sequence is the one GetAll returns, so comparing it also
    // tests the store's order.
    std::vector<std::int32_t> IdsNewestFirst() {
        std::vector<std::int32_t> ids;
        for (const auto& draft : Saved().GetAll()) ids.push_back(draft.Id);
        return ids;
    }

    // Counts down to match newest first: Range(1, 3) gives 3, 2, 1, the order of drafts saved with
    // rising ids.
    static std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
        std::vector<std::int32_t> ids;
        for (auto id = to; id >= from; --id) ids.push_back(id);
        return ids;
    }

    // Writes the working draft of the shop and returns a copy, so changing the result does not
    // alter the store. Calling it again for the same shop keeps a draft id applied earlier, and
    // the next save then updates that draft.
    RentalPostTempDraftData RentalDraft(const std::string& shop) {
        Rental().SavePostInfo({Item(1, {"rented"})}, Room({"r"}), shop, {{"rent-1", 1}});
        return *Rental().GetOrDefault(shop);
    }

    static DateTime Utc(int y, int mo, int d, int h, int mi, int s) { return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc); }
    // Can move time backwards as well as forwards, which the expiry tests use to return to an
    // exact boundary.
    void SetClock(DateTime utc) { clock.SetWallTicks(utc.Ticks()); }
};

TEST_F(SavedDraftStoreTest, TheTwelfthDraftIsKeptAndTheThirteenthEvictsTheLeastRecentlySaved) {
    for (int n = 1; n <= 12; ++n) SaveNewPost("post" + std::to_string(n));
    EXPECT_EQ(Saved().GetCollectionCount(), 12);
    EXPECT_EQ(IdsNewestFirst(), Range(1, 12));

    // Re-saving an existing draft never evicts, and makes it the newest.
    auto draft = Temp().GetAll();
    // The working draft still carries id 12 from the last SaveNewPost, so this is an update and
    // the count stays at twelve.
    const auto resaved = Saved().UpdatePostDrafts(draft, OtherThumb);
    EXPECT_EQ(resaved->Id, 12);
    EXPECT_EQ(Saved().GetCollectionCount(), 12);
    clock.AdvanceRealTime(60);

    // Draft 1 was saved first; touching draft 2 again makes draft 3 the next to go.
    Temp().ApplyDraftId(2);
    Saved().UpdatePostDrafts(Temp().GetAll(), Thumb);
    clock.AdvanceRealTime(60);
    EXPECT_EQ(SaveNewPost("post13"), 13);
    EXPECT_EQ(Saved().GetCollectionCount(), 12);
    EXPECT_FALSE(Saved().FindDraft(1));
    EXPECT_EQ(SaveNewPost("post14"), 14);
    EXPECT_FALSE(Saved().FindDraft(3));
    EXPECT_TRUE(Saved().FindDraft(2));
    EXPECT_EQ(IdsNewestFirst().front(), 14);
    EXPECT_EQ(Saved().maxDraftCount, 12);
}

TEST_F(SavedDraftStoreTest, OverTheLimitTheOldestAreEvictedUntilTwelveRemainWithTheNewOne) {
    // Fourteen drafts stored by an earlier build with no limit.
    auto collection = Saved().getCollection();
    // Inserting into the collection directly bypasses the limit that UpdatePostDrafts applies.
    // Draft 1 is dated 13:00 and draft 14 midnight, so here a higher id means an older draft and
    // eviction by id would give a different result.
    for (int n = 1; n <= 14; ++n) {
        PostDraftData old;
        old.UpdatedAt = Utc(2025, 12, 1, 0, 0, 0).AddHours(14 - n);  // draft 14 is the oldest
        collection.Insert(old);
    }
    // Drafts 14, 13 and 12 go; the new one takes a key none of them had.
    EXPECT_EQ(SaveNewPost("new"), 15);
    EXPECT_EQ(Saved().GetCollectionCount(), 12);
    const auto ids = IdsNewestFirst();
    EXPECT_EQ(ids, (std::vector<std::int32_t>{15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(SavedDraftStoreTest, ANewDraftThatFailsToBeWrittenAtTheLimitEvictsNothing) {
    for (int n = 1; n <= 12; ++n) SaveNewPost("post" + std::to_string(n));
    // Texts that are not UTF-8 cannot be written: the insert of the new draft fails.
    auto post = Picture(0, {"new"});
    // The byte 0xff occurs nowhere in valid UTF-8, and the 0xc3 used for the rental caption opens
    // a two-byte sequence that never continues.
    post.CollabPostId = "\xff";
    RentalPostTempDraftData rental = RentalDraft("shop-1");
    rental.CaptionDraftData = Caption("\xc3");
    struct Case {
        const char* name;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"a post", [&] { Saved().UpdatePostDrafts({post}, Thumb); }},
        {"a rental post", [&] { Saved().UpdateRentalPostDraft(rental, Thumb, Utc(2030, 1, 1, 0, 0, 0)); }},
    };
    // Both cases run against the same twelve drafts, so the second also relies on the first having
    // changed nothing. An eviction that took effect despite the failed insert would lose a draft
    // and gain none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.save(), Engine::SerializationException);
        EXPECT_EQ(IdsNewestFirst(), Range(1, 12));
    }
}

TEST_F(SavedDraftStoreTest, DocumentsThatDoNotReadAreEvictedAndCleanedUpAsAnyOther) {
    SetClock(Utc(2026, 3, 1, 12, 0, 0));
    auto collection = Saved().getCollection();
    // The least recently saved draft and an expired rental one, both with a flag that is no flag.
    const auto oldest = collection.Untyped().InsertText(R"({"UpdatedAt":0,"IsMix":"yes"})");
    for (int n = 2; n <= 11; ++n) SaveNewPost("post" + std::to_string(n));
    // This UpdatedAt is the noon the clock was set to, in milliseconds, so the row is far from
    // being the oldest and must go through its expiry date, one second after the epoch.
    const auto expired = collection.Untyped().InsertText(
        R"({"UpdatedAt":1772366400000,"RentalShopId":"s","RentalExpireDate":1000,"IsMashUp":1})");
    // A single unreadable document makes GetAll throw, while GetAllReadable skips both bad rows
    // and returns the ten good ones.
    EXPECT_THROW(Saved().GetAll(), Engine::SerializationException);
    EXPECT_EQ(Saved().GetAllReadable().size(), 10u);

    EXPECT_TRUE(Saved().HasAnyRentalExpiredDraft());
    // The row is deleted although the result is empty: a draft that cannot be read cannot be
    // returned to the caller. An empty result therefore does not mean that nothing was removed.
    EXPECT_TRUE(Saved().DeleteRentalExpiredDrafts().empty());
    EXPECT_FALSE(collection.Untyped().Get(expired));
    EXPECT_FALSE(Saved().HasAnyRentalExpiredDraft());

    // Eleven rows remain, so post12 fills the store without eviction and post13 pushes out the
    // unreadable oldest one. After that GetAll reads everything again.
    SaveNewPost("post12");
    SaveNewPost("post13");
    EXPECT_EQ(Saved().GetCollectionCount(), 12);
    EXPECT_FALSE(collection.Untyped().Get(oldest));
    EXPECT_EQ(Saved().GetAll().size(), 12u);
}

TEST_F(SavedDraftStoreTest, AFirstSaveOfThreePicturesMakesOneDraftWithAllOfThem) {
    for (int index = 0; index < 3; ++index) {
        auto draft = Picture(index, {"i" + std::to_string(index)});
        draft.CurrentType = UI::NewPostType::Multi;
        draft.CaptionDraftData = Caption("caption " + std::to_string(index));
        Temp().Save(draft);
    }
    // None of the three working drafts has a draft id yet; they must still share one new saved
    // draft, not get one each.
    const auto saved = Saved().UpdatePostDrafts(Temp().GetAll(), Thumb);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Saved().GetCollectionCount(), 1);
    const auto stored = Saved().FindDraft(saved->Id);
    ASSERT_EQ(stored->AtelierDraftDataList.size(), 3u);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(stored->AtelierDraftDataList[index].PostIndex, index);
        EXPECT_EQ(stored->AtelierDraftDataList[index].CoordItemDraftDataList[0].AvatarItemIdList[0],
                  "i" + std::to_string(index));
    }
    EXPECT_EQ(stored->ThumbnailBin, Thumb);
    // A saved draft has one caption for all its pictures, and here it comes from the last working
    // draft.
    EXPECT_EQ(stored->CaptionDraftData->Body, "caption 2");
    EXPECT_EQ(stored->CurrentType, UI::NewPostType::Multi);
    EXPECT_EQ(stored->CreatedAt, TimeUtility::UtcNow().ToLocalTime());
    EXPECT_EQ(stored->CreatedAt.Kind(), DateTimeKind::Local);
    // The working drafts in the store were not rewritten by the save.
    EXPECT_EQ(Temp().GetOrDefault(2)->DraftId, 0);
    // With no working drafts there is nothing to save, and the result is empty, so callers must
    // test it before dereferencing.
    EXPECT_FALSE(Saved().UpdatePostDrafts({}, Thumb));
}

TEST_F(SavedDraftStoreTest, ASecondSaveReplacesPicturesMovesUpdatedAtAndKeepsCreatedAt) {
    for (int index = 0; index < 2; ++index) {
        auto draft = Picture(index, {"first"});
        Temp().Save(draft);
    }
    const auto first = Saved().UpdatePostDrafts(Temp().GetAll(), Thumb);
    // Without this link the second save would create another draft instead of updating the first.
    Temp().ApplyDraftId(first->Id);
    clock.AdvanceRealTime(3600);

    // Changes picture 1 alone and passes no room. The save has to drop the room stored earlier,
    // not merge the old picture with the new, and the draft takes its type and collab post id from
    // this last picture.
    Temp().SavePostInfo({Item(1, {"second"})}, std::nullopt, UI::NewPostType::Room, true, false, "p-2",
                        Tamsine::Coord::EditMode::Deco, 1);
    Temp().SaveCaptionBody("now", 1);
    const auto second = Saved().UpdatePostDrafts(Temp().GetAll(), OtherThumb);
    EXPECT_EQ(second->Id, first->Id);
    const auto stored = Saved().FindDraft(first->Id);
    EXPECT_EQ(stored->CreatedAt, first->CreatedAt);
    EXPECT_EQ(stored->UpdatedAt - first->UpdatedAt, Engine::TimeSpan::FromHours(1));
    EXPECT_EQ(stored->ThumbnailBin, OtherThumb);
    EXPECT_EQ(stored->CurrentType, UI::NewPostType::Room);
    EXPECT_EQ(stored->CollabPostId, "p-2");
    EXPECT_EQ(stored->CaptionDraftData->Body, "now");
    ASSERT_EQ(stored->AtelierDraftDataList.size(), 2u);
    EXPECT_EQ(stored->AtelierDraftDataList[1].CoordItemDraftDataList[0].AvatarItemIdList[0], "second");
    EXPECT_FALSE(stored->AtelierDraftDataList[1].CoordRoomDraftData);
}

TEST_F(SavedDraftStoreTest, ASaveKeepsExactlyThePicturesOfTheWorkingDraftsPassed) {
    for (int index = 0; index < 3; ++index) {
        auto draft = Picture(index, {"p" + std::to_string(index)});
        Temp().Save(draft);
    }
    const auto saved = Saved().UpdatePostDrafts(Temp().GetAll(), Thumb);
    Temp().ApplyDraftId(saved->Id);

    // The user removes page 1 and adds a page: the editor rewrites the pages as 0, 1, 2 ... here
    // page 2 becomes the last of two pages and a new page 5 stands for a page not saved before.
    Temp().Clear(1);
    // The third argument gives the new page the id of the saved draft, so it joins the pages
    // already linked to it.
    auto added = Picture(5, {"p5"}, saved->Id);
    Temp().Save(added);
    Saved().UpdatePostDrafts(Temp().GetAll(), Thumb);
    const auto stored = Saved().FindDraft(saved->Id);
    std::vector<std::int32_t> indexes;
    for (const auto& picture : stored->AtelierDraftDataList) indexes.push_back(picture.PostIndex);
    // Picture 1 has no working draft any more and is dropped from the stored list. The remaining
    // indexes keep their gaps; the save does not renumber them.
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 2, 5}));

    // Opening it again brings back the pages the user kept, and no other.
    Temp().ApplyPostDraftData(*stored);
    EXPECT_EQ(Temp().Count(), 3);
    EXPECT_FALSE(Temp().GetOrDefault(1));
}

TEST_F(SavedDraftStoreTest, WorkingDraftsOfADeletedSavedDraftMakeOneNewDraftWithAllTheirPictures) {
    for (int index = 0; index < 2; ++index) {
        auto draft = Picture(index, {"p" + std::to_string(index)});
        Temp().Save(draft);
    }
    const auto saved = Saved().UpdatePostDrafts(Temp().GetAll(), Thumb);
    Temp().ApplyDraftId(saved->Id);
    PostDraftData another;
    // A second row takes the next key, so the draft deleted below is not the newest and the store
    // does not become empty.
    Saved().getCollection().Insert(another);
    // The id 999 matches no draft; deleting it must neither fail nor affect the others.
    const std::int32_t ids[] = {saved->Id, 999};
    Saved().DeleteDrafts(ids);
    EXPECT_EQ(Saved().GetCollectionCount(), 1);

    // Both working drafts still name the deleted draft. The first miss must not lead to one new
    // draft per picture: the count of 2 is the unrelated row plus a single remade draft.
    const auto remade = Saved().UpdatePostDrafts(Temp().GetAll(), Thumb);
    EXPECT_NE(remade->Id, saved->Id);
    EXPECT_EQ(Saved().GetCollectionCount(), 2);
    EXPECT_EQ(Saved().FindDraft(remade->Id)->AtelierDraftDataList.size(), 2u);
    EXPECT_FALSE(Saved().FindDraft(saved->Id));
}

TEST_F(SavedDraftStoreTest, AStaleDraftIdOfTheNewestDeletedDraftNeverReachesALaterDraft) {
    // The post's draft is the newest and only one; the working drafts keep its id after it goes.
    const std::int32_t stale = SaveNewPost("post");
    const std::int32_t ids[] = {stale};
    Saved().DeleteDrafts(ids);
    // Forces the next access to open the database again with an empty collection. If keys were
    // derived from the largest one stored, numbering would restart and the rental draft would
    // receive the stale id.
    db->Disconnect();

    const auto rental = Saved().UpdateRentalPostDraft(RentalDraft("shop-1"), OtherThumb, Utc(2026, 1, 8, 0, 0, 0));
    Rental().ApplyDraftId(rental.Id, "shop-1");
    EXPECT_NE(rental.Id, stale);
    ASSERT_EQ(Temp().GetAll().front().DraftId, stale);

    auto edit = Temp().GetAll().front();
    edit.CoordItemDraftDataList = {Item(1, {"post-edited"})};
    Temp().Save(edit);
    // The stale id finds nothing, so a new draft is made. Had the rental draft inherited that id,
    // this save would have overwritten it with the post's picture and thumbnail.
    const auto post = Saved().UpdatePostDrafts(Temp().GetAll(), Thumb);
    EXPECT_NE(post->Id, rental.Id);
    EXPECT_NE(post->Id, stale);

    ASSERT_EQ(Saved().GetCollectionCount(), 2);
    const auto storedRental = Saved().FindDraft(rental.Id);
    EXPECT_EQ(storedRental->RentalShopId, "shop-1");
    EXPECT_EQ(storedRental->ThumbnailBin, OtherThumb);
    EXPECT_EQ(storedRental->AtelierDraftDataList.at(0).CoordItemDraftDataList.at(0).AvatarItemIdList.at(0), "rented");
    const auto storedPost = Saved().FindDraft(post->Id);
    EXPECT_FALSE(storedPost->RentalShopId);
    // An ordinary post has no shop and the minimum date as its expiry, the value that rental
    // clean-up treats as no term.
    EXPECT_EQ(storedPost->RentalExpireDate, DateTime::MinValue);
    EXPECT_EQ(storedPost->ThumbnailBin, Thumb);
    EXPECT_EQ(storedPost->AtelierDraftDataList.at(0).CoordItemDraftDataList.at(0).AvatarItemIdList.at(0), "post-edited");
}

TEST_F(SavedDraftStoreTest, ARentalDraftSavedTwiceKeepsOnePictureAndTakesTheNewTerms) {
    const auto expireAt = Utc(2026, 1, 8, 0, 0, 0);
    const auto first = Saved().UpdateRentalPostDraft(RentalDraft("shop-1"), Thumb, expireAt);
    Rental().ApplyDraftId(first.Id, "shop-1");
    EXPECT_EQ(first.RentalShopId, "shop-1");
    EXPECT_EQ(first.CurrentType, UI::NewPostType::None);
    EXPECT_EQ(first.EditMode, Tamsine::Coord::EditMode::AvatarOrRoom);
    // The caller passes UTC, and the draft holds the same instant as local time.
    EXPECT_EQ(first.RentalExpireDate, expireAt.ToLocalTime());

    clock.AdvanceRealTime(60);
    // The working draft is keyed by shop, so this replaces its items and rental ids but keeps the
    // draft id applied above.
    Rental().SavePostInfo({Item(1, {"other"})}, std::nullopt, "shop-1", {{"rent-7", 2}});
    Rental().SaveCaptionBody("again", "shop-1");
    const auto second =
        Saved().UpdateRentalPostDraft(Rental().GetOrDefault("shop-1"), OtherThumb, expireAt.AddDays(1));
    EXPECT_EQ(second.Id, first.Id);
    const auto stored = Saved().FindDraft(first.Id);
    ASSERT_EQ(stored->AtelierDraftDataList.size(), 1u);
    EXPECT_EQ(stored->AtelierDraftDataList[0].PostIndex, 0);
    EXPECT_EQ(stored->AtelierDraftDataList[0].CoordItemDraftDataList[0].AvatarItemIdList[0], "other");
    // The map is replaced as a whole: a merge would still contain rent-1 from the first save.
    EXPECT_EQ(stored->UseRentalShopItemIdAndAvatarIdDict, (std::map<std::string, std::int64_t>{{"rent-7", 2}}));
    EXPECT_EQ(stored->RentalExpireDate, expireAt.AddDays(1).ToLocalTime());
    EXPECT_EQ(stored->CaptionDraftData->Body, "again");
    EXPECT_EQ(stored->CreatedAt, first.CreatedAt);
    EXPECT_GT(stored->UpdatedAt, first.UpdatedAt);
}

TEST_F(SavedDraftStoreTest, ARentalSaveWithoutAWorkingDraftIsMisuseAndWritesNothing) {
    // GetOrDefault has no draft for this shop, and the save rejects the empty value before it
    // writes a row.
    EXPECT_THROW(Saved().UpdateRentalPostDraft(Rental().GetOrDefault("none"), Thumb, Utc(2026, 2, 1, 0, 0, 0)),
                 Engine::ArgumentNullException);
    EXPECT_EQ(Saved().GetCollectionCount(), 0);
}

TEST_F(SavedDraftStoreTest, RentedItemsExpireStrictlyBeforeNowAndTheZeroDateNever) {
    SetClock(Utc(2026, 3, 1, 12, 0, 0));
    const auto now = TimeUtility::UtcNow();
    // The three terms lie at, one second before and outside the boundary. Expiry is strict, so a
    // term equal to the current time has not yet run out.
    const auto atNow = Saved().UpdateRentalPostDraft(RentalDraft("at-now"), Thumb, now);
    const auto before = Saved().UpdateRentalPostDraft(RentalDraft("before"), Thumb, now.AddSeconds(-1));
    const auto never = Saved().UpdateRentalPostDraft(RentalDraft("never"), Thumb, DateTime::MinValue);
    SaveNewPost("ordinary");
    // The minimum date must survive the conversion to local time unchanged, or it would become a
    // real date and the draft would expire.
    EXPECT_EQ(Saved().FindDraft(never.Id)->RentalExpireDate, DateTime::MinValue);

    // A minute went by in SaveNewPost; go back to the boundary.
    SetClock(Utc(2026, 3, 1, 12, 0, 0));
    EXPECT_TRUE(Saved().HasAnyRentalExpiredDraft());
    const auto deleted = Saved().DeleteRentalExpiredDrafts();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].Id, before.Id);
    EXPECT_TRUE(Saved().FindDraft(atNow.Id));
    EXPECT_FALSE(Saved().HasAnyRentalExpiredDraft());
    EXPECT_TRUE(Saved().DeleteRentalExpiredDrafts().empty());
    EXPECT_EQ(Saved().GetCollectionCount(), 3);

    // Years later only the rental draft with a term goes.
    SetClock(Utc(2040, 1, 1, 0, 0, 0));
    // The draft that ended at the earlier boundary goes now, leaving the one without a term and
    // the ordinary post.
    EXPECT_EQ(Saved().DeleteRentalExpiredDrafts().size(), 1u);
    EXPECT_TRUE(Saved().FindDraft(never.Id));
    EXPECT_EQ(Saved().GetCollectionCount(), 2);
}

TEST_F(SavedDraftStoreTest, OrderAndExpiryFollowInstantsWhenTheClockFallsBack) {
    // In Berlin 03:00 CEST on 2026-10-25 becomes 02:00 CET: the local hour from 02:00 comes twice.
    Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::FindSystemTimeZoneById("Europe/Berlin"));
    SetClock(Utc(2026, 10, 25, 0, 40, 0));  // 02:40 CEST
    const auto first = SaveNewPost("first");
    SetClock(Utc(2026, 10, 25, 1, 10, 0));  // 02:10 CET: earlier on the wall clock, later in fact
    const auto second = SaveNewPost("second");
    EXPECT_EQ(IdsNewestFirst(), (std::vector<std::int32_t>{second, first}));

    // Rented items that end at 02:30 CEST have expired at 02:15 CET.
    const auto rental = Saved().UpdateRentalPostDraft(RentalDraft("dst"), Thumb, Utc(2026, 10, 25, 0, 30, 0));
    Rental().ApplyDraftId(rental.Id, "dst");
    // The term ended at 00:30 UTC, 45 minutes ago. Comparing wall clock times would set 02:30
    // against 02:15 and find the draft still valid.
    SetClock(Utc(2026, 10, 25, 1, 15, 0));
    EXPECT_TRUE(Saved().HasAnyRentalExpiredDraft());
    // Saving it again keeps its creation instant, though it lies in the repeated hour.
    const auto stored = Saved().FindDraft(rental.Id);
    // RentalDraft keeps the applied id, so this updates the same draft, and the new term of 03:00
    // UTC lies ahead of the clock.
    const auto resaved = Saved().UpdateRentalPostDraft(RentalDraft("dst"), Thumb, Utc(2026, 10, 25, 3, 0, 0));
    EXPECT_EQ(resaved.Id, rental.Id);
    EXPECT_EQ(Saved().FindDraft(rental.Id)->CreatedAt.ToUniversalTime(), stored->CreatedAt.ToUniversalTime());
    // Checks the milliseconds as well, since that is the form in which dates are written to the
    // document.
    EXPECT_EQ(DocumentMapper::DateTimeToMilliseconds(Saved().FindDraft(rental.Id)->CreatedAt),
              DocumentMapper::DateTimeToMilliseconds(stored->CreatedAt));
    EXPECT_FALSE(Saved().HasAnyRentalExpiredDraft());
}

}  // namespace
}  // namespace Tamsine::SaveData::SavedDraftStoreTesting
