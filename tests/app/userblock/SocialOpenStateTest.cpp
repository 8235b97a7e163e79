/*
 * Runs the fan, follow, like and block list presenters through the shared open-state checks, then
 * drives the fan presenter alone through closings that destroy or reopen it. The presenters work
 * on the fixture's layers, and their models draw on its follows and fans. An opening given
 * scopes.Factory() counts in scopes.held until it ends, so zero there shows that the scopes were
 * given back. The checks take the opening as a lambda returning a task, so openings that return
 * nothing or whose screen comes late are wrapped to hand back a completed one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/fan/Model.h"
#include "app/fan/Presenter.h"
#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/likelist/Model.h"
#include "app/likelist/Presenter.h"
#include "app/userblock/BlockListPresenter.h"
#include "app/userblock/UserBlockModel.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/SocialFixture.h"

namespace SocialTesting {
namespace {

// The open state the social screens share, checked on each of them: its life, and a presenter
// destroyed by its own closing handler, its close action or its released scope.
class SocialOpenStateTest : public SocialFixture {
protected:
    // Built after the base fixture's account, follows and fans, which they are handed, and
    // destroyed before them.
    Tamsine::Fan::Model fanModel{{}, fans};
    Tamsine::FollowList::Model followModel{{}, account, follows, fans};
    Tamsine::LikeList::Model likeModel{{}, account, follows, fans};
    Tamsine::UserBlock::UserBlockModel blocks{{}};

    // Held by unique_ptr so that a test or a check can destroy the presenter in the middle of one
    // of its own calls.
    std::unique_ptr<Tamsine::Fan::Presenter> MakeFan() {
        return std::make_unique<Tamsine::Fan::Presenter>(Engine::Guid::NewGuid(), *layers, follows, fanModel);
    }
};

Engine::Task<void> Done() { co_return; }

// The own club's screen comes later; its open state holds from the call on.
Engine::Task<void> Started(Engine::Task<Tamsine::UI::UserListView*> opening) {
    // The view is not waited for: the check gets a finished task and goes on while the screen is
    // still coming.
    opening.Forget();
    return Done();
}

TEST_F(SocialOpenStateTest, EachScreenClosesOncePerOpeningAndEndsWithDispose) {
    {
        auto fan = MakeFan();
        AppTesting::ExpectOpenStateLife(
            *fan, [&] { return Started(fan->OpenMyFanClub("ファン", {}, scopes.Factory(), {}, {})); },
            [&] { fan->Close(); });
        EXPECT_EQ(scopes.held, 0);
    }
    {
        Tamsine::FollowList::Presenter follow(Engine::Guid::NewGuid(), *layers, followModel);
        AppTesting::ExpectOpenStateLife(
            follow,
            [&] {
                follow.Open("u1", "User", {}, scopes.Factory(), {}, {});
                return Done();
            },
            [&] { follow.Close(); });
        EXPECT_EQ(scopes.held, 0);
    }
    {
        // This opening takes no scope factory, so there is no held count to compare afterwards.
        Tamsine::LikeList::Presenter likes(Engine::Guid::NewGuid(), *layers, user, likeModel);
        // The screen comes a frame later; the open state holds from the call on.
        AppTesting::ExpectOpenStateLife(
            likes,
            [&] {
                likes.Open("p1", 3).Forget();
                return Done();
            },
            [&] { likes.Close(); });
    }
    {
        Tamsine::UserBlock::BlockListPresenter blockList(Engine::Guid::NewGuid(), *layers, blocks);
        AppTesting::ExpectOpenStateLife(
            blockList,
            [&] {
                blockList.OpenBlockedUserList();
                return Done();
            },
            [&] { blockList.Close(); });
    }
}

TEST_F(SocialOpenStateTest, APresenterDestroyedByItsClosingHandlerLeavesNothingTouchingIt) {
    // The first lambda builds the presenter and hands over its ownership; the other two get it by
    // reference, since the test keeps no pointer to it.
    AppTesting::ExpectDestroyFromClosingHandlerIsSafe<Tamsine::Fan::Presenter>(
        [&] { return MakeFan(); },
        [&](Tamsine::Fan::Presenter& fan) { return Started(fan.OpenMyFanClub("ファン", {}, scopes.Factory(), {}, {})); },
        [](Tamsine::Fan::Presenter& fan) { fan.Close(); });
    AppTesting::ExpectDestroyFromClosingHandlerIsSafe<Tamsine::FollowList::Presenter>(
        [&] { return std::make_unique<Tamsine::FollowList::Presenter>(Engine::Guid::NewGuid(), *layers, followModel); },
        [&](Tamsine::FollowList::Presenter& follow) {
            follow.Open("u1", "User", {}, scopes.Factory(), {}, {});
            return Done();
        },
        [](Tamsine::FollowList::Presenter& follow) { follow.Close(); });
    EXPECT_EQ(scopes.held, 0);
}

// The close action and the released scope run the caller's code, which may end the presenter.
TEST_F(SocialOpenStateTest, AFanListDestroyedByItsCloseActionOrReleasedScopeEndsCleanly) {
    for (const bool byScope : {false, true}) {
        SCOPED_TRACE(byScope ? "released scope" : "close action");
        auto fan = MakeFan();
        // The log lives outside the presenter, so it can still be read once the presenter is gone.
        StreamLog<Engine::Rx::Unit> closed(fan->ClosedObservable());
        // Runs inside fan->Close(), so the presenter is destroyed while its own method is still on
        // the stack.
        auto destroy = [&] { fan.reset(); };
        fan->OpenFanList(
            "参加中のファンクラブ",
            [&] { return Engine::Disposable::Create([&] { if (byScope) destroy(); }); }, {},
            [&] { if (!byScope) destroy(); });
        fan->Close();
        EXPECT_EQ(fan, nullptr);
        // One closing is told even though the presenter ends halfway through it, and the stream
        // completes as well.
        EXPECT_EQ(closed.values.size(), 1u);
        EXPECT_TRUE(closed.completed);
    }
}

TEST_F(SocialOpenStateTest, AFanListReopenedByTheCloseActionOfTheOneItReplacesStays) {
    auto fan = MakeFan();
    int reopenedCloses = 0;
    fan->OpenFanList("A", scopes.Factory(), {}, [&] {
        fan->OpenFanList("from close", scopes.Factory(), {}, [&] { ++reopenedCloses; });
    });
    // Opening B closes A first, and A's close action opens a third list. That newest opening wins:
    // B does not take its place when control comes back here.
    auto replacing = fan->OpenMyFanClub("B", Tamsine::Fan::Presenter::TabStatus::Request, scopes.Factory(), {}, {});
    EXPECT_TRUE(fan->IsOpen());
    EXPECT_EQ(fan->Title(), "from close");
    EXPECT_EQ(fan->OpenScreen(), Tamsine::Fan::Presenter::Screen::FanList);
    // Three openings were given the factory, yet one scope is held: A's was released and B's is
    // not kept.
    EXPECT_EQ(scopes.held, 1);
    fan->Close();
    EXPECT_EQ(reopenedCloses, 1);
    EXPECT_EQ(scopes.held, 0);
}

}  // namespace
}  // namespace SocialTesting
