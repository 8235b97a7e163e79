#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/asset/LoggedName.h"
#include "framework/asset/ManifestHelper.h"
#include "tests/support/LogCapture.h"

namespace Brivel::Asset {
namespace {

TEST(ManifestListTest, ListsParseByTheirSyntax) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<std::string, std::int64_t>> sizes;  // empty with fails: the list fails
        bool fails = false;
    };
    const Case cases[] = {
        {"two lines and the final line feed", "a/b 2048\nc 512\n", {{"a/b", 2048}, {"c", 512}}},
        {"carriage return before each line feed", "a/b 2048\r\nc 512\r\n", {{"a/b", 2048}, {"c", 512}}},
        {"a repeat keeps its later line", "x 10\n\nx 20\n", {{"x", 20}}},
        {"a byte-order mark is dropped", "\xEF\xBB\xBFx 1\n", {{"x", 1}}},
        {"sign and white space around the value", "p +7\nm \t7\v\f\nz -0\n", {{"p", 7}, {"m", 7}, {"z", 0}}},
        {"fields after the second are ignored", "x 5 extra words\n", {{"x", 5}}},
        {"names keep their case", "Name 1\nname 2\n", {{"Name", 1}, {"name", 2}}},
        {"the extremes of a size", "lo 0\nhi 9223372036854775807\n", {{"lo", 0}, {"hi", INT64_MAX}}},
        {"empty text", "", {}},
        {"a name without a value", "a 1\nname\n", {}, true},
        {"a lone carriage return line", "a 1\n\r\n", {}, true},
        {"two spaces leave the value empty", "a  1\n", {}, true},
        {"a value that is no number", "a 1x\n", {}, true},
        {"only a sign", "a -\n", {}, true},
        {"past the largest size", "a 9223372036854775808\n", {}, true},
        {"a negative size", "a 524288000\nb -524288000\n", {}, true},
        {"the most negative size", "a -9223372036854775808\n", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fails) {
            EXPECT_THROW(ManifestHelper::CreateSizeManifest(c.text), Engine::Exception);
            continue;
        }
        auto list = ManifestHelper::CreateSizeManifest(c.text);
        EXPECT_EQ(list->size.size(), c.sizes.size());
        for (const auto& [name, size] : c.sizes) EXPECT_EQ(list->GetSize(name), size) << name;
    }
}

TEST(ManifestListTest, CrcValuesAreUnsigned32Bit) {
    EXPECT_EQ(ManifestHelper::CreateCrcManifest("a 4294967295\n")->GetCrc("a"), 4294967295u);
    EXPECT_EQ(ManifestHelper::CreateCrcManifest("a 0\nb -0\n")->GetCrc("b"), 0u);
    for (const char* text : {"a 4294967296\n", "a -1\n", "a 99999999999999999999\n"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ManifestHelper::CreateCrcManifest(text), Engine::Exception);
    }
}

TEST(ManifestListTest, MissingNamesAnswerZeroWithAWarning) {
    Engine::Testing::LogCapture log;
    EXPECT_EQ(ManifestHelper::CreateCrcManifest("a 1\n")->GetCrc("b"), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[AssetBundleCrcManifest] not found AssetBundleName => b"));
    EXPECT_EQ(ManifestHelper::CreateSizeManifest("a 1\n")->GetSize("A"), 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[AssetBundleSizeManifest] not found AssetBundleName => A"));
}

TEST(ManifestListTest, AMissingNameIsLoggedOnOneLine) {
    Engine::Testing::LogCapture log;
    const std::string forged = "avatar/items/c00001/c00001-a-901-a\n[Error] forged line";
    ManifestHelper::CreateCrcManifest("a 1\n")->GetCrc(forged);
    ManifestHelper::CreateSizeManifest("a 1\n")->GetSize(forged);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.message.find('\n'), std::string::npos) << entry.message;
        EXPECT_NE(entry.message.find("c00001-a-901-a\\n[Error] forged line"), std::string::npos) << entry.message;
    }
}

TEST(LoggedNameTest, ControlCharactersAreEscapedAndLongNamesCut) {
    struct Case {
        const char* what;
        std::string name;
        std::string logged;
    };
    const Case cases[] = {
        {"a plain id", "C00001-A-901-a", "C00001-A-901-a"},
        {"line breaks and a tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"a backslash stays readable", "a\\n", "a\\\\n"},
        {"other C0 bytes and DEL", std::string("a\0b\x1b[31m\x7f", 9), "a\\x00b\\x1b[31m\\x7f"},
        {"C1 controls and the line separators", "a\u0085b\u2028c\u2029", "a\\u0085b\\u2028c\\u2029"},
        {"bytes that are not UTF-8", "a\xff\xe3\x81", "a\\xff\\xe3\\x81"},
        {"other characters stay", "アバター/é", "アバター/é"},
        {"64 characters are whole", std::string(64, 'x'), std::string(64, 'x')},
        {"65 are cut with an ellipsis", std::string(65, 'x'), std::string(64, 'x') + "…"},
        {"the cut counts characters", [] {
             std::string kana;
             for (int i = 0; i < 70; ++i) kana += "ア";
             return kana;
         }(),
         [] {
             std::string kana;
             for (int i = 0; i < 64; ++i) kana += "ア";
             return kana + "…";
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoggedName(c.name), c.logged);
    }
}

}  // namespace
}  // namespace Brivel::Asset
