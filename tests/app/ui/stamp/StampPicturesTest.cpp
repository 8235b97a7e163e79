// The picker drawn headless on both tabs, with section labels, sticker and GIF rows and the past
// search words, and its texts read back by OCR.

#include <gtest/gtest.h>

#include <string>

#include "app/ui/stamp/StampViewTab.h"
#include "tests/app/ui/stamp/StampUiFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace StampUiTesting {
namespace {

using Tamsine::UI::StampView::TabType;

// The GIF answers are in place before a test opens the picker, so the cells have plain coloured
// pictures to draw. Each test then binds its rows, takes one named shot and looks for expected
// words in it.
class StampPicturesTest : public ScreenText::ViewPictures<StampUiFixture> {
protected:
    StampPicturesTest() : ViewPictures("stamp_") {
        const Engine::Color colors[] = {{0.95f, 0.4f, 0.5f, 1}, {0.3f, 0.7f, 0.45f, 1}, {0.35f, 0.5f, 0.9f, 1}, {0.95f, 0.75f, 0.2f, 1}};
        // Colours repeat every four addresses, so i = 0 and i = 4 share the first one, and
        // neighbours in a row always differ. The tests use indices 0 to 6, all inside the eight
        // prepared.
        for (int i = 0; i < 8; ++i) gifs.answers[DownSampledOf(i)] = SolidGif(colors[i % 4]);
    }
    static std::string Url(int i) { return GifUrl("p" + std::to_string(i)); }
    // Has to match Url(i) in everything but the file name, 200w_d.gif in place of 200w.gif,
    // because the loader's answers are keyed by the whole address, query included.
    static std::string DownSampledOf(int i) {
        return "https://media.gifs.example/media/p" + std::to_string(i) + "/200w_d.gif?cid=1&is_verified=false";
    }
};

TEST_F(StampPicturesTest, TheStickerTabShowsItsSectionsAndStickers) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    RowCollection rows;
    rows.Add(Label(1, "最近", "", true));
    rows.Add(Stickers(2, {Url(0), Url(1), Url(2)}, true));
    rows.Add(Label(3, "トレンド"));
    rows.Add(Stickers(4, {Url(3), Url(4), Url(5), Url(6)}));
    view->StickerList()->ReloadData(rows);
    EXPECT_TRUE(ScreenText::Shows(Shot("stickers"), {"スタンプ", "GIF", "最近", "トレンド", "クリア"}));
}

TEST_F(StampPicturesTest, TheGifTabShowsASearchAndItsGifs) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    // The GIF list is inactive when the picker opens, so the tab is switched before its rows are
    // bound and drawn.
    Tap(view->GifTab()->Button());
    RowCollection rows;
    rows.Add(Label(1, "検索", "Powered by GIPHY"));
    rows.Add(Gifs(2, {Url(0), Url(1)}));
    rows.Add(Gifs(3, {Url(2), Url(3)}));
    view->GifList()->ReloadData(rows);
    EXPECT_TRUE(ScreenText::Shows(Shot("gifs"), {"スタンプ", "GIF", "検索", "Powered by GIPHY"}));
}

TEST_F(StampPicturesTest, WhileTheKeyboardIsUpThePastSearchWordsShow) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    RowCollection words;
    words.Add(Word(1, "うさぎ"));
    words.Add(Word(2, "おはよう"));
    view->StickerList()->ReloadSearchHistoryData(words);
    // Raising the field's open event by hand swaps the result list for the past words without a
    // real keyboard.
    view->StickerList()->InputField()->onKeyboardOpen().Invoke("");
    EXPECT_TRUE(ScreenText::Shows(Shot("history"), {"スタンプ", "うさぎ", "おはよう"}));
}

TEST_F(StampPicturesTest, AnEmptySearchSaysSoAndOneTabHidesTheHeader) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    view->SetActiveTabs({TabType::Gif});
    RowCollection rows;
    // A label holds no items, so this collection still counts as an empty result.
    rows.Add(Label(1, "検索"));
    view->GifList()->ReloadData(rows);
    const auto picture = Shot("gif_only_empty");
    EXPECT_TRUE(ScreenText::Shows(picture, {"検索", "見つかりませんでした"}));
    // The sticker tab's caption is part of the header, so its absence shows that a single tab
    // leaves the header out.
    EXPECT_FALSE(ScreenText::Shows(picture, {"スタンプ"}));
}

}  // namespace
}  // namespace StampUiTesting
