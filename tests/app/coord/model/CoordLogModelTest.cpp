// The past-posts list of the outfit editor against the local server: paging, tabs, selection,
// bookmark counters and what is taken from each post.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/coord/Define.h"
#include "app/coord/model/CoordLogModel.h"
#include "app/master/IBannedGiphyMaster.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SocialServiceHandlers.h"
#include "tests/app/post/PostListFixture.h"
#include "tests/app/user/UserServerFixture.h"

namespace {

using Tamsine::Coord::CoordLogModel;
using Tamsine::Coord::UiEvent;
using LocalServer::PostServiceHandler;

constexpr const char* ListPath = "/pb.PostService/GetPostList";
constexpr const char* AddPath = "/pb.PostService/AddPostBookmark";

// Stands in for the master list of banned GIFs. It compares the whole string exactly, so a test
// bans an item simply by giving it the id "gif-banned".
class SetOfBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view url) const override { return banned.contains(std::string(url)); }
    std::set<std::string> banned{"gif-banned"};
};

pb::EquippedItem ItemOf(pb::ItemCategory category, const std::string& id) {
    pb::EquippedItem item;
    item.set_category(category);
    item.set_id(id);
    return item;
}

// A post of `owner` whose first picture is a solo one with one avatar, made at `createTime`.
pb::PostInfo SoloOf(const std::string& id, std::int64_t createTime, bool bookmark = false,
                    const std::string& owner = "test-user") {
    // SoloPost has to supply at least one picture, since mutable_image_list(0) below edits an
    // existing entry and does not add one.
    auto post = PostListTesting::SoloPost(id, owner);
    post.set_create_time(createTime);
    post.set_is_bookmark(bookmark);
    post.set_thumb_url("http://127.0.0.1:1/thumb/" + id);
    auto* avatar = post.mutable_image_list(0)->mutable_solo_v2()->add_avatar_list();
    avatar->set_avatar_id(41);
    avatar->set_name("Rin");
    return post;
}

// Runs one CoordLogModel against the local server for each test. Posts are seeded straight into
// the server's store, the model fetches them through the real service calls, and the scripted
// replies and recorded calls of the server let a test force failures or inspect what was sent.
class CoordLogModelTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        // The model is given addresses of account and banned, so both must outlive it. The base
        // SetUp has to run first because core and its post service are used here.
        model = std::make_unique<CoordLogModel>(&account, &core->PostService(), &banned);
    }
    void TearDown() override {
        // The model goes before the base tears down the server and core whose service it was
        // given.
        model.reset();
        UserServerFixture::TearDown();
    }

    void Seed(const pb::PostInfo& post) { server->posts().AddPost(post); }
    // Only the fourth limit, the bookmark maximum, is given a value; the first three stay
    // value-initialised.
    void SetBookmarkLimit(int limit) { server->posts().SetLimits(LocalServer::PostLimits{{}, {}, {}, limit}); }
    CoordLogModel::ListResult Load(UiEvent tab, bool more = false) { return Await(model->GetList(tab, more, {})); }
    bool Mark(const std::string& postId, bool on) { return Await(model->UpdateBookmark(postId, on, {})); }
    std::vector<std::string> ListedIds() const {
        std::vector<std::string> ids;
        for (const auto& data : model->DisplayLogDataList()) ids.push_back(data->PostId);
        return ids;
    }
    std::vector<pb::GetPostListRequest> ListRequests() {
        std::vector<pb::GetPostListRequest> list;
        // Reads the requests as the server recorded them, in call order. A recorded request of
        // another type is skipped by the cast instead of being dereferenced as null.
        for (const auto& call : server->rpcScript().CallsOf(ListPath))
            if (const auto* request = dynamic_cast<const pb::GetPostListRequest*>(call.request.get())) list.push_back(*request);
        return list;
    }
    // Replaces the reply to the next list call only, so a test that loads again with the same
    // made-up reply has to force it again.
    void ForceReply(const pb::GetPostListResponse& reply) {
        server->rpcScript().ForceNextReply(PostServiceHandler::GetPostListMethod,
                                           std::make_shared<pb::GetPostListResponse>(reply));
    }

    PostListTesting::FixedAccount account{self};
    SetOfBannedGifs banned;
    std::unique_ptr<CoordLogModel> model;
};

TEST_F(CoordLogModelTest, PagesInThirtiesToTheEndAskingMoreOnlyWithALastId) {
    // Times rise with the index, so newest first means post-64 down to post-0. With 30 to a page
    // the 65 posts split into 30, 30 and 5.
    for (int i = 0; i < 65; ++i) Seed(SoloOf("post-" + std::to_string(i), 1000 + i));
    // This post is the newest of all. If the list were not limited to the user's own posts, it
    // would come first and shift every expected count and id.
    Seed(SoloOf("theirs", 5000, false, "someone-else"));

    struct Page {
        bool more;
        int count;
        bool hasNext;
    };
    // The count is that of the whole list so far, not of the page: 30, then 30 + 30 = 60, then 60
    // + 5 = 65. The steps depend on each other and must run in this order.
    for (const auto& page : std::vector<Page>{{false, 30, true}, {true, 60, true}, {true, 65, false}}) {
        const auto result = Load(UiEvent::Log, page.more);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.count, page.count);
        EXPECT_EQ(model->HasNext(), page.hasNext);
    }
    const auto requests = ListRequests();
    ASSERT_EQ(requests.size(), 3u);
    // Each further request carries the last id of the page before it. The first page ends at 64 -
    // 29 = 35 and the second at 34 - 29 = 5.
    const std::vector<std::string> sentLastIds = {"", "post-35", "post-5"};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].limit(), 30);
        EXPECT_EQ(requests[i].filter_type(), pb::GetPostListRequest::LOG);
        EXPECT_EQ(requests[i].mid(), self);
        EXPECT_EQ(requests[i].last_id(), sentLastIds[i]);
    }
    const auto ids = ListedIds();
    EXPECT_EQ(ids.front(), "post-64");
    EXPECT_EQ(ids.back(), "post-0");
    // A set drops duplicates, so 65 distinct ids prove that no post was repeated or lost where two
    // pages meet.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 65u);

    // At the end a further page asks nothing and adds nothing.
    const auto after = Load(UiEvent::Log, true);
    EXPECT_TRUE(after.ok);
    EXPECT_EQ(after.count, 65);
    EXPECT_EQ(ListRequests().size(), 3u);
    // A first page starts over.
    EXPECT_EQ(Load(UiEvent::Log).count, 30);
    EXPECT_EQ(ListRequests().back().last_id(), "");
}

TEST_F(CoordLogModelTest, TabSwitchReplacesTheListAndAnEmptyTabEmptiesIt) {
    Seed(SoloOf("a", 1));
    Seed(SoloOf("b", 2, true));
    Seed(SoloOf("c", 3));
    SetBookmarkLimit(5);

    EXPECT_EQ(Load(UiEvent::Log).count, 3);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(model->GetData(1)->UiEvent, UiEvent::Log);
    // Newest first puts "b" at index 1 between "c" and "a", so it is the one entry whose mark is
    // set.
    EXPECT_TRUE(model->GetData(1)->IsBookmark.Value());
    EXPECT_FALSE(model->GetData(0)->IsBookmark.Value());

    const auto bookmarks = Load(UiEvent::Bookmark);
    EXPECT_TRUE(bookmarks.ok);
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"b"});
    EXPECT_EQ(model->GetData(0)->UiEvent, UiEvent::Bookmark);
    EXPECT_EQ(ListRequests().back().filter_type(), pb::GetPostListRequest::LOG_BOOKMARK);
    EXPECT_EQ(bookmarks.bookmarkCount, 1);
    EXPECT_EQ(bookmarks.maxBookmarkCount, 5);

    // Unmarking "b" lowers the counter from 1 to 0 at once, without a reload. The load that
    // follows then succeeds with no posts, and this must empty the list rather than leave "b"
    // showing.
    ASSERT_TRUE(Mark("b", false));
    EXPECT_EQ(model->GetBookmarkCount(), std::make_pair(0, 5));
    const auto empty = Load(UiEvent::Bookmark);
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.count, 0);
    EXPECT_TRUE(ListedIds().empty());
}

TEST_F(CoordLogModelTest, SelectionStartsAtTheFirstEntry) {
    EXPECT_EQ(model->GetSelectData(), nullptr);
    Seed(SoloOf("a", 1));
    Seed(SoloOf("b", 2));
    Load(UiEvent::Log);
    ASSERT_NE(model->GetSelectData(), nullptr);
    EXPECT_EQ(model->GetSelectData()->PostId, "b");
    // Before any call to SelectData the first entry is what GetSelectData returns, yet its
    // IsSelect flag is still false. The flag is raised only by an explicit selection, so the two
    // must not be treated as the same thing.
    EXPECT_FALSE(model->GetSelectData()->IsSelect.Value());

    // Moving the selection has to update both entries: the new one is flagged and the others are
    // not.
    model->SelectData(1);
    EXPECT_EQ(model->GetSelectData()->PostId, "a");
    EXPECT_FALSE(model->GetData(0)->IsSelect.Value());
    EXPECT_TRUE(model->GetData(1)->IsSelect.Value());
    // Outside the list nothing is selected.
    model->SelectData(2);
    EXPECT_EQ(model->GetSelectData(), nullptr);
    EXPECT_FALSE(model->GetData(1)->IsSelect.Value());
    // GetData looks up by index or by post id. A negative index and an unknown id both give null,
    // so callers must check the result.
    EXPECT_EQ(model->GetData(-1), nullptr);
    EXPECT_EQ(model->GetData("a")->PostId, "a");
    EXPECT_EQ(model->GetData("nope"), nullptr);
}

// The model adjusts its counter itself after each successful change and holds it between 0 and the
// server's maximum, here 2. The steps share one model, so each expected count builds on the one
// before.
TEST_F(CoordLogModelTest, BookmarkCounterStaysWithinZeroAndTheMaximum) {
    Seed(SoloOf("a", 1, true));
    Seed(SoloOf("b", 2, true));
    Seed(SoloOf("c", 3));
    SetBookmarkLimit(2);
    const auto loaded = Load(UiEvent::Log);
    EXPECT_EQ(loaded.bookmarkCount, 2);
    EXPECT_EQ(loaded.maxBookmarkCount, 2);
    EXPECT_TRUE(model->IsBookmarkLimit());

    auto& script = server->rpcScript();
    struct Step {
        const char* what;
        std::string postId;
        bool on;
        bool forceSuccess;
        std::int32_t countAfter;
    };
    // Traced from 2 of 2: adding "c" would make 3 and is held at 2, removing "a" gives 1, removing
    // "b" gives 0, removing "c" would make -1 and is held at 0, and adding "a" gives 1.
    const std::vector<Step> steps = {
        {"a success at the maximum (the oldest gives way)", "c", true, false, 2},
        {"clearing one", "a", false, false, 1},
        {"clearing the last", "b", false, false, 0},
        {"a removal at zero", "c", false, true, 0},
        {"adding again", "a", true, false, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Forces result 1 for the next call of the matching method, so this step counts as a
        // success whatever the store holds, and the lower bound is really reached.
        if (step.forceSuccess)
            script.ForceNextResult(step.on ? PostServiceHandler::AddPostBookmarkMethod : PostServiceHandler::DelPostBookmarkMethod,
                                   1);
        EXPECT_TRUE(Mark(step.postId, step.on));
        EXPECT_EQ(model->GetBookmarkCount().first, step.countAfter);
        EXPECT_EQ(model->GetData(step.postId)->IsBookmark.Value(), step.on);
    }
    EXPECT_FALSE(model->IsBookmarkLimit());
}

TEST_F(CoordLogModelTest, FailedPageLeavesTheListAndTheCounters) {
    // One post more than a page holds, so a second page exists. The only bookmarked post, p0, is
    // the oldest and lies on that second page, so the count of 1 checked below comes from the
    // server's reply and not from counting listed entries.
    for (int i = 0; i < 31; ++i) Seed(SoloOf("p" + std::to_string(i), i, i == 0));
    Load(UiEvent::Log);
    const auto before = ListedIds();
    for (const bool more : {false, true}) {
        SCOPED_TRACE(more ? "further page" : "first page");
        server->rpcScript().Enqueue(ListPath, LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "down"});
        // The failing first page asks for the other tab, which shows that the list is replaced
        // only when a reply succeeds: the entries still carry the Log tab afterwards. The failing
        // further page stays on the same tab and must keep its place for the retry.
        const auto result = Load(more ? UiEvent::Log : UiEvent::Bookmark, more);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(ListedIds(), before);
        EXPECT_EQ(model->GetData(0)->UiEvent, UiEvent::Log);
        EXPECT_EQ(model->GetBookmarkCount(), std::make_pair(1, 10));
        EXPECT_TRUE(model->HasNext());
    }
    // The continuation survived: the next page follows on.
    EXPECT_EQ(Load(UiEvent::Log, true).count, 31);

    // A model without a post service answers with a failed result instead of using the null
    // pointer.
    CoordLogModel offline(&account, nullptr, &banned);
    EXPECT_FALSE(Await(offline.GetList(UiEvent::Log, false, {})).ok);
}

TEST_F(CoordLogModelTest, FailedOrRefusedBookmarkGivesFalseAndKeepsTheCounter) {
    Seed(SoloOf("a", 1, true));
    Seed(SoloOf("b", 2));
    Seed(SoloOf("theirs", 3, false, "someone-else"));
    SetBookmarkLimit(1);
    Load(UiEvent::Log);
    auto& script = server->rpcScript();
    struct Case {
        const char* what;
        std::string postId;
        bool on;
        std::function<void()> arrange;
        std::size_t callsSent;
    };
    // The cases run in order on one model. The counter starts at 1 of 1, and the two removals of
    // "a" are the telling ones, because a counter lowered before the reply was known would read 0.
    // The second removal finds the mark already cleared and still sends a request.
    const std::vector<Case> cases = {
        {"a refusal to add", "b", true, [&] { script.ForceNextResult(PostServiceHandler::AddPostBookmarkMethod, 3); }, 1},
        {"a transport failure", "a", false,
         [&] { script.Enqueue("/pb.PostService/DelPostBookmark", LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "down"}); }, 1},
        {"a refusal", "a", false, [&] { script.ForceNextResult(PostServiceHandler::DelPostBookmarkMethod, 3); }, 1},
        {"a post not listed", "theirs", true, [] {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Calls are counted as a difference because the script also holds those of earlier cases
        // and of the load. The unlisted post has to be turned down without any call, hence 0.
        const auto sentBefore = script.CallCount();
        EXPECT_FALSE(Mark(c.postId, c.on));
        EXPECT_EQ(script.CallCount() - sentBefore, c.callsSent);
        EXPECT_EQ(model->GetBookmarkCount(), std::make_pair(1, 1));
        // The mark stays as asked: putting it back is the caller's part.
        if (auto data = model->GetData(c.postId)) {
            EXPECT_EQ(data->IsBookmark.Value(), c.on);
        }
    }
    // The server's own record is unchanged as well: none of the refused or failed calls reached
    // the store.
    EXPECT_EQ(server->posts().Bookmarks(self), std::set<std::string>{"a"});
}

TEST_F(CoordLogModelTest, TakesTheOutfitOfEachPictureKindWithoutBannedGifs) {
    auto post = SoloOf("solo", 1);
    auto* solo = post.mutable_image_list(0)->mutable_solo_v2();
    auto* avatar = solo->mutable_avatar_list(0);
    *avatar->add_fashion_list() = ItemOf(pb::DRESS, "dress");
    // Two scales with different units are set here. The outfit item's 3 is taken over as it is,
    // while the avatar position is stored times 100, so 150 becomes 1.5 and the x of -250 becomes
    // -2.5.
    avatar->mutable_fashion_list(0)->set_scale(3);
    avatar->mutable_avatar_position()->set_scale(150);
    avatar->mutable_avatar_position()->set_coordinate_x(-250);
    avatar->mutable_avatar_position()->set_offset(Tamsine::Coord::Define::AvatarOffset);
    *solo->add_room_list() = ItemOf(pb::SPACE, "wall");
    *solo->add_room_list() = ItemOf(pb::GIPHY, "gif-banned");  // a room item is never a sticker to drop
    *solo->add_deco_list() = ItemOf(pb::GIPHY, "gif-banned");
    *solo->add_deco_list() = ItemOf(pb::GIPHY, "gif-fine");
    *solo->add_deco_list() = ItemOf(pb::TEXT, "gif-banned");
    solo->mutable_blur_option()->set_blur_type(pb::BlurOption::BACK_BLUR);
    solo->mutable_filter_option()->set_filter_id("filter_1");
    Seed(post);

    auto mix = SoloOf("mix", 2);
    auto* mixImage = mix.mutable_image_list(0);
    // Taken as a copy, so the avatars remain at hand whatever making the mix content does to the
    // picture's former solo content.
    auto solved = mixImage->solo_v2();
    auto* mixContent = mixImage->mutable_mix_v2();
    *mixContent->mutable_avatar_list() = solved.avatar_list();
    mixContent->mutable_post_profile()->set_mid(self);
    *mixContent->add_deco_list() = ItemOf(pb::GIPHY, "gif-banned");
    Seed(mix);
    auto mashUp = SoloOf("mashup", 3);
    auto* mashImage = mashUp.mutable_image_list(0);
    auto avatars = mashImage->solo_v2().avatar_list();
    auto* mashContent = mashImage->mutable_mash_up_v2();
    *mashContent->mutable_avatar_list() = avatars;
    mashContent->mutable_post_profile()->set_mid(self);
    *mashContent->add_room_list() = ItemOf(pb::SPACE, "floor");
    Seed(mashUp);

    ASSERT_EQ(Load(UiEvent::Log).count, 3);
    const auto& taken = model->GetData("solo")->PostInfo;
    ASSERT_EQ(taken.AvatarInfos.size(), 1u);
    const auto& first = taken.AvatarInfos[0];
    EXPECT_EQ(first.avatarId, 41);
    EXPECT_EQ(first.avatarName.Value(), "Rin");
    ASSERT_EQ(first.fashionItems.size(), 1u);
    EXPECT_EQ(first.fashionItems[0].Id, "dress");
    EXPECT_FLOAT_EQ(first.fashionItems[0].Scale, 3.0f);  // an outfit item's step, not times 100
    EXPECT_FLOAT_EQ(first.clientAvatarPosition.Scale, 1.5f);
    EXPECT_FLOAT_EQ(first.clientAvatarPosition.X, -2.5f);
    EXPECT_EQ(first.clientAvatarPosition.Offset, Tamsine::Coord::Define::AvatarOffset);
    std::vector<std::string> decos;
    for (const auto& item : taken.DecoList) decos.push_back(item.id());
    // A sticker is dropped only if it is both a GIF by category and on the banned list. The text
    // sticker shares the banned id and stays, and the order of those kept is unchanged.
    EXPECT_EQ(decos, (std::vector<std::string>{"gif-fine", "gif-banned"}));
    EXPECT_EQ(taken.DecoList[1].category(), pb::TEXT);
    EXPECT_EQ(taken.RoomList.size(), 2u);
    ASSERT_TRUE(taken.BlurOption && taken.FilterOption);
    EXPECT_EQ(taken.BlurOption->blur_type(), pb::BlurOption::BACK_BLUR);
    EXPECT_EQ(taken.FilterOption->filter_id(), "filter_1");
    EXPECT_EQ(model->GetData("solo")->ThumbUrl, "http://127.0.0.1:1/thumb/solo");

    const auto& fromMix = model->GetData("mix")->PostInfo;
    EXPECT_EQ(fromMix.AvatarInfos.size(), 1u);
    EXPECT_TRUE(fromMix.DecoList.empty());
    // A picture without a blur yields an unset option, not one filled with default values, so
    // callers have to test it before reading.
    EXPECT_FALSE(fromMix.BlurOption);
    const auto& fromMashUp = model->GetData("mashup")->PostInfo;
    EXPECT_EQ(fromMashUp.AvatarInfos.size(), 1u);
    ASSERT_EQ(fromMashUp.RoomList.size(), 1u);
    EXPECT_EQ(fromMashUp.RoomList[0].id(), "floor");
}

TEST_F(CoordLogModelTest, PostsWithoutAnOutfitAreLeftOutOfThePage) {
    // Four of the five posts give no entry: one has no picture, two have shop pictures and one has
    // a picture without content. They are skipped one by one, so the page still succeeds and keeps
    // the fifth.
    pb::GetPostListResponse reply;
    reply.set_result(pb::GetPostListResponse::SUCCESS);
    reply.add_post_info()->set_post_id("no-pictures");
    auto* shopSolo = reply.add_post_info();
    shopSolo->set_post_id("shop-solo");
    shopSolo->add_image_list()->mutable_shop_solo_v2();
    auto* shopMix = reply.add_post_info();
    shopMix->set_post_id("shop-mix");
    shopMix->add_image_list()->mutable_shop_mix_v2();
    auto* empty = reply.add_post_info();
    empty->set_post_id("no-content");
    empty->add_image_list();
    *reply.add_post_info() = SoloOf("kept", 1);
    ForceReply(reply);
    const auto result = Load(UiEvent::Log);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"kept"});
    // CreateData reports a post without an outfit as null; index 1 is "shop-solo". Callers that
    // build entries themselves must expect this.
    EXPECT_EQ(model->CreateData(UiEvent::Log, reply.post_info(1)), nullptr);
}

// Each list is one longer than what is kept: 5 avatars become 4, 65 outfit items become 64 and 101
// stickers become 100. The surplus is cut from the end and the post itself stays in the list.
TEST_F(CoordLogModelTest, HostileReplyIsCutToTheCaps) {
    pb::GetPostListResponse reply;
    auto post = SoloOf("big", 1);
    auto* solo = post.mutable_image_list(0)->mutable_solo_v2();
    // Removes the avatar that SoloOf added, so the ids run from 100 to 104 and index 3 must be
    // 103.
    solo->clear_avatar_list();
    for (int a = 0; a < 5; ++a) {
        auto* avatar = solo->add_avatar_list();
        avatar->set_avatar_id(100 + a);
        for (int i = 0; i < 65; ++i) *avatar->add_fashion_list() = ItemOf(pb::DRESS, "item-" + std::to_string(i));
    }
    for (int i = 0; i < 101; ++i) *solo->add_deco_list() = ItemOf(pb::TEXT, "deco-" + std::to_string(i));
    *reply.add_post_info() = post;
    // A last id of 129 characters is one too long and counts as no continuation, so HasNext is
    // false. The 128 characters used further down are still accepted.
    reply.set_last_id(std::string(129, 'x'));
    // A negative count is raised to 0, while the largest 32-bit value passes unchanged as the
    // maximum.
    reply.set_bookmark_post_count(-7);
    reply.set_max_bookmark_post_count(INT32_MAX);
    ForceReply(reply);

    const auto result = Load(UiEvent::Log);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(model->HasNext());
    EXPECT_EQ(result.bookmarkCount, 0);
    EXPECT_EQ(result.maxBookmarkCount, INT32_MAX);
    const auto& taken = model->GetData("big")->PostInfo;
    ASSERT_EQ(taken.AvatarInfos.size(), 4u);
    EXPECT_EQ(taken.AvatarInfos[3].avatarId, 103);
    for (const auto& avatar : taken.AvatarInfos) EXPECT_EQ(avatar.fashionItems.size(), 64u);
    ASSERT_EQ(taken.DecoList.size(), 100u);
    EXPECT_EQ(taken.DecoList.back().id(), "deco-99");

    // The longest continuation kept, and a counter at the top of the range does not wrap.
    reply.set_last_id(std::string(128, 'x'));
    reply.set_bookmark_post_count(INT32_MAX);
    ForceReply(reply);
    EXPECT_EQ(Load(UiEvent::Log).bookmarkCount, INT32_MAX);
    EXPECT_TRUE(model->HasNext());
    // The forced success would add 1 to a count already at INT32_MAX. The counter stays there
    // instead of overflowing, which for a signed integer is undefined behaviour.
    server->rpcScript().ForceNextResult(PostServiceHandler::AddPostBookmarkMethod, 1);
    EXPECT_TRUE(Mark("big", true));
    EXPECT_EQ(model->GetBookmarkCount(), std::make_pair(INT32_MAX, INT32_MAX));
    // A continuation that does not move ends the paging instead of repeating the page.
    ForceReply(reply);
    // The same post is appended once more, making 2 entries, but the reply's last id equals the
    // one just sent. Without the stop, a list that keeps asking for more would never end.
    EXPECT_EQ(Load(UiEvent::Log, true).count, 2);
    EXPECT_FALSE(model->HasNext());
}

TEST_F(CoordLogModelTest, ReplyAfterDisposeOrDestructionIsDropped) {
    Seed(SoloOf("a", 1));
    auto& script = server->rpcScript();
    LocalServer::RpcOutcome hold;
    // A held call waits at the server until Release, so the test decides what happens between
    // request and reply.
    hold.hold = true;

    script.Enqueue(ListPath, hold);
    auto pending = model->GetList(UiEvent::Log, false, {});
    // Waits until the request has really arrived. Disposing earlier would not test a reply that
    // comes in late.
    EXPECT_TRUE(clock.PumpUntil([&] { return script.HeldCount(ListPath) == 1; }, 10));
    model->Dispose();
    script.Release(ListPath);
    EXPECT_FALSE(Await(std::move(pending)).ok);
    EXPECT_TRUE(ListedIds().empty());

    // A further page asked while a first page of the other tab is on the way is not added to it.
    for (int i = 2; i < 40; ++i) Seed(SoloOf("p" + std::to_string(i), i));
    // The model loads again after Dispose, so Dispose drops what is pending but does not end its
    // use. There are now 39 posts, "a" and p2 to p39, enough for a second page.
    ASSERT_TRUE(Load(UiEvent::Log).ok);
    ASSERT_TRUE(model->HasNext());
    script.Enqueue(ListPath, hold);
    auto first = model->GetList(UiEvent::Bookmark, false, {});
    auto more = model->GetList(UiEvent::Log, true, {});
    // Just one call is held although two were asked for: the further page waits behind the first
    // page. When its turn comes the list belongs to the Bookmark tab, so it fails, and with
    // nothing bookmarked the list stays empty.
    EXPECT_TRUE(clock.PumpUntil([&] { return script.HeldCount(ListPath) == 1; }, 10));
    script.Release(ListPath);
    EXPECT_TRUE(Await(std::move(first)).ok);
    EXPECT_FALSE(Await(std::move(more)).ok);
    EXPECT_TRUE(ListedIds().empty());

    Load(UiEvent::Log);
    script.Enqueue(ListPath, hold);
    script.Enqueue(AddPath, hold);
    auto page = model->GetList(UiEvent::Log, false, {});
    // p39 is the newest post and so is on the loaded page; an unlisted id would be refused before
    // any call was made.
    auto mark = model->UpdateBookmark("p39", true, {});
    EXPECT_TRUE(clock.PumpUntil([&] { return script.HeldCount() == 1; }, 10));
    // The model is destroyed with the page on the way and the mark still queued. Both results must
    // arrive as failures without touching the destroyed model. The queued mark is still sent
    // afterwards, as the held AddPath call shows.
    model.reset();
    script.Release(ListPath);
    EXPECT_FALSE(Await(std::move(page)).ok);
    EXPECT_TRUE(clock.PumpUntil([&] { return script.HeldCount(AddPath) == 1; }, 10));
    script.Release(AddPath);
    EXPECT_FALSE(Await(std::move(mark)));
}

}  // namespace
