#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Resources.h"
#include "framework/core/CsvReader.h"
#include "tests/support/LogCapture.h"

namespace Brivel {
namespace {

using Engine::LogType;
using Engine::Testing::LogCapture;
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs PairsOf(const CsvReader::KeyResult& map) {
    Pairs pairs;
    for (const auto& [key, value] : map) pairs.emplace_back(key, value);
    return pairs;
}

Pairs KeyForm(std::string_view text, std::string_view key, bool skipFirst = true) {
    CsvReader::KeyResult result;
    CsvReader(skipFirst).ReadFromRaw(text, key, result);
    return PairsOf(result);
}

TEST(CsvReaderTest, KeyFormPicksTheColumnHeadedByTheKey) {
    const Pairs greetings = {{"hello", "Konnichiwa"}, {"bye", "Sayonara"}};
    struct Case {
        const char* name;
        const char* text;
        const char* key;
        bool skipFirst;
        Pairs expected;
    };
    const Case cases[] = {
        {"commas", "key,en,ja\nhello,Hello,Konnichiwa\nbye,Bye,Sayonara\n", "ja", true, greetings},
        {"tabs", "key\ten\tja\nhello\tHello\tKonnichiwa\nbye\tBye\tSayonara", "ja", true, greetings},
        {"semicolons", "key;en;ja\nhello;Hello;Konnichiwa\nbye;Bye;Sayonara", "ja", true, greetings},
        {"a later semicolon wins over a comma", "key,x;en;ja\nhello;Hello, you;Konnichiwa\nbye;Bye;Sayonara", "ja",
         true, greetings},
        {"CR and CRLF line ends", "key,en,ja\r\nhello,Hello,Konnichiwa\rbye,Bye,Sayonara\r\n", "ja", true, greetings},
        {"byte-order mark", "\xEF\xBB\xBFkey,en,ja\nhello,Hello,Konnichiwa\nbye,Bye,Sayonara", "ja", true, greetings},
        {"rows before the key row are ignored", "junk,1,2\nkey,en,ja\nhello,Hello,Konnichiwa\nbye,Bye,Sayonara", "ja",
         true, greetings},
        {"empty and # rows are skipped between data", "key,en,ja\n\nhello,Hello,Konnichiwa\n#bye,x,y\nbye,Bye,Sayonara",
         "ja", true, greetings},
        {"a key in no row", "key,en,ja\nhello,Hello,Konnichiwa", "fr", true, {}},
        {"only column 0 holds the key", "ja,en\nhello,Hello", "ja", true, {}},
        {"column 0 may hold the key without skipFirst", "ja,en\nhello,Hello", "ja", false, {{"hello", "hello"}}},
        {"values are not trimmed", "key,ja\n a , b ", "ja", true, {{" a ", " b "}}},
        {"matching is exact", "key,JA\nhello,x", "ja", true, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyForm(c.text, c.key, c.skipFirst), c.expected) << c.name;
}

TEST(CsvReaderTest, QuotedValues) {
    struct Case {
        const char* text;
        Pairs expected;
    };
    const Case cases[] = {
        {"key,ja\nk,\"a, b\"", {{"k", "a, b"}}},
        {"key,ja\nk,\"say \"\"hi\"\"\"", {{"k", "say \"hi\""}}},
        {"key,ja\n\"k,1\",v", {{"k,1", "v"}}},
        {"key,ja\nk,\"\"", {{"k", ""}}},
        // A quoted value cannot go on to the next line: the line ends it.
        {"key,ja\nk,\"open\nm,next", {{"k", "open"}, {"m", "next"}}},
        {"key,ja\nk,a\"b", {{"k", "a\"b"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyForm(c.text, "ja"), c.expected) << c.text;

    CsvReader::HeaderResult headers;
    CsvReader::ValueResult values;
    CsvReader().ReadFromRaw("\"a,b\"\n", headers, values);
    EXPECT_EQ(headers, (std::vector<std::string>{"a,b"}));
}

TEST(CsvReaderTest, RepeatedRowKeysKeepTheFirstValueAndWarnOncePerValue) {
    LogCapture log;
    EXPECT_EQ(KeyForm("key,ja\nk,first\nk,second\nk,third", "ja"), (Pairs{{"k", "first"}}));
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "already exists key: k"));

    log.Clear();
    CsvReader::HeaderResult headers;
    CsvReader::ValueResult values;
    CsvReader().ReadFromRaw("id,en,ja\nk,1,2\nk,3,4", headers, values);
    EXPECT_EQ(*values.Find("en")->Find("k"), "1");
    EXPECT_EQ(*values.Find("ja")->Find("k"), "2");
    EXPECT_EQ(log.Count(LogType::Warning), 2u);  // one per value column
}

TEST(CsvReaderTest, ShortRowsAreSkippedWithAWarningAndReadingGoesOn) {
    LogCapture log;
    EXPECT_EQ(KeyForm("key,en,ja\na,A,AA\nb,B\nc\nd,D,DD", "ja"), (Pairs{{"a", "AA"}, {"d", "DD"}}));
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "line 3"));

    log.Clear();
    CsvReader::HeaderResult headers;
    CsvReader::ValueResult values;
    CsvReader().ReadFromRaw("id,en,ja\na,A,AA\nb,B\nc,C,CC", headers, values);
    EXPECT_EQ(PairsOf(*values.Find("ja")), (Pairs{{"a", "AA"}, {"c", "CC"}}));
    // The short row stores nothing at all, not even its leading values.
    EXPECT_EQ(PairsOf(*values.Find("en")), (Pairs{{"a", "A"}, {"c", "C"}}));
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST(CsvReaderTest, HeaderFormStoresEveryColumnUnderTheRowKey) {
    CsvReader::HeaderResult headers;
    CsvReader::ValueResult values;
    CsvReader().ReadFromRaw("id,en,ja\nhello,Hello,Konnichiwa\nbye,Bye,Sayonara", headers, values);
    EXPECT_EQ(headers, (std::vector<std::string>{"id", "en", "ja"}));
    EXPECT_FALSE(values.Contains("id"));
    EXPECT_EQ(PairsOf(*values.Find("en")), (Pairs{{"hello", "Hello"}, {"bye", "Bye"}}));
    EXPECT_EQ(PairsOf(*values.Find("ja")), (Pairs{{"hello", "Konnichiwa"}, {"bye", "Sayonara"}}));

    CsvReader::HeaderResult allHeaders;
    CsvReader::ValueResult all;
    CsvReader(false).ReadFromRaw("id,en\nhello,Hello", allHeaders, all);
    EXPECT_EQ(PairsOf(*all.Find("id")), (Pairs{{"hello", "hello"}}));
}

class CsvReaderFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("csv-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    std::filesystem::path folder;
};

TEST_F(CsvReaderFileTest, SeveralSourcesMergeAndOnlyTheFirstNamesTheColumns) {
    const auto first = Write("a.csv", "id,en,ja\nhello,Hello,Konnichiwa\n");
    const auto second = Write("b.csv", "id,xx,yy\nbye,Bye,Sayonara\n");
    CsvReader::HeaderResult headers;
    CsvReader::ValueResult values;
    CsvReader().ReadFromFile(std::vector<std::filesystem::path>{first, second}, headers, values);
    EXPECT_EQ(headers, (std::vector<std::string>{"id", "en", "ja"}));
    EXPECT_EQ(PairsOf(*values.Find("ja")), (Pairs{{"hello", "Konnichiwa"}, {"bye", "Sayonara"}}));
    EXPECT_FALSE(values.Find("en")->Contains("id"));

    // Key form: every source needs its own key row.
    const auto third = Write("c.csv", "key,ja\nx,X\n");
    const auto fourth = Write("d.csv", "y,Y\n");
    CsvReader::KeyResult result;
    CsvReader().ReadFromFile(std::vector<std::filesystem::path>{third, fourth}, "ja", result);
    EXPECT_EQ(PairsOf(result), (Pairs{{"x", "X"}}));
}

TEST_F(CsvReaderFileTest, StreamsAssetsAndMissingFiles) {
    std::istringstream stream("key,ja\nk,v\n");
    CsvReader::KeyResult fromStream;
    CsvReader().Read(stream, "ja", fromStream);
    EXPECT_EQ(PairsOf(fromStream), (Pairs{{"k", "v"}}));

    const std::string text = "key,ja\nk,\xE3\x81\x82\n";
    Engine::TextAsset asset("sheet", std::vector<std::uint8_t>(text.begin(), text.end()));
    CsvReader::KeyResult fromAsset;
    CsvReader().ReadFromAsset(asset, "ja", fromAsset);
    EXPECT_EQ(PairsOf(fromAsset), (Pairs{{"k", "あ"}}));

    CsvReader::KeyResult kept;
    kept.TryAdd("before", "x");
    EXPECT_THROW(CsvReader().ReadFromFile(folder / "missing.csv", "ja", kept), Engine::IOException);
    EXPECT_EQ(PairsOf(kept), (Pairs{{"before", "x"}}));
}

}  // namespace
}  // namespace Brivel
