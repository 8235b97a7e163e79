// The talk list and the request list as the presenter opens them, drawn headless and read back
// by OCR.

#include <gtest/gtest.h>

#include "tests/app/talklist/TalkListPresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TalkListPresenterTesting {
namespace {

class TalkListPresenterPictureTest : public ScreenText::ViewPictures<TalkListPresenterFixture> {
protected:
    TalkListPresenterPictureTest() : ViewPictures("talklist_presenter_", 8) {}
    // Opening returns a few frames after the rows arrive; the clock moves on further here so that
    // the picture is taken of a settled screen.
    void Settle() { clock.AdvanceSeconds(2, 0.25); }
};

TEST_F(TalkListPresenterPictureTest, TheTalkListAndTheRequestListShowTheirTitles) {
    // The requests have times 1000, 2000 and 3000. They add the request entry above the two talks.
    Seed({{"ann", 300, 2}, {"mio", 200, 0}}, 3);
    OpenList();
    Settle();
    EXPECT_TRUE(ScreenText::Shows(Shot("talks"), {"メッセージ", "メッセージリクエスト", "Name ann", "from ann", "Name mio"}));

    OpenRequests();
    Settle();
    // The newest and the oldest of the three requests are looked for.
    EXPECT_TRUE(ScreenText::Shows(Shot("requests"), {"メッセージリクエスト", "Requester q03", "Requester q01"}));
}

TEST_F(TalkListPresenterPictureTest, AnEmptyTalkListShowsItsTextInTheMiddle) {
    // No requests either, since a request entry would count as a row and hide the empty text.
    Seed({});
    OpenList();
    Settle();
    EXPECT_TRUE(ScreenText::Shows(Shot("empty"), {"メッセージ", "メッセージが表示されます", "気になる人にメッセージを送ってみましょう"}));
}

}  // namespace
}  // namespace TalkListPresenterTesting
