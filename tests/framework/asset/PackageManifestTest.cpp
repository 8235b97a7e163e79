/*
 * Checks the JSON manifest that lists packages with their hashes and dependencies: what parsing
 * accepts, how lookups answer, and the text ToJson writes. The tests feed JSON through ParseText,
 * and an accepted manifest is written out and parsed again to show that its text is stable. Names,
 * hashes and the number of distinct names are checked during parsing, so bad input ends in an
 * exception and yields no manifest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/asset/PackageManifest.h"
#include "framework/core/InvalidDataException.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace Brivel::Asset {
namespace {

std::shared_ptr<PackageManifest> ParseText(const std::string& json) { return PackageManifest::Parse(AssetTesting::Bytes(json)); }

// The upper-case half comes back in lower case from ToString and ToJson.
const std::string hashA = "0123456789abcdef0123456789ABCDEF";

TEST(PackageManifestTest, ReadsNamesHashesAndDependenciesInOrder) {
    // Unknown members are skipped, both at the top and inside a package, and "name" may come last.
    // "b" may depend on "a" before "a" is listed.
    const auto manifest = ParseText(R"({"note":{"x":[[1,{"y":null}]]},"packages":[)"
                                    R"({"name":"b","hash":")" + hashA + R"(","dependencies":["a"],"more":[1,2]},)"
                                    R"({"dependencies":[],"hash":"00000000000000000000000000000001","name":"a"}]})");
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(manifest->GetAssetBundleHash("b").ToString(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(manifest->GetAllDependencies("b"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(manifest->GetAllDependencies("a").empty());
    // Asking for an unlisted name is no error: it gives an invalid hash and an empty list.
    EXPECT_FALSE(manifest->GetAssetBundleHash("c").isValid());
    EXPECT_TRUE(manifest->GetAllDependencies("c").empty());
    EXPECT_EQ(manifest->name(), "AssetBundleManifest");

    const auto again = ParseText(manifest->ToJson());
    EXPECT_EQ(again->ToJson(), manifest->ToJson());
    EXPECT_EQ(manifest->ToJson(),
              R"({"packages":[{"name":"b","hash":"0123456789abcdef0123456789abcdef","dependencies":["a"]},)"
              R"({"name":"a","hash":"00000000000000000000000000000001","dependencies":[]}]})");
}

TEST(PackageManifestTest, RefusesWhatCannotBecomeACachePath) {
    // A valid hash member, so the cases that use it fail for their name, their dependencies or a
    // repeat, not for the hash.
    const std::string good = R"("hash":")" + hashA + R"(")";
    const std::string cases[] = {
        "",
        "[]",
        "{}",
        R"({"packages":{}})",
        R"({"packages":[1]})",
        R"({"packages":[{"name":"a"}]})",
        R"({"packages":[{)" + good + "}]}",
        R"({"packages":[{"name":"../etc",)" + good + "}]}",
        R"({"packages":[{"name":"A",)" + good + "}]}",
        R"({"packages":[{"name":"a/",)" + good + "}]}",
        R"({"packages":[{"name":"a",)" + good + R"(,"dependencies":["/abs"]}]})",
        R"({"packages":[{"name":"a",)" + good + R"(,"dependencies":[5]}]})",
        R"({"packages":[{"name":"a","hash":"00000000000000000000000000000000"}]})",
        R"({"packages":[{"name":"a","hash":"xyz"}]})",
        R"({"packages":[{"name":"a",)" + good + R"(},{"name":"a",)" + good + "}]}",
        R"({"packages":[]} trailing)",
    };
    for (const auto& json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(ParseText(json), InvalidDataException);
    }
}

TEST(PackageManifestTest, HoldsAtMostMaxNamesDistinctNames) {
    // Writes package "p" with the dependencies d1 to d(names - 1), each followed by another d1.
    // For names = 3 the list is d1, d1, d2, d1: four dependencies, but with "p" three distinct
    // names.
    auto manifestOf = [](std::size_t names) {
        std::string json = R"({"packages":[{"name":"p",)" R"("hash":")" + hashA + R"(","dependencies":[)";
        for (std::size_t i = 1; i < names; ++i) json += (i > 1 ? ",\"d" : "\"d") + std::to_string(i) + "\",\"d1\"";
        return json + "]}]}";
    };
    // Repeats stay in the list but do not count towards the limit, and a dependency need not be a
    // listed package.
    EXPECT_EQ(ParseText(manifestOf(PackageManifest::MaxNames))->GetAllDependencies("p").size(), 2 * (PackageManifest::MaxNames - 1));
    EXPECT_THROW(ParseText(manifestOf(PackageManifest::MaxNames + 1)), InvalidDataException);
}

}  // namespace
}  // namespace Brivel::Asset
