// The shared user list screen: its option rows, input value, paging trigger, select mode,
// descriptions and the warning for rows bound too early.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/control/SortSelector.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "engine/scene/RectTransform.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/ui/userlist/UserListFixture.h"

namespace UserListTesting {
namespace {

using Tamsine::UI::CautionItem;
using Tamsine::UI::CommonHeader;
using Tamsine::UI::FollowLoadingItem;
using Tamsine::UI::HeaderItem;

// Every test starts with the screen already opened through the base fixture's Open(), but with no
// SetupOption() call made. Each test makes that call itself, because the option decides which rows
// show and how much height the list gets.
class UserListViewTest : public UserListFixture {
protected:
    // Filled again before each test. A test that closes the screen must stop using this pointer
    // and work with the one a new Open() returns.
    UserListView* view = nullptr;

    void SetUp() override { view = Open(); }

    // Reads the laid-out rectangle, so after a change that is only applied on a later frame the
    // clock has to be advanced before calling this.
    float ListHeight() const { return static_cast<Engine::RectTransform*>(view->ScrollListView()->transform())->rect().height(); }

    // Rows of a section heading each, `count` of them.
    static Rows Headings(int count) {
        // The first argument counts from 1 while the titles count from 0: Headings(3) gives 1, 2,
        // 3 with titles ending in 0, 1, 2.
        Rows rows;
        for (int i = 0; i < count; ++i) rows.Add(std::make_shared<HeaderItem::Data>(i + 1, "見出し" + std::to_string(i)));
        return rows;
    }
};

// A null part counts as not shown, so the checks below can pass any pointer without testing it
// first.
bool Active(const Engine::Component* part) { return part && part->gameObject()->activeSelf(); }
bool Active(const Engine::GameObject* part) { return part && part->activeSelf(); }

TEST_F(UserListViewTest, EachSetupShowsExactlyTheRowsAndHeaderPartsOfItsFlags) {
    struct Setup {
        std::int32_t option;
        std::string title, count, placeholder;
    };
    // The flags and the bottom edge describe the screen after the last of the calls, not after
    // each one.
    struct Case {
        const char* name;
        std::vector<Setup> calls;
        bool tab, sort, edit, input, back, title, sub, headerField;
        float bottom;
    };
    // The cases run in turn on one screen, so their order matters. The last case leaves the bottom
    // edge at 0 even after a setup without FooterLess, so a case expecting 120 could not follow
    // it. In the fourth case the second call must switch off the tab and sort rows of the first
    // and show "Mio" without a count.
    const Case cases[] = {
        {"TabSort", {{UserListView::TabSort, "Rina", "", ""}}, true, true, false, false, true, true, false, false, 120},
        {"HeaderSearch",
         {{UserListView::HeaderSearch, "", "", "ユーザーを検索"}},
         true, false, false, false, true, false, false, true, 120},
        {"Minimum with a count", {{UserListView::Minimum, "いいね", "12人", ""}}, false, false, false, false, true, true, true, false, 120},
        {"a later call replaces the earlier one",
         {{UserListView::TabSort, "Rina", "3", ""}, {UserListView::BackButton, "Mio", "", ""}},
         false, false, false, false, true, true, false, false, 120},
        {"body rows without a back button",
         {{UserListView::SearchBar | UserListView::NormalInput, "検索", "", ""}},
         false, false, true, true, false, true, false, false, 120},
        {"FooterLess stays once set",
         {{UserListView::Minimum | UserListView::FooterLess, "a", "", ""}, {UserListView::Minimum, "b", "", ""}},
         false, false, false, false, true, true, false, false, 0},
    };
    for (const Case& c : cases) {
        // Each case begins with whatever the previous one left visible, which makes the false
        // columns meaningful: SetupOption() has to hide old parts as well as show new ones.
        UserListView* shown = Open();
        for (const Setup& call : c.calls) shown->SetupOption(call.option, call.title, call.count, call.placeholder);
        CommonHeader* header = shown->header.Get();
        EXPECT_EQ(Active(shown->tabSelector.Get()), c.tab) << c.name;
        EXPECT_EQ(Active(shown->sortRow.Get()), c.sort) << c.name;
        EXPECT_EQ(Active(shown->editRow.Get()), c.edit) << c.name;
        // This is the field in the body of the screen. The header has its own inputRoot, checked
        // separately below, and no case shows both.
        EXPECT_EQ(Active(shown->inputRoot.Get()), c.input) << c.name;
        EXPECT_EQ(Active(header->backButton.Get()), c.back) << c.name;
        EXPECT_EQ(Active(header->mainText.Get()), c.title) << c.name;
        EXPECT_EQ(Active(header->subText.Get()), c.sub) << c.name;
        EXPECT_EQ(Active(header->inputRoot.Get()), c.headerField) << c.name;
        // Only the strings of the final call are expected on screen. Texts are compared just where
        // their part is visible, so nothing is demanded of the content of hidden parts.
        const Setup& last = c.calls.back();
        if (c.title) { EXPECT_EQ(header->mainText->text(), last.title) << c.name; }
        if (c.sub) { EXPECT_EQ(header->subText->text(), last.count) << c.name; }
        if (c.headerField) { EXPECT_EQ(header->input->PlaceHolder(), last.placeholder) << c.name; }
        // The bottom offset is the room kept free under the list: 120 normally, 0 once FooterLess
        // has been given.
        EXPECT_FLOAT_EQ(shown->scrollRect->offsetMin().y, c.bottom) << c.name;
        EXPECT_TRUE(shown->IsInitialized()) << c.name;
        // The same screen every time: the layer is brought to the front, not opened again.
        EXPECT_EQ(shown, view) << c.name;
    }
}

TEST_F(UserListViewTest, TheListTakesTheHeightTheShownOptionRowsLeave) {
    // The baseline has neither tab nor sort row, so the later differences come from the option
    // alone. The heights are read without advancing the clock, so SetupOption() must have resized
    // the list by the time it returns.
    view->SetupOption(UserListView::Minimum, "a", "", "");
    const float alone = ListHeight();
    view->SetupOption(UserListView::TabSort, "a", "", "");
    // The two rows that TabSort adds take 80 and 70, so the list loses 150.
    EXPECT_FLOAT_EQ(alone - ListHeight(), 80 + 70);
    view->SetupOption(UserListView::Minimum | UserListView::FooterLess, "a", "", "");
    // Dropping the footer gives the list the same 120 that the bottom offset shows in the setup
    // table.
    EXPECT_FLOAT_EQ(ListHeight() - alone, 120);
}

TEST_F(UserListViewTest, TheTabRowFollowsTheOwnersSelectionAndReportsTapsIntoIt) {
    enum class Kind { Follower, Following };
    // The selection starts on the second tab, so the tap on the first one has to cause a real
    // change for the last check to pass.
    Engine::Rx::ReactiveProperty<Kind> selected{Kind::Following};
    // The tabs are supplied before the option that shows their row, and appear in the order of
    // this list.
    view->SetupTab<Kind>(selected, {{Kind::Follower, "フォロワー"}, {Kind::Following, "フォロー中"}});
    view->SetupOption(UserListView::TabSort, "Rina", "", "");
    ASSERT_TRUE(Active(view->tabSelector.Get()));
    const auto& tabs = view->tabSelector->TabItems();
    ASSERT_EQ(tabs.size(), 2u);
    // TabItems() hands out the general tab type, and the label is only on the derived one. The
    // assertion stops the test before a failed cast is dereferenced.
    auto* first = dynamic_cast<Tamsine::UI::LabelTabItem*>(tabs[0].Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->labelText->text(), "フォロワー");
    Tap(tabs[0]->button.Get());
    // The tap writes into the caller's own property; the view needs no separate callback for it.
    EXPECT_EQ(selected.Value(), Kind::Follower);
}

TEST_F(UserListViewTest, TheInputValueIsTheTrimmedTextOfTheFieldInUseAndChangesOnlyWithIt) {
    view->SetupOption(UserListView::Minimum | UserListView::NormalInput, "検索", "", "");
    std::vector<std::string> values;
    // Subscribing delivers the current value at once, which is why the expected list begins with
    // an empty string.
    auto listening = view->InputValue().Subscribe([&](const std::string& value) { values.push_back(value); });
    Brivel::Input::NativeEditText* body = view->input.Get();
    // The second, third and fourth texts differ from the first only in surrounding white space,
    // including the full-width space U+3000. All trim to the same word and publish nothing, so six
    // inputs give three new values.
    for (const char* typed : {"猫", "猫 ", "猫\u3000", "\t猫\n", "猫と犬", ""}) body->onTextChanged().Invoke(typed);
    EXPECT_EQ(values, (std::vector<std::string>{"", "猫", "猫と犬", ""}));

    // The header's field reaches the same value, trimmed by the header.
    values.clear();
    // The value already stands at the empty string here, so changing to the other field must not
    // publish anything by itself. The check below would show it as an extra entry.
    view->SetupOption(UserListView::HeaderSearch, "", "", "検索");
    clock.AdvanceFrames(2);
    view->header->input->onTextChanged().Invoke("\u3000ねこ ");
    EXPECT_EQ(values, (std::vector<std::string>{"ねこ"}));
    // The callback refers to a local vector, so the subscription is ended before the test leaves
    // its scope.
    listening.Dispose();
}

TEST_F(UserListViewTest, ThePagingTriggerFiresWhenTheLastRowIsLaidOut) {
    view->SetupOption(UserListView::Minimum, "a", "", "");
    int events = 0;
    auto listening = view->MoreLoadObs().Subscribe([&](Engine::Rx::Unit) { ++events; });
    Rows few = Headings(3);
    view->UpdateList(few);
    clock.AdvanceFrames(3);
    EXPECT_EQ(events, 1) << "a list that fits asks for more right after its first layout";
    // The index counts from zero, so three rows end at 2.
    EXPECT_EQ(view->CurrentLastDisplayIndex(), 2);

    // The counter restarts so that the long list is judged on its own.
    events = 0;
    Rows many = Headings(40);
    view->UpdateList(many);
    clock.AdvanceFrames(3);
    // Forty rows do not fit, so the row at index 39 has not been laid out and no request for more
    // may be sent yet.
    EXPECT_EQ(events, 0);
    EXPECT_LT(view->CurrentLastDisplayIndex(), 39);
    view->ScrollListView()->ToBottom();
    clock.AdvanceFrames(3);
    // At least one request is required; how many the jump to the bottom causes is left open.
    EXPECT_GE(events, 1);
    EXPECT_EQ(view->CurrentLastDisplayIndex(), 39);
    listening.Dispose();
}

TEST_F(UserListViewTest, SelectModeReachesRowsOnScreenAndLaterOnesAndTheWidthFollowsAtTheNextBinding) {
    view->SetupOption(UserListView::Minimum, "a", "", "");
    Rows rows;
    rows.Add(Row(1, {.mid = "m1", .name = "Rina"}));
    // The second row is marked as followed, which later costs its name an additional
    // RelationWidth.
    rows.Add(Row(2, {.mid = "m2", .name = "Mio", .following = true}));
    view->UpdateList(rows);
    clock.AdvanceFrames(3);
    // The cells are collected again after each change to the list or its bindings, because the
    // earlier vector knows nothing of added or re-bound cells.
    auto cells = AccountCells(view);
    ASSERT_EQ(cells.size(), 2u);
    const float defaultWidth = cells[0]->defaultNameMaxWidth;
    // A default of zero would make the width comparisons below say little, so the test stops here
    // in that case.
    ASSERT_GT(defaultWidth, 0);
    EXPECT_FLOAT_EQ(cells[0]->userInfoItem->NameMaxWidth(), defaultWidth);

    view->SetSelectMode(true);
    // The button changes on cells already on screen without waiting for a frame.
    for (AccountItem* cell : cells) EXPECT_TRUE(cell->IsSelectButtonShown());
    EXPECT_FLOAT_EQ(cells[0]->userInfoItem->NameMaxWidth(), defaultWidth) << "changes only at the next binding";

    // The row goes into the collection the view already holds. No second UpdateList() is needed,
    // since the view follows changes to it.
    rows.Add(Row(3, {.mid = "m3", .name = "Aoi"}));
    clock.AdvanceFrames(3);
    cells = AccountCells(view);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells[2]->IsSelectButtonShown());
    // This cell was bound after select mode went on, so its name already gives up the button's
    // width while the first cell still has the old one.
    EXPECT_FLOAT_EQ(cells[2]->userInfoItem->NameMaxWidth(), defaultWidth - AccountItem::SelectButtonWidth);

    // Reloading binds the existing rows again, and that is when their name widths catch up with
    // the mode.
    view->ScrollListView()->Reload();
    clock.AdvanceFrames(3);
    cells = AccountCells(view);
    EXPECT_FLOAT_EQ(cells[0]->userInfoItem->NameMaxWidth(), defaultWidth - AccountItem::SelectButtonWidth);
    // Both deductions add up for the followed user: one for the select button and one for the
    // relation mark.
    EXPECT_FLOAT_EQ(cells[1]->userInfoItem->NameMaxWidth(),
                    defaultWidth - AccountItem::SelectButtonWidth - AccountItem::RelationWidth);

    view->SetSelectMode(false);
    for (AccountItem* cell : AccountCells(view)) EXPECT_FALSE(cell->IsSelectButtonShown());
}

TEST_F(UserListViewTest, TheRowsButtonsSendOnTheSubjectsOfTheRecordTheyShow) {
    view->SetupOption(UserListView::Minimum, "a", "", "");
    // Select mode is on so that the select button is shown when it is tapped below.
    view->SetSelectMode(true);
    auto first = Row(1, {.mid = "m1"});
    auto second = Row(2, {.mid = "m2"});
    std::vector<std::string> taps;
    // The subjects belong to the row record, not to the cell, so the listeners can be attached
    // before any cell exists.
    first->OpenProfileSubject.Subscribe([&](Engine::Rx::Unit) { taps.push_back("profile m1"); });
    first->SelectSubject.Subscribe([&](Engine::Rx::Unit) { taps.push_back("select m1"); });
    second->OpenProfileSubject.Subscribe([&](Engine::Rx::Unit) { taps.push_back("profile m2"); });
    second->SelectSubject.Subscribe([&](Engine::Rx::Unit) { taps.push_back("select m2"); });
    Rows rows;
    rows.Add(first);
    view->UpdateList(rows);
    clock.AdvanceFrames(3);
    // The checked access at(0) throws if no cell was made, where plain indexing would be
    // undefined.
    AccountItem* cell = AccountCells(view).at(0);
    Tap(cell->openProfileButton.Get());
    Tap(cell->selectButton.Get());
    // The same cell re-bound to another user: the taps follow the binding.
    rows.Set(0, second);
    clock.AdvanceFrames(3);
    cell = AccountCells(view).at(0);
    Tap(cell->selectButton.Get());
    // If the cell still forwarded to its earlier record, the last tap would report "select m1"
    // again, alone or next to "select m2".
    EXPECT_EQ(taps, (std::vector<std::string>{"profile m1", "select m1", "select m2"}));
}

TEST_F(UserListViewTest, DescriptionCopiesAddUpHideWithNewRowsAndShowAgainOnRequest) {
    view->SetupOption(UserListView::TabSort, "a", "", "");
    view->AddDescriptionObject(UserListView::DescriptionKey::FanRequestDesc);
    view->AddDescriptionObject(UserListView::DescriptionKey::FanRequestDesc);
    // The key 7 adds no object and raises no error: three calls leave two children. The same key
    // given twice does add two.
    view->AddDescriptionObject(static_cast<UserListView::DescriptionKey>(7));
    Engine::GameObject* descriptions = view->descriptionRoot.Get();
    EXPECT_EQ(descriptions->transform()->childCount(), 2u);

    Rows rows = Headings(3);
    view->UpdateList(rows);
    // UpdateList() hides the descriptions at once, whereas the list height is read only after
    // frames have passed.
    EXPECT_FALSE(descriptions->activeSelf());
    clock.AdvanceFrames(2);
    const float without = ListHeight();
    view->ChangeViewDescriptionObject(true);
    EXPECT_TRUE(descriptions->activeSelf());
    clock.AdvanceFrames(2);
    // Each description takes 110, so the two copies shorten the list by 220 while they are
    // visible.
    EXPECT_FLOAT_EQ(without - ListHeight(), 2 * 110);
    view->ChangeViewDescriptionObject(false);
    clock.AdvanceFrames(2);
    // Hiding them gives the full height back, with nothing left over from the earlier layout.
    EXPECT_FLOAT_EQ(ListHeight(), without);
}

TEST_F(UserListViewTest, RowsBoundBeforeTheFirstSetupAreShownWithTheDevelopersWarning) {
    std::vector<std::string> warnings;
    // The handler writes into a local vector and is installed for the whole process, so it has to
    // be removed before the vector goes out of scope.
    Engine::Debug::SetLogHandler([&](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Warning) warnings.push_back(message);
    });
    Rows rows = Headings(2);
    // A fresh screen: the fixture's one is closed first.
    view->Close(true);
    // The frames let the closing finish, so that Open() returns a screen on which SetupOption()
    // has not been called.
    clock.AdvanceFrames(3);
    UserListView* early = Open();
    early->UpdateList(rows);
    clock.AdvanceFrames(3);
    early->SetupOption(UserListView::Minimum, "a", "", "");
    // The same rows are bound again after the setup. This second call must stay silent, so exactly
    // one warning is expected.
    early->UpdateList(rows);
    clock.AdvanceFrames(3);
    // The handler is reset before the assertions because a failed ASSERT leaves the test at once
    // and would skip the reset.
    Engine::Debug::ResetLogHandler();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("[注意] SetupOption()が呼ばれる前にUpdateList()が呼ばれています。"
                               "スクロール領域の縦幅が正しくない可能性があるため確認してください。"),
              std::string::npos)
        << warnings[0];
    // The early call is only warned about, not refused, and binding twice does not double the two
    // rows.
    EXPECT_EQ(early->ScrollListView()->ActiveCells().size(), 2u);
}

TEST_F(UserListViewTest, EveryGenericRowKindFindsItsTemplateAndAnUnknownKindShowsNoCell) {
    view->SetupOption(UserListView::Minimum, "a", "", "");
    Rows rows;
    rows.Add(std::make_shared<HeaderItem::Data>(1, "おすすめ"));
    rows.Add(std::make_shared<CautionItem::Data>(2, "使用できない文字が含まれています"));
    rows.Add(Row(3, {.mid = "m3"}));
    rows.Add(std::make_shared<FollowLoadingItem::Data>(4));
    // The search screen's tag tab shows the hashtag rows in this screen too.
    rows.Add(std::make_shared<Tamsine::UI::UserListHashTagItemData>(5, 50, "夏", 3, true,
                                                                    Tamsine::UI::TagDataType::History, false));
    rows.Add(std::make_shared<Tamsine::UI::UserListHashTagCampaignItemData>(6, "説明", "n1"));
    // A local type that the screen has no template for. It inherits the constructors, so it
    // differs from a plain row only in its type, which is what the lookup goes by.
    struct NoTemplateRow : Brivel::AsyncScrollListView::AsyncListItemData {
        using AsyncListItemData::AsyncListItemData;
    };
    rows.Add(std::make_shared<NoTemplateRow>(7));
    view->UpdateList(rows);
    clock.AdvanceFrames(3);
    std::vector<std::string> kinds;
    // Each cell reports the type of the data bound to it, so the list shows both which template
    // was chosen and the order on screen.
    for (auto* cell : view->ScrollListView()->ActiveCells()) kinds.push_back(cell->DataType().Name());
    // Seven rows go in and six cells come out. The unknown row is left out without disturbing the
    // others.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Tamsine::UI::HeaderItem::Data", "Tamsine::UI::CautionItem::Data",
                                               "Tamsine::UI::UserListAccountItem::Data",
                                               "Tamsine::UI::FollowLoadingItem::Data",
                                               "Tamsine::UI::UserListHashTagItemData",
                                               "Tamsine::UI::UserListHashTagCampaignItemData"}));
}

TEST_F(UserListViewTest, TheSortRowSendsTheTappedDirectionAndTheBackButtonCloses) {
    view->SetupOption(UserListView::TabSort, "a", "", "");
    std::vector<UserListView::Sort> sorts;
    auto listening = view->SortObservable().Subscribe([&](UserListView::Sort sort) { sorts.push_back(sort); });
    Tap(view->sortRow->ascButton.Get());
    // The second tap on the same direction is sent as well: the sort stream repeats equal values,
    // unlike the input value.
    Tap(view->sortRow->ascButton.Get());
    Tap(view->sortRow->descButton.Get());
    EXPECT_EQ(sorts, (std::vector<UserListView::Sort>{UserListView::Sort::Asc, UserListView::Sort::Asc,
                                                      UserListView::Sort::Desc}));
    // The marks follow the last tap, so only the descending one is lit.
    EXPECT_TRUE(view->sortRow->descOn->activeSelf());
    EXPECT_FALSE(view->sortRow->ascOn->activeSelf());
    listening.Dispose();

    std::vector<bool> closing;
    auto watching = view->ClosingObservable().Subscribe([&](bool value) { closing.push_back(value); });
    Tap(view->header->backButton.Get());
    // Closing takes several frames. The stream gives true when it begins and false when it is
    // over, and only then is the layer expected to be gone.
    clock.AdvanceFrames(30);
    EXPECT_EQ(closing, (std::vector<bool>{true, false}));
    EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView), nullptr);
}

}  // namespace
}  // namespace UserListTesting
