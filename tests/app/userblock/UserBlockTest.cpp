/*
 * Checks the block model's stream of blocked ids and the open state of the block list presenter
 * built on that model, both up to and past Dispose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/userblock/BlockListPresenter.h"
#include "app/userblock/UserBlockModel.h"
#include "tests/app/SocialFixture.h"

namespace UserblockTesting {

using SocialTesting::StreamLog;

class UserBlockTest : public SocialTesting::SocialFixture {
protected:
    Tamsine::UserBlock::UserBlockModel model{{}};
};

TEST_F(UserBlockTest, EachAcceptedBlockIsToldOnceAndNothingAfterDispose) {
    StreamLog<std::string> blocks(model.BlockUserObs());
    model.OnBlocked("u1");
    // An empty id is not an accepted block, so it is missing from the values below.
    model.OnBlocked("");
    model.OnBlocked("u2");
    EXPECT_EQ(blocks.values, (std::vector<std::string>{"u1", "u2"}));

    model.Dispose();
    EXPECT_TRUE(blocks.completed);
    model.OnBlocked("u3");
    EXPECT_EQ(blocks.values.size(), 2u);
    // A second Dispose has to be harmless.
    model.Dispose();
}

TEST_F(UserBlockTest, BlockListOpensOnceClosesOnceAndEndsItsStreamOnDispose) {
    auto id = Engine::Guid::NewGuid();
    Tamsine::UserBlock::BlockListPresenter presenter(id, *layers, model);
    EXPECT_EQ(presenter.Id(), id);
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());

    presenter.OpenBlockedUserList();
    // Opening while open changes nothing, and neither does the second Close: the two pairs give
    // one closing.
    presenter.OpenBlockedUserList();
    EXPECT_TRUE(presenter.IsOpen());
    presenter.Close();
    presenter.Close();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(closed.values.size(), 1u);

    presenter.OpenBlockedUserList();
    presenter.Dispose();
    // Dispose closed the list that was still open, which counts as the second closing, before the
    // stream completed.
    EXPECT_EQ(closed.values.size(), 2u);
    EXPECT_TRUE(closed.completed);
    presenter.OpenBlockedUserList();
    EXPECT_FALSE(presenter.IsOpen());
}

}  // namespace UserblockTesting
