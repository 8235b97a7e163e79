#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/Guid.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "tests/support/LogCapture.h"

namespace Tamsine::SaveData::HistoryAccessorTesting {
namespace {

using Engine::TimeSpan;

class HistoryAccessorTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        // Stored dates are instants; a zone away from UTC shows a mix-up of wall times.
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("JST", TimeSpan(9, 0, 0)));
        accessor = std::make_unique<LocalDbAccessor>("u");
    }
    void TearDown() override {
        accessor.reset();
        Engine::TimeZoneInfo::ClearCachedData();
        Engine::SystemInfo::Reset();
    }
    // Every save gets a later date.
    void Tick() { clock.AdvanceRealTime(1); }

    static std::string GifUrl(const std::string& id) { return "https://media.example/media/" + id + "/200w.gif"; }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalDbAccessor> accessor;
};

struct CapCase {
    const char* name;
    StampHistoryAccessor& (LocalDbAccessor::*stamps)();
    StampSearchHistoryAccessor& (LocalDbAccessor::*words)();
    int cap;
};

class HistoryCapTest : public HistoryAccessorTest, public testing::WithParamInterface<CapCase> {};

// One past the cap drops the entry of the oldest date, which is not the first inserted once an
// early entry was used again.
TEST_P(HistoryCapTest, OnePastTheCapDropsTheOldestDate) {
    const auto& c = GetParam();
    std::vector<std::string> saved;
    for (int i = 0; i < c.cap; ++i) {
        const std::string value = "w" + std::to_string(i);
        if (c.stamps) (accessor.get()->*c.stamps)().SaveHistory(GifUrl(value));
        else (accessor.get()->*c.words)().SaveHistory(value);
        saved.push_back(value);
        Tick();
    }
    // The first one used again: now the second is the oldest.
    if (c.stamps) (accessor.get()->*c.stamps)().SaveHistory(GifUrl("w0"));
    else (accessor.get()->*c.words)().SaveHistory("W0");
    Tick();
    if (c.stamps) (accessor.get()->*c.stamps)().SaveHistory(GifUrl("new"));
    else (accessor.get()->*c.words)().SaveHistory("new");

    std::vector<std::string> listed;
    if (c.stamps) {
        listed = (accessor.get()->*c.stamps)().GetHistory();
        for (auto& url : listed) url = url.substr(std::string("https://media.example/media/").size(),
                                                 url.find("/200w") - std::string("https://media.example/media/").size());
    } else {
        for (const auto& entry : (accessor.get()->*c.words)().GetHistory()) listed.push_back(entry.Word);
    }
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(c.cap));
    EXPECT_EQ(listed[0], "new");
    // The word keeps the letter case it was first saved with.
    EXPECT_EQ(listed[1], "w0");
    EXPECT_EQ(listed.back(), "w2");
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "w1"), listed.end());
}

INSTANTIATE_TEST_SUITE_P(
    Caps, HistoryCapTest,
    testing::Values(CapCase{"Sticker", &LocalDbAccessor::StickerHistory, nullptr, 100},
                    CapCase{"Gif", &LocalDbAccessor::GifHistory, nullptr, 8},
                    CapCase{"CoordStickerSearch", nullptr, &LocalDbAccessor::CoordStickerSearchHistory, 50},
                    CapCase{"StickerSearch", nullptr, &LocalDbAccessor::StickerSearchHistory, 50},
                    CapCase{"GifSearch", nullptr, &LocalDbAccessor::GifSearchHistory, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryAccessorTest, AStickerUsedAgainMovesUpWithoutANewDocument) {
    auto& history = accessor->StickerHistory();
    history.SaveHistory(GifUrl("aaa"));
    Tick();
    history.SaveHistory(GifUrl("bbb"));
    Tick();
    history.SaveHistory(GifUrl("aaa"));
    EXPECT_EQ(history.GetHistory(), (std::vector<std::string>{GifUrl("aaa"), GifUrl("bbb")}));
    EXPECT_EQ(history.getCollection().Count(), 2);
    const auto stored = history.getCollection().FindAll();
    EXPECT_EQ(stored[0].Date.ToUniversalTime(), Engine::DateTime::UtcNow());
    EXPECT_EQ(stored[0].Date.Kind(), Engine::DateTimeKind::Local);
}

TEST_F(HistoryAccessorTest, KeysMatchBySubstringIgnoringCase) {
    auto& history = accessor->StickerHistory();
    // Two addresses of one GIF id are one entry that keeps the first address.
    history.SaveHistory("https://media.example/media/XyZ123/200w.gif");
    Tick();
    history.SaveHistory("https://other.example/v1/xyz123/giphy.gif");
    EXPECT_EQ(history.GetHistory(), (std::vector<std::string>{"https://media.example/media/XyZ123/200w.gif"}));
    EXPECT_EQ(history.getCollection().FindAll()[0].Key, "xyz123");

    // An id that a stored key contains refreshes that entry and becomes its key.
    Tick();
    history.SaveHistory(GifUrl("other"));
    Tick();
    history.SaveHistory("https://x.example/Z12/a.gif");
    const auto stored = history.getCollection().FindAll();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Key, "Z12");
    EXPECT_EQ(history.GetHistory().front(), "https://media.example/media/XyZ123/200w.gif");
}

TEST_F(HistoryAccessorTest, AnAddressWithoutAnIdGetsAKeyOfItsOwnEachTime) {
    auto& history = accessor->GifHistory();
    Engine::Testing::LogCapture log;
    history.SaveHistory("no-slash-here");
    Tick();
    history.SaveHistory("no-slash-here");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Illegal Giphy URL: no-slash-here"));
    const auto stored = history.getCollection().FindAll();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_NE(stored[0].Key, stored[1].Key);
    for (const auto& entry : stored) {
        EXPECT_EQ(entry.Key.size(), 36u);
        EXPECT_EQ(entry.Key, Engine::Guid::Parse(entry.Key).ToString());
        EXPECT_EQ(entry.Url, "no-slash-here");
    }
    // An empty id, which every key contains, is no id either: the other entries stay as they were.
    history.SaveHistory("/x");
    EXPECT_EQ(history.getCollection().Count(), 3);
    EXPECT_EQ(history.getCollection().FindAll()[0].Key, stored[0].Key);
}

TEST_F(HistoryAccessorTest, ASearchWordInOtherLetterCaseRefreshesItsEntry) {
    auto& words = accessor->GifSearchHistory();
    words.SaveHistory("Cat");
    Tick();
    words.SaveHistory("dog");
    Tick();
    words.SaveHistory("cat");
    const auto listed = words.GetHistory();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Word, "Cat");
    EXPECT_EQ(listed[0].Date.ToUniversalTime(), Engine::DateTime::UtcNow());
    EXPECT_EQ(listed[1].Word, "dog");

    words.ClearHistory();
    EXPECT_TRUE(words.GetHistory().empty());
    // The other search histories are collections of their own.
    accessor->StickerSearchHistory().SaveHistory("cat");
    EXPECT_TRUE(words.GetHistory().empty());
    EXPECT_EQ(accessor->StickerSearchHistory().GetHistory().size(), 1u);
}

// Stored dates keep whole milliseconds; uses within one of them must still list newest first, and
// the cap must still drop the one used longest ago.
TEST_F(HistoryAccessorTest, UsesWithinOneMillisecondKeepTheirOrder) {
    auto& stickers = accessor->GifHistory();
    for (const char* id : {"a", "b", "c", "a"}) stickers.SaveHistory(GifUrl(id));
    EXPECT_EQ(stickers.GetHistory(), (std::vector<std::string>{GifUrl("a"), GifUrl("c"), GifUrl("b")}));
    for (int i = 0; i < 6; ++i) stickers.SaveHistory(GifUrl("n" + std::to_string(i)));
    const auto listed = stickers.GetHistory();
    ASSERT_EQ(listed.size(), 8u);
    EXPECT_EQ(listed.front(), GifUrl("n5"));
    EXPECT_EQ(listed.back(), GifUrl("c"));

    auto& words = accessor->GifSearchHistory();
    for (const char* word : {"x", "y", "x", "z"}) words.SaveHistory(word);
    std::vector<std::string> order;
    for (const auto& entry : words.GetHistory()) order.push_back(entry.Word);
    EXPECT_EQ(order, (std::vector<std::string>{"z", "x", "y"}));
}

TEST_F(HistoryAccessorTest, HistoriesFollowTheCurrentFile) {
    accessor->StickerHistory().SaveHistory(GifUrl("a"));
    accessor->ChangeUserKey("v");
    EXPECT_TRUE(accessor->StickerHistory().GetHistory().empty());
    accessor->ChangeUserKey("u");
    EXPECT_EQ(accessor->StickerHistory().GetHistory().size(), 1u);
}

}  // namespace
}  // namespace Tamsine::SaveData::HistoryAccessorTesting
