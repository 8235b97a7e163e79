// Wire shape of the social, chat and notification schemas: worked byte examples, the RPC paths of
// their services, the file layout the descriptors carry, and the edge cases of their encoding.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "proto/activity_notify.grpc.pb.h"
#include "proto/activity_notify.pb.h"
#include "proto/chat.grpc.pb.h"
#include "proto/chat.pb.h"
#include "proto/fanclub.grpc.pb.h"
#include "proto/fanclub.pb.h"
#include "proto/fanclub_enum.pb.h"
#include "proto/meetup.grpc.pb.h"
#include "proto/meetup.pb.h"
#include "proto/news.grpc.pb.h"
#include "proto/news.pb.h"
#include "proto/profile.grpc.pb.h"
#include "proto/profile.pb.h"
#include "proto/profile_enum.pb.h"
#include "proto/social.grpc.pb.h"
#include "proto/social.pb.h"
#include "proto/social_enum.pb.h"
#include "proto/validate/validate.pb.h"
#include "WireTestSupport.h"

namespace SocialWireTests {
namespace {

using google::protobuf::DescriptorPool;
using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using WireTest::Build;
using WireTest::Builder;
using WireTest::Bytes;
using WireTest::Hex;
using WireTest::Kind;
using WireTest::Rpc;
using WireTest::WorkedExample;

// ---------------------------------------------------------------------------------------------
// Worked byte examples: each message encodes to exactly these bytes and decodes back to itself.

const WorkedExample kWorkedExamples[] = {
    // Follows
    {"FollowListPage", Build<pb::FollowList>([](auto& m) {
         // The expected bytes split into 08 01 for list_type, 12 02 18 02 for the single list
         // element, 1a 02 75 39 for last_id "u9" and 20 01 for has_next. A tag is the field number
         // times 8 plus the wire type, so 0x1a is field 3 with wire type 2, a length followed by
         // that many bytes.
         m.set_list_type(pb::FOLLOWER_LIST);
         // The element is a record with its own field numbers: its length is 2, then 18 02 is its
         // field 3 holding JOINED as 2. Its profile is not set, so it leaves no bytes.
         m.add_list()->set_fanclub_join_status(pb::FanclubJoinStatus::JOINED);
         m.set_last_id("u9");
         m.set_has_next(true);
     }),
     "08 01 12 02 18 02 1a 02 75 39 20 01"},
    {"FollowResponseSuccessIsEmpty", Build<pb::FollowResponse>([](auto& m) { m.set_result(pb::FollowResponse::SUCCESS); }),
     ""},
    {"FollowResponseNotFound", Build<pb::FollowResponse>([](auto& m) { m.set_result(pb::FollowResponse::NOT_FOUND); }),
     "08 01"},
    {"FollowRequestEmptyMid", Build<pb::FollowRequest>([](auto& m) { m.set_mid(""); }), ""},
    {"FollowListFirstPageDescending", Build<pb::GetFollowListRequest>([](auto& m) {
         m.set_mid("m1");
         // BOTH_LIST and DESC are both number 0, and a plain proto3 field at its zero value is not
         // written. Setting them gives the same bytes as leaving them out, so the number 0 of
         // these enums is part of the wire contract although it does not show on the wire.
         m.set_list_type(pb::BOTH_LIST);
         m.set_order_type(pb::GetFollowListRequest::DESC);
     }),
     "0a 02 6d 31"},
    {"FollowListFirstPageAscending", Build<pb::GetFollowListRequest>([](auto& m) {
         m.set_mid("m1");
         // ASC is 1 in field 5, so it does reach the wire: 5 * 8 + 0 = 40, which is the tag 28,
         // then 01.
         m.set_order_type(pb::GetFollowListRequest::ASC);
     }),
     "0a 02 6d 31 28 01"},

    // Profiles
    {"UserProfileSummaryDefaultsAreEmpty", Build<pb::UserProfileSummary>([](auto&) {}), ""},
    {"GetProfileNotFoundIsFieldSeven", Build<pb::GetProfileResponse>([](auto& m) {
         // The result sits in field 7, and 7 * 8 = 56 gives the tag 38. Tags stay one byte up to
         // field 15; from field 16 on they take two, as the rows below show with 80 01, which is
         // 128 = 16 * 8.
         m.set_result_type(pb::GetProfileResponse::NOT_FOUND);
     }),
     "38 02"},
    {"UserProfileFollowerCountTwoByteTag", Build<pb::UserProfile>([](auto& m) { m.set_follower_count(1); }), "80 01 01"},
    {"UserProfileFanOfSelfTwoByteTag", Build<pb::UserProfile>([](auto& m) { m.set_fan_of_self(true); }), "98 01 01"},
    {"UserProfileOneEmptyAvatar", Build<pb::UserProfile>([](auto& m) { m.add_avatars(); }), "a2 01 00"},
    {"UpdateIntroTagsPacked", Build<pb::UpdateIntroRequest>([](auto& m) {
         m.add_tags(1);
         // A varint carries seven bits a byte, low bits first, with the top bit set while more
         // follow. 300 = 2 * 128 + 44, so it becomes 44 + 128 = ac, then 02. With the single byte
         // for 1 the packed payload is 3 bytes long, under one tag 12 for both numbers.
         m.add_tags(300);
     }),
     "12 03 01 ac 02"},
    {"UserProfileNegativeCountTakesTenBytes", Build<pb::UserProfile>([](auto& m) { m.set_follow_count(-1); }),
     "78 ff ff ff ff ff ff ff ff ff 01"},

    // Fan clubs
    {"MyFanclubFirstLoadIsEmpty", Build<pb::GetMyFanclubInfoRequest>([](auto& m) {
         m.set_find_type(pb::GetMyFanclubInfoRequest::BOTH);
         m.set_sort_order(pb::GetMyFanclubInfoRequest::DESC);
         // The three values are the zeros of their fields, so the first load has an empty body. A
         // new enum value put at number 0 would silently change what this empty request asks for.
         m.set_offset_time(0);
     }),
     ""},
    {"MyFanclubMembersWrittenByNumber", Build<pb::GetMyFanclubInfoRequest>([](auto& m) {
         m.set_find_type(pb::GetMyFanclubInfoRequest::MEMBER);
         // sort_order is set before offset_time, yet its bytes come last, because the encoder goes
         // by field number: find_type is 1 (08 02), offset_time is 2 (10 ac 02) and sort_order is
         // 3 (18 01).
         m.set_sort_order(pb::GetMyFanclubInfoRequest::ASC);
         m.set_offset_time(300);
     }),
     "08 02 10 ac 02 18 01"},
    {"MyFanclubMembersOffsetOne", Build<pb::GetMyFanclubInfoRequest>([](auto& m) {
         m.set_find_type(pb::GetMyFanclubInfoRequest::MEMBER);
         // The setters run here in another order than in the row above, to show that call order
         // leaves no mark on the bytes.
         m.set_offset_time(1);
         m.set_sort_order(pb::GetMyFanclubInfoRequest::ASC);
     }),
     "08 02 10 01 18 01"},
    {"RequestJoinWithFollow", Build<pb::RequestJoinFanclubRequest>([](auto& m) {
         m.set_target_mid("abc");
         m.set_do_follow(true);
     }),
     "0a 03 61 62 63 10 01"},
    {"RequestJoinWithoutFollow", Build<pb::RequestJoinFanclubRequest>([](auto& m) {
         m.set_target_mid("abc");
         // An explicit false is dropped like an untouched field, so the receiver cannot tell "do
         // not follow" from "not stated". Only the target is left: 0a, length 3, then "abc".
         m.set_do_follow(false);
     }),
     "0a 03 61 62 63"},
    {"KickWithEmptyTargetHasEmptyBody", Build<pb::KickFanclubMemberRequest>([](auto& m) { m.set_target_mid(""); }), ""},
    {"UserFanclubSummaryAllFalse", Build<pb::UserFanclubSummary>([](auto&) {}), ""},

    // Chat stream
    {"ChatKeepAlive", Build<pb::ChatStreamRequest>([](auto& m) { m.set_client_keep_alive(true); }), "28 01"},
    {"ChatKeepAliveFalseStillWritten", Build<pb::ChatStreamRequest>([](auto& m) { m.set_client_keep_alive(false); }),
     "28 00"},
    {"ChatReadEmptyIdStillWritten", Build<pb::ChatStreamRequest>([](auto& m) { m.set_read_message_id(""); }), "22 00"},
    {"ChatEmptyNewMessageStillWritten", Build<pb::ChatStreamRequest>([](auto& m) { m.mutable_new_message(); }), "12 00"},
    {"ChatEmptyTypingStillWritten", Build<pb::ChatStreamRequest>([](auto& m) { m.mutable_typing(); }), "1a 00"},
    {"ChatSendErrorFailedIsEmptyRecord", Build<pb::ChatStreamResponse>([](auto& m) {
         // FAILED is number 0, so the error itself has no bytes. What gets written is the choice
         // of the oneof member: tag 2a for field 5 and a length of 0. Members of a oneof have
         // presence, which is why false, empty strings and empty messages in the rows around this
         // one are still encoded.
         m.mutable_send_error()->set_error_type(pb::ChatStreamResponse::SendError::FAILED);
     }),
     "2a 00"},
    {"ChatServerKeepAliveFalseStillWritten", Build<pb::ChatStreamResponse>([](auto& m) { m.set_server_keep_alive(false); }),
     "18 00"},
    {"ChatResponseWithoutActionIsEmpty", Build<pb::ChatStreamResponse>([](auto&) {}), ""},

    // Chat service
    {"JoinRoomByTarget", Build<pb::JoinRoomRequest>([](auto& m) { m.set_target_mid("ab"); }), "12 02 61 62"},
    {"JoinRoomEmptyRoomIdStillWritten", Build<pb::JoinRoomRequest>([](auto& m) { m.set_room_id(""); }), "0a 00"},
    {"JoinRoomFailedIs99", Build<pb::JoinRoomResponse>([](auto& m) { m.set_result(pb::JoinRoomResponse::FAILED); }),
     "48 63"},
    {"JoinRoomNoneIsEmpty", Build<pb::JoinRoomResponse>([](auto& m) { m.set_result(pb::JoinRoomResponse::NONE); }), ""},
    {"JoinRoomMembersBeforeResult", Build<pb::JoinRoomResponse>([](auto& m) {
         // The member is encoded first as 0a 01 70, three bytes, which the outer list then wraps
         // as 0a 03. The result follows although it is a small enum, because it is field 9: 9 * 8
         // = 72 gives the tag 48.
         m.add_member_list()->set_mid("p");
         m.set_result(pb::JoinRoomResponse::SUCCESS);
     }),
     "0a 03 0a 01 70 48 01"},
    {"ChatHistoryBeforeYearOne", Build<pb::GetChatMessageListRequest>([](auto& m) {
         // A negative number is written as its full 64-bit two's complement, and 64 bits in groups
         // of seven need ten bytes. With the tag this field costs 11 bytes, where 300 in the fan
         // club row costs 3.
         m.set_offset_time(-62135596800000);
     }),
     "08 80 d0 cc ee ce ef f1 ff ff 01"},
    {"ChatHistoryWithProfileAndPermissions", Build<pb::GetChatMessageListRequest>([](auto& m) {
         m.set_offset_time(-62135596800000);
         // The two flags add 18 01 and 20 01, fields 3 and 4, after the same offset bytes as in
         // the row above. Left false they would be absent.
         m.set_require_profile(true);
         m.set_require_permissions(true);
     }),
     "08 80 d0 cc ee ce ef f1 ff ff 01 18 01 20 01"},
    {"ChatHistoryEmptyCard", Build<pb::GetChatMessageListResponse>([](auto& m) { m.mutable_profile(); }), "22 00"},
    {"TalkListRequestIsEmpty", Build<pb::GetTalkListRequest>([](auto&) {}), ""},
    {"PermissionResponseNoneIsEmpty", Build<pb::UpdateMessagePermissionResponse>([](auto&) {}), ""},

    // Home timeline
    {"MeetUpNothingViewed", Build<pb::MeetUpRequest>([](auto& m) { m.set_is_self_post_first(false); }), ""},
    {"MeetUpOneViewedSelfFirst", Build<pb::MeetUpRequest>([](auto& m) {
         // The id "p1" is wrapped twice: 0a 02 70 31 is the string inside the element, and 0a 04
         // is the element inside the list. An element with no id still counts, as the next row
         // shows with 0a 00.
         m.add_watch_post_infos()->set_post_id("p1");
         m.set_is_self_post_first(true);
     }),
     "0a 04 0a 02 70 31 10 01"},
    {"MeetUpEmptyViewedIdIsStillAnElement", Build<pb::MeetUpRequest>([](auto& m) { m.add_watch_post_infos(); }),
     "0a 00"},
    {"TimelineFirstPageIsEmpty", Build<pb::GetTimelineRequest>([](auto& m) { m.set_offset_id(""); }), ""},
    {"MeetUpUpdateRequired", Build<pb::MeetUpResponse>([](auto& m) { m.set_client_update_required(true); }), "18 01"},

    // Activity list
    {"ActivityFirstPageAllIsEmpty", Build<pb::GetNotifyListRequest>([](auto& m) {
         m.set_offset_id("");
         // ALL is number 0 and the offset is an empty plain string, so the first unfiltered page
         // is requested with no bytes at all.
         m.set_filter_type(pb::ActivityFilterType::ALL);
     }),
     ""},
    {"ActivityFollow", Build<pb::Activity>([](auto& m) { m.mutable_follow(); }), "62 00"},
    {"ActivityAcceptJoinFanclub", Build<pb::Activity>([](auto& m) { m.mutable_accept_join_fanclub(); }), "6a 00"},
    {"ActivityFriendFollow", Build<pb::Activity>([](auto& m) { m.mutable_friend_follow(); }), "72 00"},
    {"ActivityListElementsNotPacked", Build<pb::GetNotifyListResponse>([](auto& m) {
         // Packing applies to numbers, not to messages. Two empty elements therefore give two
         // separate records, 0a 00 0a 00, and the element count survives although the elements
         // hold nothing.
         m.add_activity_list();
         m.add_activity_list();
         m.add_static_notify_list();
     }),
     "0a 00 0a 00 1a 00"},

    // Fixed notices
    {"StaticNotifyChat", Build<pb::StaticNotify>([](auto& m) { m.mutable_chat(); }), "42 00"},
    {"StaticNotifyTrendPostDefaults", Build<pb::StaticNotify>([](auto& m) {
         // The mutable_ call is what selects the member; the values set through it are both
         // defaults and add nothing. The second call returns the same sub-message instead of
         // starting a new one, so the result is a single empty record, 0a 00.
         m.mutable_trend_post()->set_has_trend_post(false);
         m.mutable_trend_post()->set_post_thumbnail("");
     }),
     "0a 00"},
    {"StaticNotifyWishList", Build<pb::StaticNotify>([](auto& m) { m.mutable_wish_list(); }), "12 00"},
    {"StaticNotifyGift", Build<pb::StaticNotify>([](auto& m) { m.mutable_gift(); }), "1a 00"},
    {"StaticNotifyAchievement", Build<pb::StaticNotify>([](auto& m) { m.mutable_achievement(); }), "22 00"},
    {"StaticNotifyJoinFanclub", Build<pb::StaticNotify>([](auto& m) { m.mutable_join_fanclub(); }), "32 00"},
    {"StaticNotifyShopTicket", Build<pb::StaticNotify>([](auto& m) { m.mutable_shop_ticket(); }), "3a 00"},
    {"StaticNotifyChallengeNew", Build<pb::StaticNotify>([](auto& m) { m.mutable_challenge_new(); }), "52 00"},
    {"StaticNotifyTradePrivate", Build<pb::StaticNotify>([](auto& m) { m.mutable_trade_private(); }), "5a 00"},
    {"StaticNotifyTradeComplete", Build<pb::StaticNotify>([](auto& m) { m.mutable_trade_complete(); }), "62 00"},
    {"StaticNotifyTradeExpired", Build<pb::StaticNotify>([](auto& m) { m.mutable_trade_expired(); }), "6a 00"},
    {"StaticNotifyChallengePost", Build<pb::StaticNotify>([](auto& m) { m.mutable_challenge_post(); }), "72 00"},
    {"StaticNotifyChallengeLogin", Build<pb::StaticNotify>([](auto& m) { m.mutable_challenge_login(); }), "7a 00"},
    {"StaticNotifyShopFirstFreeTwoByteTag", Build<pb::StaticNotify>([](auto& m) { m.mutable_shop_first_free(); }),
     "82 01 00"},
    {"StaticNotifyNoneIsEmpty", Build<pb::StaticNotify>([](auto&) {}), ""},
    {"GiftCountNegativeTakesTenBytes", Build<pb::StaticNotify>([](auto& m) { m.mutable_gift()->set_gift_count(-1); }),
     "1a 0b 08 ff ff ff ff ff ff ff ff ff 01"},

    // Notification summary and stream
    {"NotifyStreamKeepAlive", Build<pb::NotifyStream>([](auto& m) { m.mutable_keep_alive(); }), "0a 00"},
    {"NotifyStreamNothingIsEmpty", Build<pb::NotifyStream>([](auto&) {}), ""},
    {"NotifySummaryEmptyCountersStillWritten", Build<pb::NotifySummary>([](auto& m) { m.mutable_activity_details(); }),
     "0a 00"},
    {"NotifySummaryWithoutCounters", Build<pb::NotifySummary>([](auto&) {}), ""},
    {"NotifyCountersSkipNine", Build<pb::NotifySummary_Activity>([](auto& m) {
         // follow is field 8 (tag 40), challenge is field 10 (tag 50) and giftbox is field 11 (tag
         // 58). The gap at 9 is kept by the numbers alone, so renumbering the counters to close it
         // would make peers read the wrong ones.
         m.set_follow(1);
         m.set_challenge(1);
         m.set_giftbox(1);
     }),
     "40 01 50 01 58 01"},
    {"NotifyBadgeDefaultsAreEmpty", Build<pb::NotifyBadge>([](auto& m) {
         // As a message of its own a badge with default values has no bytes. Placed in a badge
         // list it still costs a record, 12 00 in the next row, because the list has to keep its
         // length.
         m.set_badge_type(pb::NotifyBadge::NONE);
         m.set_timestamp(0);
     }),
     ""},
    {"NotifyBadgeDefaultEntryStillWritten", Build<pb::NotifySummary>([](auto& m) { m.add_badge_list(); }), "12 00"},

    // News and schedule
    {"NewsEmptyWebUrlStillWritten", Build<pb::NewsInfo>([](auto& m) { m.set_web_url(""); }), "52 00"},
    {"NewsEmptyRichTextStillWritten", Build<pb::NewsInfo>([](auto& m) { m.set_plain_rich_text(""); }), "5a 00"},
    {"NewsLastDetailMemberOnly", Build<pb::NewsInfo>([](auto& m) {
         // web_url and plain_rich_text share one oneof, so the second setter discards "w". Only
         // field 11 is written: 5a 01 74.
         m.set_web_url("w");
         m.set_plain_rich_text("t");
     }),
     "5a 01 74"},
    {"NewsDetailBetweenButtonAndComments", Build<pb::NewsInfo>([](auto& m) {
         // The setters run from the highest field number down to the lowest, and the bytes come
         // out the other way round: id 1 (0a), button_url 9 (4a), plain_rich_text 11 (5a),
         // is_enable_comment 12 (60), comment_count 13 (68). A oneof member is placed by its own
         // number among the plain fields.
         m.set_comment_count(2);
         m.set_is_enable_comment(true);
         m.set_plain_rich_text("t");
         m.set_button_url("b");
         m.set_id("n");
     }),
     "0a 01 6e 4a 01 62 5a 01 74 60 01 68 02"},
    {"ScheduleUnreadNoEntriesIsEmpty", Build<pb::GetScheduleResponse>([](auto& m) { m.set_is_read(false); }), ""},
    {"ScheduleRead", Build<pb::GetScheduleResponse>([](auto& m) { m.set_is_read(true); }), "08 01"},
    {"ReadScheduleFailed", Build<pb::ReadScheduleResponse>([](auto& m) { m.set_result(pb::ReadScheduleResponse::FAILED); }),
     "08 02"},
    {"ReadScheduleNoneIsEmpty", Build<pb::ReadScheduleResponse>([](auto&) {}), ""},
    {"NewsListNoUnreadIsEmpty", Build<pb::GetNewsListResponse>([](auto& m) { m.set_unread_count(0); }), ""},
};

// An empty fixture that only carries the parameter type. Each row of the table becomes a test of
// its own, so one wrong row fails alone and can be run by its name.
class SocialWireWorkedExample : public ::testing::TestWithParam<WorkedExample> {};

// The two directions are checked separately because one does not imply the other: bytes that
// decode to an equal message may still differ from what the encoder writes, for instance in field
// order.
TEST_P(SocialWireWorkedExample, EncodesToTheBytesAndDecodesBack) {
    WireTest::ExpectEncodesToTheBytes(GetParam());
    WireTest::ExpectDecodesBack(GetParam());
}

// The row name becomes the suffix of the test name. GoogleTest accepts only letters, digits and
// underscores there and needs the names to be unique in the suite, so a new row must follow both
// rules, unlike the free-text case names used with SCOPED_TRACE further down.
INSTANTIATE_TEST_SUITE_P(SocialWire, SocialWireWorkedExample, ::testing::ValuesIn(kWorkedExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Decoding: inputs that are not what the encoder writes, and what they decode to.

TEST(SocialWireTest, UnpackedAndMixedRepeatedNumbersAppendInOrderAndReencodePacked) {
    // The input is hex text that Bytes turns into the raw message, and tags holds the numbers
    // expected from it, in wire order.
    struct Case {
        const char* name;
        const char* input;
        std::vector<int> tags;
    };
    // In the last case 12 01 01 is a packed run holding 1, 10 ac 02 is a lone 300, and 12 01 05 is
    // a second packed run holding 5. Each piece appends to the same list, giving 1, 300, 5. A
    // parser must take both forms whatever the schema declares.
    const Case cases[] = {
        {"unpacked", "10 01 10 ac 02", {1, 300}},
        {"packed", "12 03 01 ac 02", {1, 300}},
        {"packed then unpacked", "12 01 01 10 ac 02 12 01 05", {1, 300, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pb::UpdateIntroRequest request;
        ASSERT_TRUE(request.ParseFromString(Bytes(c.input)));
        EXPECT_EQ(std::vector<int>(request.tags().begin(), request.tags().end()), c.tags);

        // A second message is filled through the setters as the reference. Comparing serialised
        // bytes with it shows that the form of the input is not remembered: what was read unpacked
        // is written packed.
        pb::UpdateIntroRequest packed;
        for (const int tag : c.tags) {
            packed.add_tags(tag);
        }
        EXPECT_EQ(request.SerializeAsString(), packed.SerializeAsString());
        // 0x12 is field 2 with wire type 2, the packed form; an unpacked list would begin with
        // 0x10. Indexing the first byte relies on every case having at least one tag.
        EXPECT_EQ(static_cast<unsigned char>(request.SerializeAsString()[0]), 0x12u);
    }
}

// An empty byte string is a valid proto3 message, so parsing succeeds and each field reads as its
// zero value. This pins which enum name owns number 0, because that is the name a caller sees when
// a peer sends nothing.
TEST(SocialWireTest, EmptyInputGivesTheZeroValuesOfEveryEnum) {
    pb::UserProfileSummary card;
    ASSERT_TRUE(card.ParseFromString(""));
    EXPECT_EQ(card.online(), pb::LoginStatus::OLINE);
    EXPECT_EQ(card.follow_relation(), pb::FollowRelation::NO_RELATION);
    EXPECT_EQ(card.fanclub_join_status(), pb::FanclubJoinStatus::NONE);

    pb::FollowResponse follow;
    ASSERT_TRUE(follow.ParseFromString(""));
    // A response with no bytes reads as SUCCESS, so an empty body cannot be told from a follow
    // that succeeded. The permission response below differs: its zero is NONE, apart from any
    // outcome.
    EXPECT_EQ(follow.result(), pb::FollowResponse::SUCCESS);

    pb::UpdateMessagePermissionResponse permission;
    ASSERT_TRUE(permission.ParseFromString(""));
    EXPECT_EQ(permission.result(), pb::UpdateMessagePermissionResponse::NONE);

    pb::GetChatMessageListResponse history;
    ASSERT_TRUE(history.ParseFromString(""));
    // Sub-messages have presence, unlike the plain enums above, so absence can be asked for
    // directly. Reading profile() without this check would return an empty default message.
    EXPECT_FALSE(history.has_profile());
    EXPECT_FALSE(history.has_permissions());
}

TEST(SocialWireTest, EmptySubMessageOnTheWireIsPresent) {
    pb::GetChatMessageListResponse history;
    ASSERT_TRUE(history.ParseFromString(Bytes("22 00")));
    // This must hold before the comparison below means anything: profile() on an absent field
    // returns the default instance, which would also equal an empty UserProfileSummary.
    ASSERT_TRUE(history.has_profile());
    EXPECT_TRUE(MessageDifferencer::Equals(history.profile(), pb::UserProfileSummary()));
    EXPECT_FALSE(history.has_permissions());

    pb::StaticNotify notice;
    ASSERT_TRUE(notice.ParseFromString(Bytes("0a 00")));
    EXPECT_EQ(notice.event_case(), pb::StaticNotify::kTrendPost);

    pb::ChatStreamResponse response;
    ASSERT_TRUE(response.ParseFromString(Bytes("2a 00")));
    // The case is asserted first because FAILED is the zero value. If no member had been set,
    // send_error() would return a default instance and the error type would still read as FAILED.
    ASSERT_EQ(response.action_case(), pb::ChatStreamResponse::kSendError);
    EXPECT_EQ(response.send_error().error_type(), pb::ChatStreamResponse::SendError::FAILED);
}

TEST(SocialWireTest, FieldsDecodeTheSameInAnyOrder) {
    pb::GetMyFanclubInfoRequest expected;
    expected.set_find_type(pb::GetMyFanclubInfoRequest::MEMBER);
    expected.set_offset_time(1);
    expected.set_sort_order(pb::GetMyFanclubInfoRequest::ASC);

    // The same three fields in three orders. Wire order carries no meaning between different
    // fields, so all must decode to the expected message; the re-encoded bytes then come out in
    // ascending field order whatever the input was.
    for (const char* input : {"08 02 10 01 18 01", "18 01 10 01 08 02", "10 01 18 01 08 02"}) {
        SCOPED_TRACE(input);
        pb::GetMyFanclubInfoRequest decoded;
        ASSERT_TRUE(decoded.ParseFromString(Bytes(input)));
        EXPECT_TRUE(MessageDifferencer::Equals(decoded, expected));
        EXPECT_EQ(Hex(decoded.SerializeAsString()), "08 02 10 01 18 01");
    }
}

TEST(SocialWireTest, RepeatedScalarKeepsTheLastValue) {
    pb::FollowRequest request;
    // The same singular field comes twice, first "a" and then "b". For a scalar or string the
    // later one overwrites the earlier without an error.
    ASSERT_TRUE(request.ParseFromString(Bytes("0a 01 61 0a 01 62")));
    EXPECT_EQ(request.mid(), "b");
}

TEST(SocialWireTest, RepeatedSingularMessageMerges) {
    pb::GetChatMessageListResponse history;
    // profile {mid "a"} then profile {name "n"}
    ASSERT_TRUE(history.ParseFromString(Bytes("22 03 0a 01 61 22 03 12 01 6e")));
    // Both values survive because a second record for a singular message field is merged into the
    // first: the one with mid leaves name alone and the reverse. Had both records carried mid, the
    // later would have won.
    EXPECT_EQ(history.profile().mid(), "a");
    EXPECT_EQ(history.profile().name(), "n");
}

// ---------------------------------------------------------------------------------------------
// Oneofs

TEST(SocialWireTest, OneofDecodingKeepsTheLastMemberAndMergesARepeatedOne) {
    // Rows of different message types share one table through the Message base class. The builder
    // creates the type and check casts back to it, so within a row the two must name the same
    // type: the static_cast is not checked at run time.
    struct Case {
        const char* name;
        Builder empty;
        const char* input;
        std::function<void(const Message&)> check;
    };
    const Case cases[] = {
        {"JoinRoomRequest room then target", Build<pb::JoinRoomRequest>([](auto&) {}), "0a 01 78 12 01 79",
         [](const Message& m) {
             const auto& request = static_cast<const pb::JoinRoomRequest&>(m);
             EXPECT_EQ(request.id_case(), pb::JoinRoomRequest::kTargetMid);
             EXPECT_EQ(request.target_mid(), "y");
             // Once target_mid has taken over, the getter of the displaced member gives the empty
             // default and not the "x" that was read first. The case is what tells which id is in
             // use.
             EXPECT_EQ(request.room_id(), "");
         }},
        {"ChatStreamRequest read id then keep-alive", Build<pb::ChatStreamRequest>([](auto&) {}), "22 01 78 28 01",
         [](const Message& m) {
             const auto& request = static_cast<const pb::ChatStreamRequest&>(m);
             EXPECT_EQ(request.action_case(), pb::ChatStreamRequest::kClientKeepAlive);
             // A oneof member of scalar type has a has_ method, and here it is the check that
             // counts: the empty string below would also be returned for a member that was set to
             // "".
             EXPECT_FALSE(request.has_read_message_id());
             EXPECT_EQ(request.read_message_id(), "");
         }},
        {"ChatStreamResponse keep-alive then typing", Build<pb::ChatStreamResponse>([](auto&) {}), "18 01 22 02 08 01",
         [](const Message& m) {
             const auto& response = static_cast<const pb::ChatStreamResponse&>(m);
             EXPECT_EQ(response.action_case(), pb::ChatStreamResponse::kTyping);
             EXPECT_TRUE(response.typing().typing());
         }},
        {"NotifyStream keep-alive then summary", Build<pb::NotifyStream>([](auto&) {}), "0a 00 12 00",
         [](const Message& m) {
             const auto& stream = static_cast<const pb::NotifyStream&>(m);
             // Both records are empty, so position alone decides. 0a 00 selects keep_alive, then
             // 12 00 replaces it with summary.
             EXPECT_EQ(stream.event_case(), pb::NotifyStream::kSummary);
             EXPECT_FALSE(stream.has_keep_alive());
             EXPECT_TRUE(stream.has_summary());
         }},
        {"Activity follow then mix", Build<pb::Activity>([](auto&) {}), "62 00 4a 03 12 01 70",
         [](const Message& m) {
             const auto& activity = static_cast<const pb::Activity&>(m);
             EXPECT_EQ(activity.event_case(), pb::Activity::kMix);
             // 62 00 selects follow, then 4a 03 12 01 70 is field 9 holding a message whose field
             // 2 is "p". The switch to a different member drops the first one, with nothing merged
             // between the two.
             EXPECT_EQ(activity.mix().post_id(), "p");
         }},
        {"Activity comment twice merges", Build<pb::Activity>([](auto&) {}), "2a 03 1a 01 63 2a 03 0a 01 74",
         [](const Message& m) {
             const auto& activity = static_cast<const pb::Activity&>(m);
             ASSERT_EQ(activity.event_case(), pb::Activity::kComment);
             // The two records name the same member, so they merge as a plain sub-message would:
             // 1a 01 63 gives comment_id "c" and 0a 01 74 gives post_thumbnail "t". Only a change
             // of member discards earlier content.
             EXPECT_EQ(activity.comment().comment_id(), "c");
             EXPECT_EQ(activity.comment().post_thumbnail(), "t");
         }},
        {"StaticNotify gift then chat", Build<pb::StaticNotify>([](auto&) {}), "1a 02 08 03 42 00",
         [](const Message& m) {
             const auto& notice = static_cast<const pb::StaticNotify&>(m);
             EXPECT_EQ(notice.event_case(), pb::StaticNotify::kChat);
             EXPECT_FALSE(notice.has_gift());
         }},
        {"StaticNotify trend post twice merges, later fields win", Build<pb::StaticNotify>([](auto&) {}),
         "0a 05 08 01 12 01 61 0a 03 12 01 62",
         [](const Message& m) {
             const auto& notice = static_cast<const pb::StaticNotify&>(m);
             ASSERT_EQ(notice.event_case(), pb::StaticNotify::kTrendPost);
             // The first record holds the flag and thumbnail "a", the second only thumbnail "b".
             // The flag stays true because the second record says nothing about it, while the
             // thumbnail is overwritten.
             EXPECT_TRUE(notice.trend_post().has_trend_post());
             EXPECT_EQ(notice.trend_post().post_thumbnail(), "b");
         }},
        {"NewsInfo web page then text", Build<pb::NewsInfo>([](auto&) {}), "52 01 77 5a 00",
         [](const Message& m) {
             const auto& news = static_cast<const pb::NewsInfo&>(m);
             // The text is empty, yet 5a 00 still selects it and drops the web page "w". Both
             // getters then return "", so code that picks the view must look at detail_case() and
             // not at which string has content.
             EXPECT_EQ(news.detail_case(), pb::NewsInfo::kPlainRichText);
             EXPECT_EQ(news.web_url(), "");
             EXPECT_EQ(news.plain_rich_text(), "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The builder makes a fresh message for the row. ParseFromString clears its target before
        // reading, so the merging seen in these cases comes from the input bytes and not from
        // earlier state.
        auto message = c.empty();
        ASSERT_TRUE(message->ParseFromString(Bytes(c.input)));
        c.check(*message);
    }
}

TEST(SocialWireTest, SettingAnotherOneofMemberReplacesTheFirst) {
    pb::JoinRoomRequest join;
    join.set_room_id("r");
    join.set_target_mid("t");
    EXPECT_EQ(join.id_case(), pb::JoinRoomRequest::kTargetMid);
    EXPECT_FALSE(join.has_room_id());
    EXPECT_EQ(Hex(join.SerializeAsString()), "12 01 74");

    pb::StaticNotify notice;
    notice.mutable_gift()->set_gift_count(2);
    notice.mutable_shop_first_free()->set_shop_id("s");
    EXPECT_EQ(notice.event_case(), pb::StaticNotify::kShopFirstFree);
    // The gift was dropped when shop_first_free was selected, so this reads the default instance:
    // the count is 0, not the 2 set above. Reading does not select the member again, whereas
    // mutable_gift() would.
    EXPECT_EQ(notice.gift().gift_count(), 0);
    // 82 01 is the two-byte tag 130 = 16 * 8 + 2, then length 3 and the inner 0a 01 73 for shop_id
    // "s". No gift record (tag 1a) is left.
    EXPECT_EQ(Hex(notice.SerializeAsString()), "82 01 03 0a 01 73");
}

TEST(SocialWireTest, ClearingAOneofLeavesNoCaseAndNoBytes) {
    pb::NotifyStream stream;
    stream.mutable_summary();
    // Handing over no message clears the oneof, whichever member was set.
    stream.set_allocated_keep_alive(nullptr);
    // The member set before was summary, not keep_alive, so this shows that the call resets the
    // whole oneof and not just the member it is named after.
    EXPECT_EQ(stream.event_case(), pb::NotifyStream::EVENT_NOT_SET);
    EXPECT_EQ(stream.SerializeAsString(), "");

    pb::StaticNotify notice;
    notice.mutable_chat();
    notice.clear_event();
    EXPECT_EQ(notice.event_case(), pb::StaticNotify::EVENT_NOT_SET);
    EXPECT_EQ(notice.SerializeAsString(), "");

    pb::ChatStreamRequest request;
    // send_mid is outside the oneof. clear_action() drops read_message_id and leaves this field,
    // so 0a 01 70 is still sent.
    request.set_send_mid("p");
    request.set_read_message_id("m");
    request.clear_action();
    EXPECT_EQ(request.action_case(), pb::ChatStreamRequest::ACTION_NOT_SET);
    EXPECT_EQ(Hex(request.SerializeAsString()), "0a 01 70");
}

TEST(SocialWireTest, MergingTakesTheSourceOneofMemberEvenWhenEmpty) {
    pb::NewsInfo target;
    target.set_title("kept");
    target.set_plain_rich_text("body");

    pb::NewsInfo source;
    // For a plain string field an empty source value would be ignored by the merge. Here the
    // setter also selects the oneof member, and the selection is what MergeFrom carries over, so
    // the target loses "body" and ends up with an empty web_url.
    source.set_web_url("");
    target.MergeFrom(source);
    EXPECT_EQ(target.detail_case(), pb::NewsInfo::kWebUrl);
    EXPECT_EQ(target.web_url(), "");
    // title is a plain field and empty in the source, so the merge passes over it.
    EXPECT_EQ(target.title(), "kept");

    // A source without a member leaves the target's member alone.
    target.MergeFrom(pb::NewsInfo());
    EXPECT_EQ(target.detail_case(), pb::NewsInfo::kWebUrl);
}

TEST(SocialWireTest, MergingDefaultsClearsNothingAndAppendsLists) {
    pb::FollowList target;
    target.set_last_id("u1");
    target.set_has_next(true);
    target.set_list_type(pb::FOLLOWING_LIST);
    target.add_list()->mutable_profile()->set_mid("a");

    pb::FollowList source;
    source.add_list()->mutable_profile()->set_mid("b");
    // The source has last_id "", has_next false and list_type 0, which a merge treats as not set.
    // The target keeps its own values and its list grows from 1 to 2 entries, target first.
    // Merging a last page into an earlier one therefore does not turn has_next off.
    target.MergeFrom(source);

    EXPECT_EQ(target.last_id(), "u1");
    EXPECT_TRUE(target.has_next());
    EXPECT_EQ(target.list_type(), pb::FOLLOWING_LIST);
    ASSERT_EQ(target.list_size(), 2);
    EXPECT_EQ(target.list(0).profile().mid(), "a");
    EXPECT_EQ(target.list(1).profile().mid(), "b");

    // A present but empty sub-message in the source creates one in the target.
    pb::GetChatMessageListResponse history;
    pb::GetChatMessageListResponse withCard;
    withCard.mutable_profile();
    history.MergeFrom(withCard);
    EXPECT_TRUE(history.has_profile());
}

// ---------------------------------------------------------------------------------------------
// Unknown fields and unknown enum numbers

TEST(SocialWireTest, UnknownFieldsSurviveAfterTheKnownOnesAndBreakEquality) {
    // input may have unknown fields anywhere; reencoded is the order expected on output, with the
    // known fields first and the unknown ones after them.
    struct Case {
        const char* name;
        Builder empty;
        const char* input;
        const char* reencoded;
    };
    // In the first row 10 07 arrives ahead of 0a 00 18 02 and is written after it. In the third,
    // 08 05 uses number 1 of FollowRequest, but as a varint where mid is a string, so it is kept
    // as unknown instead of failing the parse. In the fourth, 9a 06 is 794 = 99 * 8 + 2, field 99.
    const Case cases[] = {
        // Field 2 of FollowInfo is reserved: it is kept, never read.
        {"FollowInfo reserved field 2", Build<pb::FollowInfo>([](auto&) {}), "10 07 0a 00 18 02", "0a 00 18 02 10 07"},
        {"Activity.Like field 4", Build<pb::Activity::Like>([](auto&) {}), "22 01 7a 1a 01 63", "1a 01 63 22 01 7a"},
        {"known number with another wire type", Build<pb::FollowRequest>([](auto&) {}), "08 05 0a 01 61", "0a 01 61 08 05"},
        {"field 99 on an empty request", Build<pb::GetTalkListRequest>([](auto&) {}), "9a 06 01 78", "9a 06 01 78"},
        {"unknown member beside a oneof", Build<pb::StaticNotify>([](auto&) {}), "2a 00", "2a 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WireTest::ExpectUnknownFieldsKept(c.empty, c.input, c.reencoded);
    }

    // A notice that holds only an undeclared member has no case.
    pb::StaticNotify notice;
    ASSERT_TRUE(notice.ParseFromString(Bytes("2a 00")));
    EXPECT_EQ(notice.event_case(), pb::StaticNotify::EVENT_NOT_SET);
}

TEST(SocialWireTest, UnknownEnumNumbersSurviveAsNumbers) {
    // read returns the enum as an int because the numbers used here have no name in the schema;
    // number is the value expected to come through unchanged.
    struct Case {
        const char* name;
        Builder empty;
        const char* input;
        std::function<int(const Message&)> read;
        int number;
    };
    // Proto3 enums are open: the field stores the number it received even if no name is declared
    // for it. For example 48 05 is field 9 of JoinRoomResponse with 5. The last row shows that a
    // negative enum is sign-extended to 64 bits and so takes ten bytes, like the negative counts
    // above. A switch over such a field needs a default branch.
    const Case cases[] = {
        {"FollowResponse.result", Build<pb::FollowResponse>([](auto&) {}), "08 06",
         [](const Message& m) { return static_cast<int>(static_cast<const pb::FollowResponse&>(m).result()); }, 6},
        {"RequestJoinFanclubResponse.result", Build<pb::RequestJoinFanclubResponse>([](auto&) {}), "08 09",
         [](const Message& m) {
             return static_cast<int>(static_cast<const pb::RequestJoinFanclubResponse&>(m).result());
         },
         9},
        {"JoinRoomResponse.result", Build<pb::JoinRoomResponse>([](auto&) {}), "48 05",
         [](const Message& m) { return static_cast<int>(static_cast<const pb::JoinRoomResponse&>(m).result()); }, 5},
        {"MessageContent.type", Build<pb::MessageContent>([](auto&) {}), "08 07",
         [](const Message& m) { return static_cast<int>(static_cast<const pb::MessageContent&>(m).type()); }, 7},
        {"UserProfileSummary.online", Build<pb::UserProfileSummary>([](auto&) {}), "20 09",
         [](const Message& m) { return static_cast<int>(static_cast<const pb::UserProfileSummary&>(m).online()); }, 9},
        {"NewsInfo.category", Build<pb::NewsInfo>([](auto&) {}), "10 0b",
         [](const Message& m) { return static_cast<int>(static_cast<const pb::NewsInfo&>(m).category()); }, 11},
        {"ChallengeNewNotify.new_type", Build<pb::StaticNotify::ChallengeNewNotify>([](auto&) {}), "10 03",
         [](const Message& m) {
             return static_cast<int>(static_cast<const pb::StaticNotify::ChallengeNewNotify&>(m).new_type());
         },
         3},
        {"AchievementNotify.category", Build<pb::StaticNotify::AchievementNotify>([](auto&) {}), "18 63",
         [](const Message& m) {
             return static_cast<int>(static_cast<const pb::StaticNotify::AchievementNotify&>(m).category());
         },
         99},
        {"NotifyBadge.badge_type negative", Build<pb::NotifyBadge>([](auto&) {}), "08 ff ff ff ff ff ff ff ff ff 01",
         [](const Message& m) { return static_cast<int>(static_cast<const pb::NotifyBadge&>(m).badge_type()); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto message = c.empty();
        ASSERT_TRUE(message->ParseFromString(Bytes(c.input)));
        EXPECT_EQ(c.read(*message), c.number);
        EXPECT_EQ(Hex(message->SerializeAsString()), Hex(Bytes(c.input)));
        // The number must sit in the field itself. A closed enum would move an unlisted value to
        // the unknown fields and still write the same bytes, so the byte check above could not
        // tell the two apart.
        EXPECT_TRUE(message->GetReflection()->GetUnknownFields(*message).empty());
    }
}

TEST(SocialWireTest, DiagnosticJsonUsesSchemaNamesAndNumbersForUnlistedValues) {
    pb::UserProfileSummary card;
    card.set_player_code("ab.c");
    card.set_follow_relation(pb::FollowRelation::FRIEND);
    // The cast puts a number without a name into the field. In the JSON it appears as the bare 9,
    // while FRIEND, which has a name, appears as a string.
    card.set_online(static_cast<pb::LoginStatus::Enum>(9));
    std::string json;
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(card, &json).ok());
    // Field names turn from snake_case to lowerCamelCase, and fields at their default are left
    // out. The comparison is on the exact text, so a new non-default field or a renamed one shows
    // up here.
    EXPECT_EQ(json, R"({"playerCode":"ab.c","online":9,"followRelation":"FRIEND"})");

    pb::ChatRoomMember member;
    member.set_last_read_time(1700000000000);
    // The string is reused between conversions and emptied first, so each comparison sees one
    // document.
    json.clear();
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(member, &json).ok());
    // The proto3 JSON mapping writes 64-bit integers as strings, because many JSON readers hold
    // numbers as doubles and lose digits above 2^53. A reader of this output must expect quotes
    // around the time.
    EXPECT_EQ(json, R"({"lastReadTime":"1700000000000"})");

    pb::UserFanclubSummary flags;
    flags.set_has_received_join_reqest(true);
    json.clear();
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(flags, &json).ok());
    // The key follows the schema name letter for letter, from has_received_join_reqest to
    // hasReceivedJoinReqest. Renaming the field would leave the binary form alone but change this
    // key and the C++ accessors.
    EXPECT_EQ(json, R"({"hasReceivedJoinReqest":true})");
}

TEST(SocialWireTest, RequestsWithTheSameValuesAreEqual) {
    // The request queue refuses a request equal to a pending one as a duplicate.
    pb::GetFollowListRequest first;
    first.set_mid("m");
    first.set_list_type(pb::FOLLOWER_LIST);
    first.set_offset_id("u9");
    pb::GetFollowListRequest second = first;
    EXPECT_TRUE(MessageDifferencer::Equals(first, second));

    // One field now differs, DESC as the untouched 0 against ASC as 1, and that is enough to make
    // the requests unequal although mid, list type and offset still match.
    second.set_order_type(pb::GetFollowListRequest::ASC);
    EXPECT_FALSE(MessageDifferencer::Equals(first, second));
}

// ---------------------------------------------------------------------------------------------
// Services: every RPC of the social, chat and notification files, from the descriptors.

const char* const kSocialFiles[] = {
    "profile.proto", "profile_enum.proto", "social.proto", "social_enum.proto", "fanclub.proto",
    "fanclub_enum.proto", "chat.proto", "meetup.proto", "activity_notify.proto", "news.proto",
};

// The table of expected RPCs, grouped by service. A path is a slash, the full service name, a
// slash and the method name, so renaming a package, service or method breaks callers even if the
// messages stay the same. Types may be shared: Follow and Unfollow both use FollowRequest and
// FollowResponse. CheckPlayerName is the one row whose last value is false.
std::vector<Rpc> ExpectedRpcs() {
    // A short name for the common kind, which lets ChatStream (Duplex) and ConnectStream
    // (ServerStreaming) stand out as the two streaming rows.
    const auto u = Kind::Unary;
    return {
        {"/pb.ProfileService/GetProfile", "pb.GetProfileRequest", "pb.GetProfileResponse", u, true},
        {"/pb.ProfileService/UpdateName", "pb.UpdateNameRequest", "pb.UpdateNameResponse", u, true},
        {"/pb.ProfileService/CheckPlayerCode", "pb.CheckPlayerCodeRequest", "pb.CheckPlayerCodeResponse", u, true},
        {"/pb.ProfileService/UpdatePlayerCode", "pb.UpdatePlayerCodeRequest", "pb.UpdatePlayerCodeResponse", u, true},
        {"/pb.ProfileService/UpdateIntro", "pb.UpdateIntroRequest", "pb.UpdateIntroResponse", u, true},
        {"/pb.ProfileService/UpdateLinks", "pb.UpdateLinksRequest", "pb.UpdateLinksResponse", u, true},
        {"/pb.ProfileService/UpdateThumb", "pb.UpdateThumbRequest", "pb.UpdateThumbResponse", u, true},
        {"/pb.ProfileService/CheckPlayerName", "pb.CheckPlayerNameRequest", "pb.CheckPlayerNameResponse", u, false},
        {"/pb.ProfileService/GetLoginStatus", "pb.GetLoginStatusRequest", "pb.GetLoginStatusResponse", u, true},

        {"/pb.SocialService/Follow", "pb.FollowRequest", "pb.FollowResponse", u, true},
        {"/pb.SocialService/Unfollow", "pb.FollowRequest", "pb.FollowResponse", u, true},
        {"/pb.SocialService/GetFollowList", "pb.GetFollowListRequest", "pb.GetFollowListResponse", u, true},

        {"/pb.FanclubService/RequestJoin", "pb.RequestJoinFanclubRequest", "pb.RequestJoinFanclubResponse", u, true},
        {"/pb.FanclubService/AcceptJoin", "pb.AcceptJoinFanclubRequest", "pb.AcceptJoinFanclubResponse", u, true},
        {"/pb.FanclubService/RejectJoin", "pb.RejectJoinFanclubRequest", "pb.RejectJoinFanclubResponse", u, true},
        {"/pb.FanclubService/GetMyFanclubInfo", "pb.GetMyFanclubInfoRequest", "pb.GetMyFanclubInfoResponse", u, true},
        {"/pb.FanclubService/GetJoinedFanclubList", "pb.GetJoinedFanclubListRequest", "pb.GetJoinedFanclubListResponse",
         u, true},
        {"/pb.FanclubService/Leave", "pb.LeaveFanclubRequest", "pb.LeaveFanclubResponse", u, true},
        {"/pb.FanclubService/Kick", "pb.KickFanclubMemberRequest", "pb.KickFanclubMemberResponse", u, true},

        {"/pb.ChatService/GetTalkList", "pb.GetTalkListRequest", "pb.GetTalkListResponse", u, true},
        {"/pb.ChatService/JoinRoom", "pb.JoinRoomRequest", "pb.JoinRoomResponse", u, true},
        {"/pb.ChatService/GetMessageRequestList", "pb.GetMessageRequestListRequest", "pb.GetMessageRequestListResponse",
         u, true},
        {"/pb.ChatService/GetLatestMessageList", "pb.GetChatMessageListRequest", "pb.GetChatMessageListResponse", u,
         true},
        {"/pb.ChatService/GetPreviousMessageList", "pb.GetChatMessageListRequest", "pb.GetChatMessageListResponse", u,
         true},
        {"/pb.ChatService/ApproveMessagePermission", "pb.ApproveMessagePermissionRequest",
         "pb.UpdateMessagePermissionResponse", u, true},
        {"/pb.ChatService/RejectMessagePermission", "pb.RejectMessagePermissionRequest",
         "pb.UpdateMessagePermissionResponse", u, true},
        {"/pb.ChatService/WriteMessage", "pb.WriteChatMessageRequest", "pb.WriteChatMessageResponse", u, true},
        {"/pb.ChatService/ChatStream", "pb.ChatStreamRequest", "pb.ChatStreamResponse", Kind::Duplex, true},

        {"/pb.MeetUpService/MeetUp", "pb.MeetUpRequest", "pb.MeetUpResponse", u, true},
        {"/pb.MeetUpService/GetTimeline", "pb.GetTimelineRequest", "pb.GetTimelineResponse", u, true},

        {"/pb.ActivityNotifyService/GetNotifySummary", "google.protobuf.Empty", "pb.GetNotifySummaryResponse", u, true},
        {"/pb.ActivityNotifyService/GetNotifyList", "pb.GetNotifyListRequest", "pb.GetNotifyListResponse", u, true},
        {"/pb.ActivityNotifyService/ConnectStream", "google.protobuf.Empty", "pb.NotifyStream", Kind::ServerStreaming,
         true},

        {"/pb.NewsService/GetNewsList", "pb.GetNewsListRequest", "pb.GetNewsListResponse", u, true},
        {"/pb.NewsService/ReadNews", "pb.ReadNewsRequest", "pb.ReadNewsResponse", u, true},
        {"/pb.NewsService/GetNewsDetail", "pb.GetNewsDetailRequest", "pb.GetNewsDetailResponse", u, true},
        {"/pb.NewsService/GetSchedule", "google.protobuf.Empty", "pb.GetScheduleResponse", u, true},
        {"/pb.NewsService/ReadSchedule", "google.protobuf.Empty", "pb.ReadScheduleResponse", u, true},
    };
}

TEST(SocialWireTest, EveryRpcOfTheFilesHasItsPathTypesAndKind) {
    // Files in the order the services appear in the table above.
    const char* const serviceFiles[] = {"profile.proto", "social.proto",          "fanclub.proto", "chat.proto",
                                        "meetup.proto",  "activity_notify.proto", "news.proto"};
    // The expected table and the file list go in together, so a new service file has to be added
    // to both, at the same place in the order.
    WireTest::ExpectDeclaredRpcs(serviceFiles, ExpectedRpcs(), WireTest::MethodOptions::Record);

    // The enum files carry no service.
    for (const char* name : {"profile_enum.proto", "social_enum.proto", "fanclub_enum.proto"}) {
        // Descriptor names have no directory in front, "profile_enum.proto" and not
        // "proto/profile_enum.proto" as in the includes. A lookup with the include path would find
        // nothing.
        const auto* file = DescriptorPool::generated_pool()->FindFileByName(name);
        // FindFileByName returns null for a name that is not registered, so the assertion has to
        // come before the pointer is used.
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(file->service_count(), 0) << name;
    }
}

TEST(SocialWireTest, GeneratedStubsCarryTheServiceNames) {
    // These constants come from the gRPC stubs and not from the descriptors used above. They form
    // the middle part of the RPC paths, so "pb.ProfileService" here has to agree with
    // "/pb.ProfileService/GetProfile" in the table.
    EXPECT_STREQ(pb::ProfileService::service_full_name(), "pb.ProfileService");
    EXPECT_STREQ(pb::SocialService::service_full_name(), "pb.SocialService");
    EXPECT_STREQ(pb::FanclubService::service_full_name(), "pb.FanclubService");
    EXPECT_STREQ(pb::ChatService::service_full_name(), "pb.ChatService");
    EXPECT_STREQ(pb::MeetUpService::service_full_name(), "pb.MeetUpService");
    EXPECT_STREQ(pb::ActivityNotifyService::service_full_name(), "pb.ActivityNotifyService");
    EXPECT_STREQ(pb::NewsService::service_full_name(), "pb.NewsService");
}

// ---------------------------------------------------------------------------------------------
// File layout: imports, options and declaration order, as the descriptors carry them.

TEST(SocialWireTest, FilesHaveTheirImportsOptionsAndDeclarationOrder) {
    // A row lists the file name, its imports, its top-level messages and its top-level enums.
    // LoginStatus, FollowRelation and similar names stand among the messages because each is a
    // message wrapping an enum, as in pb::LoginStatus::Enum. FollowListType is a true top-level
    // enum, so its values are used straight from the namespace, as pb::FOLLOWER_LIST.
    const WireTest::FileLayout layouts[] = {
        {"profile.proto",
         {"google/protobuf/empty.proto", "social_enum.proto", "fanclub_enum.proto", "profile_enum.proto",
          "validate/validate.proto", "avatar.proto"},
         {"GetProfileRequest", "GetProfileResponse", "CheckPlayerCodeRequest", "CheckPlayerCodeResponse",
          "UpdateNameRequest", "UpdateNameResponse", "UpdatePlayerCodeRequest", "UpdatePlayerCodeResponse",
          "UpdateIntroRequest", "UpdateIntroResponse", "UpdateLinksRequest", "UpdateLinksResponse",
          "UpdateThumbRequest", "UpdateThumbResponse", "UserProfile", "UserProfileSummary", "ProfileLink",
          "CheckPlayerNameRequest", "CheckPlayerNameResponse", "GetLoginStatusRequest", "GetLoginStatusResponse"},
         {}},
        {"profile_enum.proto", {}, {"LoginStatus"}, {}},
        {"social_enum.proto", {}, {"FollowRelation"}, {}},
        {"fanclub_enum.proto", {}, {"FanclubJoinStatus"}, {}},
        {"social.proto",
         {"google/protobuf/empty.proto", "useritem.proto", "profile.proto", "fanclub_enum.proto", "social_enum.proto"},
         {"FollowRequest", "FollowResponse", "GetFollowListRequest", "GetFollowListResponse", "FollowList",
          "FollowInfo"},
         {"FollowListType"}},
        {"fanclub.proto",
         {"profile.proto", "validate/validate.proto"},
         {"RequestJoinFanclubRequest", "RequestJoinFanclubResponse", "AcceptJoinFanclubRequest",
          "AcceptJoinFanclubResponse", "RejectJoinFanclubRequest", "RejectJoinFanclubResponse",
          "GetMyFanclubInfoRequest", "GetMyFanclubInfoResponse", "GetJoinedFanclubListRequest",
          "GetJoinedFanclubListResponse", "LeaveFanclubRequest", "LeaveFanclubResponse", "KickFanclubMemberRequest",
          "KickFanclubMemberResponse", "FanclubListInfo", "FanclubListInfoList", "UserFanclubSummary"},
         {}},
        {"chat.proto",
         {"profile.proto", "meetup.proto", "useritem.proto", "post.proto", "auth.proto", "google/protobuf/empty.proto",
          "validate/validate.proto"},
         {"GetTalkListRequest", "GetTalkListResponse", "JoinRoomRequest", "JoinRoomResponse", "ChatRoomMember",
          "GetMessageRequestListRequest", "GetMessageRequestListResponse", "GetChatMessageListRequest",
          "GetChatMessageListResponse", "WriteChatMessageRequest", "WriteChatMessageResponse", "ChatStreamRequest",
          "ChatStreamResponse", "ApproveMessagePermissionRequest", "RejectMessagePermissionRequest",
          "UpdateMessagePermissionResponse", "MessageContent", "TalkListInfo", "MessageInfo", "ReadInfo", "TypingInfo",
          "ChatPermissions", "ChatMessageType", "ChatMessagePermissionType"},
         {}},
        {"meetup.proto",
         {"google/protobuf/empty.proto", "profile.proto", "useritem.proto", "post.proto"},
         {"MeetUpRequest", "MeetUpResponse", "GetTimelineRequest", "GetTimelineResponse", "WatchPostInfo"},
         {}},
        {"activity_notify.proto",
         {"google/protobuf/empty.proto", "user.proto", "social_enum.proto", "profile.proto", "fanclub.proto",
          "achievement_enum.proto", "comment.proto"},
         {"NotifyStream", "GetNotifySummaryResponse", "GetNotifyListRequest", "GetNotifyListResponse", "NotifySummary",
          "NotifyBadge", "NotifySummary_Activity", "Activity", "ActivityUser", "ActivityFilterType", "StaticNotify"},
         {}},
        {"news.proto",
         {"google/protobuf/empty.proto"},
         {"GetNewsListRequest", "GetNewsListResponse", "NewsInfo", "ReadNewsRequest", "ReadNewsResponse",
          "GetNewsDetailRequest", "GetNewsDetailResponse", "GetScheduleResponse", "ScheduleInfo",
          "ReadScheduleResponse"},
         {}},
    };
    // Ten layouts against ten files. The two lists are in different orders and only their sizes
    // are compared, so adding a file to one without the other fails here.
    ASSERT_EQ(std::size(layouts), std::size(kSocialFiles));
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // The helper hands back a pointer, and a null one ends the test at that file; the trace
        // above gives its name.
        ASSERT_NE(WireTest::ExpectFileLayout(layout), nullptr);
    }
}

TEST(SocialWireTest, NestedTypesAndFieldsKeepTheirDeclarationOrder) {
    const auto* pool = DescriptorPool::generated_pool();
    // The three lambdas turn a descriptor into a plain list of names in declaration order, so the
    // checks below compare against vectors and print both lists on failure.
    const auto nested = [](const google::protobuf::Descriptor* d) {
        return WireTest::Names(d->nested_type_count(), [&](int i) { return d->nested_type(i)->name(); });
    };
    const auto fields = [](const google::protobuf::Descriptor* d) {
        return WireTest::Names(d->field_count(), [&](int i) { return d->field(i)->name(); });
    };
    const auto enums = [](const google::protobuf::Descriptor* d) {
        return WireTest::Names(d->enum_type_count(), [&](int i) { return d->enum_type(i)->name(); });
    };

    const auto* activity = pool->FindMessageTypeByName("pb.Activity");
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(nested(activity),
              (std::vector<std::string>{"Comment", "Like", "Remix", "Follow", "FriendFollow", "AcceptJoinFanclub"}));

    const auto* notice = pool->FindMessageTypeByName("pb.StaticNotify");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(nested(notice), (std::vector<std::string>{
                                  "TrendPostNotify", "WishListNotify", "GiftboxNotify", "AchievementNotify",
                                  "ChallengePostNotify", "ChallengeLoginNotify", "ChallengeNewNotify",
                                  "JoinFanclubRequest", "ShopTicketNotify", "ChatNotify", "TradePrivateNotify",
                                  "TradeCompleteNotify", "TradeExpiredNotify", "ShopFirstFreeNotify"}));
    // The number of fields in the message equals the number in its first oneof, so no field stands
    // outside it. A notice therefore holds one kind of content or none, and a plain field added
    // beside the oneof would fail here.
    EXPECT_EQ(notice->field_count(), notice->oneof_decl(0)->field_count());

    const auto* myFanclub = pool->FindMessageTypeByName("pb.GetMyFanclubInfoRequest");
    ASSERT_NE(myFanclub, nullptr);
    // This is the order in the schema text, which is not the order of the numbers: sort_order is
    // declared second but is field 3, and offset_time is declared third but is field 2. The worked
    // bytes 08 02 10 ac 02 18 01 show the numbers.
    EXPECT_EQ(fields(myFanclub), (std::vector<std::string>{"find_type", "sort_order", "offset_time"}));
    EXPECT_EQ(enums(myFanclub), (std::vector<std::string>{"SortOrder", "FindType"}));

    const auto* news = pool->FindMessageTypeByName("pb.NewsInfo");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->FindFieldByName("web_url")->containing_oneof()->name(), "detail");
    // index() counts declarations from 0, while the tag uses the field number. plain_rich_text has
    // index 10 and number 11 (tag 5a), and is_enable_comment follows with index 11 and number 12
    // (tag 60). Members of a oneof are counted along with the other fields of the message.
    EXPECT_EQ(news->FindFieldByName("plain_rich_text")->index(), 10);
    EXPECT_EQ(news->FindFieldByName("is_enable_comment")->index(), 11);

    const auto* followInfo = pool->FindMessageTypeByName("pb.FollowInfo");
    ASSERT_NE(followInfo, nullptr);
    // Reserving the number makes the schema compiler reject a new field 2. Without it, a peer
    // still sending something like 10 07 there would have it read as the new field instead of
    // being kept as unknown.
    EXPECT_TRUE(followInfo->IsReservedNumber(2));

    const auto* comment = pool->FindMessageTypeByName("pb.Activity.Comment");
    ASSERT_NE(comment, nullptr);
    // Deprecation is an option on the descriptor: the field is still encoded and decoded as
    // before, and the mark mainly warns code that uses its accessors.
    EXPECT_TRUE(comment->FindFieldByName("target_post_id")->options().deprecated());
    EXPECT_FALSE(comment->FindFieldByName("comment_id")->options().deprecated());
}

TEST(SocialWireTest, FanclubTargetsCarryTheMinimumLengthRule) {
    const char* const requests[] = {"pb.RequestJoinFanclubRequest", "pb.AcceptJoinFanclubRequest",
                                    "pb.RejectJoinFanclubRequest", "pb.LeaveFanclubRequest",
                                    "pb.KickFanclubMemberRequest"};
    for (const char* name : requests) {
        SCOPED_TRACE(name);
        const auto* message = DescriptorPool::generated_pool()->FindMessageTypeByName(name);
        ASSERT_NE(message, nullptr);
        const auto* target = message->FindFieldByName("target_mid");
        ASSERT_NE(target, nullptr);
        // Asserted before reading the rules, because GetExtension on an absent extension returns a
        // default object and the checks below would then fail without saying why.
        ASSERT_TRUE(target->options().HasExtension(validate::rules));
        const auto& rules = target->options().GetExtension(validate::rules);
        ASSERT_TRUE(rules.has_string());
        // The rule is metadata that the protobuf encoder does not enforce. A kick request with an
        // empty target still serialises, to an empty body as in the worked examples, and is
        // refused only where a validator applies the rule.
        EXPECT_EQ(rules.string().min_len(), 1u);
        // The presence check separates "no upper limit set" from a limit of 0, which reading
        // max_len() alone could not do.
        EXPECT_FALSE(rules.string().has_max_len());
    }
    const auto* doFollow =
        DescriptorPool::generated_pool()->FindMessageTypeByName("pb.RequestJoinFanclubRequest")->FindFieldByName("do_follow");
    // Both values of the flag are meaningful, so it carries no rule.
    EXPECT_FALSE(doFollow->options().HasExtension(validate::rules));

    // Player codes carry their format; the server applies it.
    for (const char* name : {"pb.CheckPlayerCodeRequest", "pb.UpdatePlayerCodeRequest"}) {
        SCOPED_TRACE(name);
        const auto* code = DescriptorPool::generated_pool()->FindMessageTypeByName(name)->FindFieldByName("player_code");
        ASSERT_TRUE(code->options().HasExtension(validate::rules));
        // The anchors make the pattern cover the whole string: 3 to 30 characters out of
        // lower-case letters, digits, dots and underscores. "ab.c" fits, "ab" is too short and
        // "Ab1" fails on the capital. If the string rules were missing, pattern() would return ""
        // and the comparison would fail.
        EXPECT_EQ(code->options().GetExtension(validate::rules).string().pattern(), "^[a-z0-9._]{3,30}$");
    }

    // The chat schema imports the rules but sets none.
    const auto* chat = DescriptorPool::generated_pool()->FindFileByName("chat.proto");
    ASSERT_NE(chat, nullptr);
    for (int m = 0; m < chat->message_type_count(); ++m) {
        const auto* message = chat->message_type(m);
        for (int f = 0; f < message->field_count(); ++f) {
            // The field's full name goes into the failure text, since the loop covers many fields
            // and the expression alone would not show which one has gained a rule. EXPECT lets the
            // walk go on, so several such fields are reported in one run.
            EXPECT_FALSE(message->field(f)->options().HasExtension(validate::rules)) << message->field(f)->full_name();
        }
    }
}

}  // namespace

}  // namespace SocialWireTests
