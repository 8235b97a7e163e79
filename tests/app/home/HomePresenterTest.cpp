#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/home/Presenter.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "engine/platform/ClientPackage.h"
#include "tests/app/application/OperatorFixture.h"

namespace HomePresenterTesting {
namespace {

using Tamsine::Home::Presenter;
using Tamsine::Home::UiEvent;

// The header and footer presenter over the operator's layers, activity model and temporary store.
class HomePresenterTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        Engine::Platform::ClientPackage::SetDependencyAnswer(
            Engine::Platform::ClientPackage::DependencyAnswer{Engine::Platform::DependencyStatus::Available, false});
        Build();
        op->Initialize();
        pb::UserProfile own;
        own.set_mid("me");
        own.set_name("Me");
        profile = std::make_unique<Tamsine::ClientUser::ProfileBasicModel>(own, std::vector<pb::EquippedItem>{}, nullptr, true);
        presenter = std::make_unique<Presenter>(sceneId, *op->Layer(), op->UserModel()->ActivityEntity, *profile,
                                                *op->TemporaryData(), nullptr);
        presenter->UiEventObservable().Subscribe([this](UiEvent e) { uiEvents.push_back(e); }).AddTo(subscriptions);
    }
    void TearDown() override {
        subscriptions.Dispose();
        presenter.reset();
        profile.reset();
        OperatorFixture::TearDown();
        Engine::Platform::ClientPackage::SetDependencyAnswer(std::nullopt);
    }

    Engine::Guid sceneId = Engine::Guid::NewGuid();
    std::unique_ptr<Tamsine::ClientUser::ProfileBasicModel> profile;
    std::unique_ptr<Presenter> presenter;
    Engine::CompositeDisposable subscriptions;
    std::vector<UiEvent> uiEvents;
};

TEST_F(HomePresenterTest, OpensOnceWithTheScenesIdAndClosesOnDispose) {
    EXPECT_EQ(presenter->Id(), sceneId);
    EXPECT_FALSE(presenter->IsOpen());
    Engine::Task<void> opening = presenter->OpenAsync(false);
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_TRUE(presenter->IsOpen());

    bool selectionEnded = false, disableEnded = false, eventsEnded = false, visitsEnded = false;
    presenter->FooterSelected().Subscribe([](UiEvent) {}, [&] { selectionEnded = true; }).AddTo(subscriptions);
    presenter->ForceUiDisable().Subscribe([](bool) {}, [&] { disableEnded = true; }).AddTo(subscriptions);
    presenter->UiEventObservable().Subscribe([](UiEvent) {}, [&] { eventsEnded = true; }).AddTo(subscriptions);
    presenter->VisitObservable()
        .Subscribe([](const std::pair<Tamsine::Home::VisitType, std::string>&) {}, [&] { visitsEnded = true; })
        .AddTo(subscriptions);
    presenter->Dispose();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_TRUE(selectionEnded);
    EXPECT_TRUE(disableEnded);
    EXPECT_TRUE(eventsEnded);
    EXPECT_TRUE(visitsEnded);
    // Nothing changes after the end, and a second Dispose is harmless.
    presenter->SetFooterSelectedWithoutNotify(UiEvent::Shop);
    presenter->SetDisableUi(true);
    EXPECT_EQ(presenter->FooterSelected().Value(), UiEvent::Home);
    EXPECT_FALSE(presenter->ForceUiDisable().Value());
    presenter->Dispose();
    Engine::Task<void> reopening = presenter->OpenAsync(false);
    EXPECT_FALSE(presenter->IsOpen());
}

TEST_F(HomePresenterTest, OnlyFooterTabsCanBeSelectedAndSelectingTellsTheRouterNothing) {
    struct Case {
        UiEvent asked;
        UiEvent selected;
    };
    const std::vector<Case> cases = {
        {UiEvent::Shop, UiEvent::Shop},       {UiEvent::Share, UiEvent::Shop},
        {UiEvent::Notice, UiEvent::Notice},   {UiEvent::Unknown, UiEvent::Notice},
        {UiEvent::OpenSelfProfile, UiEvent::OpenSelfProfile}, {UiEvent::OpenMenu, UiEvent::OpenSelfProfile},
        {UiEvent::Home, UiEvent::Home},       {UiEvent::Home, UiEvent::Home},
    };
    EXPECT_EQ(presenter->FooterSelected().Value(), UiEvent::Home);
    std::vector<UiEvent> seen;
    presenter->FooterSelected().Subscribe([&](UiEvent e) { seen.push_back(e); }).AddTo(subscriptions);
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::Enums::ToString(c.asked));
        presenter->SetFooterSelectedWithoutNotify(c.asked);
        EXPECT_EQ(presenter->FooterSelected().Value(), c.selected);
    }
    EXPECT_EQ(seen, (std::vector<UiEvent>{UiEvent::Home, UiEvent::Shop, UiEvent::Notice, UiEvent::OpenSelfProfile,
                                          UiEvent::Home}));
    EXPECT_TRUE(uiEvents.empty());
}

TEST_F(HomePresenterTest, TheDisableFlagIsDeliveredAtOnceAndFollowsEachChange) {
    std::vector<bool> seen;
    presenter->ForceUiDisable().Subscribe([&](bool value) { seen.push_back(value); }).AddTo(subscriptions);
    EXPECT_EQ(seen, std::vector<bool>{false});
    presenter->SetDisableUi(true);
    presenter->SetDisableUi(true);
    EXPECT_TRUE(presenter->ForceUiDisable().Value());
    presenter->UiShow(true);
    EXPECT_TRUE(presenter->ForceUiDisable().Value());
    presenter->SetDisableUi(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    std::vector<bool> late;
    presenter->ForceUiDisable().Subscribe([&](bool value) { late.push_back(value); }).AddTo(subscriptions);
    EXPECT_EQ(late, std::vector<bool>{false});
}

TEST_F(HomePresenterTest, LightColoursLastWhileAnyScopeIsHeld) {
    EXPECT_FALSE(presenter->IsLightUi());
    Engine::Disposable first = presenter->UiLightScope();
    Engine::Disposable second = presenter->UiLightScope();
    EXPECT_TRUE(presenter->IsLightUi());
    first.Dispose();
    EXPECT_TRUE(presenter->IsLightUi());
    // A scope counts once, however often it or its copies are disposed.
    Engine::Disposable copy = first;
    copy.Dispose();
    first.Dispose();
    EXPECT_TRUE(presenter->IsLightUi());
    second.Dispose();
    EXPECT_FALSE(presenter->IsLightUi());

    presenter->SetUiLight(true);
    EXPECT_TRUE(presenter->IsLightUi());
    presenter->SetUiLight(false);
    EXPECT_FALSE(presenter->IsLightUi());

    // A screen that closes after the presenter is gone ends its scope harmlessly.
    Engine::Disposable outliving = presenter->UiLightScope();
    presenter.reset();
    outliving.Dispose();
}

}  // namespace
}  // namespace HomePresenterTesting
