/*
 * Checks the seeded random generator and the Guid type built beside it. The generator is one
 * process-wide state: InitState rewinds it and each later draw moves it on, so a test that needs
 * known numbers seeds first and then draws in a fixed order. The Guid tests cover two sources,
 * NewGuid and the seeded NewSeededGuid, which follows InitState, and then the text form in both
 * directions. Bounds are tested with long runs of draws, and the exact mapping from seed to number
 * with literal values.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include "tests/support/CaseName.h"

namespace Engine {
namespace {

// Seeds by itself, so two calls with the same seed are comparable whatever was drawn before.
// Mixing the three kinds of draw also checks that they advance the shared state in the same way
// each time. Integers below 1000 convert to float exactly, so comparing the lists with == is
// sound.
std::vector<float> Draws(int seed) {
    Random::InitState(seed);
    std::vector<float> values;
    for (int i = 0; i < 20; ++i) {
        values.push_back(Random::value());
        values.push_back(static_cast<float>(Random::Range(0, 1000)));
        values.push_back(Random::Range(-5.0f, 5.0f));
    }
    return values;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    const auto first = Draws(1234);
    EXPECT_EQ(Draws(1234), first);
    EXPECT_NE(Draws(1235), first);
}

TEST(RandomTest, SeedGivesPinnedNumbers) {
    // Saved games and replays may depend on these: the mapping must never change.
    Random::InitState(42);
    std::vector<int> ints;
    for (int i = 0; i < 5; ++i) ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{42, 67, 76, 14, 26}));

    // Seeding again rewinds the generator, so these floats start from the same state as the five
    // integers above.
    Random::InitState(42);
    EXPECT_FLOAT_EQ(Random::value(), 0.37454012f);
    EXPECT_FLOAT_EQ(Random::value(), 0.796543002f);

    // Negative seeds are valid and have a pinned sequence of their own.
    Random::InitState(-1);
    EXPECT_FLOAT_EQ(Random::Range(-5.0f, 5.0f), -4.02367973f);
    EXPECT_FLOAT_EQ(Random::Range(-5.0f, 5.0f), -3.88393331f);
}

// The maximum passed to the integer Range is exclusive, while low and high here are both
// inclusive: 0 to 10 expects 0 to 9.
struct IntRangeCase {
    int min;
    int max;
    int low;   // smallest value expected
    int high;  // largest value expected
};

class RandomIntRangeTest : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysInsideTheRange) {
    const auto& c = GetParam();
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        int value = Random::Range(c.min, c.max);
        ASSERT_GE(value, c.low);
        ASSERT_LE(value, c.high);
    }
}

// The span from INT_MIN to INT_MAX is 4294967295, more than an int can hold, so that case fails if
// the width is computed in int. The last case has a single possible value right at the top of the
// type.
INSTANTIATE_TEST_SUITE_P(Edges, RandomIntRangeTest,
                         testing::Values(IntRangeCase{0, 10, 0, 9}, IntRangeCase{5, 6, 5, 5},
                                         IntRangeCase{3, 3, 3, 3},          // empty range gives min
                                         IntRangeCase{10, 2, 10, 10},       // reversed range gives min
                                         IntRangeCase{-3, 2, -3, 1},
                                         IntRangeCase{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
                                         IntRangeCase{INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1}),
                         [](const testing::TestParamInfo<IntRangeCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so text such as "-3To2" has to go through CaseName.
                             return Testing::CaseName(std::to_string(info.param.min) + "To" + std::to_string(info.param.max));
                         });

TEST(RandomTest, IntRangeReachesEveryValue) {
    Random::InitState(99);
    std::set<int> seen;
    // With five possible values, 1000 draws leave practically no chance of missing one, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 1000; ++i) seen.insert(Random::Range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, FloatRangeIncludesBoundsInEitherOrder) {
    Random::InitState(3);
    for (int i = 0; i < 2000; ++i) {
        float forward = Random::Range(1.5f, 2.5f);
        ASSERT_GE(forward, 1.5f);
        ASSERT_LE(forward, 2.5f);
        float backward = Random::Range(2.5f, 1.5f);
        ASSERT_GE(backward, 1.5f);
        ASSERT_LE(backward, 2.5f);
        float unit = Random::value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // A range of no width must return its bound exactly, hence EXPECT_EQ instead of a tolerance.
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, ThreadsShareOneGenerator) {
    Random::InitState(5);
    std::vector<std::thread> workers;
    // Sized before any thread starts, so the references the workers hold stay valid. Each worker
    // appends to its own vector and needs no lock; the generator is the only thing they share.
    std::vector<std::vector<int>> results(4);
    for (auto& result : results)
        workers.emplace_back([&result] {
            // The wide range makes equal draws rare, so a number lost or handed out twice shows up
            // as a difference between the multisets.
            for (int i = 0; i < 500; ++i) result.push_back(Random::Range(0, 1 << 30));
        });
    for (auto& worker : workers) worker.join();

    // Together the threads took exactly the first 2000 numbers of the seeded sequence.
    std::multiset<int> taken;
    for (const auto& result : results) taken.insert(result.begin(), result.end());
    Random::InitState(5);
    std::multiset<int> sequence;
    for (int i = 0; i < 2000; ++i) sequence.insert(Random::Range(0, 1 << 30));
    EXPECT_EQ(taken, sequence);
}

TEST(GuidTest, NewGuidIsVersion4WithTheStandardVariant) {
    std::set<Guid> seen;
    for (int i = 0; i < 500; ++i) {
        const Guid guid = Guid::NewGuid();
        // The version is the high half of byte 6 and the variant the top two bits of byte 8. In
        // the text, hyphens stand at 8, 13, 18 and 23, so index 14 is the first digit of byte 6
        // and index 19 the first digit of byte 8. Top bits 10 leave 8, 9, a or b for that digit.
        const auto& bytes = guid.ToByteArray();
        ASSERT_EQ(bytes[6] >> 4, 4);
        ASSERT_EQ(bytes[8] >> 6, 0b10);
        const std::string text = guid.ToString();
        ASSERT_EQ(text[14], '4');
        ASSERT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 500u);
    EXPECT_EQ(seen.count(Guid::Empty), 0u);
}

TEST(GuidTest, SeededGuidsRepeatAfterTheSameSeedAndKeepTheVersion) {
    Random::InitState(72);
    std::vector<Guid> first;
    for (int i = 0; i < 50; ++i) first.push_back(Guid::NewSeededGuid());
    Random::InitState(72);
    for (int i = 0; i < 50; ++i) {
        const Guid again = Guid::NewSeededGuid();
        ASSERT_EQ(again, first[static_cast<std::size_t>(i)]) << i;
        ASSERT_EQ(again.ToByteArray()[6] >> 4, 4);
        ASSERT_EQ(again.ToByteArray()[8] >> 6, 0b10);
    }
    // Guards against a generator that repeats itself within one seeded run, which the pairwise
    // comparison above would not notice.
    EXPECT_EQ(std::set<Guid>(first.begin(), first.end()).size(), first.size());
    Random::InitState(73);
    EXPECT_NE(Guid::NewSeededGuid(), first.front());
}

TEST(GuidTest, ToStringIsLowerCaseHyphenated) {
    std::array<std::uint8_t, 16> bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                       0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    // The bytes are printed in array order; no group is byte-swapped.
    EXPECT_EQ(Guid(bytes).ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid(), Guid::Empty);
}

TEST(GuidTest, ParseAcceptsTheUsualForms) {
    const Guid expected = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    for (const char* text : {"00112233-4455-6677-8899-AABBCCDDEEFF", "00112233445566778899aabbccddeeff",
                             "{00112233-4455-6677-8899-aabbccddeeff}", "(00112233-4455-6677-8899-aabbccddeeff)",
                             "  00112233-4455-6677-8899-aabbccddeeff\n"}) {
        EXPECT_EQ(Guid::Parse(text), expected) << text;
    }
    const Guid random = Guid::NewGuid();
    EXPECT_EQ(Guid::Parse(random.ToString()), random);
}

TEST(GuidTest, ParseRefusesMalformedText) {
    // In order: 31 digits, 33 digits, a hyphen moved by one place, a letter beyond f, brackets
    // that do not pair, wrong separators, a single hyphen, and a sign that a lenient number reader
    // would accept.
    for (const char* text : {"", "00112233-4455-6677-8899-aabbccddeef", "00112233-4455-6677-8899-aabbccddeeffa",
                             "0011223-34455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-aabbccddeefg",
                             "{00112233-4455-6677-8899-aabbccddeeff)", "00112233_4455_6677_8899_aabbccddeeff",
                             "0011223344556677-8899aabbccddeeff", "+0112233-4455-6677-8899-aabbccddeeff"}) {
        EXPECT_THROW(Guid::Parse(text), FormatException) << text;
        EXPECT_FALSE(Guid::TryParse(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace Engine
