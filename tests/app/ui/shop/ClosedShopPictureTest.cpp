/*
 * Draws the opened closed shop archive and checks the words read back from the shots, once over
 * four shops and once over none. The fixture holds every picture load, so AnswerLoads has to run
 * after the screen is open and before the shot for the rows to carry their pictures.
 */
#include <gtest/gtest.h>

#include <string>

#include "ClosedShopFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace ClosedShopTesting {
namespace {

class ClosedShopPictureTest : public ScreenText::ViewPictures<ClosedShopFixture> {
protected:
    ClosedShopPictureTest() : ViewPictures("closedshop_") {}

    // Answers every picture load still waiting with a numbered picture.
    void AnswerLoads() {
        // The number moves on only for loads not cancelled: with one cancelled among three, the
        // other two get pictures 1 and 2.
        int number = 1;
        for (const Load& load : loads)
            if (!load.token.IsCancellationRequested()) load.answer.OnNext(ScreenText::NumberedPicture(number++));
    }
};

TEST_F(ClosedShopPictureTest, TheArchiveShowsItsOrdersAndRowsWithTheirMarksButNoShopNotStarted) {
    shops = {Shop("s1", "Spring fair", Now - Hour, true, false), Shop("s2", "Future parade", Now + Hour),
             Shop("s3", "Ocean night", Now - Hour, false, true), Shop("s4", "<b>Gold</b> gala", Now - Hour, true, true)};
    ASSERT_NE(OpenOver(), nullptr);
    AnswerLoads();
    const auto shot = Shot("list");
    EXPECT_TRUE(ScreenText::Shows(shot, {"販売終了テーマ", "新しい順", "古い順", "Spring fair", "Ocean night", "コンプリート",
                                         "Wガチャ", "<b>Gold</b>"}));
    // s2 starts an hour after Now, so no word of its name may be drawn.
    EXPECT_FALSE(ScreenText::Shows(shot, {"Future"}));
    EXPECT_FALSE(ScreenText::Shows(shot, {"はありません"}));
}

TEST_F(ClosedShopPictureTest, AnEmptyArchiveShowsTheNonePictureUnderTheOrders) {
    ASSERT_NE(OpenOver(), nullptr);
    UiKitTest::Click(Toggles()[1]->button.Get());
    const auto shot = Shot("none");
    EXPECT_TRUE(ScreenText::Shows(shot, {"販売終了テーマ", "新しい順", "古い順", "販売終了テーマはありません"}));
}

}  // namespace
}  // namespace ClosedShopTesting
