/*
 * Draws the owned tickets screen and checks that its texts can be read in the picture. The tests
 * give tickets through the shared fixture, open the screen and take a shot for each tab, so a text
 * that is set but not visible fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "TicketFixture.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TicketTesting {
namespace {

class TicketOwnedPictureTest : public ScreenText::ViewPictures<TicketFixture> {
protected:
    TicketOwnedPictureTest() : ViewPictures("ticket_") {}
};

TEST_F(TicketOwnedPictureTest, TheHeaderCountsTabsNamesAndDeadlinesAreDrawn) {
    // From 10:00 on January 1, 50 h 5 min ends on January 3 at 12:05, and 80 hours, three days and
    // eight hours, on January 4 at 18:00.
    Give({MakeTicket("a", pb::ShopTicketType::SR, Now + 10 * Hour + 30 * 60000, "SRガチャチケット"),
          MakeTicket("b", pb::ShopTicketType::SR, Now + 50 * Hour + 5 * 60000, "SRガチャチケット"),
          MakeTicket("c", pb::ShopTicketType::CHOICE_R, Now + 80 * Hour, "Rチョイスチケット")});
    TicketOwnedListView* view = Open();
    ASSERT_NE(view, nullptr);
    const auto gacha = Shot("gacha");
    EXPECT_TRUE(ScreenText::Shows(gacha, {"所持チケット", "ガチャ", "チョイス", "SRガチャチケット", "あと10時間",
                                          "2026/1/3 12:05まで"}));

    UiKitTest::Click(view->tabSelector->TabItems()[1]->button.Get());
    const auto choice = Shot("choice");
    EXPECT_TRUE(ScreenText::Shows(choice, {"Rチョイスチケット", "2026/1/4 18:00まで"}));
}

TEST_F(TicketOwnedPictureTest, AnEmptyTabSaysSo) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("empty"), {"所持チケット", "所持しているチケットはありません"}));
}

}  // namespace
}  // namespace TicketTesting
