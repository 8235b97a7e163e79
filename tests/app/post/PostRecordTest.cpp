/*
 * These tests pin down how post records are built from server messages and how their derived
 * values react afterwards. Pictures are written as JSON, parsed into a protobuf message and handed
 * to the PostThumbInfo constructor, whose fields are then compared with the input. The edge
 * colours and the like count are instead read through reactive values, where a test changes the
 * source and reads the same value again. Tests that need post owners share a fixture holding the
 * follow and fan models, and the publish option rules are checked as a full table of option
 * against owner.
 */
#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/PublishOptionExtension.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/ToggleModel.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "tests/support/LogCapture.h"

namespace PostRecordTesting {
namespace {

using Tamsine::Post::PostInfo;
using Tamsine::Post::PostThumbInfo;
using PostType = PostInfo::PostType;

// An in-memory ban list, so each test decides exactly which ids count as banned.
class BannedIds final : public Tamsine::Master::IBannedGiphyMaster {
public:
    explicit BannedIds(std::set<std::string> ids) : ids(std::move(ids)) {}
    // The set compares std::string keys only, so the view has to be copied into a string before
    // the lookup.
    bool Contains(std::string_view url) const override { return ids.count(std::string(url)) > 0; }
    std::set<std::string> ids;
};

// Parses one picture from protobuf JSON. The check is EXPECT and not ASSERT because gtest's ASSERT
// macros return nothing and so can't be used in a function with a result. Malformed JSON therefore
// marks the test as failed and prints the text, but the caller still carries on with whatever
// message is left.
pb::PostImage ImageOf(const std::string& json) {
    pb::PostImage image;
    EXPECT_TRUE(google::protobuf::util::JsonStringToMessage(json, &image).ok()) << json;
    return image;
}

// Shared by the tests in which banning plays no part; it is const, so no test can change it for
// another.
const BannedIds noneBanned{{}};

TEST(PostThumbInfoTest, EachContentCaseGivesItsPictureAndNoContentIsRefused) {
    // Each content string is the inside of a JSON object, without outer braces. The rental mark
    // sits in a different field for solo than for mix and mash-up, and the two shop cases carry
    // none, so they must come out as not rental.
    struct Case {
        const char* content;
        bool rental;
    } cases[] = {
        {R"("soloV2": {"isUseRentalItem": true})", true},
        {R"("mixV2": {"isOriginalPostUseRental": true})", true},
        {R"("mashUpV2": {"isOriginalPostUseRental": true})", true},
        {R"("shopSoloV2": {})", false},
        {R"("shopMixV2": {})", false},
    };
    for (const auto& c : cases) {
        const std::string content = c.content;
        // The fragment is spliced in after the shared fields and the brace is closed here. The
        // first case becomes {"imageId": "i1", "thumbUrl": "u1", "soloV2": {"isUseRentalItem":
        // true}}.
        const PostThumbInfo info(ImageOf(R"({"imageId": "i1", "thumbUrl": "u1", )" + content + "}"), noneBanned);
        EXPECT_EQ(info.thumbId, "i1") << content;
        EXPECT_EQ(info.thumbUrl, "u1") << content;
        EXPECT_EQ(info.IsRentalPost, c.rental) << content;
        // No blur or filter option: none.
        EXPECT_EQ(info.blurOptionData.BlurType(), pb::BlurOption_BlurTypeEnum_NONE) << content;
        EXPECT_EQ(info.filterOptionData.FilterId(), "") << content;
        EXPECT_EQ(info.thumbTex.Value(), nullptr);
        EXPECT_EQ(info.avatarTex.Value(), nullptr);
    }
    try {
        // An id alone isn't enough: without one of the content cases the constructor must throw.
        // If it doesn't, FAIL ends the test; an exception of another type passes the catch below
        // and fails the test as well.
        PostThumbInfo invalid(ImageOf(R"({"imageId": "x"})"), noneBanned);
        FAIL() << "a picture without content was accepted";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_EQ(error.Message(), "Invalid PostImage.ContentCase");
    }
}

TEST(PostThumbInfoTest, BannedGifStickersAreLeftOutAndOnlyGifStickersCanBeBanned) {
    const BannedIds banned{{"gif-bad", "gif-bad2"}};
    // Four stickers go in: two banned GIFs, one allowed GIF, and a TEXT item that shares the
    // banned id "gif-bad". Only the two banned GIFs drop out, so two items remain in their
    // original order, with "gif-ok" first.
    const auto image = ImageOf(R"({"imageId": "i", "soloV2": {"decoList": [
        {"category": "GIPHY", "id": "gif-bad"}, {"category": "GIPHY", "id": "gif-ok"},
        {"category": "TEXT", "id": "gif-bad"}, {"category": "GIPHY", "id": "gif-bad2"}]}})");
    const PostThumbInfo info(image, banned);
    ASSERT_EQ(info.decoItems.size(), 2u);
    EXPECT_EQ(info.decoItems[0].Id, "gif-ok");
    EXPECT_EQ(info.decoItems[1].Category, pb::TEXT) << "a banned id under another category stays";
    EXPECT_TRUE(info.useBannedDeco);
    // The message is kept in a named variable for this check: filtering has to work on the
    // record's own items and not erase entries from the input.
    EXPECT_EQ(image.solo_v2().deco_list_size(), 4) << "the caller's message is left as it was";

    // The ban list is the same and not empty, so the flag must depend on an actual match and not
    // on there being banned ids at all.
    const PostThumbInfo clean(ImageOf(R"({"soloV2": {"decoList": [{"category": "GIPHY", "id": "gif-ok"}]}})"), banned);
    EXPECT_FALSE(clean.useBannedDeco);
}

TEST(PostThumbInfoTest, AvatarsSplitByTheirMarkAndOnlyDecorationsGetTheScaleCorrection) {
    // All three item kinds are given scale 150, so that a correction applied to the wrong list
    // would show. The third avatar has no postAvatarType, which tests where an unmarked avatar
    // ends up.
    const PostThumbInfo info(ImageOf(R"({"mixV2": {
        "avatarList": [
            {"avatarId": "1", "name": "mine", "postAvatarType": "ORIGINAL_POST_AVATAR"},
            {"avatarId": "2", "name": "pair", "postAvatarType": "PAIR_AVATAR",
             "fashionList": [{"category": "HAIR", "id": "h", "scale": 150}]},
            {"avatarId": "3", "name": "own"}],
        "roomList": [{"category": "SPACE", "id": "room", "scale": 150}],
        "decoList": [{"category": "GIPHY", "id": "g", "scale": 150}],
        "blurOption": {"blurType": "FRONT_BLUR"}, "filterOption": {"filterId": "sepia"}}})"),
                             noneBanned);
    // Only ORIGINAL_POST_AVATAR moves an avatar to the origin list. The pair avatar and the
    // unmarked one stay with the post in input order, and their text ids arrive as numbers. The
    // sizes are asserted first because the lines after them index into the lists.
    ASSERT_EQ(info.postThumbAvatarInfos.size(), 2u);
    EXPECT_EQ(info.postThumbAvatarInfos[0].avatarId, 2);
    EXPECT_EQ(info.postThumbAvatarInfos[0].avatarName.Value(), "pair");
    EXPECT_EQ(info.postThumbAvatarInfos[1].avatarId, 3);
    ASSERT_EQ(info.originPostThumbAvatarInfos.size(), 1u);
    EXPECT_EQ(info.originPostThumbAvatarInfos[0].avatarId, 1);
    // The combined list is the post's own avatars followed by the origin's, so the ids run 2, 3, 1
    // although the message had them as 1, 2, 3.
    const auto params = info.GetAvatarParams();
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0]->avatarId, 2);
    EXPECT_EQ(params[2]->avatarId, 1) << "the origin's avatars come last";

    // Fashion and room items keep the raw 150, while the decoration is divided by 100 and becomes
    // 1.5.
    EXPECT_FLOAT_EQ(info.postThumbAvatarInfos[0].fashionItems[0].Scale, 150);
    EXPECT_FLOAT_EQ(info.roomItems[0].Scale, 150);
    EXPECT_FLOAT_EQ(info.decoItems[0].Scale, 1.5f);
    EXPECT_EQ(info.GetRoomParam().ItemIds, std::vector<std::string>{"room"});
    EXPECT_EQ(info.blurOptionData.BlurType(), pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    EXPECT_EQ(info.filterOptionData.FilterId(), "sepia");
}

TEST(PostThumbInfoTest, APictureWithTooManyDecorationsKeepsTheFirst64AndWarnsOnce) {
    pb::PostImage image;
    image.set_image_id("crowded");
    // Ids run from d0 to d69, so the id of the last item kept shows which end was cut.
    for (int i = 0; i < 70; ++i) {
        auto* deco = image.mutable_shop_solo_v2()->add_deco_list();
        deco->set_category(pb::TEXT);
        deco->set_id("d" + std::to_string(i));
    }
    // The capture is set up before the record is built, since the warning is raised during
    // construction.
    Engine::Testing::LogCapture logs;
    const PostThumbInfo info(image, noneBanned);
    ASSERT_EQ(info.decoItems.size(), PostThumbInfo::MaxDecoItems);
    // Ending at d63 means the first 64 items were kept and the last six dropped. The single
    // warning below covers all six, not one each.
    EXPECT_EQ(info.decoItems.back().Id, "d63");
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1u);
}

// A thumbnail whose row 0 and last row have their own colours.
std::shared_ptr<Tamsine::ThumbData> Thumb(int width, Engine::Color row0, Engine::Color lastRow) {
    // Three rows keep the edges apart from the middle. Row 1 is opaque black, so reading it by
    // mistake would darken the expected colour.
    auto texture = Engine::Texture2D::Create(width, 3);
    for (int x = 0; x < width; ++x) {
        texture->SetPixel(x, 0, row0);
        texture->SetPixel(x, 1, Engine::Color(0, 0, 0, 1));
        texture->SetPixel(x, 2, lastRow);
    }
    texture->Apply();
    return std::make_shared<Tamsine::ThumbData>(texture);
}

// Within one 8-bit step of each channel.
::testing::AssertionResult Near(const Engine::Color& actual, const Engine::Color& expected) {
    // One step is about 0.0039. A channel of 0.5 falls between 127/255 and 128/255, roughly 0.002
    // from either, so an exact comparison would be too strict for a value rounded to eight bits.
    const float tolerance = 1.0f / 255;
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not "
                                         << ::testing::PrintToString(expected);
}

TEST(PostThumbInfoTest, EdgeColoursFollowTheThumbnailAndReadRowZeroForTheHeader) {
    Engine::TestClock clock;
    PostThumbInfo info;
    // Both colours are fetched once, before any thumbnail is set, and read again after each
    // change. This proves that they follow thumbTex and are not computed only at the time of the
    // call.
    const auto header = info.HeaderColor();
    const auto footer = info.FooterColor();
    const Engine::Color grey(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(header.Value(), grey) << "no thumbnail";
    EXPECT_EQ(footer.Value(), grey);

    // In the transparent case the expected colours are those of blending over white: alpha 0 gives
    // pure white, and black at alpha 0.5 gives 0 * 0.5 + 1 * 0.5 = 0.5. The case without a
    // thumbnail comes last on purpose, as the same record must then fall back from a real colour
    // to grey.
    struct Case {
        const char* name;
        std::shared_ptr<Tamsine::ThumbData> thumb;
        Engine::Color header;
        Engine::Color footer;
    } cases[] = {
        {"750 wide", Thumb(750, Engine::Color(1, 0, 0, 1), Engine::Color(0, 0, 1, 1)), Engine::Color(1, 0, 0, 1),
         Engine::Color(0, 0, 1, 1)},
        {"10 wide", Thumb(10, Engine::Color(0, 1, 0, 1), Engine::Color(0.2f, 0.2f, 0.2f, 1)), Engine::Color(0, 1, 0, 1),
         Engine::Color(0.2f, 0.2f, 0.2f, 1)},
        {"transparent", Thumb(750, Engine::Color(0, 0, 0, 0), Engine::Color(0, 0, 0, 0.5f)), Engine::Color(1, 1, 1, 1),
         Engine::Color(0.5f, 0.5f, 0.5f, 1)},
        {"none", nullptr, grey, grey},
    };
    for (const auto& c : cases) {
        info.thumbTex.SetValue(c.thumb);
        EXPECT_TRUE(Near(header.Value(), c.header)) << c.name;
        EXPECT_TRUE(Near(footer.Value(), c.footer)) << c.name;
    }
}

TEST(PostThumbInfoTest, A750WideEdgeIsSampledAt16PointsAndANarrowOneAtEveryPixel) {
    Engine::TestClock clock;
    // Row 0 white except every 49th pixel black: only the sampled points count.
    auto wide = Engine::Texture2D::Create(750, 1);
    // Multiples of 49 below 750 run from 0 to 735, which makes 16 black pixels. If a single sample
    // landed anywhere else, white would enter the average and the result would no longer be
    // exactly black.
    for (int x = 0; x < 750; ++x) wide->SetPixel(x, 0, x % 49 == 0 ? Engine::Color(0, 0, 0, 1) : Engine::Color(1, 1, 1, 1));
    wide->Apply();
    PostThumbInfo info;
    info.thumbTex.SetValue(std::make_shared<Tamsine::ThumbData>(wide));
    EXPECT_EQ(info.HeaderColor().Value(), Engine::Color(0, 0, 0, 1)) << "x = 0, 49, ..., 735";

    // Ten pixels, one of them black: each one counts once.
    auto narrow = Engine::Texture2D::Create(10, 1);
    // Nine white pixels and one black average to 9 / 10 = 0.9. Skipping the pixel at x = 3 would
    // give 1, and counting any pixel twice would shift the value too.
    for (int x = 0; x < 10; ++x) narrow->SetPixel(x, 0, x == 3 ? Engine::Color(0, 0, 0, 1) : Engine::Color(1, 1, 1, 1));
    narrow->Apply();
    info.thumbTex.SetValue(std::make_shared<Tamsine::ThumbData>(narrow));
    EXPECT_NEAR(info.HeaderColor().Value().r, 0.9f, 1e-5);
}

// Supplies owners for the tests on publish options and post records. The user models point into
// the fan model and use entries from the follow model, so both are fixture members and outlive the
// models that a test body creates.
class OwnerFixture : public ::testing::Test {
protected:
    // An owner with the given follow relation and fan-club status.
    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> Owner(pb::FollowRelation::Enum relation,
                                                                pb::FanclubJoinStatus::Enum fan) {
        pb::UserProfileSummary profile;
        // Every owner gets a fresh id, owner0, owner1 and so on, so the follow entries added under
        // one id don't mix with those of another owner in the same test.
        profile.set_mid("owner" + std::to_string(next++));
        profile.set_fanclub_join_status(fan);
        // The same relation is given to both the following and the followed entry, which keeps the
        // two sides consistent. The closing false marks the user as somebody other than the
        // player.
        return std::make_shared<Tamsine::ClientUser::ClientUserModel>(
            profile, &fans, follows.AddFollowingInfo(profile.mid(), relation),
            follows.AddFollowedInfo(profile.mid(), relation), false);
    }

    // Members are built from top to bottom and destroyed in reverse, so the clock exists before
    // the two models and is still there when they go.
    Engine::TestClock clock;
    Tamsine::UserFollowModel follows{nullptr, nullptr};
    Tamsine::UserFanModel fans{nullptr};
    int next = 0;
};

using CanRelationTest = OwnerFixture;

TEST_F(CanRelationTest, EachOptionAgainstEachOwnerState) {
    using O = pb::MixMashUpPublishOption;
    const auto noFan = pb::FanclubJoinStatus::NONE;
    // The last two owners separate friendship from fan status: the joined fan has no follow
    // relation, while the pending fan is also a friend. A pending status must not count as joined,
    // so FANCLUB refuses that owner, yet FRIEND_WITH_FANCLUB lets the same owner through as a
    // friend.
    struct OwnerState {
        const char* name;
        pb::FollowRelation::Enum relation;
        pb::FanclubJoinStatus::Enum fan;
    } owners[] = {
        {"stranger", pb::FollowRelation::NO_RELATION, noFan},
        {"followed by me", pb::FollowRelation::FOLLOWING, noFan},
        {"follows me", pb::FollowRelation::FOLLOWER, noFan},
        {"friend", pb::FollowRelation::FRIEND, noFan},
        {"joined fan", pb::FollowRelation::NO_RELATION, pb::FanclubJoinStatus::JOINED},
        {"pending fan", pb::FollowRelation::FRIEND, pb::FanclubJoinStatus::PENDING},
    };
    // Rows: options NONE, ALL, FOLLOWER, FRIEND, FRIEND_WITH_FANCLUB, FANCLUB, DISABLE, 99, -1;
    // columns: the owners above, then no owner.
    struct Row {
        // A plain int lets the rows carry 99 and -1 beside the named options; such values must be
        // refused for everyone. In the FOLLOWER row the direction matters: an owner followed by me
        // passes, one who merely follows me does not.
        int option;
        bool allowed[7];
    } rows[] = {
        {O::NONE, {false, false, false, false, false, false, false}},
        {O::ALL, {true, true, true, true, true, true, true}},
        {O::FOLLOWER, {false, true, false, true, false, true, false}},
        {O::FRIEND, {false, false, false, true, false, true, false}},
        {O::FRIEND_WITH_FANCLUB, {false, false, false, true, true, true, false}},
        {O::FANCLUB, {false, false, false, false, true, false, false}},
        {O::DISABLE, {false, false, false, false, false, false, false}},
        {99, {false, false, false, false, false, false, false}},
        {-1, {false, false, false, false, false, false, false}},
    };
    // The vector keeps the models alive while raw pointers to them are passed below, and its order
    // has to match the columns of the table.
    std::vector<std::shared_ptr<Tamsine::ClientUser::ClientUserModel>> models;
    for (const auto& owner : owners) models.push_back(Owner(owner.relation, owner.fan));
    for (const auto& row : rows) {
        const auto option = static_cast<pb::MixMashUpPublishOption::Enum>(row.option);
        for (std::size_t i = 0; i < models.size(); ++i)
            EXPECT_EQ(Tamsine::Post::PublishOptionExtension::CanRelation(option, models[i].get()), row.allowed[i])
                << "option " << row.option << ", " << owners[i].name;
        // Without an owner there is no relation to test, so ALL is the one option that still
        // allows it.
        EXPECT_EQ(Tamsine::Post::PublishOptionExtension::CanRelation(option, nullptr), row.allowed[6])
            << "option " << row.option << ", no owner";
    }
}

using PostInfoTest = OwnerFixture;

// Builds a solo post in which only the id, the like toggle, its count and the owner vary. The
// toggle and the owner may be null. The owner is passed in both user positions.
std::shared_ptr<PostInfo> UserPost(std::string id, std::shared_ptr<Tamsine::IToggleModel> like, std::int64_t likes,
                                   PostInfo::UserInfo owner = nullptr) {
    return std::make_shared<PostInfo>(std::move(id), "", pb::NoPostReasonType::NONE, PostInfo::ThumbInfos{}, 0, "", false,
                                      false, owner, owner, std::move(like), likes, 0, PostType::Solo, nullptr,
                                      pb::PostLabelType::NONE, 0, 0, false, false, pb::MixMashUpPublishOption::ALL,
                                      pb::MixMashUpPublishOption::ALL, "", "", std::vector<std::string>{"t"}, 5);
}

// A like toggle whose requests never answer: only what the user does moves it.
std::shared_ptr<Tamsine::IToggleModel> QuietToggle(bool initial) {
    using Toggle = Tamsine::ToggleModel<pb::LikeToPostResponse, pb::UnlikeToPostResponse>;
    using OnSource = Engine::TaskCompletionSource<Brivel::Net::RpcResult<pb::LikeToPostResponse>>;
    using OffSource = Engine::TaskCompletionSource<Brivel::Net::RpcResult<pb::UnlikeToPostResponse>>;
    // Both request callbacks hold these vectors by shared pointer, so the sources live as long as
    // the toggle does. Each call adds a new source and hands out its task; as nothing completes
    // it, no reply can confirm or roll back the state.
    auto onSources = std::make_shared<std::vector<OnSource>>();
    auto offSources = std::make_shared<std::vector<OffSource>>();
    auto pending = [onSources](Engine::CancellationToken) { return onSources->emplace_back().GetTask(); };
    auto pendingOff = [offSources](Engine::CancellationToken) { return offSources->emplace_back().GetTask(); };
    return std::make_shared<Toggle>(initial, pending, pendingOff, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    true);
}

TEST_F(PostInfoTest, ARecordWithoutIdGetsItsOwnGuid) {
    const auto a = UserPost("", nullptr, 0);
    const auto b = UserPost("", nullptr, 0);
    // A hyphenated GUID has 32 hex digits and 4 hyphens, 36 characters. Parsing and formatting it
    // again returns the same text only if it was already in the standard form.
    EXPECT_EQ(a->postId.size(), 36u);
    EXPECT_EQ(a->postId, Engine::Guid::Parse(a->postId).ToString()) << "lower-case hyphenated";
    EXPECT_NE(a->postId, b->postId);
    EXPECT_EQ(UserPost("p1", nullptr, 0)->postId, "p1");
}

TEST_F(PostInfoTest, TheLikeCountFollowsTheToggleButNotItsStartingState) {
    // The toggle starts on and the count at 10, so 10 already includes the user's own like. Adding
    // it again would show 11; switching off must give 9, and switching on again 10.
    auto like = QuietToggle(true);
    const auto post = UserPost("p", like, 10);
    EXPECT_EQ(post->likeCount.Value(), 10) << "the server's like is counted already";
    like->SetIsOn(false);
    EXPECT_EQ(post->likeCount.Value(), 9);
    like->SetIsOn(true);
    EXPECT_EQ(post->likeCount.Value(), 10);

    // Here the like is not yet included, so switching on would need one more than the largest
    // 64-bit value, and the count stays at the limit. Switching off must then return to the limit
    // and not one below it, so the count can't be found by subtracting from the capped number.
    auto atTop = QuietToggle(false);
    const auto full = UserPost("q", atTop, std::numeric_limits<std::int64_t>::max());
    atTop->SetIsOn(true);
    EXPECT_EQ(full->likeCount.Value(), std::numeric_limits<std::int64_t>::max()) << "no overflow";
    atTop->SetIsOn(false);
    EXPECT_EQ(full->likeCount.Value(), std::numeric_limits<std::int64_t>::max()) << "back at the server's value";
}

TEST_F(PostInfoTest, DerivedFlagsAndTheShopForm) {
    pb::UserProfileSummary me;
    me.set_mid("me");
    // The closing true makes this user the player, and that mark is what IsSelfPost depends on;
    // the follow entries can be null here.
    auto self = std::make_shared<Tamsine::ClientUser::ClientUserModel>(me, &fans, nullptr, nullptr, true);
    EXPECT_TRUE(UserPost("p", nullptr, 0, self)->IsSelfPost());
    EXPECT_FALSE(UserPost("p", nullptr, 0, self)->IsSelfOriginPost()) << "a solo post has no origin";
    EXPECT_FALSE(UserPost("p", nullptr, 0, Owner(pb::FollowRelation::FRIEND, pb::FanclubJoinStatus::NONE))->IsSelfPost());

    // The shop form takes a PostShopInfo where the user form takes two users. What belongs to user
    // posts, such as caption, tags, creation time and the mix and mash-up counts, must come out
    // empty or zero, and a missing owner must make IsSelfPost false and not fail.
    PostInfo shop("s", "s", pb::NoPostReasonType::NONE, {}, 1, "", false, false, pb::PostShopInfo{}, nullptr, 3, 4,
                  PostType::ShopMix, nullptr, pb::PostLabelType::NONE, true, false, pb::MixMashUpPublishOption::ALL,
                  pb::MixMashUpPublishOption::ALL, "u");
    EXPECT_TRUE(shop.IsShopPost());
    EXPECT_FALSE(shop.IsSelfPost());
    EXPECT_EQ(shop.ownerUserInfo, nullptr);
    EXPECT_EQ(shop.captionBody, "");
    EXPECT_TRUE(shop.captionTagNames.empty());
    EXPECT_EQ(shop.createTime, 0);
    EXPECT_EQ(shop.mixCount.Value(), 0);
    EXPECT_EQ(shop.mashUpCount.Value(), 0);
    EXPECT_TRUE(shop.isPinned.Value());
}

TEST_F(PostInfoTest, DisposeCancelsTheRenderingsStillRunning) {
    auto running = std::make_shared<PostThumbInfo>();
    // Setting a token source by hand stands in for a rendering in progress. The other record keeps
    // its default null, so Dispose must skip thumbnails that have nothing to cancel.
    running->tokenSource = std::make_shared<Engine::CancellationTokenSource>();
    auto idle = std::make_shared<PostThumbInfo>();
    PostInfo post("p", "p", pb::NoPostReasonType::NONE, {running, idle}, 2, "", false, false, nullptr, nullptr, nullptr,
                  0, 0, PostType::Solo, nullptr, pb::PostLabelType::NONE, 0, 0, false, false,
                  pb::MixMashUpPublishOption::ALL, pb::MixMashUpPublishOption::ALL, "", "", {}, 0);
    post.Dispose();
    // The test holds its own shared pointers to the thumbnails, so their state can still be read
    // after the post has been disposed.
    EXPECT_TRUE(running->tokenSource->IsCancellationRequested());
    EXPECT_EQ(idle->tokenSource, nullptr);
}

}  // namespace
}  // namespace PostRecordTesting
