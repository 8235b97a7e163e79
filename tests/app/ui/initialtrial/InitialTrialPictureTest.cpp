/*
 * Draws the shop list and the shop detail of the initial trial into named pictures, then reads the
 * pictures back and checks which texts they show. The fixture supplies the shops, the waiting
 * picture loads, the clock and the opened screens. A list test sets the shops first, opens the
 * list, answers the loads and then takes its shot, since a load left unanswered would be drawn
 * without its picture. A detail test builds a record with its posts and items, opens it and
 * scrolls to the part it wants to read.
 */
#include <gtest/gtest.h>

#include <string>

#include "InitialTrialFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace InitialTrialTesting {
namespace {

class InitialTrialPictureTest : public ScreenText::ViewPictures<InitialTrialFixture> {
protected:
    InitialTrialPictureTest() : ViewPictures("initialtrial_", 30) {}

    // Answers every picture load still waiting with a numbered picture.
    void AnswerLoads() {
        // The number rises with each load answered, not with each one looked at: if the first of
        // three is cancelled, the other two get pictures 1 and 2. It restarts at 1 on the next
        // call.
        int number = 1;
        for (const Load& load : loads)
            if (!load.token.IsCancellationRequested()) load.answer.OnNext(ScreenText::NumberedPicture(number++));
    }
};

TEST_F(InitialTrialPictureTest, TheListShowsItsTitleTheStartedShopsAndTheScrollHintButNoShopNotStarted) {
    // Only t2 is given a time, an hour after the fixture's Now, which makes it the shop that has
    // not started.
    shops = {Shop("t1", "Spring picnic"), Shop("t2", "Future parade", Now + Hour), Shop("t3", "Ocean night"),
             Shop("t4", "Winter gala")};
    ASSERT_NE(OpenList(), nullptr);
    AnswerLoads();
    const auto shot = Shot("list");
    EXPECT_TRUE(ScreenText::Shows(shot, {InitialShopView::Title, "Spring picnic", "Ocean night", "Winter gala", "スクロール"}));
    // One word of the title is enough here, so even a partly read "Future parade" would fail the
    // test.
    EXPECT_FALSE(ScreenText::Shows(shot, {"Future"}));
}

TEST_F(InitialTrialPictureTest, TheScrolledListShowsItsStarsAndNoHint) {
    // Titles count from 1 and ids from 0, so "Theme 5", looked for below, is shop s4.
    for (int i = 0; i < 10; ++i) shops.push_back(Shop("s" + std::to_string(i), "Theme " + std::to_string(i + 1)));
    ASSERT_NE(OpenList(), nullptr);
    AnswerLoads();
    Engine::RectTransform* content = list->scrollGroup->ScrollRect()->content();
    content->SetAnchoredPosition({0, 700});
    // The list gets a frame to react to the moved content; loads it asks for by then are answered
    // by the second call.
    clock.Advance();
    AnswerLoads();
    const auto shot = Shot("list_scrolled");
    EXPECT_TRUE(ScreenText::Shows(shot, {InitialShopView::Title, "Theme 5"})) << ScreenText::Read(shot);
    EXPECT_FALSE(ScreenText::Shows(shot, {"スクロール"}));
}

TEST_F(InitialTrialPictureTest, TheDetailShowsItsNamePicturesHeadingsTilesAndNextButton) {
    inventory.Upsert("dress", 1);
    auto record = Record("ピクニックの日", {Post({0.95f, 0.6f, 0.7f, 1}, {"hat", "sofa"}), Post({0.5f, 0.7f, 0.95f, 1}, {"dress"})},
                         {"hat", "dress", "face"}, {"sofa", "lamp"});
    // Numbered pictures, so the large one reads apart from its tinted backdrop.
    for (int i = 0; i < 2; ++i)
        record->modelList[static_cast<std::size_t>(i)].thumbInfo->thumbTex.SetValue(
            std::make_shared<Tamsine::ThumbData>(ScreenText::NumberedPicture(i + 1)));
    ASSERT_NE(OpenDetail(record), nullptr);
    const auto top = Shot("detail");
    EXPECT_TRUE(ScreenText::Shows(top, {"ピクニックの日", InitialShopDetailView::NextText})) << ScreenText::Read(top);

    // The second picture chosen: shown large, its mark moved.
    UiKitTest::Click(detail->Thumbs()[1]->GetComponentInChildren<Engine::Button>(true));
    const auto second = Shot("detail_second");
    EXPECT_TRUE(ScreenText::Shows(second, {"ピクニックの日", InitialShopDetailView::NextText})) << ScreenText::Read(second);

    auto* scroll = detail->gameObject()->GetComponentInChildren<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0);
    const auto tiles = Shot("detail_items");
    // The next button is expected here as well as at the top, so it has to stay in view while the
    // content scrolls.
    EXPECT_TRUE(ScreenText::Shows(tiles, {InitialShopDetailView::AvatarHeading, InitialShopDetailView::RoomHeading,
                                          InitialShopDetailView::NextText}))
        << ScreenText::Read(tiles);
}

TEST_F(InitialTrialPictureTest, ADetailWithoutRoomItemsShowsNoRoomHeading) {
    auto record = Record("海辺の休日", {Post({0.6f, 0.9f, 0.6f, 1}, {"hat"})}, {"hat", "shoes"}, {});
    ASSERT_NE(OpenDetail(record), nullptr);
    auto* scroll = detail->gameObject()->GetComponentInChildren<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0);
    const auto shot = Shot("detail_no_room");
    // Finding the avatar heading shows that the shot reached the item tiles; without it, a missing
    // room heading could just mean the wrong scroll position.
    EXPECT_TRUE(ScreenText::Shows(shot, {InitialShopDetailView::AvatarHeading})) << ScreenText::Read(shot);
    EXPECT_FALSE(ScreenText::Shows(shot, {InitialShopDetailView::RoomHeading}));
}

}  // namespace
}  // namespace InitialTrialTesting
