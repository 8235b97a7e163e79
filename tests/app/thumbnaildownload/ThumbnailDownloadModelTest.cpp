// The bulk save's model against the loopback server: own posts page by page with every picture,
// the cursor kept when a page is dropped, filters, the cache of selections and the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/post/PostThumbInfo.h"
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"
#include "app/user/IReadOnlyAccount.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "tests/app/user/UserServerFixture.h"

namespace {

using Tamsine::ThumbnailDownload::ThumbnailDownloadModel;
using Filter = pb::GetPostListRequest;

// These full method names are the keys under which the script queues outcomes and records calls.
// With a wrong name a queued failure would not reach the call it is meant for.
constexpr const char* ListMethod = "/pb.PostService/GetPostList";
constexpr const char* PicturesMethod = "/pb.PostService/GetPostImageList";

// GetSelfUser is expected to pair the name first and then the user code, so the two are given
// different texts.
class SelfAccount final : public Tamsine::User::IReadOnlyAccount {
public:
    explicit SelfAccount(std::string mid) : mid(std::move(mid)) {}
    std::string Mid() const override { return mid; }
    std::string UserId() const override { return "self-code"; }
    std::string UserName() const override { return "Self"; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> MidProperty() const override { return text; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> LangProperty() const override { return text; }
    Engine::Rx::ReactiveProperty<std::int32_t> PostPinCountProperty() const override { return pins; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> InitialTrialProperty() const override { return trial; }

    std::string mid;
    // Both string properties hand out this one value, which stays empty, so the mid is available
    // through Mid() but not through MidProperty().
    Engine::Rx::ReactiveProperty<std::string> text{std::string()};
    Engine::Rx::ReactiveProperty<std::int32_t> pins{0};
    Engine::Rx::ReactiveProperty<bool> trial{false};
};

enum class Kind { Solo, Mix, MashUp };

// A post of `owner` with `pictures` pictures of one kind; picture ids "<id>-<n>".
pb::PostInfo PostOf(const std::string& id, const std::string& owner, int pictures = 1, Kind kind = Kind::Solo) {
    // The image count is not set here, although the tests expect a served p20 to report 5
    // pictures.
    pb::PostInfo post;
    post.set_post_id(id);
    for (int i = 0; i < pictures; ++i) {
        auto* image = post.add_image_list();
        image->set_image_id(id + "-" + std::to_string(i));
        image->set_thumb_url("http://thumb/" + id + "/" + std::to_string(i));
        if (kind == Kind::Solo) image->mutable_solo_v2()->mutable_profile()->set_mid(owner);
        if (kind == Kind::Mix) image->mutable_mix_v2()->mutable_post_profile()->set_mid(owner);
        if (kind == Kind::MashUp) image->mutable_mash_up_v2()->mutable_post_profile()->set_mid(owner);
    }
    return post;
}

// The zero keeps ids the same width up to 99, for example p05 and p20.
std::string PageId(int i) { return (i < 10 ? "p0" : "p") + std::to_string(i); }

class ThumbnailDownloadModelTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        LocalServer::PostLimits limits;
        // Two pictures a page is less than p20 and p02 have, so both need further picture
        // requests, while posts with one picture need none.
        limits.imagePage = 2;
        server->posts().SetLimits(limits);
        // The session is passed as a function, which reads the fixture's member when it is called.
        // That also lets a test supply one that returns null.
        model = std::make_unique<ThumbnailDownloadModel>([this] { return session; }, &account, nullptr);
    }
    void TearDown() override {
        // The model goes first, because its session function reads from the fixture that the base
        // then tears down.
        model.reset();
        UserServerFixture::TearDown();
    }

    // Posts seeded later count as newer, so the order of the calls decides the order of the rows.
    void Seed(const pb::PostInfo& post) { server->posts().AddPost(post); }
    // p00 (oldest) to p34 own solo posts, p20 with 5 pictures and p02 with 3; the page of 30 ends
    // at p05. Another member's post is the newest of all.
    void SeedThirtyFive() {
        // The long posts fall on different pages, p20 on the first and p02 on the second, so each
        // page has exactly one post that needs more pictures.
        for (int i = 0; i < 35; ++i) Seed(PostOf(PageId(i), self, i == 20 ? 5 : i == 2 ? 3 : 1));
        // If the request were not limited to the own mid, this post would be the first row and
        // push p05 off the page.
        Seed(PostOf("theirs", "someone"));
    }
    // True asks for the first page, false for the one after the cursor.
    void Load(bool isInit) { Await(model->LoadAsync(isInit)); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> ids;
        for (const auto& vm : *model->ViewModels().Value()) ids.push_back(vm->PostId());
        return ids;
    }
    // Null means the post is not listed, which some tests expect, so check it before use where a
    // row may be missing.
    ThumbnailDownloadModel::ViewModelPtr Row(const std::string& id) const {
        for (const auto& vm : *model->ViewModels().Value())
            if (vm->PostId() == id) return vm;
        return nullptr;
    }
    std::vector<pb::GetPostListRequest> ListRequests() const {
        std::vector<pb::GetPostListRequest> requests;
        // The cast to a reference throws if a recorded request has another type, so a wrong method
        // name cannot pass unnoticed as a shorter list.
        for (const auto& call : server->rpcScript().CallsOf(ListMethod))
            requests.push_back(dynamic_cast<const pb::GetPostListRequest&>(*call.request));
        return requests;
    }
    std::vector<std::string> PictureOffsets(const std::string& postId) const {
        std::vector<std::string> offsets;
        for (const auto& call : server->rpcScript().CallsOf(PicturesMethod)) {
            const auto& request = dynamic_cast<const pb::GetPostImageListRequest&>(*call.request);
            // The posts of a page share one picture method, so requests are told apart by their
            // post id.
            if (request.post_id() == postId) offsets.push_back(request.offset_id());
        }
        return offsets;
    }
    // Both ends are included: 34 down to 5 gives 30 ids, a full page.
    static std::vector<std::string> Newest(int from, int to) {
        std::vector<std::string> ids;
        for (int i = from; i >= to; --i) ids.push_back(PageId(i));
        return ids;
    }
    // One outcome is used up by one call, so the load after a failed one succeeds without any
    // reset.
    void Fail(const char* method) { server->rpcScript().Enqueue(method, {grpc::StatusCode::INTERNAL, "broken"}); }
    // The last field is the hold flag: the call stays unanswered until the test releases the
    // method.
    void Hold(const char* method) { server->rpcScript().Enqueue(method, {grpc::StatusCode::OK, "", {}, {}, true}); }

    // Declared before the model, which is given its address, so it is destroyed after the model.
    SelfAccount account{self};
    std::unique_ptr<ThumbnailDownloadModel> model;
};

TEST_F(ThumbnailDownloadModelTest, PagesOfThirtyCarryEveryPictureOfPostsWithMore) {
    SeedThirtyFive();
    int published = 0;
    // Subscribing delivers the current list at once, so the count is already 1 before the first
    // load.
    auto subscription = model->ViewModels().Subscribe([&](const auto&) { ++published; });

    Load(true);
    EXPECT_EQ(Rows(), Newest(34, 5));
    EXPECT_TRUE(model->CanMoreLoad());
    // The post list brings p20-0 and p20-1. The request after p20-1 brings two more and the one
    // after p20-3 brings the last, making 5 in order.
    const auto longPost = Row("p20");
    ASSERT_TRUE(longPost);
    EXPECT_EQ(longPost->PostImageCount(), 5);
    ASSERT_EQ(longPost->PostThumbInfoList().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(longPost->PostThumbInfoList()[i]);
        EXPECT_EQ(longPost->PostThumbInfoList()[i]->thumbId, "p20-" + std::to_string(i));
    }
    // Each picture page continues after the last picture received.
    EXPECT_EQ(PictureOffsets("p20"), (std::vector<std::string>{"p20-1", "p20-3"}));

    // The second page holds p04 to p00. Its five rows are added to the thirty, and nothing is left
    // to load.
    Load(false);
    EXPECT_EQ(Rows(), Newest(34, 0));
    EXPECT_FALSE(model->CanMoreLoad());
    EXPECT_EQ(Row("p02")->PostThumbInfoList().size(), 3u);
    Load(false);  // nothing more to ask

    const auto requests = ListRequests();
    // There were three loads but only two requests: the last load ended without asking the server.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.mid(), self);
        EXPECT_EQ(request.limit(), 30);
        EXPECT_EQ(request.filter_type(), Filter::ALL);
        EXPECT_FALSE(request.is_pin_to_top());
    }
    EXPECT_EQ(requests[0].last_id(), "");
    EXPECT_EQ(requests[1].last_id(), "p05");
    // The current list at subscription, then one list per page.
    EXPECT_EQ(published, 3);
    // A first page again replaces the rows with the same view models.
    Load(true);
    EXPECT_EQ(Rows(), Newest(34, 5));
    EXPECT_EQ(Row("p20"), longPost);
}

TEST_F(ThumbnailDownloadModelTest, AFailedPictureListDropsThePageAndKeepsItsCursor) {
    SeedThirtyFive();
    // On the first page: nothing is listed and the first page is asked for again.
    Fail(PicturesMethod);
    // Only p20 needs more pictures here, so the failure of a single post is enough to drop all
    // thirty.
    Load(true);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(model->CanMoreLoad());
    Load(true);
    ASSERT_EQ(Rows().size(), 30u);

    // On a later page: the rows stay, and the next load asks for the same page again.
    Fail(PicturesMethod);
    // This time p02 is the post whose picture request fails.
    Load(false);
    EXPECT_EQ(Rows(), Newest(34, 5));
    EXPECT_TRUE(model->CanMoreLoad());
    Load(false);
    EXPECT_EQ(Rows(), Newest(34, 0));
    const auto requests = ListRequests();
    // Two requests for the first page and two for the second. A cursor moved before the pictures
    // arrived would have made the last one skip p04 to p00.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].last_id(), "p05");
    EXPECT_EQ(requests[3].last_id(), "p05");
}

TEST_F(ThumbnailDownloadModelTest, AFailedPostListLeavesRowsAndCursor) {
    SeedThirtyFive();
    Load(true);
    // Here the list request itself fails, so there are no posts to drop and no picture requests to
    // make.
    Fail(ListMethod);
    Load(false);
    EXPECT_EQ(Rows(), Newest(34, 5));
    EXPECT_TRUE(model->CanMoreLoad());
    Load(false);
    EXPECT_EQ(Rows().size(), 35u);
    EXPECT_EQ(ListRequests().back().last_id(), "p05");
}

TEST_F(ThumbnailDownloadModelTest, PictureListsThatRunAwayDropThePage) {
    // The text in what serves as trace message and as post id.
    struct Case {
        const char* what;
        int pictures;
        bool repeatIds;
        bool listed;
    };
    // The limit is inclusive: 100 pictures are listed and 101 are not. A post over the limit is
    // left out whole, not cut short.
    const Case cases[] = {
        {"exactly 100 pictures", 100, false, true},
        {"101 pictures", 101, false, false},
        // Repeated picture ids make the server hand out the same offset again.
        {"an offset that does not advance", 8, true, false},
    };
    LocalServer::PostLimits limits;
    limits.imagePage = 10;
    server->posts().SetLimits(limits);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto post = PostOf(c.what, self, c.pictures);
        if (c.repeatIds)
            for (int i = 0; i < c.pictures; ++i) post.mutable_image_list(i)->set_image_id(i % 2 ? "b" : "a");
        Seed(post);
        // With ids a, b, a, b and two a page, the first page ends at "b" and the page after "b"
        // ends at "b" again. Without a check for this the model would go on asking.
        limits.imagePage = c.repeatIds ? 2 : 10;
        server->posts().SetLimits(limits);
        // Clear resets the rows and the cursor, so each case starts from an empty list.
        model->Clear();
        Load(true);
        const auto listed = Row(c.what);
        EXPECT_EQ(listed != nullptr, c.listed);
        if (listed) {
            EXPECT_EQ(listed->PostThumbInfoList().size(), static_cast<std::size_t>(c.pictures));
            EXPECT_EQ(Rows().size(), 1u);
        } else {
            EXPECT_TRUE(Rows().empty());
        }
        std::int32_t pins = 0;
        // The post is removed so that the next case finds only its own; otherwise the expected row
        // counts of 1 and 0 would be wrong.
        server->posts().Delete(self, c.what, pins);
    }
}

TEST_F(ThumbnailDownloadModelTest, FiltersReloadWhileTheCacheKeepsSelectionsOfHiddenPosts) {
    Seed(PostOf("solo", self, 3));
    Seed(PostOf("mix", self, 1, Kind::Mix));
    Seed(PostOf("mash", self, 2, Kind::MashUp));
    Load(true);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"mash", "mix", "solo"}));
    const auto solo = Row("solo");
    const auto mix = Row("mix");
    // The mix has 1 picture and the solo post 3, which gives the selected count of 4 further down.
    mix->SetIsSelected(true);
    solo->SetIsSelected(true);

    std::vector<Filter::FilterType> heard;
    auto subscription = model->FilterType().Subscribe([&](Filter::FilterType type) { heard.push_back(type); });
    model->SetFilterType(Filter::MASH_UP);
    model->SetFilterType(Filter::MASH_UP);
    // ALL is the value at subscription. The second MASH_UP changes nothing and is not announced.
    EXPECT_EQ(heard, (std::vector<Filter::FilterType>{Filter::ALL, Filter::MASH_UP}));

    Load(true);
    EXPECT_EQ(ListRequests().back().filter_type(), Filter::MASH_UP);
    EXPECT_EQ(Rows(), std::vector<std::string>{"mash"});
    // Counted and handed out though not shown, in the order first seen.
    EXPECT_EQ(model->GetSelectedCount(), 4);
    EXPECT_EQ(model->GetAllSelectedViewModels(), (std::vector<ThumbnailDownloadModel::ViewModelPtr>{mix, solo}));

    model->SetFilterType(Filter::MIX);
    // Clear empties the rows but keeps the filter and the cached view models, so the mix comes
    // back as the same object and still selected.
    model->Clear();
    Load(true);
    EXPECT_EQ(Rows(), std::vector<std::string>{"mix"});
    EXPECT_EQ(Row("mix"), mix);
    EXPECT_TRUE(Row("mix")->IsSelected().Value());
    EXPECT_EQ(model->FilterType().Value(), Filter::MIX);
}

TEST_F(ThumbnailDownloadModelTest, SortReversesInPlaceAndClearTurnsTheOrderBack) {
    // Sorting nothing is harmless.
    EXPECT_FALSE(model->Sort());
    // Sort returns the new direction, true for newest first. The second call also restores the
    // order that the loads below start from.
    EXPECT_TRUE(model->Sort());

    SeedThirtyFive();
    Load(true);
    int published = 0;
    auto subscription = model->ViewModels().Subscribe([&](const auto&) { ++published; });
    EXPECT_FALSE(model->Sort());
    // The one publication is the list delivered at subscription. Sort changes the order without
    // publishing, so a subscriber does not hear of it.
    EXPECT_EQ(published, 1);
    auto reversed = Newest(34, 5);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Rows(), reversed);

    // A further page comes in server order after the reversed rows.
    Load(false);
    auto expected = reversed;
    for (const auto& id : Newest(4, 0)) expected.push_back(id);
    EXPECT_EQ(Rows(), expected);

    // Every opening shows newest first: after Clear the next sort gives oldest first.
    Row("p10")->SetIsSelected(true);
    model->Clear();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(model->IsDescending());
    EXPECT_TRUE(model->CanMoreLoad());
    Load(true);
    EXPECT_EQ(Rows(), Newest(34, 5));
    // The selection outlives Clear because the view model is reused from the cache.
    EXPECT_TRUE(Row("p10")->IsSelected().Value());
    EXPECT_FALSE(model->Sort());
}

TEST_F(ThumbnailDownloadModelTest, LoadsWhileOneRunsAreTurnedAwayUntilClear) {
    SeedThirtyFive();
    Hold(ListMethod);
    auto first = model->LoadAsync(true);
    // Waiting for the held call makes sure the first load is really running before the others are
    // tried.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ListMethod) == 1; }, 10));
    EXPECT_TRUE(model->IsLoading());
    // A load that is turned away completes at once. If it waited for the running one, this would
    // hang, since the answer is still held.
    Await(model->LoadAsync(true));
    Await(model->LoadAsync(false));
    EXPECT_EQ(server->rpcScript().CallsOf(ListMethod).size(), 1u);

    // Clear ends the running load at once: the opening's first page that follows is not turned away.
    model->Clear();
    // The queued hold was used up by the first load, so this request is answered normally.
    Await(model->LoadAsync(true));
    EXPECT_EQ(Rows().size(), 30u);
    // The old answer arrives only after the new page is in place. It must neither add rows nor
    // leave the loading flag set.
    server->rpcScript().Release(ListMethod);
    Await(std::move(first));
    EXPECT_EQ(Rows().size(), 30u);
    EXPECT_FALSE(model->IsLoading());
}

TEST_F(ThumbnailDownloadModelTest, CancelledOrSessionlessLoadsLeaveTheRows) {
    SeedThirtyFive();
    Load(true);
    Hold(ListMethod);
    Engine::CancellationTokenSource cts;
    auto pending = model->LoadAsync(false, cts.Token());
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ListMethod) == 1; }, 10));
    cts.Cancel();
    // The load has to end through its token alone, as the server lets go of the answer only
    // afterwards.
    Await(std::move(pending));
    server->rpcScript().Release(ListMethod);
    EXPECT_EQ(Rows().size(), 30u);
    // The cancelled page counts as not loaded, so paging can go on from the same place.
    EXPECT_TRUE(model->CanMoreLoad());

    // A session function that returns null makes the load end with an empty list and the loading
    // flag down. The self user comes from the account and needs no session.
    ThumbnailDownloadModel offline([] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, &account, nullptr);
    Await(offline.LoadAsync(true));
    EXPECT_TRUE(offline.ViewModels().Value()->empty());
    EXPECT_FALSE(offline.IsLoading());
    EXPECT_EQ(offline.GetSelfUser(), std::make_pair(std::string("Self"), std::string("self-code")));
}

TEST_F(ThumbnailDownloadModelTest, DisposeWhileALoadRunsDropsItsAnswer) {
    SeedThirtyFive();
    Hold(ListMethod);
    auto pending = model->LoadAsync(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ListMethod) == 1; }, 10));
    model->Dispose();
    // The model is destroyed before the answer is released, so the rest of the load runs without
    // it and must not touch its members. The test passes if the awaited load ends cleanly.
    model.reset();
    server->rpcScript().Release(ListMethod);
    Await(std::move(pending));
}

}  // namespace

namespace {

TEST_F(ThumbnailDownloadModelTest, AFaultyPageListsEachPostOnceAndIsCutAtAHundred) {
    SeedThirtyFive();
    Load(true);
    auto reply = std::make_shared<pb::GetPostListResponse>();
    reply->set_result(pb::GetPostListResponse::SUCCESS);
    // A post already listed, then one new post twice, then more posts than any page holds.
    *reply->add_post_info() = PostOf("p10", self);
    *reply->add_post_info() = PostOf("fresh", self);
    *reply->add_post_info() = PostOf("fresh", self);
    // With the three posts above, the reply holds 153 posts.
    for (int i = 0; i < 150; ++i) *reply->add_post_info() = PostOf("flood" + std::to_string(i), self);
    reply->set_last_id("flood149");
    // The forced reply replaces what the store would have sent for the second page.
    server->rpcScript().ForceNextReply(ListMethod, reply);
    Load(false);
    const auto rows = Rows();
    // This guards the access to index 30, the first row after the thirty of the first page.
    ASSERT_GE(rows.size(), 31u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "p10"), 1);
    EXPECT_EQ(rows[30], "fresh");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "fresh"), 1);
    // 100 posts of the page are taken: p10, fresh twice and 97 of the flood.
    EXPECT_EQ(rows.size(), 30u + 1u + 97u);
    // The 97 flood posts taken are numbered 0 to 96. Repeats count towards the hundred, otherwise
    // the last would be flood98.
    EXPECT_EQ(rows.back(), "flood96");
}

}  // namespace
