// The news tab's content and cells over the app's templates: what a notice cell shows and hides,
// the read mark and comment count following only the shown row through reuse, the banner's loads,
// the social-network row's browser link, the empty and loading marks, the paging signal, the
// number of live row subscriptions over a long list, and the tab as a user sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/notification/NewsListContent.h"
#include "app/notification/NewsListTemplates.h"
#include "app/notification/NewsRows.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/platform/Browser.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace NewsListContentTesting {

using namespace Tamsine::UI::Notification;
using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncListLoadingItem;
using Tamsine::UI::ExRawImage;
using Engine::Rx::Unit;
using Rows = NewsListContent::Rows;
using Category = pb::NewsInfo::Category;
using Strings = std::vector<std::string>;
using TexturePtr = std::shared_ptr<Engine::Texture2D>;

// A colour that no other category in these tests is expected to have, so a cell showing it must
// have found the palette's entry and not fallen back to white.
const Engine::Color EventColorOfNews{0.9f, 0.2f, 0.3f, 1};

// A notice row with its own comment count, which the test keeps to change it.
struct NewsRowOfTest {
    // The same object goes into the bound collection, so setting isRead through this pointer is
    // what the shown cell reacts to.
    std::shared_ptr<NewsListItem::Data> row;
    // The row is built from this property, so a SetValue made here reaches the cell's count label
    // without going through the row.
    Engine::Rx::ReactiveProperty<std::int64_t> comments;
};

// The defaults describe an unread, commentable event with no comments and no banner; a test passes
// only what it is about.
NewsRowOfTest NoticeOfNews(std::uint64_t id, const std::string& newsId, bool read = false, std::int64_t comments = 0,
                           const std::string& banner = "", bool commentable = true,
                           Category category = pb::NewsInfo::EVENT, const std::string& title = "春のコーデイベント開催") {
    // The row starts out null because it is built from the property, which therefore has to exist
    // first.
    NewsRowOfTest made{nullptr, Engine::Rx::ReactiveProperty<std::int64_t>(comments)};
    made.row = std::make_shared<NewsListItem::Data>(id, newsId, category, title, "2026/4/1 12:00", banner, read,
                                                    commentable, made.comments);
    return made;
}

// Puts the tab's real template into the Back layer and replaces what it would reach outside: the
// image loader, the system browser and, on request, the palette. Loads and selections are recorded
// in the order they come. The replacements are process-wide state, so the destructor has to put
// back or clear each of them before the next test runs.
class NewsListContentFixture : public UiKitTest::UiKitFixture {
public:
    // With testPalette false the active palette is left alone, and a derived class that still
    // wants it restored has to fill in previousPalette and swappedPalette itself.
    explicit NewsListContentFixture(bool testPalette = true) {
        if (testPalette) {
            previousPalette = Engine::ColorPaletteStore::ActivePalette();
            auto palette = std::make_shared<Engine::ColorPalette>("NewsTest");
            // The only entry in this palette. Any other category finds nothing and must be drawn
            // in white.
            palette->SetColor("NewsEvent", EventColorOfNews);
            Engine::ColorPaletteStore::SetActivePalette(palette);
            swappedPalette = true;
        }
        // The placeholder is 4 by 4 while the loader returns 320 by 140, so a banner size check
        // cannot pass on the placeholder.
        auto loading = Engine::Texture2D::Create(4, 4);
        ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) -> Engine::Rx::Observable<TexturePtr> {
                // Each requested address is kept, which lets a test prove that nothing was fetched
                // and not merely that nothing is visible.
                loads.push_back(url);
                // The decoded picture's size, whatever the address says.
                return Engine::Rx::Return(Engine::Texture2D::Create(320, 140));
            },
            [](float) {});
        // The browser is a singleton, so addresses opened by an earlier test have to be cleared
        // before this one counts its own.
        Engine::Platform::Browser::Instance().Reset();
        Engine::Platform::Browser::Instance().SetLaunchesSystemBrowser(false);
        content = NewsListTemplates::LoadContent().Instantiate(layers->GetContentTransform(Tamsine::LayerType::Back));
        clock.AdvanceFrames(2);
        subscriptions.Add(c().SelectNewsObs().Subscribe([this](const std::string& id) { selected.push_back(id); }));
    }
    // The order matters. Subscriptions end first because their callbacks write into this fixture,
    // then the views go, and only then are the shared loader, browser and palette put back, so no
    // live view sees them change.
    ~NewsListContentFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        // The installed loader captures this fixture. Left in place, it would write to a destroyed
        // object at the next load.
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
        Engine::Platform::Browser::Instance().Reset();
        // The flag decides, not the pointer: having had no palette before is a state to restore
        // too, and previousPalette is null then.
        if (swappedPalette) Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    NewsListContent& c() { return *content.Get(); }

    // Binds the rows and runs three frames, so cells exist when the caller looks for them. Later
    // changes to the same collection need no new call.
    void Show(const Rows& rows) {
        c().InitScrollListView(rows);
        clock.AdvanceFrames(3);
    }

    template <class Cell>
    Cell* CellOf(std::uint64_t rowId) {
        // Only active cells are searched, so a row scrolled out of view gives null. isBound is
        // checked along with the id so that a cell which no longer shows a row is not taken for
        // it.
        for (AsyncListCellView* cell : c().scrollListView->ActiveCells())
            if (auto* typed = dynamic_cast<Cell*>(cell); typed && typed->isBound && typed->dataId == rowId) return typed;
        return nullptr;
    }

    // The clock moves on 0.35 s after the click, so two taps in a row never fall at the same
    // moment.
    void Tap(Engine::Button* button) {
        UiKitTest::Click(button);
        clock.AdvanceSeconds(0.35);
    }

    // Reads null once the content is destroyed, so c() may be used only while the content lives.
    Engine::ObjectRef<NewsListContent> content;
    Engine::CompositeDisposable subscriptions;
    Strings selected;
    Strings loads;
    std::shared_ptr<Engine::ColorPalette> previousPalette;
    bool swappedPalette = false;
};

TEST_F(NewsListContentFixture, ANoticeCellShowsItsRowAndHidesWhatTheRowLacks) {
    struct Case {
        const char* name;
        Category category;
        std::string banner;
        bool commentable;
        std::int64_t comments;
        std::string label;
        Engine::Color colour;
        bool bannerShown;
        const char* commentText;  // null: hidden
    };
    // The colour expected for a category that the palette has no entry for.
    const Engine::Color white = Engine::Color::white();
    // From 10,000 the count is shortened: 12345 is 1.2345 times 10,000 and shows as 1.2万, while
    // 1234 only gets its separator. The row with comments off has a count of 5, so it is hidden by
    // the flag and not by the number; a commentable row with 0 shows "0".
    const std::vector<Case> cases{
        {"event with banner", pb::NewsInfo::EVENT, "https://pictures.example/b.png", true, 12345, "イベント",
         EventColorOfNews, true, "1.2万"},
        {"thousands", pb::NewsInfo::EVENT, "http://pictures.example/b.png", true, 1234, "イベント", EventColorOfNews,
         true, "1,234"},
        {"no banner, comments off", pb::NewsInfo::EVENT, "", false, 5, "イベント", EventColorOfNews, false, nullptr},
        // A category with no colour entry in the palette is still labelled.
        {"bug", pb::NewsInfo::BUG, "", true, 0, "不具合", white, false, "0"},
        {"unknown category", static_cast<Category>(42), "", true, 0, "", white, false, "0"},
        {"none", pb::NewsInfo::NONE, "", true, 0, "", white, false, "0"},
        // Addresses of other kinds load nothing and show no banner.
        {"file address", pb::NewsInfo::EVENT, "file:///etc/passwd", true, 0, "イベント", EventColorOfNews, false, "0"},
        {"script address", pb::NewsInfo::EVENT, "javascript:alert(1)", true, 0, "イベント", EventColorOfNews, false, "0"},
    };
    // Each case takes a new row id, so the lookup cannot return a cell still showing the case
    // before.
    std::uint64_t id = 1;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        loads.clear();
        auto notice = NoticeOfNews(id, "n" + std::to_string(id), false, test.comments, test.banner, test.commentable,
                                   test.category, "<b>太字</b>のお知らせ");
        Rows rows;
        rows.Add(notice.row);
        Show(rows);
        NewsListItem* cell = CellOf<NewsListItem>(id);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->categoryText->text(), test.label);
        EXPECT_EQ(cell->categoryImage->color(), test.colour);
        EXPECT_EQ(cell->dateText->text(), "2026/4/1 12:00");
        // The server's title is plain text.
        EXPECT_EQ(cell->titleText->text(), "<b>太字</b>のお知らせ");
        // The text check alone would pass with markup on as well, since the string is the same.
        // This is what makes the tags appear as characters.
        EXPECT_FALSE(cell->titleText->supportRichText());
        EXPECT_EQ(cell->IsBannerShown(), test.bannerShown);
        if (test.bannerShown) {
            // Comparing the whole list also rules out a second load for the same row.
            EXPECT_EQ(loads, Strings{test.banner});
            // Native size is the decoded picture's.
            const auto size = static_cast<Engine::RectTransform*>(cell->bannerImage->transform())->rect();
            EXPECT_FLOAT_EQ(size.width(), 320);
            EXPECT_FLOAT_EQ(size.height(), 140);
        } else {
            // Asks the loader and not the view: a banner that is hidden but still fetched would
            // fail here.
            EXPECT_EQ(loads, Strings{});
        }
        EXPECT_EQ(cell->IsCommentShown(), test.commentText != nullptr);
        if (test.commentText) {
            EXPECT_EQ(cell->commentCountText->text(), test.commentText);
        }
        ++id;
    }
}

TEST_F(NewsListContentFixture, TheReadMarkAndCountFollowTheShownRowOnlyThroughReuse) {
    auto first = NoticeOfNews(1, "n1", false, 3);
    auto second = NoticeOfNews(2, "n2", true, 7);
    Rows rows;
    rows.Add(first.row);
    Show(rows);
    // The test keeps this one cell and hands it rows directly, which is how reuse is tried without
    // scrolling.
    NewsListItem* cell = CellOf<NewsListItem>(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->IsUnreadShown());

    // A read in the pop-up hides the mark at once; a count change shows at once.
    first.row->isRead.SetValue(true);
    EXPECT_FALSE(cell->IsUnreadShown());
    first.row->isRead.SetValue(false);
    EXPECT_TRUE(cell->IsUnreadShown());
    first.comments.SetValue(4);
    EXPECT_EQ(cell->commentCountText->text(), "4");

    // The same cell given an already read notice: the first notice no longer reaches it.
    Await(cell->UpdateData(second.row));
    // No frame passes after the update, so the new row's state has to be in place when UpdateData
    // completes.
    EXPECT_FALSE(cell->IsUnreadShown());
    EXPECT_EQ(cell->commentCountText->text(), "7");
    // Ending on false is the point: a subscription left on the first notice would now show the
    // unread mark, although the second notice is read. Likewise 99 would replace the 7.
    first.row->isRead.SetValue(true);
    first.row->isRead.SetValue(false);
    first.comments.SetValue(99);
    EXPECT_FALSE(cell->IsUnreadShown());
    EXPECT_EQ(cell->commentCountText->text(), "7");
    // Goes further than the visible checks: the old subscriptions are gone, not just ignored, so
    // the old row does not keep the cell in its list of observers.
    EXPECT_FALSE(first.row->isRead.HasObservers());
    EXPECT_FALSE(first.comments.HasObservers());
    second.row->isRead.SetValue(false);
    EXPECT_TRUE(cell->IsUnreadShown());

    // A row of another kind unbinds the cell: it follows no notice.
    Await(cell->UpdateData(std::make_shared<SnsListItem::Data>(9, "https://x.example/plumetta")));
    // The cell accepts only its own kind of data, and any other kind leaves it with none.
    EXPECT_EQ(cell->CurrentData(), nullptr);
    EXPECT_FALSE(second.row->isRead.HasObservers());
    EXPECT_FALSE(second.comments.HasObservers());
}

TEST_F(NewsListContentFixture, ANewRowEndsTheBannerLoadOfThePreviousOne) {
    auto withBanner = NoticeOfNews(1, "n1", false, 0, "https://pictures.example/a.png");
    Rows rows;
    rows.Add(withBanner.row);
    Show(rows);
    NewsListItem* cell = CellOf<NewsListItem>(1);
    ASSERT_NE(cell, nullptr);
    // Without a banner on screen first, the check after the update would prove nothing.
    ASSERT_TRUE(cell->IsBannerShown());
    // The new row has the same row id, 1, so the cell must go by the row it is given and not by a
    // change of id.
    Await(cell->UpdateData(NoticeOfNews(1, "n2").row));
    EXPECT_FALSE(cell->IsBannerShown());
    EXPECT_EQ(loads, Strings{"https://pictures.example/a.png"});
}

TEST_F(NewsListContentFixture, TapsReportTheShownNoticeAndTheSnsRowOpensOnlyWebAddresses) {
    Rows rows;
    rows.Add(std::make_shared<SnsListItem::Data>(1, "https://x.example/plumetta"));
    rows.Add(NoticeOfNews(2, "n2").row);
    rows.Add(NoticeOfNews(3, "n3").row);
    Show(rows);
    NewsListItem* second = CellOf<NewsListItem>(2);
    NewsListItem* third = CellOf<NewsListItem>(3);
    SnsListItem* sns = CellOf<SnsListItem>(1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(sns, nullptr);
    // Tapped in the reverse of list order, so the expected result can only come from each cell
    // reporting its own notice.
    Tap(third->rootButton.Get());
    Tap(second->rootButton.Get());
    EXPECT_EQ(selected, (Strings{"n3", "n2"}));

    // A reused cell reports its new row once, not its old one.
    selected.clear();
    Await(second->UpdateData(NoticeOfNews(2, "n7").row));
    Tap(second->rootButton.Get());
    // One entry for one tap: a listener left from the previous row would add a second.
    EXPECT_EQ(selected, Strings{"n7"});

    auto& browser = Engine::Platform::Browser::Instance();
    Tap(sns->openSnsButton.Get());
    EXPECT_EQ(browser.Opened(), Strings{"https://x.example/plumetta"});
    // A rebound row replaces the listener: one open per tap, of the new address; other schemes none.
    Await(sns->UpdateData(std::make_shared<SnsListItem::Data>(1, "https://x.example/other")));
    Tap(sns->openSnsButton.Get());
    Await(sns->UpdateData(std::make_shared<SnsListItem::Data>(1, "javascript:alert(1)")));
    Tap(sns->openSnsButton.Get());
    // Null data must leave the button without an address, so the tap that follows opens nothing.
    Await(sns->UpdateData(nullptr));
    Tap(sns->openSnsButton.Get());
    // Four taps give two entries: the script address and the null row add none.
    EXPECT_EQ(browser.Opened(), (Strings{"https://x.example/plumetta", "https://x.example/other"}));
    EXPECT_EQ(selected, Strings{"n7"});
}

TEST_F(NewsListContentFixture, TheEmptyMarkShowsExactlyWhileTheListHasNoRowAndLoadingFollowsItsScopes) {
    EXPECT_FALSE(c().IsLoadingShown());
    Rows rows;
    Show(rows);
    EXPECT_TRUE(c().IsEmptyShown());
    // The social-network row alone is a row.
    rows.Add(std::make_shared<SnsListItem::Data>(1, "https://x.example/plumetta"));
    // No frame passes between the change and the check, so the mark has to follow the collection
    // at once.
    EXPECT_FALSE(c().IsEmptyShown());
    rows.Clear();
    EXPECT_TRUE(c().IsEmptyShown());

    // A rebind follows only the new collection.
    Rows other;
    other.Add(NoticeOfNews(1, "n1").row);
    Show(other);
    EXPECT_FALSE(c().IsEmptyShown());
    // Adding and then clearing matters: content still listening to the old collection would take
    // the clear as its own and show the empty mark over a list that has a row.
    rows.Add(NoticeOfNews(2, "n2").row);
    rows.Clear();
    EXPECT_FALSE(c().IsEmptyShown());

    Engine::Disposable first = c().LoadingScope();
    EXPECT_TRUE(c().IsLoadingShown());
    first.Dispose();
    EXPECT_FALSE(c().IsLoadingShown());
    // A scope outliving the content is harmless.
    Engine::Disposable pending = c().LoadingScope();
    // The content goes while a loading scope is open and a collection is bound, so both outlive
    // it.
    Engine::Object::Destroy(c().gameObject());
    clock.AdvanceFrames(2);
    EXPECT_EQ(content.Get(), nullptr);
    pending.Dispose();
    // Changing the bound collection after the content is gone must not call into it.
    other.Add(NoticeOfNews(3, "n3").row);
}

TEST_F(NewsListContentFixture, MoreLoadIsReportedWhenTheLastRowComesIntoView) {
    int more = 0;
    subscriptions.Add(c().MoreLoadObs().Subscribe([&more](Unit) { ++more; }));
    Rows rows;
    for (std::uint64_t id = 1; id <= 30; ++id) rows.Add(NoticeOfNews(id, "n" + std::to_string(id)).row);
    Show(rows);
    EXPECT_EQ(more, 0);
    // The index counts from 0, so adding 1 gives the number of rows down to the last one shown. It
    // must be under 30, or the list would fit the screen and the scroll below would prove nothing.
    EXPECT_LT(c().CurrentLastDisplayIndex() + 1, rows.Count());

    c().scrollListView->ToBottom();
    clock.AdvanceFrames(3);
    EXPECT_EQ(c().CurrentLastDisplayIndex(), 29);
    // At least one, not exactly one: the signal may repeat, so a listener has to cope with more
    // than one.
    EXPECT_GE(more, 1);

    // The signal has to come again for a list that has grown, so the count so far is the baseline.
    const int before = more;
    rows.Add(std::make_shared<AsyncListLoadingItem::Data>(31));
    c().scrollListView->ToBottom();
    clock.AdvanceFrames(3);
    EXPECT_NE(CellOf<AsyncListLoadingItem>(31), nullptr);
    EXPECT_GT(more, before);
}

TEST_F(NewsListContentFixture, ALongListScrolledEndToEndKeepsNoMoreRowSubscriptionsThanCells) {
    // Keeps each notice's properties within reach, so every one of the 500 can be asked whether
    // anything observes it.
    std::vector<NewsRowOfTest> notices;
    Rows rows;
    for (std::uint64_t id = 1; id <= 500; ++id) {
        // Every third notice is read, which mixes both states through the reused cells. The count
        // equals the id, so the label tells which row a cell shows.
        notices.push_back(NoticeOfNews(id, "n" + std::to_string(id), id % 3 == 0, static_cast<std::int64_t>(id)));
        rows.Add(notices.back().row);
    }
    Show(rows);
    auto cellCount = [this] {
        int cells = 0;
        for (AsyncListCellView* cell : c().scrollListView->ActiveCells())
            if (dynamic_cast<NewsListItem*>(cell)) ++cells;
        // Pooled cells are part of the limit as well, since such a cell can still hold a
        // subscription to the row it last showed.
        for (AsyncListCellView* cell : c().scrollListView->IdleCells(Brivel::AsyncScrollListView::RowKind::Of<NewsListItem::Data>()))
            if (dynamic_cast<NewsListItem*>(cell)) ++cells;
        return cells;
    };
    int maxCells = 0;
    // A few rows a step: every row comes into view on the way down.
    for (int index = 0; index <= 500; index += 3) {
        if (index < 500) {
            c().scrollListView->ToIndex(index);
        } else {
            c().scrollListView->ToBottom();
        }
        clock.AdvanceFrames(1);
        int reads = 0, counts = 0;
        // All 500 notices are asked at every step, not just those in view, because a leak would
        // sit on the rows already scrolled past.
        for (const auto& notice : notices) {
            reads += notice.row->isRead.HasObservers() ? 1 : 0;
            counts += notice.comments.HasObservers() ? 1 : 0;
        }
        const int cells = cellCount();
        maxCells = std::max(maxCells, cells);
        ASSERT_LE(reads, cells) << "at row " << index;
        ASSERT_LE(counts, cells) << "at row " << index;
        // Every shown notice follows its row.
        for (AsyncListCellView* cell : c().scrollListView->ActiveCells())
            if (auto* news = dynamic_cast<NewsListItem*>(cell); news && news->CurrentData()) {
                ASSERT_TRUE(news->CurrentData()->isRead.HasObservers());
            }
    }
    EXPECT_EQ(c().CurrentLastDisplayIndex(), 499);
    // The pool stays a screenful, not the list.
    EXPECT_LT(maxCells, 40);
    // Row ids start at 1 and indexes at 0, so the row at index 499 has the id 500.
    NewsListItem* last = CellOf<NewsListItem>(500);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->commentCountText->text(), "500");
}

// Draws the same content with the app's own palette in place of the test's single colour, so the
// pictures look as the tab does.
class NewsListPictureTest : public ScreenText::ViewPictures<NewsListContentFixture> {
protected:
    NewsListPictureTest() : ViewPictures("newslist_", 60, false) {
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        // Default is loaded only when nothing is active; a palette already in use is kept.
        if (!previousPalette) {
            EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        }
        // Set even if no palette was loaded here. Putting back the one that is already active
        // changes nothing, and a null one is restored properly.
        swappedPalette = true;
    }
};

TEST_F(NewsListPictureTest, TheTabDrawsTheSnsRowTheNoticesAndTheEmptyMark) {
    Rows rows;
    rows.Add(std::make_shared<SnsListItem::Data>(1, "https://x.example/plumetta"));
    rows.Add(NoticeOfNews(2, "n2", false, 12345, "https://pictures.example/b.png").row);
    rows.Add(NoticeOfNews(3, "n3", true, 8, "", true, pb::NewsInfo::MAINTENANCE, "メンテナンスのお知らせ").row);
    Show(rows);
    EXPECT_TRUE(ScreenText::Shows(Shot("notices"), {NewsListTemplates::SnsText, "イベント", "春のコーデイベント開催",
                                                    "2026/4/1 12:00", "1.2万", "メンテナンス", "メンテナンスのお知らせ"}));

    // Binding a second, empty collection replaces the first, so the same view is drawn again
    // without rows.
    Rows none;
    Show(none);
    EXPECT_TRUE(ScreenText::Shows(Shot("empty"), {NewsListTemplates::EmptyText}));
}

}  // namespace NewsListContentTesting
