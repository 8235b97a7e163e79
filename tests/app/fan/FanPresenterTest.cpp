#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/fan/Model.h"
#include "app/fan/Presenter.h"
#include "app/user/ProfileBasicModel.h"
#include "tests/app/SocialFixture.h"

namespace FanTesting {

using Tamsine::Fan::Presenter;
using SocialTesting::StreamLog;

class FanPresenterTest : public SocialTesting::SocialFixture {
protected:
    Tamsine::Fan::Model model{{}, fans};
    std::unique_ptr<Presenter> presenter =
        std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, follows, model);
    std::vector<std::string> selected;
    int closes = 0;

    void OpenList() {
        presenter->OpenFanList("参加中のファンクラブ", scopes.Factory(),
                               [this](const std::string& mid) { selected.push_back(mid); }, [this] { ++closes; });
    }
};

TEST_F(FanPresenterTest, RemovingAUserFromNoRowsLeavesNoRows) {
    model.RemoveUser("u1");
    EXPECT_TRUE(model.Rows().empty());
    model.Dispose();
    EXPECT_TRUE(model.Rows().empty());
}

TEST_F(FanPresenterTest, TheJoinedListHoldsItsScopeUntilItClosesAndRunsOnCloseOnce) {
    StreamLog<Engine::Rx::Unit> closed(presenter->ClosedObservable());
    OpenList();
    EXPECT_EQ(presenter->OpenScreen(), Presenter::Screen::FanList);
    EXPECT_EQ(presenter->Title(), "参加中のファンクラブ");
    EXPECT_EQ(scopes.held, 1);

    presenter->Select("owner1");
    EXPECT_EQ(selected, std::vector<std::string>{"owner1"});

    presenter->Clear();
    presenter->Clear();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closed.values.size(), 1u);
    // A closed list chooses nothing.
    presenter->Select("owner2");
    EXPECT_EQ(selected.size(), 1u);
}

TEST_F(FanPresenterTest, OpeningTheOwnClubEndsTheOpenListFirst) {
    OpenList();
    UiKitFixture::Await(presenter->OpenMyFanClub("Myファンクラブ", Presenter::TabStatus::Request, scopes.Factory(), {}, {}));
    EXPECT_EQ(presenter->OpenScreen(), Presenter::Screen::MyFanClub);
    EXPECT_EQ(presenter->CurrentTab(), Presenter::TabStatus::Request);
    EXPECT_EQ(presenter->Title(), "Myファンクラブ");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scopes.handedOut, 2);
    EXPECT_EQ(scopes.held, 1);
}

TEST_F(FanPresenterTest, TheJoinDialogNeedsAProfile) {
    presenter->OpenFanJoinDialog(nullptr, true);
    EXPECT_FALSE(presenter->IsOpen());

    pb::UserProfileSummary summary;
    summary.set_mid("host");
    summary.set_name("Host");
    std::shared_ptr<const Tamsine::ClientUser::IReadOnlyProfileBasicModel> host =
        std::make_shared<Tamsine::ClientUser::ProfileBasicModel>(summary, &fans, false);
    presenter->OpenFanJoinDialog(host, true);
    EXPECT_EQ(presenter->OpenScreen(), Presenter::Screen::FanJoinDialog);
    EXPECT_EQ(presenter->JoinTarget(), host);
    EXPECT_TRUE(presenter->JoinWithFollow());
    presenter->Close();
    EXPECT_EQ(presenter->JoinTarget(), nullptr);
}

TEST_F(FanPresenterTest, DisposeClosesTheOpenListAndEndsTheStream) {
    StreamLog<Engine::Rx::Unit> closed(presenter->ClosedObservable());
    OpenList();
    presenter->Dispose();
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(closed.completed);
    OpenList();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(scopes.handedOut, 1);
}

TEST_F(FanPresenterTest, ThePresenterMayGoInsideItsCloseAction) {
    presenter->OpenFanList("t", scopes.Factory(), {}, [this] { presenter.reset(); });
    presenter->Close();
    EXPECT_EQ(presenter, nullptr);
    EXPECT_EQ(scopes.held, 0);
}

}  // namespace FanTesting
