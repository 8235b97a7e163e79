/*
 * Checks post lists in four areas: turning wire messages into post records, liking, the texts for
 * refused likes, and list upkeep such as paging, deleting, pinning and shared events. Tests that
 * stay on the client make lists without a session; the others seed the local server, act on a
 * list, and let Settle or Await run until the answers are in. Scripted answers make a call fail or
 * hold it at the server until Release, which is how cancelling and late answers are tested.
 * Results are read from the records, the message log and the account, since a refusal must undo
 * the record and report itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/user/ClientUserModel.h"
#include "tests/app/post/PostListFixture.h"

namespace PostListTesting {
namespace {

using PostEvent = Tamsine::Post::Model::PostEvent;
using PostType = Tamsine::Post::PostInfo::PostType;

std::vector<std::string> IdsOf(const Tamsine::Post::Model& list) {
    std::vector<std::string> ids;
    for (const auto& post : list.PostInfos()) ids.push_back(post->postId);
    return ids;
}

using PostConversionTest = PostListFixture;

TEST_F(PostConversionTest, TheKindComesFromTheReasonThenFromTheFirstPictureOnly) {
    // Conversion works on the client alone, so no session is needed.
    auto& list = MakeList(false);
    // A reason wins over pictures: the blocked post has one picture but ends with none, and keeps
    // its pin. Without a reason the first picture decides. If it is empty, the type is None and
    // even a valid second picture is dropped; if it is a mix, a solo picture after it is kept and
    // the type stays Mix. A post without pictures also loses its pin.
    struct Case {
        const char* name;
        const char* json;
        PostType type;
        bool pinned;
        std::size_t pictures;
    } cases[] = {
        {"blocked with pictures", R"({"postId": "b", "noPostReason": "BLOCK", "isPinned": true,
            "imageList": [{"soloV2": {}}]})", PostType::DeletedPost, true, 0},
        {"deleted", R"({"postId": "d", "noPostReason": "DELETED"})", PostType::DeletedPost, false, 0},
        {"withdrawn", R"({"postId": "w", "noPostReason": "WITHDRAW"})", PostType::DeletedPost, false, 0},
        {"no pictures", R"({"postId": "n", "isPinned": true})", PostType::None, false, 0},
        {"first picture without content", R"({"postId": "x", "imageList": [{}, {"soloV2": {}}]})", PostType::None,
         false, 0},
        {"mix then solo", R"({"postId": "m", "imageList": [{"mixV2": {}}, {"soloV2": {}}]})", PostType::Mix, false, 2},
        {"solo", R"({"postId": "s", "imageList": [{"soloV2": {}}]})", PostType::Solo, false, 1},
        {"mash-up", R"({"postId": "u", "imageList": [{"mashUpV2": {}}]})", PostType::Mashup, false, 1},
        {"shop solo", R"({"postId": "ss", "imageList": [{"shopSoloV2": {}}]})", PostType::ShopSolo, false, 1},
        {"shop mix", R"({"postId": "sm", "imageList": [{"shopMixV2": {}}]})", PostType::ShopMix, false, 1},
    };
    for (const auto& c : cases) {
        const auto post = list.ConvertPostInfo(WirePost(c.json));
        ASSERT_NE(post, nullptr) << c.name;
        EXPECT_EQ(post->postType, c.type) << c.name;
        EXPECT_EQ(post->isPinned.Value(), c.pinned) << c.name;
        EXPECT_EQ(post->thumbInfos.Value().size(), c.pictures) << c.name;
        // Posts without usable content carry neither a like model nor an owner, so code that walks
        // a list has to expect null for both. The remaining fields get neutral values, with the
        // post as its own origin.
        if (c.type == PostType::DeletedPost || c.type == PostType::None) {
            EXPECT_EQ(post->mixOption, pb::MixMashUpPublishOption::ALL) << c.name;
            EXPECT_EQ(post->mashupOption, pb::MixMashUpPublishOption::ALL) << c.name;
            EXPECT_EQ(post->likeModel, nullptr) << c.name;
            EXPECT_EQ(post->ownerUserInfo, nullptr) << c.name;
            EXPECT_EQ(post->originPostId, post->postId) << c.name;
        }
    }
}

TEST_F(PostConversionTest, UserPostFieldsAndTheirOwners) {
    auto& list = MakeList(false);
    // Protobuf JSON writes 64-bit numbers as strings, hence "7" and "99" beside the plain 3 and 4.
    // The second picture has no content, so one picture is kept while the stated count stays 5.
    const auto solo = list.ConvertPostInfo(WirePost(R"({"postId": "s", "thumbUrl": "own.png", "postImageCount": 5,
        "likeState": {"count": "7", "isLiked": true}, "commentCount": "2", "captionBody": "hi", "captionTags": ["a"],
        "createTime": "99", "isPinned": true, "mixPublishOption": "FRIEND", "mashUpPublishOption": "FANCLUB",
        "imageList": [{"imageId": "1", "soloV2": {"profile": {"mid": "test-user"}, "mixCount": 3, "mashUpCount": 4,
                                                  "isUseRentalItem": true}},
                      {"imageId": "2"}]})"));
    EXPECT_EQ(solo->originPostId, "s");
    EXPECT_EQ(solo->originThumbUrl, "own.png");
    EXPECT_EQ(solo->thumbInfos.Value().size(), 1u) << "the picture without content is left out";
    EXPECT_EQ(solo->thumbCount, 5) << "the server's count stays";
    EXPECT_EQ(solo->likeCount.Value(), 7);
    EXPECT_TRUE(solo->likeModel->IsOn().Value());
    EXPECT_EQ(solo->mixCount.Value(), 3);
    EXPECT_EQ(solo->mashUpCount.Value(), 4);
    EXPECT_TRUE(solo->isRentalPost);
    EXPECT_EQ(solo->mixOption, pb::MixMashUpPublishOption::FRIEND);
    EXPECT_EQ(solo->mashupOption, pb::MixMashUpPublishOption::FANCLUB);
    EXPECT_EQ(solo->captionTagNames, std::vector<std::string>{"a"});
    EXPECT_EQ(solo->createTime, 99);
    // A solo post is its own origin, so both fields share one user record. Even so it does not
    // count as a post made from one's own original, as the check of IsSelfOriginPost shows.
    EXPECT_EQ(solo->ownerUserInfo, solo->originUserInfo);
    EXPECT_TRUE(solo->IsSelfPost());
    EXPECT_FALSE(solo->IsSelfOriginPost());
    EXPECT_FALSE(solo->ownerUserInfo->Follow().IsFollowing()) << "no follow toggles towards oneself";
    EXPECT_NE(solo->favoriteModel, nullptr);

    // In a mix, postProfile is the user who posted it and the original fields describe the source.
    // The profile of the source is missing here, while its id, picture, rental flag and reason are
    // given and must still arrive.
    const auto mix = list.ConvertPostInfo(WirePost(R"({"postId": "m", "imageList": [{"mixV2": {
        "postProfile": {"mid": "bob", "followRelation": "FOLLOWING"}, "originalPostId": "o",
        "originalPostThumbUrl": "o.png", "isOriginalPostUseRental": true, "noOriginalPostReason": "DELETED"}}]})"));
    EXPECT_EQ(mix->originPostId, "o");
    EXPECT_EQ(mix->originThumbUrl, "o.png");
    EXPECT_EQ(mix->noOriginPostReason, pb::NoPostReasonType::DELETED);
    EXPECT_TRUE(mix->isRentalPost);
    EXPECT_EQ(mix->ownerUserInfo, mix->originUserInfo) << "no origin profile: the owner stands in";
    ASSERT_TRUE(mix->ownerUserInfo->Follow().IsFollowing());
    EXPECT_TRUE(mix->ownerUserInfo->Follow().IsFollowing()->Value());
    EXPECT_EQ(mix->mixCount.Value(), 0);

    // This message names bob without a follow relation. Converting it writes "not following" into
    // the state that bob's records share, so the owner of the earlier mix changes from true to
    // false.
    const auto mashup = list.ConvertPostInfo(WirePost(R"({"postId": "u", "imageList": [{"mashUpV2": {
        "postProfile": {"mid": "bob"}, "originalPostProfile": {"mid": "test-user"}}}]})"));
    EXPECT_EQ(mashup->ownerUserInfo->Basic().Mid(), "bob");
    EXPECT_EQ(mashup->originUserInfo->Basic().Mid(), "test-user");
    EXPECT_TRUE(mashup->IsSelfOriginPost());
    EXPECT_FALSE(mashup->IsSelfPost());
    // Follow state is one per user: bob's toggle is the same on both posts.
    EXPECT_EQ(follows.GetFollowingInfoModel("bob"), follows.GetFollowingInfoModel("bob"));
    EXPECT_FALSE(mix->ownerUserInfo->Follow().IsFollowing()->Value()) << "the later post's relation is shared";
}

TEST_F(PostConversionTest, LikingWithoutASessionRevertsAndReportsWithoutTracking) {
    auto& list = MakeList(false);
    const auto post = list.ConvertPostInfo(SoloPost("p", "bob"));
    std::vector<std::string> seen;
    auto watch = post->likeCount.Subscribe([&](std::int64_t count) { seen.push_back("count " + std::to_string(count)); });
    // Without a session the like can't be sent. Within two frames the toggle must fall back, the
    // count must return to 0 and one message must appear.
    post->likeModel->SetIsOn(true);
    clock.AdvanceFrames(2);
    EXPECT_FALSE(post->likeModel->IsOn().Value());
    EXPECT_EQ(post->likeCount.Value(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"いいねに失敗しました"});
    // An attempt that had no session is not tracked at all: no event is sent and the stored
    // counter stays at 0.
    EXPECT_TRUE(list.sentEvents.empty());
    EXPECT_EQ(db->TrackEventCountAccessor().GetCount(Tamsine::UserEvent::ViewLike1st), 0);
    watch.Dispose();
}

TEST(PostLikeTextTest, EachResultHasItsText) {
    using Like = pb::LikeToPostResponse;
    using Unlike = pb::UnlikeToPostResponse;
    const auto like = [](Like::ResultType result) {
        auto response = std::make_shared<Like>();
        response->set_result(result);
        return response;
    };
    const auto unlike = [](Unlike::ResultType result) {
        auto response = std::make_shared<Unlike>();
        response->set_result(result);
        return response;
    };
    using Tamsine::Post::Model;
    // Null stands for a call that brought no answer. It shares the general text with FAILED and
    // NONE, so just a missing post and a reached limit tell the user something specific.
    EXPECT_EQ(Model::LikeFailedText(nullptr), "いいねに失敗しました");
    EXPECT_EQ(Model::LikeFailedText(like(Like::NOT_FOUND)), "コーデが見つかりませんでした");
    EXPECT_EQ(Model::LikeFailedText(like(Like::OVER_DAILY_LIMIT)), "いいね回数の上限に達しました");
    EXPECT_EQ(Model::LikeFailedText(like(Like::FAILED)), "いいねに失敗しました");
    EXPECT_EQ(Model::LikeFailedText(like(Like::NONE)), "いいねに失敗しました");
    EXPECT_EQ(Model::UnlikeFailedText(nullptr), "いいね解除に失敗しました");
    EXPECT_EQ(Model::UnlikeFailedText(unlike(Unlike::NOT_FOUND)), "コーデが見つかりませんでした");
    EXPECT_EQ(Model::UnlikeFailedText(unlike(Unlike::FAILED)), "いいね解除に失敗しました");
}

using PostLikeTest = PostListFixture;

TEST_F(PostLikeTest, TheFirstAndFifthAttemptsAreTrackedAndTheCounterStopsAtSix) {
    auto& list = MakeList();
    // Both events run on one counter, stored under ViewLike1st. Attempts 1 and 5 find their event,
    // attempt 6 moves the counter past 5, and attempt 7 leaves it at 6, so neither event can be
    // sent twice.
    const std::vector<std::vector<Tamsine::UserEvent>> expected = {
        {Tamsine::UserEvent::ViewLike1st}, {}, {}, {}, {Tamsine::UserEvent::ViewLike5th}, {}, {}};
    for (std::size_t attempt = 0; attempt < expected.size(); ++attempt) {
        list.sentEvents.clear();
        list.TrackLikeEvent();
        EXPECT_EQ(list.sentEvents, expected[attempt]) << "attempt " << attempt + 1;
    }
    EXPECT_EQ(db->TrackEventCountAccessor().GetCount(Tamsine::UserEvent::ViewLike1st), 6);
}

TEST_F(PostLikeTest, ALikeOverTheDailyLimitIsUndoneBeforeItsMessage) {
    // The first limit is the number of likes per day. With 0 the server refuses the very first
    // one; the empty braces leave the other limits unset.
    server->posts().SetLimits(LocalServer::PostLimits{0, {}, {}});
    auto wire = SoloPost("p", "bob");
    wire.mutable_like_state()->set_count(3);
    Seed(wire);
    auto& list = MakeList();
    const auto post = list.AddPostInfo(wire);
    std::vector<std::string> order;
    // Counts and messages go into the same vector, which is what makes their order visible.
    trace = &order;
    // Subscribing delivers the current count, 3, at once. Skipping it leaves the changes: 4 when
    // the like is shown and 3 when it is undone.
    auto watch = post->likeCount.Skip(1).Subscribe([&](std::int64_t count) { order.push_back(std::to_string(count)); });
    post->likeModel->SetIsOn(true);
    EXPECT_EQ(post->likeCount.Value(), 4) << "shown at once";
    Settle();
    EXPECT_FALSE(post->likeModel->IsOn().Value());
    EXPECT_EQ(post->likeCount.Value(), 3);
    EXPECT_EQ(order, (std::vector<std::string>{"4", "3", "message いいね回数の上限に達しました"}));
    // The attempt is tracked although the server refused it, unlike a like without a session.
    EXPECT_EQ(list.sentEvents, std::vector<Tamsine::UserEvent>{Tamsine::UserEvent::ViewLike1st});
    watch.Dispose();
    // order is local to this test, so the fixture must not keep its address for messages that come
    // later.
    trace = nullptr;
}

TEST_F(PostLikeTest, LikesReachTheServerPerAccountAndRefusalsReport) {
    Seed(SoloPost("p", "bob"));
    auto& list = MakeList();
    const auto post = list.AddPostInfo(SoloPost("p", "bob"));
    post->likeModel->SetIsOn(true);
    Settle();
    EXPECT_TRUE(messages.empty());
    // Asks the server instead of the list, whose own count was already raised before any answer.
    auto fetched = Await(list.GetPostAsync("p"));
    ASSERT_NE(fetched.first, nullptr);
    EXPECT_EQ(fetched.second, pb::GetPostResponse::SUCCESS);
    EXPECT_TRUE(fetched.first->like_state().is_liked());
    EXPECT_EQ(fetched.first->like_state().count(), 1);

    // A post the server does not have is refused with its text.
    const auto missing = list.AddPostInfo(SoloPost("gone", "bob"));
    missing->likeModel->SetIsOn(true);
    Settle();
    EXPECT_EQ(messages, std::vector<std::string>{"コーデが見つかりませんでした"});
    messages.clear();
    post->likeModel->SetIsOn(false);
    // The scripted error belongs to LikeToPost, so the unlike sent in between does not use it up.
    // It waits in the queue for the next like.
    server->rpcScript().Enqueue("/pb.PostService/LikeToPost", {grpc::StatusCode::INTERNAL, "broken"});
    Settle();
    EXPECT_TRUE(messages.empty()) << "the unlike went through";
    post->likeModel->SetIsOn(true);
    Settle();
    EXPECT_EQ(messages, std::vector<std::string>{"いいねに失敗しました"}) << "a transport error still reports";
    EXPECT_FALSE(post->likeModel->IsOn().Value());
}

TEST_F(PostLikeTest, AQuickUndoOrAnEndedListIsNoFailure) {
    Seed(SoloPost("p", "bob"));
    auto& list = MakeList();
    const auto post = list.AddPostInfo(SoloPost("p", "bob"));
    // The last field holds the answer at the server until Release, so the like can't finish before
    // it is taken back.
    server->rpcScript().Enqueue("/pb.PostService/LikeToPost", {grpc::StatusCode::OK, "", {}, {}, true});
    post->likeModel->SetIsOn(true);
    // No frame passes between the two changes. The user's last wish is "off", so whatever becomes
    // of the like, it must not be reported as a failure.
    post->likeModel->SetIsOn(false);
    server->rpcScript().Release("/pb.PostService/LikeToPost");
    Settle();
    EXPECT_FALSE(post->likeModel->IsOn().Value());
    EXPECT_EQ(post->likeCount.Value(), 0);
    EXPECT_TRUE(messages.empty());

    // The quick undo's like may never have reached the server, leaving its lifted hold queued.
    server->rpcScript().Reset();
    server->rpcScript().Enqueue("/pb.PostService/LikeToPost", {grpc::StatusCode::OK, "", {}, {}, true});
    post->likeModel->SetIsOn(true);
    // The list ends while the like is held at the server, however slow the machine is.
    const auto held = [&] { return server->rpcScript().HeldCount("/pb.PostService/LikeToPost") == 1; };
    // The like needs a frame to leave the client and then time to reach the server, so each turn
    // advances one frame and pumps until the hold is seen or the short wait ends. The limit of 200
    // turns keeps a lost call from hanging the test.
    for (int frame = 0; frame < 200 && !held(); ++frame) {
        clock.AdvanceFrames(1);
        clock.PumpUntil(held, 0.05);
    }
    ASSERT_TRUE(held());
    // The list ends before the answer is released. The record outlives it through the shared
    // pointer held here, and its toggle and count must still be put back, without a message.
    list.Dispose();
    server->rpcScript().Release("/pb.PostService/LikeToPost");
    Settle();
    EXPECT_FALSE(post->likeModel->IsOn().Value()) << "the cancelled like is undone";
    EXPECT_EQ(post->likeCount.Value(), 0);
    EXPECT_TRUE(messages.empty());
}

using PostListTest = PostListFixture;

TEST_F(PostListTest, APostIsListedOnceAndAnExistingOneMayMoveToTheEnd) {
    auto& list = MakeList(false);
    const auto a = list.AddPostInfo(SoloPost("a", "bob"));
    list.AddPostInfo(SoloPost("b", "bob"));
    // The third argument puts a new post at the front, giving c, a, b.
    list.AddPostInfo(SoloPost("c", "bob"), true);
    EXPECT_EQ(IdsOf(list), (std::vector<std::string>{"c", "a", "b"}));
    // Adding a listed post again returns null and changes nothing, unless the fourth argument asks
    // to move it. Then a goes to the end, c, b, a, and the caller gets the record already listed,
    // so existing subscriptions to it stay useful.
    EXPECT_EQ(list.AddPostInfo(SoloPost("a", "bob")), nullptr);
    EXPECT_EQ(IdsOf(list), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(list.AddPostInfo(SoloPost("a", "bob"), false, true), a) << "the listed record, not the new one";
    EXPECT_EQ(IdsOf(list), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(list.IndexOf("b"), 1);
    // An unknown id gives 0, the same as the first post. Code that needs to know whether a post is
    // listed has to use FindPostInfo, which returns null.
    EXPECT_EQ(list.IndexOf("nope"), 0);
    EXPECT_EQ(list.FindPostInfo("nope"), nullptr);
    EXPECT_EQ(list.GetPostInfo(-1), nullptr);
    // Three posts are listed, so 3 is the first index past the end; like -1 it gives null instead
    // of failing.
    EXPECT_EQ(list.GetPostInfo(3), nullptr);
    EXPECT_EQ(list.GetPostInfo(2), a);
}

TEST_F(PostListTest, TheViewsSeeOneCountPerReloadAndPerOutermostScope) {
    auto& list = MakeList(false);
    list.AddPostInfo(SoloPost("a", "bob"));
    std::vector<int> counts;
    const auto count = list.PostGroupInfosCountRp();
    auto watch = count.Subscribe([&](std::int32_t value) { counts.push_back(value); });
    EXPECT_EQ(counts, std::vector<int>{1});
    list.nextPage = {SoloPost("x", "bob"), SoloPost("y", "bob"), SoloPost("z", "bob")};
    Await(list.ReloadAsync());
    EXPECT_EQ(counts, (std::vector<int>{1, 3})) << "no empty list in between";

    // The scopes nest, and the new count is held back until the outermost one closes.
    auto outer = list.IgnoreViewUpdateScope();
    auto inner = list.IgnoreViewUpdateScope();
    list.AddPostInfo(SoloPost("w", "bob"));
    inner.Dispose();
    // Disposing the same scope twice must count once. If it counted twice, the depth would drop
    // from 2 to 0 and the 4 would appear while outer is still open.
    inner.Dispose();
    EXPECT_EQ(counts, (std::vector<int>{1, 3}));
    outer.Dispose();
    EXPECT_EQ(counts, (std::vector<int>{1, 3, 4}));

    // While a page loads nothing else starts.
    auto loading = list.LoadingScope();
    // An empty page makes a reload visible: had it run, the list would be empty. It still holds x,
    // y, z and w.
    list.nextPage = {};
    Await(list.ReloadAsync());
    EXPECT_EQ(list.PostInfos().Count(), 4);
    loading.Dispose();
    watch.Dispose();
}

TEST_F(PostListTest, ABlockedUsersPostsLeaveInReverseOrderWithOneCount) {
    auto& list = MakeList(false);
    // Ids that start with b belong to the blocked user, so x is the one post meant to stay, with
    // removals on both sides of it.
    for (const char* id : {"b1", "x", "b2", "b3"}) list.AddPostInfo(SoloPost(id, id[0] == 'b' ? "blocked" : "bob"));
    std::vector<std::string> removed;
    auto removedWatch =
        list.PostRemovedObservable().Subscribe([&](const Tamsine::Post::Model::PostInfoPtr& p) { removed.push_back(p->postId); });
    std::vector<int> counts;
    auto watch = list.PostGroupInfosCountRp().Subscribe([&](std::int32_t value) { counts.push_back(value); });
    events.OnNext(PostEvent{PostEvent::OneOfCase::DeleteByUserMid, "", "blocked", std::nullopt});
    // Going from the end keeps the indexes of posts not yet looked at valid while others are taken
    // out.
    EXPECT_EQ(removed, (std::vector<std::string>{"b3", "b2", "b1"}));
    EXPECT_EQ(IdsOf(list), std::vector<std::string>{"x"});
    // Three posts leave, but the count goes from 4 to 1 in one step, so the removals share one
    // update scope.
    EXPECT_EQ(counts, (std::vector<int>{4, 1}));
    removedWatch.Dispose();
    watch.Dispose();
}

TEST_F(PostListTest, AListEndedByAHandlerOfItsRemovalStopsThere) {
    auto& list = MakeList(false);
    for (const char* id : {"b1", "b2"}) list.AddPostInfo(SoloPost(id, "blocked"));
    std::vector<std::string> removed;
    auto watch = list.PostRemovedObservable().Subscribe([&](const Tamsine::Post::Model::PostInfoPtr& post) {
        removed.push_back(post->postId);
        // Destroys the list from inside its own notification, as a screen closing in response
        // would. The removal loop must notice this and stop: b2 goes first, and b1 is not
        // reported. The reference list is invalid from here on.
        lists.clear();
    });
    events.OnNext(PostEvent{PostEvent::OneOfCase::DeleteByUserMid, "", "blocked", std::nullopt});
    EXPECT_EQ(removed, std::vector<std::string>{"b2"});
    // The subscription outlives its list, and disposing it must still work.
    watch.Dispose();
}

TEST_F(PostListTest, DeleteUnfavouriteAndRenameEventsReachEveryList) {
    auto& feed = MakeList(false);
    auto& favourites = MakeList(false);
    // Read when an unfavourite event arrives, so it can be set after the list is made.
    favourites.favorites = true;
    for (auto* list : {&feed, &favourites}) {
        list->AddPostInfo(SoloPost("a", "bob"));
        list->AddPostInfo(SoloPost("b", "bob"));
    }
    std::vector<std::string> removed;
    auto watch = feed.PostRemovedObservable().Subscribe([&](const auto& p) { removed.push_back(p->postId); });
    // The event goes through the shared subject and no list is called directly, yet both lose the
    // post.
    events.OnNext(PostEvent{PostEvent::OneOfCase::DeleteByPostId, "a", "", std::nullopt});
    EXPECT_EQ(IdsOf(feed), std::vector<std::string>{"b"});
    EXPECT_EQ(IdsOf(favourites), std::vector<std::string>{"b"});
    EXPECT_EQ(removed, std::vector<std::string>{"a"});

    events.OnNext(PostEvent{PostEvent::OneOfCase::UnFavoritePost, "b", "", std::nullopt});
    EXPECT_EQ(IdsOf(feed), std::vector<std::string>{"b"}) << "only the favourites list drops it";
    EXPECT_TRUE(favourites.PostInfos().Items().empty());
    EXPECT_EQ(removed, std::vector<std::string>{"a"}) << "an unfavourite is no removal";

    // Someone else's mix of my post carries my avatar as the origin's.
    const auto mix = feed.AddPostInfo(WirePost(R"({"postId": "m", "imageList": [{"mixV2": {
        "postProfile": {"mid": "bob"}, "originalPostProfile": {"mid": "test-user"},
        "avatarList": [{"avatarId": "5", "name": "old", "postAvatarType": "ORIGINAL_POST_AVATAR"},
                       {"avatarId": "5", "name": "bobs"}]}}]})"));
    events.OnNext(PostEvent{PostEvent::OneOfCase::RenameAvatarName, "", "",
                            PostEvent::RenameAvatarNameEvent("test-user", 5, "new")});
    const auto& picture = *mix->thumbInfos.Value().front();
    EXPECT_EQ(picture.originPostThumbAvatarInfos[0].avatarName.Value(), "new");
    EXPECT_EQ(picture.postThumbAvatarInfos[0].avatarName.Value(), "new");

    // A disposed list no longer follows the stream.
    feed.Dispose();
    // A disposed list still takes posts by hand. That lets the test add c and show that the delete
    // event passes it by.
    feed.AddPostInfo(SoloPost("c", "bob"));
    events.OnNext(PostEvent{PostEvent::OneOfCase::DeleteByPostId, "c", "", std::nullopt});
    EXPECT_EQ(IdsOf(feed), std::vector<std::string>{"c"});
    watch.Dispose();
}

TEST_F(PostListTest, CollabCountsFollowTheDeletedCollab) {
    auto& list = MakeList(false);
    auto origin = SoloPost("o", "test-user");
    origin.mutable_image_list(0)->mutable_solo_v2()->set_mix_count(2);
    // Starts at the largest value the field can hold, so that adding one further down shows the
    // count is clamped.
    origin.mutable_image_list(0)->mutable_solo_v2()->set_mash_up_count(std::numeric_limits<std::int32_t>::max());
    const auto listed = list.AddPostInfo(origin);
    list.AddPostInfo(WirePost(R"({"postId": "m", "imageList": [{"mixV2": {"originalPostId": "o"}}]})"));
    list.AddPostInfo(WirePost(R"({"postId": "u", "imageList": [{"mashUpV2": {"originalPostId": "o"}}]})"));
    // The id names the collab, not the post whose count changes. The list looks up m, follows its
    // original id to o and lowers the mix count there from 2 to 1; for the mash-up u it is the
    // other counter.
    list.UpdateCollabCount("m", -1);
    EXPECT_EQ(listed->mixCount.Value(), 1);
    list.UpdateCollabCount("u", 1);
    EXPECT_EQ(listed->mashUpCount.Value(), std::numeric_limits<std::int32_t>::max()) << "no overflow";
    list.UpdateCollabCount("o", -1);
    EXPECT_EQ(listed->mixCount.Value(), 1) << "a solo post changes nothing";
}

TEST_F(PostListTest, DeletingRemovesFromEveryListAndOnlyTheOwnersPost) {
    Seed(SoloPost("mine", "test-user"));
    Seed(SoloPost("theirs", "bob"));
    auto& feed = MakeList();
    auto& other = MakeList();
    for (auto* list : {&feed, &other})
        for (const char* id : {"mine", "theirs"}) list->AddPostInfo(SoloPost(id, id[0] == 'm' ? "test-user" : "bob"));
    // The server knows of no pins, so 7 is a marker: it must survive the refused deletes and
    // become 0 when the successful answer brings the real number.
    account.pins.SetValue(7);
    EXPECT_EQ(Await(feed.DeletePostAsync("theirs")), pb::DeletePostResponse::FAILED);
    EXPECT_EQ(Await(feed.DeletePostAsync("unknown")), pb::DeletePostResponse::NOT_FOUND);
    EXPECT_EQ(IdsOf(other).size(), 2u);
    EXPECT_EQ(account.pins.Value(), 7);
    EXPECT_EQ(Await(feed.DeletePostAsync("mine")), pb::DeletePostResponse::SUCCESS);
    EXPECT_EQ(IdsOf(feed), std::vector<std::string>{"theirs"});
    // The second list made no call. It learns of the delete through the event stream it shares
    // with the first.
    EXPECT_EQ(IdsOf(other), std::vector<std::string>{"theirs"});
    EXPECT_EQ(account.pins.Value(), 0) << "from the answer";
    EXPECT_FALSE(server->posts().Exists("mine"));

    // A transport error brings no answer, and the result is then FAILED. The post has to stay
    // listed, as the client can't tell that it was deleted.
    server->rpcScript().Enqueue("/pb.PostService/DeletePost", {grpc::StatusCode::INTERNAL, "broken"});
    Seed(SoloPost("again", "test-user"));
    feed.AddPostInfo(SoloPost("again", "test-user"));
    EXPECT_EQ(Await(feed.DeletePostAsync("again")), pb::DeletePostResponse::FAILED);
    EXPECT_NE(feed.FindPostInfo("again"), nullptr);
}

TEST_F(PostListTest, PinsReportTheirResultsAndTheOldestPinGivesWay) {
    // The third limit is the number of pins, here 2.
    server->posts().SetLimits(LocalServer::PostLimits{{}, {}, 2});
    // "unlisted" and "theirs" exist on the server but are not added to the list, which separates
    // the server's refusal from a post the list doesn't know.
    for (const char* id : {"p1", "p2", "p3", "unlisted"}) Seed(SoloPost(id, "test-user"));
    Seed(SoloPost("theirs", "bob"));
    auto& list = MakeList();
    for (const char* id : {"p1", "p2", "p3"}) list.AddPostInfo(SoloPost(id, "test-user"));
    // The steps build on each other. p1 and p2 fill both places, so pinning p3 pushes out p1 and
    // the number stays 2. That is why unpinning p1 is then refused, while unpinning p3 brings the
    // number to 1. "unlisted" gives no message because the list holds no such post.
    struct Step {
        bool pin;
        const char* id;
        const char* message;
        int pins;
    } steps[] = {
        {true, "p1", "コーデが固定されました", 1},
        {true, "p1", "すでにピン留めされています", 1},
        {true, "p2", "コーデが固定されました", 2},
        {true, "p3", "コーデが固定されました", 2},
        {true, "theirs", "コーデが見つかりませんでした", 2},
        {true, "unlisted", nullptr, 2},
        {false, "p1", "ピン留めされていません", 2},
        {false, "p3", "コーデの固定が解除されました", 1},
    };
    for (const auto& step : steps) {
        // Cleared before each step, so the comparison covers the messages of that step alone.
        messages.clear();
        Await(step.pin ? list.AddPinPost(step.id) : list.RemovePinPost(step.id));
        const std::vector<std::string> expected =
            step.message ? std::vector<std::string>{step.message} : std::vector<std::string>{};
        EXPECT_EQ(messages, expected) << (step.pin ? "pin " : "unpin ") << step.id;
        EXPECT_EQ(account.pins.Value(), step.pins) << step.id;
    }
    EXPECT_FALSE(list.FindPostInfo("p3")->isPinned.Value());
    EXPECT_TRUE(list.FindPostInfo("p2")->isPinned.Value());
    EXPECT_TRUE(list.FindPostInfo("p1")->isPinned.Value()) << "the server replaced it; the list keeps what it saw";

    messages.clear();
    // Overrides the server's answer for one call; without an answer the general failure text is
    // shown.
    server->rpcScript().Enqueue("/pb.PostService/AddPinPost", {grpc::StatusCode::INTERNAL, "broken"});
    Await(list.AddPinPost("p1"));
    EXPECT_EQ(messages, std::vector<std::string>{"ピン留めに失敗しました"});
}

TEST_F(PostListTest, MorePicturesLoadPageByPage) {
    // The second limit is the number of pictures sent per answer. Nine pictures therefore arrive
    // as 4, 4 and 1, and the list grows from 4 to 8 to 9.
    server->posts().SetLimits(LocalServer::PostLimits{{}, 4, {}});
    Seed(SoloPost("p", "bob", 9));
    auto& list = MakeList();
    auto sent = Await(list.GetPostAsync("p"));
    ASSERT_NE(sent.first, nullptr);
    EXPECT_EQ(sent.first->image_list_size(), 4);
    const auto post = list.AddPostInfo(*sent.first);
    // The full number is known from the first answer, before the pictures themselves are there.
    EXPECT_EQ(post->thumbCount, 9);
    EXPECT_TRUE(post->hasMoreThumb);
    Await(list.MoreLoadHorizontalAsync(0));
    EXPECT_EQ(post->thumbInfos.Value().size(), 8u);
    Await(list.MoreLoadHorizontalAsync(0));
    EXPECT_EQ(post->thumbInfos.Value().size(), 9u);
    EXPECT_EQ(post->thumbInfos.Value().back()->thumbId, "p-8");
    EXPECT_FALSE(post->hasMoreThumb);
    // Neither call may add anything: the first post has all its pictures, and index 5 lies outside
    // a list of one post.
    Await(list.MoreLoadHorizontalAsync(0));
    Await(list.MoreLoadHorizontalAsync(5));
    EXPECT_EQ(post->thumbInfos.Value().size(), 9u);
    EXPECT_EQ(Await(list.GetPostAsync("nope")).second, pb::GetPostResponse::NOT_FOUND);
}

TEST_F(PostListTest, AnswersArrivingAfterDisposeAreDropped) {
    // One picture per answer leaves two of the three to load, so the call below has something to
    // ask for.
    server->posts().SetLimits(LocalServer::PostLimits{{}, 1, {}});
    Seed(SoloPost("p", "test-user", 3));
    auto& list = MakeList();
    auto sent = Await(list.GetPostAsync("p"));
    const auto post = list.AddPostInfo(*sent.first);
    auto& script = server->rpcScript();
    script.Enqueue("/pb.PostService/GetPostImageList", {grpc::StatusCode::OK, "", {}, {}, true});
    auto more = list.MoreLoadHorizontalAsync(0);
    // Gives the request time to leave the client, so that Dispose meets a call already under way
    // and not one still to be sent.
    clock.AdvanceFrames(2);
    list.Dispose();
    script.Release("/pb.PostService/GetPostImageList");
    Await(std::move(more));
    // The held answer carried another picture, but the list had ended by then, so the record keeps
    // its single one.
    EXPECT_EQ(post->thumbInfos.Value().size(), 1u);

    auto& late = MakeList();
    script.Enqueue("/pb.PostService/GetPost", {grpc::StatusCode::OK, "", {}, {}, true});
    auto fetching = late.GetPostAsync("p");
    clock.AdvanceFrames(2);
    late.Dispose();
    script.Release("/pb.PostService/GetPost");
    const auto fetched = Await(std::move(fetching));
    // A null post with NONE is what a caller gets from an ended list, which differs from
    // NOT_FOUND, the server's own answer.
    EXPECT_EQ(fetched.first, nullptr);
    EXPECT_EQ(fetched.second, pb::GetPostResponse::NONE);

    // A list destroyed with calls outstanding: the answers find nothing to touch.
    auto& gone = MakeList();
    gone.AddPostInfo(*sent.first);
    script.Enqueue("/pb.PostService/DeletePost", {grpc::StatusCode::OK, "", {}, {}, true});
    script.Enqueue("/pb.PostService/AddPinPost", {grpc::StatusCode::OK, "", {}, {}, true});
    auto deleting = gone.DeletePostAsync("p");
    auto pinning = gone.AddPinPost("p");
    clock.AdvanceFrames(2);
    // Removes the list made last, which is gone, and destroys it without a call to Dispose first.
    // The reference must not be used after this, while both tasks live on and have to finish by
    // themselves.
    lists.pop_back();
    script.Release("/pb.PostService/DeletePost");
    script.Release("/pb.PostService/AddPinPost");
    // The caller gets FAILED although the server was let go with an OK status, since no list was
    // left to take the answer.
    EXPECT_EQ(Await(std::move(deleting)), pb::DeletePostResponse::FAILED);
    Await(std::move(pinning));
    // The pin also ends without a message, as there is no longer a list to speak for.
    EXPECT_TRUE(messages.empty());
}

TEST_F(PostListTest, TheDraftQuestionsAnswerDefaultsWithoutADraft) {
    // No draft has been stored for this test, so the list has to fall back on its own defaults,
    // and the draft itself tests as empty.
    auto& list = MakeList(false);
    EXPECT_EQ(list.GetDraftPostType(), Tamsine::UI::NewPostType::Avatar);
    EXPECT_EQ(list.GetEditMode(), Tamsine::Coord::EditMode::AvatarOrRoom);
    EXPECT_FALSE(list.GetPostDraftData());
}

}  // namespace
}  // namespace PostListTesting
