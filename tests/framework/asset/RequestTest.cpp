/*
 * Checks the small value-like parts of asset loading on their own, with no server, clock or scene.
 * A Request is asked which packages it covers and how it tracks observers and retries, and a
 * LoadException is compared with the exact text it builds. The last test pins down a switch that
 * cannot be turned on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/asset/LoadException.h"
#include "framework/asset/LocalAssetHelper.h"
#include "framework/asset/Request.h"
#include "framework/asset/TextAsset.h"

namespace Brivel::Asset {
namespace RequestTesting {

// Contains looks at the request's own package and its dependencies, Equals at its own package
// alone. The two-argument Equals also compares the asset name, unless that is empty.
TEST(RequestTest, PackagesComeFirstThenDependenciesAndComparisonsAreExact) {
    Request<TextAsset> request("avatar/items/s1/s1-a-001-x", {"shared/a", "shared/b"}, "s1-a-001-x", true);
    EXPECT_EQ(request.AssetBundleNames(),
              (std::vector<std::string>{"avatar/items/s1/s1-a-001-x", "shared/a", "shared/b"}));
    EXPECT_EQ(request.AssetType(), std::type_index(typeid(TextAsset)));
    EXPECT_TRUE(request.Prioritize());

    struct Case {
        const char* name;
        const char* asset;
        bool contains;
        bool equals;
        bool equalsWithAsset;
    };
    // Two rows guard against loose matching: "Avatar/..." differs in case alone, and
    // "avatar/items/s1" is just the beginning of the package name. Both must fail every
    // comparison.
    const Case cases[] = {
        {"avatar/items/s1/s1-a-001-x", "s1-a-001-x", true, true, true},
        {"avatar/items/s1/s1-a-001-x", "", true, true, true},  // no asset name: the package decides
        {"avatar/items/s1/s1-a-001-x", "other", true, true, false},
        {"shared/b", "s1-a-001-x", true, false, false},     // a dependency is contained, not equal
        {"Avatar/items/s1/s1-a-001-x", "s1-a-001-x", false, false, false},
        {"avatar/items/s1", "", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(request.Contains(c.name), c.contains) << c.name;
        EXPECT_EQ(request.Equals(c.name), c.equals) << c.name;
        EXPECT_EQ(request.Equals(c.name, c.asset), c.equalsWithAsset) << c.name << " " << c.asset;
    }
}

TEST(RequestTest, RetriesCountAndObserversFollowTheSubscription) {
    Request<TextAsset> request("p", {}, "a", false);
    EXPECT_FALSE(request.HasObservers());
    auto subscription = request.Subject().Subscribe([](const std::shared_ptr<TextAsset>&) {});
    EXPECT_TRUE(request.HasObservers());
    // Disposing the sole subscription takes HasObservers back to false, so it reports current
    // observers and not whether there ever was one.
    subscription.Dispose();
    EXPECT_FALSE(request.HasObservers());
    request.Increment();
    request.Increment();
    EXPECT_EQ(request.RetryCount(), 2);
}

TEST(LoadExceptionTest, TheMessageNamesAssetKindStatusAndCause) {
    const LoadException notFound(ErrorType::ClientError, "avatar/items/x", 404,
                                 std::make_exception_ptr(std::runtime_error("Not Found")));
    // Three lines: the asset, the kind and status joined by a colon, and the text of the inner
    // exception.
    EXPECT_EQ(notFound.Message(), "AssetLoadError avatar/items/x\nClientError:404\nNot Found");
    EXPECT_EQ(notFound.Error(), ErrorType::ClientError);
    EXPECT_EQ(notFound.HttpStatusCode(), 404);
    EXPECT_EQ(notFound.Asset(), "avatar/items/x");
    EXPECT_TRUE(notFound.InnerException());

    const LoadException manifest(ErrorType::MissingManifest, "AssetBundleManifest", 0);
    // Without a cause the third line is empty, but the line break before it stays. The status 0 is
    // written out and not left away.
    EXPECT_EQ(manifest.Message(), "AssetLoadError AssetBundleManifest\nMissingManifest:0\n");
    EXPECT_FALSE(manifest.InnerException());
}

TEST(LocalAssetHelperTest, StaysOff) {
    // The setter accepts the value without effect: the getter still says false after true was
    // passed.
    LocalAssetHelper::SetUseLocalAsset(true);
    EXPECT_FALSE(LocalAssetHelper::UseLocalAsset());
}

}  // namespace RequestTesting
}  // namespace Brivel::Asset
