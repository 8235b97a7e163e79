// The picker's test of a GIF search word against the banned-word master.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/master/BannedWordGiphySearchRepository.h"
#include "app/stamp/Model.h"

namespace {

using Tamsine::Master::BannedWordGiphySearchRepository;
using Tamsine::Stamp::Model;

// Fills a real BannedWordGiphySearchRepository with small hand-built tables and asks a Model that
// has no other dependency whether a word is banned. Fill builds one table from its entries and
// passes it to Update, so the answers depend on the repository's own loading as well as on the
// model's matching. The parameterized suite checks the matching rules against one entry, and the
// plain tests cover several entries, empty words, no master and a replaced table.
struct MasterEntry {
    std::vector<std::string> banned;
    std::vector<std::string> excluded;
};

// The master as the server sends it: one table, its entries in order.
void Fill(BannedWordGiphySearchRepository& master, std::initializer_list<MasterEntry> entries) {
    static int version = 0;
    pb::MasterData table;
    table.set_name("BannedWordGiphySearchMaster");
    // The counter is static, so two fills of the same master carry different checksums.
    table.set_checksum(std::to_string(++version));
    // Called for its effect: it marks the inner message as present, so a table without entries
    // still names its kind.
    table.mutable_banned_word_giphy_search();
    int id = 0;
    for (const auto& entry : entries) {
        auto* data = table.mutable_banned_word_giphy_search()->add_data_list();
        data->set_banned_word_giphy_search_id("w" + std::to_string(++id));
        for (const auto& word : entry.banned) data->add_ban_word_list(word);
        for (const auto& word : entry.excluded) data->add_exclude_word_list(word);
    }
    // A failed assert here leaves Fill but not the calling test, which goes on with a master that
    // was not updated.
    ASSERT_TRUE(master.Update(table));
}

struct BanCase {
    const char* name;
    const char* word;
    bool banned;
};

class StampBanWord : public ::testing::TestWithParam<BanCase> {
protected:
    void SetUp() override {
        // The empty strings among the words must match nothing, or the cases "Unrelated" and
        // "Empty" would come out banned.
        Fill(master, {{{"ばか", "", "コーヒー", "abc"}, {"", "ばかうけ"}}});
    }
    BannedWordGiphySearchRepository master;
    // Declared after the master because it takes the master's address.
    Model model{nullptr, nullptr, &master, nullptr};
};

// Exceptions are taken out before the search: "ばかうけとばか" leaves "とばか", still banned, while "ばかうけ"
// leaves nothing.
TEST_P(StampBanWord, FoldsCaseKanaTypeWidthBlanksAndExceptions) {
    EXPECT_EQ(model.IsBannedWordGiphy(GetParam().word), GetParam().banned) << GetParam().word;
}

// The test names come from the name field, since gtest wants unique names of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Words, StampBanWord,
    ::testing::Values(BanCase{"Exact", "ばか", true}, BanCase{"Inside", "あのばかね", true},
                      BanCase{"Katakana", "バカ", true}, BanCase{"HalfWidthKatakana", "ﾊﾞｶ", true},
                      BanCase{"UpperCase", "xABCx", true}, BanCase{"FullWidthLatin", "ＡＢＣ", true},
                      BanCase{"VoicedMarkCounts", "はか", false}, BanCase{"Unrelated", "ねこ", false},
                      BanCase{"Empty", "", false}, BanCase{"HyphenIsLongVowel", "コーヒ-", true},
                      BanCase{"HyphenInHiragana", "こ-ひ-", true}, BanCase{"LongVowelIsNotDropped", "コヒ", false},
                      BanCase{"Blank", "ば か", true}, BanCase{"IdeographicBlank", "ば\u3000か", true},
                      BanCase{"BlanksAround", " ばか　", true}, BanCase{"OnlyInsideException", "ばかうけ", false},
                      BanCase{"ExceptionOtherKanaAndWidth", "ﾊﾞｶｳｹ", false},
                      BanCase{"ExceptionInsideText", "おいしいバカウケだよ", false},
                      BanCase{"BannedAfterException", "ばかうけとばか", true},
                      BanCase{"BannedBeforeException", "ばかとばかうけ", true},
                      // The blank left by the exception does not keep its neighbours apart.
                      BanCase{"ExceptionBetweenHalves", "ばばかうけか", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StampBanMaster, OnlyTheFirstEntryCounts) {
    BannedWordGiphySearchRepository master;
    Fill(master, {{{"ばか"}, {}}, {{"あほ"}, {"ばかうけ"}}});
    Model model(nullptr, nullptr, &master, nullptr);
    EXPECT_TRUE(model.IsBannedWordGiphy("ばか"));
    EXPECT_FALSE(model.IsBannedWordGiphy("あほ"));
    // The second entry's exception word is not applied either.
    EXPECT_TRUE(model.IsBannedWordGiphy("ばかうけ"));
}

TEST(StampBanMaster, EmptyBannedWordsBanNothing) {
    BannedWordGiphySearchRepository master;
    Fill(master, {{{"", ""}, {"x"}}});
    Model model(nullptr, nullptr, &master, nullptr);
    // An empty string is found inside any text, so a plain substring search would ban all three of
    // these words.
    EXPECT_FALSE(model.IsBannedWordGiphy("ねこ"));
    EXPECT_FALSE(model.IsBannedWordGiphy(" "));
    EXPECT_FALSE(model.IsBannedWordGiphy("x"));
}

TEST(StampBanMaster, WithoutMasterOrEntryEveryWordIsAllowed) {
    Model noMaster(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(noMaster.IsBannedWordGiphy("ばか"));
    BannedWordGiphySearchRepository empty;
    Model noEntry(nullptr, nullptr, &empty, nullptr);
    EXPECT_FALSE(noEntry.IsBannedWordGiphy("ばか"));
    // A later table without entries takes the ban away.
    BannedWordGiphySearchRepository master;
    Fill(master, {{{"ばか"}, {}}});
    Model model(nullptr, nullptr, &master, nullptr);
    ASSERT_TRUE(model.IsBannedWordGiphy("ばか"));
    // The model is not rebuilt after this, so its answer has to follow the master's present table.
    Fill(master, {});
    EXPECT_FALSE(model.IsBannedWordGiphy("ばか"));
}

}  // namespace
