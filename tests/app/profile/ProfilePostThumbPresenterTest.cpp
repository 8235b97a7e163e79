/*
 * Drives the profile presenter through whole user actions on the local server: a profile is
 * opened, a button is pressed, frames run, and the outcome is read from the presenter, the model,
 * the open layers and the server's call counts. Answers arrive only while frames run, so each
 * action is followed by a settling step before the checks. Logs are attached to a stream before
 * the press or opening they watch, and call counts are taken just before the step they judge. A
 * second class repeats the setup with forty posts for paging and scrolling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/post/PostView.h"
#include "app/ui/profile/ProfileEditListItem.h"
#include "app/ui/profile/ProfileEditView.h"
#include "app/ui/profile/ProfileFanListItem.h"
#include "app/ui/profile/ProfileLinkItem.h"
#include "app/ui/profile/ProfileLinkListItem.h"
#include "app/ui/profile/ProfilePostGroupListItem.h"
#include "app/ui/profile/ProfilePostItem.h"
#include "app/ui/profile/ProfilePostFilterItem.h"
#include "app/ui/profile/ProfilePostTabListItem.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/platform/Browser.h"
#include "tests/app/profile/ProfilePresenterFixture.h"

namespace ProfilePresenterTesting {

using Mode = Tamsine::Post::PostThumbPresenter::ViewMode;
using Tamsine::SubLayerType;
using Tamsine::UI::Profile::ProfilePostGroupListItem;

class ProfilePostThumbPresenterTest : public ProfilePresenterFixture {
protected:
    // The viewer opened behind the profile, as the home scene does.
    Tamsine::UI::PostView* OpenViewerBehind() {
        // The grid is raised from the callback, when the viewer exists, so the viewer ends up
        // behind it. The null check covers a viewer opened with no profile on screen.
        Run(grids->OpenListAsync(false, false, [this](Tamsine::UI::PostView*) {
            if (Tamsine::UI::IPostThumbView* grid = grids->ThumbListView()) grid->MoveFront();
        }));
        Settle();
        return Viewer();
    }
    // Finds a post's button by joining two lists: the active cell gives a row id, the model's row
    // with that id gives the posts, and the position in postInfos is the position in items. A post
    // whose row is scrolled out has no active cell and ends in the failure below.
    void TapPost(const std::string& postId) {
        for (auto* cell : grids->CurrentProfileView()->ScrollListView()->ActiveCells()) {
            auto* group = dynamic_cast<ProfilePostGroupListItem*>(cell);
            if (!group) continue;
            for (const auto& row : profileModel->DisplayListData()) {
                const auto* data = dynamic_cast<const Tamsine::UI::Profile::ProfilePostGroupListItemData*>(row.get());
                if (!data || data->id != group->dataId) continue;
                // A row need not be full: seven posts in threes leave o01 alone in the last one,
                // so both sizes bound the index.
                for (std::size_t k = 0; k < data->postInfos.size() && k < group->items.size(); ++k)
                    if (data->postInfos[k].postInfo->postId == postId) {
                        Press(group->items[k]->postButton.Get());
                        Settle();
                        // Leaves all the loops at once: the tap has run frames, after which the
                        // cells and rows being walked may have changed.
                        return;
                    }
            }
        }
        ADD_FAILURE() << "no shown post " << postId;
    }
};

// The seed gives o01 the lowest time and o07 the highest, so the expected order is newest first.
// Seven posts make three rows, the last with o01 alone.
TEST_F(ProfilePostThumbPresenterTest, AnotherUsersProfileOpensOnItsScreenWithItsPostsInRowsOfThree) {
    StreamLog<Engine::Rx::Unit> closed(grids->ClosedObservable());
    ProfileView* view = Open(Other);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(grids->HasProfileView());
    EXPECT_FALSE(grids->IsProfileViewHidden());
    EXPECT_EQ(grids->CurrentMid(), Other);
    EXPECT_EQ(grids->ThumbListView(), view);
    EXPECT_EQ(CurrentMode(), Mode::List);
    EXPECT_EQ(profileModel->CurrentMid(), Other);
    EXPECT_FALSE(profileModel->IsSelf());
    EXPECT_EQ(ShownPostIds(), (std::vector<std::string>{"o07", "o06", "o05", "o04", "o03", "o02", "o01"}));
    EXPECT_EQ(GroupRowCount(), 3);
    // Both loading scopes ended with the opening.
    EXPECT_EQ(layers->LoadingCount(), 0);
    ASSERT_TRUE(view->loadingObj);
    EXPECT_FALSE(view->loadingObj->activeSelf());
    EXPECT_TRUE(closed.values.empty());
}

TEST_F(ProfilePostThumbPresenterTest, TheSameMidComesBackFromTheViewerWithoutARequestAndAnotherUserReplacesTheScreen) {
    StreamLog<Engine::Rx::Unit> closed(grids->ClosedObservable());
    ProfileView* first = Open(Other);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(OpenViewerBehind(), nullptr);
    // Taken after the viewer is open, so that whatever it asked for does not count as a request of
    // the reopening.
    const std::size_t profileCalls = CallsOf(ProfileMethod);
    const std::size_t pageCalls = CallsOf(PostListMethod);

    TapPost("o05");
    EXPECT_TRUE(grids->IsProfileViewHidden());
    EXPECT_EQ(CurrentMode(), Mode::Post);
    // o05 stands third in the list, so a viewer left at its first post would not pass.
    EXPECT_EQ(Viewer()->CurrentIndex().Value(), profileModel->IndexOf("o05"));

    // The home scene opens the same profile again: the kept screen is shown as it was.
    Run(grids->OpenProfile(Other, {}));
    Settle();
    EXPECT_EQ(grids->CurrentProfileView(), first);
    EXPECT_FALSE(grids->IsProfileViewHidden());
    EXPECT_EQ(CurrentMode(), Mode::List);
    EXPECT_EQ(CallsOf(ProfileMethod), profileCalls);
    EXPECT_EQ(CallsOf(PostListMethod), pageCalls);
    EXPECT_TRUE(closed.values.empty());

    // The back key on the viewer does the same.
    TapPost("o02");
    ASSERT_TRUE(grids->IsProfileViewHidden());
    grids->OnBackHeader();
    Settle();
    EXPECT_FALSE(grids->IsProfileViewHidden());
    EXPECT_EQ(CallsOf(ProfileMethod), profileCalls);

    // A different mid cannot reuse the kept screen: the old one closes, which gives the single
    // closed event, and one more profile request goes out.
    ProfileView* second = Open(Third);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_EQ(grids->CurrentMid(), Third);
    EXPECT_EQ(profileModel->CurrentMid(), Third);
    EXPECT_EQ(CallsOf(ProfileMethod), profileCalls + 1);
    EXPECT_EQ(Open<ProfileView>(SubLayerType::ProfileView).size(), 1u);
}

// The request count shows that an empty mid is turned away before the server is asked: 0 with
// nothing open, and still 1 after Other was opened.
TEST_F(ProfilePostThumbPresenterTest, AnEmptyMidOpensNothingAndLeavesAnOpenProfileAsItIs) {
    Run(grids->OpenProfile("", {}));
    EXPECT_FALSE(grids->HasProfileView());
    EXPECT_EQ(CallsOf(ProfileMethod), 0u);

    ProfileView* view = Open(Other);
    ASSERT_NE(view, nullptr);
    Run(grids->OpenProfile("", {}));
    EXPECT_EQ(grids->CurrentProfileView(), view);
    EXPECT_EQ(grids->CurrentMid(), Other);
    EXPECT_EQ(CallsOf(ProfileMethod), 1u);
}

TEST_F(ProfilePostThumbPresenterTest, OnlyAnotherUsersProfileOffersAchievementsAndTheOptionsReportAndBlock) {
    struct Case {
        std::string mid;
        bool other;
    };
    for (const Case& c : {Case{self, false}, Case{Other, true}}) {
        SCOPED_TRACE(c.mid);
        ProfileView* view = Open(c.mid);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->achievementButton->gameObject()->activeSelf(), c.other);
        EXPECT_EQ(view->optionButton->gameObject()->activeSelf(), c.other);
        // The profile is taken down here because opening Other again after the loop would
        // otherwise bring back the kept screen.
        grids->Clear();
        Settle();
    }

    StreamLog<ProfilePostThumbPresenter::UserTarget> reports(grids->OpenReportObs());
    StreamLog<ProfilePostThumbPresenter::UserTarget> blocks(grids->OpenBlockObs());
    StreamLog<std::string> achievements(grids->OpenAchievementObs());
    ProfileView* view = Open(Other);
    ASSERT_NE(view, nullptr);
    Press(view->achievementButton.Get());
    EXPECT_EQ(achievements.values, std::vector<std::string>{Other});

    using Option = Tamsine::Comment::OptionDialogView::OptionType;
    for (Option pressed : {Option::Report, Option::Block}) {
        Press(view->optionButton.Get());
        Settle();
        auto dialogs = Open<Tamsine::Comment::OptionDialogView>(SubLayerType::OptionDialog);
        ASSERT_EQ(dialogs.size(), 1u);
        std::vector<Option> shown;
        Tamsine::UI::ExButton* button = nullptr;
        for (const auto& option : dialogs[0]->buttons) {
            // Inactive buttons belong to options this menu does not offer. Leaving them out makes
            // shown the list a user sees, in its order.
            if (!option.button || !option.button->gameObject()->activeSelf()) continue;
            shown.push_back(option.type);
            if (option.type == pressed) button = option.button.Get();
        }
        EXPECT_EQ(shown, (std::vector<Option>{Option::Report, Option::Block}));
        Press(button);
        Settle();
        EXPECT_TRUE(Open<Tamsine::Comment::OptionDialogView>(SubLayerType::OptionDialog).empty());
    }
    const ProfilePostThumbPresenter::UserTarget target{Other, "Other user"};
    // Each log holds one target after both options were pressed, so neither press reached the
    // other's stream.
    EXPECT_EQ(reports.values, std::vector<ProfilePostThumbPresenter::UserTarget>{target});
    EXPECT_EQ(blocks.values, std::vector<ProfilePostThumbPresenter::UserTarget>{target});
}

// A press is reported even when no present may be sent: each case expects one request, and maySend
// in it carries the verdict. A mutual follow is enough without the fan club, a joined fan club is
// enough with a one-way follow, and a pending request counts for nothing.
TEST_F(ProfilePostThumbPresenterTest, APresentMaySendOnAMutualFollowOrAJoinedFanClubOnly) {
    using Relation = pb::FollowRelation;
    using Fan = pb::FanclubJoinStatus;
    struct Case {
        const char* name;
        Relation::Enum relation;
        Fan::Enum fan;
        bool maySend;
        bool fanMember;
    };
    const Case cases[] = {
        {"mutual", Relation::FRIEND, Fan::NONE, true, false},
        {"one-way", Relation::FOLLOWING, Fan::NONE, false, false},
        {"one-way, request pending", Relation::FOLLOWING, Fan::PENDING, false, false},
        {"one-way, fan", Relation::FOLLOWING, Fan::JOINED, true, true},
    };
    StreamLog<Tamsine::Post::PostPresenter::PresentRequest> presents(grids->OpenPresentObs());
    ProfileView* view = Open(Other);
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one open profile, so each pass overwrites the relation and the fan
        // status left by the case before.
        follows.AddFollowingInfo(Other, c.relation);
        follows.AddFollowedInfo(Other, c.relation);
        fans.AddFanStatus(Other, c.fan);
        Settle();
        auto* buttons = FirstCell<Tamsine::UI::Profile::ProfileOtherUserButtonListItem>();
        ASSERT_NE(buttons, nullptr);
        // Cleared before the press, not after it, so the size below counts this press alone and
        // the last case's request is still there after the loop.
        presents.values.clear();
        Press(buttons->presentButton.Get());
        ASSERT_EQ(presents.values.size(), 1u);
        const auto& ask = presents.values[0];
        ASSERT_NE(ask.owner, nullptr);
        EXPECT_EQ(ask.owner->Mid(), Other);
        EXPECT_EQ(ask.owner->Name().Value(), "Other user");
        EXPECT_EQ(ask.maySend, c.maySend);
        EXPECT_EQ(ask.isJoinedFan, c.fanMember);
    }
    // The receiver keeps its copy after the profile is gone.
    const auto kept = presents.values[0].owner;
    grids->Clear();
    Settle();
    EXPECT_EQ(kept->Mid(), Other);
}

// The status at opening picks the menu, the status at the press picks what its button does. In the
// last case they differ: the UnFollow menu is up, but the user is JOINED by then, so the follow
// stays and the fan list opens.
TEST_F(ProfilePostThumbPresenterTest, TheFollowStateMenuUnfollowsOpensTheJoinedFanClubsOrOnlyClosesByTheStatusWhenPressed) {
    using Fan = pb::FanclubJoinStatus;
    struct Case {
        const char* name;
        Fan::Enum whenOpened;
        Fan::Enum whenPressed;
        Tamsine::UI::OverlayMenuType menu;
        bool unfollows;
        bool opensFanList;
    };
    const Case cases[] = {
        {"no fan club", Fan::NONE, Fan::NONE, Tamsine::UI::OverlayMenuType::UnFollow, true, false},
        {"request pending", Fan::PENDING, Fan::PENDING, Tamsine::UI::OverlayMenuType::Pending, false, false},
        {"member", Fan::JOINED, Fan::JOINED, Tamsine::UI::OverlayMenuType::JoiningFanClub, false, true},
        // Read again when pressed: the join went through while the menu was open.
        {"joined meanwhile", Fan::NONE, Fan::JOINED, Tamsine::UI::OverlayMenuType::UnFollow, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamLog<Engine::Rx::Unit> fanLists(grids->OpenFanListObs());
        ASSERT_NE(Open(Other), nullptr);
        // Written again in each pass because the first case ends with the follow removed.
        follows.AddFollowingInfo(Other, pb::FollowRelation::FOLLOWING);
        fans.AddFanStatus(Other, c.whenOpened);
        Settle();
        auto* buttons = FirstCell<Tamsine::UI::Profile::ProfileOtherUserButtonListItem>();
        ASSERT_NE(buttons, nullptr);
        ASSERT_TRUE(buttons->unfollowButton->gameObject()->activeInHierarchy());
        Press(buttons->unfollowButton.Get());
        Settle();
        auto menus = Open<Tamsine::UI::OverlayMenu>(SubLayerType::OverlayMenu);
        ASSERT_EQ(menus.size(), 1u);
        Tamsine::UI::ExButton* action = nullptr;
        // The active view tells which menu is shown and supplies the button to press; a second
        // active view would fail the type check.
        for (const auto& view : menus[0]->views)
            if (view.view && view.view->activeSelf()) {
                EXPECT_EQ(view.type, c.menu);
                action = view.button.Get();
            }
        ASSERT_NE(action, nullptr);
        fans.AddFanStatus(Other, c.whenPressed);
        const auto following = follows.GetFollowingReactiveProperty(Other);
        ASSERT_TRUE(following);
        Press(action);
        // An unfollow goes to the server and back, which takes longer under load.
        SettleUntil([&] {
            return Open<Tamsine::UI::OverlayMenu>(SubLayerType::OverlayMenu).empty() &&
                   following->Value() == !c.unfollows;
        });
        // Extra frames give an unwanted unfollow or fan list time to show up before the checks.
        Settle(14);
        EXPECT_TRUE(Open<Tamsine::UI::OverlayMenu>(SubLayerType::OverlayMenu).empty());
        EXPECT_EQ(following->Value(), !c.unfollows);
        EXPECT_EQ(fanLists.values.size(), c.opensFanList ? 1u : 0u);
        grids->Clear();
        Settle();
    }
}

// The button is active when an action was handed to the opening. openWhenSelected records that the
// profile was still up while the action ran; afterwards the view is gone and the model has let go
// of the mid.
TEST_F(ProfilePostThumbPresenterTest, TheSelectButtonRunsItsActionAndThenClosesTheProfile) {
    ProfileView* plain = Open(Other);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->selectButton->gameObject()->activeSelf());
    // Otherwise the second opening, for the same mid, could come back with the kept screen that
    // was opened without an action.
    grids->Clear();
    Settle();

    int selected = 0;
    bool openWhenSelected = false;
    ProfileView* view = Open(Other, [&] {
        ++selected;
        openWhenSelected = grids->HasProfileView();
    });
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->selectButton->gameObject()->activeSelf());
    Press(view->selectButton.Get());
    Settle();
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(openWhenSelected);
    EXPECT_FALSE(grids->HasProfileView());
    EXPECT_EQ(profileModel->CurrentMid(), "");
}

// p-nobody is not among the seeded people, so its profile cannot be loaded. The screen opened for
// it closes again, with one closed event, one dialog and no loading scope left behind.
TEST_F(ProfilePostThumbPresenterTest, AProfileThatCannotBeLoadedTellsSoAndClosesItsScreen) {
    StreamLog<Engine::Rx::Unit> closed(grids->ClosedObservable());
    Run(grids->OpenProfile("p-nobody", {}));
    Settle();
    EXPECT_FALSE(grids->HasProfileView());
    EXPECT_TRUE(Open<ProfileView>(SubLayerType::ProfileView).empty());
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_EQ(DialogBodies(), std::vector<std::string>{ProfilePostThumbPresenter::LoadFailedText});
    EXPECT_EQ(layers->LoadingCount(), 0);

    // Nothing of the failed one is kept: opening it again asks again.
    const std::size_t calls = CallsOf(ProfileMethod);
    Run(grids->OpenProfile("p-nobody", {}));
    Settle();
    EXPECT_EQ(CallsOf(ProfileMethod), calls + 1);
    EXPECT_NE(Open(Other), nullptr);
}

// Dispose comes while the answer is held back and the answer is let through afterwards, so the
// opening has to finish on a disposed presenter. The half-opened screen and its loading scope must
// go, the streams must complete, and no failure dialog may appear.
TEST_F(ProfilePostThumbPresenterTest, DisposingWhileTheProfileLoadsClosesTheNewScreenAndEndsTheStreams) {
    StreamLog<std::string> messages(grids->OpenMessageObs());
    StreamLog<Engine::Rx::Unit> closed(grids->ClosedObservable());
    // The true at the end makes the server hold this answer until Release; HeldCount reports it
    // meanwhile.
    server->rpcScript().Enqueue(ProfileMethod, LocalServer::RpcOutcome{grpc::StatusCode::OK, "", {}, {}, true});
    Engine::Task<void> opening = grids->OpenProfile(Other, {});
    // Stops as soon as the request is held, after 20 frames at most. If it never arrives, the
    // check below ends the test before Dispose.
    for (int i = 0; i < 20 && server->rpcScript().HeldCount(ProfileMethod) == 0; ++i) clock.AdvanceFrames(1);
    ASSERT_EQ(server->rpcScript().HeldCount(ProfileMethod), 1u);
    ASSERT_TRUE(grids->HasProfileView());

    grids->Dispose();
    server->rpcScript().Release(ProfileMethod);
    Run(std::move(opening));
    Settle();
    EXPECT_FALSE(grids->HasProfileView());
    EXPECT_TRUE(Open<ProfileView>(SubLayerType::ProfileView).empty());
    EXPECT_EQ(layers->LoadingCount(), 0);
    EXPECT_TRUE(messages.completed);
    EXPECT_TRUE(closed.completed);
    EXPECT_TRUE(DialogBodies().empty());
    Run(grids->OpenProfile(Other, {}));
    EXPECT_FALSE(grids->HasProfileView());
}

// The second opening starts before the first has been run to its end, so the two overlap. The
// later mid must win in the presenter and in the model, and a loading scope left open by the
// earlier one would show in the count.
TEST_F(ProfilePostThumbPresenterTest, TwoOpeningsAtOnceLeaveOneScreenForTheLaterMid) {
    Engine::Task<void> first = grids->OpenProfile(Other, {});
    Engine::Task<void> second = grids->OpenProfile(Third, {});
    Run(std::move(first));
    Run(std::move(second));
    Settle();
    EXPECT_EQ(Open<ProfileView>(SubLayerType::ProfileView).size(), 1u);
    ASSERT_TRUE(grids->HasProfileView());
    EXPECT_EQ(grids->CurrentMid(), Third);
    EXPECT_EQ(profileModel->CurrentMid(), Third);
    EXPECT_EQ(layers->LoadingCount(), 0);
}

TEST_F(ProfilePostThumbPresenterTest, TheLinkSheetListsEveryLinkAndOpensOnlyWebAddresses) {
    // The browser is one shared instance that records the addresses it was told to open. A failed
    // ASSERT leaves the test before the Reset at its end, so the one here clears what an earlier
    // test may have left.
    Engine::Platform::Browser::Instance().Reset();
    ASSERT_NE(Open(Other), nullptr);
    auto* row = FirstCell<Tamsine::UI::Profile::ProfileLinkListItem>();
    ASSERT_NE(row, nullptr);
    Press(row->linkButton.Get());
    Settle();
    auto sheets = Open<Tamsine::UI::Profile::ProfileLinkBottomLayer>(SubLayerType::ProfileLinkDialog);
    ASSERT_EQ(sheets.size(), 1u);
    const auto& items = sheets[0]->Items();
    ASSERT_EQ(items.size(), 3u);
    // The javascript entry is listed like the others, in seeded order; the address is judged when
    // its button is pressed. The browser's record then holds the http address alone.
    EXPECT_EQ(items[0]->CurrentUrl(), "https://example.com/shop");
    EXPECT_EQ(items[1]->CurrentUrl(), "javascript:alert(1)");
    EXPECT_EQ(items[2]->CurrentUrl(), "http://example.org/blog");
    EXPECT_TRUE(Engine::Platform::Browser::Instance().Opened().empty());

    Press(items[1]->linkButton.Get());
    EXPECT_TRUE(Engine::Platform::Browser::Instance().Opened().empty());
    Press(items[2]->linkButton.Get());
    EXPECT_EQ(Engine::Platform::Browser::Instance().Opened(), std::vector<std::string>{"http://example.org/blog"});

    // A second tap on the row while the sheet is up opens no second sheet.
    Press(row->linkButton.Get());
    Settle();
    EXPECT_EQ(Open<Tamsine::UI::Profile::ProfileLinkBottomLayer>(SubLayerType::ProfileLinkDialog).size(), 1u);
    grids->Clear();
    Settle();
    EXPECT_TRUE(Open<Tamsine::UI::Profile::ProfileLinkBottomLayer>(SubLayerType::ProfileLinkDialog).empty());
    Engine::Platform::Browser::Instance().Reset();
}

TEST_F(ProfilePostThumbPresenterTest, TheButtonsOfTheProfileBecomeTheStreamsOfTheShownUser) {
    StreamLog<std::string> messages(grids->OpenMessageObs());
    StreamLog<ProfilePostThumbPresenter::FollowRequest> followLists(grids->OpenFollowSubject());
    StreamLog<ProfilePostThumbPresenter::BasicProfile> fanJoins(grids->OpenFanJoinDialogObs());
    ASSERT_NE(Open(Other), nullptr);
    // Written after the opening, so these values are in force when the buttons are pressed,
    // whatever the opening itself put into the stores.
    follows.AddFollowingInfo(Other, pb::FollowRelation::FOLLOWING);
    fans.AddFanStatus(Other, pb::FanclubJoinStatus::NONE);
    Settle();

    Press(FirstCell<Tamsine::UI::Profile::ProfileOtherUserButtonListItem>()->messageButton.Get());
    EXPECT_EQ(messages.values, std::vector<std::string>{Other});
    auto* card = FirstCell<Tamsine::UI::Profile::ProfileContentListItem>();
    ASSERT_NE(card, nullptr);
    // Both lists go out on one stream and differ in isFollower, so the two presses give true first
    // and false second.
    Press(card->followerListButton.Get());
    Press(card->followingListButton.Get());
    ASSERT_EQ(followLists.values.size(), 2u);
    EXPECT_EQ(followLists.values[0].mid, Other);
    EXPECT_EQ(followLists.values[0].userName, "Other user");
    EXPECT_TRUE(followLists.values[0].isFollower);
    EXPECT_EQ(followLists.values[1].mid, Other);
    EXPECT_FALSE(followLists.values[1].isFollower);
    auto* fanRow = FirstCell<Tamsine::UI::Profile::ProfileFanListItem>();
    ASSERT_NE(fanRow, nullptr);
    Press(fanRow->joinButton.Get());
    ASSERT_EQ(fanJoins.values.size(), 1u);
    ASSERT_NE(fanJoins.values[0], nullptr);
    EXPECT_EQ(fanJoins.values[0]->Mid(), Other);
}

TEST_F(ProfilePostThumbPresenterTest, TheOwnEditRowOpensTheEditMenuAndTheBulkSaveAndClearClosesTheMenu) {
    StreamLog<Engine::Rx::Unit> downloads(grids->OpenDlThumbObs());
    ASSERT_NE(Open(self), nullptr);
    auto* edit = FirstCell<Tamsine::UI::Profile::ProfileEditListItem>();
    ASSERT_NE(edit, nullptr);
    Press(edit->openDownloadThumbnailsButton.Get());
    EXPECT_EQ(downloads.values.size(), 1u);

    Press(edit->editButton.Get());
    Settle();
    Tamsine::UI::Profile::ProfileEditView* menu = grids->CurrentEditView();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Open<Tamsine::UI::Profile::ProfileEditView>(SubLayerType::ProfileEditView).size(), 1u);
    ASSERT_TRUE(menu->nameText);
    EXPECT_EQ(menu->nameText->text(), "Self");
    // Pressed again while it is up: still one menu.
    Press(edit->editButton.Get());
    Settle();
    EXPECT_EQ(Open<Tamsine::UI::Profile::ProfileEditView>(SubLayerType::ProfileEditView).size(), 1u);

    // Clear takes the menu down together with the profile, and the presenter must forget its
    // pointer too, or CurrentEditView would hand out a closed view.
    grids->Clear();
    Settle();
    EXPECT_EQ(grids->CurrentEditView(), nullptr);
    EXPECT_TRUE(Open<Tamsine::UI::Profile::ProfileEditView>(SubLayerType::ProfileEditView).empty());
}

// Going to the second filter and back gives both filters a loaded page. The deletion must then
// take o05 out of both: seven ids become six in one and four become three in the other, with no
// further page request.
TEST_F(ProfilePostThumbPresenterTest, APostDeletedInTheViewerLeavesEveryFilterAndTheFirstPageIsShownAgain) {
    ProfileView* view = Open(Other);
    ASSERT_NE(view, nullptr);
    auto* tab = FirstCell<Tamsine::UI::Profile::ProfilePostTabListItem>();
    ASSERT_NE(tab, nullptr);
    Tamsine::UI::Profile::ProfilePostFilterItem* filters = tab->filterItem.Get();
    ASSERT_EQ(filters->toggles.size(), 4u);
    using Ids = std::vector<std::string>;
    const auto shows = [this](Ids ids) {
        // The inner lambda keeps its own copy of ids, since the parameter ends when shows returns
        // while the condition is still being called.
        return [this, ids] { return ShownPostIds() == ids; };
    };
    filters->toggles[1].toggle->SetIsOn(true);
    SettleUntil(shows({"o07", "o05", "o03", "o01"}));
    EXPECT_EQ(ShownPostIds(), (Ids{"o07", "o05", "o03", "o01"}));
    filters->toggles[0].toggle->SetIsOn(true);
    SettleUntil(shows({"o07", "o06", "o05", "o04", "o03", "o02", "o01"}));
    const std::size_t pageCalls = CallsOf(PostListMethod);

    // The model was built on this events stream, so the deletion reaches it without a viewer being
    // open.
    events.OnNext({Tamsine::Post::Model::PostEvent::OneOfCase::DeleteByPostId, "o05", {}, std::nullopt});
    SettleUntil(shows({"o07", "o06", "o04", "o03", "o02", "o01"}));
    EXPECT_EQ(ShownPostIds(), (Ids{"o07", "o06", "o04", "o03", "o02", "o01"}));
    // 0 is also what a post that is gone gives, so the ids above, and not this line, prove the
    // removal.
    EXPECT_EQ(profileModel->IndexOf("o05"), 0);
    filters->toggles[1].toggle->SetIsOn(true);
    SettleUntil(shows({"o07", "o03", "o01"}));
    EXPECT_EQ(ShownPostIds(), (Ids{"o07", "o03", "o01"}));
    // Both filters came from their kept pages.
    EXPECT_EQ(CallsOf(PostListMethod), pageCalls);
}

// A profile of forty posts: pages of twelve, and a list long enough to scroll.
class ProfileOfFortyTest : public ProfilePostThumbPresenterTest {
protected:
    int OtherPostCount() const override { return 40; }
};

// Three pages of twelve posts fill the twelve rows at which loading by itself stops. The fourth
// page waits for the scroll to the end and brings the last four posts: 40 in threes is 13 full
// rows and one with a single post, so 14.
TEST_F(ProfileOfFortyTest, AShortFirstPageAsksForTheNextAtOnceAndTheEndOfTheListForMore) {
    ProfileView* view = Open(Other);
    ASSERT_NE(view, nullptr);
    // Twelve posts make four rows: the next pages come without scrolling, up to twelve rows.
    SettleUntil([this] { return GroupRowCount() >= 12; });
    EXPECT_EQ(CallsOf(PostListMethod), 3u);
    EXPECT_EQ(GroupRowCount(), 12);
    const std::size_t calls = CallsOf(PostListMethod);
    view->ScrollListView()->ToBottom();
    SettleUntil([this] { return GroupRowCount() > 12; });
    EXPECT_GT(CallsOf(PostListMethod), calls);
    EXPECT_EQ(GroupRowCount(), 14);
}

TEST_F(ProfileOfFortyTest, ChangingTheFilterScrollsTheTabRowToTheTopOfTheList) {
    ProfileView* view = Open(Other);
    ASSERT_NE(view, nullptr);
    int tabIndex = -1;
    const auto& rows = profileModel->DisplayListData();
    for (int i = 0; i < rows.Count() && tabIndex < 0; ++i)
        if (dynamic_cast<const Tamsine::UI::Profile::ProfilePostTabListItemData*>(rows[i].get())) tabIndex = i;
    // There must be rows above the tab: if it were first already, the scroll under test could not
    // be seen.
    ASSERT_GT(tabIndex, 0);
    EXPECT_EQ(view->ScrollListView()->CurrentDisplayIndexRp().Value().first, 0);
    const float listTop =
        view->ScrollListView()->gameObject()->GetComponent<Engine::RectTransform>()->GetWorldCorners()[1].y;
    // Looks the cell up at each call, since scrolling may give the row another cell. With no tab
    // cell shown it gives -1e9, far below the list: the first check accepts that as below the top,
    // the last one does not.
    const auto tabTop = [&] {
        auto* shownTab = FirstCell<Tamsine::UI::Profile::ProfilePostTabListItem>();
        return shownTab ? shownTab->RectTransform()->GetWorldCorners()[1].y : -1e9f;
    };
    EXPECT_LT(tabTop(), listTop - 100);

    auto* tab = FirstCell<Tamsine::UI::Profile::ProfilePostTabListItem>();
    ASSERT_NE(tab, nullptr);
    tab->filterItem->toggles[2].toggle->SetIsOn(true);
    // Only the even posts are mixes.
    const auto onlyMixes = [this] {
        // An empty list is ruled out by hand because all_of holds on an empty range, which could
        // end the wait between two filters. The last digit is enough for the parity: o40 ends in 0
        // and is even.
        const auto ids = ShownPostIds();
        return !ids.empty() && std::all_of(ids.begin(), ids.end(), [](const std::string& id) { return (id.back() - '0') % 2 == 0; });
    };
    SettleUntil(onlyMixes);
    EXPECT_TRUE(onlyMixes());
    EXPECT_EQ(profileModel->CurrentPostType(), pb::GetPostListRequest::MIX);
    const auto shown = ShownPostIds();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "o40");
    // The tab row began more than 100 units under the top edge of the list and must now meet it
    // within two.
    EXPECT_NEAR(tabTop(), listTop, 2.0f);
}

}  // namespace ProfilePresenterTesting
