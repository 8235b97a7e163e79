// The sticker and GIF picker presenter over the real picker and the loopback GIF service: first
// shows, searches, restoring a tab between openings, pages, picks and their histories, a second
// opening and disposing with work pending. Also the caption hashtag picker's chosen tag.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/GifLoader.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/stamp/Model.h"
#include "app/stamp/Presenter.h"
#include "app/ui/stamp/GifItemGroup.h"
#include "app/ui/stamp/StampLabelCellView.h"
#include "app/ui/stamp/StickerItemGroup.h"
#include "app/utility/GiphyUtility.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "localserver/GifService.h"
#include "localserver/HttpServer.h"
#include "tests/app/ui/UiKitFixture.h"

namespace StampPresenterTesting {
namespace {

using Brivel::AsyncScrollListView::AsyncScrollListView;
using Tamsine::Stamp::Presenter;
using Tamsine::Stamp::StampTab;
using Tamsine::UI::StampView::GifItemGroup;
using Tamsine::UI::StampView::StampLabelCellData;
using Tamsine::UI::StampView::StampScrollView;
using Tamsine::UI::StampView::StampView;
using Tamsine::UI::StampView::StickerItemGroup;
using UiKitTest::Click;

// Drives the sticker and GIF picker end to end: a test opens it through the presenter, acts on the
// view with clicks, typed words and scrolls, and lets a loopback HTTP server answer. The outcome
// is then compared in places that must agree: the requests the service logged, the rows held by
// the model and the rows bound in the list. Model and service belong to the fixture rather than to
// one picker, so state carries over between openings and request counts add up over a whole test.
// The helpers move the clock and wait for loads to end, so checks normally follow a settled state;
// tests about pending work skip that wait on purpose.
constexpr const char* StickerTrending = "/v1/stickers/trending";
constexpr const char* StickerSearch = "/v1/stickers/search";
constexpr const char* GifTrending = "/v1/gifs/trending";
constexpr const char* GifSearch = "/v1/gifs/search";

// One request to the GIF service: its word and offset ("" and 0 when not sent).
struct Sent {
    std::string word;
    int offset = 0;
    bool operator==(const Sent&) const = default;
};

// Walks the query piece by piece and compares each piece from its start, so "q" cannot match the
// tail of a longer name. For "/v1/gifs/search?q=plumetta&offset=40" and "offset", the piece
// "q=plumetta" fails, the next one matches and "40" is returned. A missing parameter and an empty
// one both give "". Values are returned as sent, without percent-decoding.
std::string Value(const std::string& target, const std::string& name) {
    const auto query = target.find('?');
    if (query == std::string::npos) return {};
    const std::string key = name + "=";
    std::size_t at = query + 1;
    while (at < target.size()) {
        std::size_t end = target.find('&', at);
        if (end == std::string::npos) end = target.size();
        if (target.compare(at, key.size(), key) == 0) return target.substr(at + key.size(), end - at - key.size());
        at = end + 1;
    }
    return {};
}

// Pictures of the rows that never arrive: the rows are what the presenter binds.
class SilentGifLoader final : public Tamsine::GifLoader, public Tamsine::IGifLoader {
public:
    // Every address gets the same subject, on which nothing here ever emits, so a row stays bound
    // but without its picture.
    Engine::Rx::Observable<std::shared_ptr<Tamsine::GifData>> LoadAsync(std::string url) override {
        return pending.AsObservable();
    }
    void Compress() override {}
    // Returning itself lets one object serve both as the loader given to AnimatedImage and as the
    // one given to the presenter.
    Tamsine::GifLoader& Gif() override { return *this; }

    Engine::Rx::Subject<std::shared_ptr<Tamsine::GifData>> pending;
};

// Filters the list's active cells by their dynamic type, keeping their order. Cells of another
// kind are skipped, and a null list gives an empty result.
template <class Cell>
std::vector<Cell*> CellsOf(AsyncScrollListView* list) {
    std::vector<Cell*> cells;
    if (!list) return cells;
    for (auto* cell : list->ActiveCells())
        if (auto* typed = dynamic_cast<Cell*>(cell)) cells.push_back(typed);
    return cells;
}

// A null object counts as hidden, so EXPECT_FALSE(Shown(...)) also passes when the object does not
// exist.
bool Shown(const Engine::GameObject* go) { return go && go->activeSelf(); }

// The picker as the comment, chat and outfit screens open it, over the local GIF service's
// catalogue (100 GIFs and 30 stickers, all tagged "plumetta"); the pictures of the rows come from
// a GIF source that never answers, so only the rows matter.
class StampPresenterTest : public UiKitTest::UiKitFixture {
protected:
    // Members, the presenter among them, are built before this body runs, so the loader, templates
    // and requester settings only have to be in place before the first picker opens. The service
    // is installed before the server starts, and the base address is read after that. The key has
    // to equal the one `service` was built with.
    StampPresenterTest() {
        Tamsine::AnimatedImage::SetLoader(&gifs);
        StampView::RegisterTemplates();
        service.Install(gifSide);
        gifSide.Start();
        GiphyRequester::GiphyRequester::SetSettings(
            GiphyRequester::GiphyRequesterSettings("test-key", gifSide.BaseUrl()));
    }
    // The order matters. Subscriptions go first so that nothing is added to `picked` during
    // teardown; the presenter goes before the layers because it was given a raw pointer to them.
    // The loader is cleared while `gifs` still exists, since AnimatedImage would otherwise keep a
    // pointer to a destroyed member. Tests that already reset the presenter are fine, as resetting
    // an empty unique_ptr does nothing.
    ~StampPresenterTest() override {
        subscriptions.Dispose();
        presenter.reset();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Tamsine::AnimatedImage::SetLoader(nullptr);
        gifSide.Stop();
    }

    // Runs frames and network replies until `done` holds.
    bool Until(const std::function<bool()>& done, int frames = 600) {
        // The condition is tested before any time passes, so one that already holds costs no
        // frame. Each round pumps briefly for replies and then advances the clock, because a reply
        // may need a frame to take effect.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            clock.PumpUntil(done, 0.01);
            clock.Advance();
        }
        // Catches a condition that became true during the last round.
        return done();
    }
    // Looks at both tabs, so Settle also waits for a load on the tab that is not shown.
    bool Idle() { return !model.IsStickerLoading() && !model.IsGifLoading(); }
    // Waits for loads already under way, then runs five more frames so the lists can bind the
    // rows. A load that never ends fails the test here but does not stop it.
    void Settle() {
        EXPECT_TRUE(Until([&] { return Idle(); }));
        clock.AdvanceFrames(5);
    }

    // Returns null when the presenter refuses to open, which is why callers assert on the result.
    // On success the picks of this opening go to `picked`, which keeps growing over several
    // openings, and the first page has finished loading. An empty tab list offers both tabs. Tests
    // that need the load still running call OpenStampView directly.
    StampView* Open(bool isOpenPrev, std::vector<StampTab> tabs) {
        Presenter::StampViewObs opened = Await(presenter->OpenStampView(isOpenPrev, std::move(tabs)), 30);
        if (opened.layer) {
            Keep(opened.layer);
            subscriptions.Add(
                opened.SelectedGifObs.Subscribe([this](const std::string& url) { picked.push_back(url); }));
        }
        Settle();
        return opened.layer;
    }
    void CloseAndSettle(StampView* view) {
        ASSERT_NE(view, nullptr);
        // The view may be destroyed while it closes, so it is watched through a reference that
        // turns null; either being gone or reporting Closed ends the wait. Callers must not use
        // their `view` pointer afterwards.
        Engine::ObjectRef<StampView> open(view);
        Click(view->LayerCloseButton());
        EXPECT_TRUE(Until([&] { return !open.Get() || open->Closed(); }));
        clock.AdvanceSeconds(0.5);
    }
    void SwitchTab(StampView* view, StampTab tab) {
        Click(tab == StampTab::Sticker ? view->StickerTab()->Button() : view->GifTab()->Button());
        Settle();
        clock.AdvanceSeconds(0.4);  // past the buttons' tap lock
    }
    // The word typed and the keyboard closed, as the field reports it.
    void Search(StampScrollView* list, const std::string& word) {
        // Raises the field's event directly, so no keyboard is involved. An empty word stands for
        // clearing the field.
        list->InputField()->onKeyboardClosed().Invoke(word);
        Settle();
    }

    // Filters the service's log by exact path. The log covers the test so far, so an unchanged
    // count between two checks proves that nothing was sent.
    std::vector<Sent> Requests(const char* path) {
        std::vector<Sent> sent;
        for (const auto& request : gifSide.Requests())
            if (request.path == path) {
                // The first page may come without an offset; it is read as 0 because std::stoi
                // throws on an empty string.
                const std::string offset = Value(request.target, "offset");
                sent.push_back({Value(request.target, "q"), offset.empty() ? 0 : std::stoi(offset)});
            }
        return sent;
    }
    // The labels of the bound rows, in order.
    static std::vector<std::string> Labels(const Tamsine::Stamp::RowCollection& rows) {
        // Only the heading rows are kept, so the result lists the sections, for example {"最近",
        // "トレンド"} for recent above trending.
        std::vector<std::string> labels;
        for (const auto& row : rows)
            if (auto* label = dynamic_cast<const StampLabelCellData*>(row.get())) labels.push_back(label->label);
        return labels;
    }
    static int FirstShown(StampScrollView* list) {
        return list->ScrollListView()->CurrentDisplayIndexRp().Value().first;
    }
    // Taps the first item of the first sticker or GIF row shown; returns its address.
    std::string PickFirst(StampScrollView* list, bool stickers) {
        // Stays empty when no remote row is on screen, so callers assert that the address is not
        // empty before trusting the pick.
        std::string url;
        if (stickers) {
            auto rows = CellsOf<StickerItemGroup>(list->ScrollListView());
            for (StickerItemGroup* row : rows)
                if (row->CurrentData() && row->CurrentData()->type == StickerItemGroup::Data::DataType::Remote) {
                    // Copied before the click, because the click can close the picker and in one
                    // test even destroys the presenter. The loop is left right after it, so no
                    // cell is touched again.
                    url = row->CurrentData()->urls.at(0);
                    Click(row->stickerItems.at(0)->button.Get());
                    break;
                }
        } else {
            auto rows = CellsOf<GifItemGroup>(list->ScrollListView());
            for (GifItemGroup* row : rows)
                if (row->CurrentData() && row->CurrentData()->type == GifItemGroup::Data::DataType::Remote) {
                    url = row->CurrentData()->urls.at(0);
                    Click(row->gifItems.at(0)->button.Get());
                    break;
                }
        }
        // Leaves time for the tap and for the closing it may start, so the view may be gone when
        // this returns.
        clock.AdvanceSeconds(0.5);
        return url;
    }

    // The presenter's initializer takes the addresses of `gifs` and `model`, and the model takes
    // that of `db`. Each must therefore stay declared before its user, which also means it is
    // destroyed after it.
    SilentGifLoader gifs;
    LocalServer::GifService service{"test-key"};
    LocalServer::HttpServer gifSide;
    Engine::ScopedPaths paths;
    Tamsine::SaveData::LocalDbAccessor db{"stamp-user"};
    // Shared by all pickers of a test, which is what lets words, rows and histories survive a
    // reopening. No banned list is passed here; that filter has its own test at the end.
    Tamsine::Stamp::Model model{&db, nullptr, nullptr};
    std::unique_ptr<Presenter> presenter =
        std::make_unique<Presenter>(Engine::Guid::NewGuid(), &model, layers.get(), &gifs);
    Engine::CompositeDisposable subscriptions;
    // Addresses received from pickers opened through Open, oldest first.
    std::vector<std::string> picked;
};

// ---- first shows and a second opening

TEST_F(StampPresenterTest, EachTabLoadsTrendingOnItsFirstShowOnly) {
    StampView* view = Open(false, {StampTab::Sticker, StampTab::Gif});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Requests(StickerTrending).size(), 1u);
    EXPECT_TRUE(Requests(GifTrending).empty()) << "the GIF tab loads when it is first shown";
    // More than one row means the heading is followed by at least one row of stickers.
    EXPECT_GT(view->StickerList()->ScrollListView()->DataCount(), 1);
    EXPECT_EQ(Labels(model.StickerListData()), std::vector<std::string>{"トレンド"});
    EXPECT_FALSE(Shown(view->StickerList()->loadingObject.Get())) << "the indicator goes with the load";

    SwitchTab(view, StampTab::Gif);
    EXPECT_EQ(Requests(GifTrending).size(), 1u);
    EXPECT_EQ(view->GifList()->ScrollListView()->DataCount(), model.GifListData().Count());
    EXPECT_FALSE(Shown(view->GifList()->loadingObject.Get()));
    // Returning to tabs that have already loaded must send nothing, so both counts stay at one.
    SwitchTab(view, StampTab::Sticker);
    SwitchTab(view, StampTab::Gif);
    EXPECT_EQ(Requests(StickerTrending).size(), 1u);
    EXPECT_EQ(Requests(GifTrending).size(), 1u);
}

TEST_F(StampPresenterTest, ASecondOpeningWhileOneIsOpenGivesNothingAndLeavesTheFirstAlone) {
    // Two taps in one frame: the first picker's layout is not on the layer yet.
    auto first = presenter->OpenStampView(false, {});
    // Both calls are made before either is awaited, so the second has to be refused without a
    // finished view to find.
    auto twice = presenter->OpenStampView(false, {});
    Presenter::StampViewObs opened = Await(std::move(first), 30);
    Presenter::StampViewObs refused = Await(std::move(twice), 30);
    ASSERT_NE(opened.layer, nullptr);
    EXPECT_EQ(refused.layer, nullptr);
    Settle();

    // Asks for another mode and another set of tabs on purpose: the checks below then show that a
    // refused call changes neither the current tab nor the tabs offered.
    Presenter::StampViewObs again = Await(presenter->OpenStampView(true, {StampTab::Gif}), 30);
    EXPECT_EQ(again.layer, nullptr);
    bool ended = false;
    // Completion must arrive during Subscribe itself, as no time passes before the check. A caller
    // chaining on these streams is thus not left waiting for a picker that never opened.
    again.SelectedGifObs.Subscribe([](const std::string&) {}, [&] { ended = true; });
    EXPECT_TRUE(ended) << "the streams of nothing opened end at once";
    EXPECT_EQ(layers->GetAll<StampView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::StampView).size(), 1u);
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_EQ(opened.layer->CurrentTabTypeRp().Value(), StampTab::Sticker);
    EXPECT_TRUE(opened.layer->GifTab()->gameObject()->activeSelf()) << "the open picker keeps its tabs";
    EXPECT_EQ(Requests(StickerTrending).size(), 1u);
}

// ---- searches

TEST_F(StampPresenterTest, TheWordShownIsNotSearchedAgainAndClearingReloadsTrendingOnlyAfterASearch) {
    StampView* view = Open(false, {});
    ASSERT_NE(view, nullptr);
    StampScrollView* stickers = view->StickerList();
    // The counts are totals since the test began, not per step. Opening sends trending once, so
    // the first empty word leaves 0 and 1; the word makes it 1 and 1, its repeat changes nothing,
    // clearing makes it 1 and 2, and clearing again stays there.
    const struct Step {
        const char* word;
        std::size_t searches;
        std::size_t trending;
        const char* label;
    } steps[] = {
        {"", 0, 1, "トレンド"},          // clearing while trending does nothing
        {"plumetta", 1, 1, "検索"},
        {"plumetta", 1, 1, "検索"},      // the same word again
        {"", 1, 2, "トレンド"},          // clearing after a search
        {"", 1, 2, "トレンド"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("word '") + step.word + "'");
        Search(stickers, step.word);
        std::vector<Sent> searches = Requests(StickerSearch);
        EXPECT_EQ(searches.size(), step.searches);
        EXPECT_EQ(Requests(StickerTrending).size(), step.trending);
        // The last heading is compared because other sections, such as recent, can stand above it.
        EXPECT_EQ(Labels(model.StickerListData()).back(), step.label);
        EXPECT_EQ(stickers->ScrollListView()->DataCount(), model.StickerListData().Count());
    }
    EXPECT_EQ(Requests(StickerSearch).front(), (Sent{"plumetta", 0}));
    EXPECT_TRUE(Requests(GifSearch).empty()) << "a sticker search stays on its tab";
}

// Opening with `false` keeps the last tab but drops words and results. Both tabs load trending
// again, including the sticker tab that is not shown, so each count goes from 1 to 2.
TEST_F(StampPresenterTest, TheCommentPickerReopensOnTheLastTabWithTrendingUnderAnEmptyField) {
    StampView* view = Open(false, {StampTab::Sticker, StampTab::Gif});
    ASSERT_NE(view, nullptr);
    Search(view->StickerList(), "plumetta");
    SwitchTab(view, StampTab::Gif);
    Search(view->GifList(), "plumetta");
    ASSERT_EQ(Requests(GifSearch).size(), 1u);
    CloseAndSettle(view);

    view = Open(false, {StampTab::Sticker, StampTab::Gif});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), StampTab::Gif) << "the tab shown at closing";
    EXPECT_EQ(Requests(StickerTrending).size(), 2u);
    EXPECT_EQ(Requests(GifTrending).size(), 2u);
    for (StampScrollView* list : {view->StickerList(), view->GifList()})
        EXPECT_EQ(list->InputField()->Text(), "");
    // Compared with an optional that holds an empty string, so having no word at all would fail.
    EXPECT_EQ(model.StickerSearchWord(), std::optional<std::string>(""));
    EXPECT_EQ(model.GifSearchWord(), std::optional<std::string>(""));
    EXPECT_EQ(Labels(model.GifListData()).back(), "トレンド");
    // The words searched are offered as past words.
    EXPECT_EQ(view->StickerList()->SearchHistoryView()->DataCount(), 1);
    EXPECT_EQ(view->GifList()->SearchHistoryView()->DataCount(), 1);
}

// ---- the outfit picker's restore

TEST_F(StampPresenterTest, ThePickerOpenedWithItsPreviousStateRestoresEachTabsWordResultsAndScroll) {
    StampView* view = Open(true, {});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Requests(StickerTrending).size(), 1u) << "a tab never loaded loads";
    Search(view->StickerList(), "plumetta");
    // Row counts are kept from before the closing, to show later that the restored lists are
    // complete and not just a first part.
    const int stickerRows = model.StickerListData().Count();
    SwitchTab(view, StampTab::Gif);
    Search(view->GifList(), "plumetta");
    const int gifRows = model.GifListData().Count();
    // Makes sure there are rows well beyond row 8, so that the scroll below can really move the
    // list.
    ASSERT_GT(gifRows, 12);
    view->GifList()->ScrollTo(8);
    clock.AdvanceFrames(5);
    const int shown = FirstShown(view->GifList());
    ASSERT_GT(shown, 0) << "the list scrolled";
    CloseAndSettle(view);

    view = Open(true, {});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), StampTab::Gif);
    // All four counts are the same as before the closing, so words and rows came from the model
    // and not from the service.
    EXPECT_EQ(Requests(StickerSearch).size(), 1u) << "restored, not searched again";
    EXPECT_EQ(Requests(GifSearch).size(), 1u);
    EXPECT_EQ(Requests(StickerTrending).size(), 1u);
    EXPECT_EQ(Requests(GifTrending).size(), 1u);
    for (StampScrollView* list : {view->StickerList(), view->GifList()})
        EXPECT_EQ(list->InputField()->Text(), "plumetta");
    EXPECT_EQ(view->StickerList()->ScrollListView()->DataCount(), stickerRows);
    EXPECT_EQ(view->GifList()->ScrollListView()->DataCount(), gifRows);
    clock.AdvanceFrames(5);
    // Back at the row the list reported when it was left, as scrolling there shows it.
    const int restored = FirstShown(view->GifList());
    // `restored` is not compared with `shown` directly, since the first index reported after
    // ScrollTo(n) need not be n. The list is sent to the same row and the two readings are
    // compared instead.
    view->GifList()->ScrollTo(shown);
    clock.AdvanceFrames(5);
    EXPECT_GT(restored, 0);
    EXPECT_EQ(restored, FirstShown(view->GifList()));
}

// Restoring keeps the loaded trending rows but builds the sections above them anew, because a pick
// or the stickers in use may have changed since.
TEST_F(StampPresenterTest, RestoringTrendingRebuildsTheUsedAndRecentSectionsWithoutAskingForTrendingAgain) {
    StampView* view = Open(true, {StampTab::Sticker});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Labels(model.StickerListData()), std::vector<std::string>{"トレンド"});
    const std::string sticker = PickFirst(view->StickerList(), true);
    ASSERT_FALSE(sticker.empty());
    Until([&] { return !presenter->IsOpen(); });
    clock.AdvanceSeconds(0.5);

    // The same sticker is now both in use and in the history, yet only one heading, "最近", is
    // expected above trending.
    presenter->SetUsingStickerUrls({sticker});
    view = Open(true, {StampTab::Sticker});
    ASSERT_NE(view, nullptr);
    // The recent section is rebuilt from a lookup of its ids, which is not a page load.
    const std::vector<std::string> rebuilt{"最近", "トレンド"};
    // The lookup is answered some frames after the opening, so both the model and the list are
    // waited for. The result is ignored because the expectations below repeat the conditions and
    // say which one failed.
    Until([&] {
        return Labels(model.StickerListData()) == rebuilt &&
               view->StickerList()->ScrollListView()->DataCount() == model.StickerListData().Count();
    });
    EXPECT_EQ(Requests(StickerTrending).size(), 1u);
    EXPECT_EQ(Labels(model.StickerListData()), rebuilt);
    EXPECT_EQ(view->StickerList()->ScrollListView()->DataCount(), model.StickerListData().Count());
}

// ---- picks and the use histories

TEST_F(StampPresenterTest, APickGoesToTheHistoryOfItsTabAndWithTheConfirmationOnlyOnceConfirmed) {
    StampView* view = Open(false, {});
    ASSERT_NE(view, nullptr);
    const std::string sticker = PickFirst(view->StickerList(), true);
    ASSERT_FALSE(sticker.empty());
    // Without the confirmation, a single tap both reports the item and records it.
    EXPECT_EQ(picked, std::vector<std::string>{sticker});
    EXPECT_EQ(model.StickerHistory(), std::vector<std::string>{sticker});
    EXPECT_TRUE(model.GifHistory().empty());
    ASSERT_TRUE(Until([&] { return !presenter->IsOpen(); })) << "a pick closes the picker";
    clock.AdvanceSeconds(0.5);

    view = Open(false, {});
    ASSERT_NE(view, nullptr);
    // Set on a picker that is already open, and it applies to the next tap.
    presenter->SetSelectConfirm(true);
    SwitchTab(view, StampTab::Gif);
    const std::string gif = PickFirst(view->GifList(), false);
    ASSERT_FALSE(gif.empty());
    EXPECT_TRUE(Shown(view->ConfirmAreaRoot())) << "the item is shown large first";
    // While the item waits for confirmation it is neither recorded nor reported; `picked` still
    // holds only the sticker from the first opening.
    EXPECT_TRUE(model.GifHistory().empty());
    EXPECT_EQ(picked.size(), 1u);
    Click(view->ConfirmStampButton());
    EXPECT_EQ(picked.back(), gif);
    EXPECT_EQ(model.GifHistory(), std::vector<std::string>{gif});
    // The GIF went to its own history and left the sticker one as it was.
    EXPECT_EQ(model.StickerHistory(), std::vector<std::string>{sticker});
}

TEST_F(StampPresenterTest, APickMadeForTheUserIsRecordedAndClosesThePickerOnce) {
    // No picker is open yet, so this pick is dropped: its address shows up in neither exact list
    // below.
    presenter->SelectGif("https://media.gifs.example/media/early/200w.gif");
    StampView* view = Open(false, {});
    ASSERT_NE(view, nullptr);
    const std::string url = "https://media.gifs.example/media/abc/200w.gif";
    presenter->SelectGif(url);
    // The first pick has already closed the picker, so this second one is ignored. No time passes
    // in between, which means the open state must change within SelectGif itself.
    presenter->SelectGif(url + "?again");
    EXPECT_EQ(picked, std::vector<std::string>{url});
    // The sticker tab is the one shown, and the pick lands in the sticker history although the
    // method is named for GIFs.
    EXPECT_EQ(model.StickerHistory(), std::vector<std::string>{url});
    EXPECT_FALSE(presenter->IsOpen());
}

// ---- pages

TEST_F(StampPresenterTest, TrendingGifsAreOnePageAndASearchPagesOnWhileItsEndIsShown) {
    StampView* view = Open(false, {});
    ASSERT_NE(view, nullptr);
    SwitchTab(view, StampTab::Gif);
    StampScrollView* gifs = view->GifList();
    gifs->ScrollTo(model.GifListData().Count() - 1);
    Settle();
    EXPECT_TRUE(gifs->IsScrollBottom());
    // Asks for more directly as well, so the check does not rest on the scroll alone. The result
    // is held in a variable while the clock runs.
    auto more = presenter->MoreLoadGif({});
    Settle();
    EXPECT_TRUE(Requests(GifSearch).empty()) << "the end of trending loads nothing";
    EXPECT_EQ(Requests(GifTrending).size(), 1u);

    Search(gifs, "plumetta");
    // Counts rows, heading included, whereas the offset checked below counts GIFs: the second page
    // starts at 40 because a row can hold several.
    const int firstPage = model.GifListData().Count();
    gifs->ScrollTo(firstPage - 1);
    // Scrolling to the end is the only trigger here. At least two requests are accepted because
    // further pages may follow while the end stays in view.
    ASSERT_TRUE(Until([&] { return Requests(GifSearch).size() >= 2 && Idle(); }));
    Settle();
    EXPECT_EQ(Requests(GifSearch)[1], (Sent{"plumetta", 40}));
    EXPECT_GT(model.GifListData().Count(), firstPage);
    EXPECT_EQ(gifs->ScrollListView()->DataCount(), model.GifListData().Count());
}

// ---- disposing

TEST_F(StampPresenterTest, DisposingClosesTheOpenPickerAtOnceAndLateRepliesTouchNothing) {
    // Opened without the Open helper, which would wait until the first page had arrived and leave
    // nothing pending to dispose.
    Presenter::StampViewObs opened = Await(presenter->OpenStampView(false, {}), 30);
    ASSERT_NE(opened.layer, nullptr);
    Engine::ObjectRef<StampView> view(opened.layer);
    std::vector<bool> closing;
    opened.ClosingObs.Subscribe([&](const bool& value) { closing.push_back(value); });
    ASSERT_TRUE(model.IsStickerLoading()) << "the first page is on its way";
    presenter->Dispose();
    EXPECT_TRUE(!view.Get() || view->Closed()) << "closed without its transition";
    // Both values must come during Dispose, as the clock does not move in between: true when
    // closing begins, false when it is over.
    EXPECT_EQ(closing, (std::vector<bool>{true, false}));
    // The model outlives the presenter's work, so the late reply still arrives and clears the
    // loading state with no view left to fill.
    Until([&] { return Idle(); });
    clock.AdvanceFrames(5);
    EXPECT_FALSE(view.Get());
    // A second Dispose must do no harm, and a disposed presenter gives an empty opening instead of
    // a picker.
    presenter->Dispose();
    Presenter::StampViewObs none = Await(presenter->OpenStampView(false, {}), 30);
    EXPECT_EQ(none.layer, nullptr);
}

TEST_F(StampPresenterTest, APresenterGoneWhileItsLoadsRunLeavesThemToEndQuietly) {
    StampView* view = Open(false, {});
    ASSERT_NE(view, nullptr);
    Engine::ObjectRef<StampView> open(view);
    Search(view->StickerList(), "plumetta");
    // Raised without the Search helper, whose Settle would let the load finish; the presenter has
    // to be destroyed while this one runs.
    view->StickerList()->InputField()->onKeyboardClosed().Invoke("red");
    ASSERT_TRUE(model.IsStickerLoading());
    presenter.reset();
    Until([&] { return Idle(); });
    clock.AdvanceFrames(5);
    EXPECT_FALSE(open.Get()) << "the picker went with its presenter";
}

// The subscriber destroys the presenter from inside the presenter's own notification, so nothing
// after that call may use the presenter. Both ways of picking are covered.
TEST_F(StampPresenterTest, ACallerDestroyingThePresenterOnAPickLeavesNothingBehind) {
    const struct Case {
        const char* name;
        bool madeForTheUser;
    } cases[] = {{"a tapped item", false}, {"a pick made for the user", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since the case before ends with its presenter destroyed.
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), &model, layers.get(), &gifs);
        Presenter::StampViewObs opened = Await(presenter->OpenStampView(false, {}), 30);
        ASSERT_NE(opened.layer, nullptr);
        Engine::ObjectRef<StampView> view(opened.layer);
        Settle();
        opened.SelectedGifObs.Subscribe([this](const std::string&) { presenter.reset(); });
        // The model is shared by both cases, so the history is compared with its size before the
        // pick rather than with a fixed number.
        const std::size_t before = model.StickerHistory().size();
        if (c.madeForTheUser)
            presenter->SelectGif("https://media.gifs.example/media/gone/200w.gif");
        else
            ASSERT_FALSE(PickFirst(view->StickerList(), true).empty());
        EXPECT_EQ(presenter, nullptr);
        EXPECT_EQ(model.StickerHistory().size(), before + 1) << "recorded before the caller heard it";
        Until([&] { return !view.Get(); });
        EXPECT_FALSE(view.Get()) << "the picker went too";
    }
}

TEST_F(StampPresenterTest, AFailedFirstPageEndsQuietlyWithTheIndicatorHidden) {
    // Stopped before the opening, so the first request finds no server. The picker itself must
    // still open, and the failed load must still end, or Settle would time out.
    gifSide.Stop();
    StampView* view = Open(false, {});
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(view->StickerList()->loadingObject.Get()));
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_FALSE(model.IsStickerLoading());
}

// ---- the use histories as stored

// A sticker address of the GIF service, whose id is its second-to-last path piece.
std::string Gif(const std::string& id) { return "https://media.giphy.com/media/" + id + "/giphy.gif"; }

// Bans by a plain word inside the address, so a test chooses what is banned through the id it
// passes to Gif.
class BannedByWord final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view url) const override { return url.find("banned") != std::string_view::npos; }
};

// Banned addresses are left out on reading, not on saving. The first model returns only "ok",
// while a second one on the same database without a banned list returns both, newest first: "ok",
// then "banned1".
TEST(StampHistory, HistoryLeavesBannedGifsOutAndOutlivesTheModel) {
    Engine::ScopedPaths paths;
    Tamsine::SaveData::LocalDbAccessor db{"stamp-user"};
    BannedByWord banned;
    Tamsine::Stamp::Model model{&db, &banned, nullptr, nullptr};
    model.SaveStickerHistory(Gif("banned1"));
    model.SaveStickerHistory(Gif("ok"));
    model.SaveGifHistory(Gif("g"));
    EXPECT_EQ(model.StickerHistory(), std::vector<std::string>{Gif("ok")});
    Tamsine::Stamp::Model again(&db, nullptr, nullptr, nullptr);
    EXPECT_EQ(again.StickerHistory(), (std::vector<std::string>{Gif("ok"), Gif("banned1")}));
    EXPECT_EQ(again.GifHistory(), std::vector<std::string>{Gif("g")});
    // Without a database, saving is silently dropped and the history reads as empty.
    Tamsine::Stamp::Model none(nullptr, nullptr, nullptr, nullptr);
    none.SaveStickerHistory(Gif("x"));
    EXPECT_TRUE(none.StickerHistory().empty());
}

}  // namespace
}  // namespace StampPresenterTesting
