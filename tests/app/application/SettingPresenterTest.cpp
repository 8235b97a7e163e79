/*
 * Runs the setting presenter on the layers of a real operator and checks its pages, web links,
 * cache clearing and streams. Make builds the presenter with or without an asset handler,
 * OpenTitlePage opens the page through it and fetches the view from the layer, and the tests then
 * click the view's buttons. Effects are read back from the recorded browser, the top toast, the
 * layers and the presenter's observables. Pages and toasts appear over several frames, so the
 * tests poll for them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SignInFixture.h"
#include "app/master/MasterHandler.h"
#include "app/config/WebUrlConfiguration.h"
#include "app/master/WebUrlRepository.h"
#include "app/setting/SettingPresenter.h"
#include "app/setting/SettingView.h"
#include "app/ui/layer/TopToastLayer.h"
#include "engine/platform/Browser.h"

namespace SettingPresenterTests {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::WebUrlPage;
using Tamsine::UI::Setting::SettingCashClearView;
using Tamsine::UI::Setting::SettingView;

class SettingPresenterTest : public UserSignInTests::SignInFixture {
protected:
    // The browser's record is shared between tests, so it is emptied here and again in TearDown.
    // The system layer is cleared as well, since that is where a splash would sit.
    void SetUp() override {
        SignInFixture::SetUp();
        Engine::Platform::Browser::Instance().Reset();
        op->Layer()->Clear(LayerType::System);
    }
    // The presenter was given the operator's layer and push objects by reference or pointer, so it
    // has to go before the base tears the operator down.
    void TearDown() override {
        presenter.reset();
        Engine::Platform::Browser::Instance().Reset();
        SignInFixture::TearDown();
    }
    // A null asset is allowed and makes the cache clearing fail. If a presenter already exists,
    // the new one is constructed before the old one is destroyed, so a test that needs them apart
    // resets it first.
    void Make(Tamsine::AssetHandler* asset) {
        presenter = std::make_unique<Tamsine::Setting::Presenter>(Engine::Guid::NewGuid(), *op->Layer(), user(),
                                                                  webUrls, op->Push(), nullptr, prefs(), asset);
    }
    // Gives up after 1500 frames. The last call to done decides, so success on the final frame
    // still counts.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1500 && !done(); ++i) RunFor(1);
        return done();
    }
    // Returns null when no setting view is on the layer, which callers have to check before using
    // it.
    SettingView* OpenTitlePage() {
        auto opening = presenter->OpenSettingView(true);
        EXPECT_TRUE(RunUntil([&] { return opening.IsCompleted(); }));
        return op->Layer()->GetFirst<SettingView>(LayerType::Middle, SubLayerType::Setting);
    }
    // Gives an empty text while there is no toast or its text object is not set, so it can be
    // polled from the first frame.
    std::string TopToast() {
        auto* toast = op->Layer()->GetFirst<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
        return toast && toast->messageText.Get() ? toast->messageText->text() : std::string();
    }
    // The result of TryGet is dropped on purpose of the return value: a page without an address
    // yields the empty string, which the web row test takes as "must not open".
    std::string Address(WebUrlPage page) {
        std::string url;
        webUrls.TryGet(page, url);
        return url;
    }

    // Every page but the guideline has an address.
    Tamsine::Master::WebUrlRepository webUrls{std::make_shared<const Tamsine::WebUrlConfiguration>(
        Tamsine::WebUrlConfiguration::FromJson(R"({"items": [
            {"pageType": "TermsOfService", "url": "https://example.com/terms"},
            {"pageType": "PrivacyPolicy", "url": "https://example.com/privacy"},
            {"pageType": "License", "url": "https://example.com/license"},
            {"pageType": "Contact", "url": "https://example.com/contact"},
            {"pageType": "GoogleReview", "url": "https://example.com/review"}]})"))};
    // Declared after webUrls, which it was given, so that it is destroyed before it.
    std::unique_ptr<Tamsine::Setting::Presenter> presenter;
};

TEST_F(SettingPresenterTest, TheTitlePageHidesTheUserRowsAndOpensOnce) {
    Make(op->Asset());
    SettingView* view = OpenTitlePage();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->userSettingsRoot->activeSelf());
    // Opening again while the page is up must complete as well and leave the same view in place,
    // hence the pointer comparison.
    auto again = presenter->OpenSettingView(true);
    EXPECT_TRUE(RunUntil([&] { return again.IsCompleted(); }));
    EXPECT_EQ(op->Layer()->GetFirst<SettingView>(LayerType::Middle, SubLayerType::Setting), view);

    presenter->Dispose();
    RunFor(5);
    EXPECT_FALSE(op->Layer()->Exists(LayerType::Middle, SubLayerType::Setting));
}

TEST_F(SettingPresenterTest, TheWebRowsOpenTheirPagesAndTheContactPageCarriesTheUser) {
    Make(op->Asset());
    SettingView* view = OpenTitlePage();
    ASSERT_TRUE(view);
    prefs().SetString(Tamsine::LocalSaveKey::Mid, "mid-42");
    // With the account entity empty, the id expected in the contact address is the one just stored
    // in the prefs.
    user().AccountEntity.Clear();
    // A pointer to member names the button, so one loop can click a different button of the same
    // view for each row.
    struct Row {
        Engine::ObjectRef<Tamsine::UI::ExButton> SettingView::*button;
        WebUrlPage page;
    };
    for (const Row row : {Row{&SettingView::openTermsButton, WebUrlPage::TermsOfService},
                          Row{&SettingView::openPrivacyPolicyButton, WebUrlPage::PrivacyPolicy},
                          Row{&SettingView::openLicenseButton, WebUrlPage::License},
                          Row{&SettingView::openGuidelineButton, WebUrlPage::Guideline},
                          Row{&SettingView::openReviewButton, WebUrlPage::GoogleReview},
                          Row{&SettingView::openContactButton, WebUrlPage::Contact}}) {
        SCOPED_TRACE(Engine::Enums::ToString(row.page));
        // The count is copied before the click, because the list itself grows when a page opens.
        const auto before = Engine::Platform::Browser::Instance().Opened().size();
        (view->*row.button)->onClick().Invoke();
        const auto& opened = Engine::Platform::Browser::Instance().Opened();
        const std::string address = Address(row.page);
        if (address.empty()) {
            EXPECT_EQ(opened.size(), before);
            continue;
        }
        ASSERT_EQ(opened.size(), before + 1);
        // The contact address carries the user's id in addition to the configured one, so it is
        // searched for that part and not compared whole.
        if (row.page == WebUrlPage::Contact)
            EXPECT_NE(opened.back().find("mid=mid-42"), std::string::npos) << opened.back();
        else
            EXPECT_EQ(opened.back(), address);
    }
    // Six rows, less the guideline that has no address, leave five opened pages.
    EXPECT_EQ(Engine::Platform::Browser::Instance().Opened().size(), 5u);
}

TEST_F(SettingPresenterTest, TheCacheClearSaysWhetherItWorked) {
    struct Case {
        bool withAsset;
        const char* toast;
    };
    for (const Case c : {Case{true, "キャッシュクリアを行いました"}, Case{false, "キャッシュクリアに失敗しました"}}) {
        SCOPED_TRACE(c.toast);
        // The row without an asset handler is what brings out the failure toast.
        Make(c.withAsset ? op->Asset() : nullptr);
        SettingView* view = OpenTitlePage();
        ASSERT_TRUE(view);
        view->openCacheClearViewButton->onClick().Invoke();
        SettingCashClearView* page = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            page = op->Layer()->GetFirst<SettingCashClearView>(LayerType::Middle, SubLayerType::SettingCashClear);
            return page != nullptr;
        }));
        page->clearButton->onClick().Invoke();
        EXPECT_TRUE(RunUntil([&] { return TopToast() == c.toast; })) << TopToast();
        // Presenter and toast are both removed so that the next row cannot find the page or the
        // message of this one.
        presenter.reset();
        op->Layer()->ClearToast();
        RunFor(5);
    }
}

TEST_F(SettingPresenterTest, TheOpenStateFollowsTheTopPageAndDisposeEndsTheStreams) {
    Make(op->Asset());
    std::vector<std::string> seen;
    // The second callback runs on completion, which lets the list tell a closed page from an ended
    // stream.
    auto closed = presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { seen.push_back("closed"); },
                                                          [&] { seen.push_back("closed completed"); });
    auto blocked = presenter->OpenBlockedUserListObs().Subscribe([](Engine::Rx::Unit) {},
                                                                 [&] { seen.push_back("blocked completed"); });
    auto deletion = presenter->AccountDeleteObs().Subscribe([](Engine::Rx::Unit) {},
                                                            [&] { seen.push_back("delete completed"); });
    EXPECT_FALSE(presenter->IsOpen());
    SettingView* view = OpenTitlePage();
    ASSERT_TRUE(view);
    EXPECT_TRUE(presenter->IsOpen());
    // Closed from the view and not through the presenter, whose open state has to follow by
    // itself.
    view->Close(true);
    EXPECT_TRUE(RunUntil([&] { return !seen.empty(); }));
    EXPECT_FALSE(presenter->IsOpen());
    // An exact comparison: one closing gives one notice and does not complete the stream.
    EXPECT_EQ(seen, (std::vector<std::string>{"closed"}));

    // No frames run between these calls and their checks, so the account link state has to change
    // at once.
    presenter->OpenAccountLinkPage();
    EXPECT_TRUE(presenter->IsAccountLinkPageOpen());
    presenter->CloseAccountLinkPage();
    EXPECT_FALSE(presenter->IsAccountLinkPageOpen());
    presenter->OpenAccountLinkPage();
    presenter->Dispose();
    EXPECT_FALSE(presenter->IsAccountLinkPageOpen());
    // After Dispose, opening must have no effect and the state stays closed.
    presenter->OpenAccountLinkPage();
    EXPECT_FALSE(presenter->IsAccountLinkPageOpen());
    // Dispose completes all three streams in this order, and the page closed earlier is not
    // reported a second time.
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "closed completed", "blocked completed", "delete completed"}));
    closed.Dispose();
    blocked.Dispose();
    deletion.Dispose();
}

}  // namespace SettingPresenterTests
