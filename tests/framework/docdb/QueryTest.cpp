/*
 * Checks that queries on a document collection return the right keys in the right order, and the
 * same ones whether the collection is scanned or read through an index. Each test opens a
 * database, fills a collection and compares keys, which count up from 1 in the order of insertion,
 * so the order of the inserts is part of the expected values. The plan text then shows how a query
 * was run, since a correct result alone can't tell an index walk from a scan. The condition,
 * paging and tie tests run the same queries without and with an index. The remaining tests cover
 * culture order, nested paths, smallest and largest values, and refused arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "tests/framework/docdb/DocDbTestSupport.h"

namespace Brivel::DocDb {
namespace {

using nlohmann::ordered_json;
using Testing::DocDbTest;

// Looks for the exact words in each plan line, so a line reading "USING COVERING INDEX" would not
// count. An empty plan gives false.
bool UsesIndex(const std::vector<std::string>& plan) {
    for (const auto& line : plan)
        if (line.find("USING INDEX") != std::string::npos) return true;
    return false;
}

// Joins the plan into one string, so that a single find covers all its steps and a failed
// expectation can print it whole. The separator keeps words of neighbouring steps from running
// together.
std::string PlanText(const std::vector<std::string>& plan) {
    std::string text;
    for (const auto& line : plan) text += line + "; ";
    return text;
}

// One condition and the keys it must find. The name ends up in the generated test name, so it has
// to be unique within its suite and hold just letters, digits and spaces.
struct ConditionCase {
    const char* name;
    Condition condition;
    // In the order of the field, ties by key.
    std::vector<std::int64_t> keys;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would dump the struct's bytes.
void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.name; }

// Keys 1-8 hold {"v": 5}, {"v": 1}, {"v": 3}, {"v": 3.0}, {}, {"v": null}, {"v": "3"}, {"v": true}:
// in the field's order 5 and 6 (no value), 2 and 8 (1), 3 and 4 (3), 1 (5), 7 (a text).
class NumberConditionTest : public DocDbTest, public testing::WithParamInterface<std::tuple<ConditionCase, bool>> {};

// Runs once for each pair of condition and index setting: ten conditions, scanned and indexed,
// make twenty tests.
TEST_P(NumberConditionTest, FindsTheSameDocumentsWithAndWithoutAnIndex) {
    const auto& [c, indexed] = GetParam();
    auto db = Open();
    auto items = db->GetCollection("items");
    for (const char* text : {R"({"v":5})", R"({"v":1})", R"({"v":3})", R"({"v":3.0})", R"({})", R"({"v":null})",
                             R"({"v":"3"})", R"({"v":true})"})
        items.InsertText(text);
    // The index is made after the documents are in, so it has to take up what is already stored
    // and not just later inserts.
    if (indexed) items.CreateIndex("v");

    // Ordered by the field, so that an index serves ranges too.
    auto query = items.Find().Where(c.condition).OrderBy("v");
    std::vector<Key> expected(c.keys.begin(), c.keys.end());
    EXPECT_EQ(Keys(query.ToList()), expected) << c.name;
    EXPECT_EQ(query.Count(), static_cast<std::int64_t>(expected.size())) << c.name;
    // Compared for equality, not just for true: a scanned run that found some index would test the
    // same path twice and must fail too.
    EXPECT_EQ(UsesIndex(query.ExplainPlan()), indexed) << c.name << ": " << PlanText(query.ExplainPlan());
}

// Ties come by key: "le" gives 2 and 8 (1 and true), then 3 and 4 (3 and 3.0). Keys 5 and 6 sort
// first, yet "lt" and "le" leave them out, because a missing or null value satisfies no range; the
// Equal condition with nullptr finds both.
INSTANTIATE_TEST_SUITE_P(
    Conditions, NumberConditionTest,
    testing::Combine(testing::Values(ConditionCase{"eq", {"v", Op::Equal, 3}, {3, 4}},
                                     ConditionCase{"eq real", {"v", Op::Equal, 3.0}, {3, 4}},
                                     // true counts as 1.
                                     ConditionCase{"lt", {"v", Op::Less, 3}, {2, 8}},
                                     ConditionCase{"le", {"v", Op::LessOrEqual, 3}, {2, 8, 3, 4}},
                                     // Numbers order before texts: the text "3" is above every number.
                                     ConditionCase{"gt", {"v", Op::Greater, 3}, {1, 7}},
                                     ConditionCase{"ge", {"v", Op::GreaterOrEqual, 5}, {1, 7}},
                                     ConditionCase{"gt half", {"v", Op::Greater, 2.5}, {3, 4, 1, 7}},
                                     ConditionCase{"null or absent", {"v", Op::Equal, nullptr}, {5, 6}},
                                     ConditionCase{"text three", {"v", Op::Equal, "3"}, {7}},
                                     ConditionCase{"boolean", {"v", Op::Equal, true}, {2, 8}}),
                     testing::Bool()),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these names, so "null or absent"
        // has to become "null_or_absent_scanned".
        std::string name = std::get<0>(info.param).name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        // The suffix keeps the two runs of one condition apart; GoogleTest refuses duplicate names
        // in a suite.
        return name + (std::get<1>(info.param) ? "_indexed" : "_scanned");
    });

// Keys 1-6 hold the names "alpha", "Beta", "gamma", "ALPHA", "beta", "Straße": in the field's order
// 1 and 4, 2 and 5, 3, 6.
class TextConditionTest : public DocDbTest, public testing::WithParamInterface<std::tuple<ConditionCase, bool>> {};

TEST_P(TextConditionTest, ComparesIgnoringLetterCaseWithAndWithoutAnIndex) {
    const auto& [c, indexed] = GetParam();
    auto db = Open();
    auto items = db->GetCollection("items");
    // The nested braces build a JSON object: an inner pair that starts with a string is read as a
    // field and its value.
    for (const char* name : {"alpha", "Beta", "gamma", "ALPHA", "beta", "Straße"}) items.Insert({{"name", name}});
    if (indexed) items.CreateIndex("name");

    // A substring gives no place to start in an index, so for the Contains cases it is the
    // ordering by the same field that brings the index into the plan.
    auto query = items.Find().Where(c.condition).OrderBy("name");
    EXPECT_EQ(Keys(query.ToList()), std::vector<Key>(c.keys.begin(), c.keys.end())) << c.name;
    EXPECT_EQ(UsesIndex(query.ExplainPlan()), indexed) << c.name << ": " << PlanText(query.ExplainPlan());
}

// The sharp s folds to "ss", which is why "STRASSE" equals key 6 and "ss" is found inside it. An
// empty substring matches all six names, while "x" must give an empty list and not an error.
INSTANTIATE_TEST_SUITE_P(
    Conditions, TextConditionTest,
    testing::Combine(testing::Values(ConditionCase{"eq", {"name", Op::Equal, "Alpha"}, {1, 4}},
                                     ConditionCase{"lt", {"name", Op::Less, "BETA"}, {1, 4}},
                                     ConditionCase{"le", {"name", Op::LessOrEqual, "beta"}, {1, 4, 2, 5}},
                                     ConditionCase{"gt", {"name", Op::Greater, "beta"}, {3, 6}},
                                     ConditionCase{"ge", {"name", Op::GreaterOrEqual, "GAMMA"}, {3, 6}},
                                     ConditionCase{"folded eq", {"name", Op::Equal, "STRASSE"}, {6}},
                                     ConditionCase{"contains", {"name", Op::Contains, "ET"}, {2, 5}},
                                     ConditionCase{"contains folded", {"name", Op::Contains, "ss"}, {6}},
                                     ConditionCase{"contains nothing", {"name", Op::Contains, ""}, {1, 4, 2, 5, 3, 6}},
                                     ConditionCase{"contains no match", {"name", Op::Contains, "x"}, {}}),
                     testing::Bool()),
    [](const auto& info) {
        std::string name = std::get<0>(info.param).name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name + (std::get<1>(info.param) ? "_indexed" : "_scanned");
    });

// The query asks with a, and b is the text that is stored.
struct CultureCase {
    const char* a;
    const char* b;
    int order;  // -1: a before b, 0: equal, 1: a after b
};

// The culture's order on folded text: letter case alone makes no difference; width, kana type
// and accents do, and canonically equal texts are equal.
class CultureOrderTest : public DocDbTest, public testing::WithParamInterface<CultureCase> {};

// With a single document stored, exactly one of the three counts must be 1: the relations equal,
// greater and less exclude each other.
TEST_P(CultureOrderTest, OrdersLikeTheFileCulture) {
    const auto& c = GetParam();
    auto db = Open("db", "ja");
    auto texts = db->GetCollection("texts");
    // Here the index exists before the insert, so the insert itself has to keep it up to date.
    texts.CreateIndex("t");
    texts.Insert({{"t", c.b}});

    EXPECT_EQ(texts.Find().Where("t", Op::Equal, c.a).Count(), c.order == 0 ? 1 : 0) << c.a << " = " << c.b;
    // The operator tells where the stored b lies relative to a. For a = "a" and b = "B" the order
    // is -1, so b is the greater one and Greater finds it.
    EXPECT_EQ(texts.Find().Where("t", Op::Greater, c.a).Count(), c.order < 0 ? 1 : 0) << c.a << " < " << c.b;
    EXPECT_EQ(texts.Find().Where("t", Op::Less, c.a).Count(), c.order > 0 ? 1 : 0) << c.a << " > " << c.b;
}

// There is no name generator, so GoogleTest numbers these cases by position and a pair added in
// the middle renumbers those after it. The escaped bytes keep the composed and decomposed
// spellings apart in the source, where an editor that normalises text could make them alike.
INSTANTIATE_TEST_SUITE_P(
    Japanese, CultureOrderTest,
    testing::Values(CultureCase{"a", "A", 0}, CultureCase{"Ｂ", "ｂ", 0}, CultureCase{"a", "B", -1},
                    CultureCase{"b", "A", 1}, CultureCase{"a", "ａ", -1},        // width counts
                    CultureCase{"ア", "あ", 1}, CultureCase{"ｱ", "ア", 1},        // kana type and width count
                    CultureCase{"あ", "イ", -1}, CultureCase{"イ", "う", -1},      // kana order across types
                    CultureCase{"e", "é", -1}, CultureCase{"É", "é", 0},          // accents count, case not
                    CultureCase{"\xC3\xA9", "e\xCC\x81", 0},                      // composed = decomposed
                    CultureCase{"STRASSE", "straße", 0}, CultureCase{"abc", "abcd", -1},
                    CultureCase{"Z", "あ", -1}));

TEST_F(DocDbTest, OrderingBreaksTiesByAscendingKeyAndPages) {
    auto db = Open();
    auto items = db->GetCollection("items");
    // keys 1..6 with times 20, 10, 20, 30, 10, (none)
    for (const char* text : {R"({"t":20})", R"({"t":10})", R"({"t":20})", R"({"t":30})", R"({"t":10})", R"({})"})
        items.InsertText(text);

    // The scan has to come first: the index is made in the second pass and never dropped.
    for (bool indexed : {false, true}) {
        if (indexed) items.CreateIndex("t");
        EXPECT_EQ(Keys(items.Find().OrderBy("t").ToList()), IntKeys({6, 2, 5, 1, 3, 4}));
        // Descending is not the ascending list reversed, which would be 4, 3, 1, 5, 2, 6. Ties
        // still go by ascending key, so 1 stays before 3 and 2 before 5.
        EXPECT_EQ(Keys(items.Find().OrderBy("t", Order::Descending).ToList()), IntKeys({4, 1, 3, 2, 5, 6}));
        auto page = items.Find().OrderBy("t", Order::Descending).Skip(1).Limit(3);
        EXPECT_EQ(Keys(page.ToList()), IntKeys({1, 3, 2}));
        // Count respects the page: 3, not the 6 documents of the collection.
        EXPECT_EQ(page.Count(), 3);
        EXPECT_EQ(Keys(items.Find().Skip(4).ToList()), IntKeys({5, 6}));
        EXPECT_EQ(items.Find().Skip(4).Count(), 2);
        // A limit of 0 is an empty page and doesn't mean "no limit".
        EXPECT_EQ(Keys(items.Find().Limit(0).ToList()), IntKeys({}));
        EXPECT_EQ(items.Find().OrderBy("t").Skip(2).First()->key, Key{5});
        // Skipping as many documents as there are is the first offset that leaves nothing.
        EXPECT_FALSE(items.Find().Skip(6).Any());
    }
}

// Compares the pages with a model sorted in memory: 2 index states, 2 directions, 2 filters, 22
// offsets and 7 limits make 1232 pages.
TEST_F(DocDbTest, EveryPageOfAnOrderWithRunsOfTiesIsTheSameWithAndWithoutAnIndex) {
    auto db = Open();
    auto items = db->GetCollection("items");
    // Keys 1-20: runs of equal times (3 and 3.0 are equal), two without one, two senders.
    const std::vector<std::optional<double>> times = {5, 3, 3, 9, std::nullopt, 3, 1, 5, 5, 9,
                                                      2, std::nullopt, 3.0, 7, 1, 5, 2, 8, 5, 3};
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Sender "a" gets every third document, keys 1, 4, 7, 10, 13, 16 and 19, so its pages run
        // out after seven.
        ordered_json document = {{"s", i % 3 == 0 ? "a" : "b"}};
        if (times[i]) {
            // The vector holds doubles, where 3 and 3.0 are the same, so the position picks out
            // key 13 as the one stored as a real. The other times are stored as integers and have
            // to tie with it.
            if (*times[i] == 3.0 && i == 12) document["t"] = 3.0;
            else document["t"] = static_cast<std::int64_t>(*times[i]);
        }
        items.Insert(document);
    }
    // The order the queries must give: by time (none first when ascending), ties by ascending key.
    const auto expected = [&](Order order, bool onlyA) {
        std::vector<std::int64_t> keys;
        for (std::size_t i = 0; i < times.size(); ++i)
            if (!onlyA || i % 3 == 0) keys.push_back(static_cast<std::int64_t>(i) + 1);
        // The keys go in ascending and a stable sort leaves equal times as they were, which gives
        // the tie rule in both directions. A plain sort could mix them.
        std::stable_sort(keys.begin(), keys.end(), [&](std::int64_t x, std::int64_t y) {
            const auto& a = times[x - 1];
            const auto& b = times[y - 1];
            // A missing time counts as -1, below the smallest time in the list, 1. It therefore
            // comes first when ascending and last when descending; a time of -1 or less in the
            // list would break this.
            if (order == Order::Descending) return a.value_or(-1) > b.value_or(-1);
            return a.value_or(-1) < b.value_or(-1);
        });
        return keys;
    };

    // From an empty page to one longer than the 20 documents; nullopt leaves Limit uncalled.
    const std::optional<std::int64_t> limits[] = {0, 1, 2, 3, 5, 22, std::nullopt};
    for (bool indexed : {false, true}) {
        if (indexed) {
            items.CreateIndex("t");
            items.CreateIndex("s");
        }
        for (Order order : {Order::Ascending, Order::Descending}) {
            for (bool onlyA : {false, true}) {
                const auto all = expected(order, onlyA);
                // An offset of 20 leaves nothing, and 21 lies past the end.
                for (std::int64_t skip = 0; skip <= 21; ++skip) {
                    for (const auto& limit : limits) {
                        auto query = items.Find().OrderBy("t", order).Skip(skip);
                        // The result is dropped, so this relies on Where changing the query
                        // itself. It also comes after OrderBy and Skip, so the order of the calls
                        // must not matter.
                        if (onlyA) query.Where("s", Op::Equal, "a");
                        if (limit) query.Limit(*limit);
                        std::vector<Key> want;
                        // With only "a", skip 5 and limit 3, the seven keys leave i = 5 and 6, a
                        // short page of two.
                        for (std::int64_t i = skip; i < static_cast<std::int64_t>(all.size()) && (!limit || i < skip + *limit); ++i)
                            want.push_back(all[static_cast<std::size_t>(i)]);
                        EXPECT_EQ(Keys(query.ToList()), want)
                            << "indexed " << indexed << ", descending " << (order == Order::Descending) << ", only a "
                            << onlyA << ", skip " << skip << ", limit " << (limit ? *limit : -1);
                    }
                }
                // The largest numbers as a page's bounds.
                constexpr auto most = std::numeric_limits<std::int64_t>::max();
                // Adding offset and limit would overflow 64 bits here and in the next line, so a
                // page's end can't be computed as their plain sum.
                EXPECT_EQ(items.Find().OrderBy("t", order).Skip(most).Limit(most).ToList().size(), 0u);
                EXPECT_EQ(items.Find().OrderBy("t", order).Skip(1).Limit(most).ToList().size(), times.size() - 1);
                EXPECT_EQ(items.Find().OrderBy("t", order).Limit(most - 1).ToList().size(), times.size());
            }
        }
    }
}

TEST_F(DocDbTest, AFilteredOrderedPageWalksTheIndexOfItsOrder) {
    auto db = Open();
    auto messages = db->GetCollection("messages");
    messages.CreateIndex("from");
    messages.CreateIndex("time");
    // Odd i are the partner's, and the key is i + 1, so the partner holds the even keys 2 to 200,
    // with times rising along with the keys.
    for (int i = 0; i < 200; ++i) messages.Insert({{"from", i % 2 ? "partner" : "me"}, {"time", 1000 + i}});
    for (Order order : {Order::Ascending, Order::Descending}) {
        const auto plan = messages.Find().Where("from", Op::Equal, "partner").OrderBy("time", order).Skip(40).Limit(20).ExplainPlan();
        const auto text = PlanText(plan);
        EXPECT_NE(text.find(":time"), std::string::npos) << text;
        // A temporary B-tree in the plan means that the matches are sorted before the page is cut,
        // instead of being read in order from the index.
        EXPECT_EQ(text.find("TEMP B-TREE"), std::string::npos) << text;
    }
    // A condition on the ordering field itself still narrows the walk.
    const auto ranged = PlanText(messages.Find().Where("time", Op::Less, 1100).OrderBy("time").Limit(5).ExplainPlan());
    // SEARCH marks a seek to a part of the index, where SCAN would walk all of it.
    EXPECT_NE(ranged.find("SEARCH"), std::string::npos) << ranged;
    auto page = messages.Find().Where("from", Op::Equal, "partner").OrderBy("time", Order::Descending).Skip(40).Limit(3);
    // Descending, the partner's keys start at 200; skipping 40 of them, two apart, leads to 120.
    EXPECT_EQ(Keys(page.ToList()), IntKeys({120, 118, 116}));
}

TEST_F(DocDbTest, MinAndMaxGiveTheFieldValueAsStored) {
    auto db = Open();
    auto items = db->GetCollection("items");
    for (const char* text : {R"({"n":3,"s":"b"})", R"({"n":-1.5,"s":"A"})", R"({"s":"C"})", R"({"n":7})"})
        items.InsertText(text);
    // The third document has no "n". Missing values sort first, but they must not win as the
    // smallest.
    EXPECT_EQ(items.Min("n"), ordered_json(-1.5));
    EXPECT_EQ(items.Max("n"), ordered_json(7));
    // By the collation: "A" < "b" < "C".
    EXPECT_EQ(items.Min("s"), ordered_json("A"));
    // By plain bytes lower case follows upper case, and "b" would be the largest.
    EXPECT_EQ(items.Max("s"), ordered_json("C"));
    // A field that no document has gives no value at all, which tests as false.
    EXPECT_FALSE(items.Max("none"));
}

TEST_F(DocDbTest, NestedFieldsAreReachedByDottedPaths) {
    auto db = Open();
    auto items = db->GetCollection("items");
    items.Insert({{"color", {{"r", 0.5}, {"g", 1}}}});
    items.Insert({{"color", {{"r", 0.25}}}});
    items.CreateIndex("color.r");
    auto query = items.Find().Where("color.r", Op::Less, 0.3).OrderBy("color.r");
    EXPECT_EQ(Keys(query.ToList()), IntKeys({2}));
    EXPECT_TRUE(UsesIndex(query.ExplainPlan())) << PlanText(query.ExplainPlan());
}

// The refusal comes from the call that takes the bad argument, before anything is run, so one
// query object can serve the whole list.
TEST_F(DocDbTest, QueriesRefuseWhatTheyCannotRun) {
    auto db = Open();
    auto query = db->GetCollection("items").Find();
    EXPECT_THROW(query.Where("a b", Op::Equal, 1), Engine::ArgumentException);
    EXPECT_THROW(query.Where("x') OR 1=1 --", Op::Equal, 1), Engine::ArgumentException);
    EXPECT_THROW(query.OrderBy("1x"), Engine::ArgumentException);
    // Arrays and objects are refused even for Equal. Null is accepted there, but not by an
    // operator that needs an order, as the Less case shows.
    EXPECT_THROW(query.Where("a", Op::Equal, ordered_json::array({1})), Engine::ArgumentException);
    EXPECT_THROW(query.Where("a", Op::Equal, ordered_json::object()), Engine::ArgumentException);
    EXPECT_THROW(query.Where("a", Op::Less, nullptr), Engine::ArgumentException);
    EXPECT_THROW(query.Where("a", Op::Contains, 5), Engine::ArgumentException);
    // Zero is the lowest value both calls take, and going below it raises the out-of-range
    // exception instead of the general one.
    EXPECT_THROW(query.Skip(-1), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(query.Limit(-1), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(db->GetCollection("items").CreateIndex("a;b"), Engine::ArgumentException);
    EXPECT_THROW(db->GetCollection("items").DeleteWhere({{"a", Op::Less, nullptr}}), Engine::ArgumentException);
}

TEST_F(DocDbTest, ConditionsAreJoinedByAnd) {
    auto db = Open();
    auto messages = db->GetCollection("messages");
    // Key i + 1 holds time i. "You" has the even i, and unread starts at 5, so i = 6 and 8 remain,
    // which are keys 7 and 9. The query's "you" must match despite the capital.
    for (int i = 0; i < 10; ++i) messages.Insert({{"from", i % 2 ? "me" : "You"}, {"time", i}, {"read", i < 5}});
    messages.CreateIndex("from");
    messages.CreateIndex("time");
    auto unread = messages.Find()
                      .Where("from", Op::Equal, "you")
                      .Where("time", Op::LessOrEqual, 8)
                      .Where("read", Op::Equal, false)
                      .OrderBy("time", Order::Descending);
    EXPECT_EQ(Keys(unread.ToList()), IntKeys({9, 7}));
}

}  // namespace
}  // namespace Brivel::DocDb
