// Wire checks of the post, post enum, comment, report, upload and hashtag schemas: exact bytes of
// the messages the app builds and reads, the services' request paths, the shape of the schema
// files, and how unknown or odd input survives a decode and re-encode.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/empty.pb.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>
#include <grpcpp/grpcpp.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "proto/comment.grpc.pb.h"
#include "proto/comment.pb.h"
#include "proto/hash_tag.grpc.pb.h"
#include "proto/hash_tag.pb.h"
#include "proto/post.grpc.pb.h"
#include "proto/post.pb.h"
#include "proto/post_enum.pb.h"
#include "proto/report.grpc.pb.h"
#include "proto/report.pb.h"
#include "proto/upload.grpc.pb.h"
#include "proto/upload.pb.h"
#include "proto/validate/validate.pb.h"
#include "WireTestSupport.h"

namespace {

namespace protobuf = google::protobuf;
using protobuf::util::MessageDifferencer;

using WireTest::Build;
using WireTest::Bytes;
using WireTest::File;
using WireTest::Parse;
using WireTest::RpcPath;
using WireTest::Unary;
using WireTest::UpperHex;
using WireTest::WorkedExample;

// The literals that tests compare with this result must be upper-case byte pairs separated by
// single spaces, such as "0A 01 61"; a message that writes nothing gives an empty string.
std::string HexOf(const protobuf::Message& message) {
    return UpperHex(message.SerializeAsString());
}

// ---------------------------------------------------------------------------------------------
// Worked byte examples: each message built field by field must write exactly these bytes, and the
// bytes must read back into an equal message that writes them again.

std::vector<WorkedExample> WireExamples() {
    // Each row is a test name, a builder and the expected bytes. A tag is the field number times 8
    // plus the wire type, 0 for varints and 2 for strings and sub-messages, so field 10 holding a
    // sub-message gives 10 * 8 + 2 = 0x52. Scalars left at zero, false or "" write nothing, which
    // is why some rows expect no bytes at all. A negative int32 is widened to 64 bits first and so
    // takes ten bytes.
    return {
        // A solo post with one picture: the picture writes field 8 (declared first) last, and the
        // request's fields from 16 up take two-byte tags.
        {"NewPostRequestWithOnePicture", Build<pb::NewPostRequest>([](auto& m) {
             // The picture is 52 09 and nine bytes: 22 01 75 for the thumb, 32 00 for the blur and
             // 42 02 08 03 for the avatar, 3 + 2 + 4. The outer length therefore changes with
             // anything set on the image.
             auto* image = m.add_post_image_list();
             image->set_fashion_thumb("u");
             // Asking for the mutable sub-message is enough to make it present, even with nothing
             // set in it, so it still writes its tag and a zero length.
             image->mutable_blur_option();
             image->add_avatar_list()->set_avatar_id(3);
             // Field 24 gives the tag 24 * 8 = 192, which no longer fits in seven bits and is
             // split into C0 01; the enum value follows as 06.
             m.set_mash_up_publish_option(pb::MixMashUpPublishOption::DISABLE);
             m.set_save_avatar(true);
             m.set_caption_body("abc");
         }),
         "52 09 22 01 75 32 00 42 02 08 03 C0 01 06 E8 01 01 82 02 03 61 62 63"},
        {"NewPostImageWithOnlyAnEmptyBlur", Build<pb::NewPostImage>([](auto& m) { m.mutable_blur_option(); }), "32 00"},
        {"NewPostImageWithEmptyOptions", Build<pb::NewPostImage>([](auto& m) {
             m.mutable_blur_option();
             m.mutable_filter_option();
         }),
         "32 00 3A 00"},
        {"NewPostAvatarWithNegativeId", Build<pb::NewPostAvatar>([](auto& m) { m.set_avatar_id(-1); }),
         "08 FF FF FF FF FF FF FF FF FF 01"},
        {"NewPostRequestWithAnEmptyHashtag", Build<pb::NewPostRequest>([](auto& m) { m.add_caption_tags(""); }),
         "8A 02 00"},
        {"NewPostRequestDebugFlag", Build<pb::NewPostRequest>([](auto& m) { m.set_is_debug(true); }), "F8 01 01"},
        // Every field set once: written 1, 4, 5, 6, 9, 10, 12, 13, 14, 15, 16, 30 whatever the
        // order of declaration.
        {"NewMixRequestInNumberOrder", Build<pb::NewMixRequest>([](auto& m) {
             // The list elements and options added empty still leave a tag and a zero length each:
             // six of them take two bytes, such as 22 00, and the one at field 30 takes three, F2
             // 01 00.
             m.add_update_avatar_list();
             m.add_caption_tags("h");
             m.set_caption_body("c");
             m.set_save_avatar(true);
             m.mutable_filter_option();
             m.mutable_blur_option();
             m.set_collab_thumb("t");
             m.add_deco_list();
             m.add_room_list();
             m.add_original_post_avatar_list();
             m.add_avatar_list();
             // This is set last, yet its bytes 0A 01 6F come first: neither the order of the
             // setter calls nor the declaration order reaches the wire.
             m.set_original_post_id("o");
         }),
         "0A 01 6F 22 00 2A 00 32 01 74 4A 00 52 00 62 00 6A 00 70 01 7A 01 63 82 01 01 68 F2 01 00"},
        {"NewMashUpRequestInNumberOrder", Build<pb::NewMashUpRequest>([](auto& m) {
             // The same field name has another number in each request: caption_body is 13 here, 15
             // in NewMixRequest and 32 in NewPostRequest, and caption_tags is 14, 16 and 33.
             // Expected bytes can't be carried over from one request to another.
             m.add_caption_tags("h");
             m.set_caption_body("c");
             m.add_update_avatar_list();
             m.set_save_avatar(true);
             m.mutable_filter_option();
             m.mutable_blur_option();
             m.set_fashion_thumb("f");
             m.add_deco_list();
             m.add_room_list();
             m.add_avatar_list();
             m.set_original_post_id("o");
         }),
         "0A 01 6F 1A 00 22 00 2A 01 66 3A 00 42 00 52 00 58 01 62 00 6A 01 63 72 01 68"},
        {"NewPostResponseResultAndUseTime", Build<pb::NewPostResponse>([](auto& m) {
             // The value is 16, written as 08 10. It is the enum number that counts on the wire,
             // so reordering the names is harmless while renumbering them breaks this row.
             m.set_result(pb::NewPostResponse::CAPTION_TAGS_COUNT_LIMIT);
             // The returned pointer fills the element in place inside the list. Its two fields
             // take five bytes, 0A 01 69 10 01, behind the tag and length 2A 05.
             auto* useTime = m.add_updated_use_time_list();
             useTime->set_item_id("i");
             useTime->set_use_time(1);
         }),
         "08 10 2A 05 0A 01 69 10 01"},

        {"LikeToPostRequestWithoutOrigin", Build<pb::LikeToPostRequest>([](auto& m) { m.set_post_id("p1"); }),
         "0A 02 70 31"},
        {"LikeToPostRequestWithOriginEtc", Build<pb::LikeToPostRequest>([](auto& m) {
             // With an origin the message gains 10 09, field 2 with value 9. The row before it
             // leaves the origin unset, and nothing at all stands for it there.
             m.set_post_id("p1");
             m.set_origin(pb::PostOrigin::ETC);
         }),
         "0A 02 70 31 10 09"},
        {"LikeToPostResponseSuccess",
         Build<pb::LikeToPostResponse>([](auto& m) { m.set_result(pb::LikeToPostResponse::SUCCESS); }), "08 01"},
        {"CollabUsableItem", Build<pb::CollabUsableItem>([](auto& m) {
             // The generated accessors are all lower case, while the JSON test further down shows
             // the schema spelling itemId and isMyItem.
             m.set_itemid("a");
             m.set_ismyitem(true);
         }),
         "0A 01 61 10 01"},
        {"LikeInfoWithAnEmptyProfile", Build<pb::LikeInfo>([](auto& m) { m.mutable_profile(); }), "0A 00"},
        // The cursor is field 2 and the flag field 3 here.
        {"GetLikeListResponseCursorBeforeFlag", Build<pb::GetLikeListResponse>([](auto& m) {
             m.set_tail_id("t");
             m.set_has_next(true);
         }),
         "12 01 74 18 01"},

        {"SearchPostRequestFirstPage", Build<pb::SearchPostRequest>([](auto& m) {
             m.set_tag("abc");
             m.set_sort_type(pb::SearchPostRequest::TREND);
         }),
         "0A 03 61 62 63 10 01"},
        {"GetCollabListRequestFirstPage", Build<pb::GetCollabListRequest>([](auto& m) {
             // The offset, field 3, stays unset for a first page, so the bytes go straight from
             // field 2 to field 4.
             m.set_parent_post_id("p");
             m.set_include_parent_post(true);
             m.set_filter_type(pb::GetCollabListRequest::MIX_ONLY);
         }),
         "0A 01 70 10 01 20 01"},
        {"GetCollabListRequestLaterPage", Build<pb::GetCollabListRequest>([](auto& m) {
             // The later page sends the offset as 1A 01 71. The flag in field 2 is left false and
             // disappears from the bytes, so a reader sees false whether or not the sender thought
             // of it.
             m.set_parent_post_id("p");
             m.set_offset_id("q");
             m.set_filter_type(pb::GetCollabListRequest::MASH_UP_ONLY);
         }),
         "0A 01 70 1A 01 71 20 02"},

        {"PostImageWithAnEmptySoloVariant", Build<pb::PostImage>([](auto& m) {
             // The picture variants start at field 110. The tag is 110 * 8 + 2 = 882, whose low
             // seven bits give F2 with the continuation bit and whose rest is 6, hence F2 06. The
             // zero length after it keeps the chosen variant visible though it holds nothing.
             m.set_image_id("i");
             m.mutable_solo_v2();
         }),
         "0A 01 69 F2 06 00"},
        {"PostImageWithAShopMixVariant", Build<pb::PostImage>([](auto& m) {
             m.set_thumb_url("t");
             // Reaching through two sub-messages marks both as present. From the inside out: 08 02
             // is the blur type, 22 02 wraps it as the blur option and 92 07 04 wraps that as
             // field 114.
             m.mutable_shop_mix_v2()->mutable_blur_option()->set_blur_type(pb::BlurOption::FRONT_BLUR);
         }),
         "12 01 74 92 07 04 22 02 08 02"},
        {"MashUpVariantOriginalPostFields", Build<pb::MashUpPostInfoV2>([](auto& m) {
             // The two profiles get different ids because they have the same type and sit in
             // neighbouring fields, 7 and 8; with equal ids a swap of the two would go unnoticed.
             m.mutable_original_post_profile()->set_mid("o");
             m.mutable_post_profile()->set_mid("p");
             m.set_original_post_id("i");
             m.set_no_original_post_reason(pb::NoPostReasonType::WITHDRAW);
             m.set_is_original_post_use_rental(true);
         }),
         "3A 03 0A 01 6F 42 03 0A 01 70 4A 01 69 50 03 60 01"},

        {"LikeStateAtDefaults", Build<pb::LikeState>([](auto&) {}), ""},
        {"PostInfoWithAnEmptyLikeState", Build<pb::PostInfo>([](auto& m) { m.mutable_like_state(); }), "1A 00"},
        {"LikeStateCountAboveInt32", Build<pb::LikeState>([](auto& m) { m.set_count(2147483648LL); }),
         "08 80 80 80 80 08"},
        {"PostInfoPublishOptions", Build<pb::PostInfo>([](auto& m) {
             // The two options share one enum type but not one field: 18 holds 4 and 19 holds 5.
             // Different values show which option went where.
             m.set_mix_publish_option(pb::MixMashUpPublishOption::FRIEND_WITH_FANCLUB);
             m.set_mash_up_publish_option(pb::MixMashUpPublishOption::FANCLUB);
         }),
         "90 01 04 98 01 05"},

        {"GetTrendListRequestFirstPage", Build<pb::GetTrendListRequest>([](auto&) {}), ""},
        {"GetNewPostListRequestFirstPage", Build<pb::GetNewPostListRequest>([](auto&) {}), ""},
        {"GetFavoritePostListResponseFlagBeforeCursor", Build<pb::GetFavoritePostListResponse>([](auto& m) {
             // Here the flag is field 2 and the cursor field 3, the reverse of
             // GetLikeListResponse. Both layouts are valid on the wire, so paging code can't
             // assume one numbering for all lists.
             m.set_has_next(true);
             m.set_next_offset_id("n");
         }),
         "10 01 1A 01 6E"},
        {"DeletePostResponsePinCount", Build<pb::DeletePostResponse>([](auto& m) {
             m.set_result(pb::DeletePostResponse::SUCCESS);
             m.set_pin_count(2);
         }),
         "08 01 10 02"},

        {"PostStatusHolder", Build<pb::PostStatus>([](auto&) {}), ""},
        {"MixMashUpPublishOptionHolder", Build<pb::MixMashUpPublishOption>([](auto&) {}), ""},

        {"CommentTargetIdWithoutMember", Build<pb::CommentTargetId>([](auto&) {}), ""},
        {"CommentTargetIdWithAnEmptyPostId", Build<pb::CommentTargetId>([](auto& m) { m.set_post_id(""); }), "2A 00"},
        {"CommentTargetIdNewsAfterPost", Build<pb::CommentTargetId>([](auto& m) {
             m.set_post_id("p");
             // Both members belong to one oneof, so setting the news id drops the post id and only
             // field 6 is written. The row before this shows that an empty string set in a oneof
             // is still written, unlike an ordinary empty string field.
             m.set_news_id("n");
         }),
         "32 01 6E"},
        {"CommentWithOnlyATarget", Build<pb::Comment>([](auto& m) { m.mutable_target_id(); }), "A2 01 00"},
        {"CommentFieldsFromSixteen", Build<pb::Comment>([](auto& m) {
             // The four scalars all hold 1, so their bytes differ just in the tags 80 01 to 98 01,
             // fields 16 to 19. Field 16 is the first that needs a two-byte tag, because 16 * 8 =
             // 128 exceeds seven bits.
             m.set_fan_of_post_owner(true);
             m.set_deleted(true);
             m.set_delete_time(1);
             m.set_create_time(1);
             m.mutable_target_id()->set_post_id("p");
         }),
         "80 01 01 88 01 01 90 01 01 98 01 01 A2 01 03 2A 01 70"},
        {"FetchThreadCommentRequestNumbering", Build<pb::FetchThreadCommentRequest>([](auto& m) {
             // Nothing is written for field 1: the three values set here start at field 2, with
             // the limit 10 as 18 0A.
             m.set_target_comment_id("c");
             m.set_limit(10);
             m.set_last_id("l");
         }),
         "12 01 63 18 0A 22 01 6C"},

        {"ReportRequestForAUserWithReasonSpam", Build<pb::ReportRequest>([](auto& m) {
             // SPAM is the zero value of its enum and leaves no bytes, so on the wire a report for
             // spam looks the same as one whose reason was never set.
             m.set_reason(pb::SPAM);
             m.mutable_user()->set_userid("u");
         }),
         "1A 03 0A 01 75"},
        {"ReportCommentWithoutFreeText", Build<pb::ReportComment>([](auto& m) {
             // The free text is left unset and writes nothing; the two ids fill fields 1 and 2.
             m.set_commentid("c");
             m.set_userid("u");
         }),
         "0A 01 63 12 01 75"},
        {"ReportResponseOverDailyLimit",
         Build<pb::ReportResponse>([](auto& m) { m.set_result(pb::ReportResponse::OVER_DAILY_LIMIT); }), "08 03"},

        {"PresignedURLRequestForVoice",
         Build<pb::GetPresignedURLRequest>([](auto& m) { m.set_upload_type(pb::VOICE_CHAT); }), ""},
        {"PresignedURLRequestForAvatarThumb",
         Build<pb::GetPresignedURLRequest>([](auto& m) { m.set_upload_type(pb::AVATAR_THUMB); }), "08 03"},
        {"PresignedURLListRequest", Build<pb::GetPresignedURLListRequest>([](auto& m) {
             m.set_upload_type(pb::POST_THUMB);
             m.set_count(2);
         }),
         "08 01 10 02"},
        {"MultipleUploadTypeRequest", Build<pb::GetMultipleUploadTypePresignedURLListRequest>([](auto& m) {
             // Each added entry becomes its own record with the tag 0A and length 4, in the order
             // added: type 1 with count 3, then type 3 with count 1.
             auto* thumbs = m.add_presigned_url_request_list();
             thumbs->set_upload_type(pb::POST_THUMB);
             thumbs->set_count(3);
             auto* avatars = m.add_presigned_url_request_list();
             avatars->set_upload_type(pb::AVATAR_THUMB);
             avatars->set_count(1);
         }),
         "0A 04 08 01 10 03 0A 04 08 03 10 01"},
        {"PresignedURLSlot", Build<pb::PresignedURL>([](auto& m) {
             m.set_presigned_url("a");
             m.set_display_url("b");
             m.set_upload_type(pb::USER_THUMB);
         }),
         "0A 01 61 12 01 62 18 02"},

        {"SearchHashTagRequestEmpty", Build<pb::SearchHashTagRequest>([](auto&) {}), ""},
        {"SearchHashTagRequestAbc", Build<pb::SearchHashTagRequest>([](auto& m) { m.set_tag("abc"); }),
         "0A 03 61 62 63"},
        {"HashTagWithoutCount", Build<pb::HashTag>([](auto& m) {
             // The count stays zero and is therefore absent from the bytes; a reader can't tell a
             // count of zero from one that was not sent.
             m.set_tag_id(1);
             m.set_tag("a");
         }),
         "08 01 12 01 61"},
        {"SearchHashTagResponseResultNone",
         Build<pb::SearchHashTagResponse>([](auto& m) { m.set_result(pb::SearchHashTagResponse::NONE); }), ""},
        {"GetHashTagInfoResponseWithEmptyCampaign",
         Build<pb::GetHashTagInfoResponse>([](auto& m) { m.mutable_campaign_tag(); }), "1A 00"},
    };
}

// Every row of WireExamples runs once through each of the two tests below, so a new row is checked
// in both directions without further code.
class PostsWireBytesTest : public testing::TestWithParam<WorkedExample> {};

TEST_P(PostsWireBytesTest, EncodesToTheExampleBytes) { WireTest::ExpectEncodesToTheBytes(GetParam()); }

TEST_P(PostsWireBytesTest, DecodesTheExampleBytesBackToTheSameMessage) { WireTest::ExpectDecodesBack(GetParam()); }

// The row name becomes part of the test name. GoogleTest requires such names to be unique and made
// of plain letters and digits, so a new row needs a name of its own without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Examples, PostsWireBytesTest, testing::ValuesIn(WireExamples()),
                         [](const testing::TestParamInfo<WorkedExample>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Services: the request paths, checked against the descriptors and against what the generated
// stubs actually send.

std::vector<RpcPath> RpcPaths() {
    using Post = pb::PostService;
    using Comment = pb::CommentService;
    using Report = pb::ReportService;
    using Upload = pb::UploadService;
    using HashTag = pb::HashTagService;
    const std::string post = "post.proto";
    const std::string comment = "comment.proto";
    // A row holds the schema file, the service, the method, the request path, the request type,
    // the response type and the stub call. The path is "/" + service + "/" + method and is
    // case-sensitive, as the lower-case "report" shows. Rows follow the schema's order of services
    // and methods, so a new method belongs at its schema position and not simply at the end.
    return {
        {post, "pb.PostService", "NewPost", "/pb.PostService/NewPost", "pb.NewPostRequest", "pb.NewPostResponse",
         Unary<Post>(&Post::Stub::NewPost)},
        {post, "pb.PostService", "NewMashUpPost", "/pb.PostService/NewMashUpPost", "pb.NewMashUpRequest",
         "pb.NewPostResponse", Unary<Post>(&Post::Stub::NewMashUpPost)},
        {post, "pb.PostService", "NewMixPost", "/pb.PostService/NewMixPost", "pb.NewMixRequest", "pb.NewPostResponse",
         Unary<Post>(&Post::Stub::NewMixPost)},
        {post, "pb.PostService", "LikeToPost", "/pb.PostService/LikeToPost", "pb.LikeToPostRequest",
         "pb.LikeToPostResponse", Unary<Post>(&Post::Stub::LikeToPost)},
        {post, "pb.PostService", "UnlikeToPost", "/pb.PostService/UnlikeToPost", "pb.UnlikeToPostRequest",
         "pb.UnlikeToPostResponse", Unary<Post>(&Post::Stub::UnlikeToPost)},
        {post, "pb.PostService", "GetLikeList", "/pb.PostService/GetLikeList", "pb.GetLikeListRequest",
         "pb.GetLikeListResponse", Unary<Post>(&Post::Stub::GetLikeList)},
        {post, "pb.PostService", "SearchPost", "/pb.PostService/SearchPost", "pb.SearchPostRequest",
         "pb.SearchPostResponse", Unary<Post>(&Post::Stub::SearchPost)},
        {post, "pb.PostService", "GetCollabList", "/pb.PostService/GetCollabList", "pb.GetCollabListRequest",
         "pb.GetCollabListResponse", Unary<Post>(&Post::Stub::GetCollabList)},
        {post, "pb.PostService", "GetPost", "/pb.PostService/GetPost", "pb.GetPostRequest", "pb.GetPostResponse",
         Unary<Post>(&Post::Stub::GetPost)},
        {post, "pb.PostService", "GetPostList", "/pb.PostService/GetPostList", "pb.GetPostListRequest",
         "pb.GetPostListResponse", Unary<Post>(&Post::Stub::GetPostList)},
        {post, "pb.PostService", "GetTrendList", "/pb.PostService/GetTrendList", "pb.GetTrendListRequest",
         "pb.GetTrendListResponse", Unary<Post>(&Post::Stub::GetTrendList)},
        {post, "pb.PostService", "DeletePost", "/pb.PostService/DeletePost", "pb.DeletePostRequest",
         "pb.DeletePostResponse", Unary<Post>(&Post::Stub::DeletePost)},
        {post, "pb.PostService", "GetGiphyTrendList", "/pb.PostService/GetGiphyTrendList",
         "pb.GetGiphyTrendListRequest", "pb.GetGiphyTrendListResponse", Unary<Post>(&Post::Stub::GetGiphyTrendList)},
        {post, "pb.PostService", "GetNewPostList", "/pb.PostService/GetNewPostList", "pb.GetNewPostListRequest",
         "pb.GetNewPostListResponse", Unary<Post>(&Post::Stub::GetNewPostList)},
        {post, "pb.PostService", "GetPostImageList", "/pb.PostService/GetPostImageList", "pb.GetPostImageListRequest",
         "pb.GetPostImageListResponse", Unary<Post>(&Post::Stub::GetPostImageList)},
        {post, "pb.PostService", "FavoritePost", "/pb.PostService/FavoritePost", "pb.FavoritePostRequest",
         "pb.FavoritePostResponse", Unary<Post>(&Post::Stub::FavoritePost)},
        {post, "pb.PostService", "UnfavoritePost", "/pb.PostService/UnfavoritePost", "pb.UnfavoritePostRequest",
         "pb.UnfavoritePostResponse", Unary<Post>(&Post::Stub::UnfavoritePost)},
        {post, "pb.PostService", "GetFavoritePostList", "/pb.PostService/GetFavoritePostList",
         "pb.GetFavoritePostListRequest", "pb.GetFavoritePostListResponse",
         Unary<Post>(&Post::Stub::GetFavoritePostList)},
        {post, "pb.PostService", "AddPostBookmark", "/pb.PostService/AddPostBookmark", "pb.AddPostBookmarkRequest",
         "pb.AddPostBookmarkResponse", Unary<Post>(&Post::Stub::AddPostBookmark)},
        {post, "pb.PostService", "DelPostBookmark", "/pb.PostService/DelPostBookmark", "pb.DelPostBookmarkRequest",
         "pb.DelPostBookmarkResponse", Unary<Post>(&Post::Stub::DelPostBookmark)},
        {post, "pb.PostService", "AddPinPost", "/pb.PostService/AddPinPost", "pb.AddPinPostRequest",
         "pb.AddPinPostResponse", Unary<Post>(&Post::Stub::AddPinPost)},
        {post, "pb.PostService", "RemovePinPost", "/pb.PostService/RemovePinPost", "pb.RemovePinPostRequest",
         "pb.RemovePinPostResponse", Unary<Post>(&Post::Stub::RemovePinPost)},

        {comment, "pb.CommentService", "PostComment", "/pb.CommentService/PostComment", "pb.PostCommentRequest",
         "pb.PostCommentResponse", Unary<Comment>(&Comment::Stub::PostComment)},
        {comment, "pb.CommentService", "FetchPostComment", "/pb.CommentService/FetchPostComment",
         "pb.FetchPostCommentRequest", "pb.FetchPostCommentResponse", Unary<Comment>(&Comment::Stub::FetchPostComment)},
        {comment, "pb.CommentService", "DeleteComment", "/pb.CommentService/DeleteComment", "pb.DeleteCommentRequest",
         "pb.DeleteCommentResponse", Unary<Comment>(&Comment::Stub::DeleteComment)},
        {comment, "pb.CommentService", "FetchThreadComment", "/pb.CommentService/FetchThreadComment",
         "pb.FetchThreadCommentRequest", "pb.FetchThreadCommentResponse",
         Unary<Comment>(&Comment::Stub::FetchThreadComment)},
        {comment, "pb.CommentService", "LikeToComment", "/pb.CommentService/LikeToComment", "pb.LikeToCommentRequest",
         "pb.LikeToCommentResponse", Unary<Comment>(&Comment::Stub::LikeToComment)},
        {comment, "pb.CommentService", "UnlikeToComment", "/pb.CommentService/UnlikeToComment",
         "pb.UnlikeToCommentRequest", "pb.UnlikeToCommentResponse", Unary<Comment>(&Comment::Stub::UnlikeToComment)},
        {comment, "pb.CommentService", "DislikeToComment", "/pb.CommentService/DislikeToComment",
         "pb.DislikeToCommentRequest", "pb.DislikeToCommentResponse", Unary<Comment>(&Comment::Stub::DislikeToComment)},
        {comment, "pb.CommentService", "UnDislikeToComment", "/pb.CommentService/UnDislikeToComment",
         "pb.UnDislikeToCommentRequest", "pb.UnDislikeToCommentResponse",
         Unary<Comment>(&Comment::Stub::UnDislikeToComment)},
        {comment, "pb.CommentService", "FetchPostCommentById", "/pb.CommentService/FetchPostCommentById",
         "pb.FetchPostCommentByIdRequest", "pb.FetchPostCommentByIdResponse",
         Unary<Comment>(&Comment::Stub::FetchPostCommentById)},

        {"report.proto", "pb.ReportService", "report", "/pb.ReportService/report", "pb.ReportRequest",
         "pb.ReportResponse", Unary<Report>(&Report::Stub::report)},

        {"upload.proto", "pb.UploadService", "GetPresignedURL", "/pb.UploadService/GetPresignedURL",
         "pb.GetPresignedURLRequest", "pb.GetPresignedURLResponse", Unary<Upload>(&Upload::Stub::GetPresignedURL)},
        {"upload.proto", "pb.UploadService", "GetPresignedURLList", "/pb.UploadService/GetPresignedURLList",
         "pb.GetPresignedURLListRequest", "pb.GetPresignedURLListResponse",
         Unary<Upload>(&Upload::Stub::GetPresignedURLList)},
        {"upload.proto", "pb.UploadService", "GetMultipleUploadTypePresignedURLList",
         "/pb.UploadService/GetMultipleUploadTypePresignedURLList", "pb.GetMultipleUploadTypePresignedURLListRequest",
         "pb.GetMultipleUploadTypePresignedURLListResponse",
         Unary<Upload>(&Upload::Stub::GetMultipleUploadTypePresignedURLList)},

        {"hash_tag.proto", "pb.HashTagService", "SearchHashTag", "/pb.HashTagService/SearchHashTag",
         "pb.SearchHashTagRequest", "pb.SearchHashTagResponse", Unary<HashTag>(&HashTag::Stub::SearchHashTag)},
        {"hash_tag.proto", "pb.HashTagService", "GetHashTagInfo", "/pb.HashTagService/GetHashTagInfo",
         "google.protobuf.Empty", "pb.GetHashTagInfoResponse", Unary<HashTag>(&HashTag::Stub::GetHashTagInfo)},
        {"hash_tag.proto", "pb.HashTagService", "DeleteHashTagHistory", "/pb.HashTagService/DeleteHashTagHistory",
         "pb.DeleteHashTagHistoryRequest", "pb.DeleteHashTagHistoryResponse",
         Unary<HashTag>(&HashTag::Stub::DeleteHashTagHistory)},
    };
}

TEST(PostsWireServicesTest, DescriptorsListExactlyTheTableInSchemaOrder) {
    const auto table = RpcPaths();
    // 22 post, 9 comment, 1 report, 3 upload and 3 hashtag methods make 38. A new method needs
    // both a row and a change of this number; the test stops here if they disagree.
    ASSERT_EQ(table.size(), 38u);

    WireTest::ExpectServicesMatchTable(table, [](const protobuf::MethodDescriptor& method) {
        // The options are read from a copy in proto form. An option set on a method, deprecated
        // for instance, would give them a size above zero; unset options come back as the empty
        // default message.
        protobuf::MethodDescriptorProto proto;
        method.CopyTo(&proto);
        EXPECT_EQ(proto.options().ByteSizeLong(), 0u) << "no method options";
    });
    // This schema has no service and therefore no row in the table, so the table check says
    // nothing about it and it is asked for separately.
    EXPECT_EQ(File("post_enum.proto")->service_count(), 0);
}

TEST(PostsWireServicesTest, PostServiceNamesTwentyTwoRequestsAndTwentyResponses) {
    // The lookup gives null when no linked schema defines the service, so it is asserted before
    // the loop uses it.
    const auto* service = protobuf::DescriptorPool::generated_pool()->FindServiceByName("pb.PostService");
    ASSERT_NE(service, nullptr);
    // Sets drop repeated names, which makes their sizes count distinct types and not methods.
    std::set<std::string> requests;
    std::set<std::string> responses;
    for (int i = 0; i < service->method_count(); ++i) {
        requests.insert(service->method(i)->input_type()->full_name());
        responses.insert(service->method(i)->output_type()->full_name());
    }
    EXPECT_EQ(requests.size(), 22u);
    // NewPost, NewMashUpPost and NewMixPost all answer with NewPostResponse, so 22 methods come
    // down to 22 - 2 = 20 response types.
    EXPECT_EQ(responses.size(), 20u);
}

// The descriptor test compares names alone. This one uses the stub call in the last column, so a
// row whose call belongs to a neighbouring method shows up here as a different path.
TEST(PostsWireServicesTest, StubsSendOnTheTablePaths) { WireTest::ExpectStubsSendOnTheTablePaths(RpcPaths()); }

// ---------------------------------------------------------------------------------------------
// Schema files: imports in order, declarations in the order that gives each message its index,
// the file options, and which fields carry options.

std::vector<WireTest::FileLayout> SchemaFiles() {
    // Each row gives the file name, its imports, its top-level messages and its top-level enums.
    // PostOrigin, NoPostReasonType, PostLabelType, PostStatus and MixMashUpPublishOption stand
    // among the messages because they are messages that serve as a scope for an enum. Several
    // tests below walk the files of this list, so a file left out of it escapes the checks on
    // length rules, deprecation and field types too.
    return {
        {"post.proto",
         {"google/protobuf/empty.proto", "common.proto", "item_enum.proto", "useritem.proto", "profile.proto",
          "social.proto", "shop_enum.proto", "fanclub_enum.proto", "post_enum.proto", "avatar.proto",
          "validate/validate.proto"},
         {"NewPostRequest",
          "NewPostAvatar",
          "NewPostImage",
          "NewMashUpRequest",
          "NewMixRequest",
          "NewPostResponse",
          "ItemUseTime",
          "CollabUsableItem",
          "LikeToPostRequest",
          "PostOrigin",
          "LikeToPostResponse",
          "UnlikeToPostRequest",
          "UnlikeToPostResponse",
          "GetLikeListRequest",
          "GetLikeListResponse",
          "LikeInfo",
          "SearchPostRequest",
          "SearchPostResponse",
          "GetCollabListRequest",
          "GetCollabListResponse",
          "GetPostRequest",
          "GetPostResponse",
          "GetPostImageListRequest",
          "GetPostImageListResponse",
          "PostInfo",
          "PostAvatarInfo",
          "PostImage",
          "NoPostReasonType",
          "PostShopInfo",
          "SoloPostInfoV2",
          "MixPostInfoV2",
          "MashUpPostInfoV2",
          "ShopSoloPostInfoV2",
          "ShopMixPostInfoV2",
          "LikeState",
          "GetPostListRequest",
          "GetPostListResponse",
          "PostLabelType",
          "GetTrendListRequest",
          "GetTrendListResponse",
          "DeletePostRequest",
          "DeletePostResponse",
          "FavoritePostRequest",
          "FavoritePostResponse",
          "UnfavoritePostRequest",
          "UnfavoritePostResponse",
          "GetFavoritePostListRequest",
          "GetFavoritePostListResponse",
          "GetGiphyTrendListRequest",
          "GetGiphyTrendListResponse",
          "AddPostBookmarkRequest",
          "AddPostBookmarkResponse",
          "DelPostBookmarkRequest",
          "DelPostBookmarkResponse",
          "GetNewPostListRequest",
          "GetNewPostListResponse",
          "AddPinPostRequest",
          "AddPinPostResponse",
          "RemovePinPostRequest",
          "RemovePinPostResponse",
          "BlurOption",
          "FilterOption"},
         {}},
        {"post_enum.proto", {}, {"PostStatus", "MixMashUpPublishOption"}, {}},
        {"comment.proto",
         {"google/protobuf/empty.proto", "item_enum.proto", "useritem.proto", "profile.proto", "profile_enum.proto",
          "validate/validate.proto"},
         {"FetchPostCommentByIdRequest", "FetchPostCommentByIdResponse", "Comment", "PostCommentRequest",
          "PostCommentResponse", "FetchPostCommentRequest", "FetchPostCommentResponse", "FetchThreadCommentRequest",
          "FetchThreadCommentResponse", "DeleteCommentRequest", "DeleteCommentResponse", "LikeToCommentRequest",
          "LikeToCommentResponse", "UnlikeToCommentRequest", "UnlikeToCommentResponse", "DislikeToCommentRequest",
          "DislikeToCommentResponse", "UnDislikeToCommentRequest", "UnDislikeToCommentResponse", "CommentTargetId"},
         {"SORT_TYPE", "FETCH_TYPE"}},
        {"report.proto",
         {},
         {"ReportRequest", "ReportResponse", "ReportComment", "ReportUser", "ReportPost", "ReportDM"},
         {"ReportTarget", "ReportReason"}},
        {"upload.proto",
         {},
         {"GetPresignedURLRequest", "GetPresignedURLResponse", "GetPresignedURLListRequest",
          "GetPresignedURLListResponse", "PresignedURL", "GetMultipleUploadTypePresignedURLListRequest",
          "GetMultipleUploadTypePresignedURLListResponse"},
         {"UploadType"}},
        {"hash_tag.proto",
         {"google/protobuf/empty.proto"},
         {"SearchHashTagRequest", "SearchHashTagResponse", "HashTag", "GetHashTagInfoResponse",
          "DeleteHashTagHistoryRequest", "DeleteHashTagHistoryResponse"},
         {}},
    };
}

TEST(PostsWireSchemaTest, FilesDeclareTheirImportsAndTypesInOrder) {
    for (const auto& expected : SchemaFiles()) {
        SCOPED_TRACE(expected.name);
        const auto* file = WireTest::ExpectFileLayout(expected);
        // The pointer is needed for the next line, so a null ends the whole test and the remaining
        // files are not looked at in that run.
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->extension_count(), 0);
    }
}

TEST(PostsWireSchemaTest, FieldsAreDeclaredInTheirOwnOrder) {
    struct Case {
        const protobuf::Descriptor* message;
        std::vector<int> numbers;
    };
    // Descriptors index fields by declaration, while the serializer goes by number, so
    // NewPostImage lists 8 and 9 first here and yet writes 2 before them. Gaps are part of the
    // expectation: PostCommentResponse has no field 3, and an edge test below relies on that to
    // feed it an unknown field.
    const Case cases[] = {
        {pb::NewPostImage::descriptor(), {8, 9, 2, 3, 4, 6, 7}},
        {pb::NewMixRequest::descriptor(), {1, 12, 13, 4, 5, 6, 9, 10, 14, 15, 16, 30}},
        {pb::NewMashUpRequest::descriptor(), {1, 10, 3, 4, 5, 7, 8, 11, 12, 13, 14}},
        {pb::NewPostRequest::descriptor(), {10, 20, 21, 22, 23, 24, 28, 29, 30, 31, 32, 33}},
        {pb::PostCommentResponse::descriptor(), {1, 2, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message->full_name());
        std::vector<int> numbers;
        for (int i = 0; i < c.message->field_count(); ++i) numbers.push_back(c.message->field(i)->number());
        // Comparing whole vectors checks the count, the order and the numbers at once, so an added
        // field fails here even when it stands last.
        EXPECT_EQ(numbers, c.numbers);
    }
}

// Every message of the file, nested ones included.
void CollectMessages(const protobuf::Descriptor* message, std::vector<const protobuf::Descriptor*>& out) {
    // The message goes in before its nested types, and the recursion covers nesting of any depth.
    // Results are appended, so one vector can gather several top-level messages.
    out.push_back(message);
    for (int i = 0; i < message->nested_type_count(); ++i) CollectMessages(message->nested_type(i), out);
}

// fileName must name a schema file linked into the test. The returned pointers belong to the
// descriptor pool and not to the caller, so they stay usable after the local vectors are gone.
// Members of a oneof are included, since a message counts them among its fields.
std::vector<const protobuf::FieldDescriptor*> FieldsOf(const std::string& fileName) {
    std::vector<const protobuf::Descriptor*> messages;
    const auto* file = File(fileName);
    for (int i = 0; i < file->message_type_count(); ++i) CollectMessages(file->message_type(i), messages);
    std::vector<const protobuf::FieldDescriptor*> fields;
    for (const auto* message : messages)
        for (int i = 0; i < message->field_count(); ++i) fields.push_back(message->field(i));
    return fields;
}

TEST(PostsWireSchemaTest, OnlyCaptionsAndCommentTextCarryTheLengthRule) {
    // Names are full names with package and message, because caption_body occurs in four messages
    // and the bare name would not tell them apart.
    const std::set<std::string> ruled = {
        "pb.NewPostRequest.caption_body", "pb.NewMashUpRequest.caption_body", "pb.NewMixRequest.caption_body",
        "pb.PostInfo.caption_body", "pb.PostCommentRequest.comment"};
    std::set<std::string> found;
    for (const auto& file : SchemaFiles()) {
        for (const auto* field : FieldsOf(file.name)) {
            // Asking for the extension first matters: reading it from a field without one would
            // give a default message, and the string check below would then fail for every
            // ordinary field.
            if (!field->options().HasExtension(validate::rules)) continue;
            found.insert(field->full_name());
            SCOPED_TRACE(field->full_name());
            const auto& rules = field->options().GetExtension(validate::rules);
            ASSERT_TRUE(rules.has_string());
            // Only an upper limit is set. The check on min_len asks for presence and not for a
            // value, so even an explicit minimum of 0 would fail.
            EXPECT_EQ(rules.string().max_len(), 1000u);
            EXPECT_FALSE(rules.string().has_min_len());
        }
    }
    // Comparing the sets works both ways: a listed field that lost its rule fails, and so does a
    // field that gained one without being listed.
    EXPECT_EQ(found, ruled);
}

// The server's schema carries the rules as field-options extension 1159; the serialized options
// must match it byte for byte for the descriptors to agree.
TEST(PostsWireSchemaTest, CommentTextRuleIsExtension1159) {
    // A renamed field gives null here, and the assertion reports that before the options are read.
    const auto* field = pb::PostCommentRequest::descriptor()->FindFieldByName("comment");
    ASSERT_NE(field, nullptr);
    // The tag is 1159 * 8 + 2 = 9274, written as BA 48, and 05 is the length of the rules. Inside,
    // 72 03 opens field 14 with three bytes, the string rules, and 18 E8 07 is their field 3 with
    // 0x68 + 7 * 128 = 1000, the limit the previous test reads as max_len.
    EXPECT_EQ(HexOf(field->options()), "BA 48 05 72 03 18 E8 07");
}

TEST(PostsWireSchemaTest, OnlyTheFiveOldPostIdsAreDeprecated) {
    // All five fields are called target_post_id, so a message that gains another deprecated field
    // or drops the mark changes this set.
    const std::set<std::string> expected = {
        "pb.Comment.target_post_id", "pb.PostCommentRequest.target_post_id", "pb.PostCommentResponse.target_post_id",
        "pb.FetchPostCommentRequest.target_post_id", "pb.FetchThreadCommentRequest.target_post_id"};
    std::set<std::string> found;
    for (const auto& file : SchemaFiles()) {
        for (const auto* field : FieldsOf(file.name)) {
            if (!field->options().deprecated()) continue;
            found.insert(field->full_name());
            // 18 01 is field 3 of the options set to true. Comparing the full bytes also proves
            // that a deprecated field carries no second option, such as a length rule.
            EXPECT_EQ(HexOf(field->options()), "18 01") << field->full_name();
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(PostsWireSchemaTest, OneofsAreNamedAndNumberedAsTheirCases) {
    struct Case {
        const protobuf::Descriptor* message;
        std::string oneof;
        std::vector<int> numbers;
    };
    // The numbers are in declaration order within the oneof. A new member has to be added here as
    // well as in the schema.
    const Case cases[] = {
        {pb::PostImage::descriptor(), "content", {110, 111, 112, 113, 114}},
        {pb::CommentTargetId::descriptor(), "target", {5, 6, 7}},
        {pb::ReportRequest::descriptor(), "report", {2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message->full_name());
        // The descriptor counts the hidden oneofs made for optional scalars as well, so a count of
        // 1 means that the named oneof is the only one. It is asserted because the next line reads
        // index 0.
        ASSERT_EQ(c.message->oneof_decl_count(), 1);
        const auto* oneof = c.message->oneof_decl(0);
        EXPECT_EQ(oneof->name(), c.oneof);
        std::vector<int> numbers;
        for (int i = 0; i < oneof->field_count(); ++i) numbers.push_back(oneof->field(i)->number());
        EXPECT_EQ(numbers, c.numbers);
    }
    // The generated case constants are the field numbers themselves, not positions in the oneof,
    // so code that stores or switches on a case depends on these numbers staying put.
    EXPECT_EQ(static_cast<int>(pb::PostImage::kSoloV2), 110);
    EXPECT_EQ(static_cast<int>(pb::PostImage::kShopMixV2), 114);
    EXPECT_EQ(static_cast<int>(pb::CommentTargetId::kScheduleId), 7);
    EXPECT_EQ(static_cast<int>(pb::ReportRequest::kDm), 5);
}

// Nothing in these files is packed, has presence beyond messages, or lives in a map.
TEST(PostsWireSchemaTest, UsesNoPackedListsMapsOrOptionalScalars) {
    for (const auto& file : SchemaFiles()) {
        for (const auto* field : FieldsOf(file.name)) {
            SCOPED_TRACE(field->full_name());
            // A field is packable when it is repeated and its type is a number, bool or enum.
            // Lists of strings or messages are not, so they pass.
            EXPECT_FALSE(field->is_packable()) << "repeated numbers or enums";
            EXPECT_FALSE(field->is_map());
            // A scalar with the optional keyword could tell "set to zero" from "not set". Without
            // it, a zero scalar outside a oneof is never written, which the byte examples above
            // depend on.
            EXPECT_FALSE(field->has_optional_keyword());
            EXPECT_NE(field->type(), protobuf::FieldDescriptor::TYPE_BYTES);
            EXPECT_NE(field->type(), protobuf::FieldDescriptor::TYPE_DOUBLE);
            EXPECT_NE(field->type(), protobuf::FieldDescriptor::TYPE_FLOAT);
        }
    }
}

TEST(PostsWireSchemaTest, TextFormUsesSchemaNamesAndQuotesLongNumbers) {
    // A std::function lets rows of different message types share one table; each call returns a
    // fresh message through the common base class.
    struct Case {
        std::function<std::unique_ptr<protobuf::Message>()> build;
        std::string json;
    };
    const Case cases[] = {
        {Build<pb::CollabUsableItem>([](auto& m) {
             m.set_itemid("a");
             m.set_ismyitem(true);
         }),
         R"({"itemId":"a","isMyItem":true})"},
        {Build<pb::ReportPost>([](auto& m) {
             m.set_postid("p");
             m.set_userid("u");
         }),
         R"({"postId":"p","userId":"u"})"},
        {Build<pb::PostInfo>([](auto& m) {
             m.set_post_id("p");
             // The value is 2^31, one above the largest int32. JSON carries 64-bit integers as
             // strings, hence the quotes around 2147483648 in the expected text.
             m.mutable_like_state()->set_count(2147483648LL);
             // Enums appear by name in JSON and not by number. Fields at their default are left
             // out of the text altogether, which is why only the three values set here appear.
             m.set_no_post_reason(pb::NoPostReasonType::DELETED);
         }),
         R"({"postId":"p","likeState":{"count":"2147483648"},"noPostReason":"DELETED"})"},
        {Build<pb::FetchPostCommentRequest>([](auto& m) { m.set_sort_type(pb::SCORE); }), R"({"sortType":"SCORE"})"},
    };
    for (const auto& c : cases) {
        const auto message = c.build();
        std::string json;
        ASSERT_TRUE(protobuf::util::MessageToJsonString(*message, &json).ok());
        EXPECT_EQ(json, c.json);
    }
}

// ---------------------------------------------------------------------------------------------
// Edge cases of decoding and re-encoding.

struct ReencodeCase {
    std::string name;
    // Holds Reencode for one message type, so rows for different types fit into one array.
    std::function<std::string(const std::string&)> reencode;
    std::string input;
    // Input and output are both hex. They hold the same fields and differ only where re-encoding
    // moves the unknown ones to the end.
    std::string output;
};

template <typename Message>
std::function<std::string(const std::string&)> Reencode() {
    // Decodes the hex, copies the message and returns the bytes of the copy, so unknown fields
    // have to survive the copy constructor as well as the decoding. The check inside is an EXPECT
    // because an ASSERT needs a function that returns void, and this one returns a string.
    return [](const std::string& hex) {
        const auto decoded = Parse<Message>(hex);
        Message copy(decoded);
        EXPECT_TRUE(MessageDifferencer::Equals(copy, decoded));
        return HexOf(copy);
    };
}

TEST(PostsWireEdgeTest, UnknownFieldsSurviveDecodeCopyAndReencodeAfterTheKnownOnes) {
    // Known fields are written first by number, then the unknown ones, even if their number is
    // lower. In the first row field 3, 1A 01 78, arrives between fields 1 and 6 and leaves after
    // both. A holder without fields of its own treats everything as unknown and gives it back
    // unchanged. 98 06 is 792 = 99 * 8, a varint in field 99, and 9A 07 is 922 = 115 * 8 + 2, one
    // past the last picture variant.
    const ReencodeCase cases[] = {
        {"FieldThreeOfPostCommentResponse", Reencode<pb::PostCommentResponse>(), "08 01 1A 01 78 32 00",
         "08 01 32 00 1A 01 78"},
        {"FieldFourOfPresignedURL", Reencode<pb::PresignedURL>(), "0A 01 61 22 01 62 18 01", "0A 01 61 18 01 22 01 62"},
        {"FieldEightOfSoloVariant", Reencode<pb::SoloPostInfoV2>(), "40 01 38 01", "38 01 40 01"},
        {"FieldsOfPostOriginHolder", Reencode<pb::PostOrigin>(), "08 05", "08 05"},
        {"FieldsOfPostStatusHolder", Reencode<pb::PostStatus>(), "0A 01 61", "0A 01 61"},
        {"FieldsOfPublishOptionHolder", Reencode<pb::MixMashUpPublishOption>(), "10 07", "10 07"},
        {"FieldNinetyNineOfNewPostRequest", Reencode<pb::NewPostRequest>(), "98 06 01 82 02 01 61",
         "82 02 01 61 98 06 01"},
        {"ContentMemberAbove114", Reencode<pb::PostImage>(), "9A 07 00 0A 01 69", "0A 01 69 9A 07 00"},
        {"FieldOfGetHashTagInfoResponse", Reencode<pb::GetHashTagInfoResponse>(), "20 05", "20 05"},
        {"FieldOfReportResponse", Reencode<pb::ReportResponse>(), "12 00 08 02", "08 02 12 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected hex is decoded and printed again, so both sides of the comparison have the
        // same format.
        EXPECT_EQ(c.reencode(c.input), UpperHex(Bytes(c.output)));
    }
}

TEST(PostsWireEdgeTest, UnknownFieldsMakeMessagesUnequal) {
    // Both hold the caption tag or text field 32 with "a"; the first has field 99 besides. A
    // sender that adds a field can therefore make two messages differ although every known field
    // agrees.
    const auto withExtra = Parse<pb::NewPostRequest>("82 02 01 61 98 06 01");
    const auto without = Parse<pb::NewPostRequest>("82 02 01 61");
    EXPECT_FALSE(MessageDifferencer::Equals(withExtra, without));
}

TEST(PostsWireEdgeTest, KnownNumberWithAnotherWireTypeIsHeldAsUnknown) {
    // Field 1 of NewPostAvatar is a varint; sent length-delimited it is not the avatar id.
    const auto avatar = Parse<pb::NewPostAvatar>("0A 01 61");
    // The parser looks at the whole tag, number and wire type together. 0A doesn't match the
    // expected 08, so the id keeps its default and the parse still succeeds.
    EXPECT_EQ(avatar.avatar_id(), 0);
    // The value is not lost: it moves to the unknown fields, and from there the next line gets the
    // same bytes back.
    EXPECT_EQ(avatar.GetReflection()->GetUnknownFields(avatar).field_count(), 1);
    EXPECT_EQ(HexOf(avatar), "0A 01 61");
}

TEST(PostsWireEdgeTest, ContentUnderAnUnknownMemberLeavesThePictureWithoutContent) {
    // 9A 07 opens field 115 with two bytes of content. The parse succeeds, so code that switches
    // on the content case has to expect "not set" even for a picture that was sent with content.
    const auto image = Parse<pb::PostImage>("9A 07 02 08 01");
    EXPECT_EQ(image.content_case(), pb::PostImage::CONTENT_NOT_SET);
}

TEST(PostsWireEdgeTest, UndefinedEnumNumbersAreHeldAsNumbers) {
    // 0x63 is 99. Enums in these schemas are open: a number without a name is stored as it is and
    // not replaced by the default, so a switch over the result needs a path for values it doesn't
    // list.
    const auto newPost = Parse<pb::NewPostResponse>("08 63");
    EXPECT_EQ(static_cast<int>(newPost.result()), 99);
    EXPECT_FALSE(pb::NewPostResponse::ResultType_IsValid(newPost.result()));
    EXPECT_EQ(HexOf(newPost), "08 63");

    // 10 07 puts 7 into the origin, and the same 7 is written back, so forwarding the message
    // loses nothing.
    const auto like = Parse<pb::LikeToPostRequest>("0A 01 70 10 07");
    EXPECT_EQ(static_cast<int>(like.origin()), 7);
    EXPECT_EQ(HexOf(like), "0A 01 70 10 07");

    // 4 names the daily limit only in LikeToPostResponse.
    const auto unlike = Parse<pb::UnlikeToPostResponse>("08 04");
    // The number is kept, but its meaning depends on the enum it is read through. Casting a result
    // from one response's type to another's would turn an unnamed 4 into the daily limit.
    EXPECT_EQ(static_cast<int>(unlike.result()), 4);
    EXPECT_FALSE(pb::UnlikeToPostResponse::ResultType_IsValid(4));
    EXPECT_TRUE(pb::LikeToPostResponse::ResultType_IsValid(4));

    // Two enum fields at once: 38 07 is field 7 with 7, and 90 01 09 is field 18 with 9. Each
    // keeps its own number.
    const auto post = Parse<pb::PostInfo>("38 07 90 01 09");
    EXPECT_EQ(static_cast<int>(post.no_post_reason()), 7);
    EXPECT_EQ(static_cast<int>(post.mix_publish_option()), 9);
    EXPECT_EQ(HexOf(post), "38 07 90 01 09");

    const auto report = Parse<pb::ReportResponse>("08 09");
    EXPECT_EQ(static_cast<int>(report.result()), 9);
    EXPECT_EQ(HexOf(report), "08 09");

    const auto avatar = Parse<pb::PostAvatarInfo>("28 05");
    EXPECT_EQ(static_cast<int>(avatar.post_avatar_type()), 5);
    EXPECT_EQ(HexOf(avatar), "28 05");

    // The same refusal name has its own number in each response.
    EXPECT_EQ(static_cast<int>(pb::DeletePostResponse::FAILED), 3);
    // FAILED is 3 for a deletion and 4 for a favorite, so results of the two calls must be
    // compared by their own constants and not by a shared number.
    EXPECT_EQ(static_cast<int>(pb::FavoritePostResponse::FAILED), 4);
}

TEST(PostsWireEdgeTest, PictureContentSwitchesToTheLastMemberSet) {
    pb::PostImage image;
    image.mutable_solo_v2()->add_avatar_list();
    // Setting a second member destroys the first together with its avatar, and references into the
    // old variant are no longer valid after this line.
    image.mutable_mix_v2()->set_original_post_id("o");
    EXPECT_EQ(image.content_case(), pb::PostImage::kMixV2);
    EXPECT_FALSE(image.has_solo_v2());
    // Reading a member that is not the active one gives its empty default and doesn't switch the
    // oneof; only the mutable accessor and the setters do that.
    EXPECT_EQ(image.solo_v2().avatar_list_size(), 0);

    // Handing over null clears the oneof and does not leave an empty mix variant: the case is "not
    // set" and nothing is written.
    image.set_allocated_mix_v2(nullptr);
    EXPECT_EQ(image.content_case(), pb::PostImage::CONTENT_NOT_SET);
    EXPECT_EQ(HexOf(image), "");

    image.mutable_mash_up_v2();
    // Clears whichever member is active, so the caller needn't know which one that is.
    image.clear_content();
    EXPECT_EQ(image.content_case(), pb::PostImage::CONTENT_NOT_SET);
}

TEST(PostsWireEdgeTest, PictureContentReadTwiceMergesOrReplaces) {
    // solo_v2 twice, one avatar each: one variant holding both.
    const auto merged = Parse<pb::PostImage>("F2 06 02 0A 00 F2 06 02 0A 00");
    // Each occurrence, F2 06 02 0A 00, holds a list with one empty avatar. When the same message
    // member arrives again it is merged into the first, and merging appends lists, so 1 + 1 = 2.
    ASSERT_EQ(merged.content_case(), pb::PostImage::kSoloV2);
    EXPECT_EQ(merged.solo_v2().avatar_list_size(), 2);

    // solo_v2, then mix_v2: only the mix is left.
    const auto replaced = Parse<pb::PostImage>("F2 06 02 0A 00 FA 06 03 32 01 6F");
    // FA 06 is 890 = 111 * 8 + 2, another member of the oneof. Its arrival drops the solo variant
    // and the avatar in it, and re-encoding writes the mix alone.
    ASSERT_EQ(replaced.content_case(), pb::PostImage::kMixV2);
    EXPECT_EQ(replaced.mix_v2().original_post_id(), "o");
    EXPECT_EQ(HexOf(replaced), "FA 06 03 32 01 6F");

    // Merging messages follows the same rule.
    pb::PostImage target = Parse<pb::PostImage>("F2 06 02 0A 00");
    // Both sides have the solo variant active, so the lists join: one avatar in the target and two
    // from the source make three.
    target.MergeFrom(merged);
    EXPECT_EQ(target.solo_v2().avatar_list_size(), 3);
    // Here the active members differ, so the target's three avatars are discarded and the source's
    // variant takes their place.
    target.MergeFrom(replaced);
    EXPECT_EQ(target.content_case(), pb::PostImage::kMixV2);
    EXPECT_EQ(target.mix_v2().original_post_id(), "o");
}

TEST(PostsWireEdgeTest, CommentTargetHoldsOneMember) {
    pb::CommentTargetId target;
    target.set_post_id("p");
    target.set_news_id("n");
    EXPECT_EQ(target.target_case(), pb::CommentTargetId::kNewsId);
    // Presence follows the active member, and reading the replaced id gives an empty string. Code
    // must check the case first, as an empty id alone doesn't prove that no post was targeted.
    EXPECT_FALSE(target.has_post_id());
    EXPECT_EQ(target.post_id(), "");

    // Clearing another member leaves the set one alone.
    target.clear_post_id();
    EXPECT_EQ(target.target_case(), pb::CommentTargetId::kNewsId);
    target.clear_news_id();
    EXPECT_EQ(target.target_case(), pb::CommentTargetId::TARGET_NOT_SET);

    // Field 5 with "p" comes first, then field 7 with "s". For strings in a oneof the last one
    // read wins, just as with setters.
    const auto decoded = Parse<pb::CommentTargetId>("2A 01 70 3A 01 73");
    EXPECT_EQ(decoded.target_case(), pb::CommentTargetId::kScheduleId);
    EXPECT_EQ(decoded.schedule_id(), "s");
    EXPECT_EQ(decoded.post_id(), "");

    const auto emptyPost = Parse<pb::CommentTargetId>("2A 00");
    EXPECT_EQ(emptyPost.target_case(), pb::CommentTargetId::kPostId);
    // An empty post id still counts as a chosen target, so it differs from a message in which no
    // member was set.
    EXPECT_FALSE(MessageDifferencer::Equals(emptyPost, pb::CommentTargetId()));

    // A comment without a target reads as case none.
    const pb::Comment comment;
    // Reading an absent target gives the shared default message, so the case can be asked without
    // checking presence first. The presence check is what tells "no target" from "a target with no
    // member".
    EXPECT_FALSE(comment.has_target_id());
    EXPECT_EQ(comment.target_id().target_case(), pb::CommentTargetId::TARGET_NOT_SET);
}

TEST(PostsWireEdgeTest, ReportTargetSwitchesAndMerges) {
    pb::ReportRequest request;
    request.mutable_comment()->set_commentid("c");
    // The comment is dropped as soon as the post is opened for writing, before any of its fields
    // are set.
    request.mutable_post()->set_postid("p");
    EXPECT_EQ(request.report_case(), pb::ReportRequest::kPost);
    EXPECT_FALSE(request.has_comment());

    // Field 2 arrives twice, first with a comment id, then with a user id. Same member, so both
    // halves end up in one comment.
    const auto merged = Parse<pb::ReportRequest>("12 03 0A 01 63 12 03 12 01 75");
    ASSERT_EQ(merged.report_case(), pb::ReportRequest::kComment);
    EXPECT_EQ(merged.comment().commentid(), "c");
    EXPECT_EQ(merged.comment().userid(), "u");

    // The second record has the tag 22, field 4, and so replaces the comment with the post and
    // does not merge with it.
    const auto replaced = Parse<pb::ReportRequest>("12 03 0A 01 63 22 03 0A 01 70");
    EXPECT_EQ(replaced.report_case(), pb::ReportRequest::kPost);
    EXPECT_EQ(replaced.post().postid(), "p");
}

TEST(PostsWireEdgeTest, RepeatedOccurrencesOverwriteMergeOrAppend) {
    // A single string sent twice keeps the last value, "b"; nothing is joined.
    const auto like = Parse<pb::LikeToPostRequest>("0A 01 61 0A 01 62");
    EXPECT_EQ(like.post_id(), "b");

    // avatar_position with only scale, then with only coordinate_x: both are kept.
    const auto avatar = Parse<pb::NewPostAvatar>("1A 02 08 05 1A 02 10 07");
    // A sub-message sent twice is merged field by field. 08 05 sets the scale, 10 07 the
    // coordinate, and neither record mentions the other's field, so neither resets it.
    EXPECT_EQ(avatar.avatar_position().scale(), 5);
    EXPECT_EQ(avatar.avatar_position().coordinate_x(), 7);

    // AA 01 is 170 = 21 * 8 + 2, the tag of the caption tags. Each occurrence of a repeated field
    // adds an element, in the order received.
    const auto tags = Parse<pb::PostInfo>("AA 01 01 61 AA 01 01 62");
    ASSERT_EQ(tags.caption_tags_size(), 2);
    EXPECT_EQ(tags.caption_tags(1), "b");
}

TEST(PostsWireEdgeTest, MergeNeverLetsADefaultOverwrite) {
    pb::NewPostRequest target;
    target.set_save_avatar(true);
    target.set_caption_body("abc");
    target.add_caption_tags("a");

    // The source leaves save_avatar and caption_body at their defaults. A merge copies just values
    // that differ from the default, so it can't be used to switch a flag off or empty a text; that
    // takes a setter or a clear call.
    pb::NewPostRequest source;
    source.add_caption_tags("b");
    target.MergeFrom(source);
    EXPECT_TRUE(target.save_avatar());
    EXPECT_EQ(target.caption_body(), "abc");
    // Lists have no such rule: the source's elements are appended behind the target's.
    ASSERT_EQ(target.caption_tags_size(), 2);
    EXPECT_EQ(target.caption_tags(1), "b");
}

TEST(PostsWireEdgeTest, CopiesAreDeepAndNestedCommentsRoundTrip) {
    pb::Comment source;
    source.set_comment_id("c");
    // post_user_comment is itself a Comment, so one message holds two writer profiles, an inner
    // one with "owner" and an outer one with "writer".
    source.mutable_post_user_comment()->mutable_writer_profile()->set_mid("owner");
    source.mutable_writer_profile()->set_name("writer");

    const auto decoded = Parse<pb::Comment>(HexOf(source));
    EXPECT_TRUE(MessageDifferencer::Equals(decoded, source));

    pb::Comment copy(source);
    // Changes a value two levels down. A copy that shared its sub-messages would show "other" in
    // the source as well.
    copy.mutable_post_user_comment()->mutable_writer_profile()->set_mid("other");
    EXPECT_EQ(source.post_user_comment().writer_profile().mid(), "owner");

    pb::NewPostRequest request;
    request.add_caption_tags("a");
    pb::NewPostRequest cleared(request);
    // The same holds for lists: clearing the copy's tags leaves the request's single tag in place.
    cleared.clear_caption_tags();
    EXPECT_EQ(request.caption_tags_size(), 1);
}

TEST(PostsWireEdgeTest, ListOrderTakesPartInEquality) {
    pb::NewPostRequest ab;
    ab.add_caption_tags("a");
    ab.add_caption_tags("b");
    pb::NewPostRequest ba;
    ba.add_caption_tags("b");
    ba.add_caption_tags("a");
    EXPECT_FALSE(MessageDifferencer::Equals(ab, ba));
    // After the swap both lists read "a", "b" and the messages are equal, which shows that the
    // order was the only difference.
    ba.mutable_caption_tags()->SwapElements(0, 1);
    EXPECT_TRUE(MessageDifferencer::Equals(ab, ba));
}

TEST(PostsWireEdgeTest, CampaignTagPresenceSurvivesDecoding) {
    // Empty input is a valid encoding and gives a message with everything at its default, so the
    // tag is absent. The two bytes 1A 00 hold no values either, yet they make it present; its id
    // and text read the same in both cases, and only the presence check separates them.
    const auto absent = Parse<pb::GetHashTagInfoResponse>("");
    EXPECT_FALSE(absent.has_campaign_tag());
    const auto empty = Parse<pb::GetHashTagInfoResponse>("1A 00");
    ASSERT_TRUE(empty.has_campaign_tag());
    EXPECT_EQ(empty.campaign_tag().tag_id(), 0);
    EXPECT_EQ(empty.campaign_tag().tag(), "");
}

// A comment holds a comment; hostile nesting must stop at the parser's depth limit rather than
// exhaust the stack.
TEST(PostsWireEdgeTest, DeeplyNestedCommentsAreRefused) {
    // Builds the bytes from the innermost comment outwards, wrapping what exists so far in a tag
    // and a length each round. nest(1) is 5A 00 and nest(2) is 5A 02 5A 00.
    auto nest = [](int depth) {
        std::string bytes;
        for (int i = 0; i < depth; ++i) {
            std::string length;
            // Writes the size as a varint, the low seven bits first. A size of 300 gives 0x2C with
            // the continuation bit, AC, then 300 >> 7 = 2, so AC 02. The loop has no end condition
            // of its own: it leaves once the rest is below 0x80, and a size of 0 still writes one
            // byte. Lengths reach two bytes after 64 rounds, when the content is 128 bytes long.
            for (auto size = bytes.size(); ; size >>= 7) {
                const auto low = static_cast<char>(size & 0x7F);
                if (size < 0x80) {
                    length += low;
                    break;
                }
                length += static_cast<char>(low | 0x80);
            }
            // The tag is 11 * 8 + 2 = 0x5A. It must stand before the length, and both before the
            // content they describe.
            bytes = "\x5A" + length + bytes;  // post_user_comment, field 11
        }
        return bytes;
    };
    pb::Comment shallow;
    // Protobuf's default recursion limit is 100. A depth of 50 stays below it and 500 goes well
    // beyond, so the test doesn't depend on the exact level at which parsing stops. The deep input
    // is otherwise well formed, with correct lengths throughout, so depth is the reason it fails.
    EXPECT_TRUE(shallow.ParseFromString(nest(50)));
    pb::Comment deep;
    EXPECT_FALSE(deep.ParseFromString(nest(500)));
}

}  // namespace
