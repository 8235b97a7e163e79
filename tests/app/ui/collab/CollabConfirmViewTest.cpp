/*
 * Drives the confirmation dialog through Setup and checks which of its parts are on screen and
 * what its tap streams carry. A test opens the dialog with OpenConfirm, hands Setup an event, a
 * picture URL, a host model and a list of strings, then reads the dialog's public parts directly.
 * The fixture keeps the toggles of the latest host and the picture URLs asked for, so tests can
 * change a follow state after Setup or count loads. Loops that open a dialog on every pass dispose
 * it and advance the clock before the next one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CollabDialogFixture.h"
#include "app/ui/control/ExButton.h"

namespace CollabTesting {
namespace {

using Tamsine::Post::UiEvent;
using Tamsine::UI::NewPostType;

class CollabConfirmViewTest : public CollabDialogFixture {
protected:
    // Presses with the app-wide button lock released before each, as taps seconds apart would be.
    static void Tap(const Engine::ObjectRef<Tamsine::UI::ExButton>& button) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button.Get());
    }
    // followerStatus, followingStatus, friendStatus, fanJoinedStatus as 0/1.
    static std::string Marks(const ConfirmView& view) {
        std::string marks;
        // A mark reads 1 only if it and its parents are active, so "0010" means the friend mark
        // alone is on screen. The case tables rely on this order.
        for (const auto* mark : {&view.followerStatus, &view.followingStatus, &view.friendStatus, &view.fanJoinedStatus})
            marks += Shown(*mark) ? '1' : '0';
        return marks;
    }
};

TEST_F(CollabConfirmViewTest, TheEventChoosesTitleExplanationAndKind) {
    struct Case {
        UiEvent event;
        const char* title;
        bool mix;
    };
    // Each pass opens a new dialog, so the Mix result cannot lean on what the Mashup Setup left
    // behind.
    for (const Case& c : {Case{UiEvent::Mashup, "switch", false}, Case{UiEvent::Mix, "mix", true}}) {
        SCOPED_TRACE(c.title);
        ConfirmView* view = OpenConfirm();
        ASSERT_NE(view, nullptr);
        view->Setup(c.event, "https://cdn/host.png", MakeHost({}), {"Mio"});
        EXPECT_EQ(TextOf(view->title), c.title);
        EXPECT_EQ(view->IsMix(), c.mix);
        // Both explanations are checked in both passes, since one must be hidden when the other is
        // shown.
        EXPECT_EQ(Shown(view->mixExplain), c.mix);
        EXPECT_EQ(Shown(view->mashupExplain), !c.mix);
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(CollabConfirmViewTest, TheRelationMarksShowHowTheUserAndTheHostStand) {
    struct Case {
        const char* name;
        // An empty optional is not the same as false: it makes MakeHost pass a null toggle, while
        // false passes a toggle that is off.
        std::optional<bool> following, followed;
        Status fan;
        const char* marks;  // follower, following, friend, fan joined
    };
    // Follower, following and friend exclude each other in these rows: when both flags are on,
    // friend stands alone. The fan mark is separate and comes on for JOINED, not for PENDING.
    const Case cases[] = {
        {"strangers", false, false, pb::FanclubJoinStatus::NONE, "0000"},
        {"the host follows", false, true, pb::FanclubJoinStatus::NONE, "1000"},
        {"the user follows", true, false, pb::FanclubJoinStatus::NONE, "0100"},
        {"mutual only", true, true, pb::FanclubJoinStatus::NONE, "0010"},
        {"a joined fan", false, false, pb::FanclubJoinStatus::JOINED, "0001"},
        {"a pending fan is no fan", true, true, pb::FanclubJoinStatus::PENDING, "0010"},
        {"no follow state", std::nullopt, std::nullopt, pb::FanclubJoinStatus::JOINED, "0001"},
    };
    // One dialog serves all rows, so Setup must also clear the marks of the row before: after
    // "mutual only" gives "0010", "a joined fan" must give "0001", not "0011".
    ConfirmView* view = OpenConfirm();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->Setup(UiEvent::Mix, "u", MakeHost({.following = c.following, .followed = c.followed, .fan = c.fan}), {});
        EXPECT_EQ(Marks(*view), c.marks);
    }
}

TEST_F(CollabConfirmViewTest, TheMarksFollowTheFollowingFlagUntilTheNextSetup) {
    ConfirmView* view = OpenConfirm();
    ASSERT_NE(view, nullptr);
    view->Setup(UiEvent::Mix, "u", MakeHost({.following = false, .followed = true}), {});
    EXPECT_EQ(Marks(*view), "1000");
    // The next MakeHost overwrites followingToggle, so this copy is the test's way to reach the
    // first host's flag later.
    auto firstFollowing = followingToggle;
    // No Setup follows this change. The view has to react to the toggle itself, and with followed
    // already true the marks go from "1000" to "0010".
    firstFollowing->SetIsOn(true);
    EXPECT_EQ(Marks(*view), "0010") << "following back makes the relation mutual";

    view->Setup(UiEvent::Mix, "u", MakeHost({.mid = "m-other", .following = false, .followed = false}), {});
    EXPECT_EQ(Marks(*view), "0000");
    // The first toggle was on, so this is a real change of value that a subscription left from the
    // first Setup would have something to react to.
    firstFollowing->SetIsOn(false);
    EXPECT_EQ(Marks(*view), "0000") << "the first host's flag no longer reaches the view";
    // The new host's toggle is the live one. This host does not follow the user, so the result is
    // "0100" and not "0010".
    followingToggle->SetIsOn(true);
    EXPECT_EQ(Marks(*view), "0100");
}

TEST_F(CollabConfirmViewTest, TheHostRowAndPictureShowOnlyWithAHost) {
    ConfirmView* view = OpenConfirm();
    ASSERT_NE(view, nullptr);
    view->Setup(UiEvent::Mashup, "https://cdn/host.png", MakeHost({.name = "Sora", .followed = true}), {"Mio", "Ren"});
    ASSERT_TRUE(Shown(view->hostInfoItem));
    EXPECT_EQ(HostNameOf(view->hostInfoItem.Get()), "Sora");
    // The whole list is compared, so a second request, for example one for the other strings
    // passed to Setup, would fail here.
    EXPECT_EQ(loads, std::vector<std::string>{"https://cdn/host.png"});

    // A host that is gone leaves neither its row nor its marks behind.
    view->Setup(UiEvent::Mashup, "https://cdn/other.png", nullptr, {});
    EXPECT_FALSE(Shown(view->hostInfoItem));
    EXPECT_EQ(Marks(*view), "0000");
    // The second URL differs from the first, so a count still at 1 means the loader was not asked
    // again, even though a URL was given.
    EXPECT_EQ(loads.size(), 1u);
    // The title comes from the event and is set even when the host is null.
    EXPECT_EQ(TextOf(view->title), "switch");
}

TEST_F(CollabConfirmViewTest, StartAndListTapsCarryTheKind) {
    for (const UiEvent event : {UiEvent::Mix, UiEvent::Mashup}) {
        const bool mix = event == UiEvent::Mix;
        SCOPED_TRACE(mix ? "mix" : "mashup");
        ConfirmView* view = OpenConfirm();
        ASSERT_NE(view, nullptr);
        view->Setup(event, "u", MakeHost({}), {});
        // A start carries the mix flag and the chosen post type together, while the list stream
        // carries the flag alone.
        std::vector<std::pair<bool, NewPostType>> starts;
        std::vector<bool> lists;
        Engine::CompositeDisposable taps;
        view->CollabObs().Subscribe([&](std::pair<bool, NewPostType> start) { starts.push_back(start); }).AddTo(taps);
        view->ListObs().Subscribe([&](bool isMix) { lists.push_back(isMix); }).AddTo(taps);
        Tap(view->historyBtn);
        Tap(view->avatarBtn);
        Tap(view->choiceBtn);
        Tap(view->listBtn);
        // The entries stand in tap order. The list tap must add nothing here, and the three start
        // taps must add nothing to lists.
        const std::vector<std::pair<bool, NewPostType>> expected = {
            {mix, NewPostType::History}, {mix, NewPostType::Avatar}, {mix, NewPostType::Choice}};
        EXPECT_EQ(starts, expected);
        EXPECT_EQ(lists, std::vector<bool>{mix});
        // The callbacks hold references to starts and lists, which end with this pass, so the
        // subscriptions are dropped first.
        taps.Dispose();
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(CollabConfirmViewTest, TheHostButtonsEmitTheirTaps) {
    ConfirmView* view = OpenConfirm();
    ASSERT_NE(view, nullptr);
    view->Setup(UiEvent::Mix, "u", MakeHost({}), {});
    // Both streams write to one list, so it shows the order as well as the source. The taps run in
    // the reverse order of the subscriptions, which would expose swapped buttons.
    std::vector<std::string> taps;
    Engine::CompositeDisposable subscriptions;
    view->HostPostButtonObs().Subscribe([&](Engine::Rx::Unit) { taps.push_back("post"); }).AddTo(subscriptions);
    view->HostProfileButtonObs().Subscribe([&](Engine::Rx::Unit) { taps.push_back("profile"); }).AddTo(subscriptions);
    Tap(view->hostProfileButton);
    Tap(view->hostPostButton);
    EXPECT_EQ(taps, (std::vector<std::string>{"profile", "post"}));
    subscriptions.Dispose();
}

TEST_F(CollabConfirmViewTest, ClosingTheViewInsideItsStartTapIsSafe) {
    ConfirmView* view = OpenConfirm();
    ASSERT_NE(view, nullptr);
    view->Setup(UiEvent::Mix, "u", MakeHost({}), {});
    int starts = 0;
    Engine::CompositeDisposable subscriptions;
    view->CollabObs()
        .Subscribe([&](std::pair<bool, NewPostType>) {
            ++starts;
            // This runs while the button is still delivering its click, so the rest of the click
            // handling continues after the view has been disposed.
            view->Dispose();
        })
        .AddTo(subscriptions);
    Tap(view->avatarBtn);
    // Extra frames give work put off by the click or the disposal time to run before the checks,
    // so a late second start would be counted.
    clock.AdvanceFrames(3);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(view->IsDestroyed());
    subscriptions.Dispose();
}

}  // namespace
}  // namespace CollabTesting
