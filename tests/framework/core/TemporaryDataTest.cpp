/*
 * Checks a keyed store that keeps values in serialized form and gives them back by type. Because
 * it holds bytes, a value read or added is a snapshot, and reading it as another type fails
 * instead of converting. The tests follow a key through adding, reading, popping and disposing,
 * and watch the add observer, which receives the same bytes the store keeps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "framework/core/TemporaryData.h"

namespace Brivel {
namespace {

enum class Slot : std::int32_t { Flag = 1, Blob = 2, When = 3, Text = 4 };
using Bytes = std::vector<std::uint8_t>;

TEST(TemporaryDataTest, AbsentKeysGiveTheDefault) {
    TemporaryData<Slot> data;
    EXPECT_FALSE(data.Get<bool>(Slot::Flag));
    EXPECT_TRUE(data.Get(Slot::Flag, true));
    EXPECT_FALSE(data.ContainsKey(Slot::Flag));
    EXPECT_EQ(data.Pop<std::string>(Slot::Text, "none"), "none");
    std::int32_t out = 0;
    // On a miss TryGet returns false but still writes the given default to the output.
    EXPECT_FALSE(data.TryGet(Slot::Flag, out, 17));
    EXPECT_EQ(out, 17);
}

TEST(TemporaryDataTest, ValuesAreSnapshots) {
    TemporaryData<Slot> data;
    Bytes bytes{1, 2, 3};
    data.Add(Slot::Blob, bytes);
    // Changes the source after adding. Further down the returned copy is changed too, and neither
    // may reach the stored bytes.
    bytes[0] = 9;
    Bytes first = data.Get<Bytes>(Slot::Blob);
    EXPECT_EQ(first, (Bytes{1, 2, 3}));
    first[1] = 9;
    EXPECT_EQ(data.Get<Bytes>(Slot::Blob), (Bytes{1, 2, 3}));
}

TEST(TemporaryDataTest, AddReplacesPopRemovesTryGetReads) {
    TemporaryData<Slot> data;
    data.Add(Slot::Text, std::string("first"));
    data.Add(Slot::Text, std::string("second"));
    EXPECT_EQ(data.Get<std::string>(Slot::Text), "second");

    const Engine::DateTime when(2026, 1, 2, 3, 4, 5, Engine::DateTimeKind::Utc);
    data.Add(Slot::When, when);
    Engine::DateTime read;
    EXPECT_TRUE(data.TryGet(Slot::When, read));
    EXPECT_EQ(read, when);
    // The kind is checked separately, to show that it survives the round trip along with the time.
    EXPECT_EQ(read.Kind(), Engine::DateTimeKind::Utc);

    data.Add(Slot::Flag, true);
    EXPECT_TRUE(data.Pop<bool>(Slot::Flag));
    EXPECT_FALSE(data.ContainsKey(Slot::Flag));
    data.Remove(Slot::Flag);  // nothing there: nothing happens
}

TEST(TemporaryDataTest, ReadingAsAnotherTypeIsAnInvalidCastAndKeepsTheValue) {
    TemporaryData<Slot> data;
    // Stored as an int32 of 1, which would convert to true. The store compares types and refuses.
    data.Add(Slot::Flag, std::int32_t{1});
    EXPECT_THROW(data.Get<bool>(Slot::Flag), Engine::InvalidCastException);
    bool out = false;
    // False is kept for absent keys, so a wrong type throws here as well.
    EXPECT_THROW(data.TryGet(Slot::Flag, out), Engine::InvalidCastException);
    // Pop has to read successfully before it removes, or the failed cast would lose the value.
    EXPECT_THROW(data.Pop<bool>(Slot::Flag), Engine::InvalidCastException);
    EXPECT_TRUE(data.ContainsKey(Slot::Flag));
    EXPECT_EQ(data.Get<std::int32_t>(Slot::Flag), 1);
}

TEST(TemporaryDataTest, DisposeEmptiesAndTheStoreStaysUsable) {
    TemporaryData<Slot> data;
    data.Add(Slot::Flag, true);
    data.Add(Slot::Text, std::string("x"));
    data.Dispose();
    EXPECT_FALSE(data.ContainsKey(Slot::Flag));
    EXPECT_FALSE(data.ContainsKey(Slot::Text));
    // A stored false still counts as present, since ContainsKey looks at the key and not at the
    // value.
    data.Add(Slot::Flag, false);
    EXPECT_TRUE(data.ContainsKey(Slot::Flag));
}

TEST(TemporaryDataTest, TheAddObserverSeesTheBytesKeptAndMayRemoveItselfMeanwhile) {
    TemporaryData<Slot> data;
    std::vector<std::pair<Slot, Bytes>> seen;
    // The lambda captures the store and the list by reference, so both must live as long as it is
    // set.
    data.SetAddObserver([&](Slot key, const Bytes& bytes) {
        seen.emplace_back(key, bytes);
        // Clears the observer from within its own call, which Add must withstand. The entry is
        // recorded first, while the captures are surely alive.
        data.SetAddObserver({});
    });
    data.Add(Slot::Text, std::string("kept"));
    data.Add(Slot::Flag, true);  // the observer is gone
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, Slot::Text);
    // The bytes seen are the serialized value the key keeps.
    EXPECT_EQ(DataSerializer().Deserialize<std::string>(seen[0].second), "kept");
    EXPECT_EQ(data.Get<std::string>(Slot::Text), "kept");
}

}  // namespace
}  // namespace Brivel
