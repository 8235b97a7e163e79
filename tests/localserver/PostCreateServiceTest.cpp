/*
 * Sends solo posts to the running service and checks the reply, the stores behind it and what
 * later calls serve. A table of refusals spoils a fresh valid request per entry and expects the
 * matching result with nothing stored, while other tests take the limits, saved outfits, rentals
 * and posts of many pictures. The rest covers results forced through the RPC script, posts sent
 * from several threads, seeds that must be rejected and calls without a valid token.
 */
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "PostCreateFixture.h"
#include "localserver/AccountStore.h"
#include "localserver/FeedStore.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SocialServiceHandlers.h"

namespace PostCreateTesting {
namespace {

using Result = pb::NewPostResponse;
using google::protobuf::util::MessageDifferencer;

// Joins bytes, so a piece may be a multi-byte UTF-8 character. Zero or fewer times gives an empty
// string.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The change gets the fixture as well as the request, since one case needs an upload address
// issued to the other account.
struct RefusalCase {
    std::string name;
    std::function<void(pb::NewPostRequest&, PostCreateTest&)> change;
    int result;
};

// Both helpers return references into the request, so a case edits it in place. They need a
// request that has a picture with an avatar, as ValidPost makes it.
pb::NewPostImage& Picture(pb::NewPostRequest& request) { return *request.mutable_post_image_list(0); }
pb::NewPostAvatar& FirstAvatar(pb::NewPostRequest& request) { return *Picture(request).mutable_avatar_list(0); }

// Entries work on a request that would be accepted unchanged, so the expected result comes from
// the change alone. The generic lambdas take their argument types from the std::function they are
// stored in.
const std::vector<RefusalCase>& RefusalCases() {
    static const std::vector<RefusalCase> cases = {
        {"WornItemNotOwned", [](auto& r, auto&) { *FirstAvatar(r).add_fashion_list() = ItemOf(pb::HAIR_ACC, "not_mine"); },
         Result::NOT_VALID},
        {"WornItemWithoutId", [](auto& r, auto&) { *FirstAvatar(r).add_fashion_list() = ItemOf(pb::HAIR_ACC, ""); },
         Result::NOT_VALID},
        {"AvatarOfSomeoneElse", [](auto& r, auto&) { FirstAvatar(r).set_avatar_id(900); }, Result::NOT_VALID},
        {"AvatarIdLargest",
         [](auto& r, auto&) { FirstAvatar(r).set_avatar_id(std::numeric_limits<std::int64_t>::max()); },
         Result::NOT_VALID},
        {"AvatarIdSmallest",
         [](auto& r, auto&) { FirstAvatar(r).set_avatar_id(std::numeric_limits<std::int64_t>::min()); },
         Result::NOT_VALID},
        {"SameAvatarTwice", [](auto& r, auto&) { *Picture(r).add_avatar_list() = FirstAvatar(r); }, Result::NOT_VALID},
        {"RoomItemNotOwned", [](auto& r, auto&) { *Picture(r).add_room_list() = ItemOf(pb::SPACE, "their_room"); },
         Result::NOT_VALID},
        {"RoomItemWithoutId", [](auto& r, auto&) { *Picture(r).add_room_list() = ItemOf(pb::SPACE, ""); },
         Result::NOT_VALID},
        {"PictureAddressNotIssued", [](auto& r, auto&) { Picture(r).set_fashion_thumb("http://elsewhere/x.jpg"); },
         Result::NOT_VALID},
        {"PictureAddressEmpty", [](auto& r, auto&) { Picture(r).set_fashion_thumb(""); }, Result::NOT_VALID},
        {"PictureAddressIssuedToAnother",
         [](auto& r, auto& t) { Picture(r).set_fashion_thumb(t.IssueUrls(t.owner, 1).front()); }, Result::NOT_VALID},
        {"SecondPictureNotIssued",
         [](auto& r, auto&) {
             // The first picture stays valid, so this passes only if the later pictures are
             // checked too.
             auto copy = Picture(r);
             copy.set_fashion_thumb("http://elsewhere/2.jpg");
             *r.add_post_image_list() = copy;
         },
         Result::NOT_VALID},
        {"AvatarThumbNotIssued", [](auto& r, auto&) { FirstAvatar(r).set_avatar_thumb("http://elsewhere/a.jpg"); },
         Result::NOT_VALID},
        {"NoPicture", [](auto& r, auto&) { r.clear_post_image_list(); }, Result::NOT_VALID},
        {"SavedAvatarNotMine",
         [](auto& r, auto&) {
             // The avatars to save are checked apart from those in the picture, which stay valid
             // here. Avatar 900 is none of the two "me" has.
             r.set_save_avatar(true);
             *r.add_update_avatar_list() = AvatarOf(900, {});
         },
         Result::NOT_VALID},
        {"SavedOutfitNotOwned",
         [](auto& r, auto&) {
             // The picture wears owned items; only the outfit to be saved holds the foreign dress.
             r.set_save_avatar(true);
             *r.add_update_avatar_list() = AvatarOf(1, {ItemOf(pb::DRESS, "not_mine")});
         },
         Result::NOT_VALID},
        {"SavedThumbNotIssued",
         [](auto& r, auto&) {
             // A saved avatar's thumbnail must be an issued address, or the one it already has, as
             // the saving test below shows.
             r.set_save_avatar(true);
             auto avatar = AvatarOf(1, {});
             avatar.set_avatar_thumb("http://elsewhere/t.jpg");
             *r.add_update_avatar_list() = avatar;
         },
         Result::NOT_VALID},
        {"CaptionOver1000Units", [](auto& r, auto&) { r.set_caption_body(Repeat("\xF0\x9F\x98\x80", 500) + "a"); },
         Result::CAPTION_BODY_CHARACTERS_LIMIT},
        {"CaptionOfAMegabyte", [](auto& r, auto&) { r.set_caption_body(std::string(1 << 20, 'a')); },
         Result::CAPTION_BODY_CHARACTERS_LIMIT},
        {"TwentyOneTags",
         [](auto& r, auto&) {
             // Drops the "summer" tag of ValidPost first, so the count is exactly 21, one above
             // the 20 accepted below.
             r.clear_caption_tags();
             for (int i = 0; i < 21; ++i) r.add_caption_tags("tag" + std::to_string(i));
         },
         Result::CAPTION_TAGS_COUNT_LIMIT},
        {"BannedWordInCaption", [](auto& r, auto&) { r.set_caption_body("so badwords here"); }, Result::NG_WORD},
        {"BannedWordInTag", [](auto& r, auto&) { r.add_caption_tags("xbadwordx"); }, Result::NG_WORD},
        {"RentalShopClosed",
         [](auto& r, auto&) {
             // This shop does offer rent_dress, so its ended term is the reason left to refuse.
             r.set_rental_shop_id("gone");
             r.add_rental_item_id_list("rent_dress");
             *FirstAvatar(r).add_fashion_list() = ItemOf(pb::DRESS, "rent_dress");
         },
         Result::RENTAL_EXPIRED},
        {"RentalItemOfAnotherShop",
         [](auto& r, auto&) {
             // The shop is closed and also lacks rent_sofa, which the other shop offers. NOT_VALID
             // is expected, so the item is looked up before the term.
             r.set_rental_shop_id("gone");
             r.add_rental_item_id_list("rent_sofa");
         },
         Result::NOT_VALID},
        {"RentalShopUnknown",
         [](auto& r, auto&) {
             // An unknown shop is a bad request, not an expired one.
             r.set_rental_shop_id("nowhere");
             r.add_rental_item_id_list("rent_dress");
         },
         Result::NOT_VALID},
        {"RentalItemsWithoutShop", [](auto& r, auto&) { r.add_rental_item_id_list("rent_dress"); }, Result::NOT_VALID},
        {"RentalWornButNotDeclared",
         [](auto& r, auto&) {
             // Naming the shop is not enough: a worn rental item missing from the declared list
             // counts as one the caller does not own.
             r.set_rental_shop_id("rent");
             *FirstAvatar(r).add_fashion_list() = ItemOf(pb::DRESS, "rent_dress");
         },
         Result::NOT_VALID},
        {"RentalOutfitSaved",
         [](auto& r, auto&) {
             // Declaring the item is enough for this refusal; it is neither worn in the picture
             // nor part of an outfit to save.
             r.set_rental_shop_id("rent");
             r.add_rental_item_id_list("rent_dress");
             r.set_save_avatar(true);
         },
         Result::RENTAL_ITEM_USED},
    };
    return cases;
}

// The cases share one server, so a post or grant slipping through one of them would still be seen
// by the checks after the loop.
TEST_F(PostCreateTest, EachRefusalAnswersItsResultAndStoresNothing) {
    for (const auto& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        auto request = ValidPost();
        // Runs before the count is taken, as a change may itself call the server.
        c.change(request, *this);
        const auto before = server->posts().PostIds().size();
        const auto reply = Post(request);
        EXPECT_EQ(reply.result(), c.result);
        EXPECT_FALSE(reply.has_new_post_info());
        EXPECT_EQ(reply.updated_use_time_list_size(), 0);
        EXPECT_EQ(reply.reward_item_list_size(), 0);
        EXPECT_EQ(server->posts().PostIds().size(), before);
    }
    EXPECT_TRUE(ListIds("me").empty());
    EXPECT_TRUE(server->feeds().NewPosts().empty());
    // Nothing was granted or saved by a refusal.
    for (const auto& item : server->accounts().OwnedItems("me")) EXPECT_NE(item.id(), "reward_1");
    // The seeded thumbnail of avatar 1 is still there, although cases above tried to save that
    // avatar.
    EXPECT_EQ(server->accounts().Profile("me")->avatars(0).thumb_url(), "http://old/1");
}

TEST_F(PostCreateTest, AcceptsTheLimitsThemselves) {
    auto request = ValidPost();
    // The piece is four bytes in UTF-8 but two units in UTF-16, so 500 of them are 2000 bytes and
    // exactly 1000 units. The refusal case adds a single "a" and reaches 1001.
    request.set_caption_body(Repeat("\xF0\x9F\x98\x80", 500));  // 1000 UTF-16 units
    request.clear_caption_tags();
    for (int i = 0; i < 20; ++i) request.add_caption_tags("tag" + std::to_string(i));
    auto* position = FirstAvatar(request).mutable_avatar_position();
    // The ends of the 32-bit range must come back unchanged, neither clamped nor refused.
    position->set_coordinate_x(std::numeric_limits<std::int32_t>::max());
    position->set_coordinate_y(std::numeric_limits<std::int32_t>::min());
    const auto reply = Post(request);
    ASSERT_EQ(reply.result(), Result::SUCCESS);
    const auto& stored = reply.new_post_info().image_list(0).solo_v2().avatar_list(0).avatar_position();
    EXPECT_EQ(stored.coordinate_x(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(stored.coordinate_y(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reply.new_post_info().caption_tags_size(), 20);
}

// Follows one post from the reply to each place that serves it, then adds two more to check the
// order.
TEST_F(PostCreateTest, CreatedPostIsServedByGetPostTheOwnListAndNewArrivals) {
    const auto request = ValidPost();
    const auto reply = Post(request);
    ASSERT_EQ(reply.result(), Result::SUCCESS);
    const auto& post = reply.new_post_info();
    ASSERT_FALSE(post.post_id().empty());
    // The clock has not moved since the start, so the time is known to the millisecond.
    EXPECT_EQ(post.create_time(), ManualServerClock::DefaultUnixMilliseconds);
    EXPECT_EQ(post.thumb_url(), request.post_image_list(0).fashion_thumb());
    EXPECT_EQ(post.caption_body(), "my coordinate");
    EXPECT_EQ(post.mix_publish_option(), pb::MixMashUpPublishOption::ALL);
    EXPECT_EQ(post.mash_up_publish_option(), pb::MixMashUpPublishOption::FOLLOWER);
    ASSERT_EQ(post.image_list_size(), 1);
    const auto& solo = post.image_list(0).solo_v2();
    EXPECT_EQ(solo.profile().mid(), "me");
    EXPECT_EQ(solo.profile().name(), "Me");
    ASSERT_EQ(solo.avatar_list_size(), 1);
    // The name comes from the account's profile, as the request carries none.
    EXPECT_EQ(solo.avatar_list(0).name(), "first");
    // The dress, the hair and the skin that AvatarOf adds.
    EXPECT_EQ(solo.avatar_list(0).fashion_list_size(), 3);
    EXPECT_EQ(solo.room_list(0).id(), "sofa_1");
    EXPECT_EQ(solo.deco_list(0).text(), "hello");
    EXPECT_EQ(solo.blur_option().blur_type(), pb::BlurOption::BACK_BLUR);
    EXPECT_EQ(solo.filter_option().filter_id(), "filter_1");
    EXPECT_FALSE(solo.is_use_rental_item());

    const auto served = GetPost(post.post_id());
    ASSERT_EQ(served.result(), pb::GetPostResponse::SUCCESS);
    // Compares every field, so the reply must hold the post as it is served later. On a mismatch
    // the served message is printed.
    EXPECT_TRUE(MessageDifferencer::Equals(served.post_info(), post)) << served.post_info().DebugString();

    // Made at the same clock time as the first, so the time alone cannot make an id unique.
    const auto second = Post(ValidPost());
    ASSERT_EQ(second.result(), Result::SUCCESS);
    EXPECT_NE(second.new_post_info().post_id(), post.post_id());
    clock->Advance(std::chrono::seconds(1));
    const auto third = Post(ValidPost());
    // The first two share their creation time, yet the later one must be listed before the
    // earlier; the third is newer by one second.
    const std::vector<std::string> newestFirst = {third.new_post_info().post_id(), second.new_post_info().post_id(),
                                                  post.post_id()};
    EXPECT_EQ(ListIds("me"), newestFirst);
    EXPECT_EQ(ListIds("me", pb::GetPostListRequest::SOLO), newestFirst);
    EXPECT_TRUE(ListIds("me", pb::GetPostListRequest::MIX).empty());
    EXPECT_TRUE(ListIds("owner").empty());
    EXPECT_EQ(server->feeds().NewPosts(), newestFirst);
}

TEST_F(PostCreateTest, ReplyCarriesUseTimesRewardsAndTheRoomAsStored) {
    // Moves away from the start, so the use times below must come from the clock at the time of
    // the post.
    clock->Advance(std::chrono::minutes(5));
    // Five minutes are 300000 milliseconds.
    const auto now = ManualServerClock::DefaultUnixMilliseconds + 5 * 60 * 1000;
    const auto reply = Post(ValidPost());
    ASSERT_EQ(reply.result(), Result::SUCCESS);
    // Kept as a list, not a set, so the order counts too: worn items first, then those of the
    // room.
    std::vector<std::pair<std::string, std::int64_t>> used;
    for (const auto& entry : reply.updated_use_time_list()) used.emplace_back(entry.item_id(), entry.use_time());
    // The skin is no inventory item, the unworn hat is not used.
    const std::vector<std::pair<std::string, std::int64_t>> expected = {{"dress_1", now}, {"hair_1", now}, {"sofa_1", now}};
    EXPECT_EQ(used, expected);
    for (const auto& item : server->accounts().OwnedItems("me"))
        EXPECT_EQ(item.use_time(), item.id() == "hat_1" || item.id() == "reward_1" ? 0 : now) << item.id();
    ASSERT_EQ(reply.reward_item_list_size(), 1);
    EXPECT_EQ(reply.reward_item_list(0), "reward_1");
    const auto owned = server->accounts().OwnedItems("me");
    EXPECT_EQ(std::count_if(owned.begin(), owned.end(), [](const auto& item) { return item.id() == "reward_1"; }), 1);
    // Without save_avatar nothing of the avatars changes; the room stays as it was.
    EXPECT_EQ(reply.updated_avatar_list_size(), 0);
    // The room is sent back even when nothing was saved, so the reply shows the account's current
    // one.
    ASSERT_EQ(reply.updated_avatar_room_items_size(), 1);
    EXPECT_EQ(reply.updated_avatar_room_items(0).id(), "old_wall");
    // A second post grants the reward again in the reply but owns it once.
    EXPECT_EQ(Post(ValidPost()).reward_item_list_size(), 1);
    // Read again, since the earlier list was taken before the second post.
    const auto after = server->accounts().OwnedItems("me");
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const auto& item) { return item.id() == "reward_1"; }), 1);
}

// Saving takes both the flag and the list of avatars: the outfits come from update_avatar_list,
// the room from the posted picture.
TEST_F(PostCreateTest, SaveAvatarStoresTheOutfitsThumbnailsAndRoom) {
    auto request = ValidPost();
    request.set_save_avatar(true);
    auto first = AvatarOf(1, {ItemOf(pb::DRESS, "dress_1"), ItemOf(pb::HAIR, "hair_1")});
    // Asked for as an avatar thumbnail, a different upload type than the post's picture.
    first.set_avatar_thumb(IssueUrls(me, 1, pb::AVATAR_THUMB).front());
    first.mutable_avatar_position()->set_coordinate_x(-40);
    auto second = AvatarOf(2, {ItemOf(pb::HAIR_ACC, "hat_1")});
    *request.add_update_avatar_list() = first;
    *request.add_update_avatar_list() = second;  // no new thumbnail: keeps having none
    const auto reply = Post(request);
    ASSERT_EQ(reply.result(), Result::SUCCESS);
    ASSERT_EQ(reply.updated_avatar_list_size(), 2);
    // The updated avatars come back in the order they were sent.
    EXPECT_EQ(reply.updated_avatar_list(0).avatar_id(), 1);
    EXPECT_EQ(reply.updated_avatar_list(0).name(), "first");
    EXPECT_EQ(reply.updated_avatar_list(0).thumb_url(), first.avatar_thumb());
    EXPECT_EQ(reply.updated_avatar_list(0).avatar_position().coordinate_x(), -40);
    // Two items and the skin.
    EXPECT_EQ(reply.updated_avatar_list(0).fashion_list_size(), 3);
    EXPECT_EQ(reply.updated_avatar_list(1).thumb_url(), "");
    EXPECT_EQ(reply.updated_avatar_list(1).fashion_list(0).id(), "hat_1");
    ASSERT_EQ(reply.updated_avatar_room_items_size(), 1);
    // The picture's sofa_1 takes the place of the seeded "old_wall".
    EXPECT_EQ(reply.updated_avatar_room_items(0).id(), "sofa_1");
    // The reply alone would not prove the outfits were kept, so the account store is read as well.
    const auto profile = server->accounts().Profile("me");
    EXPECT_EQ(profile->avatars(0).thumb_url(), first.avatar_thumb());
    EXPECT_EQ(profile->avatars(1).fashion_list(0).id(), "hat_1");
    EXPECT_EQ(server->accounts().RoomItems("me").front().id(), "sofa_1");

    // The current thumbnail may be sent again as it is.
    auto again = ValidPost();
    again.set_save_avatar(true);
    auto kept = AvatarOf(1, {});
    kept.set_avatar_thumb(first.avatar_thumb());
    *again.add_update_avatar_list() = kept;
    EXPECT_EQ(Post(again).result(), Result::SUCCESS);
}

TEST_F(PostCreateTest, RentalItemsWithinTheirTermNeedNoOwnership) {
    // Both items are declared for the shop and then used, one worn and one in the room. Neither is
    // in the inventory of "me".
    auto request = ValidPost();
    request.set_rental_shop_id("rent");
    request.add_rental_item_id_list("rent_dress");
    request.add_rental_item_id_list("rent_sofa");
    *FirstAvatar(request).add_fashion_list() = ItemOf(pb::DRESS, "rent_dress");
    *Picture(request).add_room_list() = ItemOf(pb::SPACE, "rent_sofa");
    const auto reply = Post(request);
    ASSERT_EQ(reply.result(), Result::SUCCESS);
    EXPECT_TRUE(reply.new_post_info().image_list(0).solo_v2().is_use_rental_item());
    // rfind with position 0 looks at the start of the id alone and gives 0 when it begins with
    // "rent_". Rented items must get no use time, as they are not in the inventory.
    for (const auto& entry : reply.updated_use_time_list()) EXPECT_NE(entry.item_id().rfind("rent_", 0), 0u);
    // The same at the end of the term is refused.
    clock->Advance(std::chrono::hours(1));
    // The shop's end is the start plus one hour and the clock now stands exactly there, so the end
    // itself lies outside the term.
    EXPECT_EQ(Post(request).result(), Result::RENTAL_EXPIRED);
}

// A post is stored whole while the reply holds only its first page of pictures.
TEST_F(PostCreateTest, MultiPicturePostKeepsEveryPicture) {
    auto request = ValidPost();
    const auto urls = IssueUrls(me, 12);
    // Starts at 1 because picture 0 keeps the address ValidPost gave it, so eleven copies make
    // twelve pictures and urls[0] stays unused.
    for (int i = 1; i < 12; ++i) {
        auto page = request.post_image_list(0);
        page.set_fashion_thumb(urls[static_cast<std::size_t>(i)]);
        *request.add_post_image_list() = page;
    }
    const auto reply = Post(request);
    ASSERT_EQ(reply.result(), Result::SUCCESS);
    const auto id = reply.new_post_info().post_id();
    // The count covers the whole post, not the page in the reply, and has_next tells that pictures
    // are left.
    EXPECT_EQ(reply.new_post_info().post_image_count(), 12);
    EXPECT_TRUE(reply.new_post_info().has_next());
    const auto stored = server->posts().Stored(id);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->image_list_size(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(stored->image_list(i).thumb_url(), request.post_image_list(i).fashion_thumb());
    // Two remain after the offset, so 12 - 2 = 10 come before it.
    const auto rest = server->posts().ImagesAfter(id, reply.new_post_info().next_image_offset_id());
    EXPECT_EQ(rest.post_image_list_size(), 2);
}

TEST_F(PostCreateTest, ForcedResultAnswersOnceWhateverTheNumber) {
    auto& script = server->rpcScript();
    // The request sent next is valid, so the refusal can only come from the script. The number 99
    // is passed through as it is.
    script.ForceNextResult(PostServiceHandler::AnyCreateCall, 99);
    auto reply = Post(ValidPost());
    EXPECT_EQ(static_cast<int>(reply.result()), 99);
    EXPECT_FALSE(reply.has_new_post_info());
    EXPECT_TRUE(server->posts().PostIds().empty());

    // A result the app treats as made makes the post, without the checks.
    script.ForceNextResult(PostServiceHandler::AnyCreateCall, Result::INITIAL_TRIAL_USED);
    auto unchecked = ValidPost();
    unchecked.set_caption_body("badword");
    reply = Post(unchecked);
    EXPECT_EQ(reply.result(), Result::INITIAL_TRIAL_USED);
    ASSERT_TRUE(reply.has_new_post_info());
    EXPECT_EQ(GetPost(reply.new_post_info().post_id()).result(), pb::GetPostResponse::SUCCESS);

    // A method's own key goes before the group's; each is used up by one call.
    script.ForceNextResult(PostServiceHandler::AnyCreateCall, Result::NOT_FOUND_POST);
    script.ForceNextResult(PostServiceHandler::NewPostMethod, Result::OVER_DAILY_DELETE_COUNT);
    // Uses the method's own entry and leaves the group's for the mash-up below. Both must be used
    // up by then, as the last Post is expected to succeed.
    EXPECT_EQ(Post(ValidPost()).result(), Result::OVER_DAILY_DELETE_COUNT);
    EXPECT_EQ(MashUp(ValidMashUp("nothing")).result(), Result::NOT_FOUND_POST);
    EXPECT_EQ(Post(ValidPost()).result(), Result::SUCCESS);

    // A scripted failure answers instead and leaves the forced result for the next call.
    script.ForceNextResult(PostServiceHandler::AnyCreateCall, Result::REQUIRED_VERSION_UP);
    script.Enqueue(PostServiceHandler::NewPostMethod, RpcOutcome{grpc::StatusCode::UNAVAILABLE, "down"});
    const auto before = server->posts().PostIds().size();
    // Calls the stub directly, because Call would report the expected error status as a failure.
    pb::NewPostResponse failed;
    auto context = LocalServerTesting::CallContext(me);
    EXPECT_EQ(posts->NewPost(context.get(), ValidPost(), &failed).error_code(), grpc::StatusCode::UNAVAILABLE);
    EXPECT_EQ(server->posts().PostIds().size(), before);
    // The forced result outlived the failed call and is used here.
    EXPECT_EQ(Post(ValidPost()).result(), Result::REQUIRED_VERSION_UP);
}

// Four threads send sixteen posts through one stub, which gRPC allows to be shared.
TEST_F(PostCreateTest, PostsSentAtOnceEachGetTheirOwnId) {
    std::vector<pb::NewPostRequest> requests;
    // Requests are built up front, so the threads do nothing but create posts and each request has
    // its own upload address.
    for (int i = 0; i < 16; ++i) requests.push_back(ValidPost());
    // Sized before the threads start. They write to different elements and the vector never grows,
    // so no lock is needed.
    std::vector<std::string> ids(requests.size());
    std::vector<std::thread> senders;
    for (std::size_t t = 0; t < 4; ++t)
        senders.emplace_back([&, t] {
            // Each thread takes every fourth request from its own index: thread 1 sends 1, 5, 9
            // and 13. That is why t is captured by value while the rest is captured by reference.
            for (std::size_t i = t; i < requests.size(); i += 4) {
                pb::NewPostResponse response;
                auto context = LocalServerTesting::CallContext(me);
                if (posts->NewPost(context.get(), requests[i], &response).ok()) ids[i] = response.new_post_info().post_id();
            }
        });
    // Must come before the ids are read, and before the locals the threads refer to go away.
    for (auto& sender : senders) sender.join();
    const std::set<std::string> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), requests.size());
    // Needed beside the size: a single failed call leaves one empty id, and fifteen real ids with
    // it still make sixteen distinct values.
    EXPECT_FALSE(distinct.contains(""));
    EXPECT_EQ(ListIds("me").size(), requests.size());
}

// A bad seed must throw and its message must name the place, down to the index and, for a value of
// the wrong type, the field, as in "rental_shops[0].end_time".
TEST_F(PostCreateTest, SeedRefusesBadRentalShopsAndRewards) {
    const struct {
        const char* seed;
        const char* names;
    } bad[] = {{R"({"rental_shops": [{"id": "x", "end": 1}]})", "rental_shops[0]"},
               {R"({"rental_shops": [{"items": ["a"]}]})", "rental_shops[0]"},
               {R"({"rental_shops": [{"id": "x", "end_time": "soon"}]})", "rental_shops[0].end_time"},
               {R"({"post_rewards": [""]})", "post_rewards[0]"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.seed);
        try {
            ApplySeedText(*server, c.seed);
            // Reached only if nothing was thrown. It records a failure without ending the test, so
            // the remaining seeds are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << error.what();
        }
    }
}

TEST_F(PostCreateTest, RefusesCallsWithoutAValidToken) {
    pb::NewPostResponse response;
    // Only this call carries the bad token. ValidPost still fetches its upload address as "me", so
    // the request itself is valid and the token is what gets refused.
    auto context = LocalServerTesting::CallContext("not-a-token");
    EXPECT_EQ(posts->NewPost(context.get(), ValidPost(), &response).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_TRUE(server->posts().PostIds().empty());
}

}  // namespace
}  // namespace PostCreateTesting
