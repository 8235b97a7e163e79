// The side menu's open state and streams over the application's own services.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/master/MasterHandler.h"
#include "app/submenu/Model.h"
#include "app/submenu/Presenter.h"
#include "app/user/UserModel.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/application/OperatorFixture.h"

namespace SubMenuPresenterTesting {

using Tamsine::SubMenu::Presenter;

class SubMenuPresenterTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        Build();
        // The model's client factory yields a null client, so the menu is tested without any
        // connection of its own.
        model = std::make_unique<Tamsine::SubMenu::Model>([] { return std::shared_ptr<Brivel::Net::GrpcClient>(); });
    }
    void TearDown() override {
        // The presenter was built on the model and on parts of the operator, so it goes before
        // both.
        presenter.reset();
        model.reset();
        OperatorFixture::TearDown();
    }
    // Without a signed-in user there is no own profile: the menu is built without one.
    Presenter& Make() {
        auto& user = *op->UserModel();
        // Replaces any earlier presenter, which is destroyed only once the new one is built.
        presenter = std::make_unique<Presenter>(id, *op->Layer(), nullptr, user.WalletEntity, user.TicketEntity,
                                                user.NoticeLabelEntity, *model, *op->TemporaryData(),
                                                op->Master()->WebUrl());
        return *presenter;
    }

    const Engine::Guid id = Engine::Guid::NewGuid();
    std::unique_ptr<Tamsine::SubMenu::Model> model;
    std::unique_ptr<Presenter> presenter;
};

TEST_F(SubMenuPresenterTest, TheMenuEndsItsOpenStateOnCloseAndDisposeEndsEveryStream) {
    auto& menu = Make();
    EXPECT_EQ(menu.Id(), id);
    int completed = 0;
    // Both subscriptions are made before the open-state check and count completions only, not
    // values. One completion from each stream makes the 2 expected after it; a stream left open
    // would leave 1.
    auto events = menu.HomeUiEventObs().Subscribe([](Tamsine::Home::UiEvent) {}, [&] { ++completed; });
    auto tickets = menu.TicketDetailOpenObs().Subscribe([](Engine::Rx::Unit) {}, [&] { ++completed; });
    AppTesting::ExpectOpenStateLife(menu, [&] { return menu.Open(); }, [&] { menu.Close(); });
    EXPECT_EQ(completed, 2);
    // This check destroys a presenter from inside its own closing handler, so it gets a factory
    // for presenters of its own and leaves the fixture's alone.
    AppTesting::ExpectDestroyFromClosingHandlerIsSafe<Presenter>(
        [this] {
            auto& user = *op->UserModel();
            return std::make_unique<Presenter>(id, *op->Layer(), nullptr, user.WalletEntity, user.TicketEntity,
                                               user.NoticeLabelEntity, *model, *op->TemporaryData(),
                                               op->Master()->WebUrl());
        },
        [](Presenter& p) { return p.Open(); }, [](Presenter& p) { p.Close(); });
    events.Dispose();
    tickets.Dispose();
    // The presenter does not own the model: the test disposes it itself.
    model->Dispose();
    EXPECT_TRUE(model->IsDisposed());
}

}  // namespace SubMenuPresenterTesting
