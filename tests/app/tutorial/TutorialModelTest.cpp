// The tutorial step models over a real local database: what each operation stores, read back by
// a second reader of the file, their caps, and the instances that share one record.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/itemdetail/ItemTutorialModel.h"
#include "app/savedata/TutorialDataAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/AchievementTutorialModel.h"
#include "app/tutorial/ChallengeTutorialModel.h"
#include "app/tutorial/InventoryTutorialModel.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "nlohmann/json.hpp"

namespace TutorialModelTesting {

using namespace Tamsine::Tutorial;
using Tamsine::SaveData::LocalDbAccessor;
using Tamsine::SaveData::TutorialData::TutorialDataAccessor;
namespace Parts = Tamsine::SaveData::TutorialData;

// The fixture's store, the second reader and the second writer all open with this key, which is
// how they meet on the same record.
constexpr const char* UserKey = "tutorial-user";

// "Name=value ..." over a part's stored fields, so a wrong field shows by name.
template <class Part>
std::string Dump(const Part& part) {
    // Walks the tuple from Part::Fields(), reading each value through its member pointer. Fields
    // come out in tuple order, and booleans print as 0 or 1, so five likes appear as "LikeCount=5
    // ". A field added to Fields() is compared from then on without a change here.
    std::string out;
    std::apply([&](const auto&... field) { ((out += std::string(field.name) + "=" + std::to_string(part.*(field.member)) + " "), ...); },
               Part::Fields());
    return out;
}

template <class Part>
std::string DumpWith(std::function<void(Part&)> change) {
    // Starts from a default part and applies the change, so comparing with this dump proves two
    // things at once: the intended field was stored, and every other listed field kept its
    // default. An empty function gives the dump of an untouched part.
    Part expected;
    if (change) change(expected);
    return Dump(expected);
}

// Opens a database for each test under its own paths and clock. Tests act through models built on
// Record() and check with FromFile(), so a change that reached memory but was never saved fails.
class TutorialModelTest : public testing::Test {
protected:
    // The version and the time utility are process-wide, so both are put into a known state before
    // the database is opened.
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<LocalDbAccessor>(UserKey);
    }
    // The database is closed before the process-wide state it was opened under is reset.
    void TearDown() override {
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }

    // Fetch this again after Reopen, which replaces db; a reference or model obtained earlier
    // belongs to the old store.
    TutorialDataAccessor& Record() { return db->TutorialDataAccessor(); }
    // The record as a second reader of the file finds it, past everything held in memory.
    TutorialDataAccessor::Data FromFile() {
        // Opens a second accessor on the same key while db stays open. The record is held by
        // value, so it remains valid after the reader is gone.
        LocalDbAccessor reader(UserKey);
        auto stored = reader.TutorialDataAccessor().getCollection().Query().First();
        // ASSERT cannot be used in a function that returns a value, so a missing record is
        // reported here and an empty one returned for the test to go on with.
        EXPECT_TRUE(stored.has_value()) << "no record stored";
        return stored.value_or(TutorialDataAccessor::Data{});
    }
    // Every model and the store dropped; the next read comes from the file.
    void Reopen() {
        // The new accessor is created before the assignment destroys the old one. Without this
        // explicit Dispose, both would be open on the file for a moment.
        db->Dispose();
        db = std::make_unique<LocalDbAccessor>(UserKey);
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalDbAccessor> db;
};

TEST_F(TutorialModelTest, TheFirstReadStoresAFreshRecordWithEveryPartEmpty) {
    // Opening the database does not create the record; it appears with the first read through a
    // model. Even a const model's query stores it, so the count goes from 0 to 1.
    EXPECT_EQ(Record().getCollection().Count(), 0);
    const PostViewTutorialModel post(Record());
    EXPECT_FALSE(post.IsSwipePostFirst());
    EXPECT_EQ(Record().getCollection().Count(), 1);
    const auto stored = FromFile();
    EXPECT_EQ(Dump(stored.PostData), Dump(Parts::PostData{}));
    EXPECT_EQ(Dump(stored.PostCreationData), Dump(Parts::PostCreationData{}));
    EXPECT_EQ(Dump(stored.ShopData), Dump(Parts::ShopData{}));
    EXPECT_EQ(Dump(stored.ItemData), Dump(Parts::ItemData{}));
    EXPECT_EQ(Dump(stored.ChallengeData), Dump(Parts::ChallengeData{}));
    EXPECT_EQ(Dump(stored.AchievementData), Dump(Parts::AchievementData{}));
    EXPECT_EQ(Dump(stored.InventoryData), Dump(Parts::InventoryData{}));
}

TEST_F(TutorialModelTest, FeedStepsStoreTheirOwnFieldWithTheirCaps) {
    using P = Parts::PostData;
    using M = PostViewTutorialModel;
    // Each case pairs the calls to make with the edit that turns an empty part into the expected
    // one. Fields the edit leaves alone are expected to stay at their defaults.
    struct Case {
        const char* name;
        std::function<void(M&)> calls;
        std::function<void(P&)> stored;
    };
    // Builds a function that applies one model operation n times, for the counters and their caps.
    auto times = [](int n, void (M::*op)()) { return [n, op](M& m) { for (int i = 0; i < n; ++i) (m.*op)(); }; };
    const std::vector<Case> cases = {
        {"SetLookUsingItemListOnce", &M::SetLookUsingItemListOnce, [](P& p) { p.IsLookUsingItemListOnce = true; }},
        {"SetClickShareButton", &M::SetClickShareButton, [](P& p) { p.IsClickShareButtonOnce = true; }},
        {"SetOpenProfileView", &M::SetOpenProfileView, [](P& p) { p.IsOpenProfileView = true; }},
        {"SetLikeOnce", &M::SetLikeOnce, [](P& p) { p.IsLikeOnce = true; }},
        {"SetTutorialPopShowOnce", &M::SetTutorialPopShowOnce, [](P& p) { p.IsTutorialPopShownOnce = true; }},
        {"SetOpenNoticeView", &M::SetOpenNoticeView, [](P& p) { p.IsOpenNoticeView = true; }},
        {"SetRewardActivitySelected", &M::SetRewardActivitySelected, [](P& p) { p.IsRewardActivitySelected = true; }},
        {"SetOpenSubMenu", &M::SetOpenSubMenu, [](P& p) { p.IsOpenSubMenu = true; }},
        {"ten likes stop at five", times(10, &M::LikePost), [](P& p) { p.LikeCount = 5; }},
        {"swipes have no cap", times(40, &M::IncrementPostSwipeCount),
         [](P& p) { p.PostSwipeCountUntilOpenSharingView = 40; }},
        {"sharing refused at nine swipes",
         [&](M& m) {
             // Nine swipes are one short of the ten needed, so the call is refused: the count
             // stays at 9 and the flag stays false.
             times(9, &M::IncrementPostSwipeCount)(m);
             m.SetOpenSharingView();
         },
         [](P& p) { p.PostSwipeCountUntilOpenSharingView = 9; }},
        {"sharing taken at ten swipes",
         [&](M& m) {
             // The tenth swipe reaches the threshold, so the same call now sets the flag. The
             // count is kept, not reset.
             times(10, &M::IncrementPostSwipeCount)(m);
             m.SetOpenSharingView();
         },
         [](P& p) {
             p.PostSwipeCountUntilOpenSharingView = 10;
             p.IsOpenSharingView = true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *Record().GetPostData() = {};
        // Every case starts from an emptied part that has also been saved. Otherwise the fields
        // set by earlier cases would show up in the dump, and a call that failed to save could
        // pass on old contents.
        Record().Save();
        M model(Record());
        c.calls(model);
        EXPECT_EQ(Dump(FromFile().PostData), DumpWith<P>(c.stored));
    }
}

TEST_F(TutorialModelTest, FeedReadsAnswerFromTheirOwnField) {
    using P = Parts::PostData;
    using M = PostViewTutorialModel;
    // Ties each flag to the query that should report it, as member pointers, so that every flag
    // can be tried against every query.
    struct Case {
        const char* name;
        bool P::*flag;
        bool (M::*read)() const;
    };
    const std::vector<Case> cases = {
        {"IsOpenSharingViewOnce", &P::IsOpenSharingView, &M::IsOpenSharingViewOnce},
        {"IsLookUsingItemListOnce", &P::IsLookUsingItemListOnce, &M::IsLookUsingItemListOnce},
        {"IsClickShareButtonOnce", &P::IsClickShareButtonOnce, &M::IsClickShareButtonOnce},
        {"IsOpenProfileView", &P::IsOpenProfileView, &M::IsOpenProfileView},
        {"IsLikeOnce", &P::IsLikeOnce, &M::IsLikeOnce},
        {"IsTutorialPopShownOnce", &P::IsTutorialPopShownOnce, &M::IsTutorialPopShownOnce},
        {"IsOpenNoticeView", &P::IsOpenNoticeView, &M::IsOpenNoticeView},
        {"IsRewardActivitySelected", &P::IsRewardActivitySelected, &M::IsRewardActivitySelected},
        {"IsOpenSubMenu", &P::IsOpenSubMenu, &M::IsOpenSubMenu},
    };
    // One model serves all rounds although the record changes underneath it. The flags are set in
    // memory without a save, so the model has to read the shared record on each call and not keep
    // a copy.
    const M model(Record());
    for (const auto& set : cases) {
        SCOPED_TRACE(set.name);
        *Record().GetPostData() = {};
        Record().GetPostData().get()->*set.flag = true;
        // With one flag set, the query of the same case must answer true and the other eight
        // false. Comparing addresses identifies that case, and a query wired to a neighbouring
        // field fails under its own name.
        for (const auto& asked : cases) EXPECT_EQ((model.*asked.read)(), &asked == &set) << asked.name;
    }
    *Record().GetPostData() = {};
    // The counters get different values, 3 and 4, so two queries reading each other's field would
    // be noticed.
    Record().GetPostData()->PostSwipeCountUntilOpenSharingView = 3;
    Record().GetPostData()->LikeCount = 4;
    EXPECT_TRUE(model.IsSwipePostFirst());
    EXPECT_EQ(model.GetPostSwipeCount(), 3);
    EXPECT_EQ(model.GetLikeCount(), 4);
}

TEST_F(TutorialModelTest, PostCreationStepsStoreTheirOwnFieldWithTheirCaps) {
    using P = Parts::PostCreationData;
    using M = PostCreateTutorialModel;
    struct Case {
        const char* name;
        std::function<void(M&)> calls;
        std::function<void(P&)> stored;
        // Stays null for the counter cases, which have no flag query to ask; the loop tests for
        // that before calling it.
        bool (M::*read)() const = nullptr;
    };
    auto times = [](int n, void (M::*op)()) { return [n, op](M& m) { for (int i = 0; i < n; ++i) (m.*op)(); }; };
    const std::vector<Case> cases = {
        {"SetClickCreateButtonPost", &M::SetClickCreateButtonPost, [](P& p) { p.IsClickCreateButtonPostOnce = true; },
         &M::IsClickCreateButtonPostOnce},
        {"SetCustomAvatarFromChoiceView", &M::SetCustomAvatarFromChoiceView,
         [](P& p) { p.IsCustomAvatarFromChoiceViewOnce = true; }, &M::IsCustomAvatarFromChoiceViewOnce},
        {"SetOpenPostCreateMenu", &M::SetOpenPostCreateMenu, [](P& p) { p.IsOpenPostCreateMenuOnce = true; },
         &M::IsOpenPostCreateMenuOnce},
        {"SetShowIntroPopup", &M::SetShowIntroPopup, [](P& p) { p.IsShowItemIntroPopupOnce = true; },
         &M::IsShowIntroPopupOnce},
        {"SetShowSecondAvatarIntroPopup", &M::SetShowSecondAvatarIntroPopup,
         [](P& p) { p.IsShowSecondAvatarIntroPopupOnce = true; }, &M::IsShowSecondAvatarIntroPopupOnce},
        {"SetShowChangeAvatarPopup", &M::SetShowChangeAvatarPopup, [](P& p) { p.IsShowChangeAvatarPopupOnce = true; },
         &M::IsShowChangeAvatarPopupOnce},
        {"SetShowItemSelectPopup", &M::SetShowItemSelectPopup, [](P& p) { p.IsShowItemSelectPopupOnce = true; },
         &M::IsShowItemSelectPopupOnce},
        {"SetCategoryTabDescriptionDisplayed", &M::SetCategoryTabDescriptionDisplayed,
         [](P& p) { p.WasCategoryTabDescriptionDisplayed = true; }, &M::WasCategoryTabDescriptionDisplayed},
        {"SetSelectAvatarAccessoryTabOnce", &M::SetSelectAvatarAccessoryTabOnce,
         [](P& p) { p.IsSelectAvatarAccessoryTabOnce = true; }, &M::IsSelectAvatarAccessoryTabOnce},
        {"SetSelectFacePartsCategoryOnce", &M::SetSelectFacePartsCategoryOnce,
         [](P& p) { p.IsSelectFacePartsCategoryOnce = true; }, &M::IsSelectFacePartsCategoryOnce},
        {"SetShowFinishCoordTutorial", &M::SetShowFinishCoordTutorial, [](P& p) { p.IsShowFinishCoordTutorial = true; },
         &M::IsShowFinishCoordTutorial},
        {"SetHasCreatedMultiPostOnce", &M::SetHasCreatedMultiPostOnce, [](P& p) { p.HasCreatedMultiPostOnce = true; },
         &M::HasCreatedMultiPostOnce},
        {"SetShowDecoListTutorial", &M::SetShowDecoListTutorial, [](P& p) { p.IsShowDecoListTutorial = true; },
         &M::IsShowDecoListTutorial},
        {"SetShowSelectAddAvatarTutorial", &M::SetShowSelectAddAvatarTutorial,
         [](P& p) { p.HasShowedSelectAddAvatarOnce = true; }, &M::HasShowedSelectAddAvatarTutorial},
        // Stored records and the finish screen's tutorial count on the stop at five.
        {"seven posts stop at five", times(7, &M::IncrementPostCreateCount), [](P& p) { p.PostCreateCount = 5; }},
        {"swipes count until the create button",
         [&](M& m) {
             // Three swipes count, then the create button is pressed and the next two are ignored,
             // so the stored count is 3 and not 5.
             times(3, &M::IncrementPostSwipeCountUntilCreatePost)(m);
             m.SetClickCreateButtonPost();
             times(2, &M::IncrementPostSwipeCountUntilCreatePost)(m);
         },
         [](P& p) {
             p.PostSwipeCountUntilCreatePost = 3;
             p.IsClickCreateButtonPostOnce = true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *Record().GetPostCreationData() = {};
        Record().Save();
        M model(Record());
        if (c.read) {
            // Asking before the calls as well shows that the answer comes from the operation and
            // was not true from the start.
            EXPECT_FALSE((model.*c.read)());
        }
        c.calls(model);
        if (c.read) {
            EXPECT_TRUE((model.*c.read)());
        }
        EXPECT_EQ(Dump(FromFile().PostCreationData), DumpWith<P>(c.stored));
    }
    // Reads what the last case of the table left in the record, its count of 3. A case added after
    // it would change this answer.
    const M model(Record());
    EXPECT_EQ(model.GetPostSwipeCountUntilCreatePost(), 3);
}

TEST_F(TutorialModelTest, CountersAtTheTopOfTheirRangeStayThere) {
    // Adding one to INT32_MAX would overflow a signed integer, which is undefined behaviour in
    // C++. Both counters must therefore stop there and keep the value.
    Record().GetPostData()->PostSwipeCountUntilOpenSharingView = INT32_MAX;
    Record().GetPostCreationData()->PostSwipeCountUntilCreatePost = INT32_MAX;
    Record().Save();
    PostViewTutorialModel(Record()).IncrementPostSwipeCount();
    PostCreateTutorialModel(Record()).IncrementPostSwipeCountUntilCreatePost();
    const auto stored = FromFile();
    EXPECT_EQ(stored.PostData.PostSwipeCountUntilOpenSharingView, INT32_MAX);
    EXPECT_EQ(stored.PostCreationData.PostSwipeCountUntilCreatePost, INT32_MAX);
}

TEST_F(TutorialModelTest, EachPostCreationInstanceSharesTheFlagsButTellsOnlyItsOwnListeners) {
    // The bundle's post creation model and the separate one are two instances over one record.
    // Flags set through either are visible in both, while each has streams of its own.
    Model bundle(Record());
    PostCreateTutorialModel outfitScenes(Record());
    std::vector<std::string> told;
    Engine::CompositeDisposable subscriptions;
    // The name is captured by value because the callbacks outlive this call, whereas the list is
    // shared by reference. Each entry notes who heard, on which stream, and whether the file
    // already held the flag at that moment.
    auto listen = [&](const PostCreateTutorialModel& model, const std::string& who) {
        subscriptions.Add(model.OpenPostCreateMenuObservable().Subscribe([&, who](Engine::Rx::Unit) {
            // Told after the save: the file already has the flag.
            told.push_back(who + " menu " + (FromFile().PostCreationData.IsClickCreateButtonPostOnce ? "stored" : "unsaved"));
        }));
        subscriptions.Add(model.ShowItemSelectObs().Subscribe([&, who](Engine::Rx::Unit) {
            told.push_back(who + " item " + (FromFile().PostCreationData.IsShowItemSelectPopupOnce ? "stored" : "unsaved"));
        }));
    };
    listen(bundle.PostCreateModel(), "home");
    listen(outfitScenes, "outfit");

    outfitScenes.SetClickCreateButtonPost();
    EXPECT_TRUE(bundle.PostCreateModel().IsClickCreateButtonPostOnce());
    // The flag is already set, yet the listener is told again. That is why "outfit menu stored"
    // appears twice in the expected list.
    outfitScenes.SetClickCreateButtonPost();
    bundle.PostCreateModel().SetShowItemSelectPopup();
    EXPECT_TRUE(outfitScenes.IsShowItemSelectPopupOnce());
    // Each operation reaches the listener of the instance it was called on: two menu entries for
    // outfit, one item entry for home, and none crossing over.
    EXPECT_EQ(told, (std::vector<std::string>{"outfit menu stored", "outfit menu stored", "home item stored"}));

    told.clear();
    // This operation has a menu flag of its own, but the menu stream follows
    // SetClickCreateButtonPost, so the list stays empty.
    bundle.PostCreateModel().SetOpenPostCreateMenu();
    EXPECT_TRUE(told.empty()) << "only the create button tells the menu stream";
    subscriptions.Dispose();
}

TEST_F(TutorialModelTest, ShopStepsWriteOnlyWhatChanges) {
    ShopTutorialModel shop(Record());
    // The pair holds the spin count and whether the rental post creation was opened, both still at
    // their defaults.
    EXPECT_EQ(shop.GetShopListViewTutorialInfo(), std::make_pair(0, false));
    shop.IncrementPostCreateCount();
    shop.IncrementPostCreateCount();
    // Two increments leave the count at 1, since this counter stops after the first.
    EXPECT_EQ(shop.GetShopListViewTutorialInfo(), std::make_pair(1, false));
    shop.SetOpenShopConfirmView();
    shop.SetOpenSpinBonusPopOnce();
    EXPECT_TRUE(shop.IsOpenShopConfirmViewFirst());
    EXPECT_TRUE(shop.IsOpenSpinBonusPopOnce());
    EXPECT_EQ(Dump(FromFile().ShopData), DumpWith<Parts::ShopData>([](Parts::ShopData& s) {
                  s.SpinCount = 1;
                  s.IsOpenShopConfirmViewFirst = true;
                  s.IsOpenSpinBonusPopOnce = true;
              }));

    // A change made behind the held record shows whether a call wrote the record back.
    auto sneakIn = [&] {
        // Sets IsWishOnce in the file through a second accessor while the shop's held record still
        // has it false. Saving that held record would put false back, so the flag surviving proves
        // that no write took place.
        LocalDbAccessor writer(UserKey);
        auto collection = writer.TutorialDataAccessor().getCollection();
        // The database holds a single record here, and at() throws if it is missing instead of
        // reading past the end.
        auto stored = collection.FindAll().at(0);
        stored.ItemData.IsWishOnce = true;
        collection.Update(stored);
    };
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    for (const Case& repeated : std::vector<Case>{
             {"SetOpenShopConfirmView", [&] { shop.SetOpenShopConfirmView(); }},
             {"SetOpenSpinBonusPopOnce", [&] { shop.SetOpenSpinBonusPopOnce(); }},
             {"IncrementPostCreateCount", [&] { shop.IncrementPostCreateCount(); }},
         }) {
        SCOPED_TRACE(repeated.name);
        // The change is planted again before each call, so every case is judged separately even if
        // an earlier one overwrote it.
        sneakIn();
        repeated.call();
        EXPECT_TRUE(FromFile().ItemData.IsWishOnce) << "a call that changes nothing wrote the record";
    }
    // This flag was still false, so the call does change something and has to reach the file. The
    // count beside it stays at 1.
    shop.SetOpenRentalPostCreateOnce();
    EXPECT_EQ(shop.GetShopListViewTutorialInfo(), std::make_pair(1, true));
    EXPECT_TRUE(FromFile().ShopData.HasOpenRentalPostCreateOnce);
}

TEST_F(TutorialModelTest, ARecordFromAnOlderBuildReadsItsMissingPartFreshAndStoresItWhole) {
    // Two parts are present with one field each, and the other five are absent altogether.
    nlohmann::ordered_json older = {
        {"PostData", {{"LikeCount", 2}}},
        {"ItemData", {{"IsWishOnce", true}}},
    };
    // The untyped insert keeps the document as partial as it is written here. It has to come
    // before any model reads, because the first read of an empty collection would store a complete
    // fresh record.
    Record().getCollection().Untyped().Insert(older);

    ShopTutorialModel shop(Record());
    // A part missing from the document reads as its defaults, here (0, false), while the two
    // stored values below come through unchanged.
    EXPECT_EQ(shop.GetShopListViewTutorialInfo(), std::make_pair(0, false));
    EXPECT_FALSE(PostCreateTutorialModel(Record()).IsClickCreateButtonPostOnce());
    EXPECT_EQ(PostViewTutorialModel(Record()).GetLikeCount(), 2);
    EXPECT_TRUE(ItemTutorialModel(Record()).IsWishOnce());

    // A single change in the shop part writes the whole record, which fills in the parts that were
    // absent.
    shop.IncrementPostCreateCount();
    const auto documents = Record().getCollection().Untyped().Find().ToList();
    // Still one document: the save updated the inserted record and did not add a second.
    ASSERT_EQ(documents.size(), 1u);
    const auto& stored = documents[0].value;
    for (const char* part : {"PostData", "PostCreationData", "ShopData", "ItemData", "ChallengeData", "AchievementData",
                             "InventoryData"})
        EXPECT_TRUE(stored.contains(part)) << part;
    EXPECT_EQ(stored.at("ShopData").at("SpinCount"), 1);
    EXPECT_EQ(stored.at("PostData").at("LikeCount"), 2);
    // The stored PostData held just LikeCount, so a field missing inside a part that was present
    // is filled in too.
    EXPECT_EQ(stored.at("PostData").at("IsOpenSubMenu"), false);
}

TEST_F(TutorialModelTest, ScreenHintModelsStoreTheirOneFlag) {
    // Wraps four unrelated model types in the same three functions: ask the model, set its flag,
    // and look the flag up in a stored record.
    struct Case {
        const char* name;
        std::function<bool()> read;
        std::function<void()> set;
        std::function<bool(const TutorialDataAccessor::Data&)> stored;
    };
    // All four models stay alive over the one record, so a save by one must not undo what another
    // has stored.
    ItemTutorialModel item(Record());
    AchievementTutorialModel achievement(Record());
    ChallengeTutorialModel challenge(Record());
    InventoryTutorialModel inventory(Record());
    const std::vector<Case> cases = {
        {"Item", [&] { return item.IsWishOnce(); }, [&] { item.SetWishOnce(); },
         [](const auto& d) { return d.ItemData.IsWishOnce; }},
        {"Achievement", [&] { return achievement.IsOpenAchievementView(); }, [&] { achievement.SetOpenAchievementView(); },
         [](const auto& d) { return d.AchievementData.IsOpenAchievementView; }},
        {"Challenge", [&] { return challenge.IsOpenChallengeView(); }, [&] { challenge.SetOpenChallengeView(); },
         [](const auto& d) { return d.ChallengeData.IsOpenChallengeView; }},
        {"Inventory", [&] { return inventory.IsOpenInventoryView(); }, [&] { inventory.SetOpenInventoryView(); },
         [](const auto& d) { return d.InventoryData.IsOpenInventoryView; }},
    };
    for (std::size_t setIndex = 0; setIndex < cases.size(); ++setIndex) {
        SCOPED_TRACE(cases[setIndex].name);
        cases[setIndex].set();
        const auto stored = FromFile();
        for (std::size_t asked = 0; asked < cases.size(); ++asked) {
            // Flags add up from round to round. After Challenge, at index 2, Item, Achievement and
            // Challenge must be true and Inventory still false, both through the models and in the
            // file.
            EXPECT_EQ(cases[asked].read(), asked <= setIndex) << cases[asked].name;
            EXPECT_EQ(cases[asked].stored(stored), asked <= setIndex) << cases[asked].name;
        }
    }
}

TEST_F(TutorialModelTest, TheBundleSharesOneRecordAndWhatItWroteOutlivesItsDisposal) {
    {
        // The inner scope ends the bundle's life before Reopen replaces the store it was built on.
        Model bundle(Record());
        bundle.PostViewModel().LikePost();
        bundle.ShopModel().SetOpenShopConfirmView();
        bundle.PostCreateModel().SetClickCreateButtonPost();
        // A separate instance sees the flag at once, so the bundle works on the shared record and
        // not on a copy.
        EXPECT_TRUE(PostCreateTutorialModel(Record()).IsClickCreateButtonPostOnce());
        bundle.Dispose();
        EXPECT_TRUE(bundle.IsDisposed());
    }
    // From here on the answers can come only from the file, since the earlier store and its held
    // record are gone.
    Reopen();
    Model reread(Record());
    EXPECT_EQ(reread.PostViewModel().GetLikeCount(), 1);
    EXPECT_TRUE(reread.ShopModel().IsOpenShopConfirmViewFirst());
    EXPECT_TRUE(reread.PostCreateModel().IsClickCreateButtonPostOnce());
    // A flag that was not set stays false after the reload, so the true answers above do not come
    // from a record that reads true throughout.
    EXPECT_FALSE(reread.PostCreateModel().IsOpenPostCreateMenuOnce());
}

}  // namespace TutorialModelTesting
