// The fan club rows and dialogs on their own: the dates in the local zone, the time left by the
// server clock and its colour, the taps of a recycled row, the menu's one button and the join
// dialog's label and follow marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <map>

#include <nlohmann/json.hpp>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/fan/FanJoinDialog.h"
#include "app/ui/fan/FanMemberListItem.h"
#include "app/ui/fan/FanOptionDialog.h"
#include "app/ui/fan/FanRequestListItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ProfileBasicModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/userlist/UserListFixture.h"
#include "tests/support/LocalZone.h"

namespace FanViewsTesting {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Tamsine::TimeUtility;
using Tamsine::UI::FanJoinDialog;
using Tamsine::UI::FanMemberListItem;
using Tamsine::UI::FanOptionDialog;
using Tamsine::UI::FanRequestListItem;

// The server's clock: 2026-03-10 12:00 UTC. The device's wall clock stays at the test clock's
// default, years away, so a row reading the device clock would show other texts.
constexpr std::int64_t ServerNow = 1773144000000;

// Takes a span relative to ServerNow, and a negative one gives a past moment: -20.5 hours is 15:30
// UTC on 9 March.
DateTime ServerTime(TimeSpan after) {
    return TimeUtility::ServerTimeToUtcDateTime(ServerNow).Add(after);
}

// An id the palette lacks comes back as white. Two missing ids would therefore compare equal,
// which is why a test relying on two colours first checks that they differ.
Engine::Color PaletteColor(const char* id) { return Engine::ColorPaletteStore::GetColor(id).value_or(Engine::Color::white()); }

// Rows are made alone under the canvas, without a list view, and bound by hand. Each callback
// given to a row writes a line into heard, so a test can compare the taps with the rows they were
// meant for.
class FanViewsTest : public UserListTesting::UserListFixture {
protected:
    // Palette and server clock are global, so the old palette is kept for the destructor and the
    // clock is cleared before it gets its fixed time.
    FanViewsTest() {
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        TimeUtility::ResetAllForTesting();
        TimeUtility::UpdateServerTime(ServerNow);
        // Names are measured through the native text service: here 20 units a character.
        nativeText->SetDisplaySizeResponder([](const std::string& record, float, float) -> std::optional<std::string> {
            // A record without a "text" entry counts as an empty string and so measures zero wide.
            const std::string text = nlohmann::json::parse(record).value("text", std::string());
            // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits and
            // are skipped. "あ" is three bytes but one character, 20 units wide, and "Rina" is 80.
            const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
            return nlohmann::json{{"x", 20.0 * static_cast<double>(characters)}, {"y", 30.0}}.dump();
        });
        clock.AdvanceFrames(10);
    }
    // Later tests in the process would otherwise see this fixture's server time and palette.
    ~FanViewsTest() override {
        TimeUtility::ResetAllForTesting();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // The template has to be registered before it can be loaded by its path. OnCreate is called
    // here explicitly, so the returned row is ready for Bind. The row belongs to the canvas, and
    // callers keep a plain pointer to it.
    template <class Cell>
    Cell* Make() {
        Cell::RegisterTemplate();
        auto* cell = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(canvasRoot->transform());
        cell->OnCreate();
        return cell;
    }
    // Requires the binding to finish within the call. The tests read texts and colours straight
    // afterwards without advancing the clock, so a binding that waited for a frame would be read
    // half done.
    static void Bind(Brivel::AsyncScrollListView::AsyncListCellView* cell,
                     std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row) {
        Engine::Task<void> binding = cell->UpdateData(std::move(row));
        EXPECT_TRUE(binding.IsCompleted());
    }

    // The row's three actions are logged as "select", "accept" or "reject" followed by the mid;
    // the flag in the pair tells the last two apart. The callbacks hold this, so the row must not
    // be tapped after the fixture is gone.
    std::shared_ptr<FanRequestListItem::Data> Request(std::uint64_t id, std::string mid, std::string name, DateTime date,
                                                      DateTime expire) {
        return std::make_shared<FanRequestListItem::Data>(
            id, mid, "", std::move(name), false, date, expire, [this](const std::string& m) { heard.push_back("select " + m); },
            [this](const std::pair<std::string, bool>& a) { heard.push_back((a.second ? "accept " : "reject ") + a.first); });
    }
    // The option callback logs the flag it is handed, "mine" for true and "joined" for false,
    // which shows that isMyFanClub travels with the tap. The fan mark is off unless a test asks
    // for it.
    std::shared_ptr<FanMemberListItem::Data> Member(std::uint64_t id, std::string mid, std::string name, DateTime date,
                                                    bool isMyFanClub, bool fanOfSelf = false) {
        return std::make_shared<FanMemberListItem::Data>(
            id, mid, "", std::move(name), fanOfSelf, date, [this](const std::string& m) { heard.push_back("select " + m); },
            [this](const std::pair<std::string, bool>& o) {
                heard.push_back("option " + o.first + (o.second ? " mine" : " joined"));
            },
            isMyFanClub);
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
    // Filled in tap order by the callbacks from Request and Member, so comparing the whole vector
    // checks order, target and count together.
    std::vector<std::string> heard;
};

TEST_F(FanViewsTest, TheRequestRowShowsTheTimeLeftByTheServerClockRedWithinTheLastDay) {
    LocalZone zone("Asia/Tokyo");
    struct Case {
        const char* name;
        TimeSpan left;
        const char* remain;
        bool red;
    };
    // The cases surround the one-day limit. Exactly 24 hours still reads in hours and is red,
    // while one minute more switches to days and to the secondary colour. Units are rounded down,
    // anything under a minute gets its own wording, and a past expiry reads as zero instead of a
    // negative time.
    const Case cases[] = {
        {"23 hours", TimeSpan::FromHours(23), "あと23時間", true},
        {"exactly a day", TimeSpan::FromDays(1), "あと24時間", true},
        {"a day and a minute", TimeSpan::FromMinutes(24 * 60 + 1), "あと1日", false},
        {"2 days", TimeSpan::FromDays(2) + TimeSpan::FromMinutes(5), "あと2日", false},
        {"30 minutes", TimeSpan::FromMinutes(30), "あと30分", true},
        {"30 seconds", TimeSpan::FromSeconds(30), "あと1分未満", true},
        {"expired", TimeSpan::FromHours(-1), "あと0秒", true},
    };
    // One row serves all cases, so the colour has to change both ways: red at exactly a day, grey
    // for the next two cases, then red again at 30 minutes. A row that set red without setting
    // grey back would fail here.
    FanRequestListItem* cell = Make<FanRequestListItem>();
    // If both ids gave the same colour, for example the white fallback, the colour checks below
    // would pass whatever the row did.
    ASSERT_NE(PaletteColor("Text/Alert"), PaletteColor("Text/Secondary"));
    std::uint64_t id = 1;
    for (const Case& c : cases) {
        // The server's clock as just synchronised.
        TimeUtility::UpdateServerTime(ServerNow);
        // 2026-03-09 15:30 UTC is 2026-03-10 00:30 in Tokyo.
        Bind(cell, Request(id++, "m1", "Rina", ServerTime(TimeSpan::FromHours(-20.5)), ServerTime(c.left)));
        EXPECT_EQ(cell->remainText->text(), c.remain) << c.name;
        EXPECT_EQ(cell->remainText->color(), PaletteColor(c.red ? "Text/Alert" : "Text/Secondary")) << c.name;
        EXPECT_EQ(cell->dateText->text(), "2026/3/10 00:30") << c.name;
        EXPECT_EQ(cell->userInfo->CurrentUserName(), "Rina") << c.name;
    }
}

TEST_F(FanViewsTest, TheDatesFollowTheLocalZoneAndTheMemberRowShowsTheFanMark) {
    // Five to midnight on the last day of January, UTC. Tokyo at +9 reaches 08:05 on 1 February,
    // changing day and month, while Los Angeles at -8 stays at 15:05 on the 31st.
    const DateTime joined(2026, 1, 31, 23, 5, 0, DateTimeKind::Utc);
    struct Case {
        const char* zone;
        const char* text;
    };
    FanMemberListItem* cell = Make<FanMemberListItem>();
    for (const Case& c : {Case{"UTC", "2026/1/31 23:05"}, Case{"Asia/Tokyo", "2026/2/1 08:05"},
                          Case{"America/Los_Angeles", "2026/1/31 15:05"}}) {
        // The zone has to be in place before the row is bound, because the text is read directly
        // after Bind with no further refresh.
        LocalZone zone(c.zone);
        Bind(cell, Member(1, "m1", "Mio", joined, true, true));
        EXPECT_EQ(cell->dateText->text(), c.text) << c.zone;
    }
    // The last row bound in the loop had fanOfSelf set, so the mark is expected here.
    EXPECT_TRUE(cell->userInfo->fanIcon->activeSelf());
    // The same row object is bound again without the mark, so the icon has to be switched off and
    // not merely left as it was.
    Bind(cell, Member(2, "m2", "Aoi", joined, true, false));
    EXPECT_FALSE(cell->userInfo->fanIcon->activeSelf());
    // Only the name and the date: no player code under the name.
    EXPECT_FALSE(cell->userInfo->midText->gameObject()->activeSelf());
}

TEST_F(FanViewsTest, TapsOnARecycledRowReachTheRowBoundNowAndAnotherKindOfRecordBindsNothing) {
    const DateTime date(2026, 3, 1, 10, 0, 0, DateTimeKind::Utc);
    FanMemberListItem* member = Make<FanMemberListItem>();
    Bind(member, Member(1, "m1", "Mio", date, true));
    // The second binding changes the mid and also the club flag, so a tap that still used the
    // first row's data would log "option m1 mine".
    Bind(member, Member(2, "m2", "Aoi", date, false));
    Tap(member->menuButton.Get());
    Tap(member->button.Get());
    // A heading bound on the row leaves the last user and the last taps.
    Bind(member, std::make_shared<Tamsine::UI::HeaderItem::Data>(3, "おすすめのユーザー"));
    EXPECT_EQ(member->userInfo->CurrentUserName(), "Aoi");
    // This tap must still reach m2 and accounts for the second "option m2 joined" in the expected
    // log.
    Tap(member->menuButton.Get());

    FanRequestListItem* request = Make<FanRequestListItem>();
    Bind(request, Request(1, "r1", "Kana", date, ServerTime(TimeSpan::FromDays(2))));
    Bind(request, Request(2, "r2", "Yui", date, ServerTime(TimeSpan::FromDays(2))));
    Tap(request->acceptButton.Get());
    Tap(request->rejectButton.Get());
    Tap(request->button.Get());
    // Three member taps followed by three request taps. No m1 or r1 appears, and no entry is
    // doubled, so binding again replaces the tap handlers without stacking them.
    EXPECT_EQ(heard, (std::vector<std::string>{"option m2 joined", "select m2", "option m2 joined", "accept r2",
                                               "reject r2", "select r2"}));

    // Rows without actions take taps without effect.
    heard.clear();
    // These rows are bound over ones that had actions, so an empty log shows two things: the null
    // callbacks are not called, and the former row's callbacks are gone.
    Bind(request, std::make_shared<FanRequestListItem::Data>(3, "r3", "", "Emi", false, date, date, nullptr, nullptr));
    Tap(request->acceptButton.Get());
    Tap(request->button.Get());
    Bind(member, std::make_shared<FanMemberListItem::Data>(4, "m4", "", "Saki", false, date, nullptr, nullptr, true));
    Tap(member->menuButton.Get());
    EXPECT_TRUE(heard.empty());
}

TEST_F(FanViewsTest, NamesAreCutToTheRowsWidthAsPlainTextAndExtremeDatesBind) {
    // The markup comes to 11 + 60 + 8 = 79 characters, or 1580 units at 20 each. It is all ASCII,
    // so size() can stand for the number of characters in the width checks.
    const std::string markup = "<color=red>" + std::string(60, 'W') + "</color>";
    FanRequestListItem* request = Make<FanRequestListItem>();
    // The two ends of the date range test the arithmetic: moving them into a local zone or
    // subtracting the server time must not fail at the limits.
    Bind(request, Request(1, "r1", markup, DateTime::MinValue, DateTime::MaxValue));
    const std::string cut = request->userInfo->userNameText->text();
    ASSERT_LT(cut.size(), markup.size());
    // The opening tag survives as literal letters. Together with rich text being switched off,
    // this means a user's name cannot colour or restyle the row.
    EXPECT_EQ(cut.substr(0, 7), "<color=");
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_FALSE(request->userInfo->userNameText->supportRichText());
    // Far ahead: many days left, in grey; far past: expired, in red.
    EXPECT_EQ(request->remainText->text().substr(0, 6), "あと");
    EXPECT_EQ(request->remainText->color(), PaletteColor("Text/Secondary"));
    // The ends are swapped on the same row, so the text and the colour both have to change from
    // the far-future state.
    Bind(request, Request(2, "r2", "Rina", DateTime::MaxValue, DateTime::MinValue));
    EXPECT_EQ(request->remainText->text(), "あと0秒");
    EXPECT_EQ(request->remainText->color(), PaletteColor("Text/Alert"));
    // No zone is pinned in this test, so the exact text would depend on the machine. It is enough
    // that some date is written.
    EXPECT_FALSE(request->dateText->text().empty());

    FanMemberListItem* member = Make<FanMemberListItem>();
    Bind(member, Member(1, "m1", markup, DateTime::MaxValue, true));
    const std::string memberCut = member->userInfo->userNameText->text();
    EXPECT_EQ(memberCut.substr(memberCut.size() - 3), "...");
    // The size includes the three dots, and the limit grants them 20 units each on top of
    // NameMaxWidth. The check therefore holds whether or not the row counts the dots within the
    // width.
    EXPECT_LE(20.0f * static_cast<float>(memberCut.size()), FanMemberListItem::NameMaxWidth + 20.0f * 3);
    EXPECT_FALSE(member->dateText->text().empty());
}

// Builds on the row fixture for its palette and above all for its text measuring, which decides
// where a dialog cuts a long name.
class FanDialogsTest : public FanViewsTest {
protected:
    // The card has no picture address, so dialogs set up with this profile have nothing to load.
    std::shared_ptr<Tamsine::ClientUser::ProfileBasicModel> Profile(const std::string& name) {
        pb::UserProfileSummary card;
        card.set_mid("owner");
        card.set_name(name);
        card.set_player_code("akane_77");
        return std::make_shared<Tamsine::ClientUser::ProfileBasicModel>(card, &fans, false);
    }
    // A null object counts as not shown. activeSelf reads the object's own flag, so an inactive
    // parent would not change the answer.
    static bool Shown(Engine::GameObject* go) { return go && go->activeSelf(); }
    static bool Shown(Engine::Component* component) { return component && component->gameObject()->activeSelf(); }
};

TEST_F(FanDialogsTest, TheMenuShowsTheOneButtonOfItsKindAndEitherReportsAClick) {
    for (const bool isMyFanClub : {true, false}) {
        SCOPED_TRACE(isMyFanClub ? "own club" : "joined club");
        FanOptionDialog* dialog =
            Await(layers->AddAsync<FanOptionDialog>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::FanOptionDialog), 30);
        ASSERT_NE(dialog, nullptr);
        dialog->Setup(isMyFanClub);
        EXPECT_EQ(Shown(dialog->deleteBtn.Get()), isMyFanClub);
        EXPECT_EQ(Shown(dialog->withdrawBtn.Get()), !isMyFanClub);
        int clicks = 0;
        // Both buttons feed this one stream. The handler writes to a local of the loop body by
        // reference, so it is disposed before that local goes away.
        auto watch = dialog->ButtonObs().Subscribe([&](Engine::Rx::Unit) { ++clicks; });
        // The hidden button takes no click.
        Tap(dialog->deleteBtn.Get());
        Tap(dialog->withdrawBtn.Get());
        // Both buttons were tapped once, yet one click arrives, from the button that is visible
        // for this kind.
        EXPECT_EQ(clicks, 1);
        // Tapping the visible button again brings the count to 2, so the stream stays open after
        // its first click.
        Tap(isMyFanClub ? dialog->deleteBtn.Get() : dialog->withdrawBtn.Get());
        EXPECT_EQ(clicks, 2);
        watch.Dispose();
        dialog->Close(true);
        clock.AdvanceSeconds(0.5, 0.25);
    }
}

TEST_F(FanDialogsTest, TheJoinDialogsLabelAndFollowMarksFollowTheFollowState) {
    struct Case {
        const char* name;
        bool isFollowing;
        bool isFollowed;
        bool withFollow;
        const char* label;
        const char* status;  // null: the not-following label shows instead
    };
    // The label offers to follow as well when withFollow is set and the user is not followed yet.
    // isFollowed matters for the status alone, turning "フォロー中" into "相互フォロー" when both follow each
    // other. A follower who is not followed back still gets the not-following label.
    const Case cases[] = {
        {"not followed, with follow", false, false, true, "フォロー＆参加リクエストを送る", nullptr},
        {"not followed, a follower, with follow", false, true, true, "フォロー＆参加リクエストを送る", nullptr},
        {"not followed, without follow", false, false, false, "参加リクエストを送る", nullptr},
        {"followed, with follow", true, false, true, "参加リクエストを送る", "フォロー中"},
        {"mutual, with follow", true, true, true, "参加リクエストを送る", "相互フォロー"},
        {"mutual, without follow", true, true, false, "参加リクエストを送る", "相互フォロー"},
    };
    auto profile = Profile("あかね");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FanJoinDialog* dialog =
            Await(layers->AddAsync<FanJoinDialog>(Tamsine::LayerType::Front, Tamsine::SubLayerType::FanJoinDialog), 30);
        ASSERT_NE(dialog, nullptr);
        dialog->Setup(profile, c.isFollowing, c.isFollowed, c.withFollow);
        EXPECT_EQ(dialog->joinBtnLabel->text(), c.label);
        // The two marks exclude each other: for any case exactly one of these two lines expects a
        // visible object.
        EXPECT_EQ(Shown(dialog->followLabel.Get()), c.status == nullptr);
        EXPECT_EQ(Shown(dialog->followStatus.Get()), c.status != nullptr);
        // The first three cases have a null status, and comparing a string with a null pointer is
        // undefined, so the text is read just where a status is expected.
        if (c.status) {
            EXPECT_EQ(dialog->followStatusLabel->text(), c.status);
        }
        EXPECT_EQ(dialog->userName->text(), "あかね");
        EXPECT_EQ(dialog->userId->text(), "akane_77");
        dialog->Close(true);
        clock.AdvanceSeconds(0.5, 0.25);
    }
}

TEST_F(FanDialogsTest, TheJoinButtonReportsOnceAClickAfterEachSetupAndTheNameIsCut) {
    FanJoinDialog* dialog =
        Await(layers->AddAsync<FanJoinDialog>(Tamsine::LayerType::Front, Tamsine::SubLayerType::FanJoinDialog), 30);
    ASSERT_NE(dialog, nullptr);
    // 80 letters measure 1600 units, and the check below that the text became shorter relies on
    // this exceeding nameMaxWidth.
    const std::string longName(80, 'W');
    auto profile = Profile(longName);
    int joins = 0;
    // Subscribed before the first Setup, so the subscription has to survive both set-ups.
    auto watch = dialog->JoinObs().Subscribe([&](Engine::Rx::Unit) { ++joins; });
    dialog->Setup(profile, false, false, true);
    // A second set-up replaces the listener rather than adding one.
    dialog->Setup(profile, false, false, true);
    Tap(dialog->joinBtn.Get());
    // Two stacked listeners would make this 2.
    EXPECT_EQ(joins, 1);
    const std::string cut = dialog->userName->text();
    ASSERT_LT(cut.size(), longName.size());
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // Here the dots are left out of the sum: the letters that were kept must fit within
    // nameMaxWidth by themselves.
    EXPECT_LE(20.0f * static_cast<float>(cut.size() - 3), dialog->nameMaxWidth);
    EXPECT_FALSE(dialog->userName->supportRichText());
    // No picture address: the default picture, not the loading state.
    EXPECT_FALSE(dialog->thumb->IsLoadingTexture());
    watch.Dispose();
}

TEST_F(FanDialogsTest, TheJoinDialogsPictureFollowsTheProfileAndFallsBackWhenTheLoadYieldsNothing) {
    // Each load waits for the test to answer it.
    std::map<std::string, Engine::Rx::Subject<std::shared_ptr<Engine::Texture2D>>> loads;
    const auto loading = Engine::Texture2D::Create(4, 4);
    // The loader hands out the subject stored under the requested address, creating it on first
    // use. An entry in loads therefore means that a load was asked for, and the test decides when
    // it answers. Later checks use count, because indexing would itself create the entry.
    Tamsine::UI::ExRawImage::SetLoadMethod(
        Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
        [&loads](const std::string& url, Engine::CancellationToken)
            -> Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>> { return loads[url]; },
        [](float) {});
    // The load method is global and captures the local map by reference. A destructor puts it back
    // even when an ASSERT leaves the test early, and since restore is declared after loads it runs
    // while the map still exists.
    struct Restore {
        ~Restore() {
            Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                                   Tamsine::UI::ExRawImage::CompressDelegate());
        }
    } restore;

    pb::UserProfileSummary card;
    card.set_mid("owner");
    card.set_name("あかね");
    card.set_thumb_url("https://pictures.invalid/a.png");
    auto profile = std::make_shared<Tamsine::ClientUser::ProfileBasicModel>(card, &fans, false);
    FanJoinDialog* dialog =
        Await(layers->AddAsync<FanJoinDialog>(Tamsine::LayerType::Front, Tamsine::SubLayerType::FanJoinDialog), 30);
    ASSERT_NE(dialog, nullptr);
    // Without this, a missing default picture would let the comparison further down pass as null
    // against null.
    ASSERT_NE(dialog->defaultThumb, nullptr);
    dialog->Setup(profile, false, false, true);
    // The load is requested during Setup itself, with no frame in between.
    ASSERT_EQ(loads.count("https://pictures.invalid/a.png"), 1u);
    EXPECT_TRUE(dialog->thumb->IsLoadingTexture());
    // Nothing came: the default picture.
    loads["https://pictures.invalid/a.png"].OnNext(nullptr);
    loads["https://pictures.invalid/a.png"].OnCompleted();
    clock.AdvanceFrames(2);
    // A null texture followed by completion counts as a load without a result, and the dialog
    // falls back to its default picture.
    EXPECT_EQ(dialog->thumb->texture(), dialog->defaultThumb.get());
    Tamsine::UI::ExImage* spinner = dialog->thumb->LoadingChild();
    // Both outcomes are accepted, as the spinner may not exist or may exist and be switched off.
    // What matters is that none is left showing.
    EXPECT_TRUE(spinner == nullptr || !spinner->gameObject()->activeSelf());

    // A picture the profile holds shows at once.
    const auto own = Engine::Texture2D::Create(8, 8);
    // No second Setup and no frame step is needed: the open dialog follows the profile, and a
    // texture handed over with the address goes straight onto the picture.
    profile->SetThumb("https://pictures.invalid/b.png", own);
    EXPECT_EQ(dialog->thumb->texture(), own.get());

    // A load still running when the dialog ends answers into nothing.
    profile->SetThumb("https://pictures.invalid/c.png", nullptr);
    // An address without a texture starts a load at once. The load must be pending here for the
    // late answer below to mean anything.
    ASSERT_EQ(loads.count("https://pictures.invalid/c.png"), 1u);
    dialog->Close(true);
    clock.AdvanceSeconds(0.5, 0.25);
    // The subject lives in loads and so outlasts the dialog. Nothing is checked on the dialog
    // after Close, since the pointer may no longer be valid; the late answer just has to pass
    // without harm.
    loads["https://pictures.invalid/c.png"].OnNext(Engine::Texture2D::Create(2, 2));
    loads["https://pictures.invalid/c.png"].OnCompleted();
    clock.AdvanceFrames(2);
    // Neither a later profile change.
    profile->SetThumb("https://pictures.invalid/d.png", nullptr);
    // No load for the new address shows that the closed dialog has stopped following the profile,
    // which is still alive at this point.
    EXPECT_EQ(loads.count("https://pictures.invalid/d.png"), 0u);
    profile->Dispose();
}

TEST_F(FanDialogsTest, AJoinDialogSetUpWithoutAProfileShowsTheLabelAndFollowMarksOnly) {
    FanJoinDialog* dialog =
        Await(layers->AddAsync<FanJoinDialog>(Tamsine::LayerType::Front, Tamsine::SubLayerType::FanJoinDialog), 30);
    ASSERT_NE(dialog, nullptr);
    // With no profile the name stays empty, but the follow arguments still apply. Already
    // following turns the label into the plain request even though withFollow is true.
    dialog->Setup(nullptr, true, false, true);
    EXPECT_EQ(dialog->joinBtnLabel->text(), "参加リクエストを送る");
    EXPECT_EQ(dialog->followStatusLabel->text(), "フォロー中");
    EXPECT_TRUE(dialog->userName->text().empty());
    int joins = 0;
    // Subscribing after Setup works as well, and the button reports its click though there is no
    // profile behind it.
    auto watch = dialog->JoinObs().Subscribe([&](Engine::Rx::Unit) { ++joins; });
    Tap(dialog->joinBtn.Get());
    EXPECT_EQ(joins, 1);
    watch.Dispose();
}

}  // namespace
}  // namespace FanViewsTesting
