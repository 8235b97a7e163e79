// Renting a shop's items: the question about an interrupted rental outfit, the new rental menu, the
// avatar chooser and the switch to the outfit scene with the shop's items.

#include <any>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ShopPresenterFixture.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/coord/Define.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/itemshop/DetailData.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/savedata/draft/RentalPostTempDraftAccessor.h"
#include "app/scenes/ISceneHandler.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/home/NewRentalPostView.h"
#include "app/ui/control/ExButton.h"
#include "engine/render/Texture2D.h"
#include "framework/ui/LayoutGroup.h"
#include "localserver/SeedFile.h"
#include "tests/app/coord/model/TwoAvatarsOfMine.h"
#include "tests/app/ui/UiKitFixture.h"

namespace ShopPresenterTesting {
namespace {

using Tamsine::UI::NewPostType;
using Param = Tamsine::Coord::Define::CoordSceneParam;
using Chooser = Tamsine::UI::Avatar::AvatarSelectListView;
using Menu = Tamsine::UI::NewRentalPostView;

// Lies 24 hours before the T0 + 72 * Hour that SetUp passes to Detail for the same shop, so a
// scene argument filled from the wrong one of the two times fails the comparison.
constexpr std::int64_t RentalEnd = T0 + 48 * Hour;

// Stands in for the app's scene switching: nothing is loaded, but both LoadScene overloads append
// to one list that the tests count and inspect. The task overloads finish at once, so code
// awaiting them goes on without a scene.
class RecordingScenes final : public Tamsine::ISceneHandler {
public:
    // Owns the moved arguments, including the std::any payload. A pointer obtained through
    // OnlyLoad points in here and dies when the list is cleared or grows.
    struct Load {
        Tamsine::SceneType type;
        Tamsine::SceneArgs args;
    };
    Tamsine::SceneType CurrentType() const override { return Tamsine::SceneType::Home; }
    Tamsine::SceneType BeforeType() const override { return Tamsine::SceneType::Unknown; }
    void LoadScene(Tamsine::SceneType type, Tamsine::SceneArgs args) override { loads.push_back({type, std::move(args)}); }
    // The load parameter is dropped and the entry looks like one from the other overload, so a
    // test counts a load whichever of the two the presenter calls.
    void LoadScene(Tamsine::SceneType type, Tamsine::SceneLoadParam, Tamsine::SceneArgs args) override {
        loads.push_back({type, std::move(args)});
    }
    Engine::Task<void> AddSceneAsync(Tamsine::SceneType, Tamsine::SceneArgs) override { co_return; }
    Engine::Task<void> AddSceneAsync(std::string, Tamsine::SceneArgs) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(Tamsine::SceneType) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(std::string) override { co_return; }
    bool ExistAdditiveScene(Tamsine::SceneType) const override { return false; }
    void SchemeAction(const std::string&) override {}
    std::vector<Load> loads;
};

// Lets the menu ask one question, whether a campaign is running; the other queries answer empty or
// zero. The menu's campaignObject is expected to be active on the strength of this switch alone.
class OneCampaignSwitch final : public Tamsine::Master::ITagCampaignMaster {
public:
    std::vector<Campaign> All() const override { return {}; }
    std::vector<Campaign> GetValidCampaigns() const override { return {}; }
    Campaign GetValidCampaign(std::int64_t) const override { return {}; }
    std::int64_t GetNextChangeValidTime() const override { return 0; }
    bool IsExistValidCampaign() const override { return running; }
    bool running = true;
};

// Rebuilds the base fixture's model and presenter around recorded scenes, a campaign switch and a
// real avatar chooser. A test goes through the helpers in the order the user would: TapRental
// brings the question (a draft exists) or the menu (none), PressDialog answers the question,
// PressOutfitButton opens the chooser from the menu, ChooseAvatar picks a row, and OnlyLoad reads
// the argument that reached the scenes. Drafts are kept in the database per shop id, so a test
// that loops over cases clears them itself.
class ShopRentalFlowTest : public ShopPresenterFixture {
protected:
    void SetUp() override {
        ShopPresenterFixture::SetUp();
        Tamsine::UI::Avatar::AvatarScreenTemplates::Register();
        // A rental shop listing A in two groups, B still to rent, C in a second row, room item S and
        // an id the item master does not know.
        Json rental = Detail("R1", "Rental", T0 - Hour, T0 + 72 * Hour);
        rental["avatarRarityList"] = {
            {{"rarity", "SSR"}, {"rate", "3%"}, {"shopItemList", {{{"itemList", {"A"}}}, {{"itemList", {"B"}}}, {{"itemList", {"A"}}}}}},
            {{"rarity", "SR"}, {"rate", "7%"}, {"shopItemList", {{{"itemList", {"C"}}}}}}};
        rental["roomRarityList"] = {
            {{"rarity", "N"}, {"rate", "90%"}, {"shopItemList", {{{"itemList", {"S"}}}, {{"itemList", {"Z"}}}}}}};
        // B alone is still to rent, so it comes out as {"B", false} in the scene argument and the
        // other known items as true.
        rental["rentalItemIdList"] = {"B"};
        rental["rentalEndTime"] = std::to_string(RentalEnd);
        // A copy taken after the lists are filled: R2 shares R1's items and differs in its id, the
        // empty list of items to rent and the end time. Fields added to rental further down would
        // be missing from R2.
        Json endless = rental;
        endless["shopId"] = "R2";
        endless["rentalItemIdList"] = Json::array();
        // The largest possible time, standing for a rental without an end. The test on R2 expects
        // DateTime::MaxValue from it, so the conversion must not overflow.
        endless["rentalEndTime"] = std::to_string(INT64_MAX);
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, Json{{"shops", {{{"detail", rental}}, {{"detail", endless}}}}}.dump()));

        // The thumbnail function returns a blank 8x8 texture straight away, so chooser rows need
        // no avatar rendering.
        avatarService = std::make_unique<Tamsine::AvatarInfoService>(
            "rental-test", myAvatars,
            [](Tamsine::ThumbnailCreator&, const Tamsine::ThumbnailCreator::CreateParameter&,
               Tamsine::ThumbnailCreator::ThumbnailType,
               Engine::CancellationToken) -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                co_return Engine::Texture2D::Create(8, 8);
            });
        // Works with the raw avatarService pointer, which is why the service is created first and
        // released after the selector in TearDown.
        selector = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(
            Engine::Guid::NewGuid(), *layers, avatarService.get(), &db->CoordPostSettingAccessor());
        // The base's presenter was built on the base's model. It has to go before the next
        // statement replaces that model, or it would be left referring to a destroyed object.
        presenter.reset();
        model = std::make_unique<Tamsine::ItemShop::Model>(
            [this] { return core; }, &master, &myAvatars, &bannedGifs, &inventory, &wishes, &wallets, tickets.get(),
            activity.get(), tutorial.get(), [this](const std::string& text) { messages.push_back(text); });
        // The presenter receives raw pointers to the scenes, the campaigns and the selector,
        // members of this class that must outlive it.
        presenter = std::make_unique<ShopPresenter>(Engine::Guid::NewGuid(), layers.get(), &scenes, &wallets,
                                                    tickets.get(), *model, &wishes, thumbs.get(), nullptr,
                                                    &db->TrackEventCountAccessor(), itemDetails.get(), db.get(),
                                                    &campaigns, selector.get(), nullptr);
    }
    // Releases in the reverse order of use: the presenter uses the selector, and the selector uses
    // the avatar service. The base's own teardown comes last because layers and db belong to it.
    void TearDown() override {
        presenter.reset();
        // A few frames let work left over from the presenter run out while the selector and the
        // service still exist.
        Settle(3);
        selector.reset();
        // The service can be null here: googletest runs TearDown even when SetUp stopped at a
        // failed ASSERT, and the seed assertion comes before the service is created.
        if (avatarService) avatarService->Dispose();
        avatarService.reset();
        ShopPresenterFixture::TearDown();
    }

    Tamsine::SaveData::RentalPostTempDraftAccessor& Drafts() { return db->RentalPostTempDraftAccessor(); }
    // Saves a draft under the shop's id with one entry per avatar, in the given order; other
    // fields keep their defaults. An empty avatarIds still stores a draft, so the question
    // appears, and it has no avatar to resume with.
    void StoreDraft(const std::string& shopId, const std::vector<std::int64_t>& avatarIds) {
        std::vector<Tamsine::SaveData::CoordItemDraftData> avatars;
        for (const std::int64_t id : avatarIds) {
            Tamsine::SaveData::CoordItemDraftData entry;
            entry.AvatarId = id;
            avatars.push_back(entry);
        }
        Drafts().SavePostInfo(avatars, std::nullopt, shopId, {});
    }
    // Skips screens that are closed but still listed by their layer, so counts taken right after a
    // Close are not too high.
    template <class T>
    std::vector<T*> OpenOf(Tamsine::LayerType layer, Tamsine::SubLayerType kind) {
        std::vector<T*> open;
        for (T* screen : layers->GetAll<T>(layer, kind))
            if (!screen->Closed()) open.push_back(screen);
        return open;
    }
    std::vector<Menu*> Menus() { return OpenOf<Menu>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::RentalPostView); }
    // A closed chooser no longer counts here, even if the Front layer still lists it.
    std::vector<Chooser*> Choosers() {
        std::vector<Chooser*> open;
        for (Chooser* chooser : layers->GetAll<Chooser>(Tamsine::LayerType::Front, Tamsine::SubLayerType::AvatarSelectView))
            if (!chooser->Closed()) open.push_back(chooser);
        return open;
    }
    // The rental button of the shop's detail, then frames until a dialog or the menu stands.
    void TapRental(const std::string& shopId) {
        presenter->OpenRentalPostDraftConfirm(shopId);
        // When a menu already stands, this wait ends at once; the ten frames after it are what
        // give a wrongly opened second menu time to appear.
        EXPECT_TRUE(Until([&] { return !Dialogs().empty() || !Menus().empty(); }));
        Settle(10);
    }
    // Index 0 resumes the draft and index 1 discards it. A failed ASSERT leaves only this helper
    // and the calling test runs on, so callers check the outcome again themselves.
    void PressDialog(std::size_t index) {
        ASSERT_EQ(Dialogs().size(), 1u);
        Tamsine::UI::DialogLayer* dialog = Dialogs().front();
        const auto buttons = DialogButtons(*dialog);
        ASSERT_GT(buttons.size(), index);
        clock.AdvanceSeconds(0.3);
        // The flag is static and shared by the buttons, so a value left by an earlier press would
        // carry over into this click.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(buttons[index]);
        Settle(20);
    }
    // Needs exactly one open menu and returns with a chooser on screen. It can be called again
    // after a chooser was closed, as long as the menu stands.
    void PressOutfitButton() {
        ASSERT_EQ(Menus().size(), 1u);
        clock.AdvanceSeconds(0.3);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(Menus().front()->coordBtn.Get());
        ASSERT_TRUE(Until([&] { return !Choosers().empty(); }));
        Settle(10);
    }
    // Finds the row by avatar id rather than by position. Rows turn up over several frames, so it
    // looks again after each one, at most 100 times, and then fails naming the id.
    void ChooseAvatar(std::int64_t avatarId) {
        ASSERT_EQ(Choosers().size(), 1u);
        Chooser* chooser = Choosers().front();
        Tamsine::UI::Avatar::AvatarSelectListItem* row = nullptr;
        for (int i = 0; i < 100 && !row; ++i) {
            // The chooser may have no layout group yet on the first rounds; that counts as a row
            // not found and leads to another try.
            if (auto* group = chooser->LayoutGroup())
                for (const auto& [index, item] : group->activeItems()) {
                    (void)index;
                    auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(item);
                    // Cells of another type or without a record are passed over, since their
                    // avatar cannot be compared.
                    if (cell && cell->Record() && cell->Record()->avatarId == avatarId) row = cell;
                }
            if (!row) Settle(1);
        }
        ASSERT_NE(row, nullptr) << "no row of avatar " << avatarId;
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(row->button.Get());
        Settle(20);
    }
    // The one outfit-scene load and its one argument.
    const Param* OnlyLoad() {
        // Uses EXPECT and an explicit return because googletest's ASSERT macros cannot be used in
        // a function that returns a value. Callers must check for null before reading the
        // argument.
        EXPECT_EQ(scenes.loads.size(), 1u) << "scene loads";
        if (scenes.loads.size() != 1) return nullptr;
        const RecordingScenes::Load& load = scenes.loads.front();
        EXPECT_EQ(load.type, Tamsine::SceneType::Coord);
        EXPECT_EQ(load.args.size(), 1u) << "scene arguments";
        if (load.args.size() != 1 || load.args.front().first != "rentalShopParam") {
            ADD_FAILURE() << "the argument is not rentalShopParam";
            return nullptr;
        }
        // The pointer form of any_cast gives null instead of throwing when the payload has another
        // type, so a wrong argument type also ends in the caller's null check.
        return std::any_cast<Param>(&load.args.front().second);
    }
    // Turns true with an avatar pick. Opening the menu or the chooser leaves it false, which the
    // tests check on both paths.
    bool RentalFlag() const { return tutorial->GetShopListViewTutorialInfo().second; }

    // SetUp hands this to both the avatar service and the rebuilt model, so the two work from the
    // same avatars.
    Tamsine::ClientUser::ClientUserAvatarModel myAvatars = CoordModelTesting::TwoAvatarsOfMine();
    std::unique_ptr<Tamsine::AvatarInfoService> avatarService;
    std::unique_ptr<Tamsine::Coord::CoordAvatarSelectPresenter> selector;
    RecordingScenes scenes;
    OneCampaignSwitch campaigns;
};

// The second tap comes while the first menu is open and must add neither a menu nor a scene load.
TEST_F(ShopRentalFlowTest, WithoutADraftTheMenuOpensAtOnceAndOnlyOnce) {
    TapRental("R1");
    EXPECT_TRUE(Dialogs().empty()) << "no question without a draft";
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_TRUE(Menus().front()->campaignObject->activeSelf());
    EXPECT_FALSE(Menus().front()->expireText->text().empty());
    TapRental("R1");
    EXPECT_EQ(Menus().size(), 1u) << "an open menu is not opened twice";
    EXPECT_TRUE(scenes.loads.empty());
}

TEST_F(ShopRentalFlowTest, AShopWithoutADetailOpensNothing) {
    // TapRental is no use here, because its wait for a dialog or a menu would itself report a
    // failure. The 60 frames give a late screen the chance to show up.
    presenter->OpenRentalPostDraftConfirm("nowhere");
    Settle(60);
    EXPECT_TRUE(Menus().empty());
    EXPECT_TRUE(Dialogs().empty());
}

// Resuming skips the menu and the chooser, so the avatar has to come from the draft: {77, 78}
// gives 77, and an empty list falls back to the model's current avatar.
TEST_F(ShopRentalFlowTest, ResumingStartsTheOutfitWithTheDraftsFirstAvatarOrTheCurrentOne) {
    const std::int64_t current = model->GetCurrentUserAvatarId();
    // With a current avatar of 0 the fallback case could not be told apart from an id that was
    // never filled in.
    ASSERT_NE(current, 0) << "the fixture's user has a current avatar";
    struct Case {
        const char* name;
        std::vector<std::int64_t> draftAvatars;
        std::int64_t expected;
    };
    const Case cases[] = {{"the draft's first avatar", {77, 78}, 77}, {"no avatar in the draft", {}, current}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OnlyLoad demands exactly one load, so the load of the previous case has to go first.
        scenes.loads.clear();
        StoreDraft("R1", c.draftAvatars);
        TapRental("R1");
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs().front()->message->text(), "作成が中断されたコーデがあります\n再開しますか？");
        EXPECT_TRUE(Menus().empty()) << "the menu waits for the answer";
        PressDialog(0);
        const Param* param = OnlyLoad();
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->avatarId, c.expected);
        EXPECT_EQ(param->postType, NewPostType::Avatar);
        EXPECT_EQ(param->rentalShopId, "R1");
        EXPECT_TRUE(Drafts().GetOrDefault("R1").has_value()) << "resuming keeps the draft";
        EXPECT_TRUE(Menus().empty());
        // Resuming has left the draft in place, so the case removes it to leave nothing for the
        // next one.
        Drafts().Clear("R1");
    }
}

// Leaving the question by the back key counts as discarding: both ways delete the draft of R1 and
// lead to the menu.
TEST_F(ShopRentalFlowTest, DiscardingOrDismissingDeletesOnlyThisShopsDraftAndOpensTheMenu) {
    struct Case {
        const char* name;
        bool byBackKey;
    };
    for (const Case& c : {Case{"discard button", false}, Case{"back key", true}}) {
        SCOPED_TRACE(c.name);
        StoreDraft("R1", {41});
        // A second draft under another shop shows that the deletion goes by shop id and does not
        // empty the whole store.
        StoreDraft("S1", {42});
        TapRental("R1");
        ASSERT_EQ(Dialogs().size(), 1u);
        if (c.byBackKey) {
            layers->OnBack();
            Settle(20);
        } else {
            const auto buttons = DialogButtons(*Dialogs().front());
            ASSERT_EQ(buttons.size(), 2u);
            PressDialog(1);
        }
        EXPECT_TRUE(Dialogs().empty());
        ASSERT_TRUE(Until([&] { return !Menus().empty(); }));
        EXPECT_FALSE(Drafts().GetOrDefault("R1").has_value());
        EXPECT_TRUE(Drafts().GetOrDefault("S1").has_value()) << "another shop's draft stays";
        EXPECT_TRUE(scenes.loads.empty());

        // The next tap finds no draft and goes straight to the menu.
        Menus().front()->Close(true);
        Settle(10);
        TapRental("R1");
        EXPECT_TRUE(Dialogs().empty());
        EXPECT_EQ(Menus().size(), 1u);
        Menus().front()->Close(true);
        Settle(10);
        Drafts().Clear("S1");
    }
}

// Follows the whole path from the tap to the scene argument, with avatar 42 picked in the chooser.
TEST_F(ShopRentalFlowTest, ChoosingAnAvatarLoadsTheOutfitSceneWithTheShopsItemsOnce) {
    ASSERT_FALSE(RentalFlag());
    TapRental("R1");
    PressOutfitButton();
    ASSERT_EQ(Choosers().size(), 1u);
    ChooseAvatar(42);
    const Param* param = OnlyLoad();
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->postType, NewPostType::Avatar);
    EXPECT_EQ(param->startEditMode, Tamsine::Coord::EditMode::AvatarOrRoom);
    EXPECT_EQ(param->avatarId, 42);
    EXPECT_EQ(param->rentalShopId, "R1");
    // A once though listed twice, B still to rent, the unknown Z left out; avatar rows before room rows.
    const std::vector<std::pair<std::string, bool>> items{{"A", true}, {"B", false}, {"C", true}, {"S", true}};
    EXPECT_EQ(param->rentalShopItem, items);
    EXPECT_EQ(param->rentalEndTime, Tamsine::TimeUtility::ServerTimeToUtcDateTime(RentalEnd).ToLocalTime());
    EXPECT_TRUE(param->postId.empty());
    EXPECT_FALSE(param->isFromDraft);
    EXPECT_TRUE(RentalFlag());
}

// Calls RentalCoordParam directly on a loaded detail, without any screens, since the list of items
// and the end time depend on the detail alone.
TEST_F(ShopRentalFlowTest, TheArgumentFollowsTheShopsRentalListAndSurvivesAnEndlessRentalTime) {
    auto loading = model->LoadGachaDetailAsync("R2", true);
    const auto loaded = Wait(std::move(loading));
    ASSERT_NE(loaded.second, nullptr);
    const Param param = ShopPresenter::RentalCoordParam(*loaded.second, NewPostType::Avatar, 41);
    const std::vector<std::pair<std::string, bool>> items{{"A", true}, {"B", true}, {"C", true}, {"S", true}};
    EXPECT_EQ(param.rentalShopItem, items) << "nothing left to rent: every item is marked rented";
    EXPECT_EQ(param.rentalEndTime, Engine::DateTime::MaxValue.ToLocalTime());
}

// The two closings differ in reach: closing the chooser leaves the menu, while closing the menu
// takes the chooser along.
TEST_F(ShopRentalFlowTest, TheChooserClosedWithoutAPickLoadsNothingAndGoesWithTheMenu) {
    TapRental("R1");
    PressOutfitButton();
    Choosers().front()->Close(true);
    Settle(20);
    EXPECT_TRUE(scenes.loads.empty());
    EXPECT_EQ(Menus().size(), 1u) << "the menu stays";
    // The chooser was open, but without a pick the flag stays unset.
    EXPECT_FALSE(RentalFlag());

    // Opening the chooser again also shows that the menu's button still works after a chooser was
    // dismissed.
    PressOutfitButton();
    Menus().front()->Close(false);
    Settle(40);
    EXPECT_TRUE(Choosers().empty()) << "the chooser goes with the menu";
    EXPECT_TRUE(scenes.loads.empty());
}

TEST_F(ShopRentalFlowTest, ASecondTapWhileTheQuestionStandsAsksNothingMore) {
    StoreDraft("R1", {41});
    presenter->OpenRentalPostDraftConfirm("R1");
    // Follows the first call with no frame in between, so it arrives before the dialog stands. The
    // later TapRental covers the other moment, with the dialog already on screen.
    presenter->OpenRentalPostDraftConfirm("R1");
    ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
    Settle(20);
    TapRental("R1");
    EXPECT_EQ(Dialogs().size(), 1u);
    PressDialog(1);
    ASSERT_TRUE(Until([&] { return !Menus().empty(); }));
    Menus().front()->Close(true);
    Settle(10);
    // Discarding deleted the draft, so a new one is needed to see that the block on repeated
    // questions ended with the answer.
    StoreDraft("R1", {41});
    TapRental("R1");
    EXPECT_EQ(Dialogs().size(), 1u) << "an answered question asks again next time";
}

// The back key discards the draft, but a dialog that ends because the presenter is disposed must
// not be taken for that answer: the draft stays and no menu follows.
TEST_F(ShopRentalFlowTest, DisposingWithTheQuestionOpenDoesNothingOnItsEnd) {
    StoreDraft("R1", {41});
    TapRental("R1");
    ASSERT_EQ(Dialogs().size(), 1u);
    presenter->Dispose();
    Settle(20);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(Menus().empty());
    EXPECT_TRUE(Drafts().GetOrDefault("R1").has_value()) << "a dialog closed by the dispose discards nothing";
    EXPECT_TRUE(scenes.loads.empty());
}

}  // namespace
}  // namespace ShopPresenterTesting
