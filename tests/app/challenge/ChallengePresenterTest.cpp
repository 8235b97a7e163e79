// The challenge screen's open state and tab over the application's own services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/challenge/Model.h"
#include "app/challenge/Presenter.h"
#include "app/notification/PushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/ChallengeTutorialModel.h"
#include "app/user/UserModel.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/application/OperatorFixture.h"

namespace ChallengePresenterTesting {

using Tamsine::Challenge::ChallengeTab;
using Tamsine::Challenge::Presenter;

class ChallengePresenterTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        Build();
        auto& user = *op->UserModel();
        auto& db = *op->LocalDbAccessor();
        model = std::make_unique<Tamsine::Challenge::Model>([] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
                                                            user.WalletEntity, user.TicketEntity, user.InventoryEntity,
                                                            op->Push()->Local(), db.NotificationDataAccessor());
        tutorial = std::make_unique<Tamsine::Tutorial::ChallengeTutorialModel>(db.TutorialDataAccessor());
        presenter = std::make_unique<Presenter>(id, *op->Layer(), *model, user.WalletEntity, user.TicketEntity,
                                                *op->ItemDetail(), *tutorial);
    }
    void TearDown() override {
        presenter.reset();
        tutorial.reset();
        model.reset();
        OperatorFixture::TearDown();
    }

    const Engine::Guid id = Engine::Guid::NewGuid();
    std::unique_ptr<Tamsine::Challenge::Model> model;
    std::unique_ptr<Tamsine::Tutorial::ChallengeTutorialModel> tutorial;
    std::unique_ptr<Presenter> presenter;
};

TEST_F(ChallengePresenterTest, TheScreenEndsItsOpenStateOnCloseAndDispose) {
    EXPECT_EQ(presenter->Id(), id);
    EXPECT_EQ(&presenter->Model(), model.get());
    AppTesting::ExpectOpenStateLife(*presenter, [&] { return presenter->OpenChallenge(ChallengeTab::Login); },
                                    [&] { presenter->Close(); });
    EXPECT_EQ(presenter->CurrentTab(), ChallengeTab::None);
    AppTesting::ExpectDestroyFromClosingHandlerIsSafe<Presenter>(
        [this] {
            auto& user = *op->UserModel();
            return std::make_unique<Presenter>(id, *op->Layer(), *model, user.WalletEntity, user.TicketEntity,
                                               *op->ItemDetail(), *tutorial);
        },
        [](Presenter& p) { return p.OpenChallenge(ChallengeTab::Post); }, [](Presenter& p) { p.Close(); });
}

TEST_F(ChallengePresenterTest, AnOpenScreenMovesToTheTabAskedForWithoutClosing) {
    int closed = 0;
    auto subscription = presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { ++closed; });
    for (const auto tab : {ChallengeTab::Post, ChallengeTab::Login, ChallengeTab::None}) {
        SCOPED_TRACE(Engine::Enums::ToString(tab));
        auto opening = presenter->OpenChallenge(tab);
        EXPECT_TRUE(presenter->IsOpen());
        EXPECT_EQ(presenter->CurrentTab(), tab);
    }
    EXPECT_EQ(closed, 0);
    presenter->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(presenter->CurrentTab(), ChallengeTab::None);
    subscription.Dispose();
}

}  // namespace ChallengePresenterTesting
