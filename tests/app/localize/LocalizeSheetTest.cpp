/*
 * Checks how LocalizeSheet::Read turns delimited text into key and text pairs for one language
 * column, and which culture a system language gets. Each SheetCase row runs through one
 * parameterised test that reads into a fresh map, then compares the result flag, the map and the
 * warnings. Separate tests cover maps that already hold entries and a row of many quoted cells.
 * The culture tests at the end share no state with the sheet tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/localize/LocalizeCulture.h"
#include "app/localize/LocalizeSheet.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Exceptions.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

namespace Tamsine::Localize {
namespace localize_sheet_test {

using Engine::LogType;
using Engine::SystemLanguage;
using Engine::Testing::LogCapture;
using Texts = std::map<std::string, std::string>;

struct SheetCase {
    const char* name;
    std::string sheet;
    // Matched exactly against the header cells: "ja" does not find a "JA" column.
    const char* locale;
    // False for a row too short to reach the chosen column. A sheet without that column, or an
    // empty one, still reads as ok and gives no texts.
    bool ok;
    Texts texts;
    // A warning the read logs, when any.
    const char* warning = nullptr;
};

// A std::map compares by content and prints in key order on failure, whatever order the dictionary
// iterates in.
Texts Sorted(const LocalizeDictionary& dictionary) { return Texts(dictionary.begin(), dictionary.end()); }

class LocalizeSheetTableTest : public testing::TestWithParam<SheetCase> {};

TEST_P(LocalizeSheetTableTest, ReadsTheLanguageColumn) {
    const SheetCase& c = GetParam();
    // Must exist before the read, or the warnings would be missed.
    LogCapture log;
    LocalizeDictionary texts;
    const LocalizeSheet::Result result = LocalizeSheet::Read(c.sheet, c.locale, texts);
    EXPECT_EQ(result.ok, c.ok) << result.error;
    EXPECT_EQ(Sorted(texts), c.texts);
    if (c.warning) {
        EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
    } else {
        // Cases that name no warning must log none, so an unexpected one fails them.
        EXPECT_EQ(log.Count(LogType::Warning), 0u);
    }
}

// The separator holds for the whole sheet, and a semicolon wins over a tab or a comma. In
// semicolon_beats_comma, "key,ja;x" splits into "key,ja" and "x", so the row "k,v;w" has the key
// "k,v" and the text "w". In short_row, ja is column 2 but "k,v" ends at column 1: the read fails
// and the complete row "m,w,x" is not kept either.
const SheetCase kSheetCases[] = {
    {"comma", "key,ja,en\nhello,こんにちは,Hello\nbye,さようなら,Bye\n", "ja", true,
     {{"hello", "こんにちは"}, {"bye", "さようなら"}}},
    {"other_column", "key,ja,en\nhello,こんにちは,Hello\n", "en", true, {{"hello", "Hello"}}},
    // The comment line holds a comma, but the separator comes from the first kept line.
    {"semicolon_after_comment", "# notes, with a comma\nkey;ja;en\nbye;さよ,なら;Bye\n", "ja", true,
     {{"bye", "さよ,なら"}}},
    {"tab", "key\tja\nk\tv;w,x\n", "ja", true, {{"k", "v;w,x"}}},
    {"semicolon_before_tab", "key;ja;en\tnote\nk;v;w\n", "ja", true, {{"k", "v"}}},
    {"semicolon_beats_comma", "key,ja;x\nk,v;w\n", "x", true, {{"k,v", "w"}}},
    {"quotes", "key,ja\nq,\"say \"\"hi\"\", ok\"\n\"quoted key\",plain\nempty,\"\"\n", "ja", true,
     {{"q", "say \"hi\", ok"}, {"quoted key", "plain"}, {"empty", ""}}},
    {"quoted_header", "key,\"ja\"\nk,v\n", "ja", true, {{"k", "v"}}},
    {"unclosed_quote_ends_with_line", "key,ja\nk,\"open, still\nm,n\n", "ja", true, {{"k", "open, still"}, {"m", "n"}}},
    {"not_trimmed", "key,ja\n k , v \n", "ja", true, {{" k ", " v "}}},
    {"notes_before_header", "title,sheet of texts\nversion,3\n\nkey,ja\nk,v\n", "ja", true, {{"k", "v"}}},
    // "ja" in column 0 is a key, not the header; the header is the next row.
    {"code_in_column_0", "ja,x\nkey,ja\nk,v\n", "ja", true, {{"k", "v"}}},
    {"hash_lines_and_empty_lines", "key,ja\n#k,skipped\n\nk,v\n\n#m,n\n", "ja", true, {{"k", "v"}}},
    {"line_endings", "key,ja\r\nk,v\r\n\r\nm,w\rn,x", "ja", true, {{"k", "v"}, {"m", "w"}, {"n", "x"}}},
    {"byte_order_mark", "\xEF\xBB\xBFkey;ja\nk;v\n", "ja", true, {{"k", "v"}}},
    {"repeat_keeps_first", "key,ja\nk,first\nk,second\n", "ja", true, {{"k", "first"}}, "already exists key: k"},
    {"short_row", "key,en,ja\nk,v\nm,w,x\n", "ja", false, {}},
    {"no_header", "key,en\nk,v\n", "ja", true, {}},
    {"case_matters", "key,JA\nk,v\n", "ja", true, {}},
    {"empty_sheet", "", "ja", true, {}},
    {"longer_rows_fine", "key,ja\nk,v,extra,cells\n", "ja", true, {{"k", "v"}}},
};

// The suffix comes from the case name, and gtest needs unique suffixes, so two cases must not
// share a name.
INSTANTIATE_TEST_SUITE_P(Sheets, LocalizeSheetTableTest, testing::ValuesIn(kSheetCases),
                         [](const testing::TestParamInfo<SheetCase>& info) {
                             return Engine::Testing::CaseName(info.param.name);
                         });

// Row "a,b,c" is complete and precedes the short row "k,v", yet its text must not reach the map: a
// read adds all its texts or none.
TEST(LocalizeSheetTest, ARefusedSheetLeavesTheMapAsItWas) {
    LocalizeDictionary texts{{"kept", "old"}};
    EXPECT_FALSE(LocalizeSheet::Read("key,en,ja\na,b,c\nk,v\n", "ja", texts).ok);
    EXPECT_EQ(Sorted(texts), (Texts{{"kept", "old"}}));
}

// The first text wins across reads as well as within a sheet, so the order in which sheets are
// read into one map matters. A key already present is no failure, and the new key m is still
// added.
TEST(LocalizeSheetTest, KeysAlreadyInTheMapKeepTheirText) {
    LocalizeDictionary texts{{"k", "old"}};
    EXPECT_TRUE(LocalizeSheet::Read("key,ja\nk,new\nm,w\n", "ja", texts).ok);
    EXPECT_EQ(Sorted(texts), (Texts{{"k", "old"}, {"m", "w"}}));
}

TEST(LocalizeSheetTest, ManyQuotedCellsOfOneRowKeepTheirText) {
    // Unescaped cells live beside each other while the row is read.
    std::string row = "k";
    std::string header = "key";
    for (int i = 0; i < 40; ++i) {
        // Cell i holds a doubled quote and so needs unescaping: cell 39 is written "a""39" and
        // reads as a"39. It is the last cell, at index 40 because the key takes index 0.
        row += ",\"a\"\"" + std::to_string(i) + "\"";
        header += ",c" + std::to_string(i);
    }
    LocalizeDictionary texts;
    ASSERT_TRUE(LocalizeSheet::Read(header + "\n" + row + "\n", "c39", texts).ok);
    EXPECT_EQ(texts.at("k"), "a\"39");
}

struct CultureCase {
    SystemLanguage language;
    const char* culture;
};

// Only Japanese has a culture of its own here; the other nine share en-US.
TEST(LocalizeCultureTest, TheTenLanguagesHaveTheirCulture) {
    const CultureCase cases[] = {
        {SystemLanguage::Japanese, "ja-JP"},          {SystemLanguage::English, "en-US"},
        {SystemLanguage::French, "en-US"},            {SystemLanguage::Indonesian, "en-US"},
        {SystemLanguage::Portuguese, "en-US"},        {SystemLanguage::Spanish, "en-US"},
        {SystemLanguage::Thai, "en-US"},              {SystemLanguage::Vietnamese, "en-US"},
        {SystemLanguage::ChineseSimplified, "en-US"}, {SystemLanguage::ChineseTraditional, "en-US"},
    };
    const LocalizeCulture culture;
    for (const auto& c : cases)
        EXPECT_EQ(culture.GetCulture(c.language).Name(), c.culture) << Engine::Enums::ToString(c.language);
}

// Plain Chinese is refused although the simplified and traditional variants are accepted.
TEST(LocalizeCultureTest, OtherLanguagesAreRefusedNamingLang) {
    const LocalizeCulture culture;
    for (SystemLanguage language : {SystemLanguage::Korean, SystemLanguage::Chinese, SystemLanguage::German,
                                    SystemLanguage::Unknown}) {
        try {
            culture.GetCulture(language);
            // Without this, a call that returns normally would pass unnoticed.
            ADD_FAILURE() << Engine::Enums::ToString(language) << " has a culture";
        } catch (const Engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "lang");
        }
    }
}

}  // namespace localize_sheet_test
}  // namespace Tamsine::Localize
