/*
 * Binds hand-made rows to activity list cells and checks what the cells then show, which pictures
 * they ask for and which taps they report. RowOf turns a set of defaults into row data, NewCell
 * builds a cell under a shared screen and records its click streams in taps, and Bind hands the
 * cell a row. Picture requests collect in loads and wait in pending until Answer delivers a
 * result, so a test decides when a load ends and how. The fixture sets process-wide state (loader,
 * time zone, server time, text service) in its constructor and resets it in its destructor. The
 * last test checks the texts on a drawn screen instead of the cell's fields.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/notification/ActivityListHeaderItem.h"
#include "app/notification/ActivityListItem.h"
#include "app/notification/ActivityListItemTemplate.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/core/Utf16.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Image.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/SetToggle.h"
#include "tests/support/screen/NativeTextPictures.h"

namespace ActivityCellTesting {
namespace {

using Cell = Tamsine::UI::Notification::ActivityListItem;
using Row = Cell::Data;
using Type = Cell::ActivityType;
using RightType = Cell::RightIconType;
namespace CellTemplate = Tamsine::UI::Notification::ActivityListItemTemplate;

// 2026-01-01T15:30:00Z: half past midnight of 2 January in the cells' zone (UTC+9).
constexpr std::int64_t NowOfCells = 1767281400000;
// These are milliseconds, the unit of NowOfCells, so they can be subtracted from it directly.
constexpr std::int64_t MinuteOfCells = 60 * 1000;
constexpr std::int64_t HourOfCells = 60 * MinuteOfCells;
constexpr std::int64_t DayOfCells = 24 * HourOfCells;

// The defaults describe a new like by one user, 20 minutes old, with no post picture, right icon
// or toggle. Tests override fields with designated initializers, which C++ accepts only in
// declaration order, so moving a field here breaks the calls that name it.
struct RowValues {
    std::string activityId = "a1";
    bool isNew = true;
    std::string mid = "mid-1";
    std::vector<std::string> thumbUrls{"https://pics.example/u1.png"};
    std::string userName = "さくら";
    bool fanOfMySelf = false;
    std::string description = "あなたのコーデにいいねしました";
    std::int64_t time = NowOfCells - 20 * MinuteOfCells;
    std::string postThumbUrl{};
    Type type = Type::Like;
    RightType rightIcon = RightType::None;
    std::shared_ptr<Tamsine::IToggleModel> toggle{};
};

// The time goes in twice, as raw milliseconds and as a UTC date. Both come from values.time, so a
// row cannot carry two different instants.
std::shared_ptr<Row> RowOf(std::uint64_t id, RowValues values) {
    return std::make_shared<Row>(id, values.activityId, values.isNew, values.mid, values.thumbUrls, values.userName,
                                 values.fanOfMySelf, values.description, values.time,
                                 Tamsine::TimeUtility::ServerTimeToUtcDateTime(values.time), values.postThumbUrl, values.type,
                                 values.rightIcon, values.toggle);
}

// A tap as a user makes it, after the app-wide lock of the tap before has passed.
void TapOfCells(Engine::Button* button) {
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}

// Looks at the object's own active flag and not at its parents', so a part inside a hidden root
// can still count as shown. Tests that care therefore check the root as well as the part. A null
// pointer counts as hidden.
bool ShownPart(const Engine::GameObject* go) { return go && go->activeSelf(); }
bool ShownPart(const Engine::Component* part) { return part && part->gameObject()->activeSelf(); }

// Each call makes a new texture, so comparing pointers tells which picture an image holds.
std::shared_ptr<Engine::Texture2D> PictureOfCells() {
    auto picture = Engine::Texture2D::Create(8, 8);
    picture->Apply(false);
    return picture;
}

// The activity cells under the layer facade: a test clock, the server clock at a fixed instant in
// UTC+9, native texts 20 units a character wide, and picture loads the test answers by hand.
class ActivityCellFixture : public UiKitTest::UiKitFixture {
protected:
    // The static services are set up before the template is registered and the screen is made, so
    // a cell built later by NewCell finds the clock, time zone and loader already in place.
    ActivityCellFixture() {
        Engine::ColorPaletteStore::SetActivePalette("Default");
        // Stands in for the platform's text measuring with plain arithmetic: 20 units a character,
        // 30 a line. With a maximum width of 300, a text of 20 characters is 400 wide, wraps to
        // ceil(400 / 300) = 2 lines and measures 300 by 60. A maximum of zero or less means no
        // limit.
        nativeText->SetDisplaySizeResponder(
            [](const std::string& record, float maxWidth, float maxHeight) -> std::optional<std::string> {
                // Counts UTF-16 units, not bytes: a kana takes three bytes in UTF-8 and would
                // otherwise measure three times too wide.
                const std::u16string text = Engine::ToUtf16(nlohmann::json::parse(record).value("text", std::string()));
                const double width = 20.0 * static_cast<double>(text.size());
                const double lineWidth = maxWidth > 0 ? maxWidth : width;
                // The inner maximum avoids a division by zero when an empty text has no width
                // limit, and the outer one gives even an empty text one line.
                const double lines = std::max(1.0, std::ceil(width / std::max(1.0, lineWidth)));
                const double height = maxHeight > 0 ? std::min(30.0 * lines, static_cast<double>(maxHeight)) : 30.0 * lines;
                return nlohmann::json{{"x", std::min(width, lineWidth)}, {"y", height}}.dump();
            });
        // Disposing first drops a service left from before, so Init starts anew with the same 750
        // by 1334 size as the screen below.
        Brivel::UI::NativeTextService::Dispose();
        Brivel::UI::NativeTextService::Init({750, 1334});
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::SetLocal(
            Engine::TimeZoneInfo::CreateCustomTimeZone("Test/9", Engine::TimeSpan::FromHours(9)));
        // Comes after the reset above, which would otherwise wipe the server time again.
        Tamsine::TimeUtility::UpdateServerTime(NowOfCells);
        auto loading = Engine::Texture2D::Create(4, 4);
        // The load method is static while its lambda captures this fixture, so the destructor has
        // to replace it before the fixture is gone.
        Tamsine::UI::ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) {
                // The address and its subject are pushed together, so loads[i] and pending[i]
                // describe the same request. The subject stays silent until Answer uses it, which
                // keeps the picture loading for as long as a test wants.
                loads.push_back(url);
                auto delivery = std::make_shared<Engine::Rx::Subject<std::shared_ptr<Engine::Texture2D>>>();
                pending.push_back(delivery);
                return Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>>(*delivery);
            },
            [](float) {});
        // NewCell loads the template, so it must be registered before the first cell is made.
        CellTemplate::Register();
        screen = Engine::GameObject::CreateUI("Screen");
        screen->AddComponent<Engine::Canvas>();
        static_cast<Engine::RectTransform*>(screen->transform())->SetSizeDelta({750, 1334});
    }
    // The screen goes first, while the loader, clock and text service its cells use are still set
    // up. Only then are the static settings put back, so the next fixture does not inherit this
    // one's time zone, server time or loader.
    ~ActivityCellFixture() override {
        if (screen) Engine::Object::DestroyImmediate(screen.Get());
        clock.Advance();
        Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                               Tamsine::UI::ExRawImage::CompressDelegate());
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
        Brivel::UI::NativeTextService::Dispose();
    }

    // A cell as the list makes one: built from the template, then created.
    Cell* NewCell(float top = 0) {
        // The top argument counts downwards from the top of the screen while the anchored position
        // counts upwards, hence the minus sign.
        Cell* cell = CellTemplate::Load().As<Cell>().Instantiate(screen->transform());
        static_cast<Engine::RectTransform*>(cell->transform())->SetAnchoredPosition({0, -top});
        cell->OnCreate();
        // All click streams write to the one taps list, each with its own prefix, so a single
        // comparison checks which streams fired, in what order and with which id. Several cells of
        // one test share that list.
        cell->ClickObs().Subscribe([this](const std::string& id) { taps.push_back("row " + id); });
        cell->UserThumbnailClickObs().Subscribe([this](const std::string& mid) { taps.push_back("picture " + mid); });
        cell->ProfileClickObs().Subscribe([this](const std::string& mid) { taps.push_back("profile " + mid); });
        // The tuple holds the activity id, the mid and the state the user asks for: on from the
        // follow button, off from the unfollow button.
        cell->ChangeFollowObs().Subscribe([this](const std::tuple<std::string, std::string, bool>& change) {
            taps.push_back("follow " + std::get<0>(change) + " " + std::get<1>(change) +
                           (std::get<2>(change) ? " on" : " off"));
        });
        cell->FollowerListClickObs().Subscribe([this](Engine::Rx::Unit) { taps.push_back("followers"); });
        return cell;
    }
    // Takes the base row type, so a test can also pass a row meant for another kind of cell. The
    // update must be complete on return even though its pictures may still be loading; the tests
    // read the cell straight afterwards.
    static void Bind(Cell* cell, std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row) {
        Engine::Task<void> binding = cell->UpdateData(std::move(row));
        EXPECT_TRUE(binding.IsCompleted());
    }
    // Answers every load of that address asked so far with a picture or nothing.
    void Answer(const std::string& url, std::shared_ptr<Engine::Texture2D> picture) {
        bool asked = false;
        // The index ties the address to its subject, so the two lists must keep the same length
        // and order.
        for (std::size_t i = 0; i < loads.size(); ++i)
            if (loads[i] == url) {
                asked = true;
                pending[i]->OnNext(picture);
                pending[i]->OnCompleted();
            }
        // Without this a mistyped address would deliver nothing and the test could pass without
        // testing the load.
        if (!asked) ADD_FAILURE() << "no load of " << url;
    }
    // Compares the texture by pointer with the cell's own default and also requires the image to
    // be enabled. A picture that is still loading therefore does not pass as the default.
    static bool ShowsDefault(const Cell& cell, const Tamsine::UI::ExRawImage* image) {
        return image && image->texture() == cell.defaultThumbnail.get() && image->enabled();
    }
    // A hidden label may still hold the text of an earlier row, so hiding gets its own marker
    // instead of the label's text.
    static std::string TimeShown(const Cell& cell) {
        return ShownPart(cell.activityTime.Get()) ? cell.activityTime->text() : "(hidden)";
    }

    Engine::ObjectRef<Engine::GameObject> screen;
    std::vector<std::string> loads;
    // Entry i answers the request in loads[i].
    std::vector<std::shared_ptr<Engine::Rx::Subject<std::shared_ptr<Engine::Texture2D>>>> pending;
    std::vector<std::string> taps;
};

using ActivityListItemTest = ActivityCellFixture;

// One cell takes three rows in turn, each lacking parts the one before had. A part that UpdateData
// only ever switched on would stay visible from the earlier row and fail here.
TEST_F(ActivityListItemTest, ACellReusedForAnotherRowShowsThatRowAlone) {
    Cell* cell = NewCell();
    auto following = std::make_shared<TestSupport::SetToggle>(true);
    Bind(cell, RowOf(1, {.activityId = "a-follow", .mid = "m-1", .thumbUrls = {"https://pics.example/u1.png"},
                         .fanOfMySelf = true, .description = "あなたをフォローしました", .type = Type::Follow,
                         .toggle = following}));
    ASSERT_TRUE(ShownPart(cell->followButtonRoot.Get()));
    ASSERT_TRUE(ShownPart(cell->unfollowButton.Get()));
    ASSERT_TRUE(ShownPart(cell->fanIcon.Get()));
    ASSERT_EQ(TimeShown(*cell), "20分前");

    // An older like of yesterday by two users, with its post picture.
    Bind(cell, RowOf(2, {.activityId = "a-like", .isNew = false, .mid = "",
                         .thumbUrls = {"https://pics.example/u2.png", "https://pics.example/u3.png"}, .userName = "",
                         .description = "あなたのコーデに他0名がいいねしました", .time = NowOfCells - DayOfCells,
                         .postThumbUrl = "https://pics.example/post.png", .type = Type::Like}));
    // Two addresses call for the double picture, and the follow button and fan icon of the first
    // row must be gone again.
    EXPECT_FALSE(ShownPart(cell->userThumbnailRoot.Get()));
    EXPECT_TRUE(ShownPart(cell->doubleThumbnailRoot.Get()));
    EXPECT_FALSE(ShownPart(cell->followButtonRoot.Get()));
    EXPECT_FALSE(ShownPart(cell->fanIcon.Get()));
    EXPECT_TRUE(ShownPart(cell->postThumbnailRoot.Get()));
    // The row is not new and is a day old, so it gets no time label, unlike the first row. The
    // empty user name hides its label in the same way.
    EXPECT_EQ(TimeShown(*cell), "(hidden)");
    EXPECT_FALSE(ShownPart(cell->userName.Get()));
    EXPECT_EQ(cell->typeIconImage->sprite(), cell->iconDataList[1].sprite);
    // The list was not cleared between the two rows, so it covers both. The first row's empty post
    // address asked for nothing, and the second row loads its users' pictures before the post's.
    EXPECT_EQ(loads, (std::vector<std::string>{"https://pics.example/u1.png", "https://pics.example/u2.png",
                                               "https://pics.example/u3.png", "https://pics.example/post.png"}));
    // The toggle of the row before no longer drives the cell.
    EXPECT_FALSE(following->state.HasObservers());

    // Back to one user: the first row's late picture lands nowhere, the new row's failure gives the default.
    Bind(cell, RowOf(3, {.activityId = "a-fan", .mid = "m-4", .thumbUrls = {"https://pics.example/u4.png"},
                         .userName = "みどり", .description = "ファンリクエストが承認されました", .type = Type::Fan}));
    Answer("https://pics.example/u1.png", PictureOfCells());
    Answer("https://pics.example/u4.png", nullptr);
    EXPECT_TRUE(ShowsDefault(*cell, cell->thumbnail.Get()));
    EXPECT_FALSE(ShownPart(cell->postThumbnailRoot.Get()));
    EXPECT_FALSE(ShownPart(cell->doubleThumbnailRoot.Get()));
    EXPECT_TRUE(ShownPart(cell->profileButtonRoot.Get()));
    EXPECT_FALSE(ShownPart(cell->followerListButtonRoot.Get()));
    EXPECT_EQ(cell->typeIconImage->sprite(), cell->iconDataList[6].sprite);
    EXPECT_EQ(TimeShown(*cell), "20分前");
    EXPECT_EQ(cell->userName->text(), "みどり");
}

// No user shows no picture, one shows the single picture and two show the pair. With three,
// neither layout is shown and nothing is loaded.
TEST_F(ActivityListItemTest, PicturesFollowTheNumberOfUsersEachItsOwn) {
    struct Case {
        std::vector<std::string> urls;
        bool single;
        bool pair;
        std::vector<std::string> loaded;
    };
    // The second address is plain http, so the pair also shows that both web schemes reach the
    // loader.
    const std::string a = "https://pics.example/a.png", b = "http://pics.example/b.png", c = "https://pics.example/c.png";
    const std::vector<Case> cases{
        {{}, false, false, {}},
        {{a}, true, false, {a}},
        {{a, b}, false, true, {a, b}},
        {{a, b, c}, false, false, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.urls.size());
        // Both lists are cleared together because Answer matches them by index. Requests of the
        // previous case would otherwise count towards this one.
        loads.clear();
        pending.clear();
        Cell* cell = NewCell();
        Bind(cell, RowOf(1, {.mid = "", .thumbUrls = each.urls}));
        EXPECT_EQ(ShownPart(cell->userThumbnailRoot.Get()), each.single);
        EXPECT_EQ(ShownPart(cell->doubleThumbnailRoot.Get()), each.pair);
        EXPECT_EQ(loads, each.loaded);
        if (each.pair) {
            // Only the second picture fails. The first is still loading and must not show the
            // default, which proves that each image follows its own load.
            Answer(b, nullptr);
            EXPECT_FALSE(ShowsDefault(*cell, cell->doubleThumbnails[0].Get()));
            EXPECT_TRUE(ShowsDefault(*cell, cell->doubleThumbnails[1].Get()));
        }
        Engine::Object::DestroyImmediate(cell->gameObject());
    }
}

// The cases cover an empty address, schemes other than http and https, and a web address with a
// leading space, which is not trimmed into a valid one.
TEST_F(ActivityListItemTest, OnlyWebAddressesAreLoadedAndOthersShowTheDefaultPictureAtOnce) {
    for (const std::string url : {"", "javascript:alert(1)", "file:///data/app/secret.png", "ftp://pics.example/a.png",
                                  "content://media/1", " https://pics.example/a.png"}) {
        SCOPED_TRACE(url);
        // Clearing loads alone keeps the two lists in step here, since none of these addresses
        // reaches the loader and pending stays empty.
        loads.clear();
        Cell* cell = NewCell();
        // An empty post address would hide the post picture altogether, so the empty case uses "x"
        // instead: not a web address either, but enough to keep the root shown.
        Bind(cell, RowOf(1, {.thumbUrls = {url}, .postThumbUrl = url.empty() ? "x" : url}));
        EXPECT_TRUE(loads.empty());
        EXPECT_TRUE(ShowsDefault(*cell, cell->thumbnail.Get()));
        EXPECT_TRUE(ShownPart(cell->postThumbnailRoot.Get()));
        EXPECT_EQ(cell->postThumbnail->texture(), cell->defaultPostThumbnail.get());
        Engine::Object::DestroyImmediate(cell->gameObject());
    }
    // A web address goes to the loader and its picture is shown.
    Cell* cell = NewCell();
    Bind(cell, RowOf(1, {.thumbUrls = {"https://pics.example/a.png"}}));
    ASSERT_EQ(loads, std::vector<std::string>{"https://pics.example/a.png"});
    auto picture = PictureOfCells();
    Answer("https://pics.example/a.png", picture);
    EXPECT_EQ(cell->thumbnail->texture(), picture.get());
}

TEST_F(ActivityListItemTest, ACombinedRowWithoutAMidReportsNoUserAndHasNoFollowButtons) {
    Cell* cell = NewCell();
    Bind(cell, RowOf(1, {.activityId = "a-many", .mid = "", .thumbUrls = {"https://pics.example/u11.png"},
                         .userName = "", .type = Type::Fan}));
    // The picture and profile taps would report a mid, and this row has none, so neither may leave
    // an entry. The row tap carries the activity id and still reports.
    TapOfCells(cell->userThumbnailButton.Get());
    TapOfCells(cell->profileButton.Get());
    EXPECT_FALSE(ShownPart(cell->followButtonRoot.Get()));
    TapOfCells(cell->rootButton.Get());
    EXPECT_EQ(taps, std::vector<std::string>{"row a-many"});

    // The same cell on a row of one user reports that user.
    taps.clear();
    Bind(cell, RowOf(2, {.activityId = "a-one", .mid = "m-7", .type = Type::Fan}));
    TapOfCells(cell->userThumbnailButton.Get());
    TapOfCells(cell->profileButton.Get());
    TapOfCells(cell->rootButton.Get());
    EXPECT_EQ(taps, (std::vector<std::string>{"picture m-7", "profile m-7", "row a-one"}));

    // A row of another kind leaves the cell holding none: its taps report nothing.
    taps.clear();
    // A header row is not this cell's data type. Had the cell kept the row before it, the taps
    // below would still report m-7 and a-one.
    Bind(cell, std::make_shared<Tamsine::UI::Notification::ActivityListHeaderItem::Data>(3, "New"));
    EXPECT_EQ(cell->CurrentData(), nullptr);
    TapOfCells(cell->userThumbnailButton.Get());
    TapOfCells(cell->rootButton.Get());
    EXPECT_TRUE(taps.empty());
}

TEST_F(ActivityListItemTest, TheFollowToggleSwitchesTheButtonsAndTheirTapsCarryTheRow) {
    Cell* cell = NewCell();
    auto following = std::make_shared<TestSupport::SetToggle>(false);
    Bind(cell, RowOf(1, {.activityId = "a-f", .mid = "m-2", .type = Type::Follow, .toggle = following}));
    EXPECT_TRUE(ShownPart(cell->followButtonRoot.Get()));
    EXPECT_TRUE(ShownPart(cell->followButton.Get()));
    EXPECT_FALSE(ShownPart(cell->unfollowButton.Get()));
    TapOfCells(cell->followButton.Get());
    // The cell only reports: the toggle is the model's to switch.
    EXPECT_FALSE(following->state.Value());
    // Switching the model is what swaps the buttons; the cell hears of it through the toggle's
    // state without a new Bind.
    following->SetIsOn(true);
    EXPECT_FALSE(ShownPart(cell->followButton.Get()));
    EXPECT_TRUE(ShownPart(cell->unfollowButton.Get()));
    TapOfCells(cell->unfollowButton.Get());
    following->SetIsOn(false);
    EXPECT_TRUE(ShownPart(cell->followButton.Get()));
    // Each tap carries the wanted state and not the current one: the follow tap made while off
    // says on, the unfollow tap made while on says off.
    EXPECT_EQ(taps, (std::vector<std::string>{"follow a-f m-2 on", "follow a-f m-2 off"}));

    // Destroying the cell lets go of the toggle.
    ASSERT_TRUE(following->state.HasObservers());
    Engine::Object::DestroyImmediate(cell->gameObject());
    EXPECT_FALSE(following->state.HasObservers());
    following->SetIsOn(true);
}

// Each case names the expected positions in the cell's two icon lists. A CommentLike row with
// ScheduleCommentLike, for example, takes entry 7 of the type list and entry 3 of the right list.
TEST_F(ActivityListItemTest, TheKindPicksTheIconsAndTheExtraButtons) {
    struct Case {
        Type type;
        RightType right;
        int typeIcon;  // index in the type list, -1 hidden
        int rightIcon;  // index in the right list, -1 for a hidden root
        bool followers;
        bool profile;
    };
    const std::vector<Case> cases{
        {Type::None, RightType::None, -1, -1, false, false},
        {Type::Comment, RightType::None, 0, -1, false, false},
        {Type::FollowMany, RightType::None, 4, -1, true, false},
        {Type::Fan, RightType::None, 6, -1, false, true},
        {Type::Comment, RightType::NewsCommentReply, 0, 0, false, false},
        {Type::CommentLike, RightType::ScheduleCommentLike, 7, 3, false, false},
    };
    // The cell is shared by all cases, so each row must also undo the last: the follower-list
    // button shown for FollowMany has to be hidden again for Fan.
    Cell* cell = NewCell();
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.type) * 10 + static_cast<int>(each.right));
        Bind(cell, RowOf(1, {.type = each.type, .rightIcon = each.right}));
        EXPECT_EQ(ShownPart(cell->typeIconImage.Get()), each.typeIcon >= 0);
        if (each.typeIcon >= 0) {
            EXPECT_EQ(cell->typeIconImage->sprite(), cell->iconDataList[each.typeIcon].sprite);
        }
        EXPECT_EQ(ShownPart(cell->rightIconRoot.Get()), each.rightIcon >= 0);
        if (each.rightIcon >= 0) {
            EXPECT_EQ(cell->rightIcon->sprite(), cell->rightIconDataList[each.rightIcon].sprite);
            // The small image on the right icon repeats the type icon's sprite. A case with a
            // right icon therefore needs a type icon too, or this index would be -1.
            EXPECT_EQ(cell->rightIconTypeImage->sprite(), cell->iconDataList[each.typeIcon].sprite);
        }
        EXPECT_EQ(ShownPart(cell->followerListButtonRoot.Get()), each.followers);
        EXPECT_EQ(ShownPart(cell->profileButtonRoot.Get()), each.profile);
        // Tapped in every case, yet taps is never cleared, so the single entry expected below
        // shows that only the FollowMany row reported.
        TapOfCells(cell->followerListButton.Get());
    }
    // Only the shown follower-list button was there to tap.
    EXPECT_EQ(taps, std::vector<std::string>{"followers"});
    // Kinds without an entry in the lists hide their icons.
    cell->iconDataList.clear();
    cell->rightIconDataList.clear();
    Bind(cell, RowOf(2, {.type = Type::Comment, .rightIcon = RightType::NewsCommentLike}));
    EXPECT_FALSE(ShownPart(cell->typeIconImage.Get()));
    // The root follows the row's right icon kind and stays shown, while the two images inside it
    // hide because no sprite was found.
    EXPECT_TRUE(ShownPart(cell->rightIconRoot.Get()));
    EXPECT_FALSE(ShownPart(cell->rightIcon.Get()));
    EXPECT_FALSE(ShownPart(cell->rightIconTypeImage.Get()));
}

// A new row always has a time label; any other row has one only if it falls on the local day of
// now. The second case is 29 minutes 59 seconds old, which rounds down to 29 and lies at 00:00:01
// local, still today.
TEST_F(ActivityListItemTest, TheTimeLabelFollowsNewnessAndTheLocalDay) {
    struct Case {
        bool isNew;
        // Age of the row in milliseconds, taken off NowOfCells when it is bound.
        std::int64_t ago;
        std::string shown;
    };
    // Now is 00:30 local: two hours ago was yesterday here, though the same day in UTC.
    const std::vector<Case> cases{
        {true, 20 * MinuteOfCells, "20分前"},
        {true, 30 * MinuteOfCells - 1000, "29分前"},
        {true, 2 * HourOfCells, "昨日"},
        {true, 3 * DayOfCells, "3日前"},
        {false, 20 * MinuteOfCells, "20分前"},
        {false, 2 * HourOfCells, "(hidden)"},
        {false, 3 * DayOfCells, "(hidden)"},
    };
    Cell* cell = NewCell();
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.isNew) + " " + std::to_string(each.ago));
        Bind(cell, RowOf(1, {.isNew = each.isNew, .time = NowOfCells - each.ago}));
        EXPECT_EQ(TimeShown(*cell), each.shown);
    }
}

TEST_F(ActivityListItemTest, ALongNameIsShortenedWithDotsAndNamesStayPlainText) {
    Cell* cell = NewCell();
    // The limits below are worked out from this width, so a different one must stop the test here.
    ASSERT_EQ(cell->userNameMaxWidth, CellTemplate::UserNameMaxWidth);
    // 20 units a character: 15 fit in 300.
    const std::string longName = "あいうえおかきくけこさしすせそたちつてと";
    Bind(cell, RowOf(1, {.userName = longName}));
    const std::string shown = cell->userName->text();
    EXPECT_TRUE(shown.ends_with("...")) << shown;
    // The three dots are one byte each, so cutting three bytes leaves whole characters, and these
    // must be the start of the original name.
    EXPECT_TRUE(longName.starts_with(shown.substr(0, shown.size() - 3))) << shown;
    // The limit of 15 includes the dots, which leaves room for at most 12 characters of the name.
    // The lower bound of 10 leaves some play in where the cut falls but rejects a name cut far too
    // short.
    EXPECT_LE(Engine::ToUtf16(shown).size(), 15u);
    EXPECT_GE(Engine::ToUtf16(shown).size(), 10u);

    // The name is 10 characters with its tags, 200 units wide, so it fits and must come back
    // unchanged. With rich text off, the tags are shown as typed instead of making the name bold.
    Bind(cell, RowOf(2, {.userName = "<b>みどり</b>"}));
    EXPECT_EQ(cell->userName->text(), "<b>みどり</b>");
    EXPECT_FALSE(cell->userName->supportRichText());
    EXPECT_TRUE(ShownPart(cell->userName.Get()));
}

TEST_F(ActivityListItemTest, ACellDestroyedByItsOwnTapOrWithPicturesLoadingEndsQuietly) {
    Cell* cell = NewCell();
    auto following = std::make_shared<TestSupport::SetToggle>(false);
    Bind(cell, RowOf(1, {.activityId = "a-gone", .thumbUrls = {"https://pics.example/u9.png"},
                         .postThumbUrl = "https://pics.example/p9.png", .type = Type::Follow, .toggle = following}));
    Keep(cell);
    // Subscribed after the recorder in NewCell, so the tap is noted before this handler destroys
    // the cell in the middle of its own click.
    cell->ClickObs().Subscribe([cell](const std::string&) { Engine::Object::DestroyImmediate(cell->gameObject()); });
    TapOfCells(cell->rootButton.Get());
    EXPECT_EQ(taps, std::vector<std::string>{"row a-gone"});
    EXPECT_FALSE(following->state.HasObservers());
    // The loads the cell started land on nothing.
    Answer("https://pics.example/u9.png", nullptr);
    Answer("https://pics.example/p9.png", PictureOfCells());
    following->SetIsOn(true);
    // Two more frames give work put off to a later frame the chance to run against the destroyed
    // cell.
    clock.AdvanceFrames(2);
}

// Runs the same fixture through ViewPictures, whose Shot lets the test check the texts of the
// drawn screen.
class ActivityListItemPictureTest : public ScreenText::ViewPictures<ActivityCellFixture> {
protected:
    ActivityListItemPictureTest() : ViewPictures("activity_") {}
};

TEST_F(ActivityListItemPictureTest, RowsShowTheirNamesTextsAndTimes) {
    // An opaque white image on the screen object gives the rows a plain background.
    screen->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});
    auto following = std::make_shared<TestSupport::SetToggle>(false);
    // The three rows are placed one RowHeight apart so that they do not overlap and each text can
    // be found.
    Bind(NewCell(0), RowOf(1, {.mid = "m-1", .userName = "さくら", .fanOfMySelf = true,
                               .description = "あなたのコーデにいいねしました",
                               .postThumbUrl = "https://pics.example/post.png"}));
    Bind(NewCell(CellTemplate::RowHeight),
         RowOf(2, {.mid = "m-2", .userName = "みどり", .description = "あなたをフォローしました",
                   .time = NowOfCells - 3 * DayOfCells, .type = Type::Follow, .toggle = following}));
    Bind(NewCell(2 * CellTemplate::RowHeight),
         RowOf(3, {.isNew = false, .mid = "", .thumbUrls = {"https://pics.example/a.png", "https://pics.example/b.png"},
                   .userName = "", .description = "あなたのコーデに他3名がいいねしました",
                   .time = NowOfCells - 5 * MinuteOfCells}));
    // The users' pictures fail (the default shows), the post's comes.
    auto post = Engine::Texture2D::Create(8, 8);
    // One colour for each of the 8 by 8 pixels, 64 in all.
    post->SetPixels32(std::vector<Engine::Color32>(64, Engine::Color32(Engine::Color(0.55f, 0.75f, 0.95f, 1))));
    post->Apply(false);
    // Rows 1 and 2 both keep the default u1 address, so a single Answer serves both.
    for (const std::string url : {"https://pics.example/u1.png", "https://pics.example/a.png", "https://pics.example/b.png"})
        Answer(url, nullptr);
    Answer("https://pics.example/post.png", post);
    // Some of these texts come from parts other than the labels set above: the fan mark of row 1
    // and the follow button of row 2, whose toggle is off. Row 3 is not new but only five minutes
    // old, so it still has its time.
    EXPECT_TRUE(ScreenText::Shows(Shot("rows"), {"さくら", "ファン", "あなたのコーデにいいねしました", "20分前", "みどり",
                                                 "あなたをフォローしました", "3日前", "フォローする",
                                                 "あなたのコーデに他3名がいいねしました", "5分前"}));
}

}  // namespace
}  // namespace ActivityCellTesting
