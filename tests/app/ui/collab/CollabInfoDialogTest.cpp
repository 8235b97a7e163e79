/*
 * Checks how the information dialog turns the arguments of SetUp into texts, buttons and marks,
 * and what changes them afterwards. The local SetUp fills the dialog's long argument list from
 * Args and a Host, and Marks, Action and Fan turn visibility into short strings of 0 and 1. Later
 * changes come by two routes: a new fan status in the shared fans model, or a call to
 * ChangeFollowStatus. Several tests call SetUp repeatedly on one dialog, so they also check that
 * nothing of the earlier state stays.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CollabDialogFixture.h"
#include "app/ui/control/ExButton.h"

namespace CollabTesting {
namespace {

class CollabInfoDialogTest : public CollabDialogFixture {
protected:
    static constexpr const char* MutualCondition = "以下の条件で利用できます\n・相互フォロー";

    // The defaults describe a host with no follow either way, a visible action button, no fan-club
    // part and no fan stream.
    struct Args {
        std::string sub = MutualCondition;
        std::string label = "フォローする";
        bool showButton = true;
        bool isFollowing = false;
        bool isFollowed = false;
        bool showFanClub = false;
        bool withFanStream = false;
        bool withHost = true;
    };
    // The follow flags in args and the toggles in host are independent. A test may pass
    // isFollowing = true while the host's toggle stays off, and the marks are expected to follow
    // the flags.
    void SetUp(InfoDialog& dialog, const Args& args, const Host& host = {}) {
        // The model is made even when withHost is false, so a fan stream could still be passed
        // without a host, and the fixture's toggles are replaced in either case.
        auto model = MakeHost(host);
        // Left as constructed, this means that the caller has no fan stream to give.
        InfoDialog::FanStatus fan;
        if (args.withFanStream) fan = model->Basic().FanOfTargetStatus();
        dialog.SetUp("mix", "あなたのGLIMMを組み合わせた\n2ショットを作成", args.sub, args.label, args.showButton,
                     args.isFollowing, args.isFollowed, args.showFanClub, fan, "https://cdn/host.png",
                     args.withHost ? model : nullptr, {"Mio"});
    }
    static void Tap(const Engine::ObjectRef<Tamsine::UI::ExButton>& button) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button.Get());
    }
    // followertatus, followingStatus, friendStatus, fanJoinedStatus as 0/1.
    static std::string Marks(const InfoDialog& dialog) {
        std::string marks;
        for (const auto* mark :
             {&dialog.followertatus, &dialog.followingStatus, &dialog.friendStatus, &dialog.fanJoinedStatus})
            marks += Shown(*mark) ? '1' : '0';
        return marks;
    }
    // button, followingButton as 0/1.
    static std::string Action(const InfoDialog& dialog) {
        // "10" is the action button, "01" the following look that takes its place, and "00"
        // neither.
        return std::string(Shown(dialog.button) ? "1" : "0") + (Shown(dialog.followingButton) ? "1" : "0");
    }
    // fanClubButton, fanRequestedButton as 0/1.
    static std::string Fan(const InfoDialog& dialog) {
        // "10" offers the fan club, "01" shows the pending request, and "00" means the fan-club
        // part is hidden.
        return std::string(Shown(dialog.fanClubButton) ? "1" : "0") + (Shown(dialog.fanRequestedButton) ? "1" : "0");
    }
};

TEST_F(CollabInfoDialogTest, TheTextsAreTheCallersAndAnEmptyConditionIsHidden) {
    InfoDialog* dialog = OpenInfo();
    ASSERT_NE(dialog, nullptr);
    SetUp(*dialog, {.label = "フォローバック", .isFollowed = true});
    EXPECT_EQ(TextOf(dialog->title), "mix");
    EXPECT_EQ(TextOf(dialog->text), "あなたのGLIMMを組み合わせた\n2ショットを作成");
    EXPECT_EQ(TextOf(dialog->subText), MutualCondition);
    EXPECT_TRUE(Shown(dialog->subText));
    EXPECT_EQ(TextOf(dialog->buttonLabel), "フォローバック");

    // The same dialog is used again, so the condition line shown before has to be hidden, not just
    // left without text.
    SetUp(*dialog, {.sub = ""});
    EXPECT_FALSE(Shown(dialog->subText));
    SetUp(*dialog, {.sub = "以下の条件で利用できます\n・フォロー"});
    EXPECT_TRUE(Shown(dialog->subText)) << "a later condition line shows again";
}

TEST_F(CollabInfoDialogTest, TheActionAndTheMarksFollowTheStatesGiven) {
    struct Case {
        bool showButton, isFollowing, isFollowed;
        const char* action;  // button, following look
        const char* marks;   // follower, following, friend, fan joined
    };
    // showButton = false hides both looks of the action but leaves the marks alone: false, true,
    // true gives "00" with "0010". When it is true, isFollowing picks the look and isFollowed
    // affects only the marks.
    const Case cases[] = {
        {true, false, false, "10", "0000"}, {true, false, true, "10", "1000"}, {true, true, false, "01", "0100"},
        {true, true, true, "01", "0010"},   {false, false, true, "00", "1000"}, {false, true, true, "00", "0010"},
    };
    InfoDialog* dialog = OpenInfo();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showButton << c.isFollowing << c.isFollowed);
        // A joined fan still has no fan mark here.
        SetUp(*dialog, {.showButton = c.showButton, .isFollowing = c.isFollowing, .isFollowed = c.isFollowed},
              {.fan = pb::FanclubJoinStatus::JOINED});
        EXPECT_EQ(Action(*dialog), c.action);
        EXPECT_EQ(Marks(*dialog), c.marks);
    }
}

TEST_F(CollabInfoDialogTest, APendingRequestShowsThePendingLookUntilItEnds) {
    InfoDialog* dialog = OpenInfo();
    ASSERT_NE(dialog, nullptr);
    SetUp(*dialog, {.showFanClub = true, .withFanStream = true}, {.fan = pb::FanclubJoinStatus::PENDING});
    EXPECT_EQ(Fan(*dialog), "01");
    // "m-host" is the default mid of Host, so this reaches the stream given to SetUp. The dialog
    // must move from "01" to "10" without another SetUp.
    fans.AddFanStatus("m-host", pb::FanclubJoinStatus::NONE);
    EXPECT_EQ(Fan(*dialog), "10");
    // Going back to PENDING shows that the subscription outlives the first change.
    fans.AddFanStatus("m-host", pb::FanclubJoinStatus::PENDING);
    EXPECT_EQ(Fan(*dialog), "01");

    // Without a stream the fan club is offered; without the fan-club part nothing is.
    SetUp(*dialog, {.showFanClub = true});
    EXPECT_EQ(Fan(*dialog), "10");
    // The stream still reports PENDING, but showFanClub = false wins, so the pending look stays
    // hidden too.
    SetUp(*dialog, {.showFanClub = false, .withFanStream = true}, {.fan = pb::FanclubJoinStatus::PENDING});
    EXPECT_EQ(Fan(*dialog), "00");
}

TEST_F(CollabInfoDialogTest, ANewSetUpLeavesTheOldFanStreamBehind) {
    InfoDialog* dialog = OpenInfo();
    ASSERT_NE(dialog, nullptr);
    SetUp(*dialog, {.showFanClub = true, .withFanStream = true}, {.fan = pb::FanclubJoinStatus::PENDING});
    // The second SetUp passes no stream and another mid, so nothing about "m-host" should matter
    // to the dialog from here on.
    SetUp(*dialog, {.showFanClub = false}, {.mid = "m-other"});
    // If the first subscription were still alive, this change would turn the fan club on and Fan
    // would read "10" instead of "00".
    fans.AddFanStatus("m-host", pb::FanclubJoinStatus::NONE);
    EXPECT_EQ(Fan(*dialog), "00");
}

TEST_F(CollabInfoDialogTest, FollowingTheHostTurnsTheActionIntoTheFollowingLook) {
    struct Case {
        bool isFollowed;
        const char* marks;  // follower, following, friend, fan joined
    };
    for (const Case& c : {Case{true, "0010"}, Case{false, "0100"}}) {
        SCOPED_TRACE(c.isFollowed ? "the host follows" : "the host does not follow");
        InfoDialog* dialog = OpenInfo();
        ASSERT_NE(dialog, nullptr);
        SetUp(*dialog, {.isFollowing = false, .isFollowed = c.isFollowed});
        ASSERT_EQ(Action(*dialog), "10");
        // The call takes no arguments, so the dialog has to remember isFollowed from SetUp: true
        // leads to the friend mark, "0010", and false to the following mark, "0100".
        dialog->ChangeFollowStatus();
        EXPECT_EQ(Action(*dialog), "01");
        EXPECT_EQ(Marks(*dialog), c.marks);
        dialog->Dispose();
        clock.Advance();
    }
}

TEST_F(CollabInfoDialogTest, TheHostRowIsHiddenOnOpeningAndShownWithAHost) {
    InfoDialog* dialog = OpenInfo();
    ASSERT_NE(dialog, nullptr);
    // Checked before any SetUp, so the row must start hidden rather than show template content.
    EXPECT_FALSE(Shown(dialog->hostInfoItem));
    SetUp(*dialog, {.withHost = false});
    EXPECT_FALSE(Shown(dialog->hostInfoItem));
    // The picture URL was passed here as well, so an empty list shows that no picture is requested
    // without a host.
    EXPECT_TRUE(loads.empty());
    SetUp(*dialog, {}, {.name = "Sora"});
    EXPECT_TRUE(Shown(dialog->hostInfoItem));
    EXPECT_EQ(HostNameOf(dialog->hostInfoItem.Get()), "Sora");
    EXPECT_EQ(loads, std::vector<std::string>{"https://cdn/host.png"});
}

TEST_F(CollabInfoDialogTest, EachButtonEmitsItsTaps) {
    InfoDialog* dialog = OpenInfo();
    ASSERT_NE(dialog, nullptr);
    // The fan-club part is switched on so that its button can be tapped. The action button and the
    // host come from the defaults.
    SetUp(*dialog, {.showFanClub = true});
    std::vector<std::string> taps;
    Engine::CompositeDisposable subscriptions;
    dialog->ButtonObs().Subscribe([&](Engine::Rx::Unit) { taps.push_back("button"); }).AddTo(subscriptions);
    dialog->FanClubButtonObs().Subscribe([&](Engine::Rx::Unit) { taps.push_back("fan"); }).AddTo(subscriptions);
    dialog->HostPostButtonObs().Subscribe([&](Engine::Rx::Unit) { taps.push_back("post"); }).AddTo(subscriptions);
    dialog->HostProfileButtonObs().Subscribe([&](Engine::Rx::Unit) { taps.push_back("profile"); }).AddTo(subscriptions);
    Tap(dialog->fanClubButton);
    Tap(dialog->button);
    Tap(dialog->hostProfileButton);
    Tap(dialog->hostPostButton);
    // The order is that of the taps and differs from the order of the subscriptions, so an event
    // wired to the wrong button would show up.
    EXPECT_EQ(taps, (std::vector<std::string>{"fan", "button", "profile", "post"}));
    subscriptions.Dispose();
}

}  // namespace
}  // namespace CollabTesting
