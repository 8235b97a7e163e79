/*
 * Builds scene argument lists by hand and checks which of the three home scene records the typed
 * lookup finds in them. Found condenses the three answers into one line, so a table row needs only
 * a list and the expected text. Together the cases fix the rule: the key must match exactly, the
 * stored value must have exactly the asked type, and only the first pair with that key counts. The
 * last test also checks that the lookup points into the list it was given.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/home/HomeSceneParam.h"

namespace HomeSceneParamTesting {
namespace {

using Tamsine::Home::CollabFinishedParam;
using Tamsine::Home::HomeSceneParam;
using Tamsine::Home::ReturnFromCoordParam;
using Tamsine::Home::SoloPostFinishedParam;
using Args = HomeSceneParam::SceneArgs;

// Returns a pointer to const because that is how the records hold their post.
std::shared_ptr<const pb::PostInfo> Post(const std::string& id) {
    auto post = std::make_shared<pb::PostInfo>();
    post->set_post_id(id);
    return post;
}

// Which of the three records Find answers for `args`, as "collab:ID solo:ID return:POST/SHOP", "-" for none.
std::string Found(const Args& args) {
    // Each part has three outcomes. "-" means no record was found, "solo:none" a record without a
    // post, and "solo:s1" a record with one. The separating space belongs to the second and third
    // part, so nothing found gives "- - -".
    std::string line;
    const auto* collab = HomeSceneParam::Find<CollabFinishedParam>(args, HomeSceneParam::CollabFinishedParamKey);
    const auto* solo = HomeSceneParam::Find<SoloPostFinishedParam>(args, HomeSceneParam::SoloPostFinishedParamKey);
    const auto* back = HomeSceneParam::Find<ReturnFromCoordParam>(args, HomeSceneParam::ReturnFromCoordParamKey);
    line += collab ? "collab:" + (collab->newPostInfo ? collab->newPostInfo->post_id() : std::string("none")) : "-";
    line += solo ? " solo:" + (solo->newPostInfo ? solo->newPostInfo->post_id() : std::string("none")) : " -";
    // Both texts are printed even when empty: a record with "first" and no shop reads
    // "return:first/".
    line += back ? " return:" + back->returnPostId + "/" + back->rentalShopId : " -";
    return line;
}

TEST(HomeSceneParamTest, EachKeyAnswersItsRecordAndIgnoresAValueOfAnotherType) {
    struct Case {
        const char* name;
        Args args;
        std::string found;
    };
    // The keys are spelled out here while Found uses the constants, so changing a constant's text
    // makes these cases fail.
    const std::vector<Case> cases = {
        {"nothing", {}, "- - -"},
        {"collab", {{"CollabFinishedParam", CollabFinishedParam{"t", "m", true, Post("c1")}}}, "collab:c1 - -"},
        {"solo", {{"SoloPostFinishedParam", SoloPostFinishedParam{Post("s1")}}}, "- solo:s1 -"},
        {"solo without a post", {{"SoloPostFinishedParam", SoloPostFinishedParam{}}}, "- solo:none -"},
        {"return", {{"ReturnFromCoordParam", ReturnFromCoordParam{"p9", "shop"}}}, "- - return:p9/shop"},
        // The same key carries the shown post id towards the outfit scene.
        {"return as a string", {{"ReturnFromCoordParam", std::string("p9")}}, "- - -"},
        {"collab as an int", {{"CollabFinishedParam", 7}}, "- - -"},
        {"solo as a collab", {{"SoloPostFinishedParam", CollabFinishedParam{"t", "m", false, Post("c1")}}}, "- - -"},
        {"solo behind a pointer", {{"SoloPostFinishedParam", std::make_shared<SoloPostFinishedParam>()}}, "- - -"},
        {"empty value", {{"ReturnFromCoordParam", std::any()}}, "- - -"},
        {"a key differing in case", {{"returnFromCoordParam", ReturnFromCoordParam{"p9", "shop"}}}, "- - -"},
        {"a key with a trailing space", {{"SoloPostFinishedParam ", SoloPostFinishedParam{Post("s1")}}}, "- - -"},
    };
    // A failed row reports its name through the trace, and the loop carries on with the rest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Found(c.args), c.found);
    }
}

TEST(HomeSceneParamTest, OnlyTheFirstPairOfAKeyIsRead) {
    struct Case {
        const char* name;
        Args args;
        std::string found;
    };
    // The search ends at the first pair with the key, whether its value fits or not. In the second
    // row the int 1 comes first, so the record with s2 behind it is never reached and the line is
    // "- - -". Pairs with other keys are passed over.
    const std::vector<Case> cases = {
        {"two records",
         {{"ReturnFromCoordParam", ReturnFromCoordParam{"first", ""}}, {"ReturnFromCoordParam", ReturnFromCoordParam{"second", ""}}},
         "- - return:first/"},
        // A first value of the wrong type hides a right one behind it.
        {"a wrong type first",
         {{"SoloPostFinishedParam", 1}, {"SoloPostFinishedParam", SoloPostFinishedParam{Post("s2")}}},
         "- - -"},
        {"other keys between",
         {{"CollabFinishedParam", CollabFinishedParam{"", "", false, Post("c1")}},
          {"other", 3},
          {"CollabFinishedParam", CollabFinishedParam{"", "", false, Post("c2")}}},
         "collab:c1 - -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Found(c.args), c.found);
    }
}

TEST(HomeSceneParamTest, AllThreeTogetherAreFoundWhateverTheirOrder) {
    // Listed in the opposite order to the one Found asks in, so an answer that depended on
    // position would show. The empty post id also proves that a record counts as found by its
    // presence, not by its content.
    const Args args = {{"ReturnFromCoordParam", ReturnFromCoordParam{"", "shop-1"}},
                       {"SoloPostFinishedParam", SoloPostFinishedParam{Post("s1")}},
                       {"CollabFinishedParam", CollabFinishedParam{"src", "owner", true, Post("c1")}}};
    EXPECT_EQ(Found(args), "collab:c1 solo:s1 return:/shop-1");
    // The pointer leads into args, so it is good only while that list lives unchanged. The collab
    // pair is the third one, hence the index 2 in the comparison below.
    const auto* collab = HomeSceneParam::Find<CollabFinishedParam>(args, HomeSceneParam::CollabFinishedParamKey);
    ASSERT_NE(collab, nullptr);
    // The answer is the stored value itself, not a copy.
    EXPECT_EQ(collab, std::any_cast<CollabFinishedParam>(&args[2].second));
    // Checks the fields that Found leaves out of its line.
    EXPECT_EQ(collab->targetPostId, "src");
    EXPECT_EQ(collab->targetMid, "owner");
    EXPECT_TRUE(collab->isMashup);
}

}  // namespace
}  // namespace HomeSceneParamTesting
