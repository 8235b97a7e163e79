/*
 * Checks the localization data that ships in the resources against the configuration that lists
 * the locales. The first test reads the CSV source once, takes its Japanese column as the
 * reference, then walks the configured codes and compares each packed sheet, text by text, with
 * that source. The second looks at configuration alone, at the font names the platform lookup
 * gives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/config/LocalizeConfiguration.h"
#include "app/localize/LocalizeCulture.h"
#include "app/localize/LocalizeSheet.h"
#include "engine/core/Resources.h"
#include "framework/core/DataCompressor.h"

namespace Tamsine::Localize {
namespace built_in_sheets_test {

using Engine::RuntimePlatform;

std::string ReadSource() {
    std::ifstream file(Engine::Resources::root() / "Localize" / "source.csv", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The sheets are written by scripts/pack-localize; a source edited without running it shows here.
TEST(BuiltInSheetsTest, EverySheetIsTheDeflatedSourceAndHasEveryText) {
    const auto config = LocalizeConfiguration::Load();
    ASSERT_TRUE(config);
    const std::string source = ReadSource();
    ASSERT_FALSE(source.empty());
    const auto codes = config->GetAvailableLocales();
    ASSERT_EQ(codes.size(), 10u);
    EXPECT_EQ(codes.front(), "ja");

    LocalizeDictionary japanese;
    ASSERT_TRUE(LocalizeSheet::Read(source, "ja", japanese).ok);
    ASSERT_FALSE(japanese.empty());
    const LocalizeCulture culture;
    for (const auto& code : codes) {
        SCOPED_TRACE(code);
        const auto sheet = Engine::Resources::Load("Localize/" + code);
        ASSERT_TRUE(sheet) << "run scripts/pack-localize";
        // Each packed sheet is the whole source with every column, so one comparison serves all
        // codes; the code matters when a column is read.
        EXPECT_EQ(Brivel::DataCompressor::DecompressToString(sheet->bytes()), source) << "run scripts/pack-localize";
        LocalizeDictionary texts;
        ASSERT_TRUE(LocalizeSheet::Read(source, code, texts).ok);
        // The count is compared first because texts[key] below adds an empty entry for an absent
        // key, which then fails as an empty text.
        EXPECT_EQ(texts.size(), japanese.size());
        for (const auto& [key, text] : japanese) EXPECT_FALSE(texts[key].empty()) << key;
        EXPECT_NO_THROW(culture.GetCulture(config->Find(code)->Language()));
    }
}

TEST(BuiltInSheetsTest, JapaneseAndChineseNameTheCjkSystemFont) {
    const auto config = LocalizeConfiguration::Load();
    ASSERT_TRUE(config);
    for (const char* code : {"ja", "zh-Hans", "zh-Hant"})
        EXPECT_EQ(config->Find(code)->GetPlatformFont(RuntimePlatform::Android), "NotoSansCJK-Regular") << code;
}

}  // namespace built_in_sheets_test
}  // namespace Tamsine::Localize
