// The scene's profile, fan-club, item and present openers: which profile stays, what the own
// profile tells, the fan-club tabs and the refresh on close, the item pop-up's footer, and the
// present rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/fan/Presenter.h"
#include "app/inventory/Presenter.h"
#include "app/master/ItemRepository.h"
#include "app/master/MasterHandler.h"
#include "localserver/ItemDetailStore.h"
#include "proto/master.pb.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/notification/Presenter.h"
#include "app/post/PostInfo.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/present/Presenter.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/ui/control/ExButton.h"
#include "engine/ui/PointerEventData.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserModel.h"
#include "app/home/HomeModel.h"
#include "app/notification/ActivityModel.h"
#include "tests/app/home/HomeSceneFixture.h"

namespace HomeSceneTests {

// Access rules do not apply to the arguments of an explicit instantiation, so a non-public member
// can be named there. Instantiating the template defines the friend MemberOf(Tag), which returns
// the pointer to that member.
template <class Tag, auto Member>
struct SceneStreamOf {
    friend auto MemberOf(Tag) { return Member; }
};
// The tag declares the function so that a call with a tag object finds it by argument-dependent
// lookup. Its return type is deduced, so the instantiation below has to come before the first
// call.
struct SelfProfileTag {
    friend auto MemberOf(SelfProfileTag);
};
template struct SceneStreamOf<SelfProfileTag, &HomeScene::openSelfProfileSubject>;
// A tag stands for one member. Using SelfProfileTag again for this stream would define the same
// function twice.
struct ItemConfirmTag {
    friend auto MemberOf(ItemConfirmTag);
};
template struct SceneStreamOf<ItemConfirmTag, &Tamsine::ItemDetail::ItemDetailService::confirmSubject>;

using Tamsine::Home::UiEvent;
using Strings = std::vector<std::string>;

// The tests compare three records kept by subscriptions: the openers told by the scene, the
// tellings of the own-profile stream, and the first pages of activities. Loaded() has to run
// first, since it makes the subscriptions.
class HomeSceneOpenProfileTest : public HomeSceneFixture {
protected:
    HomeScene& Loaded() {
        SignIn();
        HomeScene& home = LoadHome();
        EXPECT_EQ(LastEnd(), LoadEnd::Feed);
        // An opener is noted as its name and its first argument, such as "Profile other", or the
        // bare name when it has none, such as "FanList". Further arguments are dropped.
        // Subscribing after the load keeps whatever the load itself opened out of the record.
        openers = home.OpenerObservable().Subscribe(
            [this](const HomeScene::ViewerAction& a) { opened.push_back(a.name + (a.args.empty() ? "" : " " + a.args[0])); });
        // The filter type is ignored, so a first page of any filter adds one.
        firstPages = home.Model()->ActivityModel().FirstPageObservable().Subscribe(
            [this](pb::ActivityFilterType::Enum) { ++activityLoads; });
        selfOpens = (home.*MemberOf(SelfProfileTag{})).Subscribe([this](Engine::Rx::Unit) { ++selfProfiles; });
        return home;
    }
    void TearDown() override {
        // The callbacks hold this fixture, so they are cut off before the base class takes the
        // home down; an event sent during that teardown then reaches none of them.
        openers.Dispose();
        selfOpens.Dispose();
        firstPages.Dispose();
        HomeSceneFixture::TearDown();
    }
    std::string OwnMid() { return op->UserModel()->AccountEntity.Mid(); }
    int ActivityLoads() const { return activityLoads; }

    Strings opened;
    int selfProfiles = 0;
    int activityLoads = 0;
    Engine::Disposable firstPages;
    Engine::Disposable openers;
    Engine::Disposable selfOpens;
};

TEST_F(HomeSceneOpenProfileTest, AnyProfileClosesTheNewsPopUpButOnlyTheOwnTellsTheOwnProfileStream) {
    HomeScene& home = Loaded();
    struct Case {
        bool own;
        int selfProfiles;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.own ? "own" : "other");
        const std::string mid = c.own ? OwnMid() : "other";
        // Both cases share one home and one set of subscriptions, so the records are reset by
        // hand.
        selfProfiles = 0;
        opened.clear();
        Tamsine::Notification::Presenter* notices = home.NotificationPresenter();
        pb::NewsInfo news;
        news.set_id("n1");
        notices->OpenNewsDetail(news).Forget();
        // The pop-up has to be really open first, otherwise finding it closed later would prove
        // nothing.
        ASSERT_TRUE(RunUntilDone([&] { return notices->IsNewsPopUpOpen(); }));

        home.OpenProfile(mid);
        Tamsine::Profile::ProfilePostThumbPresenter* profile = home.ProfilePresenter();
        // The pop-up's close plays out over frames, slower under load.
        RunUntilDone([&] { return profile->HasProfileView() && !notices->IsNewsPopUpOpen() && !opened.empty(); });
        ASSERT_TRUE(profile->HasProfileView());
        EXPECT_EQ(profile->ProfileModel().CurrentMid(), mid);
        EXPECT_FALSE(notices->IsNewsPopUpOpen());
        EXPECT_EQ(selfProfiles, c.selfProfiles);
        EXPECT_EQ(opened, (Strings{"Profile " + mid}));
        // Without this the first case's profile would still be in front when the second opens, and
        // the test would cover replacement instead.
        profile->Clear();
        Run(5);
    }
}

TEST_F(HomeSceneOpenProfileTest, AProfileOpenedOverOneInFrontReplacesIt) {
    HomeScene& home = Loaded();
    Tamsine::Profile::ProfilePostThumbPresenter* profile = home.ProfilePresenter();
    home.OpenProfile("other");
    Run(20);
    ASSERT_TRUE(profile->HasProfileView());
    ASSERT_FALSE(profile->IsProfileViewHidden());
    int closes = 0;
    // Subscribed once the first profile is up, so the count covers the replacement alone. Exactly
    // one closing is expected: the old profile goes and the new one stays.
    auto watch = profile->ClosedObservable().Subscribe([&closes](Engine::Rx::Unit) { ++closes; });
    home.OpenProfile(OwnMid());
    Run(20);
    watch.Dispose();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(profile->HasProfileView());
    EXPECT_EQ(profile->ProfileModel().CurrentMid(), OwnMid());
}

TEST_F(HomeSceneOpenProfileTest, AnEmptyMidLeavesNoProfileAndTellsNothing) {
    HomeScene& home = Loaded();
    Tamsine::Notification::Presenter* notices = home.NotificationPresenter();
    pb::NewsInfo news;
    news.set_id("n1");
    notices->OpenNewsDetail(news).Forget();
    // An empty mid stops before the news pop-up is closed, so the pop-up remains, in contrast to a
    // real mid, which closes it.
    home.OpenProfile("");
    Run(20);
    EXPECT_FALSE(home.ProfilePresenter()->HasProfileView());
    EXPECT_TRUE(notices->IsNewsPopUpOpen());
    EXPECT_EQ(selfProfiles, 0);
}

TEST_F(HomeSceneOpenProfileTest, EachFanClubEventOpensItsTabAndClosingTheListRefreshesTheActivities) {
    HomeScene& home = Loaded();
    OpenNotices(home);
    using Fans = Tamsine::Fan::Presenter;
    struct Case {
        UiEvent event;
        Fans::TabStatus tab;
        std::string opener;
    };
    for (const Case& c : {Case{UiEvent::OpenMyFanMember, Fans::TabStatus::Fan, "MyFanClub Fan"},
                          Case{UiEvent::OpenMyFanRequest, Fans::TabStatus::Request, "MyFanClub Request"}}) {
        SCOPED_TRACE(c.opener);
        opened.clear();
        home.OpenMyFanClub(c.event);
        Run(10);
        Fans* fans = home.FanPresenter();
        ASSERT_EQ(fans->OpenScreen(), Fans::Screen::MyFanClub);
        EXPECT_EQ(fans->CurrentTab(), c.tab);
        EXPECT_EQ(fans->Title(), "Myファンクラブ");
        EXPECT_EQ(opened, (Strings{c.opener}));
        // Opening the notices may still be fetching activities. That load has to finish before the
        // count is taken, or it would be mistaken for the refresh caused by closing.
        WaitForActivityLoad(home);
        const int before = ActivityLoads();
        fans->Close();
        Run(10);
        EXPECT_EQ(ActivityLoads(), before + 1);
        // The extra frames would reveal a second refresh, for instance from a subscription left
        // over from the first pass of the loop.
        Run(10);
        EXPECT_EQ(ActivityLoads(), before + 1);  // once per closing
    }
}

TEST_F(HomeSceneOpenProfileTest, TheJoinedFanClubsOpenTheChosenOwnersProfile) {
    HomeScene& home = Loaded();
    home.OpenFanList();
    Run(10);
    Tamsine::Fan::Presenter* fans = home.FanPresenter();
    ASSERT_EQ(fans->OpenScreen(), Tamsine::Fan::Presenter::Screen::FanList);
    EXPECT_EQ(fans->Title(), "参加中のファンクラブ");
    // Choosing an owner goes through the scene's ordinary profile opener, so the record holds
    // "FanList" and then "Profile other".
    fans->Select("other");
    Run(20);
    EXPECT_EQ(opened, (Strings{"FanList", "Profile other"}));
    EXPECT_EQ(home.ProfilePresenter()->ProfileModel().CurrentMid(), "other");
}

TEST_F(HomeSceneOpenProfileTest, APresentForAUserWhoMayNotGetOneShowsTheRulesInstead) {
    HomeScene& home = Loaded();
    const std::shared_ptr<Tamsine::Post::PostInfo> post = home.MainPostPresenter()->GetSource(0);
    ASSERT_NE(post, nullptr);
    // The second half points into the user info held by the first, so the post's owner data has to
    // stay alive as long as this value is used.
    const Tamsine::Present::Presenter::Profile owner(post->ownerUserInfo, &post->ownerUserInfo->Basic());
    Tamsine::Present::Presenter* present = home.PresentPresenter();

    // The first flag says whether the user may get a present. False leads to the rules dialog for
    // this owner and leaves the present screen closed; true opens the screen, and the second flag
    // arrives there as isDirectBuy.
    home.OpenPresent(owner, false, false);
    Run(5);
    EXPECT_EQ(present->InfoDialogProfile(), owner);
    EXPECT_FALSE(present->IsOpen());

    home.OpenPresent(owner, true, true);
    Run(10);
    ASSERT_TRUE(present->Opened().has_value());
    EXPECT_EQ(present->Opened()->mid, "other");
    EXPECT_TRUE(present->Opened()->isDirectBuy);
    // The refused attempt is told to the opener stream as well, so an entry there does not mean
    // that the present screen opened.
    EXPECT_EQ(opened, (Strings{"Present other", "Present other"}));
}

TEST_F(HomeSceneOpenProfileTest, AnItemConfirmedInItsPopUpIsPresentedOnlyWhileThePresentScreenIsOpen) {
    HomeScene& home = Loaded();
    const std::shared_ptr<Tamsine::Post::PostInfo> post = home.MainPostPresenter()->GetSource(0);
    ASSERT_NE(post, nullptr);
    const Tamsine::Present::Presenter::Profile owner(post->ownerUserInfo, &post->ownerUserInfo->Basic());
    Tamsine::Present::Presenter* present = home.PresentPresenter();
    // The item service's confirm stream is fed directly, which stands for a confirmation in the
    // item pop-up without building one.
    auto& confirms = op->ItemDetail()->*MemberOf(ItemConfirmTag{});

    home.OpenPresent(owner, true, false);
    home.OpenPresent(owner, true, false);  // a repeated tap
    Run(10);
    ASSERT_TRUE(present->IsOpen());
    // The result is read without running a frame, so the present screen must take the item within
    // this call. The owner opened before is paired with it, giving "other" and "item-7".
    confirms.OnNext(std::string("item-7"));
    ASSERT_TRUE(present->OpenedConfirm().has_value());
    EXPECT_EQ(*present->OpenedConfirm(), (std::pair<std::string, std::string>{"other", "item-7"}));

    present->Close();
    Run(5);
    confirms.OnNext(std::string("item-8"));
    // The confirmation of item-7 may still be remembered after the close, so the check rules out
    // item-8 alone and does not demand an empty value.
    EXPECT_FALSE(present->OpenedConfirm().has_value() && present->OpenedConfirm()->second == "item-8");
}

// The guest's first avatar wears its only dress; "tee_009" is owned by nobody.
class HomeSceneItemDetailTest : public HomeSceneOpenProfileTest {
protected:
    // An item has to be known on both sides: the master table gives its name and category, and the
    // server's detail store gets an entry for the pop-up to fetch. Items added here need both.
    HomeScene& LoadedWithItems() {
        HomeScene& home = Loaded();
        pb::MasterData table;
        table.set_name("ItemMaster");
        table.set_checksum("item-detail-test");
        for (const char* id : {"dress_001", "tee_009"}) {
            pb::ItemMaster::Data* row = table.mutable_item()->add_data_list();
            row->set_item_id(id);
            row->set_name(id);
            row->set_category(pb::DRESS);
            server->itemDetails().PutExtra(id, "");
        }
        // Update is called on the concrete repository. The cast to a reference throws
        // std::bad_cast if the master holds another implementation, so the test stops there
        // instead of going on without its items.
        auto& items = dynamic_cast<Tamsine::Master::ItemRepository&>(op->Master()->Item());
        items.Update(table);
        return home;
    }
    Tamsine::UI::ItemDetailView* OpenDetail() {
        auto* layer = op->Layer();
        auto all = layer->GetAll<Tamsine::UI::ItemDetailView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::ItemDetail);
        // The last pop-up on the layer is taken, or null when there is none. Tests close the
        // previous one before opening another so that they do not read the old one.
        return all.empty() ? nullptr : all.back();
    }
};

TEST_F(HomeSceneItemDetailTest, APopUpOpenedWithoutAnItemActionHasNoFooterButton) {
    HomeScene& home = LoadedWithItems();
    std::vector<std::string> picked;
    // The empty action hides the footer even though a label is passed. The second opening differs
    // by having an action, and shows the footer with its own label.
    home.OpenItemDetail("tee_009", false, {}, "OK", true);
    Run(20);
    Tamsine::UI::ItemDetailView* view = OpenDetail();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->footerRect->gameObject()->activeSelf());
    view->Close(true);
    Run(10);

    home.OpenItemDetail("tee_009", false, [&picked](const std::string& id) { picked.push_back(id); }, "選ぶ", true);
    Run(20);
    view = OpenDetail();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->footerRect->gameObject()->activeSelf());
    EXPECT_EQ(view->footerButtonLabel->text(), "選ぶ");
    EXPECT_TRUE(view->footerButton->interactable());
    EXPECT_EQ(opened, (Strings{"ItemDetail tee_009", "ItemDetail tee_009"}));
}

TEST_F(HomeSceneItemDetailTest, PickingMarksAWornItemWithTheOtherLabelAndADisabledButton) {
    struct Case {
        std::string item;
        std::string label;
        bool interactable;
    };
    HomeScene& home = LoadedWithItems();
    user().InventoryEntity.LoadAsync().Forget();
    Run(30);
    // The call passes two labels: 選ぶ for an item that can be picked and, as the last argument, 着用中
    // for one already worn. The worn dress_001 must show the latter with a disabled button,
    // tee_009 the former with a button that works.
    for (const Case& c : {Case{"dress_001", "着用中", false}, Case{"tee_009", "選ぶ", true}}) {
        SCOPED_TRACE(c.item);
        std::vector<std::string> picked;
        home.OpenInventorySelectMode(false, [&picked](const std::string& id) { picked.push_back(id); }, {}, "選ぶ",
                                     "選択", "", true, "着用中");
        Run(20);
        Tamsine::Inventory::Presenter* inventory = home.InventoryPresenter();
        ASSERT_TRUE(inventory->IsOpen());
        ASSERT_TRUE(inventory->Select(c.item));
        Run(20);
        Tamsine::UI::ItemDetailView* view = OpenDetail();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->footerButtonLabel->text(), c.label);
        EXPECT_EQ(view->footerButton->interactable(), c.interactable);
        if (c.interactable) {
            // The pick goes to the caller, and the list closes.
            Tamsine::UI::ExButton::SetAnyProcess(false);
            Engine::PointerEventData click;
            click.SetButton(Engine::PointerEventData::InputButton::Left);
            view->footerButton->OnPointerClick(click);
            Run(10);
            EXPECT_EQ(picked, (Strings{c.item}));
            EXPECT_FALSE(inventory->IsOpen());
        }
        // The worn item's pop-up is still up because its button was not pressed, while the picked
        // one's may have closed already, hence the null check. The inventory is cleared as well
        // before the next case opens it.
        if (Tamsine::UI::ItemDetailView* still = OpenDetail()) still->Close(true);
        Run(10);
        inventory->Clear();
        Run(5);
    }
}

}  // namespace HomeSceneTests
