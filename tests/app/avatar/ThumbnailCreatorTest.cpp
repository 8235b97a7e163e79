/*
 * Checks what the thumbnail creator decides before it draws: the size and placement of each
 * thumbnail type, and the parameters built from equipped items, avatars and room drafts. Those
 * parameters also serve as keys, so their equality and hash are compared for outfits that differ
 * in one respect. The last tests send requests that end early, through cancellation, disposal or a
 * type without a configuration. No rig is created in them and no frame is advanced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/ThumbnailCreator.h"
#include "app/savedata/record/CoordRoomDraftData.h"
#include "app/user/AvatarData.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/CancellationToken.h"

namespace ThumbnailCreatorTesting {

using Tamsine::ThumbnailCreator;
using Parameter = ThumbnailCreator::CreateParameter;
using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::FaceParam;

// The other fields keep their defaults, so each test sets only the ones it looks at.
ClientEquippedItem ItemOfCreator(const std::string& id, pb::ItemCategory category) {
    ClientEquippedItem item;
    item.Id = id;
    item.Category = category;
    return item;
}

TEST(ThumbnailCreatorConfig, EachSizedTypeShowsOneAvatarAtItsPlaceAndNoneHasNoEntry) {
    struct Expected {
        ThumbnailCreator::ThumbnailType type;
        int width, height;
        float x, y, scale;
    };
    for (const Expected& e : {Expected{ThumbnailCreator::ThumbnailType::Body, 512, 640, 0, -7, 1.4f},
                              Expected{ThumbnailCreator::ThumbnailType::Head, 256, 256, 0, 2, 4.5f},
                              Expected{ThumbnailCreator::ThumbnailType::Avatar, 1024, 1024, 0, -4, 1.0f}}) {
        const auto& config = ThumbnailCreator::ConfigOf(e.type);
        EXPECT_EQ(config.Width, e.width);
        EXPECT_EQ(config.Height, e.height);
        // Checked with ASSERT because the first elements are read right after.
        ASSERT_EQ(config.Positions.size(), 1u);
        ASSERT_EQ(config.Scales.size(), 1u);
        // The positions are whole numbers, which a float holds exactly, so plain equality will do;
        // the scales are compared with a tolerance.
        EXPECT_EQ(config.Positions[0].x, e.x);
        EXPECT_EQ(config.Positions[0].y, e.y);
        EXPECT_FLOAT_EQ(config.Scales[0], e.scale);
    }
    // Three entries in all, so the loop above has covered the whole table.
    EXPECT_EQ(ThumbnailCreator::ThumbnailConfigs().size(), 3u);
    EXPECT_THROW(ThumbnailCreator::ConfigOf(ThumbnailCreator::ThumbnailType::None), Engine::ArgumentException);
}

struct RoundCase {
    const char* name;
    float scale;
    // The expected result, the same for the eye and for the head.
    std::int32_t step;
};

class ThumbnailCreatorRoundTest : public ::testing::TestWithParam<RoundCase> {};

// A value halfway between two integers goes to the even one: 2.5 gives 2 and 3.5 gives 4, where
// rounding halves up would give 3 and 4. The scale of the eye item becomes the first eye offset,
// and that of the faceline item becomes the head scale.
TEST_P(ThumbnailCreatorRoundTest, EyeAndHeadScalesRoundHalfToEven) {
    const auto& round = GetParam();
    auto eye = ItemOfCreator("eye", pb::EYE);
    eye.Scale = round.scale;
    auto faceline = ItemOfCreator("faceline", pb::FACELINE);
    faceline.Scale = round.scale;
    const std::vector<ClientEquippedItem> items{eye, faceline};
    const Parameter parameter(items, ClientAvatarPosition());
    EXPECT_EQ(parameter.FaceParam.EyeOffset[0], round.step);
    EXPECT_EQ(parameter.FaceParam.HeadScale, round.step);
}

// For NaN, infinity and 1e20 a plain cast to int32 is undefined in C++, so the result is pinned to
// the smallest int32.
INSTANTIATE_TEST_SUITE_P(
    Steps, ThumbnailCreatorRoundTest,
    ::testing::Values(RoundCase{"TwoAndAHalf", 2.5f, 2}, RoundCase{"ThreeAndAHalf", 3.5f, 4},
                      RoundCase{"MinusHalf", -0.5f, 0}, RoundCase{"MinusOneAndAHalf", -1.5f, -2},
                      RoundCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<std::int32_t>::min()},
                      RoundCase{"Infinite", std::numeric_limits<float>::infinity(),
                                std::numeric_limits<std::int32_t>::min()},
                      RoundCase{"TooLarge", 1e20f, std::numeric_limits<std::int32_t>::min()}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

TEST(ThumbnailCreatorParameter, TheFaceComesFromTheFirstItemOfEachCategoryAndTheIdsKeepTheirOrder) {
    auto eye = ItemOfCreator("eye1", pb::EYE);
    eye.Scale = 3;
    eye.Offset = -2;
    eye.EyeDistance = 4;
    eye.EyeColorTint = 6;
    // A second eye with another scale: it must not change the face, but its id still belongs in
    // the list.
    auto laterEye = ItemOfCreator("eye2", pb::EYE);
    laterEye.Scale = 9;
    auto eyebrow = ItemOfCreator("brow", pb::EYEBROW);
    eyebrow.Offset = 1;
    eyebrow.IsEyebrowOnHair = true;
    auto nose = ItemOfCreator("nose", pb::NOSE);
    nose.Offset = 2;
    auto lip = ItemOfCreator("lip", pb::LIP);
    lip.Offset = 3;
    auto hair = ItemOfCreator("hair", pb::HAIR);
    hair.HairBrightness = -1;
    ClientAvatarPosition position;
    position.X = 1.5f;
    // Hair comes before the eyes, so the ids can only match if they follow the list and not some
    // order of categories.
    const std::vector<ClientEquippedItem> items{hair, eye, laterEye, eyebrow, nose, lip, ItemOfCreator("dress", pb::DRESS)};

    const Parameter parameter(items, position);
    EXPECT_EQ(parameter.ItemIds, (std::vector<std::string>{"hair", "eye1", "eye2", "brow", "nose", "lip", "dress"}));
    // The braces hold the scale, offset and distance of eye1. Then come the offsets of brow, nose
    // and lip, 1, 2 and 3, which differ so that a swap would show. The flag is from the brow, -1
    // from the hair and 6 is the eye tint; the 0 stands for a value that no item here sets.
    EXPECT_EQ(parameter.FaceParam, FaceParam({3, -2, 4}, 1, 2, 3, true, -1, 0, 6));
    EXPECT_EQ(parameter.ClientAvatarPosition.X, 1.5f);

    // Nothing of a category: 0 and false.
    const std::vector<ClientEquippedItem> bare{ItemOfCreator("dress", pb::DRESS)};
    EXPECT_EQ(Parameter(bare, ClientAvatarPosition()).FaceParam, FaceParam());
}

TEST(ThumbnailCreatorParameter, AnAvatarsWireItemsKeepTheirStepsAndTakeTheDefaultPositionUnlessGiven) {
    Tamsine::ClientUser::AvatarData avatar(7);
    pb::EquippedItem eye;
    eye.set_id("eye_003");
    eye.set_category(pb::EYE);
    eye.set_scale(3);  // a step, not a scale times 100
    pb::EquippedItem hair;
    hair.set_id("hair_003");
    hair.set_category(pb::HAIR);
    // Added before the eye, and the ids below are expected in that same order.
    avatar.fashionInfo().equippedItems.Add(hair);
    avatar.fashionInfo().equippedItems.Add(eye);

    const auto fromAvatar = Parameter::CreateFromAvatarData(avatar);
    EXPECT_EQ(fromAvatar.ItemIds, (std::vector<std::string>{"hair_003", "eye_003"}));
    // The step arrives unchanged. Had it been divided by 100, it would be 0.03 and round to 0.
    EXPECT_EQ(fromAvatar.FaceParam.EyeOffset[0], 3);
    // Without a position the avatar stands unmoved at scale 1.
    EXPECT_EQ(fromAvatar.ClientAvatarPosition.Scale, 1);
    EXPECT_EQ(fromAvatar.ClientAvatarPosition.X, 0);

    ClientAvatarPosition placed;
    placed.Y = -3;
    EXPECT_EQ(Parameter::CreateFromAvatarData(avatar, placed).ClientAvatarPosition.Y, -3);

    // A bare list of wire items has no avatar behind it, but it gets the same default position.
    const std::vector<pb::EquippedItem> wire{eye};
    const auto fromWire = Parameter::CreateFromProtoEquippedItems(wire);
    EXPECT_EQ(fromWire.ItemIds, std::vector<std::string>{"eye_003"});
    EXPECT_EQ(fromWire.ClientAvatarPosition.Scale, 1);

    // Starts from a Y of -3, so the reset to 0 is a visible change.
    auto moved = Parameter({"a"}, FaceParam(), placed);
    moved.SetAvatarPositionToDefault();
    EXPECT_EQ(moved.ClientAvatarPosition.Y, 0);
    EXPECT_EQ(moved.ClientAvatarPosition.Scale, 1);
}

TEST(ThumbnailCreatorParameter, TwoOutfitsNeverShareAKeyButThePositionTakesNoPart) {
    FaceParam bigEyes;
    // Only the first of the three eye values differs from the default face, and that must be
    // enough to make another key.
    bigEyes.EyeOffset = {2, 0, 0};
    ClientAvatarPosition elsewhere;
    elsewhere.X = 4;
    const Parameter base({"dress", "hair"}, FaceParam(), ClientAvatarPosition());
    struct Other {
        const char* what;
        Parameter parameter;
    };
    // The swapped ids show that order counts. The id repeated two more times would cancel itself
    // out in a hash that merely XORs the ids, so this case rules out such a hash.
    for (const Other& other : {Other{"ids swapped", Parameter({"hair", "dress"}, FaceParam(), ClientAvatarPosition())},
                               Other{"an id twice", Parameter({"dress", "hair", "hair", "hair"}, FaceParam(), {})},
                               Other{"other face", Parameter({"dress", "hair"}, bigEyes, ClientAvatarPosition())},
                               Other{"no ids", Parameter({}, FaceParam(), ClientAvatarPosition())}}) {
        EXPECT_FALSE(base == other.parameter) << other.what;
        // Unequal keys may share a hash in general; these particular samples are required not to.
        EXPECT_NE(base.GetHashCode(), other.parameter.GetHashCode()) << other.what;
    }
    const Parameter moved({"dress", "hair"}, FaceParam(), elsewhere);
    EXPECT_TRUE(base == moved);
    // Equal parameters must have equal hashes, or a hashed container would not find a moved avatar
    // under its key.
    EXPECT_EQ(base.GetHashCode(), moved.GetHashCode());
    // The standard hash gives the same value, so a parameter can be the key of an unordered
    // container as it is.
    EXPECT_EQ(std::hash<Parameter>()(base), base.GetHashCode());
}

TEST(ThumbnailCreatorParameter, ARoomFromADraftOrWithoutHiddenLayersHidesNothing) {
    Tamsine::SaveData::CoordRoomDraftData draft;
    draft.RoomItemIdList = std::vector<std::string>{"space01", "top01"};
    draft.PostFilterOptionData = Tamsine::Coord::PostFilterOptionData(std::string("filter1"));
    const ThumbnailCreator::CreateRoomParameter fromDraft(draft);
    EXPECT_EQ(fromDraft.ItemIds, (std::vector<std::string>{"space01", "top01"}));
    EXPECT_EQ(fromDraft.PostFilterOptionData.FilterId(), "filter1");
    // The draft sets only a filter, so the blur falls back to none.
    EXPECT_EQ(fromDraft.PostBlurOptionData.BlurType(), pb::BlurOption_BlurTypeEnum_NONE);
    EXPECT_TRUE(fromDraft.HideRoomLayerTypes.empty());

    // A draft in which nothing was set gives an empty list of ids and does not fail.
    EXPECT_TRUE(ThumbnailCreator::CreateRoomParameter(Tamsine::SaveData::CoordRoomDraftData()).ItemIds.empty());
    // No value at all for the hidden layers is treated like an empty list.
    const ThumbnailCreator::CreateRoomParameter given({"space01"}, {}, {}, std::nullopt);
    EXPECT_TRUE(given.HideRoomLayerTypes.empty());
    const ThumbnailCreator::CreateRoomParameter hiding({"space01"}, {}, {},
                                                       std::vector{Tamsine::LayerDefine::LayerType::RoomFront});
    EXPECT_EQ(hiding.HideRoomLayerTypes, std::vector{Tamsine::LayerDefine::LayerType::RoomFront});
}

// Requests that end before a rig is needed.
class ThumbnailCreatorEndTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
    // Declared after the clock, so it is destroyed while the clock still exists.
    ThumbnailCreator creator{true};
};

TEST_F(ThumbnailCreatorEndTest, ACancelledRequestGivesNullEveryFormAndMakesNoRig) {
    Engine::CancellationTokenSource cancelled;
    // Cancelled before the first call, so each request meets a token that has already ended.
    cancelled.Cancel();
    const auto head = ThumbnailCreator::ThumbnailType::Head;
    const auto png = ThumbnailCreator::ImageType::Png;
    const Engine::Color white(1, 1, 1, 1);

    auto bytes = creator.CreateSingleThumbnailAsync(Parameter({"a"}, {}, {}), head, png, white, cancelled.Token());
    // No bytes to decode: null rather than an empty or failed texture.
    auto decoded = creator.CreateSingleThumbnailTextureAsync(Parameter({"a"}, {}, {}), head, png, white,
                                                             cancelled.Token());
    auto full = creator.CreateBodyWithRoomThumbnailTextureAsync({Parameter({"a"}, {}, {})}, {}, {}, cancelled.Token());
    // No frame was advanced, so the three tasks must already be complete when the calls return.
    // Cancellation counts as a normal end with no result, not as a fault.
    ASSERT_TRUE(bytes.IsCompletedSuccessfully() && decoded.IsCompletedSuccessfully() && full.IsCompletedSuccessfully());
    EXPECT_FALSE(bytes.Result());
    EXPECT_EQ(decoded.Result(), nullptr);
    EXPECT_EQ(full.Result(), nullptr);
    // Three requests were made and still nothing was set up for drawing.
    EXPECT_EQ(creator.Atelier(), nullptr);

    creator.Dispose();
    // No token is passed here, so it is the disposal alone that ends the request with null.
    auto afterDispose = creator.CreateThumbnailTextureAsync({Parameter({"a"}, {}, {})}, head, png, white);
    ASSERT_TRUE(afterDispose.IsCompletedSuccessfully());
    EXPECT_EQ(afterDispose.Result(), nullptr);
}

TEST_F(ThumbnailCreatorEndTest, ATypeWithoutAConfigurationFailsTheRequest) {
    auto request = creator.CreateSingleThumbnailAsync(Parameter({"a"}, {}, {}), ThumbnailCreator::ThumbnailType::None,
                                                      ThumbnailCreator::ImageType::Jpg, Engine::Color(1, 1, 1, 1));
    // The call itself does not throw: the exception is kept in the task and comes out when the
    // result is read. ConfigOf, called directly, throws at once.
    ASSERT_TRUE(request.IsFaulted());
    EXPECT_THROW(request.Result(), Engine::ArgumentException);
}

}  // namespace ThumbnailCreatorTesting
