// The fan club rows in the user list screen, the join dialog and the row menu, drawn headless and
// read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/fan/FanJoinDialog.h"
#include "app/ui/fan/FanMemberListItem.h"
#include "app/ui/fan/FanOptionDialog.h"
#include "app/ui/fan/FanRequestListItem.h"
#include "app/user/ProfileBasicModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/ui/userlist/UserListFixture.h"
#include "tests/support/LocalZone.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace FanPicturesTesting {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Tamsine::TimeUtility;
using Tamsine::UI::FanJoinDialog;
using Tamsine::UI::FanMemberListItem;
using Tamsine::UI::FanOptionDialog;
using Tamsine::UI::FanRequestListItem;

// 2026-03-10 12:00 UTC on the server.
constexpr std::int64_t ServerNow = 1773144000000;

// The fixture sits on top of the user list fixture, so a test can open the whole list screen or
// add a single dialog and then take a picture with Shot. It pins the three things the drawn texts
// and colours depend on: the palette, the server clock and the local zone.
class FanPicturesTest : public ScreenText::ViewPictures<UserListTesting::UserListFixture> {
protected:
    // The active palette is process-wide state, so it is remembered before "Default" replaces it.
    // The clock is reset before the server time goes in, so nothing from an earlier test can shift
    // the time left.
    FanPicturesTest() : ViewPictures("fan_") {
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        TimeUtility::ResetAllForTesting();
        TimeUtility::UpdateServerTime(ServerNow);
    }
    // Undoes the constructor's global changes, so tests that run later in the same process do not
    // inherit the server time or the palette.
    ~FanPicturesTest() override {
        TimeUtility::ResetAllForTesting();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // Expiry times are built from the same server time the clock was given, so the time left on a
    // row is exactly the span passed in.
    static DateTime ServerTime(TimeSpan after) { return TimeUtility::ServerTimeToUtcDateTime(ServerNow).Add(after); }
    std::shared_ptr<Tamsine::ClientUser::ProfileBasicModel> Profile() {
        pb::UserProfileSummary card;
        card.set_mid("owner");
        card.set_name("あかね");
        card.set_player_code("akane77");
        return std::make_shared<Tamsine::ClientUser::ProfileBasicModel>(card, &fans, false);
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
    // Tokyo is nine hours ahead of UTC all year, and the dates expected from the pictures rely on
    // that offset.
    LocalZone zone{"Asia/Tokyo"};
};

TEST_F(FanPicturesTest, TheMemberAndRequestRowsShowNamesDatesTheTimeLeftAndTheirButtons) {
    UserListView* view = Open();
    ASSERT_NE(view, nullptr);
    view->SetupOption(UserListView::Minimum, "Myファンクラブ", "", "");
    Rows rows;
    // 03:04 UTC on 1 February is drawn as 12:04 in Tokyo.
    rows.Add(std::make_shared<FanMemberListItem::Data>(1, "m1", "", "Rina", true,
                                                       DateTime(2026, 2, 1, 3, 4, 0, DateTimeKind::Utc), nullptr,
                                                       nullptr, true));
    // The request date crosses midnight: 15:30 UTC on 9 March reads 00:30 on 10 March. The 23.5
    // hours left are rounded down to 23.
    rows.Add(std::make_shared<FanRequestListItem::Data>(2, "m2", "", "Mio", false,
                                                        DateTime(2026, 3, 9, 15, 30, 0, DateTimeKind::Utc),
                                                        ServerTime(TimeSpan::FromHours(23.5)), nullptr, nullptr));
    // 2.5 days left are likewise cut to whole days, giving 2.
    rows.Add(std::make_shared<FanRequestListItem::Data>(3, "m3", "", "Aoi", false,
                                                        DateTime(2026, 3, 8, 1, 0, 0, DateTimeKind::Utc),
                                                        ServerTime(TimeSpan::FromDays(2.5)), nullptr, nullptr));
    view->UpdateList(rows);
    EXPECT_TRUE(ScreenText::Shows(Shot("rows"), {"Myファンクラブ", "Rina", "2026/2/1 12:04", "Mio", "2026/3/10 00:30",
                                                 "あと23時間", "Aoi", "2026/3/8 10:00", "あと2日", "承認", "拒否"}));
}

TEST_F(FanPicturesTest, TheJoinDialogShowsTheUserTheFollowMarkAndTheButtonLabel) {
    struct Case {
        const char* name;
        bool isFollowing;
        bool isFollowed;
        std::vector<std::string> words;
    };
    // All cases pass true as the last Setup argument, so whether the label offers to follow as
    // well depends on isFollowing alone.
    const Case cases[] = {
        {"join_follow", false, false, {"あかね", "akane77", "フォローしていません", "フォロー＆参加リクエストを送る"}},
        {"join_friend", true, true, {"あかね", "akane77", "相互フォロー", "参加リクエストを送る"}},
        {"join_following", true, false, {"フォロー中", "参加リクエストを送る"}},
    };
    auto profile = Profile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FanJoinDialog* dialog =
            Await(layers->AddAsync<FanJoinDialog>(Tamsine::LayerType::Front, Tamsine::SubLayerType::FanJoinDialog), 30);
        ASSERT_NE(dialog, nullptr);
        dialog->Setup(profile, c.isFollowing, c.isFollowed, true);
        clock.AdvanceSeconds(0.5, 0.25);
        EXPECT_TRUE(ScreenText::Shows(Shot(c.name), c.words));
        // The dialog is closed and the clock moved on before the next case adds its own, so one
        // case's words cannot turn up in the next picture.
        dialog->Close(true);
        clock.AdvanceSeconds(0.5, 0.25);
    }
}

TEST_F(FanPicturesTest, TheRowMenuShowsTheButtonOfItsKind) {
    for (const bool isMyFanClub : {true, false}) {
        FanOptionDialog* dialog =
            Await(layers->AddAsync<FanOptionDialog>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::FanOptionDialog), 30);
        ASSERT_NE(dialog, nullptr);
        dialog->Setup(isMyFanClub);
        clock.AdvanceSeconds(0.5, 0.25);
        const auto file = Shot(isMyFanClub ? "option_member" : "option_joined");
        const std::string shown = isMyFanClub ? FanOptionDialog::DeleteLabel : FanOptionDialog::WithdrawLabel;
        const std::string hidden = isMyFanClub ? FanOptionDialog::WithdrawLabel : FanOptionDialog::DeleteLabel;
        EXPECT_TRUE(ScreenText::Shows(file, {shown}));
        // Missing returns the words it did not find, so getting back exactly the hidden label
        // proves that it was not drawn. Checking just the shown label would also pass with both
        // buttons visible.
        EXPECT_EQ(ScreenText::Missing(ScreenText::Read(file), {hidden}), std::vector<std::string>{hidden});
        dialog->Close(true);
        clock.AdvanceSeconds(0.5, 0.25);
    }
}

}  // namespace
}  // namespace FanPicturesTesting
