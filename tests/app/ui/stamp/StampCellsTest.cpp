// The picker's row cells as the lists build them: which item places a row shows, the loads their
// pictures start, taps, and the GIF image's box.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/GifItemGroup.h"
#include "app/ui/stamp/SearchHistoryItem.h"
#include "app/ui/stamp/StampLabelCellView.h"
#include "app/ui/stamp/StampMoreLoadCellView.h"
#include "app/ui/stamp/StickerItemGroup.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/Template.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/stamp/StampUiFixture.h"

namespace StampUiTesting {
namespace {

using Tamsine::UI::StampView::GifItemGroup;
using Tamsine::UI::StampView::SearchHistoryItem;
using Tamsine::UI::StampView::StampLabelCellView;
using Tamsine::UI::StampView::StampMoreLoadCellView;
using Tamsine::UI::StampView::StickerItemGroup;

// The address an item is expected to request, as opposed to the one it is given. It also serves as
// the key into gifs.streams, so it must match the request character for character.
std::string DownSampled(const std::string& id, bool verified = false) {
    return "https://media.gifs.example/media/" + id + "/200w_d.gif?cid=1&is_verified=" + (verified ? "true" : "false");
}

class StampCellsTest : public StampUiFixture {
protected:
    // A cell of its template, created as the list creates one.
    template <class Cell>
    Cell* NewCell() {
        Cell* cell = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(canvasRoot->transform());
        cell->OnCreate();
        return cell;
    }
    // Binding has to finish within the call. A row must not wait for its pictures, whose loads go
    // on after the task is complete.
    static void Bind(Brivel::AsyncScrollListView::AsyncListCellView* cell, Tamsine::Stamp::RowRecord row) {
        Engine::Task<void> binding = cell->UpdateData(std::move(row));
        EXPECT_TRUE(binding.IsCompleted());
    }
    template <class Group>
    static std::vector<bool> PlacesShown(const Group& group, const auto& items) {
        std::vector<bool> shown;
        // Reads each place's own active flag, so the state of its parents does not matter.
        for (const auto& item : items) shown.push_back(item->gameObject()->activeSelf());
        return shown;
    }
};

TEST_F(StampCellsTest, AStickerRowShowsItsAddressesInOrderAndHidesThePlacesLeft) {
    struct Case {
        const char* name;
        std::vector<std::string> urls;
        std::vector<bool> shown;
    };
    // An empty address ends the row rather than leaving a gap, so "c" stays hidden behind it in
    // the third case.
    const Case cases[] = {
        {"full", {GifUrl("a"), GifUrl("b"), GifUrl("c"), GifUrl("d")}, {true, true, true, true}},
        {"three", {GifUrl("a"), GifUrl("b"), GifUrl("c")}, {true, true, true, false}},
        {"an empty address ends the row", {GifUrl("a"), "", GifUrl("c")}, {true, false, false, false}},
        {"none", {}, {false, false, false, false}},
    };
    StickerItemGroup* cell = NewCell<StickerItemGroup>();
    // Every case lists four places, and the loops below index the items by them.
    ASSERT_EQ(cell->stickerItems.size(), 4u);
    EXPECT_FALSE(Shown(cell->bgImage.Get()));
    // One cell takes all the rows in turn, as a recycled one would. Places shown by an earlier row
    // must be hidden again, down to the empty row that hides all four.
    for (const Case& c : cases) {
        Bind(cell, Stickers(1, c.urls));
        EXPECT_EQ(PlacesShown<StickerItemGroup>(*cell, cell->stickerItems), c.shown) << c.name;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            if (c.shown[i]) {
                // The item keeps the address from the row, not the down-sampled one it loads.
                EXPECT_EQ(cell->stickerItems[i]->CurrentUrl(), c.urls[i]) << c.name;
            }
        }
    }
}

TEST_F(StampCellsTest, StickerItemsLoadTheDownSampledFileWithTheVerifiedMarkAndTapsEmitTheirAddress) {
    StickerItemGroup* cell = NewCell<StickerItemGroup>();
    std::vector<std::string> picks;
    Engine::Disposable watch = cell->SelectObs().Subscribe([&](const std::string& url) { picks.push_back(url); });
    // The last argument asks for the row's highlight, which shows bgImage. The flag inside GifUrl
    // marks only "a" as verified, so only its item gets the official mark and its request carries
    // the value true.
    Bind(cell, Stickers(1, {GifUrl("a", true), GifUrl("b")}, true));
    EXPECT_TRUE(Shown(cell->bgImage.Get()));
    EXPECT_EQ(gifs.requests, (std::vector<std::string>{DownSampled("a", true), DownSampled("b")}));
    EXPECT_TRUE(Shown(cell->stickerItems[0]->gifImage->animatedImage->officialMark()));
    EXPECT_FALSE(Shown(cell->stickerItems[1]->gifImage->animatedImage->officialMark()));
    // The image's box is the item's width.
    EXPECT_EQ(cell->stickerItems[0]->gifImage->maxSize, 170);

    Tap(cell->stickerItems[1]->button.Get());
    // A pick hands on the address of the row. The down-sampled file is for display alone.
    EXPECT_EQ(picks, std::vector<std::string>{GifUrl("b")});

    // A sticker bound again loads again.
    Bind(cell, Stickers(2, {GifUrl("a", true)}));
    // Two loads from the first row and one more for "a", although this item had already asked for
    // the same file. The GIF items of the next test skip such a repeat.
    EXPECT_EQ(gifs.requests.size(), 3u);
    watch.Dispose();
}

TEST_F(StampCellsTest, AGifItemBoundAgainToItsGifStartsNoNewLoadButAnotherGifCancelsTheOld) {
    GifItemGroup* cell = NewCell<GifItemGroup>();
    ASSERT_EQ(cell->gifItems.size(), 2u);
    Bind(cell, Gifs(1, {GifUrl("a"), GifUrl("b")}));
    EXPECT_EQ(gifs.requests, (std::vector<std::string>{DownSampled("a"), DownSampled("b")}));
    Bind(cell, Gifs(2, {GifUrl("a"), GifUrl("b")}));
    // Still 2: the row is a new one, but each item finds the GIF it already has.
    EXPECT_EQ(gifs.requests.size(), 2u);

    // Puts "c" in the first place while the load of "a" is still pending there, and leaves the
    // second place empty.
    Bind(cell, Gifs(3, {GifUrl("c")}));
    EXPECT_EQ(gifs.requests.back(), DownSampled("c"));
    EXPECT_FALSE(cell->gifItems[1]->gameObject()->activeSelf());
    // The old GIF arriving late is not shown in place of the new one.
    gifs.streams[DownSampled("a")].OnNext(SolidGif(Engine::Color(1, 0, 0, 1)));
    clock.Advance();
    EXPECT_TRUE(cell->gifItems[0]->gifImage->animatedImage->frames().empty());
    gifs.streams[DownSampled("c")].OnNext(SolidGif(Engine::Color(0, 1, 0, 1)));
    clock.Advance();
    // The late "a" left no frames, and "c" brings its single one, so the item listens only to its
    // newest load.
    EXPECT_EQ(cell->gifItems[0]->gifImage->animatedImage->frames().size(), 1u);

    std::vector<std::string> picks;
    Engine::Disposable watch = cell->SelectObs().Subscribe([&](const std::string& url) { picks.push_back(url); });
    Tap(cell->gifItems[0]->button.Get());
    EXPECT_EQ(picks, std::vector<std::string>{GifUrl("c")});
    watch.Dispose();
}

TEST_F(StampCellsTest, DestroyingARowEndsItsPendingLoads) {
    GifItemGroup* cell = NewCell<GifItemGroup>();
    Bind(cell, Gifs(1, {GifUrl("a")}));
    // The row goes while its load is pending, and the frame after it lets the destruction take
    // effect before the GIF arrives. Nothing is compared at the end: the test passes if the late
    // delivery runs without touching the destroyed item.
    Engine::Object::Destroy(cell->gameObject());
    clock.Advance();
    // Arriving after the row is gone touches nothing.
    gifs.streams[DownSampled("a")].OnNext(SolidGif(Engine::Color(1, 0, 0, 1)));
    clock.Advance();
}

TEST_F(StampCellsTest, ALabelRowShowsItsTextsAndItsHighlightOnlyWhenAsked) {
    StampLabelCellView* cell = NewCell<StampLabelCellView>();
    EXPECT_FALSE(Shown(cell->bgImage.Get()));
    Bind(cell, Label(1, "最近", "もっと見る", true));
    EXPECT_TRUE(Shown(cell->bgImage.Get()));
    EXPECT_EQ(cell->labelText->text(), "最近");
    EXPECT_EQ(cell->subLabelText->text(), "もっと見る");
    // The second row gives neither a sub label nor a highlight. Both have to be reset on the
    // reused cell, or the first row's would stay visible.
    Bind(cell, Label(2, "トレンド"));
    EXPECT_FALSE(Shown(cell->bgImage.Get()));
    EXPECT_EQ(cell->subLabelText->text(), "");
}

TEST_F(StampCellsTest, AMoreLoadRowHandsItsIndexToTheActionAndDoesNothingUnbound) {
    StampMoreLoadCellView* cell = NewCell<StampMoreLoadCellView>();
    // Tapped before a row is bound, when the cell has no data to take an action from.
    Tap(cell->moreLoadButton.Get());
    std::vector<int> calls;
    Bind(cell, std::make_shared<StampMoreLoadCellData>(1, [&](int index) { calls.push_back(index); }));
    // The action gets the cell's position in the list at the time of the tap, so 5 arrives and not
    // the 1 the data was made with.
    cell->currentIndex = 5;
    Tap(cell->moreLoadButton.Get());
    EXPECT_EQ(calls, std::vector<int>{5});
    // A row without an action is harmless too.
    Bind(cell, std::make_shared<StampMoreLoadCellData>(2, nullptr));
    Tap(cell->moreLoadButton.Get());
    // Still the one call from before: binding data with a null action also drops the action of the
    // previous row.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(StampCellsTest, APastWordRowShowsTheWordAndATapEmitsIt) {
    SearchHistoryItem* cell = NewCell<SearchHistoryItem>();
    std::vector<std::string> words;
    Engine::Disposable watch = cell->SelectObs().Subscribe([&](const std::string& word) { words.push_back(word); });
    // No word is bound yet, so the tap must emit nothing, not even an empty word.
    Tap(cell->button.Get());
    EXPECT_TRUE(words.empty());
    // The tags are part of the word the user once typed. They must reach both the label's text and
    // the emitted word unchanged, or the repeated search would be for something else.
    Bind(cell, Word(1, "<b>ねこ</b>"));
    EXPECT_EQ(cell->label->text(), "<b>ねこ</b>");
    Tap(cell->button.Get());
    EXPECT_EQ(words, std::vector<std::string>{"<b>ねこ</b>"});
    watch.Dispose();
}

}  // namespace
}  // namespace StampUiTesting
