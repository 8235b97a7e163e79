/*
 * Opens, clears and disposes the like list presenter and checks the state it reports: whether it
 * is open, its post id, its count and its closed stream. The presenter is built on a model member,
 * so the model has to be declared before it. Opening a second post ends the first opening, which
 * makes the closed stream count ended openings rather than calls to Clear.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "app/likelist/Model.h"
#include "app/likelist/Presenter.h"
#include "tests/app/SocialFixture.h"

namespace LikelistTesting {

using Tamsine::LikeList::Presenter;
using SocialTesting::StreamLog;

class LikeListPresenterTest : public SocialTesting::SocialFixture {
protected:
    Tamsine::LikeList::Model model{{}, account, follows, fans};
    Presenter presenter{Engine::Guid::NewGuid(), *layers, user, model};
};

TEST_F(LikeListPresenterTest, TheListKeepsItsPostAndABoundedCount) {
    struct Case {
        std::int64_t given;
        std::int64_t shown;
    };
    // Negative counts come out as 0, so -5 gives 0, and the largest 64-bit value passes unchanged.
    for (const Case c : {Case{12, 12}, Case{0, 0}, Case{-5, 0}, Case{std::numeric_limits<std::int64_t>::min(), 0},
                         Case{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()}}) {
        SCOPED_TRACE(c.given);
        UiKitFixture::Await(presenter.Open("p1", c.given));
        EXPECT_TRUE(presenter.IsOpen());
        EXPECT_EQ(presenter.PostId(), "p1");
        EXPECT_EQ(presenter.LikeCount(), c.shown);
    }
}

TEST_F(LikeListPresenterTest, ClearClosesOnceAndAPostIsNeeded) {
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    UiKitFixture::Await(presenter.Open("", 3));
    EXPECT_FALSE(presenter.IsOpen());
    UiKitFixture::Await(presenter.Open("p1", 3));
    UiKitFixture::Await(presenter.Open("p2", 4));
    // The empty id opened nothing; the one event is p1 giving way to p2.
    EXPECT_EQ(closed.values.size(), 1u);
    presenter.Clear();
    presenter.Clear();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(presenter.PostId(), "");
    EXPECT_EQ(closed.values.size(), 2u);

    UiKitFixture::Await(presenter.Open("p1", 3));
    presenter.Dispose();
    // Dispose ends the opening of p1 before it completes the stream.
    EXPECT_EQ(closed.values.size(), 3u);
    EXPECT_TRUE(closed.completed);
    UiKitFixture::Await(presenter.Open("p1", 3));
    EXPECT_FALSE(presenter.IsOpen());
}

}  // namespace LikelistTesting
