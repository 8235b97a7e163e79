/*
 * Runs a gRPC server on a loopback port inside the test process and builds the client, the models
 * and the presenter on top of it, so a test drives the screens and then reads what reached the
 * server. A test seeds the service's public lists, opens a screen through the helpers, and checks
 * the view, the model and the recorded calls. Handlers run on gRPC's threads and record under
 * their service's mutex, while the test thread pumps the clock until an awaited condition holds.
 * Set-up builds from the server up to the presenter; tear-down first releases held list calls,
 * then takes the objects down from the presenter back to the server.
 */
#pragma once

// The fan club presenter over a scripted fan club service and a follow service on loopback: the
// service keeps the own club's members and requests and the clubs joined, pages them by time as a
// real server does (a full page claims a next one), can hold its list answers until released,
// answers join requests as scripted and counts every call.

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/fan/Model.h"
#include "app/fan/Presenter.h"
#include "app/ui/fan/FanJoinDialog.h"
#include "app/ui/fan/FanListRows.h"
#include "app/ui/fan/FanOptionDialog.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/userlist/UserListView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserFollowModel.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/NativeText.h"
#include "proto/fanclub.grpc.pb.h"
#include "proto/social.grpc.pb.h"
#include "tests/app/SocialFixture.h"
#include "tests/app/user/UserServerFixture.h"

namespace FanTesting {

// 2026-01-01 00:00 UTC.
constexpr std::int64_t BaseTime = 1767225600000;
// In milliseconds, like BaseTime and the times of the entries.
constexpr std::int64_t Minute = 60 * 1000;

// Accepting, rejecting, kicking and leaving only record the call and answer; the seeded lists stay
// as they are. A row that disappears in a test was therefore removed by the client side, and
// asking for the list again would bring it back.
class FanService final : public pb::FanclubService::Service {
public:
    // One row of any of the three lists. The time is the request time in the requests list and the
    // join time in the other two; the expiry is sent for requests only.
    struct Entry {
        std::string mid, name;
        std::int64_t time = 0;
        std::int64_t expire = 0;
    };
    // One list call as it arrived. A find type of -1 marks a call for the joined clubs, which has
    // no sort order and is recorded with 0.
    struct Asked {
        int findType;
        int order;
        std::int64_t offset;
    };

    grpc::Status GetMyFanclubInfo(grpc::ServerContext*, const pb::GetMyFanclubInfoRequest* request,
                                  pb::GetMyFanclubInfoResponse* response) override {
        std::unique_lock lock(mutex);
        // Recorded before the wait, so a test can tell that a held call has reached the server
        // while its answer is still outstanding.
        asked.push_back({request->find_type(), request->sort_order(), request->offset_time()});
        // Waiting gives the mutex up, so the other calls and the copying getters still work while
        // a list answer is held. The failure switch and the lists are read after the release, so
        // what counts is their state at that moment.
        gate.wait(lock, [&] { return !held; });
        if (failLists) return Failure();
        const bool asc = request->sort_order() == pb::GetMyFanclubInfoRequest::ASC;
        // Both conditions exclude the opposite type, so BOTH passes the two of them and fills the
        // member list and the request list in one answer.
        if (request->find_type() != pb::GetMyFanclubInfoRequest::REQUEST)
            Page(members, asc, request->offset_time(), *response->mutable_member_list(), false);
        if (request->find_type() != pb::GetMyFanclubInfoRequest::MEMBER)
            Page(requests, asc, request->offset_time(), *response->mutable_request_list(), true);
        return grpc::Status::OK;
    }
    grpc::Status GetJoinedFanclubList(grpc::ServerContext*, const pb::GetJoinedFanclubListRequest* request,
                                      pb::GetJoinedFanclubListResponse* response) override {
        std::unique_lock lock(mutex);
        asked.push_back({-1, 0, request->offset_join_time()});
        gate.wait(lock, [&] { return !held; });
        if (failLists) return Failure();
        // The joined clubs come newest first; the request has no order to choose from here.
        Page(joined, false, request->offset_join_time(), *response->mutable_list(), false);
        return grpc::Status::OK;
    }
    grpc::Status RequestJoin(grpc::ServerContext*, const pb::RequestJoinFanclubRequest* request,
                             pb::RequestJoinFanclubResponse* response) override {
        std::lock_guard lock(mutex);
        // The follow flag becomes part of the entry: mid "a" with the flag is kept as "a follow",
        // without it as "a". The entry is written before the scripted answer, so refused joins are
        // counted too.
        joins.push_back(request->target_mid() + (request->do_follow() ? " follow" : ""));
        if (joinAnswer < 0) return Failure();
        response->set_result(static_cast<pb::RequestJoinFanclubResponse::Result>(joinAnswer));
        return grpc::Status::OK;
    }
    grpc::Status AcceptJoin(grpc::ServerContext*, const pb::AcceptJoinFanclubRequest* request,
                            pb::AcceptJoinFanclubResponse* response) override {
        std::lock_guard lock(mutex);
        // Written before the failure check, so a refused answer still shows up in Calls() and a
        // test can count the attempts.
        calls.push_back("accept " + request->target_mid());
        if (failAnswers) return Failure();
        response->set_result(pb::AcceptJoinFanclubResponse::SUCCESS);
        return grpc::Status::OK;
    }
    grpc::Status RejectJoin(grpc::ServerContext*, const pb::RejectJoinFanclubRequest* request,
                            pb::RejectJoinFanclubResponse* response) override {
        std::lock_guard lock(mutex);
        calls.push_back("reject " + request->target_mid());
        if (failAnswers) return Failure();
        response->set_result(pb::RejectJoinFanclubResponse::SUCCESS);
        return grpc::Status::OK;
    }
    grpc::Status Kick(grpc::ServerContext*, const pb::KickFanclubMemberRequest* request,
                      pb::KickFanclubMemberResponse* response) override {
        std::lock_guard lock(mutex);
        // Kick and Leave take no notice of failAnswers and answer with success.
        calls.push_back("kick " + request->target_mid());
        response->set_result(pb::KickFanclubMemberResponse::SUCCESS);
        return grpc::Status::OK;
    }
    grpc::Status Leave(grpc::ServerContext*, const pb::LeaveFanclubRequest* request,
                       pb::LeaveFanclubResponse* response) override {
        std::lock_guard lock(mutex);
        calls.push_back("leave " + request->target_mid());
        response->set_result(pb::LeaveFanclubResponse::SUCCESS);
        return grpc::Status::OK;
    }

    // `count` entries "<prefix>1".. a minute apart, the last one newest.
    static std::vector<Entry> Seed(const std::string& prefix, int count, std::int64_t expireAfter = 0) {
        std::vector<Entry> entries;
        for (int i = 1; i <= count; ++i) {
            // Counting from 1 gives distinct times: three entries lie 1, 2 and 3 minutes after
            // BaseTime, so sorting by time has one possible result.
            const std::int64_t time = BaseTime + i * Minute;
            // The expiry counts from the entry's own time, not from BaseTime. With the default of
            // 0 it stays 0 instead of becoming equal to the entry's time.
            entries.push_back({prefix + std::to_string(i), "ユーザー" + prefix + std::to_string(i), time,
                               expireAfter ? time + expireAfter : 0});
        }
        return entries;
    }
    void Hold(bool hold) {
        {
            // The flag changes under the mutex the handlers wait with. Otherwise a handler could
            // test the old value, miss the notification and sleep on.
            std::lock_guard lock(mutex);
            held = hold;
        }
        // Wakes every held list call, not just one, since a member call and a joined clubs call
        // may wait at the same time.
        gate.notify_all();
    }
    // Returns a copy made under the lock, as a handler may append while the test is still reading.
    // Calls() and Joins() do the same.
    std::vector<Asked> AskedLists() {
        std::lock_guard lock(mutex);
        return asked;
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::vector<std::string> Joins() {
        std::lock_guard lock(mutex);
        return joins;
    }

    std::vector<Entry> members, requests, joined;
    // The most rows one list of an answer holds. Exactly 10 seeded rows already claim a next page,
    // and asking for that page brings back an empty one without a further claim.
    std::size_t pageSize = 10;
    bool failLists = false;
    bool failAnswers = false;
    // A RequestJoinFanclubResponse.Result, or a failed call when negative.
    int joinAnswer = pb::RequestJoinFanclubResponse::SUCCESS;

private:
    // Runs with the mutex held by the calling handler. The entries are taken by value, so the sort
    // leaves the seeded list in its order.
    void Page(std::vector<Entry> entries, bool asc, std::int64_t offset, pb::FanclubListInfoList& page,
              bool isRequest) const {
        std::sort(entries.begin(), entries.end(),
                  [asc](const Entry& a, const Entry& b) { return asc ? a.time < b.time : a.time > b.time; });
        for (const Entry& entry : entries) {
            // The offset is the time of the last row already received and is itself excluded; 0
            // means from the start. With entries 1, 2 and 3 and the offset at entry 2, ascending
            // order goes on with 3 and descending order with 1.
            if (offset != 0 && (asc ? entry.time <= offset : entry.time >= offset)) continue;
            if (static_cast<std::size_t>(page.list_size()) == pageSize) break;
            pb::FanclubListInfo* info = page.add_list();
            info->mutable_profile_summary()->set_mid(entry.mid);
            info->mutable_profile_summary()->set_name(entry.name);
            info->mutable_profile_summary()->set_player_code("ID" + entry.mid);
            if (isRequest) {
                info->set_request_time(entry.time);
                info->set_expire_time(entry.expire);
            } else {
                info->set_join_time(entry.time);
            }
        }
        page.set_has_next(static_cast<std::size_t>(page.list_size()) == pageSize);
    }
    // Fails the call itself with a gRPC status, unlike a result code inside an answer that
    // arrived.
    static grpc::Status Failure() { return grpc::Status(grpc::StatusCode::INVALID_ARGUMENT, "refused by the test"); }

    std::mutex mutex;
    // Wakes the list handlers when the held flag changes; used together with the mutex above.
    std::condition_variable gate;
    bool held = false;
    std::vector<Asked> asked;
    std::vector<std::string> calls;
    std::vector<std::string> joins;
};

// Records follows sent as calls of their own, so a test can show that a join which includes a
// follow sends none of them.
class FollowService final : public pb::SocialService::Service {
public:
    grpc::Status Follow(grpc::ServerContext*, const pb::FollowRequest* request, pb::FollowResponse* response) override {
        std::lock_guard lock(mutex);
        follows.push_back(request->mid());
        response->set_result(pb::FollowResponse::SUCCESS);
        return grpc::Status::OK;
    }
    std::vector<std::string> Follows() {
        std::lock_guard lock(mutex);
        return follows;
    }

private:
    std::mutex mutex;
    std::vector<std::string> follows;
};

// Google Test creates a new fixture object for each test, so the port, the seeded lists and the
// recorded calls start afresh.
class FanFixture : public SocialTesting::SocialFixture {
protected:
    using Presenter = Tamsine::Fan::Presenter;
    using TabStatus = Presenter::TabStatus;
    using UserListView = Tamsine::UI::UserListView;
    using MemberRow = Tamsine::UI::FanMemberListItemData;
    using RequestRow = Tamsine::UI::FanRequestListItemData;

    void SetUp() override {
        grpc::ServerBuilder builder;
        // Port 0 lets the system pick a free port, which is written to the member when the server
        // starts. Test processes running side by side thus do not compete for one number.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&service);
        builder.RegisterService(&followService);
        server = builder.BuildAndStart();
        // The port stays 0 if binding fails. The assertion then leaves SetUp before the client
        // exists; the test body is skipped but TearDown still runs, which is why it checks the
        // client and the server for null.
        ASSERT_TRUE(server && port != 0);
        core = std::make_shared<Brivel::Net::GrpcClient>("http://127.0.0.1:" + std::to_string(port),
                                                         Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<UserServerFixtures::WallTimeOfUserFixture>(),
                                                         nullptr);
        core->UpdateToken("fan-token", INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        // The lambdas read the member when they are called, so they return whatever client the
        // fixture holds at that time, or null after its reset.
        followModel = std::make_unique<Tamsine::UserFollowModel>([this] { return core; }, nullptr);
        fanModel = std::make_unique<Tamsine::UserFanModel>([this] { return core; });
        // The model is built from the fan model, and the presenter below from the follow model and
        // this one, all by dereferencing pointers, so the order of construction is fixed.
        model = std::make_unique<Tamsine::Fan::Model>([this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; },
                                                      *fanModel);
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, *followModel, *model);
    }
    void TearDown() override {
        // Must come first: a handler still waiting at the gate would not return, and the server's
        // shutdown below waits for running handlers.
        service.Hold(false);
        // The presenter goes before the models it was given. After a test that has already
        // destroyed it, the reset does nothing.
        presenter.reset();
        model.reset();
        fanModel.reset();
        followModel.reset();
        if (core) {
            auto ending = core->ShutdownAsync();
            // The shutdown is a task that is waited for by pumping the clock, so the client is
            // dropped while the server still runs.
            clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
            core.reset();
        }
        if (server) server->Shutdown();
    }

    // Returns whether the condition came true in time. It is tested before the clock moves and
    // again afterwards, so one that already holds costs no extra step, but it may run many times
    // and must tolerate that.
    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    // On a timeout this records a failure and returns an empty value, a null pointer for a view,
    // instead of asking an unfinished task for its result.
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
    }

    UserListView* OpenMyFanClub(TabStatus tab) {
        // The close action counts into closes, so a test can tell how many openings have ended.
        auto opening = presenter->OpenMyFanClub("Myファンクラブ", tab, scopes.Factory(), Selector(), [this] { ++closes; });
        UserListView* view = Wait(std::move(opening));
        clock.AdvanceFrames(3);
        return view;
    }
    UserListView* OpenFanList() {
        presenter->OpenFanList("参加中のファンクラブ", scopes.Factory(), Selector(), [this] { ++closes; });
        // An idle model alone proves nothing, as it is also idle before the load begins; the view
        // must exist and the service must have been asked as well.
        Settle([&] { return presenter->View() && service.AskedLists().size() > 0 && !model->IsLoading().Value(); });
        clock.AdvanceFrames(3);
        return presenter->View();
    }
    Presenter::OnSelect Selector() {
        return [this](const std::string& mid) { selected.push_back(mid); };
    }

    std::shared_ptr<const Tamsine::ClientUser::IReadOnlyProfileBasicModel> Profile(const std::string& mid) {
        pb::UserProfileSummary summary;
        summary.set_mid(mid);
        summary.set_name("ホスト" + mid);
        summary.set_player_code("ID" + mid);
        return std::make_shared<Tamsine::ClientUser::ProfileBasicModel>(summary, &fans, false);
    }

    // The mids of a list's user rows in order.
    static std::vector<std::string> Mids(const Tamsine::Fan::RowCollection& rows) {
        // Rows that are neither member nor request rows are left out, so the result can be shorter
        // than the collection.
        std::vector<std::string> mids;
        for (const auto& row : rows) {
            if (auto member = std::dynamic_pointer_cast<MemberRow>(row)) mids.push_back(member->Mid);
            else if (auto request = std::dynamic_pointer_cast<RequestRow>(row)) mids.push_back(request->Mid);
        }
        return mids;
    }
    // Accepts a null view and answers false, as NoneText answers with an empty string; a missing
    // view then fails the comparison instead of crashing the test.
    static bool DescriptionShown(UserListView* view) {
        return view && view->descriptionRoot.Get() && view->descriptionRoot->activeSelf();
    }
    static std::string NoneText(UserListView* view) {
        return view && view->noneObjectText.Get() ? view->noneObjectText->text() : "";
    }
    // A toast without a message text still adds an empty string, so the size is the number of
    // toast layers on show.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (auto* toast : layers->GetAll<Tamsine::UI::TopToastLayer>(Tamsine::LayerType::Front,
                                                                        Tamsine::SubLayerType::TopToast))
            texts.push_back(toast->messageText ? toast->messageText->text() : "");
        return texts;
    }
    // Looked up on each call, so null means the dialog is not there now. Tests wait on that both
    // for its appearance and for its disappearance.
    Tamsine::UI::FanOptionDialog* OptionDialog() {
        return layers->GetFirst<Tamsine::UI::FanOptionDialog>(Tamsine::LayerType::Middle,
                                                              Tamsine::SubLayerType::FanOptionDialog);
    }
    Tamsine::UI::FanJoinDialog* JoinDialog() {
        return layers->GetFirst<Tamsine::UI::FanJoinDialog>(Tamsine::LayerType::Front,
                                                            Tamsine::SubLayerType::FanJoinDialog);
    }
    Tamsine::UI::DialogLayer* LeaveDialog() {
        return layers->GetFirst<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::Dialog);
    }
    // A tap, after the app-wide lock of an earlier tap has passed.
    static void Tap(Engine::Button* button) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
    // A tap on the tab at that index of the screen's tab row.
    void TapTab(UserListView* view, int index) {
        // A failing ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->tabSelector.Get(), nullptr);
        const auto& tabs = view->tabSelector->TabItems();
        ASSERT_EQ(tabs.size(), 2u);
        ASSERT_NE(tabs[index].Get(), nullptr);
        Tap(tabs[index]->button.Get());
        clock.AdvanceFrames(5);
    }
    // The index follows the order of the buttons below the dialog's content: in the leave
    // confirmation 0 is OK and 1 is キャンセル.
    void PressDialogButton(int index) {
        Tamsine::UI::DialogLayer* top = LeaveDialog();
        ASSERT_NE(top, nullptr);
        auto buttons = top->contentRoot->gameObject()->GetComponentsInChildren<Tamsine::UI::ExButton>();
        ASSERT_LT(index, static_cast<int>(buttons.size()));
        Tap(buttons[index]);
        clock.AdvanceFrames(10);
    }

    // The services are registered by address and must outlive the server. Members are destroyed in
    // reverse order of declaration, so standing above the server guarantees that.
    FanService service;
    FollowService followService;
    int port = 0;
    std::unique_ptr<grpc::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    std::unique_ptr<Tamsine::UserFollowModel> followModel;
    std::unique_ptr<Tamsine::UserFanModel> fanModel;
    std::unique_ptr<Tamsine::Fan::Model> model;
    std::unique_ptr<Presenter> presenter;
    std::vector<std::string> selected;
    int closes = 0;
};

}  // namespace FanTesting
