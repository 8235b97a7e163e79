// The presenter with its two bars open: the activity pop-up rule and counts, the badges, the own
// thumbnail, the footer tabs, visibility and colours, the campaign mark over minute ticks, and the
// bars' end with the presenter.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/home/HomeContentButton.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"
#include "tests/app/application/SceneScreens.h"
#include "tests/app/home/HomePresenterFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace HomePresenterTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::TemporaryKey;
using Tamsine::Home::VisitType;
using Tamsine::UI::HomeFooterView;
using Tamsine::UI::HomeHeaderView;

using HomePresenterBarsTest = HomePresenterFixture;

// Seconds in a minute, as a double so that fractions work: 1.5 * Minute is 90 seconds.
constexpr double Minute = 60.0;

// ---- activity pop-up

TEST_F(HomePresenterBarsTest, WithoutActivityNoPopUpIsEverShown) {
    // Opens with no activity pushed, then runs past the 30-second look that the footer takes after
    // opening.
    Open();
    Seconds(31);
    Push({});
    // Eleven minutes exceed the ten-minute gap between pop-ups, so what holds the pop-up back here
    // is the empty summary and not the gap.
    Seconds(11 * Minute);
    // A negative count must read as no activity, just like zero.
    Push({.like = 0, .comment = -3});
    Seconds(31);
    EXPECT_EQ(popUps, 0);
    EXPECT_FALSE(Pop().IsPlaying());
    // The display time is stored when a pop-up shows. A stored time without a pop-up would hold
    // back the first real one for ten minutes.
    EXPECT_FALSE(Temporary().ContainsKey(TemporaryKey::DisplayTimeForActivityPop));
}

// Runs each case on its own presenter, with the activity pushed before opening, so the opening
// itself has something to show and the stored time alone decides.
TEST_F(HomePresenterBarsTest, TheFooterOpensWithThePopUpWhenTheLastOneIsLongAgo) {
    struct Case {
        const char* name;
        // Minutes since the last pop-up of this run; absent: none yet.
        std::optional<double> lastMinutesAgo;
        bool atOpening;
        // Shown at the 30-second look (after one at the opening the gap is too short).
        bool atLaterLook;
    };
    // The gap is ten minutes, 600 seconds. At 9.75 minutes (585 s) the opening is too early, but
    // 31 seconds later 616 s have passed and the look shows it. From five minutes the look comes
    // at only 331 s. After a pop-up at the opening, the look finds a gap of about 31 s.
    const std::vector<Case> cases = {
        {"none yet", std::nullopt, true, false},
        {"eleven minutes ago", 11.0, true, false},
        {"five minutes ago", 5.0, false, false},
        {"nine and three quarters ago", 9.75, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(&campaigns);
        Temporary().Remove(TemporaryKey::DisplayTimeForActivityPop);
        // The previous case may have stored a time of its own, so the key was removed first and is
        // set again only where the case names an age. Eleven minutes becomes -660 seconds.
        if (c.lastMinutesAgo)
            Temporary().Add(TemporaryKey::DisplayTimeForActivityPop,
                            Tamsine::TimeUtility::UtcNow().AddSeconds(-*c.lastMinutesAgo * Minute));
        Push({.like = 2});
        // The counter belongs to the fixture and runs on across cases; it is cleared just before
        // the opening so that both looks are counted from zero.
        popUps = 0;
        Open();
        EXPECT_EQ(popUps, c.atOpening ? 1 : 0);
        EXPECT_EQ(Pop().IsPlaying(), c.atOpening);
        Seconds(31);
        EXPECT_EQ(popUps, (c.atOpening ? 1 : 0) + (c.atLaterLook ? 1 : 0));
        presenter->Dispose();
        // Lets the closed bars leave the layers before the next case opens its own.
        Frames(2);
    }
}

TEST_F(HomePresenterBarsTest, SummaryChangesPopUpAtMostOnceInTenMinutes) {
    Open();
    // Each push raises the follow count, because it is a changed summary that asks for the pop-up.
    Push({.follow = 1});
    EXPECT_EQ(popUps, 1);
    Seconds(5 * Minute);
    Push({.follow = 2});
    EXPECT_EQ(popUps, 1);
    Seconds(4 * Minute);
    Push({.follow = 3});
    // A refused change must not restart the gap. Nine minutes have passed here; if this push had
    // moved the stored time, the one 1.5 minutes later would be refused too, instead of showing at
    // 10.5 minutes.
    EXPECT_EQ(popUps, 1);
    // Past ten minutes since the pop-up, the next change shows again.
    Seconds(1.5 * Minute);
    Push({.follow = 4});
    EXPECT_EQ(popUps, 2);
    EXPECT_TRUE(Pop().IsPlaying());
}

// Checks how the nine counts fold into seven rows. Comment, reply and likeComment share one row,
// mashup and remashup share another, and a row whose total is not positive is switched off.
TEST_F(HomePresenterBarsTest, ThePopUpRowsCountTheirKindsWithinTheDisplayLimit) {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // Row order of the pop-up: like, comment, mix, mashup, follow, gift, quest. "" = row off.
    struct Case {
        const char* name;
        Counts counts;
        std::vector<std::string> rows;
    };
    // In "each kind" the comment row is 1 + 2 + 3 = 6 and the mashup row 3 + 4 = 7. Two largest
    // mashup counts add up to 4294967294, beyond 32 bits, and must still show as 99999. With
    // negative parts the 5 remashups do not appear by themselves: added to the smallest count the
    // total stays below zero, so the row is off.
    const std::vector<Case> cases = {
        {"only a reply", {.reply = 1}, {"", "1", "", "", "", "", ""}},
        {"each kind", {.like = 12, .mix = 2, .mashup = 3, .remashup = 4, .follow = 5, .comment = 1, .reply = 2,
                       .likeComment = 3, .gift = 7},
         {"12", "6", "2", "7", "5", "7", ""}},
        {"the server's largest counts", {.like = max, .mix = max, .mashup = max, .remashup = max, .follow = max,
                                         .comment = max, .reply = max, .likeComment = max, .gift = max},
         {"99999", "99999", "99999", "99999", "99999", "99999", ""}},
        {"negative parts", {.like = min, .mashup = min, .remashup = 5, .comment = min, .reply = min, .gift = 1},
         {"", "", "", "", "", "1", ""}},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No time passes between the cases, so without this the ten-minute gap would hold back the
        // pop-up from the second case on.
        Temporary().Remove(TemporaryKey::DisplayTimeForActivityPop);
        // Returns to an empty summary first, so that the counts of the case arrive as a change.
        Push({});
        Push(c.counts);
        // Proves that this case showed its own pop-up; otherwise the rows read below could be left
        // over from the case before.
        ASSERT_TRUE(Temporary().ContainsKey(TemporaryKey::DisplayTimeForActivityPop));
        std::vector<std::string> rows;
        // A row that is off is recorded as "" whatever its text still holds, so the comparison
        // covers visibility and text together.
        for (std::size_t i = 0; i < Pop().CountTexts().size(); ++i)
            rows.push_back(Pop().IsRowActive(i) ? Pop().CountTexts()[i]->text() : "");
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(HomePresenterBarsTest, ThePopUpsTimeIsTheNetworkClocks) {
    Open();
    // The stored time is bracketed by two readings of the same clock. Both bounds are inclusive,
    // because that clock may stand still between the readings.
    const Engine::DateTime before = Tamsine::TimeUtility::UtcNow();
    Push({.gift = 1});
    const auto stored = Temporary().Get<Engine::DateTime>(TemporaryKey::DisplayTimeForActivityPop);
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, Tamsine::TimeUtility::UtcNow());
}

// ---- badges and thumbnail

TEST_F(HomePresenterBarsTest, BadgesShowTheFlagsUnlessTheAccountIsNew) {
    using Badge = pb::NotifyBadge;
    // The two passes differ only in the flag given to the opening. With it set, news older than
    // the opening stays dark, while news that comes later must light up as usual.
    for (const bool fromCreateAccount : {false, true}) {
        SCOPED_TRACE(fromCreateAccount ? "after sign-up" : "signed in before");
        Make(&campaigns);
        // Unread news of every kind, from long before now.
        Push({}, {Badge::ACTIVITY, Badge::SHOP, Badge::CHAT}, NowMillis() - 60'000);
        Open(fromCreateAccount);
        HomeFooterView& footer = *presenter->FooterView();
        for (const auto type : {Badge::ACTIVITY, Badge::SHOP, Badge::CHAT})
            EXPECT_EQ(footer.IsNotifyBadgeShown(type), !fromCreateAccount) << Badge::BadgeType_Name(type);
        // A later change lights the badge either way.
        Seconds(1);
        // Stamped one second ahead of now, so it is newer than the opening and counts as unread
        // for a new account too.
        Push({}, {Badge::SHOP}, NowMillis() + 1'000);
        EXPECT_TRUE(footer.IsNotifyBadgeShown(Badge::SHOP));
        // The push named only the shop, so the activity badge must keep the state it had after
        // opening: neither cleared nor lit by another kind's news.
        EXPECT_EQ(footer.IsNotifyBadgeShown(Badge::ACTIVITY), !fromCreateAccount);
        // Resetting a kind puts its badge out at once, with no frame run in between.
        Activity().ResetBadgeTimestamp(Badge::SHOP);
        EXPECT_FALSE(footer.IsNotifyBadgeShown(Badge::SHOP));
        presenter->Dispose();
        Frames(2);
    }
}

TEST_F(HomePresenterBarsTest, AMarkForSeveralKindsStaysLitWhileAnyOfThemIs) {
    using Badge = pb::NotifyBadge;
    Open();
    HomeFooterView& footer = *presenter->FooterView();
    // The notice tab's mark stands for activity and chat.
    auto noticeMark = [&] { return footer.IsNotifyBadgeShown(Badge::ACTIVITY); };
    ASSERT_FALSE(noticeMark());
    Push({}, {Badge::ACTIVITY}, NowMillis() + 1'000);
    EXPECT_TRUE(noticeMark());
    Push({}, {Badge::CHAT}, NowMillis() + 1'000);
    // Activity is reset while chat is still unread. The mark must follow the two kinds together,
    // so it goes out only after the chat reset below.
    Activity().ResetBadgeTimestamp(Badge::ACTIVITY);
    EXPECT_TRUE(noticeMark());
    Activity().ResetBadgeTimestamp(Badge::CHAT);
    EXPECT_FALSE(noticeMark());
    // The shop has a mark of its own, which none of the notice news may touch.
    EXPECT_FALSE(footer.IsNotifyBadgeShown(Badge::SHOP));
}

TEST_F(HomePresenterBarsTest, TheOwnThumbnailIsTheLoadedPictureOrItsAddress) {
    auto picture = Engine::Texture2D::Create(2, 2);
    // With a texture already in the profile it is shown as it is, and the address beside it is not
    // loaded.
    profile->SetThumb("https://img.example/me.png", picture);
    Open();
    Tamsine::UI::ExRawImage& thumb = *presenter->FooterView()->profileThumb;
    EXPECT_EQ(thumb.texture(), picture.get());
    EXPECT_TRUE(loads.empty());

    // Without a texture the new address has to be loaded. This also shows that an open footer
    // follows later changes of the profile.
    profile->SetThumb("https://img.example/me2.png", nullptr);
    Frames(2);
    EXPECT_EQ(loads, std::vector<std::string>{"https://img.example/me2.png"});
    EXPECT_EQ(thumb.texture(), loadedPicture.get());
}

// ---- taps and selection

TEST_F(HomePresenterBarsTest, TapsOfBothBarsReachTheRouterAndSelectingByCodeDoesNot) {
    Open();
    HomeFooterView& footer = *presenter->FooterView();
    // Finds a footer tab by the event it reports, so the test does not depend on tab order. Gives
    // null when no tab carries that event.
    auto tabOf = [&](UiEvent e) -> Tamsine::UI::TabItem* {
        for (const auto& data : footer.tabItemDatas)
            if (data.uiEvent == e) return data.tabItem.Get();
        return nullptr;
    };
    // Only for events that have a tab, since the result of the lookup is dereferenced.
    auto selected = [&](UiEvent e) { return tabOf(e)->toggle && tabOf(e)->toggle->isOn(); };
    ASSERT_NE(tabOf(UiEvent::Notice), nullptr);
    EXPECT_TRUE(selected(UiEvent::Home));

    // Share is not taken over as a footer selection and Home stays selected, while Notice moves
    // it. Neither call may send an event, or the router would act on a selection it made itself.
    presenter->SetFooterSelectedWithoutNotify(UiEvent::Share);
    EXPECT_TRUE(selected(UiEvent::Home));
    presenter->SetFooterSelectedWithoutNotify(UiEvent::Notice);
    EXPECT_TRUE(selected(UiEvent::Notice));
    EXPECT_FALSE(selected(UiEvent::Home));
    EXPECT_TRUE(uiEvents.empty());

    // The selected tab still reports its tap; the router decides what a repeat means.
    Click(tabOf(UiEvent::Notice)->button.Get());
    Frames(20);
    Click(tabOf(UiEvent::Shop)->button.Get());
    Frames(20);
    Click(footer.postCreateButton.Get());
    Frames(20);
    HomeHeaderView& header = *presenter->HeaderView();
    ASSERT_FALSE(header.contentButtons.empty());
    Click(header.contentButtons.back()->Button());
    // Events come in tap order, one for each tap. The last one is read from the header button
    // itself, so rearranging the header buttons does not break the test.
    EXPECT_EQ(uiEvents, (std::vector<UiEvent>{UiEvent::Notice, UiEvent::Shop, UiEvent::NewPost,
                                              header.contentButtons.back()->EventType()}));
    // Taps alone never move the selection.
    EXPECT_EQ(presenter->FooterSelected().Value(), UiEvent::Notice);
}

TEST_F(HomePresenterBarsTest, FeedTabChangesBecomeVisitsWithoutASearchWord) {
    std::vector<std::pair<VisitType, std::string>> visits;
    // Subscribed before opening, so a visit sent by merely setting up the tabs would be caught by
    // the empty check below.
    presenter->VisitObservable()
        .Subscribe([&](const std::pair<VisitType, std::string>& v) { visits.push_back(v); })
        .AddTo(subscriptions);
    Open();
    EXPECT_TRUE(visits.empty());
    const auto& tabs = presenter->HeaderView()->meetupTypeSelector->TabItems();
    ASSERT_EQ(tabs.size(), 2u);
    // Tab 1 goes first, so that the tap on tab 0 afterwards is a change as well.
    Click(tabs[1]->button.Get());
    Frames(20);
    Click(tabs[0]->button.Get());
    EXPECT_EQ(visits, (std::vector<std::pair<VisitType, std::string>>{{VisitType::Timeline, ""},
                                                                      {VisitType::Recommend, ""}}));
    // Feed tabs speak through the visit stream alone; a UI event besides would report one tap
    // twice.
    EXPECT_TRUE(uiEvents.empty());
}

// ---- visibility and colours

TEST_F(HomePresenterBarsTest, AForcedHideOutlastsShowRequests) {
    Open();
    HomeFooterView& footer = *presenter->FooterView();
    Frames(30);
    EXPECT_TRUE(footer.gameObject()->activeSelf());
    presenter->SetDisableUi(true);
    Frames(30);
    EXPECT_FALSE(footer.gameObject()->activeSelf());
    // Repeated requests, because a hide kept as a plain count could be outweighed by enough shows.
    // The forced hide has to hold against any number of them.
    for (int i = 0; i < 5; ++i) presenter->UiShow(true);
    Frames(30);
    EXPECT_FALSE(footer.gameObject()->activeSelf());
    // Lifting the forced hide brings the footer back without a further show request.
    presenter->SetDisableUi(false);
    Frames(30);
    EXPECT_TRUE(footer.gameObject()->activeSelf());
    // A hide that is not forced is taken back once it has ended.
    presenter->UiShow(false);
    Frames(30);
    EXPECT_TRUE(footer.gameObject()->activeSelf());
    // The header stays throughout.
    EXPECT_TRUE(presenter->HeaderView()->gameObject()->activeSelf());
}

TEST_F(HomePresenterBarsTest, NestedLightScopesKeepTheLightColoursUntilTheLastEnds) {
    std::vector<bool> light;
    // Subscribed before opening so that the starting value is recorded too; it is the first false
    // in the list checked at the end.
    presenter->IsLightUiObservable().Subscribe([&](bool v) { light.push_back(v); }).AddTo(subscriptions);
    Open();
    HomeHeaderView& header = *presenter->HeaderView();
    HomeFooterView& footer = *presenter->FooterView();
    auto colours = [&] { return std::make_pair(header.bgImage->color(), footer.borderImage->color()); };
    // The reference for the return to dark, taken once the opening has set its colours.
    const auto dark = colours();
    Engine::Disposable outer = presenter->UiLightScope();
    const auto lightColours = colours();
    EXPECT_NE(lightColours.first, dark.first);
    EXPECT_NE(lightColours.second, dark.second);
    // Ending the inner scope must leave the light on, as the outer one still holds it. The inner
    // pair also sends nothing: the stream goes false, true, false for the whole nesting.
    Engine::Disposable inner = presenter->UiLightScope();
    inner.Dispose();
    EXPECT_TRUE(presenter->IsLightUi());
    EXPECT_EQ(colours(), lightColours);
    outer.Dispose();
    EXPECT_EQ(colours(), dark);
    EXPECT_EQ(light, (std::vector<bool>{false, true, false}));
}

// ---- campaign mark

TEST_F(HomePresenterBarsTest, TheCampaignMarkIsRecomputedOnlyAtTheMastersChangeTimes) {
    const std::int64_t start = NowMillis();
    // The changes lie 90 and 330 seconds ahead. The minute ticks do not fall on them, so each is
    // noticed by the first tick after it.
    campaigns.changes = {start + 90'000, start + 330'000};
    Open();
    HomeHeaderView& header = *presenter->HeaderView();
    // The opening itself computes the mark once, which is why the counts below start from one.
    EXPECT_EQ(presenter->CampaignRecomputeCount(), 1);
    EXPECT_FALSE(header.IsTagCampaignShown());
    // The change time lies ahead: the ticks before it change nothing, even a stray mark.
    header.ShowTagCampaign(true);
    Seconds(80);
    EXPECT_EQ(presenter->CampaignRecomputeCount(), 1);
    EXPECT_TRUE(header.IsTagCampaignShown());
    // Takes the stray mark away again, so that the mark seen after the next tick can only come
    // from the recompute.
    header.ShowTagCampaign(false);
    // The first tick at or after it recomputes.
    Seconds(2 * Minute);
    EXPECT_EQ(presenter->CampaignRecomputeCount(), 2);
    EXPECT_TRUE(header.IsTagCampaignShown());
    // Now about 440 seconds in and past the second change, which ends the campaign and puts the
    // mark out.
    Seconds(4 * Minute);
    EXPECT_EQ(presenter->CampaignRecomputeCount(), 3);
    EXPECT_FALSE(header.IsTagCampaignShown());
}

TEST_F(HomePresenterBarsTest, AnHourOfMinuteTicksRecomputesOncePerChange) {
    const std::int64_t start = NowMillis();
    // Two changes lie between whole minutes and two on them, so both kinds of timing against the
    // ticks are covered.
    campaigns.changes = {start + 7 * 60'000 + 5'000, start + 23 * 60'000, start + 41 * 60'000 + 30'000,
                         start + 59 * 60'000};
    Open();
    // Clears the read made while opening. The hour is thus expected to add four reads, while the
    // recompute count still includes the opening: 1 + 4.
    campaigns.validReads = 0;
    clock.AdvanceSeconds(60 * Minute, 1.0);
    EXPECT_EQ(presenter->CampaignRecomputeCount(), 1 + 4);
    // The table is read once per change and not on each of the hour's ticks.
    EXPECT_EQ(campaigns.validReads, 4);
    EXPECT_FALSE(presenter->HeaderView()->IsTagCampaignShown());
}

TEST_F(HomePresenterBarsTest, WithoutACampaignTableTheMarkStaysHidden) {
    // A null table is allowed. The opening still counts as one recompute, and with no change times
    // ahead the ticks add no more.
    Make(nullptr);
    Open();
    EXPECT_FALSE(presenter->HeaderView()->IsTagCampaignShown());
    Seconds(10 * Minute);
    EXPECT_EQ(presenter->CampaignRecomputeCount(), 1);
}

// ---- the end

TEST_F(HomePresenterBarsTest, DisposeClosesBothBars) {
    Open();
    presenter->MoveFrontHeader();
    presenter->MoveFooterFront();
    // Both places exist while the bars are open, so the nulls after the end come from the closing.
    EXPECT_NE(presenter->GetPostCreateButtonRect(), nullptr);
    EXPECT_NE(presenter->SubMenuTutorialPosRect(), nullptr);
    presenter->Dispose();
    EXPECT_EQ(presenter->HeaderView(), nullptr);
    EXPECT_EQ(presenter->FooterView(), nullptr);
    EXPECT_EQ(presenter->GetPostCreateButtonRect(), nullptr);
    EXPECT_EQ(presenter->NotificationTutorialPopPosRect(), nullptr);
    EXPECT_EQ(presenter->ProfileTutorialPopPosRect(), nullptr);
    EXPECT_EQ(presenter->SubMenuTutorialPosRect(), nullptr);
    // The presenter lets go of its bars at once, but they are looked for in the layers only after
    // a few frames have let the closing finish.
    Frames(3);
    EXPECT_EQ(op->Layer()->GetFirst<HomeHeaderView>(LayerType::Back, SubLayerType::HomeHeader), nullptr);
    EXPECT_EQ(op->Layer()->GetFirst<HomeFooterView>(LayerType::Middle, SubLayerType::HomeFooter), nullptr);
    // Moving a bar that is gone does nothing; a scope taken now ends harmlessly.
    presenter->MoveFrontHeader();
    presenter->MoveFooterFront();
    presenter->UiShow(true);
    presenter->UiLightScope().Dispose();
}

// Ends the presenter in the middle of its opening, once by Dispose and once by destroying it. The
// opening runs on without it and must close whatever bars it still receives.
TEST_F(HomePresenterBarsTest, BarsArrivingAfterTheEndAreClosed) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "presenter destroyed" : "presenter disposed");
        Make(&campaigns);
        Push({.like = 1});
        Engine::Task<void> opening = presenter->OpenAsync(false);
        // Guards the premise: had the opening finished already, the end would come after the bars
        // and the test would prove nothing.
        ASSERT_FALSE(opening.IsCompleted());
        if (destroy)
            presenter.reset();
        else
            presenter->Dispose();
        Frames(5);
        // Whoever awaits the opening must be released even though the presenter has ended.
        EXPECT_TRUE(opening.IsCompleted());
        EXPECT_EQ(op->Layer()->GetFirst<HomeHeaderView>(LayerType::Back, SubLayerType::HomeHeader), nullptr);
        EXPECT_EQ(op->Layer()->GetFirst<HomeFooterView>(LayerType::Middle, SubLayerType::HomeFooter), nullptr);
        // The like pushed before opening would have shown a pop-up at a normal opening, so zero
        // means that the footer never got that far.
        EXPECT_EQ(popUps, 0);
        // The destroying pass leaves no presenter behind, so a fresh one takes its place.
        Make(&campaigns);
        Temporary().Remove(TemporaryKey::DisplayTimeForActivityPop);
        popUps = 0;
    }
}

TEST_F(HomePresenterBarsTest, TheSceneMayEndThePresenterFromItsOwnStreams) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // The actions look up the presenter when they run and not when the table is built, so each
    // works on the one made for its own case.
    const std::vector<Case> cases = {
        {"a tab tap", [this] { Click(presenter->FooterView()->tabItemDatas[1].tabItem->button.Get()); }},
        {"a header tap", [this] { Click(presenter->HeaderView()->contentButtons[0]->Button()); }},
        {"a pop-up shown", [this] { Push({.like = 1}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(&campaigns);
        Temporary().Remove(TemporaryKey::DisplayTimeForActivityPop);
        Open();
        Frames(20);
        // The presenter is destroyed inside its own notification. Whatever sends these events must
        // not touch the presenter once the subscribers have run.
        presenter->UiEventObservable().Subscribe([this](UiEvent) { presenter.reset(); }).AddTo(subscriptions);
        presenter->FooterView()->GetActivityPop()->ShowObservable().Subscribe([this](Engine::Rx::Unit) {
            presenter.reset();
        }).AddTo(subscriptions);
        c.act();
        // Checked before any frame runs: the action reaches the subscriber directly, so the
        // presenter is already gone when it returns.
        EXPECT_EQ(presenter, nullptr);
        Frames(3);
        EXPECT_EQ(op->Layer()->GetFirst<HomeHeaderView>(LayerType::Back, SubLayerType::HomeHeader), nullptr);
        EXPECT_EQ(op->Layer()->GetFirst<HomeFooterView>(LayerType::Middle, SubLayerType::HomeFooter), nullptr);
    }
    Make(&campaigns);
}

TEST_F(HomePresenterBarsTest, ASecondOpeningWhileTheFirstRunsAddsNoBars) {
    Engine::Task<void> first = presenter->OpenAsync(false);
    Engine::Task<void> second = presenter->OpenAsync(false);
    // The second call finishes at once instead of waiting for the first, so its completion does
    // not mean that the bars are there.
    EXPECT_TRUE(second.IsCompleted());
    Frames(5);
    EXPECT_TRUE(first.IsCompleted());
    int headers = 0;
    // The layer hands out only its first header, so each one found is closed to uncover a possible
    // next. Two rounds are enough to tell one header from a doubled opening.
    for (int i = 0; i < 2; ++i) {
        auto* open = op->Layer()->GetFirst<HomeHeaderView>(LayerType::Back, SubLayerType::HomeHeader);
        if (!open) break;
        ++headers;
        open->Dispose();
        Frames(2);
    }
    EXPECT_EQ(headers, 1);
}

// ---- as a user sees it

using HomePresenterPictureTest = OperatorTests::SceneScreens<HomePresenterFixture>;

TEST_F(HomePresenterPictureTest, TheBarsWithABadgeAndThePopUp) {
    // The start-up splash, once it is up, goes as the home load takes it down.
    Frames(2);
    TakeDownSplash();
    // Pushed before opening, so the badge is lit and the pop-up starts with the footer. The news
    // is a second old, which counts as unread because the account is not new.
    Push({.like = 12, .follow = 3, .comment = 5}, {pb::NotifyBadge::ACTIVITY}, NowMillis() - 1'000);
    Open();
    ASSERT_TRUE(presenter->FooterView()->IsNotifyBadgeShown(pb::NotifyBadge::ACTIVITY));
    // Faded in: the pop-up shows from 1.25 s to 6 s after it started.
    Frames(90);
    // Makes sure that the pop-up is fully opaque before the picture is taken; a half-faded one
    // could fail the text check for the wrong reason.
    ASSERT_FLOAT_EQ(Pop().Opacity(), 1);
    Engine::CameraRenderer::RenderFrame();
    const auto file = ScreenText::PictureFolder() / "home_presenter_bars.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    // The picture must show the two labels along with the pop-up's counts for like, follow and
    // comment.
    EXPECT_TRUE(ScreenText::Shows(file, {"おすすめ", "フォロー中", "12", "3", "5"}));
}

}  // namespace
}  // namespace HomePresenterTesting
