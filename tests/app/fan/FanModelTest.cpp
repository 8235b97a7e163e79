// The fan club model against the local server: the own club's two lists and the joined list, each
// paged on its own time cursor with one loading row, a page kept to the tab it was asked for, the
// empty-page and failed-page ends, the reload rule, accepting, rejecting, removing and leaving,
// blocks, and the end of the model while calls are on their way.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/fan/FanDataModel.h"
#include "app/fan/Model.h"
#include "app/ui/fan/FanListRows.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/user/UserFanModel.h"
#include "app/utility/time/TimeUtility.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"
#include "proto/fanclub.pb.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/LogCapture.h"

namespace FanModelTesting {
namespace {

using Json = nlohmann::json;
using Tamsine::Fan::FanDataModel;
using Tamsine::Fan::Model;
using Tamsine::Fan::RowCollection;
using Tamsine::Fan::TabStatus;
using Tamsine::UI::FanMemberListItemData;
using Tamsine::UI::FanRequestListItemData;
using Tamsine::UI::FollowLoadingItem;
using Rows = std::vector<std::string>;

// Full method paths, used as the keys under which the server's script holds, fails and records
// calls. A misspelt one would match no call, so a check for zero calls would pass without testing
// anything.
constexpr const char* InfoMethod = "/pb.FanclubService/GetMyFanclubInfo";
constexpr const char* JoinedMethod = "/pb.FanclubService/GetJoinedFanclubList";
constexpr const char* AcceptMethod = "/pb.FanclubService/AcceptJoin";
constexpr const char* RejectMethod = "/pb.FanclubService/RejectJoin";
constexpr const char* KickMethod = "/pb.FanclubService/Kick";
constexpr const char* FollowMethod = "/pb.SocialService/Follow";
constexpr const char* TokenOfFans = "fans-fixture-token";
// The caller's mid, as the server names the test token's account.
constexpr const char* Self = "test-user";
// 2026-01-01 00:00 UTC; entry i of a list is i minutes later.
constexpr std::int64_t T0 = 1767225600000;
constexpr std::int64_t Minute = 60000;
// Seeded requests lapse then (2100-01-01 UTC), long after the test runs.
constexpr std::int64_t Lapse = 4102444800000;

// Later entries have later times, so the index tells the order: descending lists start at the
// highest index. TimeOf(5) is T0 + 300000 ms.
std::int64_t TimeOf(int index) { return T0 + index * Minute; }

// Runs a real model against a local server under a clock that the test moves. Seed fills the
// server and builds the model; Hold, WaitHeld and Release stop a call midway so a test can act
// while it is in flight; Calls and Sent show what reached the server; Shown and Mids turn rows
// into comparable text.
class FanModelFixture : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override { StartServer(TokenOfFans); }
    // The model goes before the server it talks to. The time reset is needed because a test may
    // set the server's time through static calls, which would otherwise carry over into the next
    // test.
    void TearDown() override {
        model.reset();
        StopServer();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // The caller's club has members m1..m{members} and requests r1..r{requests}, entry i joined or
    // asked at TimeOf(i); the caller follows o1..o{joined} and joined their clubs at TimeOf(i).
    // Pages of pageSize.
    void Seed(int members, int requests, int joined, int pageSize, Json extraPeople = Json::array()) {
        // The caller's extra people stay in front; the members, askers and owners are added behind
        // them in the same list.
        Json people = std::move(extraPeople);
        Json owners = Json::array();
        Json memberList = Json::array();
        Json requestList = Json::array();
        for (int i = 1; i <= members; ++i) {
            const std::string mid = "m" + std::to_string(i);
            people.push_back({{"mid", mid}, {"name", "member " + std::to_string(i)}, {"follows", Json::array()}});
            memberList.push_back({{"mid", mid}, {"time", TimeOf(i)}});
        }
        for (int i = 1; i <= requests; ++i) {
            const std::string mid = "r" + std::to_string(i);
            // An asker follows the caller, as a request needs: the server answers NOT_FOLLOWED to
            // a join request from someone who does not follow the owner. Members are seeded
            // without follows.
            people.push_back({{"mid", mid}, {"name", "asker " + std::to_string(i)}, {"follows", {Self}}});
            // Each request gets its own lapse time, so a row that took another entry's expiry
            // would be noticed; r4 lapses at Lapse + 4.
            requestList.push_back({{"mid", mid}, {"time", TimeOf(i)}, {"expire", Lapse + i}});
        }
        for (int i = 1; i <= joined; ++i) {
            const std::string mid = "o" + std::to_string(i);
            // The owners become the caller's following list below. The membership itself is stored
            // on the owner's side, in that person's own fanclub entry.
            owners.push_back(mid);
            people.push_back({{"mid", mid},
                              {"name", "owner " + std::to_string(i)},
                              {"follows", Json::array()},
                              {"fanclub", {{"members", {{{"mid", Self}, {"time", TimeOf(i)}}}}}}});
        }
        Json account = {{"uid", Self},
                        {"signin", {{"profile", {{"mid", Self}, {"name", "Self"}, {"playerCode", "self01"}}}}},
                        {"following", owners}};
        // With neither members nor requests the account gets no fanclub entry at all, as in the
        // join request test, which seeds (0, 0, 1).
        if (members + requests > 0) account["fanclub"] = {{"members", memberList}, {"requests", requestList}};
        const Json seed = {{"accounts", {account}}, {"people", people}, {"limits", {{"fan_page", pageSize}}}};
        // ASSERT macros return without a value, which is why Seed has to be void.
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, seed.dump()));
        // Built after the data is in place. A second call replaces the model from before.
        model = std::make_unique<Model>([this] { return core; }, serverFans);
    }

    // Pumps until the condition holds and tells whether it did in time. The condition is tried
    // before the clock moves, so a finished wait advances nothing, and again after, so work done
    // by that step is seen in the same pass.
    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    // Drives the clock until the task ends and hands out its result. If time runs out it records a
    // failure and returns T{}, false for a load, instead of asking an unfinished task for a
    // result. For a void task it only waits.
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
    }
    // Queues one outcome that stops a call of this method at the server until Release. It must be
    // queued before the call is made; calls after the held one are answered as usual.
    void Hold(const char* method) {
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(method, held);
    }
    // Waits until the call has arrived at the server. Without this step the test might act, or
    // release, before the call is really in flight.
    bool WaitHeld(const char* method) {
        return Settle([&] { return server->rpcScript().HeldCount(method) > 0; });
    }
    // Makes one call fail as if the server could not be reached. The outcome is used up by that
    // call, so the next one gets a regular answer.
    void FailNext(const char* method) {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::UNAVAILABLE;
        server->rpcScript().Enqueue(method, failure);
    }
    // Counts the calls that reached the server, held and failed ones included. An unchanged count
    // therefore proves that the model or the client stopped a call before sending it.
    std::size_t Calls(const char* method) { return server->rpcScript().CallsOf(method).size(); }
    // Returns a copy of the request sent as the index-th call of a method, counted from 0. A
    // missing call gives an empty request, so the checks on its fields fail without a crash; a
    // request of another type makes the cast throw std::bad_cast.
    template <class Request>
    Request Sent(const char* method, std::size_t index) {
        const auto calls = server->rpcScript().CallsOf(method);
        if (calls.size() <= index || !calls[index].request) return {};
        return dynamic_cast<const Request&>(*calls[index].request);
    }
    // With no calls yet, 0 - 1 wraps to the largest size_t; Sent finds no such index and returns
    // an empty request.
    pb::GetMyFanclubInfoRequest LastInfoRequest() {
        return Sent<pb::GetMyFanclubInfoRequest>(InfoMethod, Calls(InfoMethod) - 1);
    }

    // The rows of a list as "id:mid" and "id:loading".
    static Rows Shown(const RowCollection& rows) {
        Rows shown;
        for (const auto& row : rows) {
            // The number shown is the row's own id, not its position, so "5:m4" at position 4
            // reveals that another row used up id 4. A row of an unexpected type becomes "?" and
            // fails the comparison.
            if (auto member = std::dynamic_pointer_cast<FanMemberListItemData>(row))
                shown.push_back(std::to_string(row->id) + ":" + member->Mid);
            else if (auto request = std::dynamic_pointer_cast<FanRequestListItemData>(row))
                shown.push_back(std::to_string(row->id) + ":" + request->Mid);
            else if (std::dynamic_pointer_cast<FollowLoadingItem::Data>(row))
                shown.push_back(std::to_string(row->id) + ":loading");
            else
                shown.push_back("?");
        }
        return shown;
    }
    // Only the mids, in order.
    static Rows Mids(const RowCollection& rows) {
        Rows mids;
        for (const auto& row : rows) {
            // Loading rows match neither cast and are left out, so these lists compare content
            // without regard to ids.
            if (auto member = std::dynamic_pointer_cast<FanMemberListItemData>(row)) mids.push_back(member->Mid);
            if (auto request = std::dynamic_pointer_cast<FanRequestListItemData>(row)) mids.push_back(request->Mid);
        }
        return mids;
    }
    // Gives the first member row with this mid, or null. Request and loading rows do not match
    // even if they carry the mid.
    static std::shared_ptr<FanMemberListItemData> Member(const RowCollection& rows, const std::string& mid) {
        for (const auto& row : rows)
            if (auto member = std::dynamic_pointer_cast<FanMemberListItemData>(row); member && member->Mid == mid)
                return member;
        return nullptr;
    }
    FanDataModel& Data() { return model->DataModel(); }
    // Pages the current tab to its end.
    void PageToEnd(int most = 20) {
        // The bound turns a tab that keeps saying "more" into a failure after the given number of
        // pages instead of an endless loop.
        for (int i = 0; i < most; ++i) {
            // The flag is read for the current tab, since that is the one MoreLoadFanClub
            // continues.
            const bool more = model->CurrentTab() == TabStatus::Fan ? Data().MemberHasNext : Data().RequestHasNext;
            if (!more) return;
            Wait(model->MoreLoadFanClub());
        }
        ADD_FAILURE() << "paging did not end";
    }

    // The lambda reads core when it is called, not now: this member is initialized in the
    // constructor, before SetUp runs. Being declared before model, it is also destroyed after it.
    Tamsine::UserFanModel serverFans{[this] { return core; }};
    std::unique_ptr<Model> model;
};

// Seven members in pages of three come as m7 to m5, m4 to m2 and m1; four requests come as r4 to
// r2 and r1. The tabs are paged in turn, so a cursor shared between them would show as a wrong
// offset.
TEST_F(FanModelFixture, AFullLoadFillsBothTabsNewestFirstAndEachTabPagesOnItsOwnTimeCursor) {
    Seed(7, 4, 0, 3);
    EXPECT_EQ(model->CurrentOrder, pb::GetMyFanclubInfoRequest::DESC);
    auto load = model->Load();
    // The flag is up as soon as Load returns its task, before the clock has been pumped.
    EXPECT_TRUE(model->IsLoading().Value());
    ASSERT_TRUE(Wait(std::move(load)));
    EXPECT_FALSE(model->IsLoading().Value());
    const auto first = LastInfoRequest();
    EXPECT_EQ(first.find_type(), pb::GetMyFanclubInfoRequest::BOTH);
    EXPECT_EQ(first.sort_order(), pb::GetMyFanclubInfoRequest::DESC);
    // An offset of 0 asks for the first page.
    EXPECT_EQ(first.offset_time(), 0);
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m7", "2:m6", "3:m5"}));
    EXPECT_EQ(Shown(model->RequestList()), (Rows{"1:r4", "2:r3", "3:r2"}));
    EXPECT_TRUE(Data().MemberHasNext);
    EXPECT_TRUE(Data().RequestHasNext);
    // The cursor is the time of the last row on the page, m5 here and r2 below, and is sent as the
    // next offset.
    EXPECT_EQ(Data().MemberLastTime, TimeOf(5));
    EXPECT_EQ(Data().RequestLastTime, TimeOf(2));

    // The rows carry what the server sent, times as UTC date-times.
    const auto m7 = Member(model->MemberList(), "m7");
    ASSERT_TRUE(m7);
    EXPECT_EQ(m7->UserName, "member 7");
    EXPECT_TRUE(m7->IsMyFanClub);
    EXPECT_EQ(m7->Date, Tamsine::TimeUtility::ServerTimeToUtcDateTime(TimeOf(7)));
    const auto r4 = std::dynamic_pointer_cast<FanRequestListItemData>(model->RequestList()[0]);
    ASSERT_TRUE(r4);
    EXPECT_EQ(r4->Date, Tamsine::TimeUtility::ServerTimeToUtcDateTime(TimeOf(4)));
    EXPECT_EQ(r4->Expire, Tamsine::TimeUtility::ServerTimeToUtcDateTime(Lapse + 4));

    // A further member page: its loading row takes the next id while it loads and goes after.
    Hold(InfoMethod);
    auto more = model->MoreLoadFanClub();
    ASSERT_TRUE(WaitHeld(InfoMethod));
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m7", "2:m6", "3:m5", "4:loading"}));
    // The page state is separate from IsLoading, which covers the full load.
    EXPECT_TRUE(model->IsMoreLoading());
    server->rpcScript().Release(InfoMethod);
    Wait(std::move(more));
    const auto page = LastInfoRequest();
    EXPECT_EQ(page.find_type(), pb::GetMyFanclubInfoRequest::MEMBER);
    EXPECT_EQ(page.offset_time(), TimeOf(5));
    // Id 4 is not handed out again once the loading row has gone, so m4 gets 5.
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m7", "2:m6", "3:m5", "5:m4", "6:m3", "7:m2"}));
    EXPECT_FALSE(model->IsMoreLoading());
    EXPECT_EQ(Data().MemberLastTime, TimeOf(2));

    // The request tab continues from its own cursor; the member tab's stays.
    model->SetCurrentTab(TabStatus::Request);
    Wait(model->MoreLoadFanClub());
    const auto requestPage = LastInfoRequest();
    EXPECT_EQ(requestPage.find_type(), pb::GetMyFanclubInfoRequest::REQUEST);
    EXPECT_EQ(requestPage.offset_time(), TimeOf(2));
    EXPECT_EQ(Mids(model->RequestList()), (Rows{"r4", "r3", "r2", "r1"}));
    // r1 is alone on a page of three, which ends the tab.
    EXPECT_FALSE(Data().RequestHasNext);
    EXPECT_EQ(Data().MemberLastTime, TimeOf(2));

    // A short page ends the member tab; further scrolls ask nothing.
    model->SetCurrentTab(TabStatus::Fan);
    PageToEnd();
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m7", "m6", "m5", "m4", "m3", "m2", "m1"}));
    // The count is taken after the end is reached; another scroll must leave it as it is.
    const auto calls = Calls(InfoMethod);
    Wait(model->MoreLoadFanClub());
    EXPECT_EQ(Calls(InfoMethod), calls);
    EXPECT_FALSE(model->IsLoading().Value());
}

// Five members in pages of two: m1 and m2, m3 and m4, then m5. The order is set on the model
// before the load and has to go out with each page, or the server would read the cursor in the
// wrong direction.
TEST_F(FanModelFixture, TheAscendingOrderPagesOldestFirstAndAReloadRestartsTheIds) {
    Seed(5, 0, 0, 2);
    model->CurrentOrder = pb::GetMyFanclubInfoRequest::ASC;
    ASSERT_TRUE(Wait(model->Load()));
    EXPECT_EQ(LastInfoRequest().sort_order(), pb::GetMyFanclubInfoRequest::ASC);
    PageToEnd();
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m1", "m2", "m3", "m4", "m5"}));
    EXPECT_EQ(LastInfoRequest().sort_order(), pb::GetMyFanclubInfoRequest::ASC);
    // Without requests the request tab has neither rows nor a further page.
    EXPECT_FALSE(model->HasRequestData());
    EXPECT_FALSE(Data().RequestHasNext);

    model->CurrentOrder = pb::GetMyFanclubInfoRequest::DESC;
    ASSERT_TRUE(Wait(model->Load()));
    // The rows are replaced, not added to, and numbering starts again at 1.
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m5", "2:m4"}));
}

// When the count is an exact multiple of the page size, the last full page still announces more,
// and only the empty page after it can end the paging.
TEST_F(FanModelFixture, AnEmptyLastPageEndsTheOwnClubsPagingAndTheJoinedList) {
    // Six members in pages of three: the third page is empty, as a full page always says "more".
    Seed(6, 0, 4, 3);
    ASSERT_TRUE(Wait(model->Load()));
    Wait(model->MoreLoadFanClub());
    // m3 to m1 filled the second page, so the flag stays up although nothing is left.
    EXPECT_TRUE(Data().MemberHasNext);
    Wait(model->MoreLoadFanClub());
    // The full load and two further pages.
    EXPECT_EQ(Calls(InfoMethod), 3u);
    EXPECT_FALSE(Data().MemberHasNext) << "an empty page must end the paging";
    // The second loading row has come and gone as well, leaving no row behind.
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m6", "2:m5", "3:m4", "5:m3", "6:m2", "7:m1"}));
    // The cursor stays at the last row, had the server another page after all.
    EXPECT_EQ(Data().MemberLastTime, TimeOf(1));
    // If the empty page left the flag up, each of these scrolls would ask the server again.
    for (int i = 0; i < 3; ++i) Wait(model->MoreLoadFanClub());
    EXPECT_EQ(Calls(InfoMethod), 3u);

    // The joined list, newest join first, pages by its join time and ends on its empty page too.
    ASSERT_TRUE(Wait(model->LoadFanList()));
    EXPECT_EQ(Sent<pb::GetJoinedFanclubListRequest>(JoinedMethod, 0).offset_join_time(), 0);
    // Loading the joined list empties both lists of the own club, so the model holds one side at a
    // time.
    EXPECT_TRUE(model->MemberList().Count() == 0 && model->RequestList().Count() == 0);
    EXPECT_EQ(Shown(model->FanList()), (Rows{"1:o4", "2:o3", "3:o2"}));
    const auto o4 = Member(model->FanList(), "o4");
    ASSERT_TRUE(o4);
    EXPECT_FALSE(o4->IsMyFanClub);
    EXPECT_EQ(o4->Date, Tamsine::TimeUtility::ServerTimeToUtcDateTime(TimeOf(4)));
    Wait(model->MoreLoadFanList());
    EXPECT_EQ(Sent<pb::GetJoinedFanclubListRequest>(JoinedMethod, 1).offset_join_time(), TimeOf(2));
    // o1 gets 5, since the loading row used 4 in this list too.
    EXPECT_EQ(Shown(model->FanList()), (Rows{"1:o4", "2:o3", "3:o2", "5:o1"}));
    EXPECT_FALSE(Data().FanHasNext);
    Wait(model->MoreLoadFanList());
    // The first load and one further page; the last scroll sent nothing.
    EXPECT_EQ(Calls(JoinedMethod), 2u);
}

// Observers run in the middle of a fill, so the order of steps inside it matters: the new cursor
// has to be in place before the first row is added, and no page may start while the old rows are
// being removed.
TEST_F(FanModelFixture, APageAskedForFromInsideAFullLoadsFillContinuesAfterItsLastRowAndNoneStartsWhileTheOldRowsGo) {
    // A bound list whose end is in view asks for the next page as soon as a row goes in.
    Seed(7, 0, 0, 3);
    ASSERT_TRUE(Wait(model->Load()));
    std::vector<Engine::Task<void>> pages;
    bool asked = false;
    Engine::CompositeDisposable watching;
    model->MemberList()
        .ObserveAdd()
        .Subscribe([&](const auto&) {
            // Later rows of the same fill would ask again; one page is enough to see which cursor
            // it used.
            if (asked) return;
            asked = true;
            pages.push_back(model->MoreLoadFanClub());
        })
        .AddTo(watching);
    model->CurrentOrder = pb::GetMyFanclubInfoRequest::ASC;
    ASSERT_TRUE(Wait(model->Load()));
    // Ends the subscription before the page's own rows are added.
    watching.Dispose();
    ASSERT_EQ(pages.size(), 1u);
    Wait(std::move(pages.front()));
    const auto page = LastInfoRequest();
    EXPECT_EQ(page.find_type(), pb::GetMyFanclubInfoRequest::MEMBER);
    // The page was asked for when m1 went in, yet it continues after m3, the last row of the fill.
    // A cursor set only after the rows would have sent an older time.
    EXPECT_EQ(page.offset_time(), TimeOf(3));
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m1", "m2", "m3", "m4", "m5", "m6"}));
    EXPECT_EQ(Data().MemberLastTime, TimeOf(6));
    EXPECT_FALSE(model->IsMoreLoading());
    ASSERT_TRUE(Data().MemberHasNext);

    // Asked for while the old rows go, a page would continue them: it is not sent, and leaves no
    // loading row among the new rows.
    const auto calls = Calls(InfoMethod);
    std::vector<Engine::Task<void>> early;
    Engine::CompositeDisposable watchingReset;
    model->MemberList()
        .ObserveReset()
        .Subscribe([&](const auto&) { early.push_back(model->MoreLoadFanClub()); })
        .AddTo(watchingReset);
    model->CurrentOrder = pb::GetMyFanclubInfoRequest::DESC;
    ASSERT_TRUE(Wait(model->Load()));
    watchingReset.Dispose();
    // Makes sure the reset was observed at all; without it the checks below would pass with
    // nothing tried.
    ASSERT_FALSE(early.empty());
    for (auto& task : early) Wait(std::move(task));
    // The one additional call is the full load itself.
    EXPECT_EQ(Calls(InfoMethod), calls + 1);
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m7", "2:m6", "3:m5"}));
    EXPECT_FALSE(model->IsMoreLoading());
    // Paging still works after the refused page, so the refusal left no flag behind.
    PageToEnd();
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m7", "m6", "m5", "m4", "m3", "m2", "m1"}));
}

// Works on the data model alone, without calls. Each case starts from one member row that promises
// more and applies one response; the row count of the page then decides, not the server's flag by
// itself.
TEST_F(FanModelFixture, AnEmptyOrAbsentFurtherPageEndsThatTabWhateverItsFlag) {
    // Pages the server could send, applied as further pages of the member tab.
    struct Case {
        const char* name;
        std::function<void(pb::GetMyFanclubInfoResponse&)> fill;
        bool hasNext;
        Rows members;
    };
    // Sets the join time and the request time alike, so the same entry serves as a member or as a
    // request.
    const auto entry = [](pb::FanclubListInfoList* page, const std::string& mid, std::int64_t time) {
        auto* info = page->add_list();
        info->mutable_profile_summary()->set_mid(mid);
        info->set_join_time(time);
        info->set_request_time(time);
    };
    const Case cases[] = {
        {"absent", [](pb::GetMyFanclubInfoResponse&) {}, false, {"m0"}},
        {"empty, saying more", [](pb::GetMyFanclubInfoResponse& r) { r.mutable_member_list()->set_has_next(true); },
         false, {"m0"}},
        {"empty, with the other list empty", [](pb::GetMyFanclubInfoResponse& r) {
             r.mutable_member_list();
             r.mutable_request_list()->set_has_next(true);
         }, false, {"m0"}},
        {"full", [&](pb::GetMyFanclubInfoResponse& r) {
             entry(r.mutable_member_list(), "m9", 9);
             r.mutable_member_list()->set_has_next(true);
         }, true, {"m0", "m9"}},
        // Whatever either list holds continues the tab asked for.
        {"in the other list", [&](pb::GetMyFanclubInfoResponse& r) {
             entry(r.mutable_request_list(), "m8", 8);
             r.mutable_request_list()->set_has_next(false);
         }, false, {"m0", "m8"}},
    };
    // A new data model for each case keeps rows and flags from leaking into the next one.
    for (const auto& c : cases) {
        FanDataModel data;
        pb::FanclubListInfoList firstPage;
        entry(&firstPage, "m0", 1);
        firstPage.set_has_next(true);
        data.FillMembers(data.MemberList(), &firstPage, true);
        // Raised so that a page which wrongly touched the request tab would be seen lowering it.
        data.RequestHasNext = true;
        pb::GetMyFanclubInfoResponse response;
        c.fill(response);
        // The tab is passed in instead of being read from the current selection, which may have
        // changed while the page was on its way.
        data.AppendFurtherPage(TabStatus::Fan, response);
        EXPECT_EQ(data.MemberHasNext, c.hasNext) << c.name;
        EXPECT_EQ(Mids(data.MemberList()), c.members) << c.name;
        EXPECT_EQ(data.RequestList().Count(), 0) << c.name;
        EXPECT_TRUE(data.RequestHasNext) << c.name;
    }
}

// The held call belongs to the member tab, but its answer arrives while the request tab is
// selected. Rows, cursor and flag must all go to the member tab.
TEST_F(FanModelFixture, APageStaysWithTheTabItWasAskedForWhenTheUserSwitchesMeanwhile) {
    Seed(5, 5, 0, 2);
    ASSERT_TRUE(Wait(model->Load()));
    Hold(InfoMethod);
    auto more = model->MoreLoadFanClub();
    ASSERT_TRUE(WaitHeld(InfoMethod));
    model->SetCurrentTab(TabStatus::Request);
    // The shared flag keeps the other tab from paging meanwhile.
    Wait(model->MoreLoadFanClub());
    // The full load and the held page; the scroll on the request tab was refused without being
    // queued.
    EXPECT_EQ(Calls(InfoMethod), 2u);
    server->rpcScript().Release(InfoMethod);
    Wait(std::move(more));
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m5", "2:m4", "4:m3", "5:m2"}));
    EXPECT_EQ(Shown(model->RequestList()), (Rows{"1:r5", "2:r4"}));
    EXPECT_EQ(Data().MemberLastTime, TimeOf(2));
    // Still the time of r4, the last request row from the full load.
    EXPECT_EQ(Data().RequestLastTime, TimeOf(4));
    EXPECT_TRUE(Data().RequestHasNext);
    EXPECT_EQ(model->CurrentTab(), TabStatus::Request);
    Wait(model->MoreLoadFanClub());
    EXPECT_EQ(LastInfoRequest().find_type(), pb::GetMyFanclubInfoRequest::REQUEST);
    // r3 has id 4, so just one loading row was used here: the refused scroll took no id.
    EXPECT_EQ(Shown(model->RequestList()), (Rows{"1:r5", "2:r4", "4:r3", "5:r2"}));
}

// A page that fails ends its own list as an empty one would, so scrolling does not repeat a
// failing call. The other lists go on, and the next successful full load lifts the stop.
TEST_F(FanModelFixture, AFailedPageStopsOnlyThatListUntilTheNextFullLoad) {
    Seed(5, 5, 5, 2);
    ASSERT_TRUE(Wait(model->Load()));
    FailNext(InfoMethod);
    Wait(model->MoreLoadFanClub());
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m5", "2:m4"}));
    EXPECT_FALSE(Data().MemberHasNext);
    EXPECT_TRUE(Data().RequestHasNext);
    EXPECT_FALSE(model->IsMoreLoading());
    EXPECT_FALSE(model->IsLoading().Value());
    Wait(model->MoreLoadFanClub());
    // The full load and the failed page; the second scroll was not sent.
    EXPECT_EQ(Calls(InfoMethod), 2u);
    model->SetCurrentTab(TabStatus::Request);
    Wait(model->MoreLoadFanClub());
    EXPECT_EQ(Mids(model->RequestList()).size(), 4u);

    // A failed full load keeps the rows it would have replaced.
    FailNext(InfoMethod);
    // The old rows are removed only once an answer is there, so a failure leaves them in view.
    EXPECT_FALSE(Wait(model->Load()));
    EXPECT_EQ(Mids(model->RequestList()).size(), 4u);
    FailNext(JoinedMethod);
    EXPECT_FALSE(Wait(model->LoadFanList()));
    // LoadFanList would have emptied this list had it succeeded.
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m5", "m4"}));
    ASSERT_TRUE(Wait(model->Load()));
    EXPECT_TRUE(Data().MemberHasNext);

    ASSERT_TRUE(Wait(model->LoadFanList()));
    FailNext(JoinedMethod);
    Wait(model->MoreLoadFanList());
    EXPECT_FALSE(Data().FanHasNext);
    // The joined list follows the same rule: its rows stay, its loading row goes and paging stops.
    EXPECT_EQ(Shown(model->FanList()), (Rows{"1:o5", "2:o4"}));
}

// The own club and the joined list share one guard for further pages. It is tried in both
// directions, with a page of either list held at the server while the other is asked.
TEST_F(FanModelFixture, OneFurtherPageLoadsAtATimeAcrossTheOwnClubAndTheJoinedList) {
    Seed(5, 0, 5, 2);
    ASSERT_TRUE(Wait(model->LoadFanList()));
    ASSERT_TRUE(Data().FanHasNext);
    // The own club's cursor as a Load would leave it, without replacing the joined rows.
    Data().MemberHasNext = true;
    Hold(InfoMethod);
    auto more = model->MoreLoadFanClub();
    ASSERT_TRUE(WaitHeld(InfoMethod));
    // Completes at once without a call or a loading row, as the next two checks show.
    Wait(model->MoreLoadFanList());
    EXPECT_EQ(Calls(JoinedMethod), 1u);
    EXPECT_EQ(Shown(model->FanList()), (Rows{"1:o5", "2:o4"}));
    server->rpcScript().Release(InfoMethod);
    Wait(std::move(more));
    // The same request goes through when the guard is free again, so it had been refused and not
    // left broken.
    Wait(model->MoreLoadFanList());
    EXPECT_EQ(Calls(JoinedMethod), 2u);

    Hold(JoinedMethod);
    auto joined = model->MoreLoadFanList();
    ASSERT_TRUE(WaitHeld(JoinedMethod));
    const auto calls = Calls(InfoMethod);
    Wait(model->MoreLoadFanClub());
    Wait(model->MoreLoadFanList());
    EXPECT_EQ(Calls(InfoMethod), calls);
    // The first load, the page above and the held one. The scroll of the joined list itself was
    // refused too.
    EXPECT_EQ(Calls(JoinedMethod), 3u);
    server->rpcScript().Release(JoinedMethod);
    Wait(std::move(joined));
    EXPECT_EQ(Mids(model->FanList()), (Rows{"o5", "o4", "o3", "o2", "o1"}));
}

// Answers can arrive for rows that are no longer there. The model has to drop such a page even
// though its call succeeded, and the last full load asked for decides what is shown.
TEST_F(FanModelFixture, AReloadInAnotherOrderDropsAPageOfTheOlderOrderThatArrivesAfterIt) {
    Seed(6, 0, 0, 2);
    ASSERT_TRUE(Wait(model->Load()));
    // The client sends one call at a time: a page asked for while the reload runs answers after it,
    // with the cursor of the rows the reload replaced.
    Hold(InfoMethod);
    model->CurrentOrder = pb::GetMyFanclubInfoRequest::ASC;
    auto reload = model->Load();
    // The reload is now at the server, so the page asked for next has to wait behind it in the
    // client.
    ASSERT_TRUE(WaitHeld(InfoMethod));
    auto more = model->MoreLoadFanClub();
    // The old rows stay until the reload answers, and the loading row goes beneath them.
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m6", "2:m5", "3:loading"}));
    server->rpcScript().Release(InfoMethod);
    EXPECT_TRUE(Wait(std::move(reload)));
    Wait(std::move(more));
    ASSERT_EQ(Calls(InfoMethod), 3u);
    // The page was sent, with the cursor of m5 from the descending rows. Adding its answer would
    // mix two orders in one list.
    EXPECT_EQ(Sent<pb::GetMyFanclubInfoRequest>(InfoMethod, 2).offset_time(), TimeOf(5));
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m1", "2:m2"}));
    // The dropped page has not moved the cursor of the new rows either.
    EXPECT_EQ(Data().MemberLastTime, TimeOf(2));
    EXPECT_TRUE(Data().MemberHasNext);
    EXPECT_FALSE(model->IsMoreLoading());
    // The new order pages on.
    Wait(model->MoreLoadFanClub());
    // Ids 1 and 2 are the reloaded rows and 3 was this page's loading row, so m3 gets 4.
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m1", "2:m2", "4:m3", "5:m4"}));
    EXPECT_EQ(LastInfoRequest().sort_order(), pb::GetMyFanclubInfoRequest::ASC);
    EXPECT_EQ(LastInfoRequest().offset_time(), TimeOf(2));

    // Two full loads on their way answer in the order asked: the later one holds the rows.
    Hold(InfoMethod);
    model->CurrentOrder = pb::GetMyFanclubInfoRequest::DESC;
    auto older = model->Load();
    ASSERT_TRUE(WaitHeld(InfoMethod));
    model->CurrentOrder = pb::GetMyFanclubInfoRequest::ASC;
    auto newer = model->Load();
    server->rpcScript().Release(InfoMethod);
    // The older load also reports success, although its rows are replaced right after.
    EXPECT_TRUE(Wait(std::move(older)));
    EXPECT_TRUE(Wait(std::move(newer)));
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m1", "m2"}));
    // Checked once both have ended, so a flag left up by either load would show.
    EXPECT_FALSE(model->IsLoading().Value());

    // The same load asked for again while it runs is refused by the client; the first still lands.
    Hold(InfoMethod);
    model->CurrentOrder = pb::GetMyFanclubInfoRequest::DESC;
    auto first = model->Load();
    ASSERT_TRUE(WaitHeld(InfoMethod));
    auto again = model->Load();
    server->rpcScript().Release(InfoMethod);
    EXPECT_TRUE(Wait(std::move(first)));
    // Its result is not compared; waiting for it makes sure nothing is still running when the rows
    // are checked.
    Wait(std::move(again));
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m6", "m5"}));
    EXPECT_FALSE(model->IsLoading().Value());
}

// An accepted request becomes a member row without a reload. The new row is built from the request
// row, so the name and picture carry over, while the join date comes from the server's time.
TEST_F(FanModelFixture, AnAcceptedRequestJoinsTheEndOfTheMembersWithTheServersTime) {
    Seed(3, 3, 0, 10);
    ASSERT_TRUE(Wait(model->Load()));
    ASSERT_EQ(model->CurrentOrder, pb::GetMyFanclubInfoRequest::DESC);
    // The server's clock, far from the device's, gives the join date.
    const std::int64_t serverNow = 1924992000000;  // 2031-01-01 UTC
    Tamsine::TimeUtility::UpdateServerTime(serverNow);
    // Rows are in the order r3, r2, r1, so index 1 is r2. The shared pointer keeps the row alive
    // after it has left the list, which the comparisons below rely on.
    const auto asked = std::dynamic_pointer_cast<FanRequestListItemData>(model->RequestList()[1]);
    ASSERT_TRUE(asked && asked->Mid == "r2");
    EXPECT_TRUE(Wait(model->OnAcceptOrReject({"r2", true})));
    EXPECT_EQ(Sent<pb::AcceptJoinFanclubRequest>(AcceptMethod, 0).target_mid(), "r2");
    // r2 goes to the end with the next id, although as the newest member it would come first in a
    // descending load.
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:m3", "2:m2", "3:m1", "4:r2"}));
    EXPECT_EQ(Mids(model->RequestList()), (Rows{"r3", "r1"}));
    const auto joined = Member(model->MemberList(), "r2");
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->UserName, asked->UserName);
    EXPECT_EQ(joined->ThumbUrl, asked->ThumbUrl);
    EXPECT_TRUE(joined->FanOfSelf);
    EXPECT_TRUE(joined->IsMyFanClub);
    const std::int64_t date = Tamsine::TimeUtility::UtcDateTimeToServerTime(joined->Date);
    // The clock may have moved on since it was set, so the date is given a window of 60 minutes,
    // 3600000 ms, instead of one exact value. A date from the device's clock would fall outside
    // it.
    EXPECT_GE(date, serverNow);
    EXPECT_LT(date, serverNow + 60 * Minute);

    // A reject drops the row only; the server no longer lists it.
    EXPECT_TRUE(Wait(model->OnAcceptOrReject({"r3", false})));
    EXPECT_EQ(Sent<pb::RejectJoinFanclubRequest>(RejectMethod, 0).target_mid(), "r3");
    EXPECT_EQ(Mids(model->RequestList()), (Rows{"r1"}));
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m3", "m2", "m1", "r2"}));
    // A reload shows that the server agrees with the rows changed locally: r3 is gone and r2 is
    // counted among the four members.
    ASSERT_TRUE(Wait(model->Load()));
    EXPECT_EQ(Mids(model->RequestList()), (Rows{"r1"}));
    EXPECT_EQ(model->MemberList().Count(), 4);
}

// Covers the answers that must leave the lists as they are: no loaded row, a failed call, a second
// answer while the first is open, and a row removed while its call is in flight.
TEST_F(FanModelFixture, AnUnansweredOrUnloadedRequestChangesNothing) {
    Seed(1, 2, 0, 10);
    ASSERT_TRUE(Wait(model->Load()));
    const Rows requests = Mids(model->RequestList());

    // A mid with no loaded request row (also a member's, and a case variant) makes no call.
    for (const char* mid : {"nobody", "m1", "R1", ""}) {
        EXPECT_FALSE(Wait(model->OnAcceptOrReject({mid, true}))) << mid;
        EXPECT_FALSE(Wait(model->OnAcceptOrReject({mid, false}))) << mid;
    }
    // Sums both methods, so an answer sent down the wrong path would be counted too.
    EXPECT_EQ(Calls(AcceptMethod) + Calls(RejectMethod), 0u);

    // A failed call, and a request the server no longer has, keep the row.
    FailNext(AcceptMethod);
    // The row is removed only after a successful answer, which leaves the user free to try again.
    EXPECT_FALSE(Wait(model->OnAcceptOrReject({"r1", true})));
    FailNext(RejectMethod);
    EXPECT_FALSE(Wait(model->OnAcceptOrReject({"r1", false})));
    EXPECT_FALSE(Wait(model->AcceptRequest("nobody")));
    EXPECT_FALSE(Wait(model->RejectRequest("nobody")));
    EXPECT_EQ(Mids(model->RequestList()), requests);
    EXPECT_EQ(Mids(model->MemberList()), Rows{"m1"});

    // A second answer while the first is on its way sends nothing more.
    Hold(AcceptMethod);
    auto first = model->OnAcceptOrReject({"r2", true});
    ASSERT_TRUE(WaitHeld(AcceptMethod));
    // Refused at once while the accept is held, even though it is the opposite answer.
    EXPECT_FALSE(Wait(model->OnAcceptOrReject({"r2", false})));
    // Taken while the accept is still held. A reject queued behind it in the client would reach
    // the server only after the release, and would then raise this count.
    const auto sent = Calls(AcceptMethod) + Calls(RejectMethod);
    server->rpcScript().Release(AcceptMethod);
    EXPECT_TRUE(Wait(std::move(first)));
    EXPECT_EQ(Calls(AcceptMethod) + Calls(RejectMethod), sent);
    EXPECT_EQ(Mids(model->RequestList()), Rows{"r1"});
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m1", "r2"}));

    // A request blocked away while its accept was on its way does not come back as a member.
    Hold(AcceptMethod);
    auto blockedMeanwhile = model->OnAcceptOrReject({"r1", true});
    ASSERT_TRUE(WaitHeld(AcceptMethod));
    // Takes the request row away while the server is still deciding.
    model->RemoveUser("r1");
    server->rpcScript().Release(AcceptMethod);
    // The call itself succeeded, so the result is true, but with the row gone there is nothing to
    // turn into a member.
    EXPECT_TRUE(Wait(std::move(blockedMeanwhile)));
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m1", "r2"}));
    EXPECT_FALSE(model->HasRequestData());
}

// Both actions change the list after the server has agreed and not before. Each is tried with a
// failing call, with a mid that does not fit and then with success, and a reload confirms the
// result.
TEST_F(FanModelFixture, RemovingAMemberAndLeavingAClubDropOneRowOnlyOnSuccess) {
    Seed(3, 0, 3, 10);
    ASSERT_TRUE(Wait(model->Load()));
    FailNext(KickMethod);
    EXPECT_FALSE(Wait(model->KickRequest("m2")));
    EXPECT_FALSE(Wait(model->KickRequest("nobody")));
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m3", "m2", "m1"}));
    EXPECT_TRUE(Wait(model->KickRequest("m2")));
    // Index 2, because the failed call and the one for "nobody" also reached the server.
    EXPECT_EQ(Sent<pb::KickFanclubMemberRequest>(KickMethod, 2).target_mid(), "m2");
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m3", "m1"}));
    ASSERT_TRUE(Wait(model->Load()));
    EXPECT_EQ(Mids(model->MemberList()), (Rows{"m3", "m1"}));

    ASSERT_TRUE(Wait(model->LoadFanList()));
    FailNext("/pb.FanclubService/Leave");
    EXPECT_FALSE(Wait(model->Leave("o2")));
    // m1 is a member of the caller's club, not the owner of a club the caller joined.
    EXPECT_FALSE(Wait(model->Leave("m1")));
    EXPECT_EQ(Mids(model->FanList()), (Rows{"o3", "o2", "o1"}));
    EXPECT_TRUE(Wait(model->Leave("o2")));
    EXPECT_EQ(Mids(model->FanList()), (Rows{"o3", "o1"}));
    // Leaving also updates the status in the shared fan model, which lives outside this one.
    EXPECT_EQ(serverFans.GetFanStatus("o2"), pb::FanclubJoinStatus::NONE);
    ASSERT_TRUE(Wait(model->LoadFanList()));
    EXPECT_EQ(Mids(model->FanList()), (Rows{"o3", "o1"}));
}

// Walks through the answers of a join request: not followed, success, pending, already joined, and
// NONE when the call fails or the model has been disposed.
TEST_F(FanModelFixture, AJoinRequestPassesTheServersAnswerOnAndFollowsInTheSameCall) {
    // The caller does not follow these two, as Seed puts only the owners into the following list.
    const Json strangers = {{{"mid", "s1"}, {"name", "stranger"}, {"follows", Json::array()}},
                            {{"mid", "s2"}, {"name", "another"}, {"follows", Json::array()}}};
    Seed(0, 0, 1, 10, strangers);
    EXPECT_EQ(Wait(model->RequestJoin("s1", false)), pb::RequestJoinFanclubResponse::NOT_FOLLOWED);
    EXPECT_EQ(Wait(model->RequestJoin("s1", true)), pb::RequestJoinFanclubResponse::SUCCESS);
    // The follow travels as a flag in the join request, so no Follow call of its own is made.
    EXPECT_EQ(Calls(FollowMethod), 0u);
    EXPECT_EQ(Sent<pb::RequestJoinFanclubRequest>("/pb.FanclubService/RequestJoin", 1).do_follow(), true);
    // The outcome is also recorded in the shared fan model, without a reload.
    EXPECT_EQ(serverFans.GetFanStatus("s1"), pb::FanclubJoinStatus::PENDING);
    EXPECT_EQ(Wait(model->RequestJoin("s1", true)), pb::RequestJoinFanclubResponse::PENDING);
    EXPECT_EQ(Wait(model->RequestJoin("o1", false)), pb::RequestJoinFanclubResponse::ALREADY_JOINED);
    FailNext("/pb.FanclubService/RequestJoin");
    // NONE stands for "no answer from the server" here, apart from the refusals above.
    EXPECT_EQ(Wait(model->RequestJoin("s2", true)), pb::RequestJoinFanclubResponse::NONE);
    model->Dispose();
    const auto calls = Calls("/pb.FanclubService/RequestJoin");
    EXPECT_EQ(Wait(model->RequestJoin("s2", true)), pb::RequestJoinFanclubResponse::NONE);
    // After Dispose the same result comes back without a call being sent.
    EXPECT_EQ(Calls("/pb.FanclubService/RequestJoin"), calls);
}

// Removing a user searches all three lists and takes out one row from each, keeping the ids of the
// rest.
TEST_F(FanModelFixture, ABlockedUserLeavesEachListOnceAndOthersStay) {
    // All three lists at once, as pages leave them: a full load replaces the other lists.
    model = std::make_unique<Model>([this] { return core; }, serverFans);
    FanDataModel& data = model->DataModel();
    const auto page = [](std::vector<std::string> mids) {
        pb::FanclubListInfoList list;
        for (const auto& mid : mids) list.add_list()->mutable_profile_summary()->set_mid(mid);
        return list;
    };
    // x appears twice among the members. The pages are named variables because the fill functions
    // take their addresses.
    const auto members = page({"x", "a", "x"});
    const auto requests = page({"b", "x"});
    const auto joined = page({"x", "c"});
    data.FillMembers(data.MemberList(), &members, true);
    data.FillRequests(&requests);
    data.FillMembers(data.FanList(), &joined, false);
    // Puts a loading row, which has no mid, among the rows to be searched.
    data.AddLoading(data.RequestList());

    model->RemoveUser("nobody");
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"1:x", "2:a", "3:x"}));
    EXPECT_EQ(Shown(model->RequestList()), (Rows{"1:b", "2:x", "3:loading"}));
    EXPECT_EQ(Shown(model->FanList()), (Rows{"1:x", "2:c"}));
    model->RemoveUser("x");
    // Only the first x went, and the remaining rows keep ids 2 and 3 instead of being numbered
    // anew.
    EXPECT_EQ(Shown(model->MemberList()), (Rows{"2:a", "3:x"}));
    EXPECT_EQ(Shown(model->RequestList()), (Rows{"1:b", "3:loading"}));
    EXPECT_EQ(Shown(model->FanList()), (Rows{"2:c"}));
    // A loading row counts as request data.
    model->RemoveUser("b");
    // Both requests are gone by now and only the loading row is left.
    EXPECT_TRUE(model->HasRequestData());
    data.RemoveLoading(data.RequestList());
    EXPECT_FALSE(model->HasRequestData());
    // There is no loading row any more; a second removal has to do nothing.
    data.RemoveLoading(data.RequestList());

    data.Clear();
    data.AddLoading(data.MemberList());
    // Clear also resets the numbering, so the next row starts at 1.
    EXPECT_EQ(Shown(model->MemberList()), Rows{"1:loading"});
}

// Rows report taps through their own callbacks, and the model passes them on as streams.
// Selections from member and request rows share one stream; menus and answers have their own.
TEST_F(FanModelFixture, TheRowsTellTheirTapsMenusAndAnswersEvenAfterTheModelHasGone) {
    Seed(1, 1, 0, 10);
    ASSERT_TRUE(Wait(model->Load()));
    // Subscribed before the callbacks are called, so that the logs see them.
    SocialTesting::StreamLog<std::string> profiles(model->ProfileObservable());
    SocialTesting::StreamLog<std::pair<std::string, bool>> options(model->OptionObservable());
    SocialTesting::StreamLog<std::pair<std::string, bool>> answers(model->AcceptOrRejectObservable());
    const auto member = Member(model->MemberList(), "m1");
    const auto request = std::dynamic_pointer_cast<FanRequestListItemData>(model->RequestList()[0]);
    ASSERT_TRUE(member && request);
    member->OnSelect(member->Mid);
    // The flag in the pair is the row's own, telling the listener that this is a member of the
    // user's club.
    member->OnOption({member->Mid, member->IsMyFanClub});
    request->OnSelect(request->Mid);
    request->OnAction({request->Mid, false});
    EXPECT_EQ(profiles.values, (Rows{"m1", "r1"}));
    EXPECT_EQ(options.values, (std::vector<std::pair<std::string, bool>>{{"m1", true}}));
    EXPECT_EQ(answers.values, (std::vector<std::pair<std::string, bool>>{{"r1", false}}));
    // A cell may hold its row past the model.
    model.reset();
    // No expectation follows: these calls pass by returning normally, though the model the rows
    // reported to is gone. The rows live on through the shared pointers held here.
    member->OnSelect(member->Mid);
    request->OnAction({request->Mid, true});
}

// Ends the model in two ways, by Dispose and by destruction, each time with one call held at the
// server and others queued behind it. The tasks must still finish, or waiting for them would time
// out, but they may not fill any list.
TEST_F(FanModelFixture, DisposeOrDestructionWhileCallsAreOnTheirWayChangesNothingAfter) {
    Seed(4, 4, 4, 2);
    ASSERT_TRUE(Wait(model->Load()));
    Hold(InfoMethod);
    auto more = model->MoreLoadFanClub();
    ASSERT_TRUE(WaitHeld(InfoMethod));
    // Queued behind the page in the client.
    auto accept = model->OnAcceptOrReject({"r4", true});
    auto reload = model->Load();
    model->Dispose();
    // Dispose takes effect at once: the page state and the rows are cleared while the call is
    // still held.
    EXPECT_FALSE(model->IsMoreLoading());
    EXPECT_EQ(model->MemberList().Count() + model->RequestList().Count() + model->FanList().Count(), 0);
    server->rpcScript().Release(InfoMethod);
    Wait(std::move(more));
    // r4 was a loaded row, so this accept got past the row check and fails only because the model
    // has ended.
    EXPECT_FALSE(Wait(std::move(accept)));
    EXPECT_FALSE(Wait(std::move(reload)));
    EXPECT_EQ(model->MemberList().Count() + model->RequestList().Count(), 0);
    // The reload cut off by Dispose must not leave the loading flag up.
    EXPECT_FALSE(model->IsLoading().Value());
    // Nothing after Dispose reaches the server or the rows.
    const auto calls = server->rpcScript().CallCount();
    EXPECT_FALSE(Wait(model->Load()));
    EXPECT_FALSE(Wait(model->LoadFanList()));
    EXPECT_FALSE(Wait(model->KickRequest("m1")));
    EXPECT_FALSE(Wait(model->Leave("o1")));
    // Counts calls of every method, so none of the four attempts above was sent.
    EXPECT_EQ(server->rpcScript().CallCount(), calls);
    EXPECT_EQ(model->MemberList().Count(), 0);

    // Destroyed with a page on the server and a full load and a leave queued behind it.
    model = std::make_unique<Model>([this] { return core; }, serverFans);
    // Loads o4 and o3, which makes o4 a club that Leave can be asked for.
    ASSERT_TRUE(Wait(model->LoadFanList()));
    Hold(JoinedMethod);
    auto page = model->MoreLoadFanList();
    ASSERT_TRUE(WaitHeld(JoinedMethod));
    auto load = model->Load();
    auto leave = model->Leave("o4");
    // The three tasks are still held by the test, so their code goes on running after the model
    // has been destroyed.
    model.reset();
    server->rpcScript().Release(JoinedMethod);
    Wait(std::move(page));
    EXPECT_FALSE(Wait(std::move(load)));
    EXPECT_FALSE(Wait(std::move(leave)));
}

// Gives the data model pages outside the normal range: too many entries, entries without a mid,
// and times that a calendar date cannot express.
TEST_F(FanModelFixture, HostilePagesAreCutToTwoHundredAndExtremeTimesStayDrawable) {
    FanDataModel data;
    pb::FanclubListInfoList page;
    for (int i = 0; i < 250; ++i) {
        auto* info = page.add_list();
        info->mutable_profile_summary()->set_mid("u" + std::to_string(i));
        info->set_join_time(i);
    }
    page.set_has_next(false);
    // Has to exist before the fill in order to catch its warning.
    Engine::Testing::LogCapture log;
    data.FillMembers(data.MemberList(), &page, true);
    EXPECT_EQ(data.MemberList().Count(), FanDataModel::MaxEntriesOfPage);
    // The warning names the size that was received, not the limit.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "250"));
    // The cut entries come again after the cursor.
    EXPECT_TRUE(data.MemberHasNext);
    // Entry i has the join time i, so the last of the 200 kept entries has 199, and the next page
    // continues after it.
    EXPECT_EQ(data.MemberLastTime, 199);

    // Entries without a mid are not listed; the cursor still moves past them.
    pb::FanclubListInfoList requests;
    requests.add_list()->mutable_profile_summary()->set_mid("ok");
    requests.mutable_list(0)->set_request_time(5);
    requests.add_list()->set_request_time(6);
    data.FillRequests(&requests);
    EXPECT_EQ(Mids(data.RequestList()), Rows{"ok"});
    // The time of the second entry, which has no row. A cursor left at 5 would ask for that entry
    // again.
    EXPECT_EQ(data.RequestLastTime, 6);

    // The last two lie just outside the calendar in Unix milliseconds: one millisecond before year
    // 1, and the first millisecond of year 10000.
    const std::int64_t extremes[] = {INT64_MAX, INT64_MIN, INT64_MAX / 10000, -62135596800001, 253402300800000};
    for (const std::int64_t time : extremes) {
        FanDataModel hostile;
        pb::FanclubListInfoList one;
        auto* info = one.add_list();
        info->mutable_profile_summary()->set_mid("h");
        info->set_join_time(time);
        info->set_request_time(time);
        info->set_expire_time(time);
        hostile.FillMembers(hostile.MemberList(), &one, true);
        hostile.FillRequests(&one);
        // The cursor keeps the raw time the server sent, because it goes back as the next offset;
        // only the dates in the rows are brought into range.
        EXPECT_EQ(hostile.MemberLastTime, time);
        const auto member = Member(hostile.MemberList(), "h");
        const auto request = std::dynamic_pointer_cast<FanRequestListItemData>(hostile.RequestList()[0]);
        ASSERT_TRUE(member && request) << time;
        // A date-time in years 1 to 9999, which formats and subtracts without throwing.
        for (const Engine::DateTime date : {member->Date, request->Date, request->Expire}) {
            EXPECT_GE(date.Year(), 1) << time;
            EXPECT_LE(date.Year(), 9999) << time;
            // The subtraction is tried as well, since a difference to the present can overflow
            // even where the date itself is valid.
            EXPECT_NO_THROW((void)(date - Tamsine::TimeUtility::UtcNow())) << time;
        }
    }
}

}  // namespace
}  // namespace FanModelTesting
