// The picker's display rows: the sections the sticker and GIF tabs are built with, the more-load
// rows that expand a recent section, results appended page by page (a partly filled row taking the
// front of the next page in place), sections replaced row by row, and the past search words.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/stamp/GifDisplayModel.h"
#include "app/stamp/SearchHistoryDisplayModel.h"
#include "app/stamp/StickerDisplayModel.h"
#include "engine/rx/Disposable.h"
#include "tests/app/stamp/RowLayout.h"

namespace DisplayModelsTesting {
namespace {

using namespace StampTesting;
using Tamsine::Stamp::GifDisplayModel;
using Tamsine::Stamp::SearchHistoryDisplayModel;
using Tamsine::Stamp::StickerDisplayModel;

// The number in each URL makes order and gaps visible when lists are compared. from continues an
// earlier run: Urls("s", 1, 3) is just s3, the item after Urls("s", 3). A count of 0 gives an
// empty list.
Strings Urls(const std::string& prefix, int count, int from = 0) {
    Strings urls;
    for (int i = from; i < from + count; ++i)
        urls.push_back("https://media.test/media/" + prefix + std::to_string(i) + "/200w.gif");
    return urls;
}

// Counts what a bound list is told.
struct Notifications {
    // The callbacks capture this, so an instance must stay where it was built. Counting starts at
    // construction: build it after the setup calls whose changes should not be counted.
    explicit Notifications(const RowCollection& rows) {
        subscriptions.Add(rows.ObserveAdd().Subscribe([this](const auto&) { ++adds; }));
        subscriptions.Add(rows.ObserveRemove().Subscribe([this](const auto&) { ++removes; }));
        subscriptions.Add(rows.ObserveReplace().Subscribe([this](const auto&) { ++replaces; }));
        subscriptions.Add(rows.ObserveMove().Subscribe([this](const auto&) { ++moves; }));
        subscriptions.Add(rows.ObserveReset().Subscribe([this](const auto&) { ++resets; }));
    }
    // Comparing the total as well as one counter rules out changes of another kind, such as a
    // replace where only adds are expected.
    int Total() const { return adds + removes + replaces + moves + resets; }

    int adds = 0, removes = 0, replaces = 0, moves = 0, resets = 0;
    // Declared after the counters, so it is destroyed before them.
    Engine::CompositeDisposable subscriptions;
};

// Stickers come four to a row and at most twelve recent ones show at first: 12 fill three rows
// exactly, while 13 show the same three rows and a more-load row. A used value of nullopt builds
// no used section at all, whereas 0 builds its label with the message that nothing is used.
TEST(StickerDisplayModelTest, InitBuildsTheUsedRecentAndContentSections) {
    const struct {
        const char* name;
        int recent;
        std::optional<int> used;
        const char* label;
        Strings layout;
    } cases[] = {
        {"nothing recent", 0, std::nullopt, "検索", {"label 検索"}},
        {"one recent", 1, std::nullopt, "トレンド", {"label 最近", "history 1", "label トレンド"}},
        {"twelve recent", 12, std::nullopt, "トレンド",
         {"label 最近", "history 4", "history 4", "history 4", "label トレンド"}},
        {"thirteen recent", 13, std::nullopt, "トレンド",
         {"label 最近", "history 4", "history 4", "history 4", "more", "label トレンド"}},
        {"an outfit using nothing", 0, 0, "トレンド", {"label! 使用中 / 使用しているデコはありません", "label トレンド"}},
        {"an outfit using five", 2, 5, "トレンド",
         {"label! 使用中", "using! 4", "using! 1", "label 最近", "history 2", "label トレンド"}},
    };
    for (const auto& c : cases) {
        StickerDisplayModel model;
        model.AddData(Urls("old", 3));  // whatever was there goes
        std::optional<Strings> used;
        if (c.used) used = Urls("u", *c.used);
        model.Init(c.label, Urls("h", c.recent), used);
        EXPECT_EQ(Layout(model.DisplayData()), c.layout) << c.name;
        // Ids count from 1 again, in row order.
        std::vector<std::uint64_t> expected;
        // The layout has one entry per row, so its size gives the last id: six rows in the
        // thirteen case mean ids 1 to 6. The AddData before Init has already used up an id, which
        // makes the restart visible.
        for (std::uint64_t id = 1; id <= c.layout.size(); ++id) expected.push_back(id);
        EXPECT_EQ(RowIds(model.DisplayData()), expected) << c.name;
        // With 13 recent stickers only h0 to h11 are in rows; h12 waits behind the more-load row
        // and must not be listed yet.
        const Strings shown = Urls("h", std::min(c.recent, 12));
        EXPECT_EQ(StickersOf(model.DisplayData(), StickerItemGroupData::DataType::History), shown) << c.name;
    }
}

TEST(StickerDisplayModelTest, TheMoreLoadRowExpandsTheRecentSectionInPlaceOnce) {
    StickerDisplayModel model;
    model.Init("トレンド", Urls("h", 13), std::nullopt);
    const auto& rows = model.DisplayData();
    // Built after Init, so the counters below cover the tap alone: the more-load row leaves and
    // one row holding h12 comes in.
    Notifications told(rows);
    TapMoreLoad(rows, IndexOfMoreLoad(rows));
    EXPECT_EQ(Layout(rows), (Strings{"label 最近", "history 4", "history 4", "history 4", "history 1", "label トレンド"}));
    EXPECT_EQ(StickersOf(rows, StickerItemGroupData::DataType::History), Urls("h", 13));
    EXPECT_EQ(told.removes, 1);
    EXPECT_EQ(told.adds, 1);
    EXPECT_EQ(told.resets, 0);
    EXPECT_TRUE(IdsUnique(rows));

    // A second tap of the same (gone) row does nothing.
    model.Init("トレンド", Urls("h", 13), std::nullopt);
    // Keeps a handle on the row itself, because the tap takes it out of the list and its action is
    // called once more afterwards.
    const RowRecord moreRow = rows[IndexOfMoreLoad(rows)];
    TapMoreLoad(rows, IndexOfMoreLoad(rows));
    const auto expanded = Layout(rows);
    // Index 4 was the more-load row's place, after the label and three history rows. It now holds
    // the expanded "history 1" row, which a second run must not remove or repeat.
    static_cast<const StampMoreLoadCellData&>(*moreRow).moreLoadAction(4);
    EXPECT_EQ(Layout(rows), expanded);
}

TEST(StickerDisplayModelTest, AMoreLoadRowActsOnlyOnItsOwnBuildAndFindsItselfWhenTheIndexIsStale) {
    StickerDisplayModel model;
    const auto& rows = model.DisplayData();
    model.Init("トレンド", Urls("h", 13), std::nullopt);
    // Used rows pushed in above it: the cell's index is one behind.
    const int tappedAt = IndexOfMoreLoad(rows);
    const RowRecord moreRow = rows[tappedAt];
    model.ReloadUsing(Strings{Urls("u", 1)});
    ASSERT_EQ(Describe(rows[0]), "using! 1");
    static_cast<const StampMoreLoadCellData&>(*moreRow).moreLoadAction(tappedAt);
    EXPECT_EQ(Layout(rows),
              (Strings{"using! 1", "label 最近", "history 4", "history 4", "history 4", "history 1", "label トレンド"}));

    // The row of an earlier build does nothing to the next, even where its id and index recur.
    model.Init("トレンド", Urls("x", 13), std::nullopt);
    // Both builds have the same shape and ids restart at each Init, so the old row and the new one
    // share id and index. Something other than those two has to tell the builds apart.
    const RowRecord stale = rows[IndexOfMoreLoad(rows)];
    model.Init("トレンド", Urls("h", 13), std::nullopt);
    const auto before = Layout(rows);
    // The index is correct for the current list, so a mismatched position cannot be what stops the
    // stale action.
    static_cast<const StampMoreLoadCellData&>(*stale).moreLoadAction(IndexOfMoreLoad(rows));
    EXPECT_EQ(Layout(rows), before);
}

TEST(StickerDisplayModelTest, AMoreLoadRowOutlivingItsModelDoesNothing) {
    auto model = std::make_unique<StickerDisplayModel>();
    model->Init("トレンド", Urls("h", 20), std::nullopt);
    RowCollection rows = model->DisplayData();  // a list still bound to it
    // Index and row are fetched before the model is destroyed, and 20 recent stickers leave eight
    // for the action to expand, so it has real work to decline.
    const int index = IndexOfMoreLoad(rows);
    const RowRecord moreRow = rows[index];
    model.reset();
    static_cast<const StampMoreLoadCellData&>(*moreRow).moreLoadAction(index);
    // Reaching this line is the check: the action has to return without using the destroyed model.
    SUCCEED();
}

// Take 38 then 40: the first page leaves nine full rows and one of 2. Two stickers of the second
// page complete that row, and the other 38 make nine full rows and one of 2, which is ten adds and
// twenty rows in all.
TEST(StickerDisplayModelTest, PagesFillThePartlyFilledResultRowInPlaceThenAppend) {
    const struct {
        const char* name;
        int recent;
        std::vector<int> pages;
        Strings tail;        // the rows after the content label
        int lastPageAdds;    // rows the last page added to the bound list
    } cases[] = {
        {"38 then 40", 0, {38, 40},
         {"remote 4", "remote 4", "remote 4", "remote 4", "remote 4", "remote 4", "remote 4", "remote 4", "remote 4",
          "remote 4", "remote 4", "remote 4", "remote 4", "remote 4", "remote 4", "remote 4", "remote 4", "remote 4",
          "remote 4", "remote 2"},
         10},
        {"a page that only fills the last row", 0, {6, 2}, {"remote 4", "remote 4"}, 0},
        {"an empty page", 0, {5, 0}, {"remote 4", "remote 1"}, 0},
        {"a full last row takes nothing", 0, {4, 1}, {"remote 4", "remote 1"}, 1},
        {"a short recent row is never filled", 1, {3}, {"remote 3"}, 1},
    };
    for (const auto& c : cases) {
        StickerDisplayModel model;
        model.Init("検索", Urls("h", c.recent), std::nullopt);
        const auto& rows = model.DisplayData();
        // Running total of stickers sent, used as the start of the next page's numbering. After
        // the loop Urls("s", sent) is the exact sequence expected across all pages.
        int sent = 0;
        std::unique_ptr<Notifications> told;
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            // Counting begins just before the last page, so the rows added by earlier pages stay
            // out of lastPageAdds. The pointer allows this late construction.
            if (p + 1 == c.pages.size()) told = std::make_unique<Notifications>(rows);
            model.AddData(Urls("s", c.pages[p], sent));
            sent += c.pages[p];
        }
        Strings layout = Layout(rows);
        const auto content = std::find(layout.begin(), layout.end(), "label 検索");
        // Without the label, content + 1 below would step past the end, so the test stops here.
        ASSERT_NE(content, layout.end()) << c.name;
        EXPECT_EQ(Strings(content + 1, layout.end()), c.tail) << c.name;
        EXPECT_EQ(StickersOf(rows, StickerItemGroupData::DataType::Remote), Urls("s", sent)) << c.name;
        // With one recent sticker the history row has three free places, yet the three results
        // must go to a row of their own.
        EXPECT_EQ(StickersOf(rows, StickerItemGroupData::DataType::History), Urls("h", c.recent)) << c.name;
        // In place means the list is not told of the filled row.
        EXPECT_EQ(told->adds, c.lastPageAdds) << c.name;
        // Equal to the adds alone, so filling a row raises no replace, remove, move or reset
        // either.
        EXPECT_EQ(told->Total(), c.lastPageAdds) << c.name;
        EXPECT_TRUE(IdsUnique(rows)) << c.name;
    }
}

// before goes to Init and after to ReloadUsing. Passing nullopt to the reload clears the used rows
// just as an empty list does, and the label then carries the nothing-used message. With six after
// nothing that message goes, and rows of 4 and 2 follow.
TEST(StickerDisplayModelTest, ReloadUsingReplacesTheUsedRowsAndTheLabelsSubLabel) {
    using Used = std::optional<Strings>;
    const struct {
        const char* name;
        Used before;
        Used after;
        Strings layout;
    } cases[] = {
        {"empty after five", Urls("u", 5), Strings{},
         {"label! 使用中 / 使用しているデコはありません", "label 最近", "history 1", "label トレンド"}},
        {"none after five", Urls("u", 5), std::nullopt,
         {"label! 使用中 / 使用しているデコはありません", "label 最近", "history 1", "label トレンド"}},
        {"six after nothing", Strings{}, Urls("v", 6),
         {"label! 使用中", "using! 4", "using! 2", "label 最近", "history 1", "label トレンド"}},
        // A tab built for a search word has no used label: the rows go to the top.
        {"a search word's tab", std::nullopt, Urls("v", 1), {"using! 1", "label 最近", "history 1", "label トレンド"}},
    };
    for (const auto& c : cases) {
        StickerDisplayModel model;
        model.Init("トレンド", Urls("h", 1), c.before);
        const auto& rows = model.DisplayData();
        // This is the used label's id only where before is set. In the search word's tab row 0 is
        // the recent label, which the new used row pushes down, hence the condition on the id
        // check.
        const auto labelId = rows[0]->id;
        Notifications told(rows);
        model.ReloadUsing(c.after);
        EXPECT_EQ(Layout(rows), c.layout) << c.name;
        if (c.before) {
            EXPECT_EQ(rows[0]->id, labelId) << c.name;
        }
        // A nullopt has no list to compare with; for that case the layout check already shows that
        // no used rows are left.
        if (c.after) {
            EXPECT_EQ(StickersOf(rows, StickerItemGroupData::DataType::Using), *c.after) << c.name;
        }
        EXPECT_EQ(told.resets, 0) << c.name;
        // The one replace is the used label, swapped for a row with another sub-label but the same
        // id. Without a used label there is nothing to replace.
        EXPECT_EQ(told.replaces, c.before ? 1 : 0) << c.name;
        EXPECT_TRUE(IdsUnique(rows)) << c.name;
    }
}

// Where Init made no recent section, a reload puts one in above the content label and below used
// rows. It shows everything it is given: 13 stickers become rows of 4, 4, 4 and 1 with no
// more-load row, unlike Init with the same count.
TEST(StickerDisplayModelTest, ReloadHistoryReplacesTheRecentRowsAndAddsTheSectionWhereThereWasNone) {
    const struct {
        const char* name;
        int before;
        std::optional<int> used;
        std::vector<int> reloads;
        Strings layout;
    } cases[] = {
        {"no recent section", 0, std::nullopt, {13},
         {"label 最近", "history 4", "history 4", "history 4", "history 1", "label トレンド"}},
        {"no recent section below the used one", 0, 1, {2},
         {"label! 使用中", "using! 1", "label 最近", "history 2", "label トレンド"}},
        {"fewer than before", 5, std::nullopt, {2}, {"label 最近", "history 2", "label トレンド"}},
        {"emptied", 5, std::nullopt, {0}, {"label 最近", "label トレンド"}},
        // The label kept by an emptied section is used again, not doubled.
        {"emptied then refilled", 5, std::nullopt, {0, 3}, {"label 最近", "history 3", "label トレンド"}},
    };
    for (const auto& c : cases) {
        StickerDisplayModel model;
        std::optional<Strings> used;
        if (c.used) used = Urls("u", *c.used);
        model.Init("トレンド", Urls("h", c.before), used);
        const auto& rows = model.DisplayData();
        Notifications told(rows);
        // Each reload numbers its stickers from n0 again, so the final rows must match the last
        // reload alone and hold nothing left from the one before.
        for (const int count : c.reloads) model.ReloadHistory(Urls("n", count));
        EXPECT_EQ(Layout(rows), c.layout) << c.name;
        EXPECT_EQ(StickersOf(rows, StickerItemGroupData::DataType::History), Urls("n", c.reloads.back())) << c.name;
        EXPECT_EQ(told.resets, 0) << c.name;
        EXPECT_TRUE(IdsUnique(rows)) << c.name;
    }
}

// While a more-load row stands, a reload swaps the visible stickers but still stops at twelve, so
// n12 to n19 are not shown. The row goes on holding what Init gave it.
TEST(StickerDisplayModelTest, ReloadHistoryUnderAMoreLoadRowShowsTwelveAndTheRowKeepsItsOwnList) {
    StickerDisplayModel model;
    model.Init("トレンド", Urls("h", 13), std::nullopt);
    const auto& rows = model.DisplayData();
    model.ReloadHistory(Urls("n", 20));
    EXPECT_EQ(Layout(rows), (Strings{"label 最近", "history 4", "history 4", "history 4", "more", "label トレンド"}));
    EXPECT_EQ(StickersOf(rows, StickerItemGroupData::DataType::History), Urls("n", 12));
    TapMoreLoad(rows, IndexOfMoreLoad(rows));
    Strings expected = Urls("n", 12);
    // The tap adds h12, the thirteenth sticker of the Init list, after n0 to n11. The expanded
    // section therefore mixes both lists.
    expected.push_back(Urls("h", 1, 12).front());
    EXPECT_EQ(StickersOf(rows, StickerItemGroupData::DataType::History), expected);
}

TEST(StickerDisplayModelTest, ClearEmptiesTheRowsAndForgetsTheSections) {
    StickerDisplayModel model;
    model.Init("トレンド", Urls("h", 3), Urls("u", 2));
    model.Clear();
    EXPECT_EQ(model.DisplayData().Count(), 0);
    // The used and recent labels are gone with it: reloads start new sections.
    model.ReloadUsing(Urls("u", 1));
    // The recent section brings its own label, while the used row above and the result below get
    // none, as Init has not run again. Four rows result, and their ids count from 1 after Clear.
    model.ReloadHistory(Urls("n", 1));
    model.AddData(Urls("s", 1));
    EXPECT_EQ(Layout(model.DisplayData()), (Strings{"using! 1", "label 最近", "history 1", "remote 1"}));
    EXPECT_EQ(RowIds(model.DisplayData()), (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

// GIFs come two to a row and just one row of recent ones shows at first. With 8 recent, the tap
// replaces the more-load row by three rows for the remaining six.
TEST(GifDisplayModelTest, InitShowsTwoRecentGifsAndTheRestBehindAMoreLoadRow) {
    const struct {
        int recent;
        Strings layout;
        Strings expanded;  // after tapping the more-load row
    } cases[] = {
        {0, {"label トレンド"}, {}},
        {1, {"label 最近", "gif history 1", "label トレンド"}, {}},
        {2, {"label 最近", "gif history 2", "label トレンド"}, {}},
        {3, {"label 最近", "gif history 2", "more", "label トレンド"},
         {"label 最近", "gif history 2", "gif history 1", "label トレンド"}},
        {8, {"label 最近", "gif history 2", "more", "label トレンド"},
         {"label 最近", "gif history 2", "gif history 2", "gif history 2", "gif history 2", "label トレンド"}},
    };
    for (const auto& c : cases) {
        GifDisplayModel model;
        model.Init("トレンド", Urls("g", c.recent));
        const auto& rows = model.DisplayData();
        EXPECT_EQ(Layout(rows), c.layout) << c.recent;
        EXPECT_EQ(rows[0]->id, 1u);
        // An empty expanded list marks the cases that have no more-load row, so there is nothing
        // to tap; the helper's -1 confirms it.
        if (c.expanded.empty()) {
            EXPECT_EQ(IndexOfMoreLoad(rows), -1) << c.recent;
            continue;
        }
        Notifications told(rows);
        TapMoreLoad(rows, IndexOfMoreLoad(rows));
        EXPECT_EQ(Layout(rows), c.expanded) << c.recent;
        EXPECT_EQ(GifsOf(rows, GifItemGroupData::DataType::History), Urls("g", c.recent)) << c.recent;
        EXPECT_EQ(told.resets, 0) << c.recent;
        EXPECT_TRUE(IdsUnique(rows)) << c.recent;
    }
}

TEST(GifDisplayModelTest, PagesFillThePartlyFilledResultRowInPlaceThenAppend) {
    GifDisplayModel model;
    model.Init("検索", Urls("g", 1));
    const auto& rows = model.DisplayData();
    model.AddData(Urls("s", 3));
    EXPECT_EQ(Layout(rows), (Strings{"label 最近", "gif history 1", "label 検索", "gif remote 2", "gif remote 1"}));
    // Starts with results as rows of 2 and 1. The next page, s3, fits the free place and an empty
    // page changes nothing, so the total stays 0 after both.
    Notifications told(rows);
    model.AddData(Urls("s", 1, 3));
    EXPECT_EQ(told.Total(), 0);
    model.AddData({});
    EXPECT_EQ(told.Total(), 0);
    // The last row is full by now, so s4 to s6 need two new rows, of 2 and 1. The half-empty
    // history row at the top stays as it is.
    model.AddData(Urls("s", 3, 4));
    EXPECT_EQ(told.adds, 2);
    EXPECT_EQ(Layout(rows), (Strings{"label 最近", "gif history 1", "label 検索", "gif remote 2", "gif remote 2",
                                     "gif remote 2", "gif remote 1"}));
    EXPECT_EQ(GifsOf(rows, GifItemGroupData::DataType::Remote), Urls("s", 7));
    EXPECT_EQ(GifsOf(rows, GifItemGroupData::DataType::History), Urls("g", 1));

    model.Clear();
    // rows was taken before Clear and still shows the model's current list. The single new row has
    // id 1, so Clear restarts the ids without an Init.
    model.AddData(Urls("s", 1));
    EXPECT_EQ(RowIds(rows), std::vector<std::uint64_t>{1});
}

// A repeated word keeps both of its rows. The second Init replaces the first list instead of
// adding to it, leaving one row with id 1.
TEST(SearchHistoryDisplayModelTest, OneRowPerWordInOrderWithIdsFromOneAtEachInit) {
    SearchHistoryDisplayModel model;
    model.Init({"ねこ", "cat", "ねこ"});
    EXPECT_EQ(Layout(model.DisplayData()), (Strings{"word ねこ", "word cat", "word ねこ"}));
    model.Init({"いぬ"});
    EXPECT_EQ(Layout(model.DisplayData()), Strings{"word いぬ"});
    EXPECT_EQ(RowIds(model.DisplayData()), std::vector<std::uint64_t>{1});
    model.Clear();
    EXPECT_EQ(model.DisplayData().Count(), 0);
}

}  // namespace
}  // namespace DisplayModelsTesting
