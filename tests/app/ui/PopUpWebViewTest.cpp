/*
 * Opens the web view popup on the Middle layer and follows it through the page object it drives.
 * Setup sets the title, and for an accepted address it loads the page, keeps it hidden and watches
 * until the load is done. The clock has to move for a load to finish, so checks made right after
 * Setup see the hidden state.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiKitFixture.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/popup/PopUpWebView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/platform/PageView.h"

namespace PopUpWebViewTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::PopUpWebView;
using Engine::Platform::PageView;

class WebViewTest : public UiKitTest::UiKitFixture {
protected:
    WebViewTest() {
        // The template has to be registered before the open on the next line, which loads it.
        PopUpWebView::RegisterTemplate();
        screen = Keep(Await(layers->AddAsync<PopUpWebView>(LayerType::Middle, SubLayerType::PopUpWebView)));
        // Fatal assertions cannot be used in a constructor, so a failed open leaves page null
        // here.
        page = screen ? screen->webView.Get() : nullptr;
    }

    PopUpWebView* screen = nullptr;
    PageView* page = nullptr;
};

TEST_F(WebViewTest, OpeningClearsTheCacheHidesThePageAndSetsItUp) {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CacheCleanings(), (std::vector<bool>{true}));
    EXPECT_FALSE(page->Visible());
    ASSERT_TRUE(page->Initialised());
    const PageView::Options& options = page->InitOptions();
    EXPECT_FALSE(options.transparent);
    EXPECT_TRUE(options.zoom);
    EXPECT_EQ(options.userAgent, "");
    EXPECT_EQ(options.cornerRadius, 0);
    EXPECT_FALSE(options.forceDarkMode);
    EXPECT_EQ(options.contentMode, 0);
    EXPECT_TRUE(options.allowLinkPreview);
    EXPECT_TRUE(options.allowBackForwardNavigationGestures);
    // The page fills the screen below the 100-unit title bar on a 750 x 1334 screen.
    EXPECT_EQ(page->FrameMargins(), (PageView::Margins{10, 100, 10, 0}));
}

TEST_F(WebViewTest, ThePageIsShownOnceLoadedAndTheCalloutScriptHandedOver) {
    screen->Setup("Terms", "https://example.test/terms");
    EXPECT_EQ(screen->titleText->text(), "Terms");
    EXPECT_EQ(page->Url(), "https://example.test/terms");
    EXPECT_EQ(page->ShownText(), "Terms\nhttps://example.test/terms");
    EXPECT_FALSE(page->Visible());
    // One cleaning came from opening the screen and one from Setup, so the cache is cleared before
    // each page.
    EXPECT_EQ(page->CacheCleanings().size(), 2u);
    clock.AdvanceFrames(3);
    EXPECT_EQ(page->Progress(), 100);
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(page->Scripts(), (std::vector<std::string>{PopUpWebView::NoTouchCalloutScript}));
}

TEST_F(WebViewTest, OnlyWebAddressesAreLoaded) {
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.test/a", "", "https://",
                            "example.test/page", "data:text/html,<b>x</b>"}) {
        SCOPED_TRACE(url);
        screen->Setup("Bad", url);
        clock.AdvanceFrames(3);
        EXPECT_EQ(page->Url(), "");
        EXPECT_FALSE(page->Visible());
        EXPECT_EQ(screen->titleText->text(), "Bad");
    }
    // The script is handed over only after a load, so none of the refused addresses may have left
    // one.
    EXPECT_TRUE(page->Scripts().empty());
    screen->Setup("Fine", "http://example.test/");
    clock.AdvanceFrames(3);
    EXPECT_TRUE(page->Visible());
}

TEST_F(WebViewTest, ASecondSetupDropsTheEarlierPagesWatch) {
    screen->Setup("First", "https://example.test/one");
    // The refused address loads nothing, yet it still ends the watch on the first page.
    screen->Setup("Second", "mailto:someone@example.test");
    clock.AdvanceFrames(3);
    // The first page's load finished, but its watch is gone: nothing shows it.
    EXPECT_FALSE(page->Visible());
    screen->Setup("Third", "https://example.test/three");
    clock.AdvanceFrames(3);
    EXPECT_TRUE(page->Visible());
    screen->Setup("Fourth", "https://example.test/four");
    // The third page was visible, so Setup itself has to hide it before the fourth has loaded.
    EXPECT_FALSE(page->Visible());
}

TEST_F(WebViewTest, TheCloseButtonClosesTheScreen) {
    UiKitTest::Click(screen->closeButton.Get());
    clock.AdvanceFrames(30);
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::PopUpWebView));
}

}  // namespace
}  // namespace PopUpWebViewTest
