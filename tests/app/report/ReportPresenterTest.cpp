#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/report/Presenter.h"
#include "app/user/UserReportModel.h"
#include "app/userblock/UserBlockModel.h"
#include "tests/app/SocialFixture.h"

namespace ReportTesting {

using Tamsine::Report::Presenter;
using SocialTesting::StreamLog;

class ReportPresenterTest : public SocialTesting::SocialFixture {
protected:
    Tamsine::User::UserReportModel reports{{}};
    Tamsine::UserBlock::UserBlockModel blocks{{}};
    Presenter presenter{Engine::Guid::NewGuid(), *layers, follows, reports, blocks};

    void Await(Engine::Task<void> task) { UiKitFixture::Await(std::move(task)); }
};

struct OpenCase {
    const char* name;
    std::function<Engine::Task<void>(Presenter&)> open;
    Presenter::Target expected;
};

TEST_F(ReportPresenterTest, EachScreenKeepsWhatItWasOpenedFor) {
    const OpenCase cases[] = {
        {"post", [](Presenter& p) { return p.OpenPostReportView("p1", "u1"); },
         {Presenter::ViewKind::Post, "p1", "u1", "", false}},
        {"comment", [](Presenter& p) { return p.OpenCommentReportView("c1", "u2", "Ann", [] {}); },
         {Presenter::ViewKind::Comment, "c1", "u2", "Ann", false}},
        {"user", [](Presenter& p) { return p.OpenUserReportView("u3", "Bob"); },
         {Presenter::ViewKind::User, "", "u3", "Bob", false}},
        {"message", [](Presenter& p) { return p.OpenMessageReportView("m1", "u4", "Cy", {}); },
         {Presenter::ViewKind::Message, "m1", "u4", "Cy", false}},
        {"block", [](Presenter& p) { return p.OpenBlockDialog("u5", "Di", true, {}); },
         {Presenter::ViewKind::Block, "", "u5", "Di", true}},
    };
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Await(c.open(presenter));
        ++opened;
        ASSERT_TRUE(presenter.IsOpen());
        const auto& target = presenter.OpenTarget();
        EXPECT_EQ(target.kind, c.expected.kind);
        EXPECT_EQ(target.targetId, c.expected.targetId);
        EXPECT_EQ(target.mid, c.expected.mid);
        EXPECT_EQ(target.name, c.expected.name);
        EXPECT_EQ(target.isOptional, c.expected.isOptional);
        // The screen a new one replaces has ended.
        EXPECT_EQ(closed.values.size(), static_cast<std::size_t>(opened - 1));
    }
    presenter.Close();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(presenter.OpenTarget().kind, Presenter::ViewKind::None);
    EXPECT_EQ(closed.values.size(), std::size(cases));
}

TEST_F(ReportPresenterTest, ClosingWithoutABlockNeverRunsTheBlockActionAndDisposeEndsTheStreams) {
    int blockActions = 0;
    Await(presenter.OpenCommentReportView("c1", "u2", "Ann", [&] { ++blockActions; }));
    StreamLog<std::string> blocked(presenter.BlockUserObs());
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    presenter.Dispose();
    EXPECT_EQ(blockActions, 0);
    EXPECT_TRUE(blocked.values.empty());
    EXPECT_TRUE(blocked.completed);
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_TRUE(closed.completed);

    Await(presenter.OpenUserReportView("u3", "Bob"));
    EXPECT_FALSE(presenter.IsOpen());
}

TEST_F(ReportPresenterTest, AFinishedBlockTellsTheUserClosesTheFlowThenRunsItsActionOnce) {
    StreamLog<std::string> blocked(presenter.BlockUserObs());
    presenter.CompleteBlock();  // no flow open
    EXPECT_TRUE(blocked.values.empty());

    std::vector<std::string> order;
    Await(presenter.OpenUserReportView("u2", "Ann", [&] { order.push_back(presenter.IsOpen() ? "open" : "closed"); }));
    StreamLog<Engine::Rx::Unit> closed(presenter.ClosedObservable());
    presenter.CompleteBlock();
    presenter.CompleteBlock();
    EXPECT_EQ(blocked.values, (std::vector<std::string>{"u2"}));
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"closed"}));
}

}  // namespace ReportTesting
