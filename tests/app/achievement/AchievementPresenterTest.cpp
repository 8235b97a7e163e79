// The achievement screens' open state over the application's own services.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/achievement/AchievementModel.h"
#include "app/achievement/AchievementPresenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/AchievementTutorialModel.h"
#include "app/user/UserModel.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/application/OperatorFixture.h"

namespace AchievementPresenterTesting {

using Tamsine::Achievement::AchievementPresenter;
using View = AchievementPresenter::View;

// Builds the presenter on the operator's real layer, user model and tutorial data, with an
// achievement model of its own. Each test gets a fresh set, and further presenters are made from
// the same parts where a test needs to lose one.
class AchievementPresenterTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        Build();
        auto& user = *op->UserModel();
        // The client factory returns a null pointer, so the model has no connection and the tests
        // exercise just the open state.
        model = std::make_unique<Tamsine::Achievement::AchievementModel>(
            [] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, user.AccountEntity, user.InventoryEntity,
            user.WalletEntity, user.TicketEntity);
        tutorial = std::make_unique<Tamsine::Tutorial::AchievementTutorialModel>(
            op->LocalDbAccessor()->TutorialDataAccessor());
        presenter = std::make_unique<AchievementPresenter>(id, *op->Layer(), user, *model, *tutorial);
    }
    void TearDown() override {
        // The presenter goes first because it was built from the tutorial and the model; the
        // operator's own parts are taken down last.
        presenter.reset();
        tutorial.reset();
        model.reset();
        OperatorFixture::TearDown();
    }

    const Engine::Guid id = Engine::Guid::NewGuid();
    std::unique_ptr<Tamsine::Achievement::AchievementModel> model;
    std::unique_ptr<Tamsine::Tutorial::AchievementTutorialModel> tutorial;
    std::unique_ptr<AchievementPresenter> presenter;
};

TEST_F(AchievementPresenterTest, EitherScreenEndsItsOpenStateOnCloseAndDispose) {
    EXPECT_EQ(presenter->Id(), id);
    // Opening and closing are passed in as callables, so the same check serves both screens.
    AppTesting::ExpectOpenStateLife(*presenter, [&] { return presenter->OpenProgress(); }, [&] { presenter->Close(); });
    // A second presenter under the same id keeps the history check independent of the state in
    // which the progress check leaves the first one.
    AchievementPresenter history(id, *op->Layer(), *op->UserModel(), *model, *tutorial);
    AppTesting::ExpectOpenStateLife(history, [&] { return history.OpenHistory("mid-1"); }, [&] { history.Close(); });
}

TEST_F(AchievementPresenterTest, ItMayBeDestroyedOrReopenedFromItsClosingHandler) {
    const auto make = [this] {
        return std::make_unique<AchievementPresenter>(id, *op->Layer(), *op->UserModel(), *model, *tutorial);
    };
    AppTesting::ExpectDestroyFromClosingHandlerIsSafe<AchievementPresenter>(
        make, [](AchievementPresenter& p) { return p.OpenHistory("mid-1"); },
        [](AchievementPresenter& p) { p.Close(); });
    // Switching screens: the handler's own choice stands.
    std::optional<Engine::Task<void>> reopened;
    // Runs in the middle of the OpenProgress call below, when the history of "mid-1" closes. The
    // optional lets the handler reopen a single time; without it, a further close would open
    // "mid-9" again from inside itself.
    auto subscription = presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) {
        if (!reopened) reopened = presenter->OpenHistory("mid-9");
    });
    auto history = presenter->OpenHistory("mid-1");
    auto progress = presenter->OpenProgress();
    EXPECT_EQ(presenter->OpenView(), View::History);
    EXPECT_EQ(presenter->HistoryMid(), "mid-9");
    subscription.Dispose();

    auto doomed = make();
    // Destroys the presenter while its own OpenProgress is still raising the closed event, so that
    // call may touch no member once the handler returns.
    auto destroying = doomed->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { doomed.reset(); });
    auto first = doomed->OpenHistory("mid-1");
    auto switching = doomed->OpenProgress();
    // Null here proves that the handler ran during the switch and not at some later frame.
    EXPECT_EQ(doomed, nullptr);
    destroying.Dispose();
}

TEST_F(AchievementPresenterTest, OpeningTheOtherScreenClosesTheOneOpen) {
    std::vector<std::string> seen;
    auto subscription = presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { seen.push_back("closed"); });
    auto history = presenter->OpenHistory("mid-1");
    EXPECT_EQ(presenter->OpenView(), View::History);
    EXPECT_EQ(presenter->HistoryMid(), "mid-1");
    // The same history again changes nothing; another user's replaces it.
    auto same = presenter->OpenHistory("mid-1");
    EXPECT_TRUE(seen.empty());
    auto other = presenter->OpenHistory("mid-2");
    EXPECT_EQ(presenter->HistoryMid(), "mid-2");
    auto progress = presenter->OpenProgress();
    EXPECT_EQ(presenter->OpenView(), View::Progress);
    EXPECT_TRUE(presenter->HistoryMid().empty());
    // Opening "mid-2" over "mid-1" gives the first "closed" and switching to progress the second.
    // The first opening and the repeated "mid-1" add nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "closed"}));
    // A history without a user opens nothing.
    auto nobody = presenter->OpenHistory("");
    // The empty id is ignored and not taken as a wish to close: progress stays open.
    EXPECT_EQ(presenter->OpenView(), View::Progress);
    subscription.Dispose();
    model->Dispose();
    EXPECT_TRUE(model->IsDisposed());
}

}  // namespace AchievementPresenterTesting
