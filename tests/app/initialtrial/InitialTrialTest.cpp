// The first-use shop's list and screen state over the application's own services.
#include <gtest/gtest.h>

#include <memory>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/initialtrial/Model.h"
#include "app/initialtrial/Presenter.h"
#include "app/master/MasterHandler.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/UserModel.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/application/OperatorFixture.h"

namespace InitialTrialTesting {

// Model and presenter stand on the services of a built operator, but without a server: enough for
// list and screen state, not for shop contents.
class InitialTrialTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        Build();
        // The client source yields null, so a load has no session and ends at once. The tests
        // count on that and never wait for one.
        model = std::make_unique<Tamsine::InitialTrial::Model>(
            [] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, op->UserModel()->InventoryEntity,
            op->Master()->Item(), op->Master()->BannedGiphy());
        thumbs = std::make_unique<Tamsine::ThumbTextureFactory>("initial-trial", false, 3);
        presenter = std::make_unique<Tamsine::InitialTrial::Presenter>(
            *op->Scene(), *op->Layer(), *model, *thumbs, *op->ItemDetail(),
            op->LocalDbAccessor()->TrackEventCountAccessor());
    }
    void TearDown() override {
        // Torn down against the order of building: the presenter uses model and thumbs, and all
        // three use services that the base fixture ends last.
        presenter.reset();
        thumbs.reset();
        model.reset();
        OperatorFixture::TearDown();
    }

    std::unique_ptr<Tamsine::InitialTrial::Model> model;
    std::unique_ptr<Tamsine::ThumbTextureFactory> thumbs;
    std::unique_ptr<Tamsine::InitialTrial::Presenter> presenter;
};

// IsListLoaded tells that a load has finished, not that shops arrived, for it turns true here
// without a session. Dispose takes it back, and a later load does not set it again.
TEST_F(InitialTrialTest, TheListIsReadyUntilTheModelIsDisposed) {
    EXPECT_FALSE(model->IsListLoaded());
    auto loading = model->LoadListAsync();
    EXPECT_TRUE(loading.IsCompleted());
    EXPECT_TRUE(model->IsListLoaded());
    model->Dispose();
    EXPECT_FALSE(model->IsListLoaded());
    auto late = model->LoadListAsync();
    EXPECT_FALSE(model->IsListLoaded());
}

TEST_F(InitialTrialTest, TheShopEndsItsOpenStateOnCloseAndDispose) {
    AppTesting::ExpectOpenStateLife(*presenter, [&] { return presenter->OpenShopView(); }, [&] { presenter->Close(); });
    using Presenter = Tamsine::InitialTrial::Presenter;
    // This check gets a factory instead of the fixture's presenter. Each call builds a separate
    // one that its caller owns, on the same model and thumbs, so the fixture's own lives on until
    // TearDown.
    AppTesting::ExpectDestroyFromClosingHandlerIsSafe<Presenter>(
        [this] {
            return std::make_unique<Presenter>(*op->Scene(), *op->Layer(), *model, *thumbs, *op->ItemDetail(),
                                               op->LocalDbAccessor()->TrackEventCountAccessor());
        },
        [](Presenter& p) { return p.OpenShopView(); }, [](Presenter& p) { p.Close(); });
}

}  // namespace InitialTrialTesting
