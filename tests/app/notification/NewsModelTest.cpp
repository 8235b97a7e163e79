// The news tab's model against a local server: the social-network row, pages and the loading
// row, failed pages, read marks and their undo, and single notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/config/WebUrlConfiguration.h"
#include "app/master/MasterHandler.h"
#include "app/notification/NewsInfoModel.h"
#include "app/notification/NewsModel.h"
#include "app/notification/NewsRows.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TimeZoneInfo.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "localserver/NewsStore.h"
#include "localserver/RpcScript.h"
#include "tests/app/notification/PagingListener.h"
#include "tests/app/user/UserServerFixture.h"

namespace NewsModelTesting {

using Tamsine::Notification::NewsModel;
namespace Cells = Tamsine::UI::Notification;

// Full gRPC method paths, by which the script finds the calls to fail, hold, force or count.
constexpr const char* NewsListOfModel = "/pb.NewsService/GetNewsList";
constexpr const char* ReadNewsOfModel = "/pb.NewsService/ReadNews";
constexpr const char* SnsUrlOfModel = "https://x.example/plumetta";
// 2026-01-10T12:00:00Z.
constexpr std::int64_t NoonOfNewsModel = 1768046400000LL;

// Title and banner address come from the id, so a test can tell which notice a row was made from.
// Every notice starts unread as far as this message says.
pb::NewsInfo NoticeOfModel(const std::string& id, std::int64_t timestamp = NoonOfNewsModel) {
    pb::NewsInfo info;
    info.set_id(id);
    info.set_title("Title " + id);
    info.set_category(pb::NewsInfo::EVENT);
    info.set_timestamp(timestamp);
    info.set_banner_url("http://127.0.0.1/" + id + ".png");
    info.set_is_enable_comment(true);
    info.set_comment_count(3);
    return info;
}

// A row as one line: its kind and what tells it apart.
std::string LineOfNewsRow(const NewsModel::Record& row) {
    // A read notice gets a suffix, so comparing lines checks order, kind and read state together.
    if (auto* n = dynamic_cast<const Cells::NewsListItem::Data*>(row.get()))
        return "news " + n->newsId + (n->isRead.Value() ? " read" : "");
    if (auto* s = dynamic_cast<const Cells::SnsListItem::Data*>(row.get())) return "sns " + s->Url;
    if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(row.get())) return "loading";
    // Anything unexpected, a null row included, gets a line of its own and so breaks the
    // comparison instead of slipping by.
    return "other";
}

// Runs the real model against the local server. A test publishes notices or scripts the next
// reply, drives the model through Init, More and Read, which wait for the call and then run two
// frames, and compares the display list as lines. Tests that need the state during a call skip
// these helpers and keep the task.
class NewsModelTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        // The zone is process-wide and decides the date text of the rows, so it is fixed here and
        // not left to the machine.
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
        MakeModel(true);
    }
    void TearDown() override {
        // The model was built on a reference to the master and has to go first.
        model.reset();
        master.reset();
        // A test may have set another zone, which would otherwise carry over into the next one.
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
        UserServerFixture::TearDown();
    }

    // Builds a fresh master and model, so a test can change the configuration halfway; what the
    // server holds stays.
    void MakeModel(bool withSns) {
        // The old model refers to the master that is replaced below, so it may not outlive it.
        model.reset();
        std::vector<Tamsine::WebUrlConfiguration::Item> items;
        // This page is always configured, so the case without a social-network address still has a
        // list with an entry in it.
        items.emplace_back(Tamsine::WebUrlPage::TermsOfService, "https://example.com/terms");
        if (withSns) items.emplace_back(Tamsine::WebUrlPage::OfficialX, SnsUrlOfModel);
        master = std::make_unique<Tamsine::MasterHandler>(
            nullptr, nullptr, nullptr, std::make_shared<const Tamsine::WebUrlConfiguration>(std::move(items)));
        // The session is read at each call of the lambda, not copied when the model is made.
        model = std::make_unique<NewsModel>([this] { return session; }, *master);
    }
    // Notices n1..nCount (from the given prefix), newest first.
    void Publish(int count, const std::string& prefix = "n") {
        // Each notice is a minute older than the one before: n1 is from 11:59 and n12 from 11:48.
        // The numbers therefore run in the newest-first order of the list. A failed assertion
        // leaves only this helper, not the test.
        for (int i = 1; i <= count; ++i)
            ASSERT_FALSE(
                server->news().AddNews({NoticeOfModel(prefix + std::to_string(i), NoonOfNewsModel - i * 60000LL)}));
    }
    void Init() {
        Await(model->Init(Engine::CancellationToken::None()));
        clock.AdvanceFrames(2);
    }
    void More() {
        Await(model->LoadMore(Engine::CancellationToken::None()));
        clock.AdvanceFrames(2);
    }
    void Read(const std::string& id) {
        Await(model->ReadNews(id));
        clock.AdvanceFrames(2);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& row : model->NewsDisplayList()) lines.push_back(LineOfNewsRow(row));
        return lines;
    }
    // The index is a position in the display list, so with the social-network row on top n1 is at
    // 1. A row of another kind gives null; the index itself is not checked.
    const Cells::NewsListItem::Data* NewsRow(int index) const {
        return dynamic_cast<const Cells::NewsListItem::Data*>(model->NewsDisplayList()[index].get());
    }
    // Finds a notice wherever it stands, so the caller need not know whether another row comes
    // first.
    const Cells::NewsListItem::Data* RowOf(const std::string& newsId) const {
        for (const auto& row : model->NewsDisplayList())
            if (auto* n = dynamic_cast<const Cells::NewsListItem::Data*>(row.get()); n && n->newsId == newsId) return n;
        return nullptr;
    }
    // Only the next call of the method fails; the one after it is answered normally.
    void FailNext(const char* method) {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::UNAVAILABLE;
        server->rpcScript().Enqueue(method, failure);
    }
    // Replaces a single reply and leaves the stored notices alone. The page is copied, so a test
    // can change its own and force it again.
    void ForcePage(const pb::GetNewsListResponse& page) {
        server->rpcScript().ForceNextReply(NewsListOfModel, std::make_shared<pb::GetNewsListResponse>(page));
    }

    // Declared before the model so that it is destroyed after it.
    std::unique_ptr<Tamsine::MasterHandler> master;
    std::unique_ptr<NewsModel> model;
};

TEST_F(NewsModelTest, TheSocialNetworkRowComesFirstOnlyWithItsAddress) {
    struct Case {
        const char* name;
        bool withSns;
        int notices;
        std::vector<std::string> lines;
    };
    // In this order, as the server keeps what was published for the next case.
    const Case cases[] = {
        {"nothing", false, 0, {}},
        {"address, no notices", true, 0, {std::string("sns ") + SnsUrlOfModel}},
        {"no address", false, 2, {"news n1", "news n2"}},
        {"address and notices", true, 2, {std::string("sns ") + SnsUrlOfModel, "news n1", "news n2"}},
    };
    // Carries over between cases, as the server does: the first two need none, the third adds n1
    // and n2, and the fourth finds both there.
    int published = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (; published < c.notices; ++published)
            ASSERT_FALSE(server->news().AddNews({NoticeOfModel("n" + std::to_string(published + 1))}));
        MakeModel(c.withSns);
        Init();
        EXPECT_EQ(Lines(), c.lines);
        // Counts notices and not rows: the last case has three lines but a count of 2.
        EXPECT_EQ(model->NewsCount(), c.notices);
        EXPECT_EQ(model->UnreadCount().Value(), c.notices);
        EXPECT_FALSE(model->HasNext());
        EXPECT_FALSE(model->IsLoading());
        // Row ids count from 1 on every first page.
        if (!c.lines.empty()) {
            // Each case builds a new model and loads its first page; a case without lines has no
            // row to ask.
            EXPECT_EQ(model->NewsDisplayList()[0]->id, 1u);
        }
    }
}

TEST_F(NewsModelTest, ANoticeRowCarriesTheNoticeWithItsLocalDate) {
    // Five past noon in UTC is 21:05 nine hours east, the time expected in the row. The month is
    // written without a leading zero.
    pb::NewsInfo info = NoticeOfModel("n1", NoonOfNewsModel + 5 * 60000LL);
    info.set_category(pb::NewsInfo::MAINTENANCE);
    ASSERT_FALSE(server->news().AddNews({info}));
    // Recorded before the first load, so the notice arrives already read and the unread count is
    // 0.
    server->social().RecordReadNews(self, "n1");
    Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("Test+9", Engine::TimeSpan::FromHours(9)));
    // Without the social-network row, the notice is at index 0.
    MakeModel(false);
    Init();
    const auto* row = NewsRow(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->newsId, "n1");
    EXPECT_EQ(row->category, pb::NewsInfo::MAINTENANCE);
    EXPECT_EQ(row->title, "Title n1");
    EXPECT_EQ(row->dateStr, "2026/1/10 21:05");
    EXPECT_EQ(row->bannerUrl, "http://127.0.0.1/n1.png");
    EXPECT_TRUE(row->isRead.Value());
    EXPECT_TRUE(row->isCommentEnabled);
    EXPECT_EQ(row->commentCountRp.Value(), 3);
    EXPECT_EQ(model->UnreadCount().Value(), 0);

    // The row shows the count the comment screens keep, and the notice keeps it too.
    auto [news, index] = model->FindNews("n1");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(index, 0);
    // One change, seen in two places: the row shares the property, and the model writes the value
    // back into its notice.
    news->CommentCount().SetValue(12345);
    EXPECT_EQ(row->commentCountRp.Value(), 12345);
    EXPECT_EQ(news->Info().comment_count(), 12345);
}

TEST_F(NewsModelTest, PagesOfTenWithALoadingRowWhileTheNextComes) {
    Publish(12);
    Init();
    ASSERT_EQ(model->NewsCount(), 10);
    EXPECT_TRUE(model->HasNext());

    // Holding the reply keeps the load open, so the state in between can be looked at for as long
    // as needed.
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(NewsListOfModel, held);
    Engine::Task<void> loading = model->LoadMore(Engine::CancellationToken::None());
    EXPECT_TRUE(model->IsLoading());
    EXPECT_EQ(Lines().back(), "loading");
    // A second ask while the page comes sends nothing.
    Engine::Task<void> again = model->LoadMore(Engine::CancellationToken::None());
    // The second call is finished as soon as it returns, although the first is still waiting for
    // its page.
    EXPECT_TRUE(again.IsCompleted());
    // Waits until the request has arrived, so that the release below has something to let go.
    EXPECT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(NewsListOfModel) == 1; }, 30));
    server->rpcScript().Release(NewsListOfModel);
    Await(std::move(loading));

    const auto lines = Lines();
    // Thirteen is the social-network row and twelve notices. Ids run ahead of positions: that row
    // has 1, n1 to n10 have 2 to 11, the loading row took 12, so n11 has 13 and n12 has 14.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[11], "news n11");
    EXPECT_EQ(lines[12], "news n12");
    EXPECT_FALSE(model->HasNext());
    EXPECT_FALSE(model->IsLoading());
    EXPECT_EQ(model->NewsCount(), 12);
    const auto calls = server->rpcScript().CallsOf(NewsListOfModel);
    // One call from Init and one from the first LoadMore; the ask made in between would have been
    // a third.
    ASSERT_EQ(calls.size(), 2u);
    pb::GetNewsListRequest sent;
    sent.CopyFrom(*calls[1].request);
    // The next page is asked for by the id of the last notice loaded.
    EXPECT_EQ(sent.offset_id(), "n10");
    // Row ids go on counting across pages.
    EXPECT_EQ(model->NewsDisplayList()[12]->id, 14u) << "the loading row took one";
    More();
    EXPECT_EQ(server->rpcScript().CallsOf(NewsListOfModel).size(), 2u) << "no page after the last";
}

TEST_F(NewsModelTest, AListAskingForMoreWhenTheLoadingRowGoesGetsEachPageOnce) {
    Publish(25);
    Init();
    {
        NotificationTesting::PagingListener listener(*model, model->NewsDisplayList());
        // Asked for by hand just once; the third page has to come from the listener.
        More();
        // Nobody here holds the task of the page the listener asked for, so the test waits on the
        // model's state instead.
        EXPECT_TRUE(clock.PumpUntil([&] { return !model->HasNext() && !model->IsLoading(); }, 30));
    }
    // Twenty-five notices make pages of 10, 10 and 5. A page asked for twice would show up as a
    // repeated offset.
    EXPECT_EQ(NotificationTesting::OffsetsOfPageCalls<pb::GetNewsListRequest>(server->rpcScript(), NewsListOfModel),
              (std::vector<std::string>{"", "n10", "n20"}));
    EXPECT_EQ(model->NewsCount(), 25);
    const auto lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "loading"), 0);
    EXPECT_EQ(lines.back(), "news n25");
}

TEST_F(NewsModelTest, FailedPagesLeaveTheFirstEmptyAndStopPagingAfterALaterOne) {
    Publish(12);
    FailNext(NewsListOfModel);
    Init();
    // Even the social-network row is absent after a failed first page, though its address is
    // configured.
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(model->UnreadCount().Value(), 0);
    EXPECT_FALSE(model->HasNext());

    // The same model loads normally once the server answers, so a failure is not final.
    Init();
    ASSERT_TRUE(model->HasNext());
    const auto rows = Lines();
    FailNext(NewsListOfModel);
    More();
    EXPECT_EQ(Lines(), rows) << "rows stay and the loading row goes";
    EXPECT_FALSE(model->HasNext());
    More();
    // The three are the failed Init, the good Init and the failed page; the last More adds none.
    EXPECT_EQ(server->rpcScript().CallsOf(NewsListOfModel).size(), 3u) << "no request once paging stopped";
}

TEST_F(NewsModelTest, AnEmptyPageEndsPagingEvenWhenTheServerSaysMore) {
    Publish(12);
    Init();
    ASSERT_TRUE(model->HasNext());
    // An empty page brings no new last notice, so going by its has_next would ask for the same
    // offset again and again.
    pb::GetNewsListResponse empty;
    empty.set_has_next(true);
    empty.set_unread_count(12);
    ForcePage(empty);
    More();
    EXPECT_FALSE(model->HasNext());
    More();
    EXPECT_EQ(server->rpcScript().CallsOf(NewsListOfModel).size(), 2u) << "no request loop";

    // An empty first page that says more has no notice to page on from either.
    ForcePage(empty);
    Init();
    EXPECT_FALSE(model->HasNext());
}

TEST_F(NewsModelTest, AReadMarksAtOnceAndTheServerKeepsIt) {
    Publish(3);
    // Read on the server before the load, which leaves 2 of the 3 unread.
    server->social().RecordReadNews(self, "n2");
    Init();
    ASSERT_EQ(model->UnreadCount().Value(), 2);

    Read("n1");
    EXPECT_TRUE(model->FindNews("n1").first->Info().is_read());
    // Index 1, because the social-network row is at 0.
    EXPECT_TRUE(NewsRow(1)->isRead.Value());
    EXPECT_EQ(model->UnreadCount().Value(), 1);
    EXPECT_EQ(server->rpcScript().CallsOf(ReadNewsOfModel).size(), 1u);

    // Already read, and not loaded: nothing is sent and the count stays.
    for (const char* id : {"n1", "n2", "missing"}) {
        SCOPED_TRACE(id);
        Read(id);
        EXPECT_EQ(server->rpcScript().CallsOf(ReadNewsOfModel).size(), 1u);
        EXPECT_EQ(model->UnreadCount().Value(), 1);
    }
    // Replaces the local rows with what the server sends, so the read mark on n1 below comes from
    // the server and not from the earlier local change.
    Init();
    EXPECT_EQ(model->UnreadCount().Value(), 1) << "the server counted the read";
    EXPECT_EQ(Lines(), (std::vector<std::string>{std::string("sns ") + SnsUrlOfModel, "news n1 read", "news n2 read",
                                                 "news n3"}));
}

TEST_F(NewsModelTest, AReadTheServerDoesNotTakeIsUndone) {
    struct Case {
        const char* name;
        bool fail;  // the call fails rather than answering NOT_FOUND
        const char* id;
    };
    Publish(2);
    // Both ways of failing have to end the same. Each case uses its own notice, and since the
    // first is undone, the second also starts with 2 unread.
    for (const Case& c : {Case{"refused", false, "n1"}, Case{"failed", true, "n2"}}) {
        SCOPED_TRACE(c.name);
        Init();
        ASSERT_EQ(model->UnreadCount().Value(), 2);
        if (c.fail)
            FailNext(ReadNewsOfModel);
        else
            server->rpcScript().ForceNextResult(ReadNewsOfModel, pb::ReadNewsResponse::NOT_FOUND);
        // The task is kept and not awaited, so the checks below see the mark made before the
        // answer is known.
        Engine::Task<void> reading = model->ReadNews(c.id);
        EXPECT_EQ(model->UnreadCount().Value(), 1) << "marked at once";
        ASSERT_NE(RowOf(c.id), nullptr);
        EXPECT_TRUE(RowOf(c.id)->isRead.Value());
        Await(std::move(reading));
        // The undo has to reach three places: the notice, its row and the count.
        EXPECT_FALSE(model->FindNews(c.id).first->Info().is_read());
        EXPECT_FALSE(RowOf(c.id)->isRead.Value());
        EXPECT_EQ(model->UnreadCount().Value(), 2) << "the badge is where it started";
    }
}

TEST_F(NewsModelTest, TheCountNeverGoesBelowZero) {
    Publish(2);
    // The server's count disagrees with its own list: two unread notices, yet a count of 0.
    pb::GetNewsListResponse page;
    *page.add_news_list() = NoticeOfModel("n1");
    *page.add_news_list() = NoticeOfModel("n2");
    // The server's count already leaves both out.
    page.set_unread_count(0);
    ForcePage(page);
    Init();
    Read("n1");
    // Taking one from 0 would give -1; the count stays at 0.
    EXPECT_EQ(model->UnreadCount().Value(), 0);
    // This read takes nothing off a count of 0, so its undo must add nothing. Adding 1 regardless
    // would leave the badge at 1.
    server->rpcScript().ForceNextResult(ReadNewsOfModel, pb::ReadNewsResponse::NOT_FOUND);
    Read("n2");
    EXPECT_EQ(model->UnreadCount().Value(), 0) << "an undo gives back only what the read took";
    EXPECT_FALSE(model->FindNews("n2").first->Info().is_read());

    // A negative count from the server is shown as 0.
    page.set_unread_count(-3);
    ForcePage(page);
    Init();
    EXPECT_EQ(model->UnreadCount().Value(), 0);
}

TEST_F(NewsModelTest, LookUpsByIndexAndIdAndSingleNotices) {
    Publish(2);
    Init();
    EXPECT_EQ(model->NewsCount(), 2);
    // This index counts notices only, so n1 is at 0 here although it is at 1 in the display list.
    EXPECT_EQ(model->GetNews(0)->Info().id(), "n1");
    EXPECT_EQ(model->GetNews(1)->Info().id(), "n2");
    for (int index : {-1, 2, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(model->GetNews(index), nullptr) << index;
    }
    EXPECT_EQ(model->FindNews("n2").second, 1);
    const auto none = model->FindNews("missing");
    EXPECT_EQ(none.first, nullptr);
    // A miss gives index 0, the same as a hit on the first notice, so a caller has to check the
    // pointer before using the index.
    EXPECT_EQ(none.second, 0);

    const auto found = Await(model->LoadNewsInfo("n2"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->title(), "Title n2");
    const auto rows = Lines();
    // A notice the server does not know gives an empty result, not an error.
    EXPECT_FALSE(Await(model->LoadNewsInfo("missing")).has_value());
    EXPECT_EQ(Lines(), rows) << "the list is not touched";
    EXPECT_EQ(model->NewsCount(), 2);
}

TEST_F(NewsModelTest, DisposeEmptiesEverythingAndEndsALoad) {
    Publish(12);
    Init();
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(NewsListOfModel, held);
    Engine::Task<void> loading = model->LoadMore(Engine::CancellationToken::None());
    // Called while the page is still on its way, which is the case where a late reply could fill
    // the list again.
    model->Dispose();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(model->NewsCount(), 0);
    EXPECT_EQ(model->UnreadCount().Value(), 0);
    EXPECT_FALSE(model->HasNext());
    server->rpcScript().Release(NewsListOfModel);
    // The task still completes after Dispose, so whoever waits for it is not left hanging.
    Await(std::move(loading));
    EXPECT_TRUE(Lines().empty()) << "the page that came after adds nothing";
    // Dispose is final: a later Init on the same model brings no rows back.
    Init();
    EXPECT_TRUE(Lines().empty());
}

TEST(NewsInfoModelTest, EveryNewCommentCountIsWrittenBackIntoTheNotice) {
    pb::NewsInfo info;
    info.set_id("n");
    info.set_comment_count(7);
    Tamsine::Notification::NewsInfoModel model(info);
    EXPECT_EQ(model.CommentCount().Value(), 7);
    // The largest 64-bit value shows that the count is not narrowed on its way into the notice,
    // and 0 that it is written like any other.
    for (std::int64_t count : {std::int64_t{0}, std::int64_t{12345}, INT64_MAX}) {
        model.CommentCount().SetValue(count);
        EXPECT_EQ(model.Info().comment_count(), count);
    }
}

}  // namespace NewsModelTesting
