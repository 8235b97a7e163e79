// Wire shape of the account, avatar, item and master-data schemas: worked byte examples, the RPC
// paths of their services, the file layout the descriptors carry, and the edge cases of decoding,
// merging and oneofs.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/empty.pb.h>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "proto/auth.grpc.pb.h"
#include "proto/auth.pb.h"
#include "proto/avatar.grpc.pb.h"
#include "proto/avatar.pb.h"
#include "proto/common.pb.h"
#include "proto/develop.grpc.pb.h"
#include "proto/develop.pb.h"
#include "proto/item_enum.pb.h"
#include "proto/master.grpc.pb.h"
#include "proto/master.pb.h"
#include "proto/sandbox.grpc.pb.h"
#include "proto/system.grpc.pb.h"
#include "proto/top.grpc.pb.h"
#include "proto/top.pb.h"
#include "proto/user.grpc.pb.h"
#include "proto/user.pb.h"
#include "proto/useritem.grpc.pb.h"
#include "proto/useritem.pb.h"
#include "proto/validate/validate.pb.h"
#include "WireTestSupport.h"

namespace {

using google::protobuf::DescriptorPool;
using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using WireTest::Build;
using WireTest::Bytes;
using WireTest::Hex;
using WireTest::Kind;
using WireTest::Parse;
using WireTest::Rpc;
using WireTest::WorkedExample;

// ---------------------------------------------------------------------------------------------
// Worked byte examples: each message encodes to exactly these bytes and decodes back to itself.

void AddPushType(pb::UpdateUserPushSettingRequest& m, pb::PushType::Enum type, bool isOn) {
    // Each call appends another entry and creates the enclosing push setting on first use. A false
    // flag is a proto3 default and is not written: with type 1, off gives an entry of 2 bytes, 08
    // 01, and on gives 4 bytes, 08 01 10 01.
    auto* entry = m.mutable_push_setting()->add_push_settings();
    entry->set_type(type);
    entry->set_is_on(isOn);
}

// Fills a period nested three messages deep, which is why the lengths in the examples stack up.
// For 23:00 to 07:00 the start is 08 17 and the end 08 07, with the zero minutes left out.
// Together with their tags and lengths they make 8 bytes, the period with its flag 12, and the
// outer setting 14, or 0e.
void SetQuietHours(pb::UpdateUserPushSettingRequest& m, int startHours, int startMinutes, int endHours,
                   int endMinutes, bool isOn) {
    auto* periodSetting = m.mutable_push_setting()->mutable_push_time_period_setting();
    auto* period = periodSetting->mutable_time_period();
    // Calling mutable_start_time creates the message even if both numbers are zero. Midnight is
    // therefore written as the present but empty record 0a 00, not dropped.
    period->mutable_start_time()->set_hours(startHours);
    period->mutable_start_time()->set_minutes(startMinutes);
    period->mutable_end_time()->set_hours(endHours);
    period->mutable_end_time()->set_minutes(endMinutes);
    periodSetting->set_is_on(isOn);
}

// Each row holds a test name, a message and its exact bytes in hex. A tag is the field number
// times 8 plus the wire type, written as a varint, so numbers from 16 up need two bytes: field 16
// holding a message gives 16 * 8 + 2 = 130, or 82 01. The 00 after it is the length of an empty
// message. Scalars at their default value are left out, which is why several rows expect no bytes
// at all.
const WorkedExample kWorkedExamples[] = {
    // auth.proto
    {"SignInResponseAddAvatarInfoTakesTwoByteTag",
     Build<pb::SignInResponse>([](auto& m) { m.mutable_add_avatar_info(); }), "82 01 00"},
    {"SignInResponseRoomItemTakesTwoByteTag",
     Build<pb::SignInResponse>([](auto& m) { m.add_avatar_room_items(); }), "8a 01 00"},
    {"SignInResponseBillingStopTakesTwoByteTag",
     Build<pb::SignInResponse>([](auto& m) { m.mutable_billing_stop(); }), "92 01 00"},
    {"SignInResponseRefundStartTakesTwoByteTag",
     Build<pb::SignInResponse>([](auto& m) { m.mutable_refund_start(); }), "9a 01 00"},
    {"SignInResponseWritesFieldsInNumberOrder", Build<pb::SignInResponse>([](auto& m) {
         // The setters run from the highest field number to the lowest, 19 down to 1, to show that
         // call order does not matter. The bytes still start with result (08 01) and end with
         // refund_start (9a 01 02 08 01).
         m.mutable_refund_start()->set_refund_start_status(true);
         m.mutable_add_avatar_info()->set_add_avatar_number(1);
         m.mutable_refresh_token()->set_token("r");
         m.add_wish_list("w");
         m.set_server_time(1);
         m.mutable_access_token()->set_token("a");
         m.set_result(pb::SignInResponse::SUCCESS);
     }),
     "08 01 12 03 0a 01 61 18 01 2a 01 77 6a 03 0a 01 72 82 01 02 08 01 9a 01 02 08 01"},
    {"SignUpRequest", Build<pb::SignUpRequest>([](auto& m) {
         m.set_device_id("d");
         // Varints carry seven bits a byte, lowest group first. 300005 is 101 + 39 * 128 + 18 *
         // 16384, so it becomes e5 a7 12, with the top bit set on all but the last byte.
         m.set_app_id(300005);
         m.set_country_code("JP");
     }),
     "0a 01 64 10 e5 a7 12 2a 02 4a 50"},
    {"SignUpResponseAlreadyRegistered", Build<pb::SignUpResponse>([](auto& m) {
         m.set_result(pb::SignUpResponse::ALREADY_REGISTERED);
         m.set_uid("u");
         m.set_today_create_count(1);
     }),
     "08 02 12 01 75 18 01"},
    {"GuestSignInLeavesTheTokenOut", Build<pb::SignInRequest>([](auto& m) {
         m.set_uid("u1");
         m.set_device_id("d");
         m.set_app_id(300005);
         // An empty string is the default, so setting it writes nothing: the bytes go from field 3
         // (18) straight to field 7 (38), with no tag 32 for field 6.
         m.set_idaas_token("");
         m.set_sign_in_type(pb::SignInType::GUEST);
     }),
     "0a 02 75 31 12 01 64 18 e5 a7 12 38 01"},
    {"SocialSignInLeavesTheUidOut", Build<pb::SignInRequest>([](auto& m) {
         // The empty uid disappears in the same way, so the message begins with device_id at tag
         // 12. The token is now present as 32 01 74.
         m.set_uid("");
         m.set_device_id("d");
         m.set_idaas_token("t");
         m.set_sign_in_type(pb::SignInType::SOCIAL);
     }),
     "12 01 64 32 01 74 38 02"},
    {"LinkResponseSuccessIsEmpty",
     Build<pb::LinkResponse>([](auto& m) { m.set_result(pb::LinkResponse::SUCCESS); }), ""},
    {"LinkResponseAlreadyLink",
     Build<pb::LinkResponse>([](auto& m) { m.set_result(pb::LinkResponse::ALREADY_LINK); }), "08 02"},
    {"LinkRequestApple", Build<pb::LinkRequest>([](auto& m) {
         m.set_jwt_token("j");
         m.set_platform(pb::PlatformType::APPLE);
     }),
     "0a 01 6a 10 02"},
    {"WakeupResponseUndefinedThreeStays",
     Build<pb::WakeupResponse>([](auto& m) { m.set_result(static_cast<pb::WakeupResponse::ResultType>(3)); }),
     "08 03"},
    {"WakeupResponseClientUpdateRequired",
     Build<pb::WakeupResponse>([](auto& m) { m.set_result(pb::WakeupResponse::CLIENT_UPDATE_REQUIRED); }), "08 05"},
    {"RefreshAccessTokenInvalidRefreshToken", Build<pb::RefreshAccessTokenResponse>([](auto& m) {
         m.set_result(pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN);
     }),
     "08 07"},
    {"RefreshAccessTokenRequest", Build<pb::RefreshAccessTokenRequest>([](auto& m) {
         m.set_refresh_token("r");
         m.set_device_id("d");
     }),
     "0a 01 72 12 01 64"},
    {"GetLinkProvidersIsPacked", Build<pb::GetLinkProvidersResponse>([](auto& m) {
         // Repeated enums are packed in proto3: one tag and one length cover all elements, giving
         // 0a 02 and then the numbers 1 and 2, rather than a tag for each.
         m.add_platforms(pb::PlatformType::GOOGLE);
         m.add_platforms(pb::PlatformType::APPLE);
     }),
     "0a 02 01 02"},
    {"EmptyRequestAndReplyAreZeroBytes", Build<google::protobuf::Empty>([](auto&) {}), ""},
    {"AccessTokenWithExpiry", Build<pb::AccessToken>([](auto& m) {
         m.set_token("t");
         // 150 does not fit in seven bits: 22 with the continuation bit set is 96, and the
         // remaining 1 * 128 gives 01.
         m.set_expire_at(150);
     }),
     "0a 01 74 10 96 01"},

    // user.proto
    {"RecommendUserListRequestIsEmpty", Build<pb::GetRecommendUserListRequest>([](auto&) {}), ""},
    {"UserPushSettingRequestIsEmpty", Build<pb::GetUserPushSettingRequest>([](auto&) {}), ""},
    {"BlockedUserListFirstPageIsEmpty",
     Build<pb::GetBlockedUserListRequest>([](auto& m) { m.set_offset_id(""); }), ""},
    {"BlockUserRequest", Build<pb::BlockUserRequest>([](auto& m) { m.set_target_user_mid("abc"); }),
     "0a 03 61 62 63"},
    {"BlockUserLimitExceeded",
     Build<pb::BlockUserResponse>([](auto& m) { m.set_result(pb::BlockUserResponse::LIMIT_EXCEEDED); }), "08 04"},
    {"BlockUserNoneIsEmpty", Build<pb::BlockUserResponse>([](auto&) {}), ""},
    {"PushTypePostLikeOff",
     Build<pb::UpdateUserPushSettingRequest>([](auto& m) { AddPushType(m, pb::PushType::POST_LIKE, false); }),
     "0a 04 12 02 08 01"},
    {"PushTypePostLikeOn",
     Build<pb::UpdateUserPushSettingRequest>([](auto& m) { AddPushType(m, pb::PushType::POST_LIKE, true); }),
     "0a 06 12 04 08 01 10 01"},
    {"GlobalPushOffIsAPresentEmptyPart", Build<pb::UpdateUserPushSettingRequest>([](auto& m) {
         // The false flag takes no bytes, but the message around it was created and is written as
         // 1a 00. A reader can thus tell "switched off" from a request that does not mention the
         // global setting.
         m.mutable_push_setting()->mutable_global_push_setting()->set_is_on(false);
     }),
     "0a 02 1a 00"},
    {"GlobalPushOn", Build<pb::UpdateUserPushSettingRequest>([](auto& m) {
         m.mutable_push_setting()->mutable_global_push_setting()->set_is_on(true);
     }),
     "0a 04 1a 02 08 01"},
    {"QuietHoursOnFrom2300To0700",
     Build<pb::UpdateUserPushSettingRequest>([](auto& m) { SetQuietHours(m, 23, 0, 7, 0, true); }),
     "0a 0e 0a 0c 0a 08 0a 02 08 17 12 02 08 07 10 01"},
    {"QuietHoursOffFrom0000To0630",
     Build<pb::UpdateUserPushSettingRequest>([](auto& m) { SetQuietHours(m, 0, 0, 6, 30, false); }),
     "0a 0c 0a 0a 0a 08 0a 00 12 04 08 06 10 1e"},
    {"DeleteUserOtherWithText", Build<pb::DeleteUserRequest>([](auto& m) {
         // The reason code jumps to 9 for OTHER, and the free text follows as field 2.
         m.set_reason_cd(pb::DeleteUserReasonCode::OTHER);
         m.set_reason("abc");
     }),
     "08 09 12 03 61 62 63"},
    {"DeleteUserTooManyErrors",
     Build<pb::DeleteUserRequest>([](auto& m) { m.set_reason_cd(pb::DeleteUserReasonCode::TOO_MANY_ERRORS); }),
     "08 01"},
    {"DeleteUserUnassignedReasonSeven",
     Build<pb::DeleteUserRequest>([](auto& m) { m.set_reason_cd(static_cast<pb::DeleteUserReasonCode::Enum>(7)); }),
     "08 07"},
    {"BlockedUserListPage", Build<pb::GetBlockedUserListResponse>([](auto& m) {
         auto* entry = m.add_user_list();
         entry->set_id("b");
         // The call is made for its side effect: it creates an empty profile, written as 12 00.
         // With the three bytes of the id that makes an entry of 5 bytes.
         entry->mutable_profile();
         m.set_has_next(true);
     }),
     "0a 05 0a 01 62 12 00 10 01"},

    // useritem.proto
    {"WornEyeWithoutOptionsIsCategoryAndId", Build<pb::EquippedItem>([](auto& m) {
         // EYE is 21, hex 15. No other field is set, so the worn item is only its category and id.
         m.set_category(pb::EYE);
         m.set_id("e");
     }),
     "08 15 12 01 65"},
    {"EquippedItemFlipTakesTwoByteTag", Build<pb::EquippedItem>([](auto& m) { m.set_is_flip(true); }),
     "80 01 01"},
    {"EquippedItemEyeDistance", Build<pb::EquippedItem>([](auto& m) { m.set_eye_distance(3); }), "88 01 03"},
    {"EquippedItemHairBrightness", Build<pb::EquippedItem>([](auto& m) { m.set_hair_brightness(2); }),
     "90 01 02"},
    {"EquippedItemEyeColorTint", Build<pb::EquippedItem>([](auto& m) { m.set_eye_color_tint(4); }), "98 01 04"},
    {"NegativeCoordinateIsATenByteVarint", Build<pb::EquippedItem>([](auto& m) { m.set_coordinate_x(-1); }),
     "28 ff ff ff ff ff ff ff ff ff 01"},
    {"HashTagDecoration", Build<pb::EquippedItem>([](auto& m) {
         // HASH_TAG is 42, hex 2a. The text and the decoration category are length-prefixed, the
         // latter with 0d for its 13 characters, and fields that were not set leave no gap marker
         // between the tags.
         m.set_category(pb::HASH_TAG);
         m.set_id("1");
         m.set_coordinate_x(10);
         m.set_text("tag");
         m.set_deco_category("HASH_TAG_ITEM");
     }),
     "08 2a 12 01 31 28 0a 4a 03 74 61 67 52 0d 48 41 53 48 5f 54 41 47 5f 49 54 45 4d"},
    {"HeadTiltedTheOtherWay", Build<pb::AvatarPosition>([](auto& m) { m.set_head_rotate(-18000); }),
     "38 b0 f3 fe ff ff ff ff ff ff 01"},
    {"WishResponseSuccessIsEmpty", Build<pb::WishResponse>([](auto&) {}), ""},
    {"WishResponseCapacityFull",
     Build<pb::WishResponse>([](auto& m) { m.set_result(pb::WishResponse::CAPACITY_FULL); }), "08 01"},
    {"OwnedItemResponseEmpty", Build<pb::OwnedItemResponse>([](auto&) {}), ""},
    {"OwnedItemResponseOneItem", Build<pb::OwnedItemResponse>([](auto& m) {
         // SUCCESS is 1 in this response and so takes two bytes, whereas in WishResponse it is 0
         // and leaves the message empty.
         m.set_result(pb::OwnedItemResponse::SUCCESS);
         auto* item = m.add_items();
         item->set_id("a");
         item->set_count(2);
     }),
     "08 01 12 05 0a 01 61 10 02"},
    {"PinOutfitHistory", Build<pb::PinOutfitHistoryRequest>([](auto& m) { m.set_history_id("h"); }), "0a 01 68"},
    {"UnpinOutfitHistorySameBytes", Build<pb::UnpinOutfitHistoryRequest>([](auto& m) { m.set_historyid("h"); }),
     "0a 01 68"},
    {"ItemDetailShopEndingAndItem", Build<pb::ItemDetail>([](auto& m) {
         // item_id is field 3 and lies outside the oneof that holds shop and extra, so setting it
         // leaves the shop entry in place and both are written.
         m.mutable_shop()->set_end_time(5);
         m.set_item_id("i");
     }),
     "0a 02 18 05 1a 01 69"},
    {"ItemDetailExtra", Build<pb::ItemDetail>([](auto& m) { m.mutable_extra()->set_desc("d"); }),
     "12 03 0a 01 64"},
    {"GetItemDetailWithoutDetailIsEmpty", Build<pb::GetItemDetailResponse>([](auto&) {}), ""},

    // common.proto
    {"ItemIdAndAmount", Build<pb::ItemIdAndAmount>([](auto& m) {
         // The category and rarity are written as plain numbers: DRESS is 10 (0a) and SR is 3.
         m.set_item_id("a");
         m.set_amount(2);
         m.set_category(pb::DRESS);
         m.set_rarity(pb::ItemRarity::SR);
     }),
     "0a 01 61 10 02 18 0a 20 03"},
    {"ItemIdAndAmountDefaultsAreEmpty", Build<pb::ItemIdAndAmount>([](auto&) {}), ""},
    {"ItemIdAndAmountUnnamedCategory",
     Build<pb::ItemIdAndAmount>([](auto& m) { m.set_category(static_cast<pb::ItemCategory>(102)); }), "18 66"},
    {"ShopBadgeDefaultsAreEmpty", Build<pb::ShopBadge>([](auto&) {}), ""},
    {"ShopBadgeDiscount", Build<pb::ShopBadge>([](auto& m) {
         m.set_badge_type(pb::DISCOUNT);
         m.set_rate(50);
         m.set_spin_count(10);
     }),
     "08 03 10 32 18 0a"},

    // master.proto
    {"MasterDataWithoutMember", Build<pb::MasterData>([](auto& m) {
         // No member of the data oneof is chosen, so nothing follows the name and checksum. The
         // name's length 0b counts its 11 characters.
         m.set_name("ItemMaster1");
         m.set_checksum("c");
     }),
     "0a 0b 49 74 65 6d 4d 61 73 74 65 72 31 12 01 63"},
    {"MasterDataItem", Build<pb::MasterData>([](auto& m) { m.mutable_item(); }), "2a 00"},
    {"MasterDataTheme", Build<pb::MasterData>([](auto& m) { m.mutable_theme(); }), "32 00"},
    {"MasterDataSetting", Build<pb::MasterData>([](auto& m) { m.mutable_setting(); }), "3a 00"},
    {"MasterDataPostCampaign", Build<pb::MasterData>([](auto& m) { m.mutable_post_campaign(); }), "42 00"},
    {"MasterDataBannedGiphy", Build<pb::MasterData>([](auto& m) { m.mutable_banned_giphy(); }), "4a 00"},
    {"MasterDataBannedWordGiphySearch",
     Build<pb::MasterData>([](auto& m) { m.mutable_banned_word_giphy_search(); }), "52 00"},
    {"MasterDataTagCampaign", Build<pb::MasterData>([](auto& m) { m.mutable_tag_campaign(); }), "5a 00"},
    {"ItemRowThemesAndFlags", Build<pb::ItemMaster::Data>([](auto& m) {
         // The theme entry is a nested record of 5 bytes under tag 42. The two flags are fields 9
         // and 10, still low enough for one-byte tags, 48 and 50.
         auto* theme = m.add_theme_infos();
         theme->set_theme_id("t");
         theme->set_theme_order(1);
         m.set_can_present(true);
         m.set_is_init_item(true);
     }),
     "42 05 0a 01 74 10 01 48 01 50 01"},
    {"SettingMasterAllZeroIsEmpty", Build<pb::SettingMaster>([](auto&) {}), ""},
    {"GetMasterRequestFirstStart", Build<pb::GetMasterRequest>([](auto& m) { m.set_language_code("ja"); }),
     "12 02 6a 61"},
    {"GetMasterResponseOneTable", Build<pb::GetMasterResponse>([](auto& m) {
         m.set_hash("h");
         // One chained call creates the table entry, selects its setting member and sets the
         // count. From the inside out the bytes are 10 03, then 3a 02 around them, then 12 04
         // around both.
         m.add_modified_list()->mutable_setting()->set_max_post_pin_count(3);
     }),
     "0a 01 68 12 04 3a 02 10 03"},

    // avatar.proto
    {"UserAvatarInfoThreeWornItems", Build<pb::UserAvatarInfo>([](auto& m) {
         // Repeated messages are never packed: each worn item gets its own tag 32 and length, in
         // the order added. DRESS, HAIR and EYE are 10, 20 and 21, hex 0a, 14 and 15.
         m.add_fashion_list()->set_category(pb::DRESS);
         m.add_fashion_list()->set_category(pb::HAIR);
         m.add_fashion_list()->set_category(pb::EYE);
     }),
     "32 02 08 0a 32 02 08 14 32 02 08 15"},
    {"UserAvatarInfoWithEmptyPlacement", Build<pb::UserAvatarInfo>([](auto& m) {
         m.set_avatar_id(1);
         // Creates the placement without filling it, which adds 2a 00. The decoding test on
         // placements depends on this difference between absent and empty.
         m.mutable_avatar_position();
     }),
     "08 01 2a 00"},
    {"UpdateAvatarNameDefaultsAreEmpty", Build<pb::UpdateAvatarNameRequest>([](auto& m) {
         // Both values equal the defaults, so the request has no bytes, and a receiver cannot tell
         // avatar id 0 from an id that was never set.
         m.set_avatar_id(0);
         m.set_name("");
     }),
     ""},
    {"UpdateAvatarNameNgWord", Build<pb::UpdateAvatarNameResponse>([](auto& m) {
         m.set_result_type(pb::UpdateAvatarNameResponse::NG_WORD);
     }),
     "08 02"},
    {"UpdateAvatarThumbInvalidUrl", Build<pb::UpdateAvatarThumbResponse>([](auto& m) {
         m.set_result_type(pb::UpdateAvatarThumbResponse::INVALID_URL);
     }),
     "08 03"},

    // top.proto
    {"SubMenuNoUnreadIsEmpty", Build<pb::GetSubMenuInfoResponse>([](auto& m) { m.set_unread_count(0); }), ""},
    {"SubMenuUnread150", Build<pb::GetSubMenuInfoResponse>([](auto& m) { m.set_unread_count(150); }),
     "08 96 01"},

    // develop.proto
    {"SendActivityFollowIsEmpty", Build<pb::DevelopSendActivityRequest>([](auto& m) {
         // FOLLOW is the enum's zero value, so choosing it explicitly encodes like an untouched
         // request, while MIX below needs 08 02.
         m.set_activity_type(pb::DevelopSendActivityRequest::ACTIVITY_TYPE_FOLLOW);
     }),
     ""},
    {"SendActivityMix", Build<pb::DevelopSendActivityRequest>([](auto& m) {
         m.set_activity_type(pb::DevelopSendActivityRequest::ACTIVITY_TYPE_MIX);
     }),
     "08 02"},
    {"SendItemTwoEqualIdsNoQty", Build<pb::DevelopSendItemRequest>([](auto& m) {
         // A repeated field is a list, not a set: the same id added twice is written twice. The
         // zero quantity is left out.
         m.add_item_id_list("a");
         m.add_item_id_list("a");
         m.set_qty(0);
     }),
     "0a 01 61 0a 01 61"},
    {"ChangeTimeStopOnly", Build<pb::DevelopChangeTimeRequest>([](auto& m) { m.set_is_stop(true); }), "10 01"},
    {"RegisterShopModelPostBreakingItsRulesStillEncodes", Build<pb::RegisterShopModelPostRequest>([](auto& m) {
         // The rules on these fields are options in the schema, and serialising does not consult
         // them. The empty post_id and the zero model_no break their rules, yet encoding succeeds
         // and simply omits both as defaults, leaving just theme_id.
         m.set_post_id("");
         m.set_theme_id("t");
         m.set_model_no(0);
     }),
     "12 01 74"},
    {"ValidateShopModelPostAnswer", Build<pb::ValidateShopModelPostResponse>([](auto& m) {
         m.set_valid(true);
         m.set_message("ok");
     }),
     "08 01 12 02 6f 6b"},
};

// Takes one row of kWorkedExamples as its parameter, so every row runs and fails as a separate
// test.
class AccountsWireWorkedExample : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(AccountsWireWorkedExample, EncodesToTheBytesAndDecodesBack) {
    // Checks both directions, since a wrong expectation in the hex could otherwise be matched by
    // only one of them.
    WireTest::ExpectEncodesToTheBytes(GetParam());
    WireTest::ExpectDecodesBack(GetParam());
}

// The test suffix comes from the row's name, so these names must be unique and contain only
// letters and digits; GoogleTest does not accept spaces or punctuation there.
INSTANTIATE_TEST_SUITE_P(AccountsWire, AccountsWireWorkedExample, ::testing::ValuesIn(kWorkedExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Decoding: inputs the encoder would not write, and what they decode to.

TEST(AccountsWireTest, LinkProvidersDecodePackedUnpackedAndMixedToOneListAndReencodePacked) {
    const auto packed = Parse<pb::GetLinkProvidersResponse>("0a 02 01 02");
    // The unpacked form repeats tag 08 before each value. Parsers must accept either form for a
    // packable field, whichever one the schema would write.
    const auto unpacked = Parse<pb::GetLinkProvidersResponse>("08 01 08 02");
    EXPECT_TRUE(MessageDifferencer::Equals(packed, unpacked));
    ASSERT_EQ(unpacked.platforms_size(), 2);
    EXPECT_EQ(unpacked.platforms(0), pb::PlatformType::GOOGLE);
    EXPECT_EQ(unpacked.platforms(1), pb::PlatformType::APPLE);
    // The form of the input is not remembered: a list read unpacked is written packed.
    EXPECT_EQ(Hex(unpacked.SerializeAsString()), "0a 02 01 02");

    // A packed record followed by unpacked elements appends in input order.
    const auto mixed = Parse<pb::GetLinkProvidersResponse>("0a 02 02 01 08 02 08 09");
    // The packed record gives 2 and 1, then the single elements append 2 and 9, so four values
    // arrive in input order with the duplicate kept.
    ASSERT_EQ(mixed.platforms_size(), 4);
    EXPECT_EQ(mixed.platforms(0), pb::PlatformType::APPLE);
    EXPECT_EQ(mixed.platforms(1), pb::PlatformType::GOOGLE);
    EXPECT_EQ(mixed.platforms(2), pb::PlatformType::APPLE);
    // 9 names no platform. Proto3 enums are open, so the number stays in the list at its place and
    // is written back with the others.
    EXPECT_EQ(static_cast<int>(mixed.platforms(3)), 9);
    EXPECT_EQ(Hex(mixed.SerializeAsString()), "0a 04 02 01 02 09");
}

TEST(AccountsWireTest, ZeroBytesGiveTheZeroValueOfEveryResult) {
    // Both zero values that mean success, and the NONE of the rest.
    EXPECT_EQ(Parse<pb::LinkResponse>("").result(), pb::LinkResponse::SUCCESS);
    // For these first two responses an empty reply reads as success, so renumbering their enums
    // would change the meaning of zero bytes. The other results below start at NONE, which keeps
    // an empty reply apart from a success.
    EXPECT_EQ(Parse<pb::WishResponse>("").result(), pb::WishResponse::SUCCESS);
    EXPECT_EQ(Parse<pb::SignInResponse>("").result(), pb::SignInResponse::NONE);
    EXPECT_EQ(Parse<pb::BlockUserResponse>("").result(), pb::BlockUserResponse::NONE);
    EXPECT_EQ(Parse<pb::OwnedItemResponse>("").result(), pb::OwnedItemResponse::NONE);
    EXPECT_EQ(Parse<pb::OwnedItemResponse>("").items_size(), 0);
    EXPECT_EQ(Parse<pb::UpdateAvatarNameResponse>("").result_type(), pb::UpdateAvatarNameResponse::NONE);
    // The zero value here is a real activity, not a NONE, so a request without a type means
    // FOLLOW.
    EXPECT_EQ(Parse<pb::DevelopSendActivityRequest>("").activity_type(),
              pb::DevelopSendActivityRequest::ACTIVITY_TYPE_FOLLOW);
    EXPECT_EQ(Parse<pb::ShopBadge>("").badge_type(), pb::SHOP_BADGE_NONE);
    EXPECT_EQ(Parse<pb::ItemIdAndAmount>("").rarity(), pb::ItemRarity::NONE);
    EXPECT_EQ(Parse<pb::ItemIdAndAmount>("").category(), pb::ITEM_CATEGORY_NONE);
    EXPECT_EQ(Parse<pb::GetSubMenuInfoResponse>("").unread_count(), 0);
}

TEST(AccountsWireTest, ZeroBytesLeaveEveryMessageFieldAbsentAndEveryListEmpty) {
    // Message fields track presence, so has_ accessors exist for them; plain proto3 scalars and
    // lists have none, and the lists are checked by size.
    const auto signIn = Parse<pb::SignInResponse>("");
    EXPECT_FALSE(signIn.has_access_token());
    EXPECT_FALSE(signIn.has_refresh_token());
    EXPECT_FALSE(signIn.has_wallet());
    EXPECT_FALSE(signIn.has_profile());
    EXPECT_FALSE(signIn.has_fanclub_summary());
    EXPECT_FALSE(signIn.has_ticket_book());
    EXPECT_FALSE(signIn.has_add_avatar_info());
    EXPECT_FALSE(signIn.has_billing_stop());
    EXPECT_FALSE(signIn.has_refund_start());
    EXPECT_EQ(signIn.wish_list_size(), 0);
    EXPECT_EQ(signIn.force_pop_news_list_size(), 0);
    EXPECT_EQ(signIn.avatar_room_items_size(), 0);

    const auto avatar = Parse<pb::UserAvatarInfo>("");
    EXPECT_FALSE(avatar.has_avatar_position());
    EXPECT_EQ(avatar.fashion_list_size(), 0);

    const auto detail = Parse<pb::GetItemDetailResponse>("");
    EXPECT_FALSE(detail.has_detail());
    const auto info = Parse<pb::ItemDetail>("");
    // A oneof reports which member is set through its case value, and with no input bytes that is
    // the NOT_SET constant.
    EXPECT_EQ(info.info_case(), pb::ItemDetail::INFO_NOT_SET);
    EXPECT_FALSE(info.has_shop());
    EXPECT_FALSE(info.has_extra());
    EXPECT_EQ(Parse<pb::MasterData>("").data_case(), pb::MasterData::DATA_NOT_SET);
}

TEST(AccountsWireTest, AbsentPlacementStaysAbsentAndAnEmptyOneStaysPresent) {
    // The bytes set only the avatar id. Reading and writing the message again must not invent a
    // placement.
    auto absent = Parse<pb::UserAvatarInfo>("08 01");
    EXPECT_FALSE(absent.has_avatar_position());
    EXPECT_EQ(Hex(absent.SerializeAsString()), "08 01");

    const auto empty = Parse<pb::UserAvatarInfo>("08 01 2a 00");
    EXPECT_TRUE(empty.has_avatar_position());
    // Presence counts in the comparison: an empty placement equals a missing one in its content,
    // but not as a message.
    EXPECT_FALSE(MessageDifferencer::Equals(absent, empty));
}

TEST(AccountsWireTest, NegativeNumbersComeBackFromTenByteVarints) {
    // A negative int32 is sign-extended to 64 bits before it is encoded, and 64 bits in groups of
    // seven need ten bytes. For -5 the lowest group is 7b, or fb with the continuation bit,
    // followed by groups of ones and a final 01 for the top bit. Tags 28 and 30 are fields 5 and
    // 6.
    const auto item = Parse<pb::EquippedItem>("28 fb ff ff ff ff ff ff ff ff 01 30 fb ff ff ff ff ff ff ff ff 01");
    EXPECT_EQ(item.coordinate_x(), -5);
    EXPECT_EQ(item.coordinate_y(), -5);
    // The low three groups of b0 f3 fe are 48, 115 and 126, giving 48 + 14720 + 2064384 = 2079152,
    // which is 2^21 - 18000. The ones above them make it -18000.
    EXPECT_EQ(Parse<pb::AvatarPosition>("38 b0 f3 fe ff ff ff ff ff ff 01").head_rotate(), -18000);
}

TEST(AccountsWireTest, LastScalarWinsAndARepeatedSubMessageMerges) {
    // result appears twice, as 2 and then 1, and the later value replaces the earlier.
    // access_token also appears twice, once with the token "a" and once with expire_at 5, but
    // messages are merged field by field, so both parts survive.
    const auto response = Parse<pb::SignInResponse>("08 02 08 01 12 03 0a 01 61 12 02 10 05");
    EXPECT_EQ(response.result(), pb::SignInResponse::SUCCESS);
    EXPECT_EQ(response.access_token().token(), "a");
    EXPECT_EQ(response.access_token().expire_at(), 5);
}

// ---------------------------------------------------------------------------------------------
// Unknown fields and unknown enum numbers.

TEST(AccountsWireTest, UnknownFieldsSurviveAfterTheKnownOnesAndBreakEquality) {
    // Each case has a function making an empty message of the type under test, the bytes to read,
    // and the bytes expected when it is written again. The last two differ when an unknown field
    // comes before a known one.
    struct Case {
        const char* name;
        WireTest::Builder make;
        const char* input;
        const char* reencoded;
    };
    // Field 99 with a length-delimited value has the tag 99 * 8 + 2 = 794, which splits into 26
    // and 6 * 128 and so reads 9a 06. The message keeps such records whole and writes them after
    // its known fields, which moves this one behind 0a 01 75.
    const Case cases[] = {
        // Field 99 before a known field is written back after it.
        {"SignInRequest", [] { return std::make_unique<pb::SignInRequest>(); }, "9a 06 01 78 0a 01 75",
         "0a 01 75 9a 06 01 78"},
        // UserAvatarInfo has no field 4.
        {"UserAvatarInfo", [] { return std::make_unique<pb::UserAvatarInfo>(); }, "08 01 22 01 7a",
         "08 01 22 01 7a"},
        // The holder messages carry no fields of their own.
        {"ItemRarity", [] { return std::make_unique<pb::ItemRarity>(); }, "08 03 12 01 61", "08 03 12 01 61"},
        {"PushType", [] { return std::make_unique<pb::PushType>(); }, "08 01", "08 01"},
        // Numbers 3 and 4 of MasterData are not assigned.
        {"MasterData", [] { return std::make_unique<pb::MasterData>(); }, "1a 01 78 20 07 0a 01 6e",
         "0a 01 6e 1a 01 78 20 07"},
        // A health-check reply that carries fields.
        {"Empty", [] { return std::make_unique<google::protobuf::Empty>(); }, "08 01", "08 01"},
        // A known number with another wire type is kept as unknown, the field stays default.
        {"SignUpResponse", [] { return std::make_unique<pb::SignUpResponse>(); }, "0a 01 61", "0a 01 61"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WireTest::ExpectUnknownFieldsKept(c.make, c.input, c.reencoded);
    }
    // Tag 0a says field 1 is length-delimited, but result is a varint. The parser does not convert
    // it, so result keeps its zero value.
    EXPECT_EQ(Parse<pb::SignUpResponse>("0a 01 61").result(), pb::SignUpResponse::NONE);
}

TEST(AccountsWireTest, UnknownEnumNumbersSurviveAsNumbers) {
    // 3 lies in a gap of this enum, between SUCCESS at 1 and CLIENT_UPDATE_REQUIRED at 5.
    const auto wakeup = Parse<pb::WakeupResponse>("08 03");
    EXPECT_EQ(static_cast<int>(wakeup.result()), 3);
    EXPECT_NE(wakeup.result(), pb::WakeupResponse::SUCCESS);
    EXPECT_NE(wakeup.result(), pb::WakeupResponse::CLIENT_UPDATE_REQUIRED);
    // The number sits in the result field itself, not among the unknown fields, so code that
    // switches over the result must expect values with no name.
    EXPECT_TRUE(wakeup.GetReflection()->GetUnknownFields(wakeup).empty());

    const auto reason = Parse<pb::DeleteUserRequest>("08 07");
    EXPECT_EQ(static_cast<int>(reason.reason_cd()), 7);
    EXPECT_EQ(Hex(reason.SerializeAsString()), "08 07");

    // Hex 63 is 99, beyond the named push types. The flag after it is still read normally.
    const auto type = Parse<pb::PushTypeSetting>("08 63 10 01");
    EXPECT_EQ(static_cast<int>(type.type()), 99);
    EXPECT_EQ(Hex(type.SerializeAsString()), "08 63 10 01");

    // Records with the same unnamed category number are equal.
    const auto first = Parse<pb::ItemIdAndAmount>("18 10");
    const auto second = Parse<pb::ItemIdAndAmount>("18 10");
    // Hex 10 is 16, and the other record compared below has 66, which is 102. Neither needs a name
    // for the comparison to work on the numbers.
    EXPECT_EQ(static_cast<int>(first.category()), 16);
    EXPECT_TRUE(MessageDifferencer::Equals(first, second));
    EXPECT_FALSE(MessageDifferencer::Equals(first, Parse<pb::ItemIdAndAmount>("18 66")));

    // Three enum fields hold unnamed numbers at once. The category takes two bytes: e7 07 is 103 +
    // 7 * 128 = 999.
    const auto row = Parse<pb::ItemMaster::Data>("18 63 20 e7 07 28 09");
    EXPECT_EQ(static_cast<int>(row.type()), 99);
    EXPECT_EQ(static_cast<int>(row.category()), 999);
    EXPECT_EQ(static_cast<int>(row.rarity()), 9);
    EXPECT_EQ(Hex(row.SerializeAsString()), "18 63 20 e7 07 28 09");
}

// ---------------------------------------------------------------------------------------------
// Oneofs, merging, copying and equality.

TEST(AccountsWireTest, SecondShopEntryMergesIntoTheFirst) {
    // shop{theme_name "t", shop_id "s", end_time 1} then shop{end_time 9}.
    const auto detail = Parse<pb::ItemDetail>("0a 08 0a 01 74 18 01 22 01 73 0a 02 18 09");
    // Both records name the same oneof member, so the second is merged into the first instead of
    // replacing it. Only end_time occurs in both, and there the later 9 wins over 1; the two
    // strings come from the first record.
    ASSERT_EQ(detail.info_case(), pb::ItemDetail::kShop);
    EXPECT_EQ(detail.shop().theme_name(), "t");
    EXPECT_EQ(detail.shop().shop_id(), "s");
    EXPECT_EQ(detail.shop().end_time(), 9);
}

TEST(AccountsWireTest, ShopEntryFollowedByExtraLeavesOnlyTheExtra) {
    const auto detail = Parse<pb::ItemDetail>("0a 03 0a 01 74 12 03 0a 01 64");
    // Here the second record is a different member, and choosing it discards the shop entry
    // together with its theme name. No trace of it is written back, not even as an unknown field.
    ASSERT_EQ(detail.info_case(), pb::ItemDetail::kExtra);
    EXPECT_FALSE(detail.has_shop());
    EXPECT_EQ(detail.extra().desc(), "d");
    EXPECT_EQ(Hex(detail.SerializeAsString()), "12 03 0a 01 64");
}

TEST(AccountsWireTest, SettingAnotherMasterMemberReplacesTheFirstAndClearingLeavesNone) {
    pb::MasterData table;
    table.set_name("ThemeMaster");
    table.mutable_item()->add_data_list()->set_item_id("i");
    // Merely calling mutable_theme switches the oneof and drops the item table filled on the line
    // before, so a reference kept to that table would dangle from here on.
    table.mutable_theme()->add_data_list()->set_theme_id("t");
    EXPECT_EQ(table.data_case(), pb::MasterData::kTheme);
    EXPECT_FALSE(table.has_item());
    // Reading a member that is not set returns a shared empty default rather than failing, so a
    // size of 0 alone does not tell which member is chosen; data_case does.
    EXPECT_EQ(table.item().data_list_size(), 0);
    EXPECT_EQ(Hex(table.SerializeAsString()), "0a 0b 54 68 65 6d 65 4d 61 73 74 65 72 32 05 0a 03 0a 01 74");

    // Clears the member but not the name, which is an ordinary field outside the oneof. Just the
    // 13 bytes of the name record remain.
    table.clear_data();
    EXPECT_EQ(table.data_case(), pb::MasterData::DATA_NOT_SET);
    EXPECT_EQ(Hex(table.SerializeAsString()), "0a 0b 54 68 65 6d 65 4d 61 73 74 65 72");
}

TEST(AccountsWireTest, MergingTakesTheSourceMemberAndMergesASharedOne) {
    pb::MasterData target;
    target.mutable_setting()->set_max_post_image_count(4);
    pb::MasterData source;
    source.mutable_setting()->set_max_post_pin_count(3);
    // Both sides hold the setting member, so the counts are merged field by field: 4 comes from
    // the target and 3 from the source.
    target.MergeFrom(source);
    ASSERT_EQ(target.data_case(), pb::MasterData::kSetting);
    EXPECT_EQ(target.setting().max_post_image_count(), 4);
    EXPECT_EQ(target.setting().max_post_pin_count(), 3);

    pb::MasterData other;
    // The member is present though empty, and that is enough: merging it switches the target and
    // loses both counts.
    other.mutable_banned_giphy();
    target.MergeFrom(other);
    EXPECT_EQ(target.data_case(), pb::MasterData::kBannedGiphy);
}

TEST(AccountsWireTest, MergingDefaultsClearsNothingAndAppendsLists) {
    pb::SignInResponse target;
    target.set_result(pb::SignInResponse::SUCCESS);
    target.set_initial_trial(true);
    target.set_post_pin_count(2);
    target.add_wish_list("a");
    target.mutable_access_token()->set_token("old");
    target.mutable_access_token()->set_expire_at(7);

    pb::SignInResponse source;
    // In proto3 an explicit false looks the same as a flag never set, so merging cannot turn the
    // target's true back to false. Code that has to reset a flag must set it on the target
    // directly.
    source.set_initial_trial(false);
    source.add_wish_list("b");
    source.add_avatar_room_items()->set_id("room");
    // The source token has no expiry. The nested messages are merged, not swapped, so the new
    // token ends up beside the old expire_at of 7.
    source.mutable_access_token()->set_token("new");
    source.mutable_billing_stop()->set_billing_stop_status(true);

    target.MergeFrom(source);
    EXPECT_EQ(target.result(), pb::SignInResponse::SUCCESS);
    EXPECT_TRUE(target.initial_trial());
    EXPECT_EQ(target.post_pin_count(), 2);
    // Lists are joined, not replaced: "a" from the target stays first and "b" follows it. Merging
    // the same source twice would add its entries twice.
    ASSERT_EQ(target.wish_list_size(), 2);
    EXPECT_EQ(target.wish_list(1), "b");
    EXPECT_EQ(target.avatar_room_items_size(), 1);
    EXPECT_EQ(target.access_token().token(), "new");
    EXPECT_EQ(target.access_token().expire_at(), 7);
    EXPECT_TRUE(target.billing_stop().billing_stop_status());
}

TEST(AccountsWireTest, AddedAvatarSurvivesItsTripThroughBytes) {
    pb::AddAvatarInfo granted;
    granted.set_add_avatar_number(2);
    auto* avatar = granted.mutable_user_avatar();
    avatar->set_avatar_id(42);
    avatar->set_name("second");
    avatar->mutable_avatar_position()->set_scale(100);
    for (const auto category : {pb::DRESS, pb::HAIR, pb::EYE}) {
        avatar->add_fashion_list()->set_category(category);
    }
    // Index 2 is the EYE item, as the categories were added in the order DRESS, HAIR, EYE. The
    // negative distance takes the ten-byte form through the round trip.
    avatar->mutable_fashion_list(2)->set_eye_distance(-3);
    granted.add_room_list()->set_id("space");
    granted.add_room_list()->set_id("top");

    pb::AddAvatarInfo decoded;
    // Parsing clears the target first and returns false for malformed input, so success is
    // required before the contents are compared.
    ASSERT_TRUE(decoded.ParseFromString(granted.SerializeAsString()));
    EXPECT_TRUE(MessageDifferencer::Equals(decoded, granted));
    EXPECT_EQ(decoded.user_avatar().fashion_list(1).category(), pb::HAIR);
    EXPECT_EQ(decoded.room_list(1).id(), "top");
}

TEST(AccountsWireTest, EqualRequestsCompareEqualAndDifferentClassesDoNot) {
    pb::SignInRequest first;
    first.set_uid("u");
    first.set_device_id("d");
    pb::SignInRequest second(first);
    EXPECT_TRUE(MessageDifferencer::Equals(first, second));
    // Setting one more field on the copy leaves the original unchanged, so the two stop being
    // equal.
    second.set_device_name("x");
    EXPECT_FALSE(MessageDifferencer::Equals(first, second));

    // The same bytes read as two message classes of one shape: same content, two distinct types.
    pb::PinOutfitHistoryRequest pin;
    pb::UnpinOutfitHistoryRequest unpin;
    ASSERT_TRUE(pin.ParseFromString(Bytes("0a 01 68")));
    ASSERT_TRUE(unpin.ParseFromString(Bytes("0a 01 68")));
    // Both schemas put one string in field 1, so the same bytes fill either. The accessor
    // historyid has no underscore because that field is spelled historyId in its schema, and the
    // C++ generator lowercases the name.
    EXPECT_EQ(pin.history_id(), unpin.historyid());
    // A descriptor exists once per message type in its pool, so comparing the pointers compares
    // the types.
    EXPECT_NE(pin.GetDescriptor(), unpin.GetDescriptor());
}

TEST(AccountsWireTest, DiagnosticJsonUsesCamelCaseNamesSchemaEnumNamesAndDecimalInt64) {
    pb::EquippedItem item;
    item.set_category(pb::TEXT);
    item.set_textcolor("#000000FF");
    item.set_deco_category("TEXT_ITEM");
    // The printer leaves out fields at their default value, so the expected strings list just what
    // each message sets. A conversion failure is recorded and the text is returned regardless.
    const auto json = [](const Message& message) {
        std::string out;
        EXPECT_TRUE(google::protobuf::util::MessageToJsonString(message, &out).ok());
        return out;
    };
    // deco_category becomes decoCategory, while textColor already has that form in the schema and
    // is unchanged. The enum is printed by its name.
    EXPECT_EQ(json(item), R"({"category":"TEXT","decoCategory":"TEXT_ITEM","textColor":"#000000FF"})");

    pb::AccessToken token;
    // The JSON mapping writes 64-bit integers as quoted decimal strings, because readers that hold
    // numbers as doubles lose exactness above 2^53. Anything comparing this text has to expect the
    // quotes.
    token.set_expire_at(1700000000000);
    EXPECT_EQ(json(token), R"({"expireAt":"1700000000000"})");

    pb::WakeupResponse wakeup;
    // With no name to print for 3, the printer falls back to the bare number, without quotes.
    wakeup.set_result(static_cast<pb::WakeupResponse::ResultType>(3));
    EXPECT_EQ(json(wakeup), R"({"result":3})");
}

// ---------------------------------------------------------------------------------------------
// Services: every RPC of the account, avatar, item and master-data files, from the descriptors.

const char* const kAccountsFiles[] = {
    "auth.proto", "user.proto", "avatar.proto", "useritem.proto", "item_enum.proto", "common.proto",
    "master.proto", "top.proto", "system.proto", "develop.proto", "sandbox.proto",
};

// Rows give the path a client sends, made of a slash, the full service name, a slash and the
// method, then the request and response types. The list is written out by hand so that a renamed
// method or a changed type no longer matches it. Wish and Unwish share one pair of types, and only
// EchoStream names a kind, as it answers with a stream.
std::vector<Rpc> ExpectedRpcs() {
    const std::string empty = "google.protobuf.Empty";
    return {
        {"/pb.AuthService/SignUp", "pb.SignUpRequest", "pb.SignUpResponse"},
        {"/pb.AuthService/SignIn", "pb.SignInRequest", "pb.SignInResponse"},
        {"/pb.AuthService/GetLinkProviders", empty, "pb.GetLinkProvidersResponse"},
        {"/pb.AuthService/Link", "pb.LinkRequest", "pb.LinkResponse"},
        {"/pb.AuthService/Unlink", "pb.UnlinkRequest", "pb.UnlinkResponse"},
        {"/pb.AuthService/RefreshAccessToken", "pb.RefreshAccessTokenRequest", "pb.RefreshAccessTokenResponse"},
        {"/pb.AuthService/Wakeup", "pb.WakeupRequest", "pb.WakeupResponse"},
        {"/pb.AuthService/UpdateFCMToken", "pb.UpdateFCMTokenRequest", empty},

        {"/pb.UserService/SearchUser", "pb.UserSearchRequest", "pb.UserSearchResponse"},
        {"/pb.UserService/GetRecommendUserList", "pb.GetRecommendUserListRequest", "pb.GetRecommendUserListResponse"},
        {"/pb.UserService/BlockUser", "pb.BlockUserRequest", "pb.BlockUserResponse"},
        {"/pb.UserService/UnblockUser", "pb.UnblockUserRequest", "pb.UnblockUserResponse"},
        {"/pb.UserService/GetBlockedUserList", "pb.GetBlockedUserListRequest", "pb.GetBlockedUserListResponse"},
        {"/pb.UserService/DeleteUser", "pb.DeleteUserRequest", "pb.DeleteUserResponse"},
        {"/pb.UserService/GetUserPushSetting", "pb.GetUserPushSettingRequest", "pb.GetUserPushSettingResponse"},
        {"/pb.UserService/UpdateUserPushSetting", "pb.UpdateUserPushSettingRequest",
         "pb.UpdateUserPushSettingResponse"},

        {"/pb.AvatarService/UpdateAvatarName", "pb.UpdateAvatarNameRequest", "pb.UpdateAvatarNameResponse"},
        {"/pb.AvatarService/UpdateAvatarThumb", "pb.UpdateAvatarThumbRequest", "pb.UpdateAvatarThumbResponse"},

        {"/pb.UserItemService/OwnedItems", empty, "pb.OwnedItemResponse"},
        {"/pb.UserItemService/GetItemDetail", "pb.GetItemDetailRequest", "pb.GetItemDetailResponse"},
        {"/pb.UserItemService/GetWishList", "pb.GetWishListRequest", "pb.GetWishListResponse"},
        {"/pb.UserItemService/Wish", "pb.WishRequest", "pb.WishResponse"},
        {"/pb.UserItemService/Unwish", "pb.WishRequest", "pb.WishResponse"},

        {"/pb.MasterService/GetMaster", "pb.GetMasterRequest", "pb.GetMasterResponse"},

        {"/pb.TopService/GetSubMenuInfo", empty, "pb.GetSubMenuInfoResponse"},

        {"/pb.SystemService/HealthCheck", empty, empty},

        {"/pb.DevelopService/SendActivity", "pb.DevelopSendActivityRequest", empty},
        {"/pb.DevelopService/SendItem", "pb.DevelopSendItemRequest", empty},
        {"/pb.DevelopService/ChangeUserTime", "pb.DevelopChangeTimeRequest", "pb.DevelopUserTimeResponse"},
        {"/pb.DevelopService/GetUserTime", empty, "pb.DevelopUserTimeResponse"},
        {"/pb.DevelopService/RegisterShopModelPost", "pb.RegisterShopModelPostRequest",
         "pb.RegisterShopModelPostResponse"},
        {"/pb.DevelopService/ValidateShopModelPost", "pb.ValidateShopModelPostRequest",
         "pb.ValidateShopModelPostResponse"},

        {"/pb.SandboxService/Echo", "pb.EchoRequest", "pb.EchoResponse"},
        {"/pb.SandboxService/EchoStream", "pb.EchoRequest", "pb.EchoResponse", Kind::ServerStreaming},
        {"/pb.SandboxService/EchoAuth", "pb.EchoRequest", "pb.EchoResponse"},
    };
}

TEST(AccountsWireTest, EveryRpcOfTheFilesHasItsPathTypesAndKind) {
    WireTest::ExpectDeclaredRpcs(kAccountsFiles, ExpectedRpcs(), WireTest::MethodOptions::Ignore);
}

TEST(AccountsWireTest, GeneratedStubsCarryTheServiceNames) {
    // This constant of the generated class is the middle part of every call path: "pb.AuthService"
    // appears in /pb.AuthService/SignIn. Renaming the package or the service would change it, and
    // clients built with the old name would no longer reach the methods.
    EXPECT_STREQ(pb::AuthService::service_full_name(), "pb.AuthService");
    EXPECT_STREQ(pb::UserService::service_full_name(), "pb.UserService");
    EXPECT_STREQ(pb::AvatarService::service_full_name(), "pb.AvatarService");
    EXPECT_STREQ(pb::UserItemService::service_full_name(), "pb.UserItemService");
    EXPECT_STREQ(pb::MasterService::service_full_name(), "pb.MasterService");
    EXPECT_STREQ(pb::TopService::service_full_name(), "pb.TopService");
    EXPECT_STREQ(pb::SystemService::service_full_name(), "pb.SystemService");
    EXPECT_STREQ(pb::DevelopService::service_full_name(), "pb.DevelopService");
}

// ---------------------------------------------------------------------------------------------
// File layout: imports, options and declaration order, as the descriptors carry them.

TEST(AccountsWireTest, FilesHaveTheirImportsOptionsAndDeclarationOrder) {
    // Each row lists the file name, its imports, its top-level messages and its top-level enums,
    // in declaration order. Enums wrapped in a holder message, such as ItemRarity, therefore
    // appear among the messages and not in the last list.
    const WireTest::FileLayout layouts[] = {
        {"auth.proto",
         {"google/protobuf/empty.proto", "activity_notify.proto", "wallet.proto", "news.proto",
          "validate/validate.proto", "profile.proto", "useritem.proto", "fanclub.proto", "shop.proto", "avatar.proto"},
         {"SignUpRequest", "SignUpResponse", "SignInType", "SignInRequest", "SignInResponse", "BillingStop",
          "RefundStart", "LinkRequest", "LinkResponse", "UnlinkRequest", "UnlinkResponse", "GetLinkProvidersResponse",
          "RefreshAccessTokenRequest", "RefreshAccessTokenResponse", "UpdateFCMTokenRequest", "AccessToken",
          "PlatformType", "WakeupRequest", "WakeupResponse"},
         {}},
        {"user.proto",
         {"validate/validate.proto", "common.proto", "profile.proto", "wallet.proto", "shop.proto"},
         {"GetRecommendUserListRequest", "GetRecommendUserListResponse", "BlockUserRequest", "BlockUserResponse",
          "UnblockUserRequest", "UnblockUserResponse", "GetBlockedUserListRequest", "GetBlockedUserListResponse",
          "BlockedUserInfo", "DeleteUserRequest", "DeleteUserResponse", "DeleteUserReasonCode", "UserSearchRequest",
          "UserSearchResponse", "PushType", "PushTime", "PushTimePeriod", "PushTimePeriodSetting", "PushTypeSetting",
          "GlobalPushSetting", "PushSetting", "GetUserPushSettingRequest", "GetUserPushSettingResponse",
          "UpdateUserPushSettingRequest", "UpdateUserPushSettingResponse"},
         {}},
        {"avatar.proto",
         {"useritem.proto"},
         {"UpdateAvatarNameRequest", "UpdateAvatarNameResponse", "UserAvatarInfo", "UpdateAvatarThumbRequest",
          "UpdateAvatarThumbResponse", "AddAvatarInfo"},
         {}},
        {"useritem.proto",
         {"item_enum.proto", "google/protobuf/empty.proto"},
         {"OwnedItemResponse", "OutfitHistoryResponse", "OutfitHistory", "PinOutfitHistoryRequest",
          "PinOutfitHistoryResponse", "UnpinOutfitHistoryRequest", "UnpinOutfitHistoryResponse",
          "DeleteOutfitHistoryRequest", "DeleteOutfitHistoryResponse", "OwnedItem", "EquippedItem", "AvatarPosition",
          "GetItemDetailRequest", "GetItemDetailResponse", "ItemDetail", "ItemShopInfo", "ExtraItemInfo",
          "GetWishListRequest", "GetWishListResponse", "WishRequest", "WishResponse"},
         {}},
        {"item_enum.proto", {}, {"ItemRarity"}, {"ItemType", "ItemCategory", "EquipmentCategory"}},
        {"common.proto", {"item_enum.proto", "shop_enum.proto"}, {"ShopBadge", "ItemIdAndAmount"}, {}},
        {"master.proto",
         {"item_enum.proto"},
         {"GetMasterRequest", "GetMasterResponse", "CheckSumData", "MasterData", "ItemMaster", "ThemeMaster",
          "SettingMaster", "PostCampaignMaster", "TagCampaignMaster", "BannedGiphyMaster",
          "BannedWordGiphySearchMaster"},
         {}},
        {"top.proto",
         {"google/protobuf/empty.proto", "profile.proto", "validate/validate.proto"},
         {"GetSubMenuInfoResponse"},
         {}},
        {"system.proto", {"google/protobuf/empty.proto"}, {}, {}},
        {"develop.proto",
         {"google/protobuf/empty.proto", "validate/validate.proto"},
         {"DevelopSendActivityRequest", "DevelopSendItemRequest", "DevelopChangeTimeRequest",
          "DevelopUserTimeResponse", "RegisterShopModelPostRequest", "RegisterShopModelPostResponse",
          "ValidateShopModelPostRequest", "ValidateShopModelPostResponse"},
         {}},
        {"sandbox.proto", {}, {"EchoRequest", "EchoResponse"}, {}},
    };
    // Ties this table to kAccountsFiles, so a file added to one and forgotten in the other fails
    // here.
    ASSERT_EQ(std::size(layouts), std::size(kAccountsFiles));
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const auto* file = WireTest::ExpectFileLayout(layout);
        ASSERT_NE(file, nullptr);
        // Files such as common.proto and item_enum.proto have no service, so the limit is at most
        // one, not exactly one.
        EXPECT_LE(file->service_count(), 1);
    }
}

TEST(AccountsWireTest, NestedTypesFieldsAndOneofsKeepTheirDeclaredShape) {
    const auto* pool = DescriptorPool::generated_pool();
    const auto nested = [](const google::protobuf::Descriptor* d) {
        return WireTest::Names(d->nested_type_count(), [&](int i) { return d->nested_type(i)->name(); });
    };
    // Gives the field numbers in declaration order, not sorted, so moving a field within its
    // message changes the result even if its number stays.
    const auto numbers = [](const google::protobuf::Descriptor* d) {
        std::vector<int> out;
        for (int i = 0; i < d->field_count(); ++i) {
            out.push_back(d->field(i)->number());
        }
        return out;
    };

    EXPECT_EQ(nested(pool->FindMessageTypeByName("pb.ItemMaster")), (std::vector<std::string>{"Data", "ThemeInfo"}));
    // These six tables share one shape: a single repeated field, data_list, whose element is the
    // table's own nested Data. SettingMaster is not among them, since it holds its counts directly
    // in its fields.
    for (const char* table : {"pb.ThemeMaster", "pb.PostCampaignMaster", "pb.TagCampaignMaster",
                              "pb.BannedGiphyMaster", "pb.BannedWordGiphySearchMaster", "pb.ItemMaster"}) {
        const auto* message = pool->FindMessageTypeByName(table);
        ASSERT_NE(message, nullptr) << table;
        ASSERT_EQ(message->field_count(), 1) << table;
        EXPECT_EQ(message->field(0)->name(), "data_list");
        EXPECT_TRUE(message->field(0)->is_repeated());
        EXPECT_EQ(message->field(0)->message_type()->full_name(), std::string(table) + ".Data");
    }

    const auto* masterData = pool->FindMessageTypeByName("pb.MasterData");
    ASSERT_EQ(masterData->oneof_decl_count(), 1);
    EXPECT_EQ(masterData->oneof_decl(0)->name(), "data");
    EXPECT_EQ(masterData->oneof_decl(0)->field_count(), 7);
    // 1 and 2 are the name and checksum, and 5 to 11 are the seven oneof members. The gap at 3 and
    // 4 is what lets the test of unknown fields use those numbers.
    EXPECT_EQ(numbers(masterData), (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 10, 11}));

    const auto* itemDetail = pool->FindMessageTypeByName("pb.ItemDetail");
    ASSERT_EQ(itemDetail->oneof_decl_count(), 1);
    EXPECT_EQ(itemDetail->oneof_decl(0)->name(), "info");
    EXPECT_EQ(itemDetail->oneof_decl(0)->field_count(), 2);
    // Field 3 is item_id. A null here means it belongs to no oneof, so it can be set next to
    // either shop or extra.
    EXPECT_EQ(itemDetail->FindFieldByNumber(3)->containing_oneof(), nullptr);

    // There is no field 4, which the test of unknown fields also relies on. Giving it to a new
    // field would break that case.
    EXPECT_EQ(numbers(pool->FindMessageTypeByName("pb.UserAvatarInfo")), (std::vector<int>{1, 2, 3, 5, 6}));
    EXPECT_EQ(pool->FindMessageTypeByName("pb.EquippedItem")->field_count(), 19);
    EXPECT_EQ(pool->FindMessageTypeByName("pb.SignInResponse")->field_count(), 19);

    // Field names the schema writes in camel case stay so.
    EXPECT_NE(pool->FindMessageTypeByName("pb.EquippedItem")->FindFieldByName("textColor"), nullptr);
    EXPECT_NE(pool->FindMessageTypeByName("pb.EquippedItem")->FindFieldByName("textBgColor"), nullptr);
    EXPECT_NE(pool->FindMessageTypeByName("pb.UnpinOutfitHistoryRequest")->FindFieldByName("historyId"), nullptr);

    // No oneof anywhere else, and no proto3 optional presence anywhere.
    for (const char* name : kAccountsFiles) {
        const auto* file = pool->FindFileByName(name);
        for (int m = 0; m < file->message_type_count(); ++m) {
            const auto* message = file->message_type(m);
            // Comparing pointers is enough, because all of these descriptors come from the same
            // generated pool.
            if (message != masterData && message != itemDetail) {
                EXPECT_EQ(message->oneof_decl_count(), 0) << message->full_name();
            }
            // A proto3 field marked optional is given a synthetic oneof, which counts as declared
            // but not as real. Equal counts therefore mean that no field of the message is marked
            // that way.
            EXPECT_EQ(message->real_oneof_decl_count(), message->oneof_decl_count()) << message->full_name();
        }
    }
}

TEST(AccountsWireTest, EnumerationsHaveTheirZeroValuesAndNumbers) {
    const auto* pool = DescriptorPool::generated_pool();
    struct Case {
        // The full name includes the enclosing message where there is one, as in
        // pb.LinkResponse.ResultType. The pairs are in declaration order, because the loop
        // compares them by index.
        const char* enumName;
        std::vector<std::pair<std::string, int>> values;
    };
    const Case cases[] = {
        {"pb.LinkResponse.ResultType", {{"SUCCESS", 0}, {"FAILED", 1}, {"ALREADY_LINK", 2}}},
        {"pb.WishResponse.ResultType", {{"SUCCESS", 0}, {"CAPACITY_FULL", 1}, {"FAILED", 2}}},
        {"pb.WakeupResponse.ResultType", {{"NONE", 0}, {"SUCCESS", 1}, {"CLIENT_UPDATE_REQUIRED", 5}}},
        {"pb.SignInResponse.ResultType",
         {{"NONE", 0}, {"SUCCESS", 1}, {"NOT_FOUND", 2}, {"DEVICE_SUSPENDED", 3}, {"ACCOUNT_BANNED", 4},
          {"CLIENT_UPDATE_REQUIRED", 5}}},
        {"pb.RefreshAccessTokenResponse.ResultType",
         {{"NONE", 0}, {"SUCCESS", 1}, {"FAILED", 2}, {"OTHER_DEVICE_LOGGING_IN", 3}, {"DEVICE_SUSPENDED", 4},
          {"ACCOUNT_BANNED", 5}, {"CLIENT_UPDATE_REQUIRED", 6}, {"INVALID_REFRESH_TOKEN", 7}}},
        {"pb.DevelopSendActivityRequest.ActivityType",
         {{"ACTIVITY_TYPE_FOLLOW", 0}, {"ACTIVITY_TYPE_COMMENT", 1}, {"ACTIVITY_TYPE_MIX", 2}}},
        {"pb.DeleteUserReasonCode.Enum",
         {{"NONE", 0}, {"TOO_MANY_ERRORS", 1}, {"TOO_MANY_NOTIFICATIONS", 2}, {"ITEMS_TOO_EXPENSIVE", 3},
          {"DATA_TOO_HEAVY", 4}, {"STOPPED_PLAYING", 5}, {"OTHER", 9}}},
        {"pb.EquipmentCategory",
         {{"EQUIP_CATEGORY_NONE", 0}, {"ITEM", 1}, {"GIPHY_ITEM", 2}, {"TEXT_ITEM", 3}, {"HASH_TAG_ITEM", 4},
          {"BALLOON_ITEM", 5}}},
        {"pb.ItemRarity.Enum", {{"NONE", 0}, {"N", 1}, {"R", 2}, {"SR", 3}, {"SSR", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enumName);
        const auto* descriptor = pool->FindEnumTypeByName(c.enumName);
        ASSERT_NE(descriptor, nullptr);
        // Equal counts rule out extra values and keep the index below within the expected list.
        ASSERT_EQ(descriptor->value_count(), static_cast<int>(c.values.size()));
        for (int i = 0; i < descriptor->value_count(); ++i) {
            EXPECT_EQ(descriptor->value(i)->name(), c.values[i].first);
            // Index and number can differ: in the delete reasons OTHER is at index 6 but has
            // number 9, so positions cannot stand in for the wire numbers.
            EXPECT_EQ(descriptor->value(i)->number(), c.values[i].second);
        }
    }
    // For the longer enums the count and one chosen entry are checked instead of the full list.
    // With 17 values, 16 is the last number if they run from 0 without gaps.
    EXPECT_EQ(pool->FindEnumTypeByName("pb.PushType.Enum")->value_count(), 17);
    EXPECT_EQ(pool->FindEnumTypeByName("pb.PushType.Enum")->FindValueByNumber(16)->name(), "TRADE_PRIVATE");
    EXPECT_EQ(pool->FindEnumTypeByName("pb.ItemCategory")->value_count(), 43);
    // The lookup gives null for a number without a name. The worked example that encodes category
    // 102 as 18 66 depends on it staying unnamed.
    EXPECT_EQ(pool->FindEnumTypeByName("pb.ItemCategory")->FindValueByNumber(102), nullptr);
    EXPECT_EQ(pool->FindEnumTypeByName("pb.ItemType")->FindValueByNumber(7)->name(), "FILTER");
}

TEST(AccountsWireTest, OnlyTheListedFieldsCarryValidationRules) {
    struct Rule {
        std::string field;
        std::uint64_t stringMinLen;  // 0: an int32 "greater than 0" rule instead
    };
    // The order matters, as the fields found are compared by index: files follow kAccountsFiles,
    // messages and fields their declaration order. The four device_id rules come from auth.proto
    // and the rest from develop.proto.
    const std::vector<Rule> expected = {
        {"pb.SignUpRequest.device_id", 1},
        {"pb.SignInRequest.device_id", 1},
        {"pb.RefreshAccessTokenRequest.device_id", 1},
        {"pb.WakeupRequest.device_id", 1},
        {"pb.RegisterShopModelPostRequest.post_id", 1},
        {"pb.RegisterShopModelPostRequest.theme_id", 1},
        {"pb.RegisterShopModelPostRequest.model_no", 0},
    };
    std::vector<std::string> found;
    // A std::function rather than a plain lambda, because the body calls itself through this
    // variable. It records a message's own fields before going down into its nested types, which
    // fixes the order of the result.
    const std::function<void(const google::protobuf::Descriptor*)> walk = [&](const google::protobuf::Descriptor* d) {
        for (int f = 0; f < d->field_count(); ++f) {
            if (d->field(f)->options().HasExtension(validate::rules)) {
                found.push_back(d->field(f)->full_name());
            }
        }
        for (int n = 0; n < d->nested_type_count(); ++n) {
            walk(d->nested_type(n));
        }
    };
    for (const char* name : kAccountsFiles) {
        const auto* file = DescriptorPool::generated_pool()->FindFileByName(name);
        for (int m = 0; m < file->message_type_count(); ++m) {
            walk(file->message_type(m));
        }
    }
    // A new rule anywhere in these files makes the counts differ and stops the test before it
    // indexes either list. Such a rule needs its own row above, placed where the walk meets it.
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].field);
        EXPECT_EQ(found[i], expected[i].field);
        const auto* field = DescriptorPool::generated_pool()->FindFieldByName(expected[i].field);
        ASSERT_NE(field, nullptr);
        const auto& rules = field->options().GetExtension(validate::rules);
        // Zero in stringMinLen selects the other branch, so of the seven rows just model_no is
        // checked as an integer rule.
        if (expected[i].stringMinLen > 0) {
            ASSERT_TRUE(rules.has_string());
            EXPECT_EQ(rules.string().min_len(), expected[i].stringMinLen);
            // Only a lower bound is set: a one-character device_id meets the rule, and no upper
            // limit is declared in it.
            EXPECT_FALSE(rules.string().has_max_len());
        } else {
            ASSERT_TRUE(rules.has_int32());
            EXPECT_EQ(rules.int32().gt(), 0);
            // The value 0 read just before is also what an unset gt returns, so its presence is
            // checked separately. Having gt and not gte means that 0 itself breaks the rule and 1
            // is the first value to meet it.
            EXPECT_TRUE(rules.int32().has_gt());
            EXPECT_FALSE(rules.int32().has_gte());
        }
    }
    // The twin request without constraints.
    const auto* validate = DescriptorPool::generated_pool()->FindMessageTypeByName("pb.ValidateShopModelPostRequest");
    // The local variable shares its name with the namespace, but a name before :: is looked up
    // among namespaces and types only, so validate::rules still finds the extension.
    EXPECT_FALSE(validate->FindFieldByName("model_no")->options().HasExtension(validate::rules));
}

}  // namespace
