// The outfit scene's argument list: which pairs count, in which order, and what is passed over.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/scene/CoordSceneArgs.h"
#include "app/home/HomeSceneParam.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

namespace {

using Tamsine::Coord::CoordSceneArgs;
using Tamsine::Coord::CoordSecondAvatarTutorialModel;
using Tamsine::Coord::Define;
using Tamsine::InitialTrial::ShopDetailDisplayModel;
using Tamsine::UI::NewPostType;
using Param = Define::CoordSceneParam;

// A record with just the fields the table varies. The default empty postId is an accepted id, so
// rows that leave it out still give a step.
Param Post(NewPostType type, std::int64_t avatarId = 0, std::string postId = {}) {
    Param param;
    param.postType = type;
    param.avatarId = avatarId;
    param.postId = std::move(postId);
    return param;
}

// Carries two items, which is why a summary that takes its shop ends in "/2". The avatar id stays
// 0, so its step prints as "rentalShopParam:1/0" for the default type.
Param Rental(std::string shopId, NewPostType type = NewPostType::Avatar) {
    Param param = Post(type);
    param.rentalShopId = std::move(shopId);
    param.rentalShopItem = {{"item-1", false}, {"item-2", true}};
    param.rentalEndTime = Engine::DateTime(2026, 12, 31, 23, 0, 0);
    return param;
}

// What the scene takes from a read list, on one line.
std::string Summary(const CoordSceneArgs& read) {
    // A part that is absent prints as "-", so each expected string also states what must stay
    // empty. The flag isMultiMode prints as 0 or 1.
    std::string text = "trial=" + std::string(read.initShopData ? read.initShopData->shopId : "-");
    text += " second=" + (read.secondAvatarTutorialModel ? std::to_string(read.secondAvatarTutorialModel->NewGetAvatarNumber()) : "-");
    // The item count is printed only behind a shop id; with an empty id the items do not show at
    // all.
    text += " rental=" + (read.rentalShopId.empty() ? "-" : read.rentalShopId + "/" + std::to_string(read.rentalShopItem.size()));
    text += " return=" + read.returnPostId.value_or("-");
    text += " multi=" + std::to_string(read.isMultiMode);
    // Steps follow in the order they were read, as key, number of the post type and avatar id: a
    // new post of type Multi for avatar 7 gives " newPostParam:6/7".
    for (const auto& step : read.steps)
        text += " " + step.key + ":" + std::to_string(static_cast<int>(step.param.postType)) + "/" +
                std::to_string(step.param.avatarId);
    return text;
}

// One row of the table: a list to read, the summary it must give and how many warnings reading it
// may log.
struct ArgsCase {
    std::string name;
    // An ordered list in which a key may come more than once; several rows depend on the order and
    // on the repeats.
    Brivel::SceneManagement::SceneArgs args;
    std::string expected;
    // An exact count. In the rows, a value of the wrong type or with a refused id costs one
    // warning, while null values, unknown keys and repeated keys cost none.
    std::size_t warnings;
};

class CoordSceneArgsTable : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CoordSceneArgsTable, ReadsThePairsThatCount) {
    // Has to exist before Read is called, or the warnings logged while reading would not be
    // counted.
    Engine::Testing::LogCapture log;
    const CoordSceneArgs read = CoordSceneArgs::Read(GetParam().args);
    EXPECT_EQ(Summary(read), GetParam().expected);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), GetParam().warnings);
}

// Sets the id alone, the one field of the shop that Summary prints.
ShopDetailDisplayModel Shop(std::string id) {
    ShopDetailDisplayModel shop;
    shop.shopId = std::move(id);
    return shop;
}

// The model goes into the list as a shared pointer to const, the form in which the reader takes
// it; the number comes back in the summary as "second=".
auto Second(std::int64_t number) {
    return std::make_shared<const CoordSecondAvatarTutorialModel>(Tamsine::ThumbnailCreator::CreateRoomParameter(), number);
}

// The keys come from the app's constants, but the expected strings spell out names such as
// newPostParam, so changing the text of a step's key breaks those rows.
const std::string Return = Tamsine::Home::HomeSceneParam::ReturnFromCoordParamKey;
const std::string NewPost(Define::SceneParamNewPost);
const std::string Mix(Define::SceneParamMix);
const std::string Mashup(Define::SceneParamMashup);
const std::string RentalKey(Define::SceneParamRentalShop);
const std::string Trial(Define::InitTrialShopData);
const std::string Tutorial(Define::AddSecondAvatarTutorial);

// New-post, mix, mash-up and rental records each give a step, in list order and repeats included.
// The rental shop, trial and tutorial come from the first pair of their key, and an unusable first
// pair still hides a later good one. The return post is the other way round: 42 followed by "p-9"
// gives p-9. Multi mode follows the later record, so Multi then Avatar ends at multi=0. A refused
// post or shop id drops its whole step. Return text may have 256 characters, not 257.
INSTANTIATE_TEST_SUITE_P(
    Lists, CoordSceneArgsTable,
    ::testing::Values(
        ArgsCase{"empty", {}, "trial=- second=- rental=- return=- multi=0", 0},
        ArgsCase{"new post of the home",
                 {{Return, std::string("p-1")}, {NewPost, Post(NewPostType::Multi, 7)}},
                 "trial=- second=- rental=- return=p-1 multi=1 newPostParam:6/7", 0},
        ArgsCase{"new post that is not a record", {{NewPost, 5}}, "trial=- second=- rental=- return=- multi=0", 1},
        ArgsCase{"every record in list order",
                 {{NewPost, Post(NewPostType::Avatar, 1)}, {Mix, Post(NewPostType::Room, 2, "src")},
                  {Mashup, Post(NewPostType::Theme, 3, "src")}},
                 "trial=- second=- rental=- return=- multi=0 newPostParam:1/1 mixParam:2/2 mashupParam:5/3", 0},
        ArgsCase{"a later new post turns several pictures off",
                 {{NewPost, Post(NewPostType::Multi)}, {NewPost, Post(NewPostType::Avatar)}},
                 "trial=- second=- rental=- return=- multi=0 newPostParam:6/0 newPostParam:1/0", 0},
        ArgsCase{"rental sets the shop and the menu",
                 {{RentalKey, Rental("shop-1", NewPostType::Room)}},
                 "trial=- second=- rental=shop-1/2 return=- multi=0 rentalShopParam:2/0", 0},
        ArgsCase{"the first rental's shop wins, both set the menu",
                 {{RentalKey, Rental("shop-1")}, {RentalKey, Rental("shop-2", NewPostType::Multi)}},
                 "trial=- second=- rental=shop-1/2 return=- multi=1 rentalShopParam:1/0 rentalShopParam:6/0", 0},
        ArgsCase{"a first rental of another type hides the later shop",
                 {{RentalKey, std::string("shop-0")}, {RentalKey, Rental("shop-2")}},
                 "trial=- second=- rental=- return=- multi=0 rentalShopParam:1/0", 1},
        ArgsCase{"initial trial and tutorial, first pairs only",
                 {{NewPost, Post(NewPostType::Avatar)}, {Trial, Shop("s1")}, {Trial, Shop("s2")},
                  {Tutorial, Second(2)}, {Tutorial, Second(3)}},
                 "trial=s1 second=2 rental=- return=- multi=0 newPostParam:1/0", 0},
        ArgsCase{"a first trial of another type hides the later one",
                 {{Trial, 1}, {Trial, Shop("s2")}, {Tutorial, std::string("x")}},
                 "trial=- second=- rental=- return=- multi=0", 2},
        ArgsCase{"a shared trial model",
                 {{Trial, std::make_shared<const ShopDetailDisplayModel>(Shop("s3"))}},
                 "trial=s3 second=- rental=- return=- multi=0", 0},
        ArgsCase{"return post as a number, the last one wins",
                 {{Return, std::int64_t{42}}, {Return, std::string("p-9")}},
                 "trial=- second=- rental=- return=p-9 multi=0", 0},
        ArgsCase{"a return that is not text", {{Return, 1.5}}, "trial=- second=- rental=- return=- multi=0", 1},
        ArgsCase{"a return of 256 characters", {{Return, std::string(256, 'a')}},
                 "trial=- second=- rental=- return=" + std::string(256, 'a') + " multi=0", 0},
        ArgsCase{"a return of 257 characters", {{Return, std::string(257, 'a')}},
                 "trial=- second=- rental=- return=- multi=0", 1},
        ArgsCase{"values that are null are passed over",
                 {{NewPost, std::any()}, {Return, std::any()}, {Mix, std::shared_ptr<const Param>()}},
                 "trial=- second=- rental=- return=- multi=0", 0},
        ArgsCase{"a shared record", {{Mix, std::make_shared<const Param>(Post(NewPostType::Avatar, 4, "src"))}},
                 "trial=- second=- rental=- return=- multi=0 mixParam:1/4", 0},
        ArgsCase{"a source post named by a path", {{Mix, Post(NewPostType::Avatar, 4, "../p")}},
                 "trial=- second=- rental=- return=- multi=0", 1},
        ArgsCase{"a source post id of 65 characters", {{Mashup, Post(NewPostType::Avatar, 4, std::string(65, 'p'))}},
                 "trial=- second=- rental=- return=- multi=0", 1},
        ArgsCase{"a rental shop id with a blank", {{RentalKey, Rental("shop 1")}},
                 "trial=- second=- rental=- return=- multi=0", 1},
        ArgsCase{"unknown keys", {{"other", 1}, {"newpostparam", Post(NewPostType::Multi)}},
                 "trial=- second=- rental=- return=- multi=0", 0}),
    [](const ::testing::TestParamInfo<ArgsCase>& info) { return Engine::Testing::CaseName(info.param.name); });

// A short id has 1 to 64 characters out of letters, digits, underscore and hyphen. The slash, dot,
// blank, non-ASCII letter and zero byte below are each refused.
TEST(CoordSceneArgs, ShortIds) {
    EXPECT_TRUE(CoordSceneArgs::IsShortId("Ab0_-z"));
    EXPECT_TRUE(CoordSceneArgs::IsShortId(std::string(64, 'x')));
    // The last entry is built with its length of 3, since without it the string would end at the
    // zero byte and become the valid id "a".
    for (const std::string& bad :
         std::vector<std::string>{"", "a/b", "a.b", "a b", "ä", std::string(65, 'x'), std::string("a\0b", 3)})
        EXPECT_FALSE(CoordSceneArgs::IsShortId(bad)) << bad;
    // The looser check differs on the empty id: a record may come without a source post or shop,
    // while IsShortId refuses the same text.
    EXPECT_TRUE(CoordSceneArgs::IsAcceptedId(""));
}

// The table's summary shows only the type and avatar id of a step, so this test covers further
// fields that must come through reading unchanged.
TEST(CoordSceneArgs, KeepsTheWholeRecordOfAStep) {
    Param mix = Post(NewPostType::Room, 9, "src-1");
    mix.targetMid = "owner";
    mix.isFromDraft = true;
    mix.startEditMode = Tamsine::Coord::EditMode::Deco;
    const CoordSceneArgs read = CoordSceneArgs::Read({{Mix, mix}});
    // Stops here on a wrong count, because the lines below index the first step.
    ASSERT_EQ(read.steps.size(), 1u);
    EXPECT_EQ(read.steps[0].kind, CoordSceneArgs::Step::Kind::Mix);
    EXPECT_EQ(read.steps[0].param.targetMid, "owner");
    EXPECT_TRUE(read.steps[0].param.isFromDraft);
    EXPECT_EQ(read.steps[0].param.startEditMode, Tamsine::Coord::EditMode::Deco);
}

}  // namespace
