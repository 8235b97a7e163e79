/*
 * Checks how item ids are split into parts and turned into package names, themes, colour numbers
 * and ticket icons, and how folder names, the cache path, the password and the server list are
 * obtained. The id cases are plain tables. The last cases change process-wide state such as paths,
 * settings, the environment and the resource root, and put back what they set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/asset/AssetHelper.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "framework/core/SecureStringExtension.h"
#include "tests/support/CaseName.h"

namespace Tamsine {
namespace AssetHelperTesting {

struct BundleNameCase {
    std::string itemId;
    std::string expected;
};

class AssetBundleNameTest : public testing::TestWithParam<BundleNameCase> {};

// The letter in the second part picks the folder, A for avatar and S for room. The name is the
// folder, the theme and the whole id, both in lower case.
TEST_P(AssetBundleNameTest, AvatarAndRoomItemsNameTheirPackageOthersNone) {
    EXPECT_EQ(AssetHelper::GetAssetBundleName(GetParam().itemId), GetParam().expected);
}

// The last four rows expect an empty name and no exception: the skinc id, although it has four
// parts, ids with three or five parts, and the empty id.
INSTANTIATE_TEST_SUITE_P(
    Ids, AssetBundleNameTest,
    testing::Values(BundleNameCase{"C00003-A-001-faceline", "avatar/items/c00003/c00003-a-001-faceline"},
                    BundleNameCase{"T00086-S-001-space", "room/items/t00086/t00086-s-001-space"},
                    BundleNameCase{"C00001-A-001-skinc", ""},
                    BundleNameCase{"C00003-A-001", ""},
                    BundleNameCase{"C00003-A-001-face-line", ""},
                    BundleNameCase{"", ""}),
    [](const auto& info) { return Engine::Testing::CaseName(info.param.itemId.empty() ? "empty" : info.param.itemId); });

// An id of four parts with an unsupported kind is an error, unlike an id with the wrong number of
// parts. The lower-case a in the last id shows that the kind is matched by case.
TEST(AssetHelperTest, OtherKindsThrowTheParseErrorWithTheId) {
    for (const std::string id : {"S00002-T-001-ticket_n", "C00003-C-001-faceline", "C00003-a-001-faceline"}) {
        try {
            AssetHelper::GetAssetBundleName(id);
            // Recorded without ending the test, so the remaining ids are still tried.
            ADD_FAILURE() << id << " did not throw";
        } catch (const Engine::ArgumentException& error) {
            EXPECT_EQ(error.Message(), "id parse error => " + id);
        }
    }
}

TEST(AssetHelperTest, ThemeIsTheFirstPartOfAFourPartId) {
    EXPECT_EQ(AssetHelper::GetThemeId("S00002-T-001-ticket_n"), "S00002");
    // An empty first part is still an answer. Only an id that does not have exactly four parts
    // gives nullopt.
    EXPECT_EQ(AssetHelper::GetThemeId("-A-001-x"), "");
    EXPECT_EQ(AssetHelper::GetThemeId("S00002-T-001"), std::nullopt);
    EXPECT_EQ(AssetHelper::GetThemeId("a-b-c-d-e"), std::nullopt);
}

// The number is the third part of a four-part id, so 012 gives 12. A part that is missing, empty,
// not a number or too large for an int gives 1.
TEST(AssetHelperTest, ColourNumberFallsBackToOne) {
    const struct {
        std::string id;
        int expected;
    } cases[] = {
        {"C00001-A-001-skinc", 1}, {"C00001-A-012-skinc", 12}, {"C00001-A-x1-skinc", 1}, {"C00001-A--skinc", 1},
        {"", 1},                   {"C00001-A-012", 1},        {"C00001-A-99999999999-skinc", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(AssetHelper::GetColorId(c.id), c.expected) << c.id;
}

// Known themes keep their id and only have the number set to 001, so 007 becomes 001. For the
// S09999 rows the name decides: ticket_r_m loses its _m and gets the fixed id
// S00003-T-001-ticket_r. A name without such an id, like ticket_ur_m, gives an empty string, and
// an id without four parts gives nullopt.
TEST(AssetHelperTest, TicketIconIds) {
    const struct {
        std::string id;
        std::optional<std::string> expected;
    } cases[] = {
        {"S00002-T-001-ticket_n", "S00002-T-001-ticket_n"},
        {"S00002-T-007-ticket_n", "S00002-T-001-ticket_n"},
        {"S00002-T-007-ticket_n_mx", "S00002-T-001-ticket_n_mx"},
        {"S00002-T-007-bonus_m", "S00002-T-001-bonus_m"},
        {"S09999-T-003-ticket_n_m", "S00002-T-001-ticket_n"},
        {"S09999-T-003-ticket_r_m", "S00003-T-001-ticket_r"},
        {"S09999-T-003-ticket_sr_m", "S00004-T-001-ticket_sr"},
        {"S09999-T-003-ticket_ssr_m", "S00005-T-001-ticket_ssr"},
        {"S09999-T-003-ticket_10_m", "S01001-T-001-ticket_10"},
        {"S09999-T-003-chc_ticket_n_m", "S02001-T-001-chc_ticket_n"},
        {"S09999-T-003-chc_ticket_r_m", "S02002-T-001-chc_ticket_r"},
        {"S09999-T-003-chc_ticket_sr_m", "S02003-T-001-chc_ticket_sr"},
        {"S09999-T-003-ticket_ur_m", ""},
        {"S00002-T-001", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AssetHelper::GetIdForTicketIcon(c.id), c.expected) << c.id;
}

// The mark after side stays, because only top and bottom lose theirs. A bare underscore with
// nothing after it is not a mark, so top_ is unchanged.
TEST(AssetHelperTest, SuffixRemovedDropsTheMarkAfterTopAndBottom) {
    EXPECT_EQ(AssetHelper::GetSuffixRemoved("top_a"), "top");
    EXPECT_EQ(AssetHelper::GetSuffixRemoved("x_top_1_bottom_2_side_3"), "x_top_bottom_side_3");
    EXPECT_EQ(AssetHelper::GetSuffixRemoved("top_"), "top_");
}

TEST(AssetHelperTest, PlatformFolders) {
    using Engine::RuntimePlatform;
    const struct {
        RuntimePlatform platform;
        std::string folder;
    } cases[] = {
        {RuntimePlatform::OSXEditor, "OSX"},         {RuntimePlatform::OSXPlayer, "OSX"},
        {RuntimePlatform::WindowsPlayer, "Windows"}, {RuntimePlatform::WindowsEditor, "Windows"},
        {RuntimePlatform::IPhonePlayer, "iOS"},      {RuntimePlatform::Android, "Android"},
        {RuntimePlatform::LinuxPlayer, "unknown"},   {RuntimePlatform::WebGLPlayer, "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetHelper::GetAssetBundleFolderName(c.platform), c.folder);
        // The encrypted folder is the plain name with an E in front, for unknown platforms too,
        // which gives Eunknown.
        EXPECT_EQ(AssetHelper::GetEncryptAssetBundleFolderName(c.platform), "E" + c.folder);
    }
}

TEST(AssetHelperTest, CacheAssetPathLiesInTheTemporaryCache) {
    Engine::ScopedPaths paths;
    EXPECT_EQ(AssetHelper::CacheAssetPath(), Engine::Paths::temporaryCachePath() / "assets");
}

TEST(AssetHelperTest, PasswordComesFromTheSecretSetting) {
    Engine::ScopedPaths paths;
    ::setenv("PLUMETTA_SECUREKEY", "pässword", 1);
    // The settings have to be read again after the variable is set, and once more after it is
    // removed. Without the second reload the test value would stay for later tests.
    Engine::Settings::Reload();
    auto task = AssetHelper::GetPasswordAsync();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // The value has a letter outside ASCII, so a conversion that mangles such text would show
    // here.
    EXPECT_EQ(Brivel::SecureStringExtension::ToPlainText(task.Result()), "pässword");
    ::unsetenv("PLUMETTA_SECUREKEY");
    Engine::Settings::Reload();
}

TEST(AssetHelperTest, ServerListComesFromTheBuiltInRecord) {
    Engine::ScopedPaths paths;
    const auto root = paths.root() / "resources";
    std::filesystem::create_directories(root / "Config");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the list is loaded.
    std::ofstream(root / "Config" / "ServerList.json")
        << R"({"list": [{"name": "local", "api": "http://127.0.0.1:1", "assetBundle": "http://127.0.0.1:2"}]})";
    Engine::Resources::SetRoot(root);
    auto task = AssetHelper::LoadServerListAsync();
    // The root can be reset before the result is read because the load has already finished, which
    // the next line asserts.
    Engine::Resources::SetRoot({});
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    const auto list = task.Result();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], Brivel::ConnectInfomation("local", "http://127.0.0.1:1", "http://127.0.0.1:2"));
}

}  // namespace AssetHelperTesting
}  // namespace Tamsine
