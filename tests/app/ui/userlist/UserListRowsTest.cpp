// The generic rows bound on their own: the account row's name width and labels, and the heading
// and caution rows, which keep their text for a record of another kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/control/ExButton.h"
#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/Template.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/userlist/UserListFixture.h"

namespace UserListTesting {
namespace {

using Tamsine::UI::CautionItem;
using Tamsine::UI::FollowLoadingItem;
using Tamsine::UI::HeaderItem;

// Binds cells directly, without opening the list screen, so a test decides which record a cell
// gets and when.
class UserListRowsTest : public UserListFixture {
protected:
    UserListRowsTest() {
        // Names are measured through the native text service: here 20 units a character.
        nativeText->SetDisplaySizeResponder([](const std::string& record, float, float) -> std::optional<std::string> {
            // A request without a text counts as an empty one and measures zero wide.
            const std::string text = nlohmann::json::parse(record).value("text", std::string());
            // Counts characters and not bytes. In UTF-8 the bytes that continue a character have
            // the form 10xxxxxx, so the mask gives 0x80 for them and they are left out. "Mio"
            // counts as 3 and measures 60 units; a kana of three bytes counts as 1 and measures
            // 20.
            const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
            return nlohmann::json{{"x", 20.0 * static_cast<double>(characters)}, {"y", 30.0}}.dump();
        });
        clock.AdvanceFrames(10);
    }

    // Builds a cell from its template under the canvas. No list is there to call OnCreate, so it
    // is called here, before the first Bind.
    template <class Cell>
    Cell* Make() {
        auto* cell = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(canvasRoot->transform());
        cell->OnCreate();
        return cell;
    }
    static void Bind(Brivel::AsyncScrollListView::AsyncListCellView* cell,
                     std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row) {
        Engine::Task<void> binding = cell->UpdateData(std::move(row));
        // The update has to be finished when the call returns, which lets the tests read the cell
        // right after Bind without running a frame.
        EXPECT_TRUE(binding.IsCompleted());
    }
    // Looks at whether the label is active before reading it, since a hidden label can still hold
    // the text of an earlier binding.
    static std::string Relation(AccountItem* cell) {
        Tamsine::UI::FollowRelationItem* relation = cell->userInfoItem->relationItem;
        return relation->gameObject()->activeSelf() ? relation->statusLabel->text() : "hidden";
    }
    static std::string Login(AccountItem* cell) { return cell->userInfoItem->loginStatusItem->statusLabel->text(); }
};

TEST_F(UserListRowsTest, TheNameWidthLeavesRoomForEachLabelShownAndTheRelationLabelTakesTheFirstMatch) {
    using Status = pb::FanclubJoinStatus;
    struct Case {
        const char* name;
        Person person;
        bool select;
        float less;
        const char* relation;
    };
    constexpr float R = AccountItem::RelationWidth, F = AccountItem::FanWidth, S = AccountItem::SelectButtonWidth;
    // `less` is the width taken from the name, added up over the labels shown: a mutual fan in
    // select mode loses R + F + S. A joined club uses the place of the relation label, so it costs
    // R once even for a mutual follower. A request that is still pending shows nothing and costs
    // nothing.
    const Case cases[] = {
        {"a stranger", {}, false, 0, "hidden"},
        {"a follower", {.followed = true}, false, R, "フォロワー"},
        {"followed by me", {.following = true}, false, R, "フォロー中"},
        {"mutual", {.following = true, .followed = true}, false, R, "相互フォロー"},
        {"a fan of mine", {.fanOfSelf = true}, false, F, "hidden"},
        {"mutual fan in select mode", {.following = true, .followed = true, .fanOfSelf = true}, true, R + F + S,
         "相互フォロー"},
        {"a club I joined, mutual too", {.following = true, .followed = true, .fanOfTarget = Status::JOINED}, false, R,
         "ファンクラブ参加中"},
        {"a club I joined alone", {.fanOfTarget = Status::JOINED}, false, R, "ファンクラブ参加中"},
        {"a club I only asked to join", {.fanOfTarget = Status::PENDING}, false, 0, "hidden"},
        {"a stranger in select mode", {}, true, S, "hidden"},
    };
    // One cell goes through all the cases, so a binding also has to undo what the one before it
    // showed or narrowed.
    AccountItem* cell = Make<AccountItem>();
    // Read before the first binding, while the width is still the layout's own.
    const float layoutWidth = cell->userInfoItem->NameMaxWidth();
    ASSERT_GT(layoutWidth, R + F + S) << "the layout leaves a name room beside every label";
    for (const Case& c : cases) {
        // Set before the binding, because the width of the name is worked out when the row is
        // bound.
        cell->SetSelectMode(c.select);
        Bind(cell, Row(1, c.person));
        // The stored default has to stay at the layout's width. If a binding began from the width
        // the last one left, the reductions would pile up: after "a follower" and "followed by me"
        // the name would have lost 2R instead of R.
        EXPECT_FLOAT_EQ(cell->defaultNameMaxWidth, layoutWidth) << c.name;
        EXPECT_FLOAT_EQ(cell->userInfoItem->NameMaxWidth(), layoutWidth - c.less) << c.name;
        EXPECT_EQ(Relation(cell), c.relation) << c.name;
    }
}

TEST_F(UserListRowsTest, EachLoginStatusHasItsLabel) {
    const struct {
        pb::LoginStatus::Enum status;
        const char* label;
    } cases[] = {
        {pb::LoginStatus::OLINE, "オンライン"}, {pb::LoginStatus::HOUR_24, "24時間以内"},
        {pb::LoginStatus::DAY_3, "3日以内"},    {pb::LoginStatus::WEEK_1, "1週間以内"},
        {pb::LoginStatus::WEEK_2, "2週間以内"}, {pb::LoginStatus::MONTH_1, "1か月以内"},
        {pb::LoginStatus::OTHER, "1か月以上"},
    };
    AccountItem* cell = Make<AccountItem>();
    for (const auto& c : cases) {
        // The id is 1 in every case but the record is new, so the label has to follow the record
        // and not the id.
        Bind(cell, Row(1, {.login = c.status}));
        EXPECT_EQ(Login(cell), c.label) << c.status;
    }
}

TEST_F(UserListRowsTest, LaterFlagChangesRefreshTheMarksButKeepTheBindingsWidth) {
    AccountItem* cell = Make<AccountItem>();
    auto row = Row(1, {.name = "Rina", .playerCode = "rina_01"});
    // The user that Row has just made. The reference is used again after a second user has been
    // added.
    User& user = users.back();
    Bind(cell, row);
    const float width = cell->userInfoItem->NameMaxWidth();
    EXPECT_EQ(cell->userInfoItem->CurrentUserName(), "Rina");
    EXPECT_EQ(cell->userInfoItem->midText->text(), "rina_01");
    // There is no new Bind from here to the width check. The cell watches both toggles and the fan
    // status, and works the label out again at a change: follower, then mutual, then the joined
    // club, which goes before mutual.
    user.followed->state.SetValue(true);
    EXPECT_EQ(Relation(cell), "フォロワー");
    user.following->state.SetValue(true);
    EXPECT_EQ(Relation(cell), "相互フォロー");
    fans.AddFanStatus("m1", pb::FanclubJoinStatus::JOINED);
    EXPECT_EQ(Relation(cell), "ファンクラブ参加中");
    // A relation label is showing by now, but the name keeps the width it got when no label was
    // there; the room is measured again at the next binding only.
    EXPECT_FLOAT_EQ(cell->userInfoItem->NameMaxWidth(), width);

    // Bound to another user, the first one's changes no longer reach the cell.
    Bind(cell, Row(2, {.mid = "m2", .name = "Mio"}));
    EXPECT_EQ(Relation(cell), "hidden");
    // The first user is mutual and in a joined club at this point. Had the cell kept watching it,
    // this change would put that user's label on Mio's row.
    user.following->state.SetValue(false);
    EXPECT_EQ(cell->userInfoItem->CurrentUserName(), "Mio");
    EXPECT_EQ(Relation(cell), "hidden");
}

TEST_F(UserListRowsTest, ALongNameIsCutToTheWidthOfItsBinding) {
    AccountItem* cell = Make<AccountItem>();
    // Sixty characters of 20 units ask for 1200, and the assertion below makes sure that this is
    // more than the layout has room for.
    const std::string longName(60, 'W');
    Bind(cell, Row(1, {.name = longName}));
    const std::string wide = cell->userInfoItem->userNameText->text();
    ASSERT_LT(wide.size(), longName.size());
    EXPECT_EQ(wide.substr(wide.size() - 3), "...");
    // The same name beside a relation label has less room.
    Bind(cell, Row(2, {.mid = "m2", .name = longName, .following = true, .followed = true}));
    const std::string narrow = cell->userInfoItem->userNameText->text();
    // The relation label takes its width from the name, so fewer characters fit before the dots.
    EXPECT_LT(narrow.size(), wide.size());
    EXPECT_EQ(narrow.substr(narrow.size() - 3), "...");
}

TEST_F(UserListRowsTest, TapsOnARecycledAccountRowReachTheRowBoundNowOnly) {
    AccountItem* cell = Make<AccountItem>();
    // In select mode the row has two buttons to tap, one for the profile and one for selecting.
    cell->SetSelectMode(true);
    auto first = Row(1, {.mid = "m1"});
    auto second = Row(2, {.mid = "m2"});
    std::vector<std::string> heard;
    first->OpenProfileSubject.Subscribe([&](Engine::Rx::Unit) { heard.push_back("open m1"); });
    first->SelectSubject.Subscribe([&](Engine::Rx::Unit) { heard.push_back("select m1"); });
    second->OpenProfileSubject.Subscribe([&](Engine::Rx::Unit) { heard.push_back("open m2"); });
    second->SelectSubject.Subscribe([&](Engine::Rx::Unit) { heard.push_back("select m2"); });
    Bind(cell, first);
    Tap(cell->openProfileButton.Get());
    Bind(cell, second);
    // Binding the same row twice is deliberate: a handler left over from the first time would
    // report the next tap twice.
    Bind(cell, second);
    Tap(cell->openProfileButton.Get());
    Tap(cell->selectButton.Get());
    // Returning to the first row has to connect it again, and a tap may no longer reach the
    // second.
    Bind(cell, first);
    Tap(cell->selectButton.Get());
    // One tap, one message, whatever the number of bindings before it.
    EXPECT_EQ(heard, (std::vector<std::string>{"open m1", "open m2", "select m2", "select m1"}));
}

TEST_F(UserListRowsTest, HeadingAndCautionRowsShowTheirTextAndKeepItForARecordOfAnotherKind) {
    auto* heading = Make<HeaderItem>();
    Bind(heading, std::make_shared<HeaderItem::Data>(1, "<b>おすすめ</b>"));
    EXPECT_EQ(heading->text->text(), "<b>おすすめ</b>");
    // Rich text is off for the heading, so the tags in its text are shown as they were written.
    EXPECT_FALSE(heading->text->supportRichText());
    Bind(heading, std::make_shared<CautionItem::Data>(2, "ちがう"));
    EXPECT_EQ(heading->text->text(), "<b>おすすめ</b>");

    auto* caution = Make<CautionItem>();
    Bind(caution, std::make_shared<CautionItem::Data>(3, "使用できない文字が含まれています"));
    EXPECT_EQ(caution->text->text(), "使用できない文字が含まれています");
    Bind(caution, std::make_shared<FollowLoadingItem::Data>(4));
    EXPECT_EQ(caution->text->text(), "使用できない文字が含まれています");
    // The cell keeps its record as well as its text: the id is still 3 after the record with id 4
    // was offered.
    EXPECT_EQ(caution->Current()->id, 3u);

    // An account row given another record drops its user and sends nothing.
    AccountItem* account = Make<AccountItem>();
    auto row = Row(5, {.mid = "m5"});
    int taps = 0;
    row->OpenProfileSubject.Subscribe([&](Engine::Rx::Unit) { ++taps; });
    Bind(account, row);
    Bind(account, std::make_shared<HeaderItem::Data>(6, "x"));
    // The account row differs from the two above: a record of another kind leaves it with no
    // current one, and the tap below no longer reaches the subject of m5.
    EXPECT_EQ(account->Current(), nullptr);
    Tap(account->openProfileButton.Get());
    EXPECT_EQ(taps, 0);
    // A record without a user shows nobody.
    Bind(account, std::make_shared<AccountItem::Data>(7, nullptr));
    // A null user is accepted: the binding completes and the relation label is hidden.
    EXPECT_EQ(Relation(account), "hidden");
}

}  // namespace
}  // namespace UserListTesting
